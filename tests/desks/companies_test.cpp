// The companies desk: the deal's figures, takeovers, sales to the city, the
// company info window and the change of a name.
#include <gtest/gtest.h>

#include <string>

#include "desks/companies.h"
#include "squares/squares.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Anna (seat 1, a person) owns companies 7 and 8 of business group 3
// (companies 7..10, trading); Bert (seat 2, a computer) owns company 9;
// Cilla (seat 3, a person) owns nothing.
class CompaniesDesk : public EngineTest {
protected:
    // Kind 2 is the trading kind, and kind 1, given to companies 1..3, is the service kind. Every
    // company gets the same prices, so the figures depend only on what a test changes.
    CompaniesDesk() {
        g.LastSeat = 3;
        g.PlayerKind = {0, Person, Computer, Person, Out};
        g.PlayerName = {"", "Anna", "Bert", "Cilla", ""};
        for (int c = 1; c <= Companies; ++c) {
            g.CompanyName[c] = "Company " + std::to_string(c);
            g.CompanyKind[c] = 2;
            g.SharePrice[c] = Money(100);
            g.AskPrice[c] = Money(101);
            g.PriceHigh[c] = Money(101);
            g.PriceLow[c] = Money(100);
        }
        for (int c = 1; c <= 3; ++c) g.CompanyKind[c] = 1;
        Own(1, 7, Money(1'000'000));
        Own(1, 8, Money(1'000'000));
        Own(2, 9, Money(10'000'000));
    }
    // Gives a company to a seat the way a purchase would: the owner, the site price, and the
    // seat's site count and site value all move together.
    void Own(int seat, int company, Money price) {
        g.CompanyOwner[company] = static_cast<std::int16_t>(seat);
        g.SitePrice[company] = price;
        ++g.SitesOwned[seat];
        g.SitesValue[seat] += price;
    }
};

// One row of expected deal figures for a site price and an accept chance, all in whole dollars.
struct DealCase {
    const char* name;
    int site, accept;
    int premium, to_owner, fee, total, denial, owner_fee, selling_fee, revenue;
};
class DealFigures : public CompaniesDesk, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealFigures, FollowTheAcceptChance) {
    const DealCase& t = GetParam();
    g.SitePrice[9] = Money(t.site);
    // Company_deal prices a takeover of company 9 at the given accept chance in percent; fits is
    // expected in every case here.
    const CompanyDeal d = Company_deal(g, 9, t.accept);
    ASSERT_TRUE(d.fits);
    EXPECT_EQ(d.company_value, Money(t.site));
    EXPECT_EQ(d.bid_premium, Money(t.premium));
    EXPECT_EQ(d.amount_to_owner, Money(t.to_owner));
    EXPECT_EQ(d.mediating_fee, Money(t.fee));
    EXPECT_EQ(d.total_purchase, Money(t.total));
    EXPECT_EQ(d.denial_cost, Money(t.denial));
    EXPECT_EQ(d.owner_denial_fee, Money(t.owner_fee));
    EXPECT_EQ(d.selling_fee, Money(t.selling_fee));
    EXPECT_EQ(d.sales_revenue, Money(t.revenue));
}

// At 75 the premium is 2 × 75 % × 10,000,000 = 15,000,000, and the owner gets value plus premium,
// 25,000,000. The fee is 20 % of that, 5,000,000. A denial costs the fee plus the owner's fee, and
// a sale to the city keeps 90 % after a 10 % fee.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealFigures,
    ::testing::Values(
        DealCase{"at_75", 10'000'000, 75, 15'000'000, 25'000'000, 5'000'000, 30'000'000, 8'000'000, 3'000'000,
                 1'000'000, 9'000'000},
        DealCase{"at_60", 10'000'000, 60, 12'000'000, 22'000'000, 4'400'000, 26'400'000, 10'400'000, 6'000'000,
                 1'000'000, 9'000'000},
        // At 90 a rejection costs the fee alone.
        DealCase{"at_90", 10'000'000, 90, 18'000'000, 28'000'000, 5'600'000, 33'600'000, 5'600'000, 0, 1'000'000,
                 9'000'000},
        // Ties go to the even dollar: 7.5 → 8, 4.5 → 4, 0.5 → 0.
        DealCase{"ties", 5, 75, 8, 13, 3, 16, 4, 1, 0, 4},
        // A chance outside the slider is kept within it.
        DealCase{"beyond", 10'000'000, 99, 18'000'000, 28'000'000, 5'600'000, 33'600'000, 5'600'000, 0, 1'000'000,
                 9'000'000}),
    [](const auto& info) { return std::string(info.param.name); });

