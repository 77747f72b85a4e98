// Insider tips: the kinds of news with their texts, the analysts' rating
// moves, the queue of pending news, the telegram maturing in the market move,
// and the insider window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/insider.h"
#include "market/stock_market.h"
#include "squares/squares.h"
#include "support/fixture.h"
#include "market_script.h"

namespace vm::testing {
namespace {

// Shorthand for Draw_for. Each call is the scripted draw that the code under test turns into v
// when it draws from lo..hi, so the cases below read as the values they produce rather than as raw
// fractions.
float D(int v, int lo, int hi) { return Draw_for(v, lo, hi); }

// Two seats (Anna a person, Bert a computer), PlayerCount 2, Anna to play.
// Company 5 "Vellmark Mills" ends in s, company 7 "Harbour Bank" does not;
// company 7 costs 200.
class InsiderNews : public EngineTest {
protected:
    // Arrays are indexed by seat from 1, so entry 0 is padding and seats 3 and 4 stay Out. Every
    // company gets a default name so that any company draw yields printable text. Company 7's
    // share price of 200 and ask of 201 feed the course-direction and purchase arithmetic further
    // down.
    InsiderNews() {
        g.LastSeat = 2;
        g.PlayerCount = 2;
        g.PlayerKind = {0, Person, Computer, Out, Out};
        g.PlayerName = {"", "Anna", "Bert", "", ""};
        g.CurrentPlayer = 1;
        g.NetWorth[1] = Money(50'000'000);
        for (int c = 1; c <= Companies; ++c) g.CompanyName[c] = "Co" + std::to_string(c);
        g.CompanyName[5] = "Vellmark Mills";
        g.CompanyName[7] = "Harbour Bank";
        g.SharePrice[7] = Money(200);
        g.AskPrice[7] = Money(201);
    }

    // The company and kind draws of a tip, then the rest.
    void Script(int company, int k, const std::vector<float>& rest) {
        // Company is drawn over 1..Companies and kind over 0..77. That is the same 78 kinds the
        // table test below walks.
        random.push(D(company, 1, Companies));
        random.push(D(k, 0, 77));
        for (float d : rest) random.push(d);
    }

