/*
 * Builds the board panels' contents from a Game, reading only. Money figures pass through Figure,
 * so an overflow in one sum shows "-" while the rest of the panel is still filled; the two charts
 * get their vertical range from Range. The net-worth chart is copied from the fortune report over
 * the last 50 turns, and the index chart reads ExchangeIndex as a ring of PriceSlots slots.
 */
#include "views/board_views.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/format.h"
#include "core/money.h"
#include "records/fortune_report.h"

namespace vm::views {

namespace {

// A figure of a money panel, "-" when the sum behind it does not fit an amount.
template <class F>
std::string Figure(F&& compute) {
    try {
        // The computation runs inside the try, so a MoneyOverflow raised while summing or
        // multiplying is caught as well as one raised while formatting.
        return Format_count(compute());
    } catch (const MoneyOverflow&) {
        return "-";
    }
}

// The vertical range of a chart from its smallest and largest values: from
// Round(0.9 × smallest) to Round(1.1 × largest). For negative values the
// factors are swapped so the line stays inside, and a flat line gets a range
// of one unit.
std::pair<double, double> Range(double smallest, double largest) {
    // Taking the smaller product keeps the bottom below the line: smallest 200 gives 180, smallest
    // -200 gives -220.
    double bottom = Round(std::min(0.9 * smallest, 1.1 * smallest));
    double top = Round(std::max(1.1 * largest, 0.9 * largest));
    // A flat line at 0 gives bottom 0 and top 0, so the top becomes 1.
    if (top <= bottom) top = bottom + 1;
    return {bottom, top};
}

}  // namespace

TickerEntry Ticker_entry(const Game& g, int company) {
    TickerEntry entry;
    if (company < 1 || company > Companies) return entry;
    double p = 0;
    // The division is made only for a nonzero price. Change 5 on a price of 200 gives 2.5, shown
    // "2.50%" in blue.
    if (g.SharePrice[company] != Money(0)) p = Round(g.PriceChange[company] / g.SharePrice[company] * 100.0, 2);
    entry.text = g.CompanyName[company] + " (" + std::to_string(company) + ")  " + Format(p, "#0.00") + "%";
    // The colour follows the rounded value, so a change that rounds to 0.00 is shown brown.
    entry.colour = p > 0 ? TickerRise : p < 0 ? TickerFall : TickerSteady;
    return entry;
}

MoneyPanel Money_panel(const Game& g, int seat) {
    MoneyPanel panel;
    if (seat < 1 || seat > Seats) return panel;
    // Bonds are held as a count; the amount is Bonds × 1,000,000, and this lambda is used both for
    // the bonds figure and inside the assets sum.
    const auto bonds = [&] { return g.Bonds[seat] * 1000000; };
    panel.detail = {Figure([&] { return g.Cash[seat]; }),          Figure([&] { return g.SitesValue[seat]; }),
                    Figure([&] { return g.BuildingsValue[seat]; }), Figure([&] { return g.SharesValue[seat]; }),
                    Figure(bonds),                                  Figure([&] { return g.Loans[seat]; }),
                    Figure([&] { return g.NetWorth[seat]; })};
    // Cash, loans and net worth reuse the detail strings at 0, 5 and 6; only the assets are summed
    // afresh, so they can show "-" even when each part fits.
    panel.summary = {panel.detail[0],
                     Figure([&] { return g.SitesValue[seat] + g.BuildingsValue[seat] + g.SharesValue[seat] + bonds(); }),
                     panel.detail[5], panel.detail[6]};
    panel.salary = Figure([&] { return g.Salary[seat]; });
    return panel;
}

std::array<IndicatorRow, IndicatorRows> Indicator_start(const Game& g) {
    // An out-of-range RateSlot reads the nearest valid slot instead of reading outside the arrays.
    const int slot = std::clamp<int>(g.RateSlot, 0, RateSlots - 1);
    const auto rate = [](float r) { return Format(Round(static_cast<double>(r), 2), "#0.00"); };
    const auto index = [](std::int32_t v) { return Format(static_cast<std::int64_t>(v), "#,##0"); };
    const std::string zero_rate = Format(0.0, "#0.00"), zero_index = Format(0, "#,##0");
    return {IndicatorRow{IndicatorCaptions[0], zero_rate, rate(g.CashRate[slot])},
            IndicatorRow{IndicatorCaptions[1], zero_rate, rate(g.LoanRate[slot])},
            IndicatorRow{IndicatorCaptions[2], zero_rate, rate(g.BondRate[slot])},
            IndicatorRow{IndicatorCaptions[3], zero_index, index(g.SitePriceIndex[slot])},
            IndicatorRow{IndicatorCaptions[4], zero_index, index(g.ConstructionIndex[slot])},
            IndicatorRow{IndicatorCaptions[5], zero_index, index(g.ConsumerPriceIndex[slot])}};
}

int Indicator_row_of(const std::string& caption) {
    for (int i = 0; i < IndicatorRows; ++i)
        if (caption == IndicatorCaptions[static_cast<std::size_t>(i)]) return i;
    return -1;
}

NetWorthChart Net_worth_chart(const Game& g) {
    // The same chart as the report's over the last 50 turns.
    const FortuneReport report = Fortune_report(g, ReportPeriod::Last50);
    NetWorthChart chart;
    chart.unit = report.unit;
    chart.first = report.first;
    chart.last = report.last;
    chart.axis_last = report.axis_last();
    chart.fixed_range = report.fixed_range;
    chart.bottom = report.bottom;
    chart.top = report.top;
    for (const FortuneLine& line : report.lines) {
        SeatSeries series{line.seat, line.name, line.colour, {}};
        for (std::size_t i = 0; i < line.values.size(); ++i)
            if (line.values[i]) series.points.push_back({report.first + static_cast<int>(i), *line.values[i]});
        chart.series.push_back(std::move(series));
    }
    return chart;
}

IndexChart Exchange_index_chart(const Game& g) {
    IndexChart chart;
    constexpr int Shown = 100;
    const std::int32_t t = g.TurnCount;
    if (t <= 0) {
        // Before any move the chart is a single point of 100.
        chart.values.push_back(100.0);
    } else if (t < Shown) {
        // With t moves made, slots 0..t-1 are read in order and the rest are empty: t = 3 gives 3
        // values, then 97 empty ones.
        for (int i = 0; i < Shown; ++i) {
            if (i < t) chart.values.push_back(g.ExchangeIndex[static_cast<std::size_t>(i)].to_double());
            else chart.values.push_back(std::nullopt);
        }
    } else {
        const int newest = Previous_price_slot(t);
        for (int i = 0; i < Shown; ++i) {
            // Reads the 100 slots ending at the newest one. With newest 5 and i = 0, 5 - 99 = -94,
            // which C++ % leaves negative; adding PriceSlots and taking % again turns it into
            // PriceSlots - 94.
            const int slot = ((newest - (Shown - 1) + i) % PriceSlots + PriceSlots) % PriceSlots;
            chart.values.push_back(g.ExchangeIndex[static_cast<std::size_t>(slot)].to_double());
        }
    }
    // Empty values are skipped, so only written slots set the range.
    double smallest = std::numeric_limits<double>::infinity(), largest = -smallest;
    for (const auto& v : chart.values)
        if (v) {
            smallest = std::min(smallest, *v);
            largest = std::max(largest, *v);
        }
    std::tie(chart.bottom, chart.top) = Range(smallest, largest);
    return chart;
}

}  // namespace vm::views