// Only items flagged in Infrastructure count, so the 999 of the uninstalled second item is
// ignored. The costs come from the table of the company's kind.
TEST_F(CompaniesDesk, CompanyValueCountsTheInstalledInfrastructureOnly) {
    g.SitePrice[9] = Money(9'000'000);
    g.InfrastructureCost[2] = {Money(400'000), Money(999), Money(600'000)};
    g.Infrastructure[9] = {true, false, true};
    const CompanyDeal d = Company_deal(g, 9, 75);
    EXPECT_EQ(d.infra_value, Money(1'000'000));
    // The company value is the site price plus the installed infrastructure: 9,000,000 +
    // 1,000,000.
    EXPECT_EQ(d.company_value, Money(10'000'000));
    EXPECT_EQ(d.total_purchase, Money(30'000'000));
}

TEST_F(CompaniesDesk, SliderPositions) {
    // Each slider step adds five points to 60, capped at 90 from step 6 on.
    EXPECT_EQ(Accept_chance_at(0), 60);
    EXPECT_EQ(Accept_chance_at(3), 75);
    EXPECT_EQ(Accept_chance_at(6), 90);
    EXPECT_EQ(Accept_chance_at(9), 90);
}

TEST_F(CompaniesDesk, PanelShowsTheTakeoverFiguresOrTheRule) {
    const CompaniesPanel p = Companies_panel(g, 1, 9, CompaniesTab::TakeOver, 75);
    // Seat 1 owns two other companies of the group, so the takeover is allowed and the panel text
    // stays empty.
    EXPECT_TRUE(p.takeover_allowed);
    EXPECT_EQ(p.panel_text, "");
    // The caption shows the premium as twice the accept chance.
    EXPECT_EQ(p.premium_caption, "(2 x 75% = 150%)");
    EXPECT_EQ(p.company_value, "$10,000,000");
    EXPECT_EQ(p.bid_premium, "$15,000,000");
    EXPECT_EQ(p.amount_to_owner, "$25,000,000");
    EXPECT_EQ(p.mediating_fee, "$5,000,000");
    EXPECT_EQ(p.total_purchase, "$30,000,000");
    EXPECT_EQ(p.denial_line, "Total cost if the application is denied: $8,000,000");

    // Cilla owns nothing in the group: the rule covers the figures.
    const CompaniesPanel refused = Companies_panel(g, 3, 9, CompaniesTab::TakeOver, 75);
    // Seat 3 owns no company, so neither condition of the rule holds.
    EXPECT_FALSE(refused.takeover_allowed);
    EXPECT_EQ(refused.panel_text,
              "You can only take over a company if:\n* You own at least two other companies within the business.\n"
              "or\n* You own the company with the highest company number within the group and no other player owns "
              "two or more companies within the group.\n\nThis is why you can't take over this company.");

    const CompaniesPanel sale = Companies_panel(g, 1, 7, CompaniesTab::Sales, 75);
    EXPECT_TRUE(sale.sellable);
    // Selling company 7, with its 1,000,000 site, costs a 10 % fee and pays the remaining 900,000.
    EXPECT_EQ(sale.selling_fee, "$100,000");
    EXPECT_EQ(sale.sales_revenue, "$900,000");
    // BuildingsBuilt is indexed by group, so one common building in group 3 blocks the sale of
    // company 7.
    g.BuildingsBuilt[3][2] = 1;
    EXPECT_EQ(Companies_panel(g, 1, 7, CompaniesTab::Sales, 75).panel_text,
              "This company has buildings and can't be sold that way.\n\nTo be able to sell this company, you first "
              "need to sell all buildings belonging to the group.");
}

