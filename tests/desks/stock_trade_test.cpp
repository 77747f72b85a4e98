// A share trade (Genomför_affär) and the order's figures.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "desks/stock_trade.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Anna (seat 1) trades company 7: price 100, ask 101.
class StockTrade : public EngineTest {
protected:
    StockTrade() {
        g.LastSeat = 2;
        g.PlayerKind = {0, Person, Computer, Out, Out};
        g.PlayerName = {"", "Anna", "Bert", "", ""};
        g.CurrentPlayer = 1;
        g.SharePrice[7] = Money(100);
        g.AskPrice[7] = Money(101);
    }

    // Every money item of the seat and its holding, to show nothing changed.
    auto Snapshot() const {
        // Comparing a tuple taken before a trade with one taken after checks all five values at
        // once. The holding is indexed seat first and the cost company first.
        return std::tuple(g.Cash[1], g.NetWorth[1], g.SharesValue[1], g.SharesHeld[1][7], g.ShareCost[7][1]);
    }
};

// The fee is 1% of the order amount rounded to the even dollar at a tie.
struct FeeCase {
    int amount;
    int fee;
};
class TradeFee : public StockTrade, public ::testing::WithParamInterface<FeeCase> {};

// A sale of the given amount of shares at a bid of 1, and a purchase of one share at an ask of
// that amount, have the same amount, so both must give the same fee. The sale deducts the fee and
// the purchase adds it.
TEST_P(TradeFee, TiesGoToTheEvenDollar) {
    const FeeCase& f = GetParam();
    g.SharePrice[7] = Money(1);
    g.AskPrice[7] = Money(f.amount);
    const OrderQuote sell = Quote_order(g, 7, OrderType::Sell, Money(f.amount));
    EXPECT_EQ(sell.price, Money(1));
    EXPECT_EQ(sell.amount, Money(f.amount));
    EXPECT_EQ(sell.fee, Money(f.fee));
    EXPECT_EQ(sell.total, Money(f.amount - f.fee));
    const OrderQuote buy = Quote_order(g, 7, OrderType::Buy, Money(1));
    EXPECT_EQ(buy.amount, Money(f.amount));
    EXPECT_EQ(buy.fee, Money(f.fee));
    EXPECT_EQ(buy.total, Money(f.amount + f.fee));
}

