// A computer player's property decisions: Computer_build,
// Computer_sell_buildings and Computer_raise_cash in its three modes.
//
// The city of the sites tests: site price 1,000,000 × (district + 1);
// infrastructure 100,000 / 200,000 / 300,000; building rows costing
// 1, 2, 3 and 4 million (3, 3, 2 and 2 allowed); main buildings 800,000 ×
// (2L − 1), four levels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "computer/computer_fixture.h"
#include "computer/property_decisions.h"
#include "core/format.h"

namespace vm::testing {
namespace {

TEST(ComputerTexts, InfrastructureKinds) {
    struct Case {
        bool k0, k1, k2;
        const char* text;
    } cases[] = {
        {true, true, true, " communications, plumbing and sewer and electricity"},
        {true, true, false, " communications and plumbing and sewer"},
        {true, false, true, " communications and electricity"},
        {false, true, true, " plumbing and sewer and electricity"},
        {true, false, false, " communications"},
        {false, true, false, " plumbing and sewer"},
        {false, false, true, " electricity"},
    };
    for (const Case& c : cases) EXPECT_EQ(Infrastructure_kinds_text(c.k0, c.k1, c.k2), c.text);
}

TEST(ComputerTexts, BuildingCounts) {
    EXPECT_EQ(Buildings_count_text(1, 0), "1 apartment");
    EXPECT_EQ(Buildings_count_text(3, 0), "3 apartments");
    EXPECT_EQ(Buildings_count_text(0, 1), "1 shop");
    EXPECT_EQ(Buildings_count_text(2, 2), "2 apartments and 2 shops");
    EXPECT_EQ(Buildings_count_text(1, 3), "1 apartment and 3 shops");
}

// ---------------------------------------------------------------------------
// Computer_build

struct InfrastructureCase {
    const char* name;
    bool whole_district;  // Robo owns 7..10, else only 7
    std::int64_t cash;
    std::int64_t kind_cost;  // 0: the city's 100,000 / 200,000 / 300,000
    std::vector<float> draws;  // r1, r2 per missing kind of company 7
    std::array<bool, 3> installed;
    const char* text;
};

const InfrastructureCase InfrastructureCases[] = {
    {"r1_or_r2", false, 5'000'000, 0, {0.5f, 0.0f, 0.1f, 0.3f, 0.1f, 0.5f}, {true, false, true},
     "Robo has installed communications and electricity on Company 7 (7) for $400,000."},
    // Owning the whole district, only r2 counts.
    {"whole_district_needs_r2", true, 5'000'000, 0, {0.9f, 0.1f, 0.0f, 0.5f, 0.0f, 0.5f}, {false, true, true},
     "Robo has installed plumbing and sewer and electricity on Company 7 (7) for $500,000."},
    // A reserve of 1,000,000 stays: 500,000 is not below 1,500,000 − 1,000,000.
    {"reserve_kept", false, 1'500'000, 500'000, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, {false, false, false}, ""},
    {"one_dollar_more", false, 1'500'001, 500'000, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, {true, false, false},
     "Robo has installed communications on Company 7 (7) for $500,000."},
};

class BuildInfrastructure : public ComputerTest, public ::testing::WithParamInterface<InfrastructureCase> {};

TEST_P(BuildInfrastructure, InstallsWhatTheDrawsAndTheReserveAllow) {
    const InfrastructureCase& t = GetParam();
    if (t.whole_district)
        Own_district(Robo, 3, false);
    else
        Own(Robo, 7);
    if (t.kind_cost > 0) g.InfrastructureCost[2] = {Money::whole(t.kind_cost), Money::whole(t.kind_cost),
                                                     Money::whole(t.kind_cost)};
    Money_of(Robo, t.cash, 0, 20'000'000);
    for (float d : t.draws) random.push(d);
    if (t.whole_district) random.repeat(0.0f, 3 * 6);  // companies 8, 9, 10: nothing
    Computer_build(engine, true);
    EXPECT_EQ(random.remaining(), 0u);
    Money spent;
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(g.Infrastructure[7][kind], t.installed[kind]) << kind;
        if (t.installed[kind]) spent += g.InfrastructureCost[2][kind];
    }
    EXPECT_EQ(g.Cash[Robo], Money::whole(t.cash) - spent);
    EXPECT_EQ(g.BuildingsValue[Robo], spent);
    EXPECT_EQ(Log_lines(), t.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildInfrastructure, ::testing::ValuesIn(InfrastructureCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BuildOnDistrict : public ComputerTest {
protected:
    BuildOnDistrict() {
        Own_district(Robo, 1, true);
        g.NetWorth[Robo] = Money(50'000'000);
    }
};

TEST_F(BuildOnDistrict, RowsInTheOrderZeroTwoOneThree) {
    engine.options.MsgConstructed = true;
    g.Cash[Robo] = Money(20'000'000);
    Draws({0.5f,         // the district is built on
           0.5f, 0.05f,  // row 0: one apartment (stays: 0.5 > 0.1), then 0.05 fails
           0.2f,         // row 2: a shop, but 0.2 does not stay (needs > 0.3)
           0.2f,         // row 1: 0.2 fails (needs > 0.25)
           0.9f, 0.9f,   // row 3: two shops, the row is full
           0.0f, 0.0f, 0.0f});  // no main building on 1, 2, 3
    Computer_build(engine, false);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BuildingsBuilt[1], (std::array<std::int16_t, 4>{1, 0, 1, 2}));
    EXPECT_EQ(g.BuildingsOwned[Robo], 4);
    EXPECT_EQ(g.Cash[Robo], Money(8'000'000));
    EXPECT_EQ(g.BuildingsValue[Robo], Money(12'000'000));
    const std::string text = "Robo has constructed 1 apartment and 3 shops for $12,000,000 group wide (1 - 3).";
    EXPECT_EQ(Log_lines(), text);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "\n" + text);
}

TEST_F(BuildOnDistrict, NothingBelowTheReserve) {
    g.Cash[Robo] = Money(2'000'000);  // 1,000,000 is not below 2,000,000 − 1,000,000
    Draws({0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f});
    Computer_build(engine, false);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BuildingsOwned[Robo], 0);
    EXPECT_EQ(Log_lines(), "");
}

TEST_F(BuildOnDistrict, AMainBuildingIsPaidWithoutReserve) {
    for (int row = 0; row < 4; ++row) g.BuildingsBuilt[1][row] = g.BuildingMax[0][row];
    g.BuildingsOwned[Robo] = 10;
    g.Cash[Robo] = Money(900'000);
    Draws({0.5f,                // the district: every row is full
           0.5f, 0.5f, 0.05f,   // company 1: level I (800,000), no raise (0.05)
           0.0f, 0.0f});        // companies 2 and 3: nothing
    Computer_build(engine, false);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.MainBuildings[1], 1);
    EXPECT_EQ(g.Cash[Robo], Money(100'000));
    EXPECT_EQ(Log_lines(), "Robo has constructed a main building on Company 1 (1) for $800,000.");
}

TEST_F(BuildOnDistrict, BondsAreSoldForADearMainBuilding) {
    for (int row = 0; row < 4; ++row) g.BuildingsBuilt[1][row] = g.BuildingMax[0][row];
    g.MainBuildings[1] = 2;  // level III costs 4,000,000
    g.Cash[Robo] = Money(2'500'000);
    Give_bonds(Robo, 0, 0, 1);
    Draws({0.5f,
           0.5f, 0.5f, 0.05f,      // company 1: level III; no raise
           0.95f,                  // the bond sale: from loan 0 upwards
           0.0f, 0.9f, 0.5f, 0.5f, // both bonds sold: 4,500,000
           0.0f, 0.0f});
    Computer_build(engine, false);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.MainBuildings[1], 3);
    EXPECT_EQ(g.Cash[Robo], Money(500'000));
    EXPECT_EQ(Log_lines(),
              "Robo has sold 2 bonds for $2,000,000.\n"
              "Robo has constructed a main building on Company 1 (1) for $4,000,000.");
}

// ---------------------------------------------------------------------------
// Computer_sell_buildings

class SellBuildings : public BuildOnDistrict {
protected:
    void Stand(std::array<std::int16_t, 4> rows) {
        g.BuildingsBuilt[1] = rows;
        g.BuildingsOwned[Robo] = static_cast<std::int16_t>(rows[0] + rows[1] + rows[2] + rows[3]);
    }
};

TEST_F(SellBuildings, RowsInTheOrderThreeOneTwoZero) {
    Stand({1, 1, 0, 2});
    Money_of(Robo, 1'000'000, 0, 500'000'000);  // 3 % of the net worth stays above the cash: no second draw
    Draws({0.5f,               // the district
           0.5f, 0.5f, 0.05f,  // row 3: one shop sold, stay, then 0.05 fails
           0.5f, 0.05f,        // row 1: one apartment sold, 0.05 leaves the row
           0.1f,               // row 0: 0.1 fails (needs > 0.2)
           0.0f, 0.0f, 0.0f}); // no main building
    Computer_sell_buildings(engine);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BuildingsBuilt[1], (std::array<std::int16_t, 4>{1, 0, 0, 1}));
    // 4,000,000 + 2,000,000 less the bank's 20 %.
    EXPECT_EQ(g.Cash[Robo], Money(1'000'000 + 4'800'000));
    EXPECT_EQ(g.NetWorth[Robo], Money(500'000'000 - 1'200'000));
    EXPECT_EQ(Log_lines(),
              "Robo has sold 1 apartment and 1 shop for $6,000,000 group wide (1 - 3), whereof the bank charged "
              "$1,200,000.");
}

TEST_F(SellBuildings, FromTheFourthSaleOnStayingIsHarder) {
    Stand({0, 3, 0, 2});
    Money_of(Robo, 1'000'000, 0, 500'000'000);
    Draws({0.5f,
           0.5f, 0.5f, 0.5f, 0.5f,  // row 3: two shops
           0.5f, 0.5f,              // row 1: third sale, stays (0.5 > 0.1)
           0.5f, 0.5f,              // fourth sale: 0.5 does not pass 0.6
           0.0f, 0.0f, 0.0f});
    Computer_sell_buildings(engine);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BuildingsBuilt[1], (std::array<std::int16_t, 4>{0, 1, 0, 0}));
}

TEST_F(SellBuildings, WithEnoughCashASecondDrawDecides) {
    Stand({0, 0, 0, 2});
    g.Cash[Robo] = Money(1'500'000);  // 3 % of 50,000,000 is not above it
    Draws({0.5f,
           0.5f, 0.9f, 0.5f,  // first shop: 0.9 > 0.85
           0.5f, 0.8f,        // second: 0.8 keeps it
           0.0f, 0.0f, 0.0f});
    Computer_sell_buildings(engine);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.BuildingsBuilt[1][3], 1);
}

TEST_F(SellBuildings, TheTopMainBuildingLevel) {
    g.MainBuildings[2] = 2;
    g.BuildingsOwned[Robo] = 2;
    g.Cash[Robo] = Money(1'000'000);  // below 4 % of the net worth
    Draws({0.0f,               // the district's rows are left alone
           0.5f,               // company 1 has no level
           0.5f, 0.5f,         // company 2: level II sold
           0.0f});             // company 3
    Computer_sell_buildings(engine);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.MainBuildings[2], 1);
    EXPECT_EQ(g.Cash[Robo], Money(1'000'000 + 2'400'000 - 480'000));
    EXPECT_EQ(Log_lines(),
              "Robo has sold a main building on Company 2 (2) for $2,400,000, whereof the bank charged $480,000.");
}

// ---------------------------------------------------------------------------
// Computer_raise_cash

struct LoanCase {
    const char* name;
    RaiseCashMode mode;
    std::int64_t cash, loans, worth;
    float rate;
    std::vector<float> draws;  // the whole call's
    std::int64_t loan;         // 0: none taken
};

// Step 3's six draws and step 2's one, all passing nothing.
#define QUIET_END 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f

const LoanCase LoanCases[] = {
    {"small_fortune_two_million", RaiseCashMode::Normal, 500'000, 0, 20'000'000, 5, {0.0f, 0.0f, QUIET_END},
     2'000'000},
    {"rich_ten_million_when_cheap", RaiseCashMode::Normal, 5'000'000, 0, 100'000'000, 5, {0.9f, QUIET_END},
     10'000'000},
    {"rich_not_at_six_percent", RaiseCashMode::Normal, 5'000'000, 0, 100'000'000, 6, {0.9f, QUIET_END}, 0},
    {"very_rich_short_of_cash", RaiseCashMode::Normal, 3'000'000, 0, 120'000'000, 6.5f,
     {0.5f, 0.5f, QUIET_END}, 10'000'000},
    {"five_million_below_eight_percent", RaiseCashMode::Normal, 1'500'000, 0, 40'000'000, 7.5f,
     {0.0f, 0.0f, QUIET_END}, 5'000'000},
    {"one_million", RaiseCashMode::Normal, 1'500'000, 0, 10'000'000, 9, {0.0f, 0.0f, QUIET_END}, 1'000'000},
    {"amortizing_never_borrows", RaiseCashMode::Amortizing, 500'000, 0, 20'000'000, 5, {QUIET_END}, 0},
    {"cash_above_a_fifth_of_the_fortune", RaiseCashMode::Normal, 5'000'000, 0, 20'000'000, 5, {QUIET_END}, 0},
    {"debt_ratio_too_high", RaiseCashMode::Normal, 500'000, 10'000'000, 20'000'000, 5, {QUIET_END}, 0},
};

class RaiseCashLoan : public ComputerTest, public ::testing::WithParamInterface<LoanCase> {};

TEST_P(RaiseCashLoan, BorrowsByTheTable) {
    const LoanCase& t = GetParam();
    Money_of(Robo, t.cash, t.loans, t.worth);
    g.LoanRate[g.RateSlot] = t.rate;
    for (float d : t.draws) random.push(d);
    Computer_raise_cash(engine, t.mode);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.Loans[Robo], Money::whole(t.loans + t.loan));
    EXPECT_EQ(g.Cash[Robo], Money::whole(t.cash + t.loan));
    EXPECT_EQ(Log_lines(), t.loan ? "Robo has borrowed " + Format_amount(Money::whole(t.loan)) + "." : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RaiseCashLoan, ::testing::ValuesIn(LoanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComputerTest, ABorrowingMessageTellsTheNewDebt) {
    engine.options.MsgLoaned = true;
    Money_of(Robo, 500'000, 0, 20'000'000);
    Draws({0.0f, 0.0f, QUIET_END});
    Computer_raise_cash(engine, RaiseCashMode::Normal);
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, "\nRobo has borrowed $2,000,000 from the bank and now totals $2,000,000 in loans.");
}

TEST_F(ComputerTest, LittleRoomUnderTheLimitSellsBondsFirst) {
    Money_of(Robo, 2'500'000, 0, 4'000'000);  // room 0.55 × 4,000,000 = 2,200,000
    Give_bonds(Robo, 0, 0, 0);
    Draws({0.5f,              // above 0.1: bonds are sold
           0.0f, 0.9f, 0.5f,  // from loan 0 upwards, the bond sold
           QUIET_END});
    Computer_raise_cash(engine, RaiseCashMode::Normal);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.Bonds[Robo], Money());
    EXPECT_EQ(Log_lines(), "Robo has sold 1 bond for $1,000,000.");
}

struct SiteSaleCase {
    const char* name;
    std::vector<int> owned;
    std::vector<float> district_draws;  // after the draw of step 2
    int sold;                           // 0: none
};

// Deep in debt (10,000,000 worth, 20,000,000 owed) with 1,000,000 in cash.
const SiteSaleCase SiteSaleCases[] = {
    // District 8, where Robo owns only 26, is taken without a draw.
    {"lone_site_of_a_dear_district", {5, 26}, {}, 26},
    // District 2's lone site needs a draw above 0.6; failing it, the second walk takes it.
    {"lone_site_on_the_second_walk", {5, 11, 12}, {0.5f}, 5},
    {"lone_site_with_its_draw", {5, 11, 12}, {0.7f}, 5},
    // No lone site: the district with most companies not Robo's (3: two of four).
    {"most_companies_of_others", {7, 8, 11, 12, 13}, {}, 7},
    // A whole district is never sold this way.
    {"whole_district_kept", {1, 2, 3}, {}, 0},
};

class RaiseCashSiteSale : public ComputerTest, public ::testing::WithParamInterface<SiteSaleCase> {};

TEST_P(RaiseCashSiteSale, SellsASiteBackToTheCity) {
    const SiteSaleCase& t = GetParam();
    for (int c : t.owned) Own(Robo, c);
    Money_of(Robo, 1'000'000, 20'000'000, 10'000'000);
    random.push(0.95f);
    for (float d : t.district_draws) random.push(d);
    if (t.sold) random.push({0.5f, 0.5f, 0.5f});  // the price's fall and its spread
    random.push({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    const Money site_price = t.sold ? g.SitePrice[t.sold] : Money();
    Computer_raise_cash(engine, RaiseCashMode::Normal);
    EXPECT_EQ(random.remaining(), 0u);
    if (!t.sold) {
        EXPECT_EQ(g.SitesOwned[Robo], static_cast<int>(t.owned.size()));
        EXPECT_EQ(Log_lines(), "");
        return;
    }
    EXPECT_EQ(g.CompanyOwner[t.sold], 0);
    EXPECT_EQ(g.SitesOwned[Robo], static_cast<int>(t.owned.size()) - 1);
    EXPECT_EQ(g.Cash[Robo], Money(1'000'000) + Round(site_price * 9 / 10));
    EXPECT_EQ(Log_lines(), "Robo has sold Company " + std::to_string(t.sold) + " (" + std::to_string(t.sold) +
                               ") for " + Format_amount(site_price) + ".");
    ASSERT_EQ(table.messages.size(), 1u);  // MsgSoldCompany is on
    EXPECT_EQ(table.messages[0].text, "\n" + Log_lines());
}

INSTANTIATE_TEST_SUITE_P(Cases, RaiseCashSiteSale, ::testing::ValuesIn(SiteSaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComputerTest, ASiteWithAMainBuildingIsNotSold) {
    Own(Robo, 26);
    g.MainBuildings[26] = 1;
    Money_of(Robo, 1'000'000, 20'000'000, 10'000'000);
    Draws({0.95f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    Computer_raise_cash(engine, RaiseCashMode::Normal);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.CompanyOwner[26], Robo);
}

TEST_F(ComputerTest, TakeoverFundingSellsASiteWorthTheWhile) {
    Own(Robo, 26);
    g.Infrastructure[26][0] = true;
    g.BuildingsValue[Robo] = Money(100'000);
    Money_of(Robo, 1'000'000, 0, 30'000'000);
    // No loan and no draw for the sale itself; the price's draws; step 3.
    Draws({0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    Computer_raise_cash(engine, RaiseCashMode::TakeoverFunding);
    EXPECT_EQ(random.remaining(), 0u);
    // (9,000,000 + 100,000) × 0.9.
    EXPECT_EQ(g.Cash[Robo], Money(1'000'000 + 8'190'000));
    EXPECT_EQ(g.NetWorth[Robo], Money(30'000'000 - 910'000));
    EXPECT_FALSE(g.Infrastructure[26][0]);
    EXPECT_EQ(Log_lines(), "Robo has sold Company 26 (26) with accompanying infrastructure for $9,000,000.");
}

TEST_F(ComputerTest, TakeoverFundingRefusesASmallSaleAndStops) {
    Own(Robo, 26);
    Money_of(Robo, 1'000'000, 0, 50'000'000);  // 8,100,000 is not above a fifth of the fortune
    Computer_raise_cash(engine, RaiseCashMode::TakeoverFunding);
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
    EXPECT_EQ(g.CompanyOwner[26], Robo);
}

TEST_F(ComputerTest, TakeoverFundingSellsNoSiteOfAShared) {
    Own_all(Robo, {7, 8});
    Money_of(Robo, 1'000'000, 0, 10'000'000);
    Draws({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});  // only step 3
    Computer_raise_cash(engine, RaiseCashMode::TakeoverFunding);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.SitesOwned[Robo], 2);
}

TEST_F(ComputerTest, TheLastChecksSellBondsWhenShortAndIndebted) {
    Money_of(Robo, 2'400'000, 10'000'000, 20'000'000);  // debt ratio 1/3; room 1,000,000
    Give_bonds(Robo, 0, 0, 0);
    Draws({0.05f,                     // step 1: bonds, but 0.05 sells none
           0.0f,                      // step 2
           0.8f, 0.0f,                // bonds: 0.8 > 0.75
           0.0f, 0.9f, 0.5f,          // the sale
           0.0f, 0.0f, 0.0f, 0.0f});  // shares, buildings
    Computer_raise_cash(engine, RaiseCashMode::Normal);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.Bonds[Robo], Money());
}

}  // namespace
}  // namespace vm::testing
