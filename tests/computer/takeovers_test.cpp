// A computer player's takeovers: the target, the offer level, pricing with
// and without the district-completion flag, raising the cash and the board's
// decision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/computer_fixture.h"
#include "computer/takeovers.h"

namespace vm::testing {
namespace {

class Takeovers : public ComputerTest {
protected:
    static constexpr int Anna = 1;
    void Owns(int seat, const std::vector<int>& companies) {
        for (int c : companies) Own(seat, c);
    }
};

struct TargetCase {
    const char* name;
    std::vector<int> robo, anna;
    std::vector<float> draws;
    int target;
};

const TargetCase TargetCases[] = {
    {"last_of_a_cheap_district", {1, 2}, {3}, {}, 3},
    // Districts 4 and 5 each lack one: district 4 needs a draw above 0.2, 5 above 0.4.
    {"district_draws", {11, 12, 13, 15, 16}, {14, 17}, {0.1f, 0.5f}, 17},
    {"district_draws_fail_first_missing_one", {11, 12, 13, 15, 16}, {14, 17}, {0.1f, 0.3f}, 14},
    // District 3 lacks two (9 is Anna's), district 8 three (Robo holds its last, 28).
    {"fewest_missing", {7, 8, 28}, {9, 25}, {}, 9},
    {"whole_district_of_another_never", {7}, {4, 5, 6}, {}, 0},
    {"one_site_not_the_last_gives_no_right", {7}, {8}, {}, 0},
};

class TakeoverTarget : public Takeovers, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TakeoverTarget, IsChosenByDistrict) {
    const TargetCase& t = GetParam();
    Owns(Robo, t.robo);
    Owns(Anna, t.anna);
    for (float d : t.draws) random.push(d);
    EXPECT_EQ(Computer_takeover_target(engine), t.target);
    EXPECT_EQ(random.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeoverTarget, ::testing::ValuesIn(TargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComputerOfferLevel, FromOneDraw) {
    const std::pair<float, int> cases[] = {{0.0f, 60},  {0.049f, 60}, {0.05f, 65}, {0.1f, 70}, {0.15f, 75},
                                           {0.25f, 80}, {0.5f, 85},   {0.8f, 90},  {0.99f, 90}};
    for (const auto& [draw, level] : cases) EXPECT_EQ(Computer_offer_level(draw), level) << draw;
}

// Robo owns 7, 8 and 9; Anna owns 10, worth 4,000,000: at 75 % the bid is
// 4,000,000 + 6,000,000 + 2,000,000 = 12,000,000.
class TakeoverBid : public Takeovers {
protected:
    TakeoverBid() {
        Owns(Robo, {7, 8, 9});
        Owns(Anna, {10});
        Money_of(Anna, 1'000'000, 0, 10'000'000);
    }
};

TEST_F(TakeoverBid, WithoutTheFlagNoBidAboveAQuarterOfTheFortune) {
    Money_of(Robo, 20'000'000, 0, 40'000'000);
    Draws({0.2f});  // 75 %
    const ComputerTakeover t = Computer_take_over(engine, false);
    EXPECT_EQ(t.outcome, TakeoverAttempt::TooDear);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.CompanyOwner[10], Anna);
    EXPECT_EQ(g.Cash[Robo], Money(20'000'000));
}

TEST_F(TakeoverBid, CompletingADistrictMayCostFortyPercentAtALowerOffer) {
    Money_of(Robo, 20'000'000, 0, 40'000'000);
    Draws({0.2f,               // 75 %: 12,000,000 is above a quarter
           0.5f,               // priced again at 70 %: 11,520,000, within 40 %
           0.5f,               // the board: 51 ≤ 70
           0.5f, 0.5f, 0.5f}); // the share price's reaction
    const ComputerTakeover t = Computer_take_over(engine, true);
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(t.outcome, TakeoverAttempt::Accepted);
    EXPECT_EQ(t.accept_chance, 70);
    EXPECT_EQ(t.bid, Money(11'520'000));
    EXPECT_EQ(g.CompanyOwner[10], Robo);
    EXPECT_EQ(g.Cash[Robo], Money(20'000'000 - 11'520'000));
    EXPECT_EQ(g.Cash[Anna], Money(1'000'000 + 9'600'000));
    EXPECT_GT(g.PriceChange[10], Money());  // the richer seat took it over
    const std::string text = "Robo has bought Company 10 (10) from Anna for $11,520,000.";
    EXPECT_EQ(Log_lines(), text);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "\n" + text);
}

TEST_F(TakeoverBid, PressingStopsAboveFortyPercent) {
    Money_of(Robo, 20'000'000, 0, 25'000'000);
    Draws({0.2f, 0.9f});  // at 60 % still 10,560,000, above 10,000,000
    EXPECT_EQ(Computer_take_over(engine, true).outcome, TakeoverAttempt::TooDear);
    EXPECT_EQ(random.remaining(), 0u);
}

struct RejectionCase {
    const char* name;
    const char* text;
};

class TakeoverRejected : public TakeoverBid, public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(TakeoverRejected, CostsTheCompensation) {
    g.PlayerName[Robo] = GetParam().name;
    Money_of(Robo, 20'000'000, 0, 48'000'000);
    Draws({0.2f, 0.9f});  // 75 %: exactly a quarter is allowed; the board: 91 > 75
    const ComputerTakeover t = Computer_take_over(engine, false);
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(t.outcome, TakeoverAttempt::Rejected);
    // Q = 0.3 × 4,000,000 + 2,000,000; the owner gets Q less the fee.
    EXPECT_EQ(g.Cash[Robo], Money(20'000'000 - 3'200'000));
    EXPECT_EQ(g.NetWorth[Robo], Money(48'000'000 - 3'200'000));
    EXPECT_EQ(g.Cash[Anna], Money(1'000'000 + 1'200'000));
    EXPECT_EQ(g.CompanyOwner[10], Anna);
    const std::string text = std::string(GetParam().text) +
                             " application to take over Company 10 (10) has been rejected by the board! \nThe "
                             "mediating fee of $2,000,000 is charged by the bank, and a fee of $1,200,000 will be "
                             "paid by the company owner.";
    EXPECT_EQ(Log_lines(), text);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, text);
}