// 1% of 50 is 0.5 and 1% of 250 is 2.5, and these round down to the even 0 and 2. 150 and 350 give
// 1.5 and 3.5, which round up to 2 and 4. 149 and 151 check either side of a tie, and 10,100 gives
// exactly 101.
INSTANTIATE_TEST_SUITE_P(Amounts, TradeFee,
                         ::testing::Values(FeeCase{50, 0}, FeeCase{150, 2}, FeeCase{250, 2}, FeeCase{350, 4},
                                           FeeCase{149, 1}, FeeCase{151, 2}, FeeCase{10'100, 101}),
                         [](const auto& info) { return std::to_string(info.param.amount); });

// 100 shares at the ask of 101 cost 10,100, plus a fee of 101, making 10,201, exactly the cash.
// The shares are then worth 10,000 at the bid, so net worth falls by the fee and by 100 × (101 −
// 100), and the table's money display is refreshed once.
TEST_F(StockTrade, ABuyPaysAskPriceAndFee) {
    g.Cash[1] = Money(10'201);  // exactly the total: accepted
    g.NetWorth[1] = Money(50'000);
    const TradeResult r = Genomför_affär(engine, 1, 7, OrderType::Buy, Money(100));
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.refusal, "");
    EXPECT_EQ(r.quote.amount, Money(10'100));
    EXPECT_EQ(r.quote.fee, Money(101));
    EXPECT_EQ(g.Cash[1], Money(0));
    EXPECT_EQ(g.SharesHeld[1][7], Money(100));
    EXPECT_EQ(g.ShareCost[7][1], Money(10'100));  // the fee is not part of the cost
    EXPECT_EQ(g.SharesValue[1], Money(10'000));   // valued at the bid
    EXPECT_EQ(g.NetWorth[1], Money(50'000 - 101 - 100));  // fee and spread
    EXPECT_EQ(table.money_refreshes, 1);
}

// Cash one dollar short of 10,201 refuses the whole order: no value moves and nothing is
// refreshed.
TEST_F(StockTrade, ABuyBeyondTheCashIsRefused) {
    g.Cash[1] = Money(10'200);
    const auto before = Snapshot();
    const TradeResult r = Genomför_affär(engine, 1, 7, OrderType::Buy, Money(100));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.refusal, "Total order amount is larger than your cash capital!");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(table.money_refreshes, 0);
}

// At the ask of 101, this quantity's amount is beyond what Money holds. The order gets the same
// refusal as one beyond the cash, and nothing changes.
TEST_F(StockTrade, AnOrderTooLargeForMoneyIsRefusedAsBeyondTheCash) {
    g.Cash[1] = Money::whole(900'000'000'000'000);
    const auto before = Snapshot();
    const TradeResult r = Genomför_affär(engine, 1, 7, OrderType::Buy, Money::whole(100'000'000'000'000));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.refusal, BuyRefusal);
    EXPECT_EQ(Snapshot(), before);
}

struct SaleCase {
    const char* name;
    int held, cost, sold;
    int cost_left, cost_of_sold;
};
class StockSale : public StockTrade, public ::testing::WithParamInterface<SaleCase> {};

// Shares are sold at the bid of 100, and the fee is 1% of the proceeds, rounded. Net worth falls
// only by the fee, since the shares leave the holding at the same bid they are valued at. The cost
// of the sold shares is their part of the cost, rounded, and the rest stays on the holding.
TEST_P(StockSale, TakesTheSoldPartOffTheCost) {
    const SaleCase& t = GetParam();
    g.SharesHeld[1][7] = Money(t.held);
    g.ShareCost[7][1] = Money(t.cost);
    g.SharesValue[1] = Money(t.held * 100);
    g.Cash[1] = Money(1000);
    g.NetWorth[1] = Money(90'000);
    const TradeResult r = Genomför_affär(engine, 1, 7, OrderType::Sell, Money(t.sold));
    ASSERT_TRUE(r.done);
    const int proceeds = t.sold * 100;
    const int fee = static_cast<int>(Round(proceeds / 100.0));
    EXPECT_EQ(r.cost_of_sold, Money(t.cost_of_sold));
    EXPECT_EQ(g.ShareCost[7][1], Money(t.cost_left));
    EXPECT_EQ(g.SharesHeld[1][7], Money(t.held - t.sold));
    EXPECT_EQ(g.Cash[1], Money(1000 + proceeds - fee));
    EXPECT_EQ(g.NetWorth[1], Money(90'000 - fee));
    EXPECT_EQ(g.SharesValue[1], Money((t.held - t.sold) * 100));
}

// In the_rest case the last 2 shares take all the remaining 67, so the cost returns to 0 with
// nothing held.
INSTANTIATE_TEST_SUITE_P(Cases, StockSale,
                         ::testing::Values(SaleCase{"half", 100, 1000, 50, 500, 500},
                                           SaleCase{"all", 100, 1000, 100, 0, 1000},
                                           // Round(1/3 × 100) = 33.
                                           SaleCase{"a_third", 3, 100, 1, 67, 33},
                                           SaleCase{"the_rest", 2, 67, 2, 0, 67},
                                           // Round(1/8 × 20) = Round(2.5) = 2, the even dollar.
                                           SaleCase{"tie", 8, 20, 1, 18, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Selling 11 shares when 10 are held is refused and nothing changes; the message begins with a
// line break.
TEST_F(StockTrade, SellingMoreThanHeldIsRefused) {
    g.SharesHeld[1][7] = Money(10);
    const auto before = Snapshot();
    const TradeResult r = Genomför_affär(engine, 1, 7, OrderType::Sell, Money(11));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.refusal, "\nYou are trying to sell more shares than you own!");
    EXPECT_EQ(Snapshot(), before);
}

// A zero quantity of either kind neither trades nor gives a refusal text. Its quote totals zero,
// and the money display is not refreshed.
TEST_F(StockTrade, NoQuantityDoesNothing) {
    g.Cash[1] = Money(1000);
    g.SharesHeld[1][7] = Money(10);
    const auto before = Snapshot();
    for (OrderType type : {OrderType::Buy, OrderType::Sell}) {
        const TradeResult r = Genomför_affär(engine, 1, 7, type, Money());
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.refusal, "");
        EXPECT_EQ(Quote_order(g, 7, type, Money()).total, Money());
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(table.money_refreshes, 0);
}

}  // namespace
}  // namespace vm::testing
