/*
 * Prices, books and displays share trades. Quote_order turns price, quantity and the 1% fee into
 * rounded figures. Genomför_affär uses that quote to accept or refuse an order, computes every new
 * holding, cost, cash, worth and value figure before writing any of them, and then refreshes the
 * money panels. The remaining functions only read Game to build the desk's texts. They catch
 * MoneyOverflow themselves, through try or Resume_next, so a figure too large for Money falls back
 * to a default instead of ending the view.
 */
#include "desks/stock_trade.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "desks/whole_dollars.h"
#include "engine.h"

namespace vm {

namespace {

// Round(sold / held × cost): the purchase amount of the shares sold, exact.
Money Cost_of_sold(Money sold, Money held, Money cost) { return Round_product_quotient(sold, cost, held); }

// Seats and companies count from 1, and both bounds are inclusive.
bool Valid(int seat, int company) { return seat >= 1 && seat <= Seats && company >= 1 && company <= Companies; }

}  // namespace

OrderQuote Quote_order(const Game& g, int company, OrderType type, Money quantity) {
    OrderQuote q;
    if (company < 1 || company > Companies || quantity <= Money()) return q;
    // Buying pays the AskPrice and selling receives the SharePrice. The fee is taken from the
    // already rounded amount.
    q.price = type == OrderType::Buy ? g.AskPrice[company] : g.SharePrice[company];
    q.amount = Round(q.price * quantity);
    q.fee = Round(q.amount / 100);
    // For example, 10 shares at 12 give amount 120, fee Round(1.2) = 1, a buy total of 121 and a
    // sell total of 119.
    q.total = Round(type == OrderType::Buy ? q.amount + q.fee : q.amount - q.fee);
    return q;
}

TradeResult Genomför_affär(Engine& e, int seat, int company, OrderType type, Money quantity) {
    TradeResult result;
    Game& g = e.game;
    if (!Valid(seat, company)) return result;
    // Int drops any fraction of the quantity before quoting, so the fee is charged on whole shares
    // only.
    const Money q = Int(quantity);
    if (q <= Money()) return result;

    try {
        result.quote = Quote_order(g, company, type, q);
    } catch (const MoneyOverflow&) {
        // Only a buy gets a refusal text here. A sell whose figures overflow returns with done
        // false and an empty refusal.
        if (type == OrderType::Buy) result.refusal = BuyRefusal;  // beyond any cash
        return result;
    }
    const Money fee = result.quote.fee;
    const Money price = g.SharePrice[company];
    const Money ask = g.AskPrice[company];
    // held and cost are references into the game, so assigning them books the trade. ShareCost is
    // indexed company first, while SharesHeld is indexed seat first.
    Money& held = g.SharesHeld[seat][company];
    Money& cost = g.ShareCost[company][seat];

    // The new figures are worked out first and written only when all fit.
    try {
        if (type == OrderType::Buy) {
            // A total exactly equal to Cash passes.
            if (result.quote.total > g.Cash[seat]) {
                result.refusal = BuyRefusal;
                return result;
            }
            // paid is q × AskPrice unrounded, while the check above used the rounded quote total.
            const Money paid = q * ask;
            const Money new_held = held + q;
            const Money new_cost = cost + paid;
            const Money new_cash = g.Cash[seat] - (fee + paid);
            // Shares are valued at SharePrice, so buying at the higher AskPrice lowers NetWorth by
            // the spread plus the fee. For example, 10 shares asked at 12 and priced at 10, with
            // fee 1, cost 21 of worth while SharesValue rises by 100.
            const Money new_worth = g.NetWorth[seat] - (fee + q * (ask - price));
            const Money new_value = g.SharesValue[seat] + q * price;
            // Every product and sum above may throw, and writing starts only after the last of
            // them, so an overflow leaves the game unchanged.
            held = new_held;
            cost = new_cost;
            g.Cash[seat] = new_cash;
            g.NetWorth[seat] = new_worth;
            g.SharesValue[seat] = new_value;
        } else {
            if (q > held) {
                result.refusal = SellRefusal;
                return result;
            }
            // The cost taken off is proportional to the part of the holding sold. Selling 1 of 3
            // shares that cost 10 removes Round(3.33) = 3, leaving 7.
            const Money sold_cost = Cost_of_sold(q, held, cost);
            const Money new_held = held - q;
            // With the last share the cost is set to 0, so rounding leftovers from earlier partial
            // sales do not stay behind a zero holding.
            const Money new_cost = new_held == Money() ? Money() : cost - sold_cost;
            const Money proceeds = q * price;
            const Money new_cash = g.Cash[seat] + (proceeds - fee);
            // A sale turns SharesValue into Cash at the same SharePrice, so only the fee lowers
            // NetWorth.
            const Money new_worth = g.NetWorth[seat] - fee;
            const Money new_value = g.SharesValue[seat] - proceeds;
            held = new_held;
            cost = new_cost;
            g.Cash[seat] = new_cash;
            g.NetWorth[seat] = new_worth;
            g.SharesValue[seat] = new_value;
            result.cost_of_sold = sold_cost;
        }
    } catch (const MoneyOverflow&) {
        return result;
    }
    result.done = true;
    result.shares = q;
    // Panels are refreshed only after a booked trade; refusals and overflows return earlier.
    e.table->Show_player_money();
    return result;
}

// ---- the desk's figures ----

namespace {

constexpr const char* ListFormat = "#,##0";

Money Held(const Game& g, int seat, int company) {
    return Valid(seat, company) ? g.SharesHeld[seat][company] : Money();
}

// holding × SharePrice; nullopt when it does not fit.
std::optional<Money> Market_value(const Game& g, int seat, int company) {
    Money v;
    // Resume_next reports false when the product overflows, and v is then discarded.
    if (!Resume_next([&] { v = g.SharesHeld[seat][company] * g.SharePrice[company]; })) return std::nullopt;
    return v;
}

}  // namespace

OrderPanel Order_panel(const Game& g, int company, OrderType type, Money quantity) {
    OrderPanel p;
    try {
        // A quantity of 0 or less yields an all-zero quote, which is formatted like any other.
        p.quote = Quote_order(g, company, type, quantity);
    } catch (const MoneyOverflow&) {
        p.fits = false;
        return p;
    }
    p.rate = Format_amount(p.quote.price);
    p.amount = Format_amount(p.quote.amount);
    p.fee = Format_amount(p.quote.fee);
    p.total = Format_amount(p.quote.total);
    return p;
}

FigureColour Colour_of(Money sign) {
    if (sign > Money()) return FigureColour::Blue;
    if (sign < Money()) return FigureColour::Red;
    return FigureColour::Black;
}

std::string Company_list_label(const Game& g, int company) {
    if (company < 1 || company > Companies) return {};
    // Numbers below 10 get two blanks so that their names line up with those of the two-digit
    // numbers.
    return (company <= 9 ? "  " : "") + std::to_string(company) + " " + g.CompanyName[company];
}

PriceListRow Price_list_row(const Game& g, int company) {
    PriceListRow row;
    if (company < 1 || company > Companies) return row;
    row.company = company;
    row.label = Company_list_label(g, company);
    const Money change = g.PriceChange[company];
    const Money price = g.SharePrice[company];
    row.change = Format(change, ListFormat);
    // A zero SharePrice would divide by zero, so its percentage is shown from 0.0.
    const double percent = price == Money() ? 0.0 : Round(change / price * 100.0, 2);
    row.change_percent = Format(percent, "##0.00");
    row.buy = Format(price, ListFormat);
    row.sell = Format(g.AskPrice[company], ListFormat);
    row.high = Format(g.PriceHigh[company], ListFormat);
    row.low = Format(g.PriceLow[company], ListFormat);
    row.colour = Colour_of(change);
    // holders is filled from index 1 by seat, so slot 0 stays false.
    for (int s = 1; s <= Seats; ++s) row.holders[s] = g.SharesHeld[s][company] > Money();
    return row;
}

std::string Profit_percent(Money value, Money cost, const char* pattern, const char* zero) {
    // A cost of 0 or less has no ratio and shows `zero`.
    if (cost <= Money()) return zero;
    // Value 150 with cost 100 gives ratio 150 and 50 in the pattern. Value 100.4 rounds to 100 and
    // shows `zero`.
    const double ratio = Round(value / cost * 100.0);
    if (ratio == 100.0) return zero;
    return Format(ratio - 100.0, pattern);
}

OwnHolding Own_holding(const Game& g, int seat, int company) {
    OwnHolding h;
    h.quantity_text = "0";
    h.market_value_text = h.purchase_amount_text = h.profit_text = "$0";
    h.percent_text = "0.00%";
    const Money held = Held(g, seat, company);
    // A holding whose market value overflows returns the defaults with held false, the same as no
    // holding.
    if (held <= Money()) return h;
    const std::optional<Money> value = Market_value(g, seat, company);
    if (!value) return h;
    h.held = true;
    h.quantity = held;
    h.market_value = *value;
    h.purchase_amount = g.ShareCost[company][seat];
    // If the profit overflows it keeps its default, and the texts are still built.
    Resume_next([&] { h.profit = h.market_value - h.purchase_amount; });
    h.quantity_text = Format_count(held);
    h.market_value_text = Format_amount(h.market_value);
    h.purchase_amount_text = Format_amount(h.purchase_amount);
    h.profit_text = Format_amount(h.profit);
    h.percent_text = Profit_percent(h.market_value, h.purchase_amount, "##,##0", "0") + "%";
    return h;
}

std::vector<int> Held_companies(const Game& g, int seat) {
    std::vector<int> held;
    if (seat < 1 || seat > Seats) return held;
    for (int c = 1; c <= Companies; ++c)
        if (g.SharesHeld[seat][c] > Money()) held.push_back(c);
    return held;
}

int First_held_company(const Game& g, int seat) {
    const std::vector<int> held = Held_companies(g, seat);
    return held.empty() ? NoChosenCompany : held.front();
}

std::vector<PortfolioRow> Portfolio_rows(const Game& g, int seat) {
    std::vector<PortfolioRow> rows;
    for (int c : Held_companies(g, seat)) {
        PortfolioRow row;
        row.company = c;
        row.label = Company_list_label(g, c);
        const Money held = g.SharesHeld[seat][c];
        const Money cost = g.ShareCost[c][seat];
        row.quantity = Format(held, ListFormat);
        row.rate = Format(g.SharePrice[c], "##,##0");
        Money paid, profit;
        // Paid is the average cost per share. An overflow leaves it, like the profit, at its
        // default.
        Resume_next([&] { paid = Round_quotient(cost, held); });
        const std::optional<Money> value = Market_value(g, seat, c);
        if (value) Resume_next([&] { profit = Round(*value - cost); });
        row.paid = Format_count(paid);
        row.profit = Format_count(profit);
        // The percent column stays empty when the market value does not fit.
        row.percent = value ? Profit_percent(*value, cost, "###,###", "0") : "";
        row.colour = Colour_of(profit);
        rows.push_back(std::move(row));
    }
    return rows;
}

PortfolioTotals Portfolio_totals(const Game& g, int seat) {
    PortfolioTotals t;
    t.market_value_text = t.purchase_amount_text = t.profit_text = "$0";
    t.percent_text = "0.00%";
    const std::vector<int> held = Held_companies(g, seat);
    if (held.empty()) return t;
    t.any = true;
    for (int c : held) {
        // Each holding is added or, when it does not fit, skipped.
        Resume_next([&] { t.market_value += Round(g.SharesHeld[seat][c] * g.SharePrice[c]); });
        Resume_next([&] { t.purchase_amount += Round(g.ShareCost[c][seat]); });
    }
    Resume_next([&] { t.profit = t.market_value - t.purchase_amount; });
    t.market_value_text = Format_amount(t.market_value);
    t.purchase_amount_text = Format_amount(t.purchase_amount);
    t.profit_text = Format_amount(t.profit);
    t.percent_text = Profit_percent(t.market_value, t.purchase_amount, "##,##0", "0") + "%";
    return t;
}

std::vector<PieSlice> Portfolio_pie(const Game& g, int seat) {
    struct Holding {
        int company;
        Money value;
    };
    std::vector<Holding> holdings;
    Money total;
    for (int c : Held_companies(g, seat)) {
        const std::optional<Money> value = Market_value(g, seat, c);
        // total counts only the holdings kept here, so the shares below are fractions of the kept
        // holdings.
        if (!value || !Resume_next([&] { total += *value; })) continue;  // a holding beyond money is left out
        holdings.push_back({c, *value});
    }
    // Largest first; a stable sort keeps the lower company number first on ties.
    std::stable_sort(holdings.begin(), holdings.end(),
                     [](const Holding& a, const Holding& b) { return a.value > b.value; });

    std::vector<PieSlice> slices;
    // PieColours has five entries. With seven holdings, four are named and the fifth slice is
    // total minus those four. With exactly five holdings, all five are named.
    const bool other = holdings.size() > PieColours.size();
    const std::size_t named = other ? PieColours.size() - 1 : holdings.size();
    Money rest = total;
    for (std::size_t i = 0; i < named; ++i) {
        PieSlice s;
        s.company = holdings[i].company;
        s.label = g.CompanyName[s.company];
        s.market_value = holdings[i].value;
        rest -= s.market_value;
        slices.push_back(std::move(s));
    }
    if (other) {
        PieSlice s;
        s.label = OtherHoldingsLabel;
        s.market_value = rest;
        slices.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < slices.size(); ++i) {
        slices[i].colour = PieColours[i];
        // share is each slice's fraction of total; a zero total gives 0.
        slices[i].share = total > Money() ? slices[i].market_value / total : 0.0;
    }
    return slices;
}

PriceChart Price_chart(const Game& g, int company, int chart_turns) {
    PriceChart chart;
    chart.label = NoChartLabel;
    if (company < 1 || company > Companies || g.TurnCount <= 0) return chart;
    const int turns = std::clamp(chart_turns, 1, PriceSlots);
    chart.empty = false;
    chart.label = "  " + g.CompanyName[company] + "  ";

    // The moves made so far fill slots 0.. TurnCount − 1 until the ring is full.
    const bool short_history = g.TurnCount < turns;
    // Once TurnCount reaches turns, the window starts at Price_slot(TurnCount − turns) and the
    // modulo below wraps past the ring's end. Before that, TurnCount 4 with 10 turns shows slots
    // 0..9, with points 4..9 empty.
    const int first = short_history ? 0 : Price_slot(g.TurnCount - turns);
    std::optional<double> index;
    for (int i = 0; i < turns; ++i) {
        const int slot = (first + i) % PriceSlots;
        chart.slots.push_back(slot);
        const bool played = !short_history || i < g.TurnCount;
        if (!played) {
            chart.price.push_back(std::nullopt);
            chart.index.push_back(std::nullopt);
            continue;
        }
        const double price = g.PriceHistory[slot][company];
        // The index series starts at the first point's price. Each later point multiplies the
        // previous one by that slot's column-0 factor.
        index = i == 0 ? price : *index * static_cast<double>(g.PriceHistory[slot][0]);
        chart.price.push_back(price);
        chart.index.push_back(index);
    }
    return chart;
}

}  // namespace vm