TEST_F(CompaniesDesk, OpeningTabsAndStepping) {
    // Seat 1 opens on the takeover tab at company 9, the only company a competitor owns.
    EXPECT_EQ(Companies_desk_opening(g, 1).tab, CompaniesTab::TakeOver);
    EXPECT_EQ(Companies_desk_opening(g, 1).company, 9);
    // For seat 2, the first company another seat owns is 7.
    EXPECT_EQ(Companies_desk_opening(g, 2).company, 7);
    g.CompanyOwner[9] = 0;
    const CompaniesOpening own = Companies_desk_opening(g, 1);
    // With no competitor-owned company left, the desk opens on the Sales tab at the seat's own
    // first company.
    EXPECT_EQ(own.tab, CompaniesTab::Sales);
    EXPECT_EQ(own.company, 7);
    EXPECT_EQ(Take_companies_tab(g, 1, CompaniesTab::TakeOver).refusal,
              "Your competitors do not own any companies you can buy.");
    EXPECT_EQ(Take_companies_tab(g, 3, CompaniesTab::Sales).refusal, "You don't own any companies you can sell.");
    // Seat 3 can open the takeover tab, starting at company 7, the lowest company owned by another
    // seat.
    EXPECT_EQ(Take_companies_tab(g, 3, CompaniesTab::TakeOver).company, 7);

    g.CompanyOwner[9] = 2;
    g.CompanyOwner[2] = 2;
    // Takeover stepping visits only companies owned by other seats, here 2 and 9. It skips the
    // unowned ones and wraps around.
    EXPECT_EQ(Step_company(g, 1, 9, +1, CompaniesTab::TakeOver), 2);  // wraps past 28
    EXPECT_EQ(Step_company(g, 1, 2, -1, CompaniesTab::TakeOver), 9);  // wraps past 1
    // Sales stepping cycles through the seat's own companies, 7 and 8.
    EXPECT_EQ(Step_company(g, 1, 7, +1, CompaniesTab::Sales), 8);
    EXPECT_EQ(Step_company(g, 1, 8, +1, CompaniesTab::Sales), 7);
    EXPECT_EQ(Step_company(g, 3, 5, +1, CompaniesTab::Sales), 5);  // nothing qualifies: stays
}

// ---- the application ----

class Takeover : public CompaniesDesk {
protected:
    // Both sides get cash and net worth, so the money moved by an application can be traced.
    Takeover() {
        g.Cash[1] = Money(30'000'000);  // exactly the total at 75 %
        g.NetWorth[1] = Money(50'000'000);
        g.Cash[2] = Money(1'000'000);
        g.NetWorth[2] = Money(20'000'000);
    }
};

TEST_F(Takeover, NotAllowedOrNotAffordableIsRefusedWithoutADraw) {
    // Seat 3 fails the ownership rule and gets the shared rule text.
    const TakeoverResult rule = Apply_for_takeover(engine, 3, 9, 75);
    EXPECT_EQ(rule.outcome, TakeoverOutcome::Refused);
    EXPECT_EQ(rule.text, TakeoverRuleText);

    g.Cash[1] = Money(29'999'999);
    const TakeoverResult poor = Apply_for_takeover(engine, 1, 9, 75);
    EXPECT_EQ(poor.outcome, TakeoverOutcome::Refused);
    EXPECT_EQ(poor.text, "You can't afford to buy this company!");
    EXPECT_EQ(g.CompanyOwner[9], 2);
    EXPECT_EQ(g.Cash[1], Money(29'999'999));
    // Neither refusal draws from the random source, so the count still equals the draws taken
    // before the test began.
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
}

TEST_F(Takeover, RejectedApplicationCostsTheDenialCost) {
    random.push(0.75f);  // x = Round(76) = 76 > 75
    const TakeoverResult r = Apply_for_takeover(engine, 1, 9, 75);
    EXPECT_EQ(r.outcome, TakeoverOutcome::Rejected);
    EXPECT_EQ(r.text,
              "Your application regarding Company 9 (9) has been rejected by the board!\nThe mediating fee of "
              "$5,000,000 is charged by the bank, and a fee of $3,000,000 will be paid by the company owner.");
    // Seat 1 pays the 8,000,000 denial cost from cash and net worth; seat 2 receives the owner's
    // 3,000,000 share in both.
    EXPECT_EQ(g.Cash[1], Money(22'000'000));
    EXPECT_EQ(g.NetWorth[1], Money(42'000'000));
    EXPECT_EQ(g.Cash[2], Money(4'000'000));
    EXPECT_EQ(g.NetWorth[2], Money(23'000'000));
    EXPECT_EQ(g.CompanyOwner[9], 2);
    // A rejection uses the board draw alone.
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_GE(table.money_refreshes, 1);
}

