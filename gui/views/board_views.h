// What the board window's panels show, computed from the game state as
// finished texts and numbers: the stock ticker's entries, the players' money
// panels, the indicator panel's start values and the two small charts.
//
// Plain C++ without Qt, so the figures can be checked without a window. No
// rule lives here: these only read the state and format it with the game's
// own formats (core/format.h); nothing is written and nothing is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/message_log.h"
#include "state/game.h"

namespace vm::views {

// ---- the stock ticker ----

inline constexpr Rgb TickerRise = Make_rgb(64, 64, 255);
inline constexpr Rgb TickerFall = Make_rgb(255, 32, 32);
inline constexpr Rgb TickerSteady = Make_rgb(70, 43, 5);
inline constexpr Rgb TickerSeparatorColour = Make_rgb(255, 255, 255);
inline constexpr const char* TickerSeparator = "   *   ";

struct TickerEntry {
    std::string text;  // CompanyName + " (" + c + ")  " + "#0.00" + "%"
    Rgb colour = TickerSteady;
};

// The ticker's entry of company c (1..28): the change of the last move in
// percent of the price, p = PriceChange / SharePrice × 100 rounded to two
// decimals; blue when p > 0, red when p < 0, brown otherwise. A price of 0
// (never in play) shows 0.00%.
TickerEntry Ticker_entry(const Game& g, int company);

// ---- the players' money panels ----

// One seat's figures, "###,###,###,###,##0". A sum too large for an amount
// shows "-" (the panel keeps going).
struct MoneyPanel {
    // The detailed panel: cash, sites, buildings, shares, bonds × 1,000,000, loans, net worth.
    std::array<std::string, 7> detail;
    // The short panel: cash, the four asset values together, loans, net worth.
    std::array<std::string, 4> summary;
    std::string salary;
};
inline constexpr std::array<const char*, 7> MoneyPanelCaptions = {"Cash",  "Sites", "Buildings", "Shares",
                                                                  "Bonds", "Loans", "Net worth"};
inline constexpr std::array<const char*, 4> MoneySummaryCaptions = {"Cash", "Assets", "Loans", "Net worth"};
MoneyPanel Money_panel(const Game& g, int seat);

// ---- the indicator panel of rates and indices ----

// The six rows of the panel: caption, change and level. Rates use "#0.00"
// after rounding to two decimals, indices "#,##0".
struct IndicatorRow {
    std::string caption;
    std::string change;
    std::string level;
};
inline constexpr int IndicatorRows = 6;
// Captions in the panel's order (the same texts the turn's changes carry).
inline constexpr std::array<const char*, IndicatorRows> IndicatorCaptions = {
    "Cash interest", "Loan interest", "Bond interest", "Site price index", "Construction price index", "Consumer price index"};
// The panel when a game is brought up: every change 0, the levels at RateSlot.
std::array<IndicatorRow, IndicatorRows> Indicator_start(const Game& g);
// The row of a caption (0..5), -1 for an unknown caption.
int Indicator_row_of(const std::string& caption);

// ---- the board's net-worth chart ----

struct ChartPoint {
    int x = 0;       // entry number (turn of the seat)
    double y = 0;    // value in the chart's unit
};
struct SeatSeries {
    int seat = 0;
    std::string name;
    std::int32_t colour = 0;  // PlayerColour, 0x00BBGGRR
    std::vector<ChartPoint> points;
};
struct NetWorthChart {
    std::vector<SeatSeries> series;
    std::string unit;         // "$M" or "$B"
    int first = 0, last = 0;  // the entries shown
    int axis_last = 0;        // the period's last entry: the axis spans first..axis_last
    // The vertical axis: fixed from Round(0.9 × smallest) to Round(1.1 × largest)
    // when the whole history fits in the period; else `fixed_range` is false and
    // the axis scales itself with its top at `top`.
    bool fixed_range = true;
    double bottom = 0, top = 0;
};
// The board's chart: the report "Development of fortune" over the last 50
// turns (records/fortune_report.h), with the empty points left out.
NetWorthChart Net_worth_chart(const Game& g);

// ---- the board's exchange-index chart ----

struct IndexChart {
    // The last 100 values of ExchangeIndex, oldest first; an empty value is a
    // slot not yet written (fewer than 100 moves made).
    std::vector<std::optional<double>> values;
    double bottom = 0, top = 0;  // Round(0.9 × smallest), Round(1.1 × largest)
};
IndexChart Exchange_index_chart(const Game& g);

// The colour of the index line.
inline constexpr Rgb IndexLineColour = Make_rgb(216, 136, 48);

// A seat colour of the state (Windows 0x00BBGGRR) as 0xRRGGBB.
constexpr Rgb Seat_rgb(std::int32_t colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return Make_rgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace vm::views
