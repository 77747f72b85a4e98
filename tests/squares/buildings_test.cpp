// The buildings window: what it shows and enables, and its operations with
// their refusals and money.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "market/indices.h"
#include "squares/buildings.h"
#include "squares/sites.h"
#include "squares/sites_fixture.h"

namespace vm::testing {
namespace {

// Business group 1 (companies 1-3, service): rows cost 1,000,000 .. 4,000,000
// and earn 10,000 .. 40,000 a night, 3, 3, 2 and 2 allowed; main building
// level I costs 800,000 and earns 50,000.
class Buildings : public SitesTest {
protected:
    Buildings() { Give_cash(1, 50'000'000); }
    void Own_group_1(bool infrastructure) {
        Own_district(1, 1, infrastructure);
        Give_cash(1, 50'000'000);
    }
    BuildingsView View(int company = 1) const { return Buildings_view(g, 1, company, tally); }
    BuildingsTally tally;
};

TEST_F(Buildings, IncompleteInfrastructureStopsBuildingButNotInstalling) {
    Own_group_1(true);
    g.Infrastructure[3][2] = false;  // no electricity on site 3

    BuildingsView v = View();
    EXPECT_EQ(v.infrastructure_status, "Company 1 (1)");
    EXPECT_EQ(v.apartments_status, "You don't have the complete infrastructure!");
    EXPECT_EQ(v.main_status, "You don't have the complete infrastructure!");
    for (const BuildingRowLine& row : v.rows) EXPECT_FALSE(row.can_buy || row.can_sell) << row.row;
    for (const MainLevelLine& level : v.levels) EXPECT_FALSE(level.can_buy || level.can_sell) << level.level;
    EXPECT_EQ(Buy_building(engine, 1, 1, 0, &tally), NoInfrastructureText);
    EXPECT_EQ(Buy_main_building(engine, 1, 1, 1, &tally), NoInfrastructureText);
    EXPECT_EQ(g.Cash[1], Money(50'000'000));

    BuildingsView v3 = View(3);
    EXPECT_FALSE(v3.infrastructure[0].can_buy);
    EXPECT_TRUE(v3.infrastructure[2].can_buy);
    EXPECT_EQ(v3.infrastructure[2].name, "Electricity");
    EXPECT_EQ(v3.infrastructure[2].cost, Money(300'000));

    EXPECT_EQ(Buy_infrastructure(engine, 1, 3, 2, &tally), "");
    EXPECT_TRUE(g.Infrastructure[3][2]);
    EXPECT_EQ(g.Cash[1], Money(49'700'000));
    EXPECT_EQ(g.BuildingsValue[1], Money(300'000));
    EXPECT_EQ(g.BuildingsOwned[1], 0) << "infrastructure is not a building";
    EXPECT_EQ(g.NetWorth[1], Net_worth_of(g, 1));
    EXPECT_EQ(tally.spent, Money(300'000));
    EXPECT_EQ(table.redrawn_site_buildings, std::vector<int>{3});
    EXPECT_EQ(table.money_refreshes, 1);

    EXPECT_EQ(Buy_infrastructure(engine, 1, 3, 2, &tally), AlreadyInstalledText);
    EXPECT_EQ(View().apartments_status, "Business group 1 - 3");
    EXPECT_EQ(View().main_status, "Company 1 (1)");
}

TEST_F(Buildings, WithoutTheWholeGroupOnlyInfrastructureIsSold) {
    Own(1, 1);
    Own(1, 2);
    BuildingsView v = View();
    EXPECT_EQ(v.apartments_status, "You don't own all the companies within the group!");
    EXPECT_EQ(v.main_status, "You don't own all the companies within the group!");
    EXPECT_TRUE(v.infrastructure[0].can_buy);
    EXPECT_EQ(Buy_main_building(engine, 1, 1, 1), NotWholeGroupText);
    EXPECT_EQ(Buy_infrastructure(engine, 1, 1, 0), "");
}

TEST_F(Buildings, NothingIsEnabledOnAnotherSeatsCompany) {
    Own_district(2, 1, true);
    BuildingsView v = View();
    EXPECT_FALSE(v.owned);
    for (const InfrastructureLine& line : v.infrastructure) EXPECT_FALSE(line.can_buy);
    EXPECT_EQ(Buy_infrastructure(engine, 1, 1, 0), NotYourCompanyText);
    EXPECT_EQ(Buy_building(engine, 1, 1, 0), NotYourCompanyText);
    EXPECT_EQ(Sell_main_building(engine, 1, 1, 1), NotYourCompanyText);
}

TEST_F(Buildings, BuyingARowMovesCashIntoBuildings) {
    Own_group_1(true);
    const Money worth = g.NetWorth[1];

    EXPECT_EQ(Buy_building(engine, 1, 2, 0, &tally), "");

    EXPECT_EQ(g.BuildingsBuilt[1][0], 1);
    EXPECT_EQ(g.BuildingsOwned[1], 1);
    EXPECT_EQ(g.Cash[1], Money(49'000'000));
    EXPECT_EQ(g.BuildingsValue[1], Money(1'000'000));
    EXPECT_EQ(g.NetWorth[1], worth);
    EXPECT_EQ(table.redrawn_site_buildings, std::vector<int>{2});
    BuildingsView v = View();
    EXPECT_EQ(v.rows[0].count_text, "1/3");
    EXPECT_EQ(v.rows[0].name, "Terraced house");
    EXPECT_EQ(v.rows[0].type, 1);
    EXPECT_TRUE(v.rows[0].can_buy);
    EXPECT_TRUE(v.rows[0].can_sell);
    EXPECT_FALSE(v.rows[1].can_sell);
    EXPECT_EQ(v.construction_cost_text, "$1,000,000");
}

TEST_F(Buildings, AFullRowCannotGrow) {
    Own_group_1(true);
    EXPECT_EQ(Buy_building(engine, 1, 1, 2), "");
    EXPECT_EQ(Buy_building(engine, 1, 1, 2), "");
    EXPECT_FALSE(View().rows[2].can_buy);
    EXPECT_EQ(Buy_building(engine, 1, 1, 2), RowFullText);
    EXPECT_EQ(g.BuildingsBuilt[1][2], 2);
}

TEST_F(Buildings, ABuildingIsPaidFromCashOnly) {
    struct Case {
        std::int64_t cash;
        std::string refusal;
        std::int64_t cash_after;
    } cases[] = {
        {999'999, CostExceedsCashText, 999'999},
        {1'000'000, "", 0},
    };
    Own_group_1(true);
    for (const Case& c : cases) {
        g.Cash[1] = Money::whole(c.cash);
        g.BuildingsBuilt[1][0] = 0;
        EXPECT_EQ(Buy_building(engine, 1, 1, 0), c.refusal) << c.cash;
        EXPECT_EQ(g.Cash[1], Money::whole(c.cash_after)) << c.cash;
        EXPECT_EQ(g.Loans[1], Money()) << "no borrowing for buildings";
    }
    g.Cash[1] = Money(799'999);
    EXPECT_EQ(Buy_main_building(engine, 1, 1, 1), CostExceedsCashText);
    EXPECT_EQ(g.MainBuildings[1], 0);
}

TEST_F(Buildings, SellingReturnsTheValueLessTheBanksFifth) {
    Own_group_1(true);
    ASSERT_EQ(Buy_building(engine, 1, 1, 0, &tally), "");
    const Money cash = g.Cash[1];
    const Money worth = g.NetWorth[1];

    EXPECT_EQ(Sell_building(engine, 1, 1, 0, &tally), "");

    EXPECT_EQ(g.Cash[1], cash + Money(800'000));
    EXPECT_EQ(g.NetWorth[1], worth - Money(200'000));
    EXPECT_EQ(g.NetWorth[1], Net_worth_of(g, 1));
    EXPECT_EQ(g.BuildingsValue[1], Money());
    EXPECT_EQ(g.BuildingsOwned[1], 0);
    EXPECT_EQ(g.BuildingsBuilt[1][0], 0);
    EXPECT_EQ(tally.sold, Money(1'000'000));
    EXPECT_EQ(View().construction_cost, Money());
    EXPECT_EQ(Sell_building(engine, 1, 1, 0, &tally), NothingToSellText);
}

TEST(BuildingSaleFee, IsAFifthRoundedToWholeDollars) {
    EXPECT_EQ(Building_sale_fee(Money(1'000'000)), Money(200'000));
    EXPECT_EQ(Building_sale_fee(Money(1'234'567)), Money(246'913));  // 246,913.4
    EXPECT_EQ(Building_sale_fee(Money(3)), Money(1));                // 0.6
}

TEST_F(Buildings, MainBuildingsRiseAndFallOneLevelAtATime) {
    Own_group_1(true);
    EXPECT_EQ(Buy_main_building(engine, 1, 1, 2, &tally), LevelOrderText);
    EXPECT_EQ(Buy_main_building(engine, 1, 1, 1, &tally), "");
    EXPECT_EQ(Buy_main_building(engine, 1, 1, 2, &tally), "");
    EXPECT_EQ(g.MainBuildings[1], 2);
    EXPECT_EQ(g.Cash[1], Money(50'000'000 - 800'000 - 2'400'000));
    EXPECT_EQ(g.BuildingsOwned[1], 2);

    EXPECT_EQ(Sell_main_building(engine, 1, 1, 1, &tally), TopLevelOnlyText);
    const Money worth = g.NetWorth[1];
    EXPECT_EQ(Sell_main_building(engine, 1, 1, 2, &tally), "");
    EXPECT_EQ(g.MainBuildings[1], 1);
    EXPECT_EQ(g.Cash[1], Money(50'000'000 - 800'000 - 2'400'000 + 1'920'000));
    EXPECT_EQ(g.NetWorth[1], worth - Money(480'000));
    EXPECT_EQ(g.BuildingsValue[1], Money(800'000));
    EXPECT_EQ(View().construction_cost, Money(800'000));  // 3,200,000 spent, 2,400,000 sold
}

TEST_F(Buildings, TheLevelsShowNamesCostsFeesAndTheirButtons) {
    Own_group_1(true);
    g.MainBuildings[1] = 2;
    struct Expected {
        const char* name;
        std::int64_t cost, fee;
        bool standing, can_buy, can_sell;
    } expected[] = {
        {"Hall 1  I", 800'000, 50'000, true, false, false},
        {"Hall 1  II", 2'400'000, 150'000, true, false, true},
        {"Hall 1  III", 4'000'000, 250'000, false, true, false},
        {"Hall 1  IIII", 5'600'000, 350'000, false, false, false},
    };
    BuildingsView v = View();
    ASSERT_EQ(v.levels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const MainLevelLine& line = v.levels[i];
        EXPECT_EQ(line.level, i + 1);
        EXPECT_EQ(line.name, expected[i].name);
        EXPECT_EQ(line.class_symbols, i + 1);
        EXPECT_EQ(line.cost, Money::whole(expected[i].cost)) << line.name;
        EXPECT_EQ(line.fee, Money::whole(expected[i].fee)) << line.name;
        EXPECT_EQ(line.standing, expected[i].standing) << line.name;
        EXPECT_EQ(line.can_buy, expected[i].can_buy) << line.name;
        EXPECT_EQ(line.can_sell, expected[i].can_sell) << line.name;
    }
    EXPECT_TRUE(v.service);
}

TEST_F(Buildings, NoLevelBeyondWhatTheSiteAllows) {
    Own_group_1(true);
    g.MainBuildingMax[1] = 2;
    g.MainBuildings[1] = 2;
    EXPECT_EQ(View().levels.size(), 2u);
    EXPECT_EQ(Buy_main_building(engine, 1, 1, 3), LevelOrderText);
}

TEST_F(Buildings, TheFeeFiguresSumTheGroupAndTheSite) {
    Own_group_1(true);
    g.BuildingsBuilt[1] = {1, 0, 2, 0};
    g.MainBuildings[1] = 2;
    BuildingsView v = View();
    // 1 × 10,000 + 2 × 30,000 + 50,000 + 150,000
    EXPECT_EQ(v.current_fee, Money(270'000));
    EXPECT_EQ(v.current_fee_text, "$270,000");
    // 3 × 10,000 + 3 × 20,000 + 2 × 30,000 + 2 × 40,000 + (1 + 3 + 5 + 7) × 50,000
    EXPECT_EQ(v.max_fee, Money(1'030'000));
    EXPECT_EQ(v.max_fee_text, "$1,030,000");
    EXPECT_EQ(Current_visitor_fee(g, 2), Money(70'000)) << "the other sites earn the group's buildings only";
}

TEST_F(Buildings, BuildingsValueAgreesWithARevaluationAtTodaysCosts) {
    Own_group_1(false);
    Own_district(1, 3, false);
    for (int c : {1, 2, 3, 7, 8, 9, 10})
        for (int kind = 0; kind < 3; ++kind) ASSERT_EQ(Buy_infrastructure(engine, 1, c, kind), "");
    ASSERT_EQ(Buy_building(engine, 1, 1, 0), "");
    ASSERT_EQ(Buy_building(engine, 1, 3, 3), "");
    ASSERT_EQ(Buy_building(engine, 1, 8, 1), "");
    ASSERT_EQ(Buy_main_building(engine, 1, 2, 1), "");
    ASSERT_EQ(Buy_main_building(engine, 1, 2, 2), "");
    ASSERT_EQ(Buy_main_building(engine, 1, 9, 1), "");
    ASSERT_EQ(Sell_building(engine, 1, 2, 0), "");
    ASSERT_EQ(Sell_main_building(engine, 1, 2, 2), "");

    const Money kept = g.BuildingsValue[1];
    Recompute_buildings_value(g);
    EXPECT_EQ(g.BuildingsValue[1], kept);
    EXPECT_EQ(g.BuildingsOwned[1], 4);
}

TEST_F(Buildings, StepsThroughTheSeatsCompanies) {
    Own(1, 2);
    Own(1, 5);
    Own(1, 6);
    Own(1, 27);
    Own(2, 3);
    struct Case {
        int from, step;
        BuildingsTab tab;
        int expected;
    } cases[] = {
        {2, 1, BuildingsTab::Infrastructure, 5},
        {5, 1, BuildingsTab::MainBuildings, 6},
        {27, 1, BuildingsTab::Infrastructure, 2},  // round the end
        {2, -1, BuildingsTab::Infrastructure, 27},
        {5, 1, BuildingsTab::ApartmentsAndShops, 27},  // 6 is of the same group
        {27, -1, BuildingsTab::ApartmentsAndShops, 6},
        {6, -1, BuildingsTab::ApartmentsAndShops, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Step_owned_company(g, 1, c.from, c.step, c.tab), c.expected) << c.from << " step " << c.step;
}

TEST_F(Buildings, WithOneCompanyTheStepsStayOnIt) {
    Own(1, 9);
    EXPECT_EQ(Step_owned_company(g, 1, 9, 1, BuildingsTab::Infrastructure), 9);
    EXPECT_EQ(Step_owned_company(g, 1, 9, -1, BuildingsTab::ApartmentsAndShops), 9);
}

TEST_F(Buildings, TheWindowSelectsAndKeepsItsTallyPerCompany) {
    Own_group_1(true);
    Own(1, 7);
    BuildingsSelection w = Open_buildings_window(engine, 1);
    EXPECT_EQ(w.company, 1);
    EXPECT_EQ(g.SelectedCompany, 1);

    ASSERT_EQ(Buy_building(engine, w.seat, w.company, 0, &w.tally), "");
    Select_buildings_company(engine, w, 1);
    EXPECT_EQ(w.tally.spent, Money(1'000'000)) << "the same company keeps the figure";
    Select_buildings_company(engine, w, 7);
    EXPECT_EQ(w.company, 7);
    EXPECT_EQ(g.SelectedCompany, 7);
    EXPECT_EQ(w.tally.spent, Money());

    EXPECT_EQ(District_label_company(g, 1, 1), 3);
    EXPECT_EQ(District_label_company(g, 1, 3), 0);
    EXPECT_STREQ(Navigation_caption(BuildingsTab::ApartmentsAndShops), "Choose group");
    EXPECT_STREQ(Navigation_caption(BuildingsTab::MainBuildings), "Choose company");
}

}  // namespace
}  // namespace vm::testing
