// A computer player's share decisions: how many shares to sell, and the
// trade on an insider tip (Handla_aktier).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/share_decisions.h"
#include "core/format.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Bert (seat 2, a computer) is to play; company 7 costs 100, ask 101.
class ComputerShares : public EngineTest {
protected:
    ComputerShares() {
        g.LastSeat = 2;
        g.PlayerCount = 2;
        g.PlayerKind = {0, Person, Computer, Out, Out};
        g.PlayerName = {"", "Anna", "Bert", "", ""};
        g.CurrentPlayer = 2;
        g.SharePrice[7] = Money(100);
        g.AskPrice[7] = Money(101);
    }

    void Hold(std::int64_t shares, std::int64_t cost) {
        g.SharesHeld[2][7] = Money::whole(shares);
        g.ShareCost[7][2] = Money::whole(cost);
        g.SharesValue[2] = g.SharesHeld[2][7] * g.SharePrice[7];
    }
};

// ---------------------------------------------------------------------------
// Computer_shares_to_sell: draws a, then (in a tier) b and the draw against
// g, then the part's size.

struct ToSellCase {
    const char* name;
    std::int64_t held;
    int price;
    int q;
    std::vector<float> draws;
    std::int64_t shares;
};

const ToSellCase ToSellCases[] = {
    {"small_holding_sells_all", 20'000, 100, 0, {0.5f}, 20'000},
    // Worth 12,000,000: 30% to 50%, here 30% of 120,000.
    {"large_holding_sells_part", 120'000, 100, 0, {0.5f, 0.5f, 0.5f, 0.0f}, 36'000},
    {"large_holding_above_g_sells_all", 120'000, 100, 0, {0.5f, 0.5f, 0.7f}, 120'000},
    // Worth 6,000,000: 40% to 60%, here 50% of 60,000.
    {"middle_holding", 60'000, 100, 0, {0.5f, 0.5f, 0.3f, 0.5f}, 30'000},
    // Worth 3,000,000: 59.8% of 30,000 = 17,940, down to whole thousands.
    {"lower_holding", 30'000, 100, 0, {0.5f, 0.5f, 0.1f, 0.99f}, 17'000},
    // a = 10 below q = 80 takes the first tier; b + 10 = 60 < 80 sells all.
    {"strong_percentage_sells_all", 20'000, 100, 80, {0.1f, 0.5f, 0.0f}, 20'000},
    {"strong_percentage_part", 20'000, 100, 20, {0.1f, 0.5f, 0.5f, 0.5f}, 8'000},
    // A part below a thousand shares comes to nothing.
    {"part_below_a_thousand", 2'000, 6'000, 0, {0.5f, 0.5f, 0.0f, 0.0f}, 0},
};

class SharesToSell : public ComputerShares, public ::testing::WithParamInterface<ToSellCase> {};