// The buyer's net worth before the takeover, and the share price change it should cause.
struct ReactionCase {
    const char* name;
    int buyer_worth;
    int change;
};
class TakeoverReaction : public Takeover, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(TakeoverReaction, AcceptedTakeoverMovesSiteMoneyAndPrice) {
    const ReactionCase& t = GetParam();
    // Only the buyer's net worth varies; the seller ends on 35,000,000 either way.
    g.NetWorth[1] = Money(t.buyer_worth);
    // The board (x = 75), the reaction r, Apply_price_change's two draws.
    random.push({0.74f, 0.5f, 0.5f, 0.4f});
    const TakeoverResult r = Apply_for_takeover(engine, 1, 9, 75);
    ASSERT_EQ(r.outcome, TakeoverOutcome::Accepted);
    EXPECT_EQ(r.text,
              "Congratulations on a successful buy!\n\nYour application to take over Company 9 (9) has been "
              "accepted by the company board!\n\nTotal purchasing amount:  $30,000,000");
    EXPECT_EQ(g.CompanyOwner[9], 1);
    // The buyer pays the full 30,000,000: 25,000,000 reaches the seller and the rest is the fee.
    EXPECT_EQ(g.Cash[1], Money(0));
    EXPECT_EQ(g.SitesOwned[1], 3);
    // Sites value is 1,000,000 + 1,000,000 + the 10,000,000 site just bought.
    EXPECT_EQ(g.SitesValue[1], Money(12'000'000));
    EXPECT_EQ(g.NetWorth[1], Money(t.buyer_worth - 20'000'000));  // premium and fee
    EXPECT_EQ(g.Cash[2], Money(26'000'000));
    EXPECT_EQ(g.SitesOwned[2], 0);
    EXPECT_EQ(g.SitesValue[2], Money(0));
    // The seller has 20,000,000 + 25,000,000 received − the 10,000,000 site given up.
    EXPECT_EQ(g.NetWorth[2], Money(35'000'000));
    // Int(100 / 100 × 5) + Int(0.5 × 100 / 100 × 8 + 1) = 10, negated for a poorer buyer.
    EXPECT_EQ(g.PriceChange[9], Money(t.change));
    EXPECT_EQ(g.SharePrice[9], Money(100 + t.change));
    EXPECT_EQ(random.remaining(), 0u);
    // Only company 9's owner marker is redrawn on the table.
    EXPECT_EQ(table.redrawn_site_owners, std::vector<int>{9});
}

// The sign of the change follows whether the buyer ends richer than the seller.
INSTANTIATE_TEST_SUITE_P(Buyers, TakeoverReaction,
                         ::testing::Values(ReactionCase{"richer", 60'000'000, 10},  // 40M after against 35M
                                           ReactionCase{"poorer", 50'000'000, -10}),  // 30M against 35M
                         [](const auto& info) { return std::string(info.param.name); });

// Installed infrastructure travels with the company. Its 1,000,000 moves from the seller's
// BuildingsValue to the buyer's, and the buyer's site value becomes 1,000,000 + 1,000,000 +
// 9,000,000.
TEST_F(Takeover, InfrastructureGoesWithTheSite) {
    g.SitePrice[9] = Money(9'000'000);
    g.SitesValue[2] = Money(9'000'000);
    g.InfrastructureCost[2] = {Money(1'000'000), Money(0), Money(0)};
    g.Infrastructure[9] = {true, false, false};
    g.BuildingsValue[2] = Money(1'000'000);
    // Board draw 0.5 gives x = Round(51) = 51, within 75, so the takeover is accepted.
    random.push({0.5f, 0.5f, 0.5f, 0.4f});
    ASSERT_EQ(Apply_for_takeover(engine, 1, 9, 75).outcome, TakeoverOutcome::Accepted);
    EXPECT_EQ(g.BuildingsValue[1], Money(1'000'000));
    EXPECT_EQ(g.BuildingsValue[2], Money(0));
    EXPECT_EQ(g.SitesValue[1], Money(11'000'000));
    EXPECT_TRUE(g.Infrastructure[9][0]);
}

