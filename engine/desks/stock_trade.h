// The stock market desk (frmStockmarket): the order's figures and the trade
// itself, for a person at the desk and for a computer player's trades alike,
// and the figures the desk shows: the price list, the own holding, the
// portfolio with its totals and pie slices, and the price chart. A trade never
// moves a price and is not written to the log. Nothing here takes a draw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

enum class OrderType : std::int16_t { Buy = 1, Sell = 2 };

// The figures of an order as the desk shows them. Every rounding is to whole
// dollars with ties to the even dollar.
struct OrderQuote {
    Money price;   // AskPrice when buying, SharePrice when selling ("Rate")
    Money amount;  // Round(price × quantity) ("Order amount")
    Money fee;     // Round(1% of the amount) ("Trade fee (1%)")
    Money total;   // amount + fee when buying, amount − fee when selling ("Total")
};

// The order's figures for `quantity` shares of `company`; all 0 when the
// quantity is 0 or less. Throws MoneyOverflow when a figure does not fit.
OrderQuote Quote_order(const Game& g, int company, OrderType type, Money quantity);

inline constexpr const char* BuyRefusal = "Total order amount is larger than your cash capital!";
inline constexpr const char* SellRefusal = "\nYou are trying to sell more shares than you own!";

struct TradeResult {
    bool done = false;
    // Why the order was refused, to be shown in the message window; empty when
    // the trade was done or there was nothing to do.
    std::string refusal;
    OrderQuote quote;
    Money shares;        // whole shares traded
    Money cost_of_sold;  // selling: the part of ShareCost taken off with the shares
};

// Genomför_affär: buys or sells `quantity` shares of `company` for `seat`.
// The quantity counts whole shares (a fraction is dropped); 0 or less does
// nothing.
//  - Buy: refused with BuyRefusal when the order's total exceeds Cash (a total
//    equal to Cash is accepted). SharesHeld += q; ShareCost += q × AskPrice;
//    Cash −= fee + q × AskPrice; NetWorth −= fee + q × (AskPrice − SharePrice);
//    SharesValue += q × SharePrice.
//  - Sell: refused with SellRefusal when q exceeds the holding.
//    ShareCost −= Round(q / holding × ShareCost) (the holding before the
//    sale); SharesHeld −= q, and ShareCost becomes 0 with the last share;
//    Cash += q × SharePrice − fee; NetWorth −= fee; SharesValue −= q × SharePrice.
// An order whose figures do not fit in money is refused as too large for the
// cash (buy) or left undone (sell); a booking that would overflow leaves
// everything as it was. After a trade the players' money panels are refreshed.
// No draws.
TradeResult Genomför_affär(Engine& e, int seat, int company, OrderType type, Money quantity);

// ---- the desk's figures (pure views of the state) ----

// ChosenCompany when nothing is chosen (the portfolio view of a seat without shares).
inline constexpr int NoChosenCompany = 29;

// The order panel's texts ("Rate", "Order amount", "Trade fee (1%)", "Total")
// for the quantity field's number; all "$0" when the quantity is 0 or less.
// `fits` is false (and the texts empty) when a figure does not fit in money.
struct OrderPanel {
    OrderQuote quote;
    bool fits = true;
    std::string rate, amount, fee, total;
};
OrderPanel Order_panel(const Game& g, int company, OrderType type, Money quantity);

// Colour of a row's figures: blue (RGB 32, 32, 255) above 0, red (255, 32, 32)
// below 0, black otherwise.
enum class FigureColour { Black, Blue, Red };
FigureColour Colour_of(Money sign);
inline constexpr std::uint32_t BlueFigure = 0x2020FF;  // 0xRRGGBB
inline constexpr std::uint32_t RedFigure = 0xFF2020;

// A company in the lists: number, blank, name; numbers 1..9 get two leading
// blanks so the names line up with those of the two-digit numbers.
std::string Company_list_label(const Game& g, int company);

// One row of the price list (Visa_aktielista). "Buy" is SharePrice (the bid,
// at which players sell), "Sell" is AskPrice (at which players buy).
struct PriceListRow {
    int company = 0;
    std::string label;
    std::string change;          // "+/- $": PriceChange, "#,##0"
    std::string change_percent;  // "+/- %": PriceChange / SharePrice × 100 to 2 decimals, "##0.00"
    std::string buy, sell, high, low;  // SharePrice, AskPrice, PriceHigh, PriceLow, "#,##0"
    FigureColour colour = FigureColour::Black;  // of the six figures, by PriceChange
    std::array<bool, 5> holders{};  // [seat 1..4]: the seat holds shares of the company
};
PriceListRow Price_list_row(const Game& g, int company);

