// The stock market desk's figures: price list, own holding, portfolio, pie
// slices and the price chart; and the desks' number fields.
#include <gtest/gtest.h>

#include <string>

#include "core/format.h"
#include "desks/number_field.h"
#include "desks/stock_trade.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Seats 1 and 2 play, a person and the computer, while seats 3 and 4 are out. Every company from 1
// to Companies is named "Company N" and quoted at a bid of 100 and an ask of 101, so each test
// sets only the figures it checks.
class StockDesk : public EngineTest {
protected:
    StockDesk() {
        g.LastSeat = 2;
        g.PlayerKind = {0, Person, Computer, Out, Out};
        g.PlayerName = {"", "Anna", "Bert", "", ""};
        for (int c = 1; c <= Companies; ++c) {
            g.CompanyName[c] = "Company " + std::to_string(c);
            g.SharePrice[c] = Money(100);
            g.AskPrice[c] = Money(101);
        }
    }
    // The cost is the total paid for all the shares, not a price per share. The two tables are
    // indexed in opposite orders: holdings by seat then company, cost by company then seat.
    void Hold(int seat, int company, int shares, Money cost) {
        g.SharesHeld[seat][company] = Money(shares);
        g.ShareCost[company][seat] = cost;
    }
};

// Company 3 fell by 4, so its row is red. Only seat 2 holds it, so holders[2] is set and
// holders[1] is not.
TEST_F(StockDesk, PriceListRowShowsBidAsBuyAndAskAsSell) {
    g.PriceChange[3] = Money(-4);
    g.SharePrice[3] = Money(96);
    g.AskPrice[3] = Money(98);
    g.PriceHigh[3] = Money(1'250);
    g.PriceLow[3] = Money(90);
    Hold(2, 3, 10, Money(1000));
    const PriceListRow row = Price_list_row(g, 3);
    EXPECT_EQ(row.label, "  3 Company 3");  // one-digit numbers get two blanks
    EXPECT_EQ(row.change, "-4");
    EXPECT_EQ(row.change_percent, "-4.17");  // −4 / 96 × 100
    EXPECT_EQ(row.buy, "96");
    EXPECT_EQ(row.sell, "98");
    EXPECT_EQ(row.high, "1,250");
    EXPECT_EQ(row.low, "90");
    EXPECT_EQ(row.colour, FigureColour::Red);
    EXPECT_FALSE(row.holders[1]);
    EXPECT_TRUE(row.holders[2]);

    // A rise of 5 on a bid of 100 gives "5.00" and a blue row, and a two-digit number takes one
    // leading blank less. Company 13's change is not set here, and its row is black.
    g.PriceChange[12] = Money(5);
    const PriceListRow up = Price_list_row(g, 12);
    EXPECT_EQ(up.label, "12 Company 12");
    EXPECT_EQ(up.change_percent, "5.00");
    EXPECT_EQ(up.colour, FigureColour::Blue);
    EXPECT_EQ(Price_list_row(g, 13).colour, FigureColour::Black);
}

// A sale of 1,000 shares is priced at the bid of 100: the amount is 100,000, the fee is 1% of that
// (1,000), and the total is the amount less the fee. The last quantity times the ask of 101
// exceeds 10^16 dollars, and the panel reports fits as false.
TEST_F(StockDesk, OrderPanelShowsZeroForAnEmptyQuantity) {
    const OrderPanel empty = Order_panel(g, 7, OrderType::Buy, Money());
    EXPECT_EQ(empty.rate, "$0");
    EXPECT_EQ(empty.amount, "$0");
    EXPECT_EQ(empty.fee, "$0");
    EXPECT_EQ(empty.total, "$0");
    const OrderPanel sell = Order_panel(g, 7, OrderType::Sell, Money(1'000));
    EXPECT_EQ(sell.rate, "$100");
    EXPECT_EQ(sell.amount, "$100,000");
    EXPECT_EQ(sell.fee, "$1,000");
    EXPECT_EQ(sell.total, "$99,000");
    const OrderPanel huge = Order_panel(g, 7, OrderType::Buy, Money::whole(99'999'999'999'999));
    EXPECT_FALSE(huge.fits);
}

struct HoldingCase {
    const char* name;
    int shares;
    int cost;
    int price;
    const char* value;
    const char* profit;
    const char* percent;
};
class OwnHoldingPanel : public StockDesk, public ::testing::WithParamInterface<HoldingCase> {};

// In the gain case, 100 shares at 15 are worth $1,500 against a cost of $1,000, a profit of $500,
// which is 50% of the cost. The purchase text is whatever Format_amount makes of the cost.
TEST_P(OwnHoldingPanel, ShowsValueProfitAndPercentage) {
    const HoldingCase& t = GetParam();
    Hold(1, 7, t.shares, Money(t.cost));
    g.SharePrice[7] = Money(t.price);
    const OwnHolding h = Own_holding(g, 1, 7);
    EXPECT_TRUE(h.held);
    EXPECT_EQ(h.market_value_text, t.value);
    EXPECT_EQ(h.purchase_amount_text, Format_amount(Money(t.cost)));
    EXPECT_EQ(h.profit_text, t.profit);
    EXPECT_EQ(h.percent_text, t.percent);
}

// Each instance is named by its name field. In the large case, 1,000 shares at 1,000 are worth
// 1,000,000 against 10,000 paid; the profit of 990,000 is 9,900% of the cost and is grouped like
// the amounts.
INSTANTIATE_TEST_SUITE_P(Cases, OwnHoldingPanel,
                         ::testing::Values(HoldingCase{"gain", 100, 1'000, 15, "$1,500", "$500", "50%"},
                                           HoldingCase{"loss", 100, 1'000, 5, "$500", "-$500", "-50%"},
                                           // 100.4 % rounds to 100: shown as "0%".
                                           HoldingCase{"nearly_even", 1'000, 99'600, 100, "$100,000", "$400", "0%"},
                                           HoldingCase{"large", 1'000, 10'000, 1'000, "$1,000,000", "$990,000",
                                                       "9,900%"},
                                           // Shares that cost nothing have no ratio.
                                           HoldingCase{"free", 10, 0, 100, "$1,000", "$1,000", "0%"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A company the seat does not hold and NoChosenCompany both give held false and zero texts. This
// empty percentage has two decimals, where a held one shows none.
TEST_F(StockDesk, NoHoldingShowsZeros) {
    for (int company : {7, NoChosenCompany}) {
        const OwnHolding h = Own_holding(g, 1, company);
        EXPECT_FALSE(h.held);
        EXPECT_EQ(h.quantity_text, "0");
        EXPECT_EQ(h.market_value_text, "$0");
        EXPECT_EQ(h.purchase_amount_text, "$0");
        EXPECT_EQ(h.profit_text, "$0");
        EXPECT_EQ(h.percent_text, "0.00%");
    }
}

// Holdings are added as companies 20, 4 and 9 and come back sorted, and seat 2's holding of
// company 5 is left out. Seat 3 holds nothing, so it has no first company.
TEST_F(StockDesk, PortfolioListsHoldingsInCompanyOrder) {
    Hold(1, 20, 10, Money(25));             // paid 2.5 a share: the even dollar 2
    Hold(1, 4, 1'000, Money(100'000));      // exactly even: "0"
    Hold(1, 9, 2'000, Money(250'000));      // loss
    Hold(2, 5, 10, Money(1'000));           // another seat's
    g.SharePrice[20] = Money(3);

    EXPECT_EQ(Held_companies(g, 1), (std::vector<int>{4, 9, 20}));
    EXPECT_EQ(First_held_company(g, 1), 4);
    EXPECT_EQ(First_held_company(g, 3), NoChosenCompany);

    // For company 4, 100,000 paid for 1,000 shares is 100 a share, equal to the bid, so profit and
    // percent are "0" and the row is black.
    const std::vector<PortfolioRow> rows = Portfolio_rows(g, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "  4 Company 4");
    EXPECT_EQ(rows[0].quantity, "1,000");
    EXPECT_EQ(rows[0].rate, "100");
    EXPECT_EQ(rows[0].paid, "100");
    EXPECT_EQ(rows[0].profit, "0");
    EXPECT_EQ(rows[0].percent, "0");
    EXPECT_EQ(rows[0].colour, FigureColour::Black);

    // For company 9, 250,000 for 2,000 shares is 125 a share. At 100 the shares are worth 200,000,
    // a loss of 50,000 or -20% of the cost.
    EXPECT_EQ(rows[1].paid, "125");
    EXPECT_EQ(rows[1].profit, "-50,000");
    EXPECT_EQ(rows[1].percent, "-20");
    EXPECT_EQ(rows[1].colour, FigureColour::Red);

    // Ten shares at 3 are worth 30 against the 25 paid, so the profit is 5 and 20%. Both figures
    // come from the exact cost, not from the rounded 2 a share shown as paid.
    EXPECT_EQ(rows[2].label, "20 Company 20");
    EXPECT_EQ(rows[2].paid, "2");
    EXPECT_EQ(rows[2].profit, "5");
    EXPECT_EQ(rows[2].percent, "20");
    EXPECT_EQ(rows[2].colour, FigureColour::Blue);
}

TEST_F(StockDesk, PortfolioTotalsAddRoundedHoldings) {
    const PortfolioTotals none = Portfolio_totals(g, 1);
    EXPECT_FALSE(none.any);
    EXPECT_EQ(none.market_value_text, "$0");
    EXPECT_EQ(none.purchase_amount_text, "$0");
    EXPECT_EQ(none.profit_text, "$0");
    EXPECT_EQ(none.percent_text, "0.00%");

    Hold(1, 2, 100, Money::from_double(5'000.5));  // Round to the even 5,000
    Hold(1, 3, 50, Money::from_double(4'999.5));   // Round to the even 5,000
    // The rounded costs add to 10,000, and 150 shares at 100 are worth 15,000: a profit of 5,000,
    // or 50% of the cost.
    const PortfolioTotals t = Portfolio_totals(g, 1);
    EXPECT_TRUE(t.any);
    EXPECT_EQ(t.market_value, Money(15'000));
    EXPECT_EQ(t.purchase_amount, Money(10'000));
    EXPECT_EQ(t.profit_text, "$5,000");
    EXPECT_EQ(t.percent_text, "50%");
}

// The four largest values get their own slices in falling order. The rest, companies 9 and 10,
// make one slice under company 0. A slice's share is its part of the 190,000 total, and the
// colours follow PieColours in slice order.
TEST_F(StockDesk, PieShowsFourLargestAndOtherHoldings) {
    // Market values at price 100: 5 → 50,000; 6 → 40,000; 7 → 40,000 (tie:
    // 6 first); 8 → 30,000; 9 → 20,000; 10 → 10,000.
    const int shares[] = {500, 400, 400, 300, 200, 100};
    for (int i = 0; i < 6; ++i) Hold(1, 5 + i, shares[i], Money(1));
    g.SharePrice[8] = Money(100);
    const std::vector<PieSlice> pie = Portfolio_pie(g, 1);
    ASSERT_EQ(pie.size(), 5u);
    EXPECT_EQ(pie[0].company, 5);
    EXPECT_EQ(pie[1].company, 6);
    EXPECT_EQ(pie[2].company, 7);
    EXPECT_EQ(pie[3].company, 8);
    EXPECT_EQ(pie[4].company, 0);
    EXPECT_EQ(pie[4].label, "Other holdings");
    EXPECT_EQ(pie[4].market_value, Money(30'000));  // companies 9 and 10
    EXPECT_EQ(pie[0].label, "Company 5");
    EXPECT_DOUBLE_EQ(pie[0].share, 50'000.0 / 190'000.0);
    EXPECT_DOUBLE_EQ(pie[4].share, 30'000.0 / 190'000.0);
    for (std::size_t i = 0; i < pie.size(); ++i) EXPECT_EQ(pie[i].colour, PieColours[i]);
}

// With nothing held there are no slices. Five holdings of 10 to 50 shares are worth 1,000 to
// 5,000, and all five get named slices, largest first, with no "Other holdings" slice.
TEST_F(StockDesk, PieWithFiveOrFewerHoldingsNamesEveryOne) {
    EXPECT_TRUE(Portfolio_pie(g, 1).empty());
    for (int c = 1; c <= 5; ++c) Hold(1, c, 10 * c, Money(1));
    const std::vector<PieSlice> pie = Portfolio_pie(g, 1);
    ASSERT_EQ(pie.size(), 5u);
    EXPECT_EQ(pie[0].company, 5);
    EXPECT_EQ(pie[4].company, 1);
    EXPECT_EQ(pie[4].label, "Company 1");
}

// PriceHistory is indexed by slot, then column. Company 4's price in each slot is the slot number,
// and column 0, which the chart uses as the index's factor for that slot, is 1 throughout.
class PriceChartTest : public StockDesk {
protected:
    PriceChartTest() {
        for (int slot = 0; slot < PriceSlots; ++slot) {
            g.PriceHistory[slot][4] = static_cast<float>(slot);
            g.PriceHistory[slot][0] = 1.0f;
        }
    }
};

// With TurnCount 305 the current slot is 5 of 300, so the 10 points run from slot 295 to slot 4,
// wrapping after 299. The company label is padded by two blanks on each side.
TEST_F(PriceChartTest, EndsWithTheSlotBeforeTheCurrentOneAndWraps) {
    g.TurnCount = 305;  // the current slot is 5
    g.PriceHistory[296][0] = 2.0f;
    g.PriceHistory[0][0] = 0.5f;
    const PriceChart chart = Price_chart(g, 4, 10);
    ASSERT_FALSE(chart.empty);
    EXPECT_EQ(chart.label, "  Company 4  ");
    EXPECT_EQ(chart.slots, (std::vector<int>{295, 296, 297, 298, 299, 0, 1, 2, 3, 4}));
    ASSERT_EQ(chart.price.size(), 10u);
    EXPECT_EQ(chart.price[0], 295.0);
    EXPECT_EQ(chart.price[9], 4.0);
    // The index series starts at the first price and follows the index's factors.
    EXPECT_EQ(chart.index[0], 295.0);
    // Slot 296's factor of 2 doubles 295 to 590. Factors of 1 keep it there through slot 299, and
    // slot 0's factor of 0.5 halves it back to 295.
    EXPECT_EQ(chart.index[1], 590.0);
    EXPECT_EQ(chart.index[4], 590.0);
    EXPECT_EQ(chart.index[5], 295.0);
    EXPECT_EQ(chart.index[9], 295.0);
}

// After 4 turns the chart still has 10 points, over slots 0 to 9. Only slots 0 to 3 have been
// played, and the other six points hold neither a price nor an index value.
TEST_F(PriceChartTest, ShortHistoryLeavesTheUnplayedPointsEmpty) {
    g.TurnCount = 4;
    const PriceChart chart = Price_chart(g, 4, 10);
    ASSERT_EQ(chart.price.size(), 10u);
    EXPECT_EQ(chart.slots.front(), 0);
    EXPECT_EQ(chart.slots.back(), 9);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chart.price[i], static_cast<double>(i));
        EXPECT_TRUE(chart.index[i].has_value());
    }
    for (int i = 4; i < 10; ++i) {
        EXPECT_FALSE(chart.price[i].has_value()) << i;
        EXPECT_FALSE(chart.index[i].has_value()) << i;
    }
}

// If no turn has been played, or no company is chosen, the chart is empty, with no points and a
// dashed label. The number of points follows the last argument, here 100.
TEST_F(PriceChartTest, NoCompanyOrNoMoveClearsTheChart) {
    g.TurnCount = 0;
    const PriceChart unplayed = Price_chart(g, 4, 30);
    EXPECT_TRUE(unplayed.empty);
    EXPECT_TRUE(unplayed.price.empty());
    EXPECT_EQ(unplayed.label, "     -----     ");
    g.TurnCount = 400;
    const PriceChart none = Price_chart(g, NoChosenCompany, 30);
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.label, "     -----     ");
    EXPECT_EQ(Price_chart(g, 4, 100).price.size(), 100u);
}

// ---- the number fields ----

TEST(NumberField, ReadsGroupedDigitsAndRefusesWhatDoesNotFit) {
    // Empty text reads as zero. The largest accepted value is 922,337,203,685,477; one more, or
    // any larger number, reads as nullopt.
    EXPECT_EQ(Read_number_field(""), Money());
    EXPECT_EQ(Read_number_field("1,000,000"), Money(1'000'000));
    EXPECT_EQ(Read_number_field("922,337,203,685,477"), Money::whole(922'337'203'685'477));
    EXPECT_EQ(Read_number_field("922,337,203,685,478"), std::nullopt);
    EXPECT_EQ(Read_number_field("999,999,999,999,999"), std::nullopt);
}

// The caret keeps its distance from the end. In "1,0000", caret 2 is 4 from the end, which is
// position 2 in "10,000". Positions count bytes, so caret 3 is the end of the two-byte
// non-breaking space plus "5", and it stays the end, at 1, once the space goes.
TEST(NumberField, RegroupsAndKeepsTheCaretFromTheEnd) {
    struct Case {
        const char* text;
        std::size_t caret;
        const char* result;
        std::size_t result_caret;
    };
    const Case cases[] = {
        {"1000000", 7, "1,000,000", 9},  // typed at the end: stays at the end
        {"1,0000", 2, "10,000", 2},      // a digit typed after "1,": 4 from the end
        {",123", 4, "123", 3},           // a leading comma goes
        {"\xC2\xA0" "5", 3, "5", 1},     // a leading non-breaking space goes
        {"0", 1, "0", 1},                // zero is left as it is
        {"", 0, "", 0},
        {"12,34", 0, "1,234", 0},        // never before the start
    };
    for (const Case& c : cases) {
        const NumberFieldText r = Reformat_number_field(c.text, c.caret);
        EXPECT_EQ(r.text, c.result) << c.text;
        EXPECT_EQ(r.caret, c.result_caret) << c.text;
    }
    EXPECT_EQ(Read_number_field(Reformat_number_field("1000000", 7).text), Money(1'000'000));
    // Digits are accepted, while a minus sign and a comma are refused.
    EXPECT_TRUE(Number_field_accepts(U'7'));
    EXPECT_TRUE(Number_field_accepts(8));
    EXPECT_FALSE(Number_field_accepts(U'-'));
    EXPECT_FALSE(Number_field_accepts(U','));
}

// Number_field_key gives the new text and caret, or nullopt when the key is refused or changes
// nothing. Backspace at caret 3 in "12,345" passes over the comma and removes the "2". The digits
// "1345" regroup to "1,345", and the caret stays 4 from the end, at 1.
TEST(NumberField, KeysEditTheDigitsAndPassOverTheSeparators) {
    using K = NumberFieldKey;
    struct Case {
        const char* text;
        std::size_t from, to;  // the selection; from == to: the caret
        K key;
        char digit;
        const char* result;    // nullptr: the key is refused or changes nothing
        std::size_t caret;
    };
    // Replacing positions 2 to 5 of "1,234,567" with 9 leaves "1", "9" and ",567", which regroup
    // as "19,567". A 14-character text takes no further digit, while a 13-character one may grow
    // to 14.
    const Case cases[] = {
        // Backspace just after a separator removes the digit before it.
        {"1,234", 2, 2, K::Backspace, 0, "234", 0},
        {"12,345", 3, 3, K::Backspace, 0, "1,345", 1},
        {"1,234,567", 6, 6, K::Backspace, 0, "123,567", 3},
        {"1,234", 5, 5, K::Backspace, 0, "123", 3},
        {"1,234", 0, 0, K::Backspace, 0, nullptr, 0},
        // Delete just before a separator removes the digit after it; the caret
        // stays after the same digits.
        {"1,234", 1, 1, K::Delete, 0, "134", 1},
        {"1,234", 0, 0, K::Delete, 0, "234", 0},
        {"1,234", 5, 5, K::Delete, 0, nullptr, 0},
        // A selection goes, whatever removes it or replaces it.
        {"1,234,567", 0, 9, K::Backspace, 0, "", 0},
        {"1,234,567", 0, 9, K::Delete, 0, "", 0},
        {"1,234,567", 0, 9, K::Digit, '8', "8", 1},
        {"1,234,567", 2, 5, K::Digit, '9', "19,567", 2},
        // Digits typed anywhere; the grouping follows, the caret keeps its
        // distance from the end.
        {"999", 0, 0, K::Digit, '1', "1,999", 2},
        {"1,234", 2, 2, K::Digit, '5', "15,234", 3},
        {"", 0, 0, K::Digit, '7', "7", 1},
        {"0", 1, 1, K::Digit, '5', "5", 1},
        {"12", 2, 2, K::Digit, 'x', nullptr, 0},
        // Nothing longer than the field.
        {"99,999,999,999", 14, 14, K::Digit, '9', nullptr, 0},
        {"9,999,999,999", 13, 13, K::Digit, '9', "99,999,999,999", 14},
    };
    for (const Case& c : cases) {
        // Each key is judged against QuantityFieldLength. A case with a null result expects
        // nullopt; the others expect the exact text and caret.
        const std::optional<NumberFieldText> r = Number_field_key(c.text, c.from, c.to, c.key, c.digit, QuantityFieldLength);
        if (!c.result) {
            EXPECT_FALSE(r) << c.text << " " << c.from;
            continue;
        }
        ASSERT_TRUE(r) << c.text << " " << c.from;
        EXPECT_EQ(r->text, c.result) << c.text << " " << c.from;
        EXPECT_EQ(r->caret, c.caret) << c.text << " " << c.from;
    }
}

}  // namespace
}  // namespace vm::testing