TEST_P(SharesToSell, FollowsTheTiersOfTheHolding) {
    const ToSellCase& t = GetParam();
    g.SharePrice[7] = Money(t.price);
    Hold(t.held, t.held * t.price);
    for (float d : t.draws) random.push(d);
    EXPECT_EQ(Computer_shares_to_sell(engine, 7, t.q), Money::whole(t.shares));
    EXPECT_EQ(random.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharesToSell, ::testing::ValuesIn(ToSellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Handla_aktier

NewsEvent Tip(int percent, int odds) {
    NewsEvent n;
    n.Company = 7;
    n.Percent = static_cast<std::int16_t>(percent);
    n.Odds = static_cast<std::int16_t>(odds);
    n.TurnsLeft = 5;
    return n;
}

class HandlaAktier : public ComputerShares {};

TEST_F(HandlaAktier, BadNewsSellsPartOfTheHoldingAtAProfit) {
    g.SharePrice[7] = Money(150);
    Hold(10'000, 1'000'000);
    g.Cash[2] = Money(100'000);
    g.NetWorth[2] = Money(2'000'000);
    // B; the first sale test: Odds noise, Percent noise (-10 + 0 < -3: 20%);
    // Computer_shares_to_sell(20): a = 10 < 20, b = 50, 0.5 not above 0.6, part 40%.
    random.push({0.5f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f});
    const InsiderTrade trade = Handla_aktier(engine, Tip(-10, 80));
    EXPECT_EQ(random.remaining(), 0u);

    ASSERT_TRUE(trade.done);
    EXPECT_EQ(trade.type, OrderType::Sell);
    EXPECT_EQ(trade.shares, Money(4000));
    EXPECT_EQ(trade.amount, Money(600'000));
    EXPECT_EQ(trade.profit, Money(600'000 - 400'000 - 6'000));
    EXPECT_EQ(g.SharesHeld[2][7], Money(6000));
    EXPECT_EQ(g.ShareCost[7][2], Money(600'000));
    EXPECT_EQ(g.Cash[2], Money(100'000 + 600'000 - 6'000));
    EXPECT_EQ(g.NetWorth[2], Money(2'000'000 - 6'000));
    const std::string text =
        "Bert was given insider information and sold 4,000 shares for a total amount of $600,000. Bert made a "
        "profit of $194,000.";
    EXPECT_EQ(trade.text, text);
    EXPECT_EQ(engine.log.text(), text + "\n");
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, text + "\n");
}

TEST_F(HandlaAktier, ASaleWithoutGainIsALoss) {
    engine.options.MsgSoldShares = false;
    Hold(10'000, 1'000'000);  // bought at the price of today
    random.push({0.5f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f});
    const InsiderTrade trade = Handla_aktier(engine, Tip(-10, 80));
    ASSERT_TRUE(trade.done);
    EXPECT_EQ(trade.text,
              "Bert was given insider information and sold 4,000 shares for a total amount of $400,000. Bert took a "
              "loss of $4,000.");
    EXPECT_TRUE(table.messages.empty());
}

// The sale tests in order; draws after B: each test's noise draws, then the
// shares to sell (a = 99: the whole holding of 10,000 worth 1,000,000).
struct SaleTestCase {
    const char* name;
    int percent, odds;
    float b;
    std::vector<float> draws;
    bool sells;
};

const SaleTestCase SaleTestCases[] = {
    // n(4) = Int(0.99 × 4 − 2) = 1: -4 + 1 = -3 is not below -3; the second
    // test's -4 + 1 is not below -4 either; B 0.5 fails the rest.
    {"mild_news_kept", -4, 50, 0.5f, {0.5f, 0.99f, 0.5f, 0.99f, 0.5f, 0.99f, 0.5f, 0.99f, 0.99f}, false},
    // Strong odds with a high B sell in the first test.
    {"odds_and_b", -1, 95, 0.96f, {0.5f, 0.99f, 0.99f}, true},
    // B 0.945 misses the first test's 0.95 but passes the second's 0.94 with odds 70.
    {"second_test", -1, 70, 0.945f, {0.5f, 0.5f, 0.5f, 0.5f, 0.99f}, true},
    // Only a B above 0.97 sells.
    {"b_alone", -1, 10, 0.98f, {0.5f, 0.99f, 0.5f, 0.99f, 0.5f, 0.99f, 0.5f, 0.99f, 0.99f, 0.99f}, true},
};

class InsiderSaleTests : public ComputerShares, public ::testing::WithParamInterface<SaleTestCase> {};

TEST_P(InsiderSaleTests, SellOnTheFirstTestThatHolds) {
    const SaleTestCase& t = GetParam();
    Hold(10'000, 1'000'000);
    random.push(t.b);
    for (float d : t.draws) random.push(d);
    const InsiderTrade trade = Handla_aktier(engine, Tip(t.percent, t.odds));
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(trade.done, t.sells);
    EXPECT_EQ(g.SharesHeld[2][7], Money(t.sells ? 0 : 10'000));
    EXPECT_EQ(g.ShareCost[7][2], Money(t.sells ? 0 : 1'000'000));
}

INSTANTIATE_TEST_SUITE_P(Cases, InsiderSaleTests, ::testing::ValuesIn(SaleTestCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlaAktier, BadNewsWithoutSharesDoesNothing) {
    g.Cash[2] = Money(5'000'000);
    const InsiderTrade trade = Handla_aktier(engine, Tip(-20, 100));
    EXPECT_FALSE(trade.done);
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
    EXPECT_TRUE(engine.log.runs().empty());
}

TEST_F(HandlaAktier, APersonDoesNotTradeOnItsOwn) {
    g.CurrentPlayer = 1;
    g.Cash[1] = Money(5'000'000);
    const InsiderTrade trade = Handla_aktier(engine, Tip(20, 100));
    EXPECT_FALSE(trade.done);
    EXPECT_EQ(g.SharesHeld[1][7], Money());
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
}

// Good news: draws B, g, the halving test's two noise draws, then the
// whole-stake tests until one holds.
struct BuyCase {
    const char* name;
    std::int64_t cash;
    int percent, odds;
    std::vector<float> draws;
    std::int64_t shares;  // 0: nothing bought
};

const BuyCase BuyCases[] = {
    // 5,000,000 × 0.4 halved = 1,000,000: 9,900 shares at 101 (9,900.99).
    {"strong_news_half_stake", 5'234'567, 10, 70, {0.5f, 0.5f, 0.5f, 0.5f}, 9'900},
    // B 0.945 with odds 90: the first whole-stake test; 2,000,000 / 101 = 19,801.98 → 19,800.
    {"whole_stake", 5'234'567, 0, 90, {0.945f, 0.5f, 0.5f, 0.5f, 0.5f}, 19'800},
    // g = Round(2 + 4 × 0.99, 1) = 6.0: 3,000,000 / 101 = 29,702.97 → 29,700.
    {"largest_stake", 5'234'567, 0, 90, {0.945f, 0.99f, 0.5f, 0.5f, 0.5f}, 29'700},
    // No test holds: the stake is 0.
    {"weak_news_no_stake", 5'234'567, 0, 50, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0},
    // 1,000,000 × 0.4 halved = 200,000 is not above 500,000.
    {"stake_too_small", 1'234'567, 10, 70, {0.5f, 0.5f, 0.5f, 0.5f}, 0},
    {"no_cash", 0, 10, 70, {0.5f, 0.5f, 0.5f, 0.5f}, 0},
    // Cash below 0 (never so in play) gives no stake rather than halving for ever.
    {"cash_below_zero", -5, 10, 70, {0.5f, 0.5f, 0.5f, 0.5f}, 0},
};

class InsiderBuys : public ComputerShares, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(InsiderBuys, StakeFollowsCashAndTheNews) {
    const BuyCase& t = GetParam();
    g.Cash[2] = Money::whole(t.cash);
    g.NetWorth[2] = Money(20'000'000);
    for (float d : t.draws) random.push(d);
    const InsiderTrade trade = Handla_aktier(engine, Tip(t.percent, t.odds));
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(trade.done, t.shares > 0);
    EXPECT_EQ(g.SharesHeld[2][7], Money::whole(t.shares));
    const Money cost = Money::whole(t.shares * 101);
    const Money fee = Round(cost / 100);
    EXPECT_EQ(g.ShareCost[7][2], cost);
    EXPECT_EQ(g.Cash[2], Money::whole(t.cash) - cost - fee);
    EXPECT_EQ(g.NetWorth[2], Money(20'000'000) - fee - Money::whole(t.shares));  // fee and the spread of 1
    EXPECT_EQ(g.SharesValue[2], Money::whole(t.shares * 100));
    if (t.shares == 0) {
        EXPECT_TRUE(engine.log.runs().empty());
        return;
    }
    EXPECT_EQ(trade.text, "Bert was given insider information and purchased " +
                              Format_count(Money::whole(t.shares)) + " shares in ??? for a total amount of " +
                              Format_amount(cost) + ".");
}

INSTANTIATE_TEST_SUITE_P(Cases, InsiderBuys, ::testing::ValuesIn(BuyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vm::testing