// The own-holding panel (Visa_eget_innehav) of `seat` in `company`. Not held
// (or no company chosen): "0", "$0", "$0", "$0", "0.00%".
struct OwnHolding {
    bool held = false;
    Money quantity, market_value, purchase_amount, profit;
    std::string quantity_text;         // "Quantity"
    std::string market_value_text;     // "Market value" = holding × SharePrice
    std::string purchase_amount_text;  // "Purchasing amount" = ShareCost
    std::string profit_text;           // "Profit" = market value − ShareCost
    std::string percent_text;          // Round(market value / cost × 100) − 100, "##,##0" + "%"
};
OwnHolding Own_holding(const Game& g, int seat, int company);

// The profit percentage of the panels: Round(value / cost × 100) − 100 in
// `pattern`, or `zero` when the rounded ratio is exactly 100 (and when the
// cost is 0 or less, which has no ratio: shares that cost nothing).
std::string Profit_percent(Money value, Money cost, const char* pattern, const char* zero);

// The companies `seat` holds shares of, in company order (the portfolio list's rows).
std::vector<int> Held_companies(const Game& g, int seat);
// The portfolio view's first choice: the first held company, NoChosenCompany when none.
int First_held_company(const Game& g, int seat);

// One row of the portfolio list (Visa_portfölj).
struct PortfolioRow {
    int company = 0;
    std::string label;
    std::string quantity;  // "Quantity", "#,##0"
    std::string rate;      // "Rate" = SharePrice, "##,##0"
    std::string paid;      // "Paid" = Round(ShareCost / holding), "###,###,###,###,##0"
    std::string profit;    // "Profit " = Round(holding × SharePrice − ShareCost), same format
    std::string percent;   // "%": "###,###", or "0" when the ratio is exactly 100
    FigureColour colour = FigureColour::Black;  // by the profit
};
std::vector<PortfolioRow> Portfolio_rows(const Game& g, int seat);

// The portfolio totals (Visa_portföljinfo): Σ Round(holding × SharePrice) and
// Σ Round(ShareCost) over the holdings. No shares: "$0", "$0", "$0", "0.00%".
struct PortfolioTotals {
    bool any = false;
    Money market_value, purchase_amount, profit;
    std::string market_value_text, purchase_amount_text, profit_text, percent_text;
};
PortfolioTotals Portfolio_totals(const Game& g, int seat);

// The pie chart of the largest holdings (Visa_portföljfördelning_cirkeldiagram).
inline constexpr const char* PieCaption = "Portfolio: 5 largest holdings";
inline constexpr const char* OtherHoldingsLabel = "Other holdings";
// Slice colours in order: red, green, blue, yellow, magenta (0xRRGGBB).
inline constexpr std::array<std::uint32_t, 5> PieColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};
struct PieSlice {
    int company = 0;  // 0 for "Other holdings"
    std::string label;  // CompanyName, or "Other holdings"
    Money market_value;  // holding × SharePrice (the rest of the portfolio for "Other holdings")
    double share = 0;    // of the portfolio's total market value
    std::uint32_t colour = 0;
};
// Up to five slices: the largest holdings by market value (ties to the lower
// company number); with more than five holdings the fifth slice is "Other
// holdings", the total less the four largest.
std::vector<PieSlice> Portfolio_pie(const Game& g, int seat);

// The price chart (Visa_Aktiekurs_diagram), also shown by the company info
// window. Points run over the last `chart_turns` moves of PriceHistory in ring
// order, ending with the slot before TurnCount mod 300 (wrapping from slot
// 299 to 0). While fewer moves than `chart_turns` have been made, the points
// are slots 0.. chart_turns − 1 and those not yet played are empty.
inline constexpr const char* IndexSeriesCaption = "  Stock exchange index   ";
inline constexpr const char* NoChartLabel = "     -----     ";
inline constexpr std::array<int, 3> ChartPeriods = {10, 30, 100};
struct PriceChart {
    bool empty = true;  // no company chosen or no move made: both series cleared
    std::string label;  // series 0's legend: "  " + CompanyName + "  ", or NoChartLabel
    std::vector<int> slots;  // the ring slot of each point
    // Series 0 (red): SharePrice after each move.
    std::vector<std::optional<double>> price;
    // Series 1 (black): starts at the first point's price and follows the
    // exchange index's change factor of each move (PriceHistory column 0).
    std::vector<std::optional<double>> index;
};
// `chart_turns` is kept within 1..300.
PriceChart Price_chart(const Game& g, int company, int chart_turns);

}  // namespace vm