    // Insider_news returns the slot index it filled. The returned reference points into
    // PendingNews and is read straight away by each caller.
    const NewsEvent& Draw_tip() {
        const int slot = Insider_news(engine);
        // This fails when a script is longer than the tip needs, so each case pins the exact count
        // of draws the tip takes.
        EXPECT_EQ(random.remaining(), 0u) << "draws left unused";
        return g.PendingNews[slot];
    }
};

// Any gap or overlap between the company table and the analyst table would leave a kind with no
// row or two rows. The failure message names the offending k.
TEST(InsiderKinds, EveryKindBelongsToExactlyOneRow) {
    for (int k = 0; k < 78; ++k) {
        int rows = 0;
        // The bool adds as 0 or 1, so rows counts how many ranges contain k.
        for (const CompanyNewsKind& r : CompanyNewsKinds) rows += k >= r.first && k <= r.last;
        for (const AnalystNewsKind& r : AnalystNewsKinds) rows += k >= r.first && k <= r.last;
        EXPECT_EQ(rows, 1) << "k = " << k;
    }
}

// ---------------------------------------------------------------------------
// Company news: one case per row, the draws after company and kind in the
// order Percent, R, r of the round, Odds, then the figures' noise.

struct CompanyCase {
    const char* name;
    // The kind draw that selects the table row.
    int k;
    int company;
    // When set, the test marks the company's CompanyKind as 1 before drawing, which selects the
    // services wording over the products wording.
    bool service;
    // Only the draws after the company and kind draws, which Script pushes itself.
    std::vector<float> draws;
    // Expected fields of the drawn NewsEvent. Percent is negative for bad-news rows, and turns
    // assume PlayerCount 2.
    int percent, odds, turns;
    const char* rumour;
    const char* telegram;
};

// Turns come out as R × PlayerCount + Int(r × PlayerCount). For example, quarter_report has R 5
// and r 0.75, giving 10 + Int(1.5) = 11, and annual_report gives 4 + Int(1.98) = 5.
// subsidiary_sold is the exception noted in its row. The two margin_down rows share kind 77 and
// differ only in the service flag.
const CompanyCase CompanyCases[] = {
    {"quarter_report", 2, 7, false, {D(15, 10, 20), D(5, 4, 8), 0.75f, D(60, 50, 80), 0.5f}, 15, 60, 11,
     "Harbour Bank (7) will present a much better quarter report than expected...",
     "Harbour Bank (7): Presents a strong quarter report.\nSales  15%\nResult  39%"},
    // Sales Round(18 / 4) = Round(4.5): the tie goes to the even 4.
    {"semi_annual_report", 4, 7, false, {D(18, 12, 24), D(3, 3, 6), 0.0f, D(40, 40, 80), 0.0f}, 18, 40, 6,
     "Harbour Bank (7) will be able to present a much stronger semi-annual report than expected...",
     "Harbour Bank (7): Presents a very strong semi-annual report.\nSales  4%\nResult  38%"},
    {"annual_report", 7, 7, false, {D(25, 15, 25), D(2, 2, 3), 0.99f, D(70, 40, 70), 0.5f}, 25, 70, 5,
     "Harbour Bank (7) will be able to present a much stronger annual report than expected...",
     "Harbour Bank (7): Presents a very strong annual report.\nSales  12%\nResult  64%"},
    {"trademark_climbs", 8, 7, false, {D(7, 2, 7), D(10, 3, 10), 0.0f, D(80, 60, 80), 0.99f, 0.0f}, 7, 80, 20,
     "Harbour Bank (7) has climbed 10 positions among the 100 most valuable trademarks...",
     "Harbour Bank (7): The company's trademark has climbed 9 positions among the 100 most valuable."},
    {"sales_revenue_name_in_s", 12, 5, false, {D(4, 3, 5), D(5, 5, 10), 0.0f, D(70, 70, 90), 0.5f, 0.0f}, 4, 70, 10,
     "Vellmark Mills\xC2\xB4 (5) sales revenue has increased by 23% during the last six months...",
     "Vellmark Mills (5): Presents a 22% increase in sales revenues."},
    {"sales_revenue", 17, 7, false, {D(4, 3, 5), D(5, 5, 10), 0.0f, D(70, 70, 90), 0.5f, 0.0f}, 4, 70, 10,
     "Harbour Bank\xC2\xB4s (7) sales revenue has increased by 23% during the last six months...",
     "Harbour Bank (7): Presents a 22% increase in sales revenues."},
    {"margin_up_service", 20, 7, true, {D(6, 5, 10), D(3, 3, 5), 0.0f, D(90, 80, 100), 0.0f, 0.99f}, 6, 90, 6,
     "Harbour Bank\xC2\xB4s (7) services market price has lately increased by 31% and should therefore be able to "
     "present a better net margin...",
     "Harbour Bank (7): The company's net margin on its services has increased with 2%."},
    {"margin_up_products", 24, 7, false, {D(6, 5, 10), D(3, 3, 5), 0.0f, D(90, 80, 100), 0.0f, 0.99f}, 6, 90, 6,
     "Harbour Bank\xC2\xB4s (7) products market price has increased by 31% and should therefore be able to present a "
     "better net margin...",
     "Harbour Bank (7): The company's net margin on its products has increased with 2%."},
    {"subsidiary_abroad", 27, 7, false, {D(20, 15, 25), D(2, 1, 3), 0.5f, D(50, 40, 60)}, 20, 50, 5,
     "A persistent rumor says that one of Harbour Bank\xC2\xB4s (7) subsidiaries will be bought by foreign investors...",
     "Harbour Bank (7): Subsidiary has profitably been sold to foreign investors."},
    // Matures within about one round: R + Int(r × PlayerCount), R not multiplied.
    {"subsidiary_sold", 31, 7, false, {D(40, 30, 50), D(2, 1, 2), 0.75f, D(22, 20, 25)}, 40, 22, 3,
     "A hot rumor within the financing world says a large company will by one of Harbour Bank\xC2\xB4s (7) fully owned "
     "subsidiaries...",
     "Harbour Bank (7): Subsidiary has been sold to an unknown larger company and generated a large profit."},
    // X = 50: Round(50 × 15 / 100) = 8 and Round(50 × 13 / 100) = Round(6.5) = 6 millions.
    {"great_order", 54, 7, false, {D(10, 10, 20), D(3, 3, 7), 0.0f, D(60, 60, 80), 0.99f, 0.5f}, 10, 60, 6,
     "Harbour Bank (7) has received a great order worth approx. $8,000,000...",
     "Harbour Bank (7): Has received a great order worth $6,000,000."},
    {"order", 57, 7, false, {D(3, 3, 7), D(4, 4, 10), 0.0f, D(70, 70, 90), 0.0f, 0.0f}, 3, 70, 8,
     "Harbour Bank (7) has received a order worth approx. $2,000,000...",
     "Harbour Bank (7): Has received a order worth $2,000,000."},
    {"personnel_cut", 60, 7, false, {D(9, 2, 9), D(3, 3, 10), 0.0f, D(70, 70, 90)}, 9, 70, 6,
     "Harbour Bank (7) is expected to cut an additional 18,000 in personnel, as a part in the ongoing efficiency "
     "program...",
     "Harbour Bank (7): Gives notice to 13,500 employees."},
    {"trademark_lost", 70, 5, false, {D(6, 5, 8), D(3, 3, 10), 0.0f, D(60, 60, 80), 0.0f, 0.99f}, -6, 60, 6,
     "Vellmark Mills\xC2\xB4 (5) has lost 8 positions among the 100 most valuable trademarks...",
     "Vellmark Mills (5): The company's trademark has lost 1 positions among the 100 most valuable."},
    {"weak_quarter", 71, 7, false, {D(20, 15, 25), D(4, 4, 8), 0.0f, D(40, 40, 70), 0.5f}, -20, 40, 8,
     "Harbour Bank (7) will present a weaker quarter report than expected...",
     "Harbour Bank (7): Presents a weaker quarter report than expected.\nSales  -20%\nResult  -48%"},
    {"weak_semi_annual", 72, 7, false, {D(18, 15, 30), D(3, 3, 6), 0.0f, D(30, 30, 60), 0.25f}, -18, 30, 6,
     "Harbour Bank (7) will present a much weaker semi-annual report than expected...",
     "Harbour Bank (7): Presents a much weaker semi-annual report than expected.\nSales  4%\nResult  -39%"},
    // Sales Round(-25 / 2) = Round(-12.5) = -12.
    {"worse_annual", 73, 7, false, {D(25, 21, 36), D(2, 2, 3), 0.0f, D(30, 30, 60), 0.0f}, -25, 30, 4,
     "Harbour Bank (7) will present a much worse annual report than expected...",
     "Harbour Bank (7): Presents a much worse annual report than expected.\nSales  -12%\nResult  -48%"},
    {"sales_down", 75, 5, false, {D(4, 4, 11), D(5, 5, 10), 0.0f, D(80, 70, 90), 0.5f, 0.0f}, -4, 80, 10,
     "Vellmark Mills\xC2\xB4 (5) sales have decreased by 17% during the last six months...",
     "Vellmark Mills (5): Sales have decreased by 18%."},
    {"margin_down_service", 77, 7, true, {D(10, 10, 20), D(5, 3, 5), 0.0f, D(100, 80, 100), 0.0f, 0.0f}, -10, 100, 10,
     "Harbour Bank\xC2\xB4s (7) services market price has lately decreased by 51% and should therefore be able to "
     "present a lower net margin....",
     "Harbour Bank (7): The company's net margin on its services has decreased with 12%."},
    {"margin_down_products", 77, 7, false, {D(10, 10, 20), D(5, 3, 5), 0.0f, D(100, 80, 100), 0.0f, 0.0f}, -10, 100,
     10,
     "Harbour Bank\xC2\xB4s (7) products market price has lately decreased by 51% and should therefore be able to "
     "present a lower net margin....",
     "Harbour Bank (7): The company's net margin on its products has decreased with 12%."},
};

// Combines the two-seat setup with one CompanyCase per instantiation.
class CompanyNews : public InsiderNews, public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(CompanyNews, DrawsItsRangesAndWritesItsTexts) {
    const CompanyCase& t = GetParam();
    if (t.service) g.CompanyKind[t.company] = 1;
    // The ratings are copied before the tip so the last check can show that company news leaves
    // every analyst rating as it was.
    const auto ratings = g.Recommendation;
    Script(t.company, t.k, t.draws);
    const NewsEvent& n = Draw_tip();
    EXPECT_EQ(n.Company, t.company);
    EXPECT_EQ(n.Percent, t.percent);
    EXPECT_EQ(n.Odds, t.odds);
    EXPECT_EQ(n.TurnsLeft, t.turns);
    EXPECT_EQ(n.RumourText, t.rumour);
    EXPECT_EQ(n.TelegramText, t.telegram);
    EXPECT_EQ(g.Recommendation, ratings) << "company news moves no rating";
}

// gtest needs each generated name to be unique and made of letters, digits and underscores, so
// every row's name must follow that.
INSTANTIATE_TEST_SUITE_P(Rows, CompanyNews, ::testing::ValuesIn(CompanyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ends of R's 4..8 range: 4 × 2 + Int(0 × 2) = 8, and 8 × 2 + Int(0.999 × 2) = 17. The second
// tip lands in a new slot because the first is still pending.
TEST_F(InsiderNews, AQuarterReportWaitsEightToSeventeenTurnsWithTwoPlayers) {
    Script(7, 0, {D(15, 10, 20), D(4, 4, 8), 0.0f, D(50, 50, 80), 0.5f});
    EXPECT_EQ(Draw_tip().TurnsLeft, 8);
    Script(7, 0, {D(15, 10, 20), D(8, 4, 8), 0.999f, D(50, 50, 80), 0.5f});
    EXPECT_EQ(Draw_tip().TurnsLeft, 17);
}

// ---------------------------------------------------------------------------
// Analyst news: the draws after company and kind are the step (moves not at
// the end of the scale), the Percent choice (cells with one) and value, the
// course direction's r and sign (analyst 1's moves), the zero draw, R, r of
// the round and Odds.

struct AnalystCase {
    const char* name;
    int k;
    // Analyst index 0..2; the texts show 0 as EQ Investment Group, 1 as Vellmark Bank and 2 as
    // Freeman Brothers Share Analysis.
    int analyst;
    // Rating on the scale 0..4, which the texts show as 'Sell', 'Decrease', 'Hold', 'Buy' and
    // 'Strong Buy'.
    int before;
    std::vector<float> draws;
    // The rating expected right after the tip is drawn.
    int after;
    // Percent is the value after any zeroing, so it can be 0 even when a value was drawn.
    int percent, odds, turns;
    const char* rumour;
    const char* telegram;
};

// Across these rows, step draws of 0.2 and below move two steps and 0.5 or more move one. A zero
// draw of 0.1 zeroes Percent, while 0.5 to 0.9 keep it. Turns follow the company rule, for example
// eq_up_by_one gives 2 × 2 + Int(0.5 × 2) = 5.
const AnalystCase AnalystCases[] = {
    {"eq_up_by_one", 34, 0, 2, {0.5f, 0.5f, D(12, 8, 20), 0.9f, D(2, 1, 3), 0.5f, D(90, 85, 95)}, 3, 12, 90, 5,
     "EQ Investment Group will soon upgrade its recommendation for Harbour Bank (7) from 'Hold' to 'Buy'...",
     "Harbour Bank (7): EQ Investment Group upgrades its recommendation from 'Hold' to 'Buy'."},
    {"eq_up_by_two_zeroed", 33, 0, 2, {0.2f, 0.5f, D(15, 10, 40), 0.1f, D(1, 1, 3), 0.0f, D(80, 75, 85)}, 4, 0, 80, 2,
     "EQ Investment Group will soon upgrade its recommendation for Harbour Bank (7) from 'Hold' to 'Strong Buy'...",
     "Harbour Bank (7): EQ Investment Group upgrades its recommendation from 'Hold' to 'Strong Buy'."},
    // From 'Buy' an up-move can only go one step, whatever the step draw.
    {"eq_up_from_buy_by_one", 35, 0, 3, {0.1f, 0.2f, D(30, 15, 45), 0.6f, D(1, 1, 3), 0.0f, D(85, 85, 95)}, 4, 30, 85,
     2, "EQ Investment Group will soon upgrade its recommendation for Harbour Bank (7) from 'Buy' to 'Strong Buy'...",
     "Harbour Bank (7): EQ Investment Group upgrades its recommendation from 'Buy' to 'Strong Buy'."},
    // At 'Strong Buy' an up-move repeats at the top: no step draw, rating stays 4.
    {"freeman_repeats_at_top", 40, 2, 4, {D(10, 5, 15), 0.9f, D(3, 1, 5), 0.0f, D(90, 80, 100)}, 4, 10, 90, 6,
     "Freeman Brothers Share Analysis will probably soon repeat its recommendation to 'Strong Buy' for Harbour Bank "
     "(7)...",
     "Harbour Bank (7): Freeman Brothers Share Analysis repeats its recommendation 'Strong Buy'."},
    // 'Hold' with a step draw of 0.05 falls by two to 'Sell'; the course
    // direction: s = Int(0.5 × -15 / 2) = -4, added: Round(200 × 0.81) = 162.
    {"bank_down_by_two", 66, 1, 2, {0.05f, D(15, 14, 19), 0.5f, 0.7f, 0.9f, D(5, 2, 9), 0.0f, D(45, 40, 50)}, 0, -15,
     45, 10,
     "Vellmark Bank will downgrade its recommendation for Harbour Bank (7) from 'Hold' to 'Sell' with a course "
     "direction on $162...",
     "Harbour Bank (7): Vellmark Bank downgrades its recommendation from 'Hold' to 'Sell'. Course direction $162."},
    // The course direction uses the drawn Percent though it is then zeroed:
    // s = Int(0.5 × 15 / 3) = 2, subtracted: Round(200 × 1.13) = 226.
    {"bank_up_by_one_zeroed", 37, 1, 3, {0.9f, D(15, 10, 20), 0.5f, 0.3f, 0.1f, D(2, 2, 7), 0.0f, D(55, 50, 60)}, 4, 0,
     55, 4,
     "Vellmark Bank will upgrade its recommendation for Harbour Bank (7) from 'Buy' to 'Strong Buy' with a course "
     "direction on $226...",
     "Harbour Bank (7): Vellmark Bank upgrades its recommendation from 'Buy' to 'Strong Buy'. Course direction $226."},
    {"bank_repeats_at_top", 38, 1, 4, {D(5, 3, 10), 0.9f, D(3, 2, 5), 0.0f, D(75, 60, 80)}, 4, 5, 75, 6,
     "Vellmark Bank will probably soon repeat its recommendation 'Strong Buy' for Harbour Bank (7)...",
     "Harbour Bank (7): Vellmark Bank repeats its recommendation 'Strong Buy'."},
    // A repeat kind at 'Strong Buy' uses the repeat row, not the top's.
    {"bank_repeats", 48, 1, 4, {D(12, 10, 19), 0.5f, D(2, 2, 5), 0.0f, D(70, 60, 80)}, 4, 12, 70, 4,
     "Vellmark Bank will soon repeat its recommendation 'Strong Buy' for Harbour Bank (7)...",
     "Harbour Bank (7): Vellmark Bank repeats its recommendation 'Strong Buy'."},
    {"eq_repeats_at_bottom", 63, 0, 0, {0.9f, D(5, 5, 20), 0.8f, D(1, 1, 3), 0.0f, D(100, 85, 100)}, 0, -5, 100, 2,
     "EQ Investment Group will soon repeat its recommendation 'Sell' for Harbour Bank (7)...",
     "Harbour Bank (7): EQ Investment Group repeats its recommendation 'Sell'."},
    // From 'Decrease' a down-move can only go one step.
    {"freeman_down_from_decrease", 67, 2, 1, {0.0f, D(10, 5, 20), 0.5f, D(6, 1, 6), 0.5f, D(65, 60, 70)}, 0, -10, 65,
     13,
     "Freeman Brothers Share Analysis will soon downgrade its recommendation for Harbour Bank (7) from 'Decrease' to "
     "'Sell'...",
     "Harbour Bank (7): Freeman Brothers Share Analysis downgrades its recommendation from 'Decrease' to 'Sell'."},
    {"freeman_up_by_two", 41, 2, 1, {0.1f, D(8, 5, 20), 0.9f, D(4, 1, 8), 0.0f, D(45, 40, 50)}, 3, 8, 45, 8,
     "Freeman Brothers Share Analysis will probably soon upgrade its recommendation to Harbour Bank (7) from "
     "'Decrease' to 'Buy'...",
     "Harbour Bank (7): Freeman Brothers Share Analysis upgrades its recommendation from 'Decrease' to 'Buy'."},
    // A rating beyond the scale (a damaged saved game) counts as 'Strong Buy'.
    {"damaged_rating_kept_on_the_scale", 36, 0, 7, {0.1f, D(5, 5, 20), 0.9f, D(1, 1, 3), 0.0f, D(85, 85, 100)}, 4, 5,
     85, 2, "EQ Investment Group will soon repeat its recommendation 'Strong Buy' for Harbour Bank (7)...",
     "Harbour Bank (7): EQ Investment Group repeats its recommendation 'Strong Buy'."},
};

// Combines the two-seat setup with one AnalystCase per instantiation.
class AnalystNews : public InsiderNews, public ::testing::WithParamInterface<AnalystCase> {};

TEST_P(AnalystNews, MovesTheRatingAtOnceWithinTheScale) {
    const AnalystCase& t = GetParam();
    // Recommendation holds std::int16_t, hence the cast. This also lets the damaged case store 7,
    // which is off the scale.
    g.Recommendation[7][t.analyst] = static_cast<std::int16_t>(t.before);
    Script(7, t.k, t.draws);
    const NewsEvent& n = Draw_tip();
    // The rating has already moved when Insider_news returns, long before the telegram matures.
    EXPECT_EQ(g.Recommendation[7][t.analyst], t.after);
    // Only the chosen analyst may move. The others must still read 2 ('Hold'), the value the
    // fixture starts them at.
    for (int a = 0; a < 3; ++a) {
        if (a != t.analyst) {
            EXPECT_EQ(g.Recommendation[7][a], 2) << "analyst " << a;
        }
    }
    EXPECT_EQ(n.Percent, t.percent);
    EXPECT_EQ(n.Odds, t.odds);
    EXPECT_EQ(n.TurnsLeft, t.turns);
    EXPECT_EQ(n.RumourText, t.rumour);
    EXPECT_EQ(n.TelegramText, t.telegram);
}

INSTANTIATE_TEST_SUITE_P(Moves, AnalystNews, ::testing::ValuesIn(AnalystCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The queue

// A personnel cut on company 7 (no text draws).
void Script_personnel_cut(ScriptedRandom& random) {
    // Drawn in order: company 7, kind 60, the lowest Percent of 2..9, R 3, r 0 and odds 70. With
    // two players that gives 3 × 2 = 6 turns.
    random.push({D(7, 1, Companies), D(60, 0, 77), D(2, 2, 9), D(3, 3, 10), 0.0f, D(70, 70, 90)});
}

// A slot counts as taken while its TurnsLeft is above 0. Slots 1 and 2 are taken, slot 3 is the
// first free one, and PendingNewsTop stays at its starting 30 because nothing needed to grow.
TEST_F(InsiderNews, ATipTakesTheFirstFreeSlot) {
    g.PendingNews[1].TurnsLeft = 4;
    g.PendingNews[2].TurnsLeft = 1;
    Script_personnel_cut(random);
    EXPECT_EQ(Insider_news(engine), 3);
    EXPECT_EQ(g.PendingNewsTop, 30);
    EXPECT_EQ(g.PendingNews[3].Company, 7);
}

// All 30 slots are busy, so the queue grows by ten to a top of 40. The vector holds 41 entries
// because index 0 is unused.
TEST_F(InsiderNews, AFullQueueGrowsByTenSlots) {
    for (int i = 1; i <= 30; ++i) {
        g.PendingNews[i].TurnsLeft = 5;
        g.PendingNews[i].Company = static_cast<std::int16_t>(i % Companies + 1);
    }
    Script_personnel_cut(random);
    EXPECT_EQ(Insider_news(engine), 31);
    EXPECT_EQ(g.PendingNewsTop, 40);
    ASSERT_EQ(g.PendingNews.size(), 41u);
    EXPECT_EQ(g.PendingNews[31].Company, 7);
    // 3 × 2 + Int(0 × 2) = 6 turns. The growth keeps the 30 older slots and starts the nine new
    // ones at 0, which means free.
    EXPECT_EQ(g.PendingNews[31].TurnsLeft, 6);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(g.PendingNews[i].TurnsLeft, 5) << i;
    for (int i = 32; i <= 40; ++i) EXPECT_EQ(g.PendingNews[i].TurnsLeft, 0) << i;

    // The next tip takes slot 32 without growing.
    Script_personnel_cut(random);
    EXPECT_EQ(Insider_news(engine), 32);
    EXPECT_EQ(g.PendingNewsTop, 40);
}

// At a top of 32760 the queue does not grow. Take_news_slot instead reuses the slot with the
// smallest TurnsLeft, here slot 1234 at 2 against 9 everywhere else.
TEST_F(InsiderNews, AQueueAtItsLargestReusesTheSlotDueFirst) {
    g.PendingNewsTop = 32760;
    g.PendingNews.assign(32761, NewsEvent{});
    for (int i = 1; i <= 32760; ++i) g.PendingNews[i].TurnsLeft = 9;
    g.PendingNews[1234].TurnsLeft = 2;
    EXPECT_EQ(Take_news_slot(g), 1234);
    EXPECT_EQ(g.PendingNewsTop, 32760);
}

// With PlayerCount 0 the formula gives 3 × 0 + Int(0 × 0) = 0, yet TurnsLeft comes out 1. A tip is
// kept at least one turn so its slot does not read as free.
TEST_F(InsiderNews, EvenWithoutPlayersATipKeepsItsSlot) {
    g.PlayerCount = 0;
    Script_personnel_cut(random);
    EXPECT_EQ(g.PendingNews[Insider_news(engine)].TurnsLeft, 1);
}

// ---------------------------------------------------------------------------
// Maturing in the market move

TEST_F(InsiderNews, TheTelegramMaturesInTheMarketMoveAndMovesThePrice) {
    // Every price, the history and the index are flattened to 100, so the only thing that can move
    // is the matured news on company 7.
    for (int c = 1; c <= Companies; ++c) {
        g.SharePrice[c] = g.PriceLow[c] = g.PriceHigh[c] = Money(100);
        g.AskPrice[c] = Money(101);
        for (auto& slot : g.PriceHistory) slot[c] = 100.0f;
    }
    for (auto& slot : g.PriceHistory) slot[0] = 1.0f;
    g.ExchangeIndex.fill(Money(100));
    g.TurnCount = 400;

    // A subsidiary sold, +40%, due in 2 turns, odds 25.
    Script(7, 31, {D(40, 30, 50), D(2, 1, 2), 0.0f, D(25, 20, 25)});
    const int slot = Insider_news(engine);
    ASSERT_EQ(g.PendingNews[slot].TurnsLeft, 2);

    // The first move uses an empty script. It only counts the tip down from 2 to 1, changes no
    // price and logs nothing.
    Push_move(random, g, {});
    Update_stock_market(engine);
    EXPECT_EQ(g.PendingNews[slot].TurnsLeft, 1);
    EXPECT_EQ(g.SharePrice[7], Money(100));
    EXPECT_TRUE(engine.log.runs().empty());

    // Comes true: Int(0 × 100 + 1) = 1 ≤ 25. The 40 dollars of news steer the
    // momentum (which makes no move here) and then move the price.
    Push_move(random, g, {.news = {0.0f}});
    Update_stock_market(engine);
    // The tip consumes exactly one news draw as it matures. Its TurnsLeft reaching 0 frees the
    // slot.
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(g.PendingNews[slot].TurnsLeft, 0);
    // 100 × (1 + 40 / 100) = 140, and PriceChange records the 40 difference. Company 6 shows that
    // other companies are untouched.
    EXPECT_EQ(g.SharePrice[7], Money(140));
    EXPECT_EQ(g.PriceChange[7], Money(40));
    EXPECT_EQ(g.SharePrice[6], Money(100));
    // The telegram header is indented by 19 spaces and preceded by a blank line, and the telegram
    // text follows on its own line.
    EXPECT_EQ(engine.log.text(),
              "\n" + std::string(19, ' ') +
                  "...::: Stock telegram :::...\nHarbour Bank (7): Subsidiary has been sold to an unknown larger "
                  "company and generated a large profit.\n");
}

// ---------------------------------------------------------------------------
// The insider window

// A tip of a personnel cut on company 7 with a good-news Percent of 9 and
// odds 70, due in 6 turns.
const std::vector<float> PersonnelDraws = {D(7, 1, Companies), D(60, 0, 77), D(9, 2, 9), D(3, 3, 10), 0.0f,
                                           D(70, 70, 90)};
// The rumour expected in every window test below. It matches the personnel_cut row's rumour
// because both use Percent 9.
constexpr const char* PersonnelRumour =
    "Harbour Bank (7) is expected to cut an additional 18,000 in personnel, as a part in the ongoing efficiency "
    "program...";

// Insider_tip draws a tip for the current player and records the window in table.insider_tips.
// Script_tip supplies only the tip's own draws, so a computer's trade needs its draws pushed
// separately.
class InsiderWindow : public InsiderNews {
protected:
    void Script_tip() {
        for (float d : PersonnelDraws) random.push(d);
    }
};

// Bert is a computer, so no other person can see the screen: there is no look-away request and the
// notice is empty. The tip fills slot 1 of the empty queue, and a person's tip writes nothing to
// the log.
TEST_F(InsiderWindow, APersonAloneSeesTheRumourAtOnce) {
    Script_tip();
    Insider_tip(engine);
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(table.insider_tips.size(), 1u);
    const auto& tip = table.insider_tips[0];
    EXPECT_EQ(tip.seat, 1);
    EXPECT_FALSE(tip.computer);
    EXPECT_FALSE(tip.look_away);
    EXPECT_EQ(tip.notice, "");
    EXPECT_EQ(tip.rumour, PersonnelRumour);
    EXPECT_EQ(tip.company, 7);
    EXPECT_EQ(g.PendingNews[1].Company, 7);
    EXPECT_TRUE(engine.log.runs().empty());
}

// With Bert also a person, the window asks the others to look away and names the current player,
// Anna, in the notice.
TEST_F(InsiderWindow, WithTwoPersonsTheOthersAreAskedToLookAway) {
    g.PlayerKind[2] = Person;
    Script_tip();
    Insider_tip(engine);
    ASSERT_EQ(table.insider_tips.size(), 1u);
    const auto& tip = table.insider_tips[0];
    EXPECT_TRUE(tip.look_away);
    EXPECT_EQ(tip.notice,
              "The following information is only available to Anna. You are asked to look away in the meantime.");
    EXPECT_EQ(tip.rumour, PersonnelRumour);
}

// Bert plays his own tip. The window is still recorded with the computer flag, its notice and a
// 2200 ms delay, and the four extra draws drive the purchase.
TEST_F(InsiderWindow, AComputerKeepsItsTipAndTradesOnIt) {
    g.CurrentPlayer = 2;
    g.Cash[2] = Money(5'234'567);
    g.NetWorth[2] = Money(6'000'000);
    Script_tip();
    // Handla_aktier: B, g = 0.4, the halving test (9 + 0 > 3 holds).
    random.push({0.5f, 0.5f, 0.5f, 0.5f});
    Insider_tip(engine);
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(table.insider_tips.size(), 1u);
    const auto& tip = table.insider_tips[0];
    EXPECT_TRUE(tip.computer);
    EXPECT_FALSE(tip.look_away);
    EXPECT_EQ(tip.notice, "This information is only available to  Bert and can't be seen by other players.");
    EXPECT_EQ(tip.computer_delay_ms, 2200);

    // A stake of 5,000,000 × 0.4 halved: Int(1,000,000 / 201) = 4,975 shares,
    // cut to 4,970.
    EXPECT_EQ(g.SharesHeld[2][7], Money(4970));
    // Cost 4,970 × 201 = 998,970. The further 9,990 matches 1% of that cost, 9,989.7, rounded up.
    EXPECT_EQ(g.Cash[2], Money(5'234'567 - 998'970 - 9'990));
    const std::string text =
        "Bert was given insider information and purchased 4,970 shares in ??? for a total amount of $998,970.";
    // The same line goes to the log and to the table's messages, each ending in a newline.
    EXPECT_EQ(engine.log.text(), text + "\n");
    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_EQ(table.messages[0].text, text + "\n");
}

// Two persons sit at seats 1 and 3 while the computer at seat 2 has the turn. The window therefore
// asks them to look away, and it names Bert.
TEST_F(InsiderWindow, AComputersTipStaysHiddenWhilePersonsPlay) {
    g.PlayerKind = {0, Person, Computer, Person, Out};
    g.LastSeat = 3;
    g.CurrentPlayer = 2;
    Script_tip();
    // Cash[2] is never set here, so the trade draws are consumed but buy nothing, and the log
    // stays empty.
    random.push({0.1f, 0.5f, 0.5f, 0.5f});  // B, g and the halving test; without cash no purchase
    Insider_tip(engine);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_TRUE(engine.log.runs().empty());
    const auto& tip = table.insider_tips.at(0);
    EXPECT_TRUE(tip.look_away);
    EXPECT_EQ(tip.notice,
              "The following information is only available to Bert. You are asked to look away in the meantime.");
}

}  // namespace
}  // namespace vm::testing
