// Rent: the nights drawn, the visitor's fee, its payment and the share rise.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "squares/rent.h"
#include "squares/sites.h"
#include "squares/sites_fixture.h"

namespace vm::testing {
namespace {

// ---------------------------------------------------------------------------
// Nights

struct NightsCase {
    // The night class handed to Draw_nights; across the cases below the result runs from 1 up to
    // 2k nights.
    int k;
    std::vector<float> draws;
    // The expected night count. Apart from the cap, it equals the number of draws listed, because
    // the last listed draw is the one that passes.
    int nights;
};
// Gives each parameterised case a readable name in gtest output, for example "k 2, 3 draws -> 4".
void PrintTo(const NightsCase& c, std::ostream* os) {
    *os << "k " << c.k << ", " << c.draws.size() << " draws -> " << c.nights;
}

class DrawNights : public SitesTest, public ::testing::WithParamInterface<NightsCase> {};

// The draws are queued in order on the fixture's scripted random source. Checking that none remain
// proves Draw_nights took exactly the listed draws, no more and no fewer.
TEST_P(DrawNights, TakesOneDrawPerTestUntilOnePasses) {
    const NightsCase& c = GetParam();
    for (float d : c.draws) random.push(d);
    EXPECT_EQ(Draw_nights(engine, c.k), c.nights);
    EXPECT_EQ(random.remaining(), 0u);
}

// n draws of 0.0, which fail every test. With k = 2, Zeros(3) must give the cap of 4 nights
// without a fourth draw being taken.
std::vector<float> Zeros(int n) { return std::vector<float>(static_cast<std::size_t>(n), 0.0f); }
// n failing draws and then one that passes. With k = 3, Zeros_then(4, 0.11f) is five draws and
// gives 5 nights.
std::vector<float> Zeros_then(int n, float last) {
    std::vector<float> v = Zeros(n);
    v.push_back(last);
    return v;
}

// At k = 1, a draw below 0.5 gives 1 night and 0.5 or above gives 2. For k from 2 to 5, 2k − 1
// zeros reach the cap of 2k nights, while the same count minus one plus a passing draw stops one
// night earlier.
INSTANTIATE_TEST_SUITE_P(Cases, DrawNights,
                         ::testing::Values(NightsCase{1, {0.0f}, 1}, NightsCase{1, {0.49f}, 1},
                                           NightsCase{1, {0.5f}, 2}, NightsCase{1, {0.999f}, 2},
                                           NightsCase{2, {0.96f}, 1}, NightsCase{2, {0.95f, 0.41f}, 2},
                                           NightsCase{2, {0.5f, 0.4f, 0.16f}, 3}, NightsCase{2, Zeros(3), 4},
                                           NightsCase{3, {0.99f}, 1}, NightsCase{3, {0.5f, 0.5f, 0.71f}, 3},
                                           NightsCase{3, Zeros_then(4, 0.11f), 5}, NightsCase{3, Zeros(5), 6},
                                           NightsCase{4, Zeros_then(6, 0.05f), 7}, NightsCase{4, Zeros(7), 8},
                                           NightsCase{5, {0.991f}, 1}, NightsCase{5, {0.98f, 0.975f}, 2},
                                           NightsCase{5, Zeros_then(8, 0.031f), 9}, NightsCase{5, Zeros(9), 10}));

// ---------------------------------------------------------------------------
// The share rise

TEST(VisitPriceChange, FivePercentPlusUpToTenByTheSizeOfTheFee) {
    // Each row is share price, visitor's fee, share-rise draw r and the expected change. The
    // trailing comments trace the expected value as 5 percent of the price plus a truncated term
    // that shrinks as the fee grows.
    struct Case {
        std::int64_t price, fee;
        float r;
        std::int64_t expected;
    } cases[] = {
        {200, 100'000, 0.5f, 11},               // 10 + Int(0.5 × 1 × 2)
        {200, 999'999, 0.999f, 29},             // D 50,000: 10 + Int(19.98)
        {200, 1'000'000, 0.999f, 11},           // D 500,000: 10 + Int(1.998)
        {200, 50'000'000'000, 0.5f, 15},        // D 5,000,000,000: 10 + Int(5)
        {2'000, 99'999'999'999, 0.5f, 199},     // 100 + Int(99.99)
        {2'000, 100'000'000'000, 0.5f, 105},    // from 100,000,000,000: 100 + Int(0.5 × 2,000 / 1000 × 5)
        {2'000, 900'000'000'000, 0.999f, 109},  // 100 + Int(9.99)
        {200, 10'300'000, 0.5f, 11},            // D 5,000,000: 10 + Int(1.03)
    };
    // The streamed text names the price and fee of a failing row, since every row shares one
    // assertion.
    for (const Case& c : cases)
        EXPECT_EQ(Visit_price_change(Money::whole(c.price), Money::whole(c.fee), c.r), Money::whole(c.expected))
            << c.price << " after " << c.fee;
}

// ---------------------------------------------------------------------------
// Visits: Anna (seat 1) lands on company 8 of Lukas's trading group 3
// (companies 7-10): rows earn 10,000 .. 40,000 a night (3, 3, 2, 2 allowed),
// main building level I earns 50,000.

class Visit : public SitesTest {
protected:
    // Lukas (seat 2) owns all four sites of group 3 with every infrastructure kind, which
    // Can_build needs. Give_cash sets each seat's net worth to match its cash, and Anna, the
    // current player, stands on company 8.
    Visit() {
        Own_district(2, 3, true);
        Give_cash(2, 1'000'000);
        Give_cash(1, 20'000'000);
        g.CurrentCompany = 8;
    }
    // Pay_or_borrow, the share rise r, Apply_price_change.
    void Script_settlement(float rating_draw, float r) { random.push({rating_draw, r, 0.0f, 0.0f}); }
};

// Night_class counts main-building levels, plus the group's row buildings. Four levels with one
// shop give 5, as the last check shows.
TEST_F(Visit, KOfASiteCountsMainBuildingsAndTheGroupsRows) {
    EXPECT_EQ(Night_class(g, 8), 0);
    g.MainBuildings[8] = 2;
    EXPECT_EQ(Night_class(g, 8), 2) << "main buildings without apartments or shops";
    g.MainBuildings[8] = 0;
    g.BuildingsBuilt[3][3] = 1;
    EXPECT_EQ(Night_class(g, 8), 1) << "a shop in the group, no main building";
    g.MainBuildings[8] = 4;
    EXPECT_EQ(Night_class(g, 8), 5);
}

// Rows at their maxima and four main-building levels give k = 5. Nine failing draws therefore
// reach the cap of 2k = 10 nights without a tenth draw.
TEST_F(Visit, AFullyBuiltSiteCanCostTenNights) {
    g.BuildingsBuilt[3] = {3, 3, 2, 2};
    g.MainBuildings[8] = 4;
    random.repeat(0.0f, 9);  // every test fails: 10 nights
    // This queues the four settlement draws: 0.0 for the rating, so it does not fall, 0.5 for the
    // share rise, and two zeros for Apply_price_change.
    Script_settlement(0.0f, 0.5f);

    Land_on_owned_site(engine);

    ASSERT_EQ(table.rent_visits.size(), 1u);
    const RentVisit& v = table.rent_visits[0];
    EXPECT_EQ(v.payer, 1);
    EXPECT_EQ(v.owner, 2);
    EXPECT_EQ(v.company, 8);
    EXPECT_FALSE(v.computer);
    EXPECT_FALSE(v.service) << "coins for a trading company";
    EXPECT_FALSE(v.no_buildings);
    EXPECT_EQ(v.k, 5);
    EXPECT_EQ(v.symbols, 10);
    EXPECT_EQ(v.symbols_per_row, 5);
    EXPECT_EQ(v.nights, 10);
    // 3 × 10,000 + 3 × 20,000 + 2 × 30,000 + 2 × 40,000 + (1 + 3 + 5 + 7) × 50,000
    EXPECT_EQ(v.fee_per_night, Money(1'030'000));
    EXPECT_EQ(v.fee, Money(10'300'000));
    EXPECT_EQ(v.welcome_text, "Welcome to Company 8!");
    EXPECT_EQ(v.owner_text, "The business owner is Lukas");
    EXPECT_EQ(v.nights_text, "The number of nights Anna stays");
    EXPECT_EQ(v.cost_caption, "This visit costs you");
    EXPECT_EQ(v.cost_text, "$10,300,000");
    EXPECT_EQ(v.first_count_ms, 1500);
    EXPECT_TRUE(v.fast_count);
    // With fast_count the per-night tick is 640 ms at count 2. The slow count in the next test
    // ticks at 900 ms.
    EXPECT_EQ(Night_count_interval_ms(v, 2), 640);
    EXPECT_EQ(v.computer_delay_ms, 4000);

    // Anna's 20,000,000 covers the fee, so she borrows nothing: 20,000,000 − 10,300,000.
    EXPECT_EQ(g.Cash[1], Money(9'700'000));
    EXPECT_EQ(g.NetWorth[1], Money(9'700'000));
    EXPECT_EQ(g.Cash[2], Money(11'300'000));
    // Each site in group 3 is priced 1,000,000 × (3 + 1), so the four sites add 16,000,000.
    EXPECT_EQ(g.NetWorth[2], Money(1'000'000 + 16'000'000 + 10'300'000));  // cash, the four sites, the fee
    // This matches the VisitPriceChange row for price 200, fee 10,300,000 and r 0.5: 10 +
    // Int(1.03) = 11. The share price becomes 200 + 11.
    EXPECT_EQ(g.PriceChange[8], Money(11));
    EXPECT_EQ(g.SharePrice[8], Money(211));
    EXPECT_EQ(random.remaining(), 0u);
}

// One apartment gives k = 1, so draw 0.5 gives 2 nights and a fee of 2 × 10,000. With no cash, the
// whole 20,000 is borrowed.
TEST_F(Visit, APayerWithoutCashBorrowsTheWholeFee) {
    g.BuildingsBuilt[3][0] = 1;  // one apartment: 10,000 a night, k = 1
    Give_cash(1, 0);
    random.push(0.5f);              // 2 nights
    // Under the visitor's-fee odds, borrowing lowers the rating on a draw above 0.5, so 0.51 drops
    // it from 5 (BBB) to 4 (B).
    Script_settlement(0.51f, 0.0f);  // the rating falls

    Land_on_owned_site(engine);

    ASSERT_EQ(table.rent_visits.size(), 1u);
    EXPECT_EQ(table.rent_visits[0].symbols, 2);
    EXPECT_EQ(table.rent_visits[0].fee, Money(20'000));
    EXPECT_FALSE(table.rent_visits[0].fast_count);
    EXPECT_EQ(Night_count_interval_ms(table.rent_visits[0], 1), 900);
    EXPECT_EQ(g.Cash[1], Money());
    EXPECT_EQ(g.Loans[1], Money(20'000));
    EXPECT_EQ(g.NetWorth[1], Money(-20'000));
    EXPECT_EQ(g.Cash[2], Money(1'020'000));
    EXPECT_EQ(g.CreditRating[1], 4);
    EXPECT_EQ(Log(), "Anna´s credit ratio has decreased to:  B\n");
    EXPECT_EQ(g.SharePrice[8], Money(210));  // 10 + Int(0)
    EXPECT_EQ(random.remaining(), 0u);
}

// Two main-building levels alone give k = 2 and 4 symbols in one row. Draw 0.96 passes the first
// test, as in the DrawNights case {2, 0.96, 1}.
TEST_F(Visit, MainBuildingsAloneGiveTwoSymbolsEach) {
    g.MainBuildings[8] = 2;
    random.push(0.96f);  // 1 night
    Script_settlement(0.0f, 0.0f);

    Land_on_owned_site(engine);

    ASSERT_EQ(table.rent_visits.size(), 1u);
    const RentVisit& v = table.rent_visits[0];
    EXPECT_EQ(v.k, 2);
    EXPECT_EQ(v.symbols, 4);
    EXPECT_EQ(v.symbols_per_row, 4);
    EXPECT_EQ(v.nights, 1);
    EXPECT_EQ(v.fee, Money(200'000));  // 50,000 + 150,000
    EXPECT_EQ(g.Cash[1], Money(19'800'000));
}

// PriceChange is preset to 7 to show that a visit with no buildings leaves the share price at 200.
// It draws nothing and refreshes no market.
TEST_F(Visit, NoBuildingsNoFeeNoDrawNoPriceChange) {
    g.PriceChange[8] = Money(7);

    Land_on_owned_site(engine);

    ASSERT_EQ(table.rent_visits.size(), 1u);
    const RentVisit& v = table.rent_visits[0];
    EXPECT_TRUE(v.no_buildings);
    EXPECT_EQ(v.no_fee_text, "No buildings -\nno visitor's fee!");
    EXPECT_EQ(v.symbols, 0);
    EXPECT_EQ(v.nights, 0);
    EXPECT_EQ(v.fee, Money());
    EXPECT_EQ(g.Cash[1], Money(20'000'000));
    EXPECT_EQ(g.Cash[2], Money(1'000'000));
    EXPECT_EQ(g.SharePrice[8], Money(200));
    EXPECT_EQ(table.market_refreshes, 0);
    EXPECT_EQ(Draws(), 0u);
}

// The payer is marked as a computer seat, while every other outcome is scripted exactly as for a
// person.
TEST_F(Visit, AComputerPayerIsMarkedForTheWindowsTimer) {
    g.PlayerKind[1] = Computer;
    g.MainBuildings[8] = 1;
    random.push(0.0f);  // 1 night
    Script_settlement(0.0f, 0.0f);
    Land_on_owned_site(engine);
    ASSERT_EQ(table.rent_visits.size(), 1u);
    EXPECT_TRUE(table.rent_visits[0].computer);
    EXPECT_EQ(table.rent_visits[0].nights, 1);  // Int(0 × 2 + 1)
}

// Two cases yield no RentVisit and no draw: the owner landing on his own site, and a site nobody
// owns (CurrentCompany 1 has owner 0).
TEST_F(Visit, OwnAndUnownedSitesAreNoVisit) {
    g.BuildingsBuilt[3][0] = 1;
    g.CurrentPlayer = 2;  // Lukas on his own site
    Land_on_owned_site(engine);
    g.CurrentPlayer = 1;
    g.CurrentCompany = 1;  // nobody's
    Land_on_owned_site(engine);
    EXPECT_TRUE(table.rent_visits.empty());
    EXPECT_EQ(Draws(), 0u);
}

}  // namespace
}  // namespace vm::testing
