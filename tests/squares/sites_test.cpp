// Sites: payments that may borrow, the business-group predicates, the
// purchase offer of a free site and the computer seat's purchase decision.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "squares/sites.h"
#include "squares/sites_fixture.h"

namespace vm::testing {
namespace {

// ---------------------------------------------------------------------------
// Pay_or_borrow

struct PayCase {
    // The case label, printed by PrintTo as the gtest parameter name.
    const char* what;
    const char* name;
    std::int64_t cash;
    std::int64_t amount;
    // Credit rating on a 0 to 10 scale. The logs show 0 as C-, 4 as B, 6 as BBB and 10 as AAA+,
    // and the rating is clamped at both ends.
    int rating;
    // Thresholds per odds set, as the cases show. For a site purchase, paying in cash raises the
    // rating above 0.95 and borrowing lowers it above 0.65. For a visitor's fee, the thresholds
    // are 0.9 and 0.5.
    PaymentOdds odds;
    float draw;
    std::int64_t cash_after;
    std::int64_t loans_after;  // loans start at 1,000,000
    int rating_after;
    const char* log;
};
void PrintTo(const PayCase& c, std::ostream* os) { *os << c.what; }

class PayOrBorrow : public SitesTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayOrBorrow, PaysOrBorrowsAndMovesTheRatingWithOneDraw) {
    const PayCase& c = GetParam();
    g.PlayerName[1] = c.name;
    g.Cash[1] = Money::whole(c.cash);
    // Loans start at 1,000,000, so any shortfall shows as growth in loans.
    g.Loans[1] = Money(1'000'000);
    // A marker value that Pay_or_borrow must leave alone; booking the net worth is left to the
    // caller.
    g.NetWorth[1] = Money(7'777);
    g.CreditRating[1] = static_cast<std::int16_t>(c.rating);
    // Exactly one draw is queued, and the remaining() check below proves it is the only one taken.
    random.push(c.draw);

    Pay_or_borrow(engine, 1, Money::whole(c.amount), c.odds);

    EXPECT_EQ(g.Cash[1], Money::whole(c.cash_after));
    EXPECT_EQ(g.Loans[1], Money::whole(c.loans_after));
    EXPECT_EQ(g.CreditRating[1], c.rating_after);
    EXPECT_EQ(Log(), std::string(c.log));
    EXPECT_EQ(g.NetWorth[1], Money(7'777)) << "the caller books the net worth";
    EXPECT_EQ(random.remaining(), 0u);
}

// In a shortfall, all cash goes first and only the rest is borrowed. For example, 500,000 against
// 2,000,000 leaves cash 0 and loans 1,000,000 + 1,500,000. Names ending in s or S take only the
// apostrophe in the log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayOrBorrow,
    ::testing::Values(
        PayCase{"cash pays, draw 0.95 keeps the rating", "Anna", 5'000'000, 2'000'000, 5, SitePurchaseOdds, 0.95f,
                3'000'000, 1'000'000, 5, ""},
        PayCase{"cash pays, draw above 0.95 raises it", "Anna", 5'000'000, 2'000'000, 5, SitePurchaseOdds, 0.951f,
                3'000'000, 1'000'000, 6, "Anna´s credit ratio has increased to:  BBB\n"},
        PayCase{"cash of exactly the amount pays it", "Anna", 2'000'000, 2'000'000, 5, SitePurchaseOdds, 0.0f, 0,
                1'000'000, 5, ""},
        PayCase{"shortfall borrowed, draw 0.65 keeps the rating", "Anna", 500'000, 2'000'000, 5, SitePurchaseOdds,
                0.65f, 0, 2'500'000, 5, ""},
        PayCase{"shortfall borrowed, draw above 0.65 lowers it", "Anna", 500'000, 2'000'000, 5, SitePurchaseOdds,
                0.66f, 0, 2'500'000, 4, "Anna´s credit ratio has decreased to:  B\n"},
        PayCase{"rating 1 falls to C-", "Anna", 0, 100, 1, SitePurchaseOdds, 0.99f, 0, 1'000'100, 0,
                "Anna´s credit ratio has decreased to:  C-\n"},
        PayCase{"rating 0 cannot fall", "Anna", 0, 100, 0, SitePurchaseOdds, 0.99f, 0, 1'000'100, 0, ""},
        PayCase{"rating 9 rises to AAA+", "Anna", 100, 100, 9, SitePurchaseOdds, 0.99f, 0, 1'000'000, 10,
                "Anna´s credit ratio has increased to:  AAA+\n"},
        PayCase{"rating 10 cannot rise", "Anna", 100, 100, 10, SitePurchaseOdds, 0.99f, 0, 1'000'000, 10, ""},
        PayCase{"a name ending in s", "Lukas", 0, 100, 5, SitePurchaseOdds, 0.99f, 0, 1'000'100, 4,
                "Lukas´ credit ratio has decreased to:  B\n"},
        PayCase{"a name ending in S", "JAMES", 100, 100, 5, SitePurchaseOdds, 0.99f, 0, 1'000'000, 6,
                "JAMES´ credit ratio has increased to:  BBB\n"},
        PayCase{"visitor's fee: borrowing, draw 0.5 keeps the rating", "Anna", 0, 100, 5, VisitorFeeOdds, 0.5f, 0,
                1'000'100, 5, ""},
        PayCase{"visitor's fee: borrowing, draw above 0.5 lowers it", "Anna", 0, 100, 5, VisitorFeeOdds, 0.51f, 0,
                1'000'100, 4, "Anna´s credit ratio has decreased to:  B\n"},
        PayCase{"visitor's fee: cash, draw 0.9 keeps the rating", "Anna", 100, 100, 5, VisitorFeeOdds, 0.9f, 0,
                1'000'000, 5, ""},
        PayCase{"visitor's fee: cash, draw above 0.9 raises it", "Anna", 100, 100, 5, VisitorFeeOdds, 0.91f, 0,
                1'000'000, 6, "Anna´s credit ratio has increased to:  BBB\n"}));

// ---------------------------------------------------------------------------
// Business groups

TEST_F(SitesTest, OwningAndBuildingNeedTheWholeGroupWithAllInfrastructure) {
    // Three of group 3's four companies (7 to 10) are not enough to own the group or to build.
    Own(1, 7);
    Own(1, 8);
    Own(1, 9);
    EXPECT_FALSE(Owns_district(g, 3, 1));
    EXPECT_FALSE(Can_build(g, 7, 1));

    Own(1, 10);
    EXPECT_TRUE(Owns_district(g, 3, 1));
    EXPECT_FALSE(Owns_district(g, 3, 2));
    // District indices where seat 1 holds nothing answer false.
    EXPECT_FALSE(Owns_district(g, 0, 1));
    EXPECT_FALSE(Owns_district(g, 9, 1));
    EXPECT_FALSE(Can_build(g, 7, 1)) << "no infrastructure yet";

    // Can_build needs all three infrastructure kinds on every site of the group, not just on the
    // site asked about.
    for (int c = 7; c <= 10; ++c)
        for (int kind = 0; kind < 3; ++kind) g.Infrastructure[c][kind] = true;
    EXPECT_TRUE(Can_build(g, 8, 1));
    g.Infrastructure[10][2] = false;  // one kind missing on another site of the group
    EXPECT_FALSE(Can_build(g, 8, 1));
    // Company 0 is no site, so building there is refused.
    EXPECT_FALSE(Can_build(g, 0, 1));
}

// A site is sellable only when the seat owns it and no main building or row building stands
// anywhere in its group.
TEST_F(SitesTest, ASiteIsSellableOnlyWhileItsGroupStandsEmpty) {
    Own_district(1, 3, true);
    EXPECT_TRUE(Site_sellable(g, 7, 1));
    EXPECT_FALSE(Site_sellable(g, 7, 2)) << "not the seat's";
    EXPECT_FALSE(Site_sellable(g, 1, 1)) << "nobody's";

    g.MainBuildings[10] = 1;  // a main building on another site of the group
    EXPECT_FALSE(Site_sellable(g, 7, 1));
    g.MainBuildings[10] = 0;
    g.BuildingsBuilt[3][2] = 1;  // one shop in the group
    EXPECT_FALSE(Site_sellable(g, 7, 1));
}

// Rows 1 + 2 + 0 + 1 = 4 are shared by the group, and each site adds its own main-building levels.
// Company 7 gives 4 + 2 = 6, while company 9 without levels gives 4. Group 1's company 1 and
// company 29 give 0.
TEST_F(SitesTest, BuildingsInDistrictCountTheGroupRowsAndTheSitesOwnLevels) {
    g.BuildingsBuilt[3] = {1, 2, 0, 1};
    g.MainBuildings[7] = 2;
    g.MainBuildings[8] = 3;
    EXPECT_EQ(Buildings_in_district(g, 7), 6);
    EXPECT_EQ(Buildings_in_district(g, 9), 4);
    EXPECT_EQ(Buildings_in_district(g, 1), 0);
    EXPECT_EQ(Buildings_in_district(g, 29), 0);
}

struct TakeoverCase {
    const char* what;
    std::array<int, 4> owners;  // of companies 7, 8, 9, 10 (seat 4 is not playing)
    int company;
    bool allowed;
};
void PrintTo(const TakeoverCase& c, std::ostream* os) { *os << c.what; }

class TakeoverAllowed : public SitesTest, public ::testing::WithParamInterface<TakeoverCase> {};

TEST_P(TakeoverAllowed, FollowsTheGroupRule) {
    const TakeoverCase& c = GetParam();
    // Seat numbers are written directly. Seat 4 lies beyond PlayerCount 3, so it is not playing.
    for (int i = 0; i < 4; ++i) g.CompanyOwner[7 + i] = static_cast<std::int16_t>(c.owners[i]);
    EXPECT_EQ(Takeover_allowed(g, c.company, 1), c.allowed);
}

// Takeover needs a target owned by another seat whose owner lacks the whole group. With two sites
// of its own, seat 1 may take over. Holding only company 10 allows it while no playing seat has
// two. Holding only 9, or nothing, refuses.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakeoverAllowed,
    ::testing::Values(TakeoverCase{"a company without owner", {0, 0, 0, 0}, 7, false},
                      TakeoverCase{"the seat's own company", {1, 0, 0, 0}, 7, false},
                      TakeoverCase{"the owner holds the whole group", {2, 2, 2, 2}, 7, false},
                      TakeoverCase{"the seat holds two of the group", {1, 1, 2, 0}, 9, true},
                      TakeoverCase{"two of its own beat another seat's two", {1, 1, 2, 2}, 9, true},
                      TakeoverCase{"only the highest, nobody else has two", {2, 3, 0, 1}, 7, true},
                      TakeoverCase{"only the highest, another seat has two", {2, 2, 0, 1}, 7, false},
                      TakeoverCase{"one site but not the highest", {2, 0, 1, 0}, 7, false},
                      TakeoverCase{"no site of the group", {2, 0, 0, 0}, 7, false},
                      TakeoverCase{"two held by a seat no longer playing do not count", {4, 4, 2, 1}, 9, true}));

// ---------------------------------------------------------------------------
// The purchase offer

TEST(Deposit, EightyPercentDownForTheCheckAndRoundedForTheText) {
    // price, needed and shown. Needed truncates 80 percent, while shown rounds it: 1,234,567 × 0.8
    // = 987,653.6 gives 987,653 and 987,654.
    struct Case {
        std::int64_t price, needed, shown;
    } cases[] = {
        {3'000'000, 2'400'000, 2'400'000},
        {1'234'567, 987'653, 987'654},  // 987,653.6
        {1'234'562, 987'649, 987'650},  // 987,649.6
        {5, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Deposit_needed(Money::whole(c.price)), Money::whole(c.needed)) << c.price;
        EXPECT_EQ(Deposit_shown(Money::whole(c.price)), Money::whole(c.shown)) << c.price;
    }
}

// Entry trims blanks and drops double quotes, and each CR, LF or tab becomes a blank, so "\r\n"
// leaves two. The result is cut to 20 characters (not bytes) and trimmed again. A current name
// longer than 20 raises the limit to its own length, as the last two rows show.
TEST(CompanyNameEntry, TrimsCleansAndLimitsTheName) {
    struct Case {
        const char* text;
        const char* current;
        const char* expected;
    } cases[] = {
        {"Nova Works", "Company 4", "Nova Works"},
        {"  Nova Works  ", "Company 4", "Nova Works"},
        {"   ", "Company 4", ""},
        {"", "Company 4", ""},
        {"Nova \"Works\"", "Company 4", "Nova Works"},
        {"Nova\r\nWorks\tLtd", "Company 4", "Nova  Works Ltd"},
        {"123456789012345678901234", "Company 4", "12345678901234567890"},
        {"abcdefghijklmnopqrs tuv", "Company 4", "abcdefghijklmnopqrs"},  // the cut leaves no blank behind
        {"Åkerö Ångström Örebro Ltd", "Company 4", "Åkerö Ångström Örebr"},  // characters, not bytes
        // A longer name from the city file may stay as long as it is.
        {"Pellow, Marsh & Sons Cleaning", "Pellow, Marsh & Sons Cleaning", "Pellow, Marsh & Sons Cleaning"},
        {"Pellow, Marsh & Sons Cleaning Ltd", "Pellow, Marsh & Sons Cleaning", "Pellow, Marsh & Sons Cleaning"},
    };
    for (const Case& c : cases) EXPECT_EQ(Company_name_entry(c.text, c.current), c.expected) << c.text;
}

class SitePurchase : public SitesTest {
protected:
    // Company 4 lies in group 2, so its site is priced 1,000,000 × 3 and the deposit is 2,400,000.
    SitePurchase() {
        g.CurrentCompany = 4;  // service group 2: site price 3,000,000, deposit 2,400,000
        g.PlayerSquare[1] = 8;
    }
    // Pay_or_borrow, the share rise, Apply_price_change.
    void Script_purchase(float rating_draw) { random.push({rating_draw, 0.5f, 0.0f, 0.0f}); }
};

TEST_F(SitePurchase, TheOfferShowsPriceDepositAndQuestion) {
    Give_cash(1, 5'000'000);
    // Queues a refusal as the answer to the offer; the second member holds the name given with the
    // answer.
    table.site_offer_answers.push_back({false, {}});

    Land_on_free_site(engine);

    ASSERT_EQ(table.site_offers.size(), 1u);
    const SiteOffer& o = table.site_offers[0];
    EXPECT_EQ(o.seat, 1);
    EXPECT_EQ(o.company, 4);
    EXPECT_FALSE(o.computer);
    EXPECT_TRUE(o.service);
    EXPECT_TRUE(o.can_pay_deposit);
    // Amounts are shown with a dollar sign and thousands separators.
    EXPECT_EQ(o.offer_text, "The site with its company\nCompany 4  (4)\ncosts $3,000,000.");
    EXPECT_EQ(o.condition_text, "Buying condition: 80% of purchase\n($2,400,000) in deposit.");
    EXPECT_EQ(o.question_text, "Would Anna like to\nbuy the site and its company?");
    EXPECT_EQ(o.business_text,
              "The stock market listed service company Company 4 is conducting its business on your recently "
              "purchased site. As the new owner you may change the company name if you like.");
    EXPECT_EQ(o.company_name, "Company 4");
    EXPECT_EQ(o.name_limit, 20);
    EXPECT_EQ(o.computer_delay_ms, 4000);
}

TEST_F(SitePurchase, ATradingCompanyIsOfferedAsSuch) {
    g.CurrentCompany = 7;
    Give_cash(1, 5'000'000);
    table.site_offer_answers.push_back({false, {}});
    Land_on_free_site(engine);
    ASSERT_EQ(table.site_offers.size(), 1u);
    EXPECT_FALSE(table.site_offers[0].service);
    EXPECT_EQ(table.site_offers[0].business_text.rfind("The stock market listed trading company Company 7 is", 0), 0u);
}

// A refusal leaves cash and ownership untouched, takes no draw and asks for no owner redraw.
TEST_F(SitePurchase, NoLeavesTheSiteUnownedWithoutADraw) {
    Give_cash(1, 5'000'000);
    table.site_offer_answers.push_back({false, {}});

    Land_on_free_site(engine);

    EXPECT_EQ(g.CompanyOwner[4], 0);
    EXPECT_EQ(g.Cash[1], Money(5'000'000));
    EXPECT_EQ(g.SitesOwned[1], 0);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_TRUE(table.redrawn_site_owners.empty());
}

// Cash pays all 3,000,000, and rating draw 0.0 keeps the rating. With r 0.5 the change is 6 +
// Int(3) = 9, and the ask price moves by the same 9 plus one spread step.
TEST_F(SitePurchase, YesPaysTakesTheSiteAndLiftsTheSharePrice) {
    Give_cash(1, 5'000'000);
    table.site_offer_answers.push_back({true, "Company 4"});
    Script_purchase(0.0f);

    Land_on_free_site(engine);

    EXPECT_EQ(g.CompanyOwner[4], 1);
    EXPECT_EQ(g.CompanyName[4], "Company 4");
    EXPECT_EQ(g.Cash[1], Money(2'000'000));
    EXPECT_EQ(g.Loans[1], Money());
    EXPECT_EQ(g.SitesOwned[1], 1);
    EXPECT_EQ(g.SitesValue[1], Money(3'000'000));
    EXPECT_EQ(g.NetWorth[1], Money(5'000'000)) << "cash became a site";
    EXPECT_EQ(g.NetWorth[1], Net_worth_of(g, 1));
    // Int(200 / 100 × 3) + Int(0.5 × 4 + 1) = 6 + 3.
    EXPECT_EQ(g.PriceChange[4], Money(9));
    EXPECT_EQ(g.SharePrice[4], Money(209));
    EXPECT_EQ(g.AskPrice[4], Money(220));  // 210 + 9 + a spread step of 1
    EXPECT_EQ(table.redrawn_site_owners, std::vector<int>{4});
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(SitePurchase, TheBuyerMayRenameTheCompany) {
    Give_cash(1, 5'000'000);
    // Trimming, dropping the quotes and turning the newline into a blank yield "Nova Works Ltd".
    table.site_offer_answers.push_back({true, "  Nova \"Works\"\nLtd  "});
    Script_purchase(0.0f);

    Land_on_free_site(engine);

    EXPECT_EQ(g.CompanyName[4], "Nova Works Ltd");
    EXPECT_EQ(g.CompanyOwner[4], 1);
}

TEST_F(SitePurchase, AnEmptyNameKeepsTheOldOne) {
    Give_cash(1, 5'000'000);
    // Entry returns an empty name here, and the purchase then keeps "Company 4".
    table.site_offer_answers.push_back({true, "   "});
    Script_purchase(0.0f);
    Land_on_free_site(engine);
    EXPECT_EQ(g.CompanyName[4], "Company 4");
}

// Cash is one below the 2,400,000 deposit. No answer is queued, so asking the question would find
// nothing to take.
TEST_F(SitePurchase, WithoutTheDepositOnlyTheRefusalIsShown) {
    Give_cash(1, 2'399'999);

    Land_on_free_site(engine);  // no answer queued: none may be asked

    ASSERT_EQ(table.site_offers.size(), 1u);
    EXPECT_FALSE(table.site_offers[0].can_pay_deposit);
    EXPECT_EQ(table.site_offers[0].refusal_text,
              "Anna doesn't have enough cash for the deposit and can't buy the site and its company!");
    EXPECT_EQ(table.site_offers[0].computer_delay_ms, 3000);
    EXPECT_EQ(g.CompanyOwner[4], 0);
    EXPECT_EQ(Draws(), 0u);
}

// The whole 2,400,000 of cash goes and 600,000 is borrowed. Draw 0.66 exceeds the purchase odds'
// 0.65 for borrowing. Net worth is 3,000,000 for the site minus 600,000 in loans.
TEST_F(SitePurchase, CashOfExactlyTheDepositBuysAndBorrowsTheRest) {
    Give_cash(1, 2'400'000);
    table.site_offer_answers.push_back({true, "Company 4"});
    Script_purchase(0.66f);  // the rating falls after borrowing

    Land_on_free_site(engine);

    EXPECT_EQ(g.CompanyOwner[4], 1);
    EXPECT_EQ(g.Cash[1], Money());
    EXPECT_EQ(g.Loans[1], Money(600'000));
    EXPECT_EQ(g.NetWorth[1], Money(2'400'000));
    EXPECT_EQ(g.NetWorth[1], Net_worth_of(g, 1));
    EXPECT_EQ(g.CreditRating[1], 4);
    EXPECT_EQ(Log(), "Anna´s credit ratio has decreased to:  B\n");
}

TEST_F(SitePurchase, AnOwnedSiteIsNotOffered) {
    Own(2, 4);
    Give_cash(1, 5'000'000);
    Land_on_free_site(engine);
    EXPECT_TRUE(table.site_offers.empty());
}

// The net worth is set after Give_cash so that it is 25,000,000. With no sites of its own, seat 3
// buys on draw 0.0, as in the "fewer than 13 of its own" decision case. The four settlement draws
// follow.
TEST_F(SitePurchase, AComputerSeatDecidesAndKeepsTheName) {
    g.CurrentPlayer = 3;
    g.PlayerKind[3] = Computer;
    g.CurrentCompany = 1;  // site price 2,000,000
    Give_cash(3, 7'000'000);
    g.NetWorth[3] = Money(25'000'000);
    random.push(0.0f);  // the decision: rich, few sites of its own
    random.push({0.0f, 0.5f, 0.0f, 0.0f});

    Land_on_free_site(engine);

    ASSERT_EQ(table.site_offers.size(), 1u);
    const SiteOffer& o = table.site_offers[0];
    EXPECT_TRUE(o.computer);
    EXPECT_TRUE(o.computer_buys);
    EXPECT_EQ(o.computer_text, "Robo has bought the site with its company!");
    EXPECT_EQ(o.computer_delay_ms, 4000);
    EXPECT_EQ(g.CompanyOwner[1], 3);
    EXPECT_EQ(g.CompanyName[1], "Company 1");
    // Group 1's site costs 2,000,000, all of it paid from 7,000,000 in cash.
    EXPECT_EQ(g.Cash[3], Money(5'000'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// This matches the decision case for company 26 at 90,000,000. Only the single decision draw is
// taken, and no settlement follows.
TEST_F(SitePurchase, AComputerSeatThatDeclinesBuysNothing) {
    g.CurrentPlayer = 3;
    g.PlayerKind[3] = Computer;
    g.CurrentCompany = 26;  // a dear site for a seat worth 90,000,000
    Give_cash(3, 10'000'000);
    g.NetWorth[3] = Money(90'000'000);
    random.push(0.9f);

    Land_on_free_site(engine);

    ASSERT_EQ(table.site_offers.size(), 1u);
    EXPECT_FALSE(table.site_offers[0].computer_buys);
    EXPECT_EQ(table.site_offers[0].computer_text, "Robo chose not to buy the company with its company.");
    EXPECT_EQ(g.CompanyOwner[26], 0);
    EXPECT_EQ(random.remaining(), 0u);
}

// Company 4's deposit of 2,400,000 exceeds 100,000 in cash, so no decision draw is taken.
TEST_F(SitePurchase, AComputerSeatWithoutTheDepositIsNotAsked) {
    g.CurrentPlayer = 3;
    g.PlayerKind[3] = Computer;
    Give_cash(3, 100'000);
    Land_on_free_site(engine);
    ASSERT_EQ(table.site_offers.size(), 1u);
    EXPECT_FALSE(table.site_offers[0].can_pay_deposit);
    EXPECT_EQ(table.site_offers[0].computer_delay_ms, 3000);
    EXPECT_EQ(Draws(), 0u);
}

// The change is 3 percent of the price, truncated, plus Int(r × 4 + 1). At price 10, Int(0.3) = 0,
// so only the 1 remains.
TEST(SitePurchasePriceChange, RisesThreePercentPlusUpToTwo) {
    struct Case {
        std::int64_t price;
        float r;
        std::int64_t expected;
    } cases[] = {
        {200, 0.0f, 7},       // 6 + Int(1)
        {200, 0.5f, 9},       // 6 + Int(3)
        {200, 0.999f, 10},    // 6 + Int(4.996)
        {1'000, 0.25f, 36},   // 30 + Int(6)
        {10, 0.0f, 1},        // Int(0.3) + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(Site_purchase_price_change(Money::whole(c.price), c.r), Money::whole(c.expected)) << c.price;
}

// ---------------------------------------------------------------------------
// The computer seat's decision

struct DecisionCase {
    const char* what;
    int company;
    std::int64_t cash, worth, loans;
    int own, others;           // SitesOwned of the seat and of the other seats together
    std::vector<int> holding;  // companies of the group the seat already owns
    std::vector<float> draws;
    bool buys;
};
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.what; }

class ComputerPurchase : public SitesTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(ComputerPurchase, DecidesByTheRulesWithExactlyItsDraws) {
    const DecisionCase& c = GetParam();
    g.CurrentPlayer = 3;
    g.PlayerKind[3] = Computer;
    g.CurrentCompany = static_cast<std::int16_t>(c.company);
    // Every case prices its site at 1,000,000, so the deposit is always 800,000.
    g.SitePrice[c.company] = Money(1'000'000);  // deposit 800,000
    g.Cash[3] = Money::whole(c.cash);
    g.NetWorth[3] = Money::whole(c.worth);
    g.Loans[3] = Money::whole(c.loans);
    g.SitesOwned[3] = static_cast<std::int16_t>(c.own);
    // The other seats' site count is put on seat 1 alone.
    g.SitesOwned[1] = static_cast<std::int16_t>(c.others);
    // Seat 3 is set as owner of these companies, which turns the case into completing a group.
    for (int k : c.holding) g.CompanyOwner[k] = 3;
    for (float d : c.draws) random.push(d);

    // Dator_köpa_tomt returns the decision. The check on remaining() proves each case consumed
    // exactly its listed draws.
    EXPECT_EQ(Dator_köpa_tomt(engine), c.buys);
    EXPECT_EQ(random.remaining(), 0u);
}

constexpr std::int64_t M = 1'000'000;

// Cash must exceed the 800,000 deposit and the worth must exceed 3,000,000 before any draw. A seat
// already in the group takes a second draw: above 0.05 with two sites missing, and above 0.1 for
// trading with three missing. Completing group 7 buys company 26 at 90,000,000, where a lone buy
// is declined, but a debt ratio of 0.6 or more refuses it without a draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerPurchase,
    ::testing::Values(
        DecisionCase{"cash equal to the deposit declines", 1, 800'000, 25 * M, 0, 0, 0, {}, {}, false},
        DecisionCase{"a net worth of 3,000,000 declines", 1, 7 * M, 3 * M, 0, 0, 0, {}, {}, false},
        DecisionCase{"rich: a draw above 0.3", 1, 7 * M, 25 * M, 0, 13, 0, {}, {0.31f}, true},
        DecisionCase{"rich: draw 0.3 with 13 of its own", 1, 7 * M, 25 * M, 0, 13, 3, {}, {0.3f}, false},
        DecisionCase{"rich: fewer than 13 of its own", 1, 7 * M, 25 * M, 0, 12, 0, {}, {0.0f}, true},
        DecisionCase{"rich: more than 16 on the board", 1, 7 * M, 25 * M, 0, 13, 4, {}, {0.0f}, true},
        DecisionCase{"a debt ratio of exactly 0.5 is not below it", 1, 7 * M, 25 * M, 25 * M, 0, 0, {}, {}, false},
        DecisionCase{"comfortable: a draw above 0.5", 1, 4 * M, 15 * M, 0, 9, 0, {}, {0.51f}, true},
        DecisionCase{"comfortable: draw 0.5", 1, 4 * M, 15 * M, 0, 9, 0, {}, {0.5f}, false},
        DecisionCase{"comfortable: fewer than 9 of its own", 1, 4 * M, 15 * M, 0, 8, 0, {}, {0.0f}, true},
        DecisionCase{"wealthy: draw above 0.6, few of its own", 1, 2'500'000, 25 * M, 0, 6, 0, {}, {0.61f}, true},
        DecisionCase{"wealthy: draw above 0.6, 14 on the board", 1, 2'500'000, 25 * M, 0, 7, 7, {}, {0.61f}, false},
        DecisionCase{"wealthy: draw above 0.6, 15 on the board", 1, 2'500'000, 25 * M, 0, 7, 8, {}, {0.61f}, true},
        DecisionCase{"wealthy: draw 0.6", 1, 2'500'000, 25 * M, 0, 6, 0, {}, {0.6f}, false},
        DecisionCase{"modest, group 1: a draw above 0.2", 1, 1'500'000, 5 * M, 0, 6, 0, {}, {0.21f}, true},
        DecisionCase{"modest, group 1: draw 0.2", 1, 1'500'000, 5 * M, 0, 6, 0, {}, {0.2f}, false},
        DecisionCase{"modest, group 3 needs above 0.3", 7, 1'500'000, 5 * M, 0, 6, 0, {}, {0.25f}, false},
        DecisionCase{"modest, group 3: a draw above 0.3", 7, 1'500'000, 5 * M, 0, 6, 0, {}, {0.31f}, true},
        DecisionCase{"modest, company 15 needs above 0.7", 15, 1'500'000, 5 * M, 0, 6, 0, {}, {0.69f}, false},
        DecisionCase{"modest, company 15: a draw above 0.7", 15, 1'500'000, 5 * M, 0, 6, 0, {}, {0.71f}, true},
        DecisionCase{"modest, company 22 never", 22, 1'500'000, 5 * M, 0, 6, 0, {}, {0.99f}, false},
        DecisionCase{"modest with 7 of its own", 1, 1'500'000, 5 * M, 0, 7, 0, {}, {0.99f}, false},
        DecisionCase{"group 6 needs a worth of 30,000,000", 19, 7 * M, 25 * M, 0, 5, 5, {}, {0.9f}, false},
        DecisionCase{"group 6 with 10 on the board and 30,000,000", 19, 7 * M, 30 * M, 0, 5, 5, {}, {0.9f}, true},
        DecisionCase{"group 7 needs 15 on the board", 22, 7 * M, 60 * M, 0, 7, 7, {}, {0.9f}, false},
        DecisionCase{"company 26 at a worth of 90,000,000", 26, 10 * M, 90 * M, 0, 5, 0, {}, {0.9f}, false},
        DecisionCase{"company 26 at 100,000,000 and 17 on the board", 26, 10 * M, 100 * M, 0, 9, 8, {}, {0.9f},
                     true},
        DecisionCase{"company 26 completing the group", 26, 10 * M, 90 * M, 0, 5, 0, {25, 27, 28}, {0.9f}, true},
        DecisionCase{"two missing: a draw above 0.05", 2, 4 * M, 15 * M, 0, 9, 0, {1}, {0.5f, 0.06f}, true},
        DecisionCase{"two missing: draw 0.05", 2, 4 * M, 15 * M, 0, 9, 0, {1}, {0.5f, 0.05f}, false},
        DecisionCase{"trading, three missing: a draw above 0.1", 8, 4 * M, 15 * M, 0, 9, 0, {7}, {0.5f, 0.11f},
                     true},
        DecisionCase{"trading, three missing: draw 0.1", 8, 4 * M, 15 * M, 0, 9, 0, {7}, {0.5f, 0.1f}, false},
        DecisionCase{"completing needs a debt ratio below 0.6", 26, 10 * M, 40 * M, 60 * M, 5, 0, {25, 27, 28},
                     {}, false}));

}  // namespace
}  // namespace vm::testing