// ---- the sale ----

TEST_F(CompaniesDesk, SaleToTheCityTakesTheSiteBackBare) {
    // Company 7 is worth its 900,000 site plus 100,000 of infrastructure, and the city pays 90 %
    // of that 1,000,000.
    g.SitePrice[7] = Money(900'000);
    g.SitesValue[1] = Money(1'900'000);
    g.InfrastructureCost[2] = {Money(100'000), Money(0), Money(0)};
    g.Infrastructure[7] = {true, false, false};
    g.BuildingsValue[1] = Money(100'000);
    g.Cash[1] = Money(5'000);
    g.NetWorth[1] = Money(3'000'000);
    g.SharePrice[7] = Money(1'000);
    g.AskPrice[7] = Money(1'010);
    // The fall's r, then Apply_price_change's two draws.
    random.push({0.5f, 0.5f, 0.4f});
    const SaleResult r = Sell_company(engine, 1, 7);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.text, "You have sold the company Company 7 (7) for $900,000 in total.");
    // Cash is 5,000 + the 900,000 received.
    EXPECT_EQ(g.Cash[1], Money(905'000));
    EXPECT_EQ(g.SitesOwned[1], 1);
    // Site value loses 900,000, and the infrastructure's 100,000 leaves BuildingsValue.
    EXPECT_EQ(g.SitesValue[1], Money(1'000'000));
    EXPECT_EQ(g.BuildingsValue[1], Money(0));
    EXPECT_EQ(g.NetWorth[1], Money(2'900'000));  // less the 10 % fee
    // Owner 0 is the city, and the site returns with no infrastructure.
    EXPECT_EQ(g.CompanyOwner[7], 0);
    EXPECT_EQ(g.Infrastructure[7], (std::array<bool, 3>{false, false, false}));
    // v = 1,000,000: −(Int(30) + Int(0.5 × 1 × 2 × 2)) = −32.
    EXPECT_EQ(g.PriceChange[7], Money(-32));
    EXPECT_EQ(g.SharePrice[7], Money(968));
    EXPECT_EQ(table.redrawn_site_owners, std::vector<int>{7});
    // Both the owner marker and the buildings of site 7 are redrawn.
    EXPECT_EQ(table.redrawn_site_buildings, std::vector<int>{7});
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(CompaniesDesk, SaleIsRefusedWithBuildingsInTheGroupOrForAnotherSeatsCompany) {
    g.MainBuildings[8] = 1;  // a main building on another site of the group
    const SaleResult built = Sell_company(engine, 1, 7);
    EXPECT_FALSE(built.done);
    // Site 7 has no main building itself; the one elsewhere in the group is enough to block the
    // sale.
    EXPECT_EQ(built.text, CompanyHasBuildingsText);
    EXPECT_EQ(g.CompanyOwner[7], 1);
    // Selling a company owned by another seat is refused, and its ownership is unchanged.
    const SaleResult foreign = Sell_company(engine, 1, 9);
    EXPECT_FALSE(foreign.done);
    EXPECT_EQ(foreign.text, "You don't own this company.");
    EXPECT_EQ(g.CompanyOwner[9], 2);
}

// Company_sale_price_change takes the share price, the company value and the draw r directly, so
// no random source is involved. The comments give the band m each value falls in.
TEST(CompanySalePriceChange, ScalesWithTheCompanyValue) {
    struct Case {
        int price;
        std::int64_t value;
        float r;
        int change;
    };
    const Case cases[] = {
        {1'000, 999'999, 0.5f, -49},           // m 50,000: v/m nearly 20
        {1'000, 1'000'000, 0.5f, -32},         // m 500,000
        {1'000, 50'000'000, 0.5f, -40},        // m 5,000,000
        {1'000, 500'000'000, 0.5f, -40},       // m 50,000,000
        {1'000, 2'000'000'000, 0.5f, -34},     // m 500,000,000
        {100, 500'000, 0.0f, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Company_sale_price_change(Money(c.price), Money::whole(c.value), c.r), Money(c.change))
            << c.value;
}

// ---- the company info window ----

class CompanyInfoWindow : public CompaniesDesk {
protected:
    // Group 3's common buildings use kind 2's tables: four building types with their maxima, costs
    // and fees, and counts of 3, 1, 0 and 1 built. Company 7 has two of its three main-building
    // levels and the first infrastructure item.
    CompanyInfoWindow() {
        g.BuildingTypeName = {"Villa", "Apartment block", "Terraced house", "High-rise", "Kiosk", "Shop",
                              "Supermarket", "Mall"};
        g.BuildingType[2] = {1, 2, 5, 6};
        g.BuildingMax[2] = {4, 2, 3, 1};
        g.BuildingCost[2] = {Money(1'000'000), Money(1'500'000), Money(2'000'000), Money(10'000)};
        g.BuildingFee[2] = {Money(1'000), Money(2'000), Money(3'000), Money(4'000)};
        g.BuildingsBuilt[3] = {3, 1, 0, 1};
        g.MainBuildingName[7] = "Tower";
        g.MainBuildingMax[7] = 3;
        g.MainBuildings[7] = 2;
        g.MainBuildingCost[7] = Money(500'000);
        g.MainBuildingFee[7] = Money(10'000);
        g.SitePrice[7] = Money(900'000);
        g.InfrastructureCost[2] = {Money(100'000), Money(200'000), Money(300'000)};
        g.Infrastructure[7] = {true, false, false};
    }
};

TEST_F(CompanyInfoWindow, RealEstateIsAQuarterOfTheCommonBuildingsForATradingCompany) {
    const CompanyInfo info = Company_info(g, 7);
    EXPECT_EQ(info.title, "Company 7  (7)");
    EXPECT_EQ(info.company_type, "Trading companies");
    EXPECT_EQ(info.owner_name, "Anna");
    EXPECT_FALSE(info.for_sale);
    EXPECT_TRUE(info.can_rename);
    EXPECT_EQ(info.share_note, "1/4 of construction value for all common buildings.");

    // An uninstalled infrastructure item shows $0 whatever its cost.
    EXPECT_EQ(info.infrastructure[0].cost_text, "$100,000");
    EXPECT_EQ(info.infrastructure[1].cost_text, "$0");
    EXPECT_FALSE(info.infrastructure[1].installed);

    // For a trading company a row's value is a quarter of built count × cost, 3 × 1,000,000 / 4 =
    // 750,000. Its fee is built count × fee, 3 × 1,000.
    EXPECT_EQ(info.rows[0].name, "Villa");
    EXPECT_EQ(info.rows[0].count_text, "3/4");
    EXPECT_EQ(info.rows[0].value, Money(750'000));
    EXPECT_EQ(info.rows[0].fee, Money(3'000));
    EXPECT_EQ(info.rows[1].value, Money(375'000));
    EXPECT_EQ(info.rows[2].name, "Kiosk");
    EXPECT_EQ(info.rows[2].value_text, "$0");
    EXPECT_EQ(info.rows[3].value, Money(2'000));  // 10 / 4 = 2.5 thousands: the even 2

    ASSERT_EQ(info.levels.size(), 3u);
    // Main-building levels are named with the building name and a level numeral, one row for each
    // possible level.
    EXPECT_EQ(info.levels[0].name, "Tower  I");
    EXPECT_EQ(info.levels[1].name, "Tower  II");
    EXPECT_EQ(info.levels[1].value_text, "$1,500,000");
    EXPECT_EQ(info.levels[1].fee_text, "$30,000");
    // An unbuilt level shows $0 for both value and fee.
    EXPECT_FALSE(info.levels[2].built);
    EXPECT_EQ(info.levels[2].value_text, "$0");
    EXPECT_EQ(info.levels[2].fee_text, "$0");

    // Real estate is the common-building rows, 1,127,000, plus the built main levels, 2,000,000.
    EXPECT_EQ(info.real_estate_value, Money(3'127'000));
    EXPECT_EQ(info.infra_value, Money(100'000));
    // The total adds the 100,000 of infrastructure and the 900,000 site price.
    EXPECT_EQ(info.total_value_text, "$4,127,000");
    // The current fee is the common rows, 3,000 + 2,000 + 0 + 4,000, plus the built main levels'
    // 40,000.
    EXPECT_EQ(info.current_fee, Money(49'000));
    EXPECT_EQ(info.max_fee, Money(111'000));

    // Two main buildings and common buildings: k = 3, six nights.
    ASSERT_EQ(info.nights.size(), 6u);
    EXPECT_EQ(info.nights[0].fee_text, "$49,000");
    EXPECT_EQ(info.nights[5].nights, 6);
    // Each night's fee is the current fee times the nights: 6 × 49,000.
    EXPECT_EQ(info.nights[5].fee_text, "$294,000");
    EXPECT_EQ(info.no_fee_text, "");
}

TEST_F(CompanyInfoWindow, AThirdForAServiceCompanyAndNoFeeWithoutBuildings) {
    // Service companies use kind 1's tables at index 0, and group 1 holds company 2.
    g.BuildingCost[0][0] = Money(1'000'000);
    g.BuildingsBuilt[1][0] = 1;
    const CompanyInfo service = Company_info(g, 2);
    EXPECT_EQ(service.company_type, "Service company");
    EXPECT_EQ(service.share_note, "1/3 of construction value for all common buildings.");
    // 1,000,000 / 3 rounds to whole thousands: 333,000.
    EXPECT_EQ(service.rows[0].value, Money(333'000));
    // An unowned company is shown as the city's and for sale, and it cannot be renamed.
    EXPECT_EQ(service.owner_name, "Vellmark City");
    EXPECT_TRUE(service.for_sale);
    EXPECT_FALSE(service.can_rename);

    // Company 12's group has no buildings, so no night rows are listed.
    const CompanyInfo bare = Company_info(g, 12);
    EXPECT_TRUE(bare.nights.empty());
    EXPECT_EQ(bare.no_fee_text, "No buildings -\nno visitor's fee!");
    EXPECT_FALSE(Company_info(g, 9).can_rename);  // a computer's company
}

TEST_F(CompanyInfoWindow, ShareholdersAreTheSeatsInTheGameHoldingShares) {
    EXPECT_EQ(Company_info(g, 7).no_shareholders_text, "This company has only external investors as shareholders.");
    // SharesHeld is indexed by seat then company, while ShareCost is indexed by company then seat.
    g.SharesHeld[2][7] = Money(100);
    g.ShareCost[7][2] = Money(8'000);
    g.SharesHeld[4][7] = Money(50);  // a seat not in the game is not listed
    const CompanyInfo info = Company_info(g, 7);
    ASSERT_EQ(info.shareholders.size(), 1u);
    EXPECT_EQ(info.shareholders[0].name, "Bert");
    // The market value is 100 shares × the share price of 100; the profit is that less the 8,000
    // cost.
    EXPECT_EQ(info.shareholders[0].market_value_text, "$10,000");
    EXPECT_EQ(info.shareholders[0].profit_text, "$2,000");
    EXPECT_EQ(info.no_shareholders_text, "");
    // Info stepping wraps between 28 and 1.
    EXPECT_EQ(Step_info_company(28, +1), 1);
    EXPECT_EQ(Step_info_company(1, -1), 28);
}

TEST_F(CompaniesDesk, RenameKeepsQuotesAndLineBreaksOutOfTheName) {
    EXPECT_TRUE(Can_rename_company(g, 7));
    EXPECT_FALSE(Can_rename_company(g, 9));
    // Double quotes are dropped, the CR and the LF each become a space, and the outer spaces are
    // trimmed.
    EXPECT_TRUE(Rename_company(engine, 7, "  New \"Name\"\r\nCo  "));
    EXPECT_EQ(g.CompanyName[7], "New Name  Co");
    // A name left empty after cleaning can be neither confirmed nor applied, and the old name
    // stays.
    EXPECT_FALSE(Can_confirm_company_name(g, 7, "   "));
    EXPECT_FALSE(Rename_company(engine, 7, " \"\" \n"));
    EXPECT_EQ(g.CompanyName[7], "New Name  Co");
    EXPECT_TRUE(Rename_company(engine, 7, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Names are cut to 20 characters.
    EXPECT_EQ(g.CompanyName[7], "ABCDEFGHIJKLMNOPQRST");
}

}  // namespace
}  // namespace vm::testing