const RejectionCase RejectionCases[] = {{"Robo", "Robo's"}, {"Boris", "Boris'"}, {"MARCUS", "MARCUS'"}};

INSTANTIATE_TEST_SUITE_P(Cases, TakeoverRejected, ::testing::ValuesIn(RejectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TakeoverBid, WithoutThePressShortCashEndsTheCall) {
    Money_of(Robo, 12'500'000, 0, 48'000'000);
    Draws({0.2f, 0.1f});  // short by the 2,000,000 margin: 0.1 sells nothing; short by 1,000,000
    EXPECT_EQ(Computer_take_over(engine, false).outcome, TakeoverAttempt::NoCash);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.Cash[Robo], Money(12'500'000));
}

TEST_F(TakeoverBid, WithoutThePressBondsAreSoldForTheBid) {
    engine.options.MsgTakenOver = false;
    Money_of(Robo, 11'500'000, 0, 48'000'000);
    Give_bonds(Robo, 0, 0, 1);
    Draws({0.2f,
           0.5f,                    // bonds are sold
           0.0f, 0.9f, 0.5f, 0.5f,  // both: 13,500,000
           0.0f,                    // the board: 1 ≤ 75
           0.5f, 0.5f, 0.5f});
    EXPECT_EQ(Computer_take_over(engine, false).outcome, TakeoverAttempt::Accepted);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.Cash[Robo], Money(1'500'000));
    EXPECT_TRUE(table.messages.empty());
}

TEST_F(TakeoverBid, PressingSellsASiteToFundTheBid) {
    Own(Robo, 26);  // district 8: Robo's only site there
    Money_of(Robo, 5'000'000, 0, 40'000'000);
    Draws({0.2f, 0.5f,                          // 70 %: 11,520,000
           0.0f, 0.0f,                          // raising normally: the loan table's two draws, no case
           0.0f,                                // no site sold
           0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // the last checks
           0.5f, 0.5f, 0.5f,                    // funding: 26 sold for 8,100,000
           0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,  // its last checks
           0.0f,                                // the board
           0.5f, 0.5f, 0.5f});
    EXPECT_EQ(Computer_take_over(engine, true).outcome, TakeoverAttempt::Accepted);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.CompanyOwner[26], 0);
    EXPECT_EQ(g.Cash[Robo], Money(5'000'000 + 8'100'000 - 11'520'000));
    EXPECT_EQ(Log_lines(),
              "Robo has sold Company 26 (26) for $9,000,000.\n"
              "Robo has bought Company 10 (10) from Anna for $11,520,000.");
}

// The district-completion flag: pressing on depends on the missing count,
// the kind of company and Robo's number of sites. A fortune of 1,000,000
// makes every bid too dear, so a pressed call ends after its two pricing
// draws.
struct PressCase {
    const char* name;
    std::vector<int> robo, anna;
    int own;  // SitesOwned of Robo
    std::vector<float> draws;
    bool pressed;
};

const PressCase PressCases[] = {
    {"service_two_missing_few_sites", {6}, {4}, 7, {0.5f, 0.5f}, true},
    {"service_two_missing_many_sites", {6}, {4}, 8, {0.9f}, false},
    {"service_two_missing_many_sites_lucky", {6}, {4}, 8, {0.95f, 0.5f, 0.5f}, true},
    {"trading_three_missing_few_sites", {10}, {7}, 6, {0.5f, 0.5f}, true},
    {"trading_three_missing_many_sites", {10}, {7}, 7, {0.94f}, false},
    {"trading_two_missing_many_sites_lucky", {9, 10}, {7}, 9, {0.81f, 0.5f, 0.5f}, true},
    {"trading_two_missing_many_sites", {9, 10}, {7}, 9, {0.8f}, false},
};

class TakeoverPressing : public Takeovers, public ::testing::WithParamInterface<PressCase> {};

TEST_P(TakeoverPressing, OnlyWhereTheDistrictIsNearlyComplete) {
    const PressCase& t = GetParam();
    Owns(Robo, t.robo);
    Owns(Anna, t.anna);
    g.SitesOwned[Robo] = static_cast<std::int16_t>(t.own);
    Money_of(Robo, 1'000'000, 0, 1'000'000);
    for (float d : t.draws) random.push(d);
    const ComputerTakeover result = Computer_take_over(engine, true);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(result.outcome, t.pressed ? TakeoverAttempt::TooDear : TakeoverAttempt::NotPressed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TakeoverPressing, ::testing::ValuesIn(PressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Takeovers, NoTargetNoDraw) {
    Owns(Robo, {7});
    EXPECT_EQ(Computer_take_over(engine, true).outcome, TakeoverAttempt::NoTarget);
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
}

}  // namespace
}  // namespace vm::testing
