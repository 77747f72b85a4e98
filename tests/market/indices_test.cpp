// Rents, construction costs and site prices: momentum, rescaling, revaluation
// of the players' holdings, reports and the index rebase.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "journal/signature.h"
#include "market/indices.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// The draw that makes Draw_for choose a out of 1 to 100, the first draw each procedure takes.
float A(int a) { return Draw_for(a, 1, 100); }

// ---------------------------------------------------------------------------
// Rescaling one table value.

TEST(RescaleThreeDigits, KeepsThreeSignificantDigits) {
    // Each value is cut to its first three digits, multiplied by (100 + percent) / 100, truncated
    // and scaled back: 123,456,789 keeps 123, 123 × 1.1 = 135.3 becomes 135, giving 135,000,000;
    // 1,500 keeps 150 with a unit of 10.
    struct Case {
        std::int64_t value;
        int percent;
        std::int64_t expected;
    } cases[] = {
        {250'000, 10, 275'000},
        {123'456'789, 10, 135'000'000},
        {1'500, 10, 1'650},
        {999, 10, 1'098},  // fewer than four digits: unit 1
        {1'500, -10, 1'350},
        {1'234, -7, 1'140},  // Int(123 × 0.93) = 114
        // Whole percentages are applied exactly: a binary 1.13 or 0.93 would give 112,000 and 46,400.
        {100'000, 13, 113'000},
        {50'000, -7, 46'500},
        {0, 20, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rescale_three_digits(Money::whole(c.value), c.percent), Money::whole(c.expected))
            << c.value << " by " << c.percent << "%";
}

// With fewer than four digits the unit is 1, so 12.75 is taken as 12 before scaling.
TEST(RescaleThreeDigits, TruncatesCentsOfSmallValues) {
    EXPECT_EQ(Rescale_three_digits(Money::from_double(12.75), 10), Money(13));  // Int(12 × 1.1)
}

TEST(RescaleThreeDigits, ThrowsWhenTheResultDoesNotFit) {
    // MaxWhole raised by 28% is beyond what Money holds, so MoneyOverflow is thrown rather than a
    // value returned.
    EXPECT_THROW(Rescale_three_digits(Money::whole(Money::MaxWhole), 28), MoneyOverflow);
}

// ---------------------------------------------------------------------------
// Direction, keep and size of the three procedures.

struct PropertyCase {
    const char* name;
    // Returns the signed percent change it applied, 0 when the change is cancelled.
    std::int16_t (*procedure)(Engine&);
    // PropertyTrend before the call, which decides how the direction draw is read.
    std::int16_t trend;
    // Draws in the order taken: size class, direction, keep or cancel, then a size within the
    // class's range when there is one.
    std::vector<float> draws;
    std::int16_t expected;
};
void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

const PropertyCase PropertyCases[] = {
    {"rents_flat_rise", Change_rents, 0, {A(50), 0.9f, 0.1f, Draw_for(10, 9, 14)}, 10},
    {"rents_falling_fall", Change_rents, -5, {A(20), 0.5f, 0.1f, Draw_for(7, 7, 12)}, -7},
    {"rents_falling_turns_up", Change_rents, -5, {A(20), 0.4f, 0.1f, Draw_for(12, 11, 18)}, 12},
    // A cancelled direction takes no size draw.
    {"rents_cancelled", Change_rents, 5, {A(50), 0.9f, 0.98f}, 0},
    // Empty cells of the size tables take no draw.
    {"rents_up_a96_is_none", Change_rents, 0, {A(96), 0.9f, 0.1f}, 0},
    {"rents_up_a91_draws", Change_rents, 0, {A(91), 0.9f, 0.1f, Draw_for(14, 9, 14)}, 14},
    {"construction_up_a91_is_none", Change_construction_costs, 0, {A(91), 0.9f, 0.1f}, 0},
    {"construction_down_a8", Change_construction_costs, -3, {A(8), 0.9f, 0.1f, Draw_for(8, 8, 14)}, -8},
    // With a rising market 0.13 goes up for rents (1 − 0.88) but down for sites (1 − 0.86).
    {"rents_rising_013_rises", Change_rents, 3, {A(3), 0.13f, 0.1f, Draw_for(22, 13, 22)}, 22},
    {"sites_rising_013_falls", Change_site_prices, 3, {A(3), 0.13f, 0.1f, Draw_for(22, 13, 22)}, -22},
    {"sites_flat_rise", Change_site_prices, 0, {A(40), 0.3f, 0.1f, Draw_for(24, 15, 24)}, 24},
};

class PropertyProcedure : public EngineTest, public ::testing::WithParamInterface<PropertyCase> {};

// remaining() at 0 proves each case takes exactly its scripted draws, and the trend is left at the
// change just made, 0 after a cancelled one.
TEST_P(PropertyProcedure, ChoosesItsChangeAndSetsTheTrend) {
    const PropertyCase& c = GetParam();
    // Set before the draws are read: the same direction draw rises in a flat market and falls in a
    // falling one.
    g.PropertyTrend = c.trend;
    for (float d : c.draws) random.push(d);

    EXPECT_EQ(c.procedure(engine), c.expected);

    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.PropertyTrend, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Indices, PropertyProcedure, ::testing::ValuesIn(PropertyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What a change does to the tables, the holdings and the reports.

class PropertyChange : public EngineTest {
protected:
    // Two persons with set net worths, so the tests can show the procedures leave NetWorth alone.
    PropertyChange() {
        engine.log.Clear();
        g.LastSeat = 2;
        g.PlayerKind[1] = g.PlayerKind[2] = Person;
        g.NetWorth[1] = Money(5'000'000);
        g.NetWorth[2] = Money(7'000'000);
    }
    // A rise of x percent (size class 50, a flat market).
    void Script_rise(int x, int lo, int hi) { random.push({A(50), 0.9f, 0.1f, Draw_for(x, lo, hi)}); }
    // A fall of x percent from a falling market.
    void Script_fall(int x, int lo, int hi) {
        // With the trend at −1 the same 0.9 direction draw that rises in a flat market gives a
        // fall.
        g.PropertyTrend = -1;
        random.push({A(50), 0.9f, 0.1f, Draw_for(x, lo, hi)});
    }
};

// Every fee is rescaled by the three-digit rule: 999 has unit 1 and becomes Int(999 × 1.1) =
// 1,098, while 123,456,789 becomes 135,000,000.
TEST_F(PropertyChange, RentsRiseRescalesEveryFeeAndReports) {
    g.BuildingFee[0][0] = Money(1'500);
    g.BuildingFee[7][3] = Money(999);
    g.MainBuildingFee[1] = Money(250'000);
    g.MainBuildingFee[28] = Money::whole(123'456'789);
    g.BuildingCost[0][0] = Money(1'500);  // a construction table: untouched
    Script_rise(10, 9, 14);

    EXPECT_EQ(Change_rents(engine), 10);

    EXPECT_EQ(g.BuildingFee[0][0], Money(1'650));
    EXPECT_EQ(g.BuildingFee[7][3], Money(1'098));
    EXPECT_EQ(g.MainBuildingFee[1], Money(275'000));
    EXPECT_EQ(g.MainBuildingFee[28], Money::whole(135'000'000));
    EXPECT_EQ(g.BuildingCost[0][0], Money(1'500));
    EXPECT_EQ(engine.log.text(), "The real estate market takes an upturn!\nRents have increased by 10%.\n");
    EXPECT_TRUE(table.messages.empty()) << "the message option is off";
}

// Each case starts from default options with only its own message flag on; the log line always
// appears, the message box only with the flag, and its text begins with a blank line and puts
// another before the change.
TEST_F(PropertyChange, ShowsTheChangeWhenItsMessageOptionIsOn) {
    struct Case {
        std::int16_t (*procedure)(Engine&);
        bool Options::*option;
        int percent, lo, hi;
        std::string line;
    } cases[] = {
        {Change_rents, &Options::MsgConsumerPrices, 7, 6, 9, "Rents have decreased by 7%."},
        {Change_construction_costs, &Options::MsgConstructionPrices, 7, 6, 9, "Construction-costs have decreased by 7%."},
        {Change_site_prices, &Options::MsgSitePrices, 9, 9, 13, "Site prices have decreased by 9%."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine.options = Options{};
        engine.options.*c.option = true;
        table.messages.clear();
        engine.log.Clear();
        Script_fall(c.percent, c.lo, c.hi);

        c.procedure(engine);

        EXPECT_EQ(engine.log.text(), "The real estate market takes an downturn!\n" + c.line + "\n");
        ASSERT_EQ(table.messages.size(), 1u);
        EXPECT_EQ(table.messages[0].text, "\nThe real estate market takes an downturn!\n\n" + c.line);
    }
}

// Every price falls 10% by the three-digit rule, owned or not; SitesValue is rebuilt for each seat
// from the new prices of its companies' sites, replacing the stale values.
TEST_F(PropertyChange, SiteFallRevaluesEverySeatsSites) {
    g.SitePrice[1] = Money(1'000'000);
    g.SitePrice[2] = Money(2'500'000);
    g.SitePrice[5] = Money(760'000);
    g.SitePrice[9] = Money(1'230'000);  // nobody's
    g.CompanyOwner[1] = g.CompanyOwner[2] = 1;
    g.CompanyOwner[5] = 2;
    g.SitesValue[1] = Money(1);  // stale values are replaced
    g.SitesValue[2] = Money(2);
    Script_fall(10, 9, 13);

    EXPECT_EQ(Change_site_prices(engine), -10);

    EXPECT_EQ(g.SitePrice[1], Money(900'000));
    EXPECT_EQ(g.SitePrice[2], Money(2'250'000));
    EXPECT_EQ(g.SitePrice[5], Money(684'000));
    EXPECT_EQ(g.SitePrice[9], Money(1'100'000));  // Int(123 × 0.9) = 110
    EXPECT_EQ(g.SitesValue[1], g.SitePrice[1] + g.SitePrice[2]);
    EXPECT_EQ(g.SitesValue[2], g.SitePrice[5]);
    EXPECT_EQ(g.NetWorth[1], Money(5'000'000)) << "the turn recomputes NetWorth, not the procedure";
    EXPECT_EQ(g.NetWorth[2], Money(7'000'000));
}

// Company 4 of district 2 belongs to seat 2: its 11,000 of infrastructure, the district's 2
// buildings at 330,000 and 2 main-building levels, worth 1 + 3 = 4 times the new cost, are all
// valued after the rise.
TEST_F(PropertyChange, ConstructionRiseRevaluesBuildingsAtTheNewCosts) {
    g.CompanyOwner[4] = 2;
    g.InfrastructureCost[1][0] = Money(10'000);
    g.Infrastructure[4][0] = true;
    g.BuildingCost[1][2] = Money(300'000);
    g.BuildingsBuilt[2][2] = 2;
    g.MainBuildingCost[4] = Money(1'000'000);
    g.MainBuildingMax[4] = 3;
    g.MainBuildings[4] = 2;
    Script_rise(10, 9, 13);

    EXPECT_EQ(Change_construction_costs(engine), 10);

    EXPECT_EQ(g.InfrastructureCost[1][0], Money(11'000));
    EXPECT_EQ(g.BuildingCost[1][2], Money(330'000));
    EXPECT_EQ(g.MainBuildingCost[4], Money(1'100'000));
    EXPECT_EQ(g.BuildingsValue[2], Money(11'000 + 2 * 330'000 + 4 * 1'100'000));
    EXPECT_EQ(g.NetWorth[2], Money(7'000'000));
}

// ---------------------------------------------------------------------------
// BuildingsValue from the buildings standing.

class BuildingsValue : public EngineTest {
protected:
    // BuildingCost is indexed from 0 by district while BuildingsBuilt is indexed from 1; district
    // 1 holds 2 × 100,000 + 300,000 = 500,000 of buildings and district 2 holds 3 × 50,000 =
    // 150,000.
    BuildingsValue() {
        g.BuildingCost[0] = {Money(100'000), Money(0), Money(300'000), Money(0)};  // district 1
        g.BuildingsBuilt[1] = {2, 0, 1, 0};                                        // 500,000
        g.BuildingCost[1] = {Money(0), Money(50'000), Money(0), Money(0)};         // district 2
        g.BuildingsBuilt[2] = {0, 3, 0, 0};                                        // 150,000
        g.InfrastructureCost[0] = {Money(10'000), Money(20'000), Money(40'000)};
        // Every seat starts stale, so seats owning nothing must be reset to 0.
        for (int s = 1; s <= Seats; ++s) g.BuildingsValue[s] = Money(123);  // stale
    }
};

// The district's buildings count once for seat 1 though it owns two of its companies, and
// main-building level k costs 2k − 1 times the cost, so n levels sum to n² times it.
TEST_F(BuildingsValue, CountsADistrictOnceAndMainBuildingLevelsSquared) {
    // Seat 1: companies 2 and 3 of district 1; seat 2: company 4 of district 2.
    g.CompanyOwner[2] = g.CompanyOwner[3] = 1;
    g.CompanyOwner[4] = 2;
    g.Infrastructure[2][0] = g.Infrastructure[2][1] = true;  // 30,000
    g.MainBuildingCost[3] = Money(1'000'000);
    g.MainBuildingMax[3] = 4;
    g.MainBuildings[3] = 3;  // 1 + 3 + 5 = 9 × cost
    g.MainBuildingCost[4] = Money(500'000);
    g.MainBuildingMax[4] = 2;
    g.MainBuildings[4] = 3;  // only the two levels the site allows: 4 × cost

    Recompute_buildings_value(g);

    EXPECT_EQ(g.BuildingsValue[1], Money(30'000 + 500'000 + 9'000'000));
    EXPECT_EQ(g.BuildingsValue[2], Money(150'000 + 2'000'000));
    EXPECT_EQ(g.BuildingsValue[3], Money(0));
    EXPECT_EQ(g.BuildingsValue[4], Money(0));
}

// Company 2 of district 1 is unowned and seat 1 owns company 3, yet the whole 500,000 goes to seat
// 3 through company 1; district 2's 150,000 goes to seat 1 through company 5, its first owned
// company.
TEST_F(BuildingsValue, ADistrictsBuildingsGoToTheFirstOwnedCompanyOfItsRun) {
    // District 1 split: company 1 (seat 3), company 2 unowned, company 3 (seat 1).
    g.CompanyOwner[1] = 3;
    g.CompanyOwner[3] = 1;
    // District 2 follows directly: its first owned company starts a new run.
    g.CompanyOwner[5] = 1;

    Recompute_buildings_value(g);

    EXPECT_EQ(g.BuildingsValue[3], Money(500'000));
    EXPECT_EQ(g.BuildingsValue[1], Money(150'000));
}

// ---------------------------------------------------------------------------
// Rebasing an index ring whose slot 0 has passed 1000.

struct RebaseCase {
    const char* name;
    std::int16_t (*procedure)(Engine&);
    // Points at one of Game's three index rings of RateSlots entries, so one test body serves all
    // three procedures.
    Table1<std::int32_t, RateSlots> Game::*ring;
    const char* text;
};
void PrintTo(const RebaseCase& c, std::ostream* os) { *os << c.name; }

const RebaseCase RebaseCases[] = {
    {"rents", Change_rents, &Game::ConsumerPriceIndex,
     "Vellmark City has re-calculated the city's consumer price index, which now has been divided by 10."},
    {"construction", Change_construction_costs, &Game::ConstructionIndex,
     "Vellmark City has re-calculated the city's construction price index, which now has been divided by 10."},
    {"sites", Change_site_prices, &Game::SitePriceIndex,
     "Vellmark City has re-calculated the city's site price index, which now has been divided by 10."},
};

class IndexRebase : public EngineTest, public ::testing::WithParamInterface<RebaseCase> {
protected:
    // Cleared so the log holds at most the rebase line.
    IndexRebase() { engine.log.Clear(); }
    void Script_no_change() { random.push({A(50), 0.9f, 0.95f}); }  // kept with p 0.9: cancelled
};

// Slot 0 above 1000 divides every slot by 10 with halves going to even: 1001 becomes 100, 1234
// becomes 123 and 500 becomes 50.
TEST_P(IndexRebase, DividesTheWholeRingByTenEvenWithoutAChange) {
    auto& ring = g.*GetParam().ring;
    ring.fill(500);
    ring[0] = 1001;
    ring[1] = 25;  // 2.5 → 2
    ring[2] = 35;  // 3.5 → 4
    ring[99] = 1234;
    Script_no_change();
    StateSignature signature;
    // Taken before the procedure, so Update can follow the ring's new values only through what the
    // procedure marks as written.
    signature.Reset(g, engine.run);

    EXPECT_EQ(GetParam().procedure(engine), 0);
    // The whole ring is written, and marked so: the signature follows it.
    signature.Update(g, engine.run);
    EXPECT_EQ(signature.Stale_item(g, engine.run), -1);

    EXPECT_EQ(ring[0], 100);
    EXPECT_EQ(ring[1], 2);
    EXPECT_EQ(ring[2], 4);
    EXPECT_EQ(ring[50], 50);
    EXPECT_EQ(ring[99], 123);
    EXPECT_EQ(engine.log.text(), std::string(GetParam().text) + "\n");
}

// At exactly 1000 nothing is divided, not even slot 99 at 5000, and no line is logged.
TEST_P(IndexRebase, LeavesARingAtOneThousand) {
    auto& ring = g.*GetParam().ring;
    ring[0] = 1000;
    ring[99] = 5000;
    Script_no_change();

    GetParam().procedure(engine);

    EXPECT_EQ(ring[0], 1000);
    EXPECT_EQ(ring[99], 5000);
    EXPECT_EQ(engine.log.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Indices, IndexRebase, ::testing::ValuesIn(RebaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vm::testing
