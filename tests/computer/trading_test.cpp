// A computer player's trades on the stock exchange and the bond market:
// Computer_buy_shares, Computer_sell_shares, Computer_buy_bonds,
// Computer_sell_bonds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/share_decisions.h"
#include "core/format.h"
#include "computer/computer_fixture.h"

namespace vm::testing {
namespace {

// ---------------------------------------------------------------------------
// Computer_buy_shares

class BuyShares : public ComputerTest {
protected:
    BuyShares() {
        Own(Robo, 7);
        g.TurnCount = 5;  // too early for the momentum comparison
    }
    // Draws up to the stake when Robo buys its own company 7: the rival walk
    // over Anna and Lukas, the momentum draw, the list (own companies), the
    // draw against 0.9.
    void Own_company_draws() { Draws({0.0f, 0.0f, 0.0f, 0.25f, 0.0f}); }
};

struct StakeCase {
    const char* name;
    double cash;
    int ask;
    float stake_draw;
    std::int64_t shares;  // 0: nothing bought
};

const StakeCase StakeCases[] = {
    // 5,234,567: M = 1,000,000, D = 5, so 1,000,000 to 3,000,000.
    {"a_fifth_of_the_leading_digit", 5'234'567, 100, 0.0f, 10'000},
    {"three_fifths_of_the_leading_digit", 5'234'567, 100, 0.99999f, 30'000},
    {"stake_to_one_decimal", 5'000'000, 100, 0.0625f, 11'500},  // 2.25 shows as 2.3
    {"count_cut_to_three_digits", 5'000'000, 81, 0.0f, 12'300},  // 12,345 → 12,300
    {"three_digits_stay", 5'000'000, 1013, 0.0f, 987},
    {"whole_cash_buys", 1'234'567, 100, 0.5f, 4'000},
    {"cash_with_cents_buys_nothing", 1'234'567.5, 100, 0.5f, 0},
    {"stake_below_one_share", 150, 100, 0.0f, 0},
};

class BuySharesStake : public BuyShares, public ::testing::WithParamInterface<StakeCase> {};

TEST_P(BuySharesStake, BuysALeadingDigitsWorth) {
    const StakeCase& t = GetParam();
    g.AskPrice[7] = Money(t.ask);
    g.SharePrice[7] = Money(t.ask - 1);
    g.Cash[Robo] = Money::from_double(t.cash);
    g.NetWorth[Robo] = Money(20'000'000);
    Own_company_draws();
    Draws({t.stake_draw});
    EXPECT_EQ(Computer_buy_shares(engine), Money::whole(t.shares));
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.SharesHeld[Robo][7], Money::whole(t.shares));
    if (t.shares == 0) {
        EXPECT_EQ(g.Cash[Robo], Money::from_double(t.cash));
        EXPECT_EQ(Log_lines(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuySharesStake, ::testing::ValuesIn(StakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuyShares, BooksThePurchaseAtTheAskPriceWithTheFee) {
    g.AskPrice[7] = Money(81);
    g.SharePrice[7] = Money(80);
    Money_of(Robo, 5'000'000, 0, 20'000'000);
    Own_company_draws();
    Draws({0.0f});
    ASSERT_EQ(Computer_buy_shares(engine), Money(12'300));
    // 12,300 × 81 = 996,300 and a fee of 9,963.
    EXPECT_EQ(g.ShareCost[7][Robo], Money(996'300));
    EXPECT_EQ(g.Cash[Robo], Money(5'000'000 - 996'300 - 9'963));
    EXPECT_EQ(g.SharesValue[Robo], Money(12'300 * 80));
    EXPECT_EQ(g.NetWorth[Robo], Money(20'000'000 - 9'963 - 12'300));
    const std::string text = "Robo purchased 12,300 shares in Company 7 (7) for $996,300.";
    EXPECT_EQ(Log_lines(), text);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "\n" + text);
}

TEST_F(BuyShares, WithoutItsMessageOptionOnlyTheLogTells) {
    engine.options.MsgInvestedShares = false;
    Money_of(Robo, 5'000'000, 0, 20'000'000);
    Own_company_draws();
    Draws({0.0f});
    ASSERT_GT(Computer_buy_shares(engine), Money());
    EXPECT_NE(Log_lines(), "");
    EXPECT_TRUE(table.messages.empty());
}

// Anna, a rival holding company 5, and prices ten moves back: 5 rose 20 %,
// 9 rose 8 %, 12 rose 15 %.
TEST_F(BuyShares, FollowsTheMomentumOfTheRivalsShares) {
    g.TurnCount = 320;  // last slot 19, ten moves back slot 10
    for (int c = 1; c <= Companies; ++c) g.PriceHistory[10][c] = g.PriceHistory[19][c] = 100;
    g.PriceHistory[19][5] = 120;
    g.PriceHistory[19][9] = 108;
    g.PriceHistory[19][12] = 115;
    Give_shares(1, 5, 1'000, 200'000);
    g.BuildingsBuilt[2][0] = 2;  // company 5's district has the most buildings
    Money_of(Robo, 5'000'000, 0, 20'000'000);
    Draws({0.8f, 0.5f,  // Anna is the rival; a person with 0.5 > 0.4 ends the walk
           0.5f,        // momentum
           0.6f,        // 9: above 1.07, 0.6 > 0.5
           0.05f, 0.4f, // 12: above 1.1 but 0.05 fails, and 0.4 fails the 1.07 test
           0.5f, 0.3f,  // neither random test: the favourite
           0.0f});      // the stake: 1,000,000
    EXPECT_EQ(Computer_buy_shares(engine), Money(4'760));
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(Log_lines(), "Robo purchased 4,760 shares in Company 5 (5) for $999,600.");
}

struct ListCase {
    const char* name;
    std::vector<float> draws;
    int company;  // 0: nothing bought
};

// Anna holds shares of 4, 7 and 20 and is worth 20,000,000; Robo, worth
// 10,000,000, owns 7. Draws: Anna is chosen (0.8) but the walk goes on
// (0.3), Lukas is not (0.0); momentum (0.0); the list r; ...
const ListCase ListCases[] = {
    // r > 0.3 and a richer rival: the rival's companies not Robo's: 4 and 20.
    {"rivals_companies", {0.8f, 0.3f, 0.0f, 0.0f, 0.5f, 0.95f, 0.9f, 0.0f}, 20},
    {"rivals_favourite", {0.8f, 0.3f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f}, 20},
    // 0.2 < r ≤ 0.3: Robo's own companies that the rival holds: 7.
    {"own_companies", {0.8f, 0.3f, 0.0f, 0.0f, 0.25f, 0.5f, 0.0f}, 7},
    // r ≤ 0.2: nobody's companies the rival holds (4 and 20), always at random.
    {"nobodys_companies", {0.8f, 0.3f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f}, 4},
};

class BuySharesList : public BuyShares, public ::testing::WithParamInterface<ListCase> {};

TEST_P(BuySharesList, PicksFromTheListTheDrawChooses) {
    const ListCase& t = GetParam();
    for (int c : {4, 7, 20}) Give_shares(1, c, 100, 20'000);
    g.NetWorth[1] = Money(20'000'000);
    g.BuildingsBuilt[6][0] = 1;  // company 20 (district 6) is the favourite over 4 (district 2)
    Money_of(Robo, 5'000'000, 0, 10'000'000);
    for (float d : t.draws) random.push(d);
    const Money bought = Computer_buy_shares(engine);
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_GT(bought, Money());
    EXPECT_EQ(g.SharesHeld[Robo][t.company], bought);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuySharesList, ::testing::ValuesIn(ListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuyShares, NothingWhenTheListIsEmpty) {
    Give_shares(1, 7, 100, 20'000);  // the rival holds only Robo's own company
    Money_of(Robo, 5'000'000, 0, 10'000'000);
    Draws({0.8f, 0.5f, 0.0f, 0.1f});  // rival; momentum; nobody's companies the rival holds: none
    EXPECT_EQ(Computer_buy_shares(engine), Money());
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(Log_lines(), "");
}

// ---------------------------------------------------------------------------
// Computer_sell_shares

struct SellCase {
    const char* name;
    std::int64_t cost5, cost9;  // both holdings: 1,000 shares worth 200,000
    int district1_buildings;
    std::vector<float> draws;  // after the least-built company's draw (company 20)
    int sold;                  // 0: nothing sold
    const char* text;
};

const SellCase SellCases[] = {
    {"best_ratio", 100'000, 160'000, 0, {0.1f, 0.5f}, 5,
     "Robo has sold 1,000 shares in Company 5 (5) for $200,000. Robo made a profit of $98,000."},
    // 5's ratio 1.3 leaves a mark of 1, which 9's 1.25 passes.
    {"mark_rounded", 153'846, 160'000, 0, {0.1f, 0.5f}, 9,
     "Robo has sold 1,000 shares in Company 9 (9) for $200,000. Robo made a profit of $38,000."},
    {"shares_that_cost_nothing_are_best", 0, 100'000, 0, {0.1f, 0.5f}, 5,
     "Robo has sold 1,000 shares in Company 5 (5) for $200,000. Robo made a profit of $198,000."},
    {"random_holding_at_a_loss", 100'000, 250'000, 0, {0.9f, 0.75f, 0.5f}, 9,
     "Robo has sold 1,000 shares in Company 9 (9) for $200,000. Robo suffered a loss of $52,000."},
    // The least built is company 20, which Robo does not hold: nothing.
    {"least_built_not_held", 100'000, 160'000, 0, {0.6f, 0.5f}, 0, ""},
    // Company 1's district has 3 buildings, 5's has none: 5 is the least built.
    {"least_built_held", 300'000, 100'000, 3, {0.6f, 0.5f}, 5,
     "Robo has sold 1,000 shares in Company 5 (5) for $200,000. Robo suffered a loss of $102,000."},
};

class SellShares : public ComputerTest, public ::testing::WithParamInterface<SellCase> {};

TEST_P(SellShares, SellsTheHoldingTheDrawPicks) {
    const SellCase& t = GetParam();
    Give_shares(Robo, 5, 1'000, t.cost5);
    Give_shares(Robo, 9, 1'000, t.cost9);
    g.BuildingsBuilt[1][0] = static_cast<std::int16_t>(t.district1_buildings);
    Money_of(Robo, 1'000'000, 0, 5'000'000);
    random.push(Draw_for(20, 1, Companies));
    for (float d : t.draws) random.push(d);
    const Money sold = Computer_sell_shares(engine);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(Log_lines(), t.text);
    if (t.sold == 0) {
        EXPECT_EQ(sold, Money());
        return;
    }
    EXPECT_EQ(sold, Money(1'000));
    EXPECT_EQ(g.SharesHeld[Robo][t.sold], Money());
    EXPECT_EQ(g.ShareCost[t.sold][Robo], Money());  // sold down to nothing
    EXPECT_EQ(g.Cash[Robo], Money(1'000'000 + 200'000 - 2'000));
    EXPECT_EQ(g.NetWorth[Robo], Money(5'000'000 - 2'000));
}

INSTANTIATE_TEST_SUITE_P(Cases, SellShares, ::testing::ValuesIn(SellCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComputerTest, SellingSharesWithoutHoldingsTakesOnlyTheFirstDraw) {
    Draws({0.5f});
    EXPECT_EQ(Computer_sell_shares(engine), Money());
    EXPECT_EQ(random.remaining(), 0u);
}

// ---------------------------------------------------------------------------
// Computer_buy_bonds and Computer_sell_bonds

// A draw that gives Int(draw × n) = v.
float Index_draw(int v, int n) { return (static_cast<float>(v) + 0.5f) / static_cast<float>(n); }

class Bonds : public ComputerTest {};

TEST_F(Bonds, FirstBondAtRandomThenTheSeriesAfterIt) {
    Money_of(Robo, 3'500'000, 0, 3'500'000);
    g.BondOwner[49][499] = 1;  // the first try is Anna's
    Draws({Index_draw(49, 99), Index_draw(499, 999), Index_draw(49, 99), Index_draw(500, 999),
           0.5f,    // series 501: 2,500,000 and 0.5 > 0.4
           0.99f}); // series 502: the cash is down to 1,500,000
    EXPECT_EQ(Computer_buy_bonds(engine), 2);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BondOwner[49][500], Robo);
    EXPECT_EQ(g.BondOwner[49][501], Robo);
    EXPECT_EQ(g.BondOwner[49][502], 0);
    EXPECT_EQ(g.Bonds[Robo], Money(2));
    EXPECT_EQ(g.Cash[Robo], Money(1'500'000));
    EXPECT_EQ(Log_lines(), "Robo bought 2 bonds for $2,000,000.");
    EXPECT_TRUE(table.messages.empty());  // MsgInvestedBonds is off
}

TEST_F(Bonds, TheWalkWrapsToTheEarlierSeriesAndStopsAtTheFirstRefusal) {
    engine.options.MsgInvestedBonds = true;
    Money_of(Robo, 12'000'000, 0, 20'000'000);
    Give_bonds(Robo, 7, 998, 998);
    g.BondOwner[7][999] = 1;
    Draws({0.5f,    // series 0 bought: 12,000,000 and 0.5 > 0.1
           0.05f}); // series 1: 11,000,000, but 0.05 passes no test
    EXPECT_EQ(Computer_buy_bonds(engine), 1);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BondOwner[7][0], Robo);
    EXPECT_EQ(Log_lines(), "Robo bought 1 bond for $1,000,000.");
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "\nRobo bought 1 bond for $1,000,000.");
}

TEST_F(Bonds, AFullLoanSendsTheWalkBackToARandomBond) {
    Money_of(Robo, 2'500'000, 0, 20'000'000);
    Give_bonds(Robo, 3, 0, 0);
    for (int i = 1; i < BondSeries; ++i) g.BondOwner[3][i] = 1;  // nothing free in loan 3
    Draws({Index_draw(60, 99), Index_draw(5, 999),  // a random bond: loan 60, series 5
           0.1f});                                    // series 6 not bought: the walk ends
    EXPECT_EQ(Computer_buy_bonds(engine), 1);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BondOwner[60][5], Robo);
}

TEST_F(Bonds, NoFreeBondBuysNothing) {
    for (auto& loan : g.BondOwner) loan.fill(1);
    Money_of(Robo, 20'000'000, 0, 20'000'000);
    random.repeat(0.5f, 2 * 10'001);  // every try of the first bond finds Anna's
    EXPECT_EQ(Computer_buy_bonds(engine), 0);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(Log_lines(), "");
}

struct BondCashCase {
    const char* name;
    std::int64_t cash;
    bool holds_a_bond;
};

class BondsAtLowCash : public ComputerTest, public ::testing::WithParamInterface<BondCashCase> {};

// With Cash of 2,000,000 or less no bond is bought or sold, whatever the draws.
TEST_P(BondsAtLowCash, NeitherBuyNorSell) {
    const BondCashCase& t = GetParam();
    Money_of(Robo, t.cash, 0, 50'000'000);
    if (t.holds_a_bond) Give_bonds(Robo, 10, 3, 4);
    random.repeat(0.99f, 20);
    EXPECT_EQ(Computer_buy_bonds(engine), 0);
    EXPECT_EQ(Computer_sell_bonds(engine), 0);
    EXPECT_EQ(g.Cash[Robo], Money::whole(t.cash));
    EXPECT_EQ(g.Bonds[Robo], Money(t.holds_a_bond ? 2 : 0));
    EXPECT_EQ(Log_lines(), "");
}

const BondCashCase BondCashCases[] = {
    {"two_million_without_bonds", 2'000'000, false},
    {"two_million_with_bonds", 2'000'000, true},
    {"less_with_bonds", 500'000, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, BondsAtLowCash, ::testing::ValuesIn(BondCashCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bonds, SellingRunsThroughTheLoanThenEnds) {
    engine.options.MsgSoldBonds = true;
    Money_of(Robo, 3'000'000, 0, 20'000'000);
    Give_bonds(Robo, 10, 3, 4);
    Give_bonds(Robo, 10, 900, 900);
    Give_bonds(Robo, 11, 0, 0);
    Draws({Index_draw(10, 99), 0.9f,  // from loan 10 upwards
           0.5f,                      // 3 sold (3,000,000 and 0.5 > 0.2)
           0.1f,                      // 4 kept: the walk ends after this loan
           0.5f});                    // 900 sold
    EXPECT_EQ(Computer_sell_bonds(engine), 2);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BondOwner[10][4], Robo);
    EXPECT_EQ(g.BondOwner[11][0], Robo);
    EXPECT_EQ(g.Bonds[Robo], Money(2));
    EXPECT_EQ(g.Cash[Robo], Money(5'000'000));
    EXPECT_EQ(Log_lines(), "Robo has sold 2 bonds for $2,000,000.");
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "\nRobo has sold 2 bonds for $2,000,000.");
}

TEST_F(Bonds, AWalkThatMeetsNoBondStartsOnceMore) {
    Money_of(Robo, 3'000'000, 0, 20'000'000);
    Give_bonds(Robo, 50, 0, 0);
    Draws({Index_draw(10, 99), 0.1f,  // from loan 10 down to 0: none of Robo's
           Index_draw(60, 99), 0.1f,  // from loan 60 down: loan 50
           0.5f});
    EXPECT_EQ(Computer_sell_bonds(engine), 1);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.Bonds[Robo], Money());
    EXPECT_EQ(Log_lines(), "Robo has sold 1 bond for $1,000,000.");
}

}  // namespace
}  // namespace vm::testing
