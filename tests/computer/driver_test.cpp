// The computer player's turn: the driver's steps before the throw
// (Computer_business) and the timer's firing (Computer_turn).
//
// Robo (seat 3) plays; Anna and Lukas are persons. Without assets a step
// takes only its own draw: steps 4, 5, 6, 7, 9, 10, 11 and the three of
// step 12; step 8 takes one draw per other seat when Robo owns a site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/computer_fixture.h"
#include "computer/driver.h"
#include "computer/computer_common.h"

namespace vm::testing {
namespace {

class Driver : public ComputerTest {
protected:
    static constexpr int Anna = 1;
    void Run(std::initializer_list<float> draws) {
        random.push(draws);
        Computer_business(engine);
        EXPECT_EQ(random.remaining(), 0u);
    }
};

TEST_F(Driver, AQuietSeatTakesOneDrawPerStep) {
    Money_of(Robo, 1'000'000, 0, 1'000'000);
    Run({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Log_lines(), "");
    EXPECT_EQ(g.Cash[Robo], Money(1'000'000));
}

TEST_F(Driver, InPrisonNoBusinessAtAll) {
    g.PrisonTurns[Robo] = 2;
    Money_of(Robo, 5'000'000, 10'000'000, 20'000'000);
    Give_bonds(Robo, 0, 0, 4);
    Computer_business(engine);
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
    EXPECT_EQ(g.Bonds[Robo], Money(5));
}

TEST_F(Driver, SellingBondsInDebtIsUrgentRepaysKeepingTheReserveAndBuysNothing) {
    Money_of(Robo, 5'000'000, 10'000'000, 20'000'000);  // debt ratio 1/3
    Give_bonds(Robo, 0, 0, 4);
    Run({0.75f,                                          // step 4: sell, urgent
         0.0f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,       // all five bonds: 10,000,000 in cash
         0.0f, 0.0f,                                     // steps 5, 6
         0.0f,                                           // step 7: urgent anyway
         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,       // raising while amortizing: no loan
         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,       // and again after the repayment
         0.0f,                                           // step 11 (no steps 9 and 10: sold)
         0.0f, 0.0f, 0.0f});                             // step 12
    EXPECT_EQ(g.Cash[Robo], Money(1'500'000));
    EXPECT_EQ(g.Loans[Robo], Money(1'500'000));
    EXPECT_EQ(Log_lines(),
              "Robo has sold 5 bonds for $5,000,000.\n"
              "Robo has amortized $8,500,000 of his loans and now totals $1,500,000 in debts.");
}

TEST_F(Driver, SellingSharesBuysNeitherSharesNorBonds) {
    Money_of(Robo, 30'000'000, 0, 60'000'000);
    Give_shares(Robo, 5, 1'000, 100'000);
    Run({0.0f,
         0.97f, Draw_for(20, 1, Companies), 0.1f, 0.5f,  // step 5: sold
         0.0f, 0.0f,                                     // steps 6, 7
         0.0f,                                           // step 11
         0.0f, 0.0f, 0.0f});
    EXPECT_EQ(g.SharesHeld[Robo][5], Money());
}

struct AmortizeCase {
    const char* name;
    std::int64_t cash, loans, worth;
    float r;
    std::vector<float> raise_draws;  // Computer_raise_cash's, when it is called
    std::int64_t loans_after;
    const char* text;
};

const AmortizeCase AmortizeCases[] = {
    {"plenty_of_cash_repays_the_whole_loan", 10'000'000, 2'000'000, 30'000'000, 0.99f, {}, 0,
     "Robo has amortized the whole loan of\n$2,000,000."},
    {"no_loans_nothing_to_repay", 10'000'000, 0, 30'000'000, 0.99f, {}, 0, ""},
    {"draw_not_high_enough", 10'000'000, 2'000'000, 30'000'000, 0.97f, {}, 2'000'000, ""},
    {"heavy_debt", 25'000'000, 20'000'000, 30'000'000, 0.85f, {}, 0,
     "Robo has amortized the whole loan of\n$20,000,000."},
    // 21,000,000 − 1,500,000 falls short of 20,000,000: the excess over the
    // reserve is repaid, with a raise (amortizing) before and after.
    {"reserve_kept", 21'000'000, 20'000'000, 30'000'000, 0.85f, std::vector<float>(14, 0.0f), 500'000,
     "Robo has amortized $19,500,000 of his loans and now totals $500,000 in debts."},
    // Short of the reserve with no more than 2,500,000 in cash: only the raise.
    {"short_and_poor", 2'500'000, 20'000'000, 30'000'000, 0.85f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
     20'000'000, ""},
};

class DriverAmortize : public Driver, public ::testing::WithParamInterface<AmortizeCase> {};

TEST_P(DriverAmortize, KeepsACashReserveOf1500000) {
    const AmortizeCase& t = GetParam();
    Money_of(Robo, t.cash, t.loans, t.worth);
    random.push({0.0f, 0.0f, 0.0f, t.r});
    for (float d : t.raise_draws) random.push(d);
    Run({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});  // steps 9 to 12
    EXPECT_EQ(g.Loans[Robo], Money::whole(t.loans_after));
    EXPECT_EQ(Log_lines(), t.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriverAmortize, ::testing::ValuesIn(AmortizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driver, TheWholeLoanMessageHasItsOwnLines) {
    engine.options.MsgLoaned = true;
    Money_of(Robo, 10'000'000, 2'000'000, 30'000'000);
    Run({0.0f, 0.0f, 0.0f, 0.99f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "\nRobo has amortized the\nwhole loan of $2,000,000.");
    EXPECT_GT(table.money_refreshes, 0);
}

// Step 9's rules: one draw r and Robo's figures. When a rule holds, the
// purchase draws: the rival walk (2), momentum, the nobody's list (0.1), its
// pick and the stake.
struct ShareRuleCase {
    const char* name;
    std::int64_t cash, worth;
    int sites, buildings;
    float r;
    bool buys;
};

const ShareRuleCase ShareRuleCases[] = {
    {"rule_1", 6'000'000, 60'000'000, 6, 17, 0.75f, true},
    {"rule_1_needs_seventeen_buildings", 6'000'000, 60'000'000, 6, 16, 0.75f, false},
    {"rule_4", 1'600'000, 21'000'000, 3, 9, 0.95f, true},
    {"rule_6", 5'500'000, 21'000'000, 0, 0, 0.93f, true},
    {"rule_7_needs_ten_million", 9'000'000, 25'000'000, 0, 0, 0.86f, false},
    {"rule_7", 11'000'000, 25'000'000, 0, 0, 0.86f, true},
};

class DriverShareRules : public Driver, public ::testing::WithParamInterface<ShareRuleCase> {};

TEST_P(DriverShareRules, BuyWhenARuleHolds) {
    const ShareRuleCase& t = GetParam();
    for (int c = 1; c <= t.sites; ++c) Own(Robo, c);
    g.BuildingsOwned[Robo] = static_cast<std::int16_t>(t.buildings);
    Money_of(Robo, t.cash, 0, t.worth);
    random.push({0.0f, 0.0f, 0.0f, 0.0f});         // steps 4 to 7
    if (t.sites > 0) random.push({0.0f, 0.0f});     // step 8: Anna and Lukas
    random.push(t.r);                               // step 9
    if (t.buys) random.push({0.0f, 0.0f, 0.0f, 0.1f, 0.99f, 0.0f});
    Run({0.0f, 0.0f, 0.0f, 0.0f, 0.0f});             // steps 10 to 12
    EXPECT_EQ(Holds_shares(g, Robo), t.buys);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriverShareRules, ::testing::ValuesIn(ShareRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driver, BondsAreBoughtByTheirOwnRules) {
    Money_of(Robo, 6'000'000, 0, 35'000'000);
    Run({0.0f, 0.0f, 0.0f, 0.0f,
         0.0f,                     // step 9: no share rule
         0.86f,                    // step 10: rule 7
         0.0f, 0.0f,               // a random bond: loan 0, series 0
         0.0f,                     // series 1 not bought: the walk ends
         0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(g.BondOwner[0][0], Robo);
    EXPECT_EQ(Log_lines(), "Robo bought 1 bond for $1,000,000.");
}

TEST_F(Driver, ARuleOfTheNineTakesOverARivalsCompany) {
    Own_all(Robo, {7, 8, 9});
    Own(Anna, 10);
    Money_of(Anna, 1'000'000, 0, 10'000'000);
    Money_of(Robo, 30'000'000, 0, 100'000'000);
    Run({0.0f, 0.0f, 0.0f, 0.0f,
         0.9f,                    // Anna: rule 1
         0.5f, 0.5f,              // 85 %: 12,960,000; the board: 51
         0.5f, 0.5f, 0.5f,        // the share price's reaction
         0.0f,                    // Lukas: no rule (no sites); nobody else owns a company now
         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(g.CompanyOwner[10], Robo);
    EXPECT_EQ(Log_lines(), "Robo has bought Company 10 (10) from Anna for $12,960,000.");
}

TEST_F(Driver, WithoutAWholeDistrictThreeCompletionCalls) {
    Own_all(Robo, {9, 10});
    Own(Anna, 7);
    Money_of(Robo, 1'000'000, 0, 5'000'000);  // every bid too dear
    Run({0.0f, 0.0f, 0.0f, 0.0f,
         0.0f, 0.0f,                          // no rule for Anna or Lukas
         0.0f,                                // no whole district: three calls
         0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,  // each: the offer, the second offer, too dear
         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(g.CompanyOwner[7], Anna);
}

TEST_F(Driver, InfrastructureOnASiteOfAnIncompleteDistrict) {
    Own(Robo, 7);
    Money_of(Robo, 5'000'000, 0, 15'000'000);
    Run({0.0f, 0.0f, 0.0f, 0.0f,
         0.0f, 0.0f,                          // step 8
         0.0f, 0.0f,                          // steps 9, 10
         0.5f,                                // step 11: no rule, but above 0.4
         0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // communications only
         0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Log_lines(), "Robo has installed communications on Company 7 (7) for $100,000.");
}

TEST_F(Driver, BuildingRuleFourTopsTheCashUpFirst) {
    Own_district(Robo, 1, true);
    Money_of(Robo, 2'000'000, 0, 16'000'000);
    Run({0.0f, 0.0f, 0.0f, 0.0f,
         0.0f, 0.0f,                                     // step 8
         0.0f, 0.0f,                                     // steps 9, 10
         0.86f,                                          // step 11: rule 4
         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // the top-up: a loan of 1,000,000
         0.0f, 0.0f, 0.0f, 0.0f,                         // the building: nothing this time
         0.0f, 0.0f, 0.0f});
    EXPECT_EQ(g.Loans[Robo], Money(1'000'000));
    EXPECT_EQ(Log_lines(), "Robo has borrowed $1,000,000.");
}

TEST_F(Driver, SoldBuildingsMeanNoBuilding) {
    Own_district(Robo, 1, true);
    g.BuildingsBuilt[1][0] = 1;
    g.BuildingsOwned[Robo] = 1;
    Money_of(Robo, 1'000'000, 20'000'000, 20'000'000);  // debt ratio 1/2
    Run({0.0f, 0.0f,
         0.75f, 0.0f, 0.0f, 0.0f, 0.0f,                 // step 6: the sale (which sells nothing)
         0.0f,                                          // step 7: urgent
         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // raising while amortizing
         0.0f, 0.0f,                                    // step 8; no steps 9 to 11
         0.0f, 0.0f, 0.0f});
}

TEST_F(Driver, CheapMoneyIsBorrowed) {
    g.LoanRate[g.RateSlot] = 3;
    Money_of(Robo, 1'500'000, 0, 45'000'000);
    Run({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         0.0f,                                         // 12.1
         0.85f,                                        // 12.2: rate 3, d > 0.8, a fortune above 40,000,000
         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // 5,000,000 borrowed
         0.0f});                                       // 12.3
    EXPECT_EQ(Log_lines(), "Robo has borrowed $5,000,000.");
}

TEST_F(Driver, RebalancingSellsBonds) {
    Money_of(Robo, 5'000'000, 0, 70'000'000);
    Give_bonds(Robo, 0, 0, 2);
    Run({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         0.95f, 0.85f,                   // 12.3: cash below a tenth; e = 0.85 sells bonds
         0.0f, 0.9f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(g.Bonds[Robo], Money());
}

// ---------------------------------------------------------------------------
// Computer_turn

TEST_F(Driver, AQuitRequestSettlesTheTurnAtOnce) {
    g.QuitRequested = true;
    EXPECT_EQ(Computer_turn(engine), ComputerTurnEnd::Quit);
    EXPECT_TRUE(g.TurnSettled);
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
    EXPECT_EQ(random.reseeds(), 0);
}

TEST_F(Driver, APersonsTurnIsNotPlayed) {
    g.CurrentPlayer = Anna;
    EXPECT_EQ(Computer_turn(engine), ComputerTurnEnd::NoComputer);
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
}

}  // namespace
}  // namespace vm::testing
