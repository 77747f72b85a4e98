// The dice game 21: the prize plan by wealth, the throws and their cup
// animation, a person's choices, the computer's strategy, prizes and the fine.
#include <gtest/gtest.h>

#include <vector>

#include "squares/dice21.h"
#include "squares/squares.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// The factor is the summed net worth over PlayerCount, so a seat worth 0 still lowers the average.
// It steps 1, 10, 100, 500, 2500 strictly above 100,000,000, 1,000,000,000, 10,000,000,000 and
// 100,000,000,000. For example 3,000,000,000 / 3 is exactly 1,000,000,000 and stays at 10, while
// 3,000,000,001 / 3 goes to 100. A negative sum gives 1.
TEST(Dice21PrizeFactor, GrowsWithTheAverageNetWorth) {
    struct Case {
        std::int64_t nw1, nw2, nw3;
        int players;
        std::int64_t f;
    } cases[] = {
        {100'000'000, 100'000'000, 0, 2, 1},   // exactly 100,000,000 is not above
        {100'000'001, 100'000'000, 0, 2, 10},  // 100,000,000.50
        {300'000'000, 0, 0, 3, 1},             // a seat without net worth still counts
        {3'000'000'000, 0, 0, 3, 10},
        {3'000'000'001, 0, 0, 3, 100},         // 1,000,000,000.33
        {20'000'000'001, 0, 0, 2, 500},
        {200'000'000'002, 0, 0, 2, 2500},
        {-5'000'000, 1'000'000, 0, 2, 1},
    };
    for (const Case& c : cases) {
        // A fresh Game per case, so no seat's net worth carries over from the previous case.
        Game g;
        g.NetWorth[1] = Money::whole(c.nw1);
        g.NetWorth[2] = Money::whole(c.nw2);
        g.NetWorth[3] = Money::whole(c.nw3);
        g.PlayerCount = static_cast<std::int16_t>(c.players);
        EXPECT_EQ(Dice21_prize_factor(g), c.f) << c.nw1 << " + " << c.nw2 << " + " << c.nw3 << " / " << c.players;
    }
}

// With PlayerCount 0 the result 10 matches taking the whole 500,000,000 as the average, where the
// chance scale instead falls back to 1.
TEST(Dice21PrizeFactor, NoPlayerCountIsNoDivisionByZero) {
    Game g;
    g.NetWorth[1] = Money(500'000'000);
    g.PlayerCount = 0;
    EXPECT_EQ(Dice21_prize_factor(g), 10);
}

// Base plan at factor 1: below 17 nothing, then 100,000, 200,000, 400,000, 800,000 and 2,000,000
// for 17 to 21. Any total over 21 costs a flat 400,000. Each amount is multiplied by the factor,
// so 21 at 2500 is 5,000,000,000.
TEST(Dice21Result, PlanAmountsTimesTheFactor) {
    struct Case {
        int total;
        std::int64_t f, result;
    } cases[] = {
        {0, 1, 0},          {16, 1, 0},          {17, 1, 100'000},      {18, 1, 200'000},
        {19, 1, 400'000},   {20, 1, 800'000},    {21, 1, 2'000'000},    {22, 1, -400'000},
        {27, 1, -400'000},  {17, 10, 1'000'000}, {21, 100, 200'000'000}, {26, 500, -200'000'000},
        {21, 2500, 5'000'000'000},
    };
    for (const Case& c : cases) EXPECT_EQ(Dice21_result(c.total, c.f), Money::whole(c.result)) << c.total << " × " << c.f;
}

// Dice21_plan(10, 0) shows ten times the base amounts. The fine row shows the 4,000,000 without a
// sign, and the below-17 row has no amount.
TEST(Dice21Plan, AmountsFormattedAndTheTotalsRowsMarked) {
    auto plan = Dice21_plan(10, 0);
    const char* totals[] = {"17", "18", "19", "20", "21", "over 21", "below 17"};
    const char* amounts[] = {"$1,000,000", "$2,000,000", "$4,000,000", "$8,000,000", "$20,000,000", "$4,000,000", ""};
    for (int row = 0; row < Dice21Rows; ++row) {
        EXPECT_EQ(plan[row].total, totals[row]);
        EXPECT_EQ(plan[row].amount, amounts[row]);
        EXPECT_EQ(plan[row].mark, PlanMark::None) << "nothing is marked before the first throw";
    }

    // The row of the current total is Red and the rows beneath it are PaleRed. The below-17 row is
    // Red while the total is under 17 and PaleRed from 17 on.
    constexpr PlanMark N = PlanMark::None, R = PlanMark::Red, P = PlanMark::PaleRed;
    struct Case {
        int total;
        std::array<PlanMark, Dice21Rows> marks;  // 17, 18, 19, 20, 21, over 21, below 17
    } cases[] = {
        {4, {N, N, N, N, N, N, R}},
        {16, {N, N, N, N, N, N, R}},
        {17, {R, N, N, N, N, N, P}},
        {19, {P, P, R, N, N, N, P}},
        {21, {P, P, P, P, R, N, P}},
        {23, {P, P, P, P, P, R, P}},
    };
    for (const Case& c : cases) {
        auto marked = Dice21_plan(1, c.total);
        for (int row = 0; row < Dice21Rows; ++row) EXPECT_EQ(marked[row].mark, c.marks[row]) << "total " << c.total << " row " << row;
    }
}

// Anna (Person, to play) against Lukas (Computer), each with 1,000,000 cash and rating 5.
class Dice21Test : public EngineTest {
protected:
    Dice21Test() {
        g.LastSeat = 2;
        g.PlayerCount = 2;
        g.CurrentPlayer = 1;
        g.PlayerKind[1] = Person;
        g.PlayerName[1] = "Anna";
        g.PlayerKind[2] = Computer;
        g.PlayerName[2] = "Lukas";
        for (int seat = 1; seat <= 2; ++seat) {
            g.Cash[seat] = Money(1'000'000);
            g.NetWorth[seat] = Money(10'000'000);  // wealth level 10,000,000: f = 1
            g.CreditRating[seat] = 5;
        }
    }
    // The 20 draws of one throw whose die shows `face`.
    void Script_throw(int face, float sound = 0.1f, float pause = 0.5f) {
        random.push(sound);
        for (int i = 0; i < 5; ++i) random.push({Draw_for(4, 1, 6), 0.0f, 0.5f});
        random.push(pause);
        random.push({Draw_for(face, 1, 6), 0.99f, 0.0f});
    }
    // A person's whole game: throws these faces, then stops.
    void Person_plays(const std::vector<int>& faces) {
        for (int face : faces) {
            table.dice21_answers.push_back(true);
            Script_throw(face);
        }
        table.dice21_answers.push_back(false);
    }
};

// The five animation steps show their face on every fourth tick from 0 to 16, and the thrown face
// lands on tick 26. At a total of 12 with pause 0.5 the suspense tick waits 300 + 0.5 × 300 = 450
// ms.
TEST_F(Dice21Test, CupAnimationShowsFacesAtItsTicksAndEndsOnTheThrow) {
    Script_throw(3, 0.7f, 0.5f);
    Dice21Throw t = Dice21_throw_cup(engine, 12);

    EXPECT_EQ(t.sound, 12);
    EXPECT_EQ(t.die, 3);
    for (int n = 0; n < Dice21CupFrameCount; ++n) EXPECT_EQ(t.ticks[n].cup, Dice21CupFrames[n]) << n;
    std::vector<int> face_ticks;
    for (int n = 0; n < Dice21CupFrameCount; ++n)
        if (t.ticks[n].face != 0) face_ticks.push_back(n);
    EXPECT_EQ(face_ticks, (std::vector<int>{0, 4, 8, 12, 16, 26}));
    EXPECT_EQ(t.ticks[16].face, 4);
    EXPECT_EQ(t.ticks[26].face, 3);
    EXPECT_EQ(t.ticks[26].left, 1);
    EXPECT_EQ(t.ticks[26].top, -5);
    EXPECT_EQ(t.ticks[0].top, 0);
    // 16 ms, slower from tick 17, the suspense, faster from tick 27.
    EXPECT_EQ(t.ticks[0].delay_ms, 16);
    EXPECT_EQ(t.ticks[16].delay_ms, 16);
    EXPECT_EQ(t.ticks[17].delay_ms, 44);
    EXPECT_EQ(t.ticks[24].delay_ms, 58);
    EXPECT_EQ(t.ticks[25].delay_ms, 450);
    EXPECT_EQ(t.ticks[26].delay_ms, 62);
    EXPECT_EQ(t.ticks[27].delay_ms, 33);
    EXPECT_EQ(t.ticks[30].delay_ms, 25);
    EXPECT_EQ(random.remaining(), 0u);
}

// The cases fit 300 + Int(pause × 300) ms up to a total of 17, and 600 + Int(pause × 500) ms from
// 18. For example 0.999 at 20 gives 600 + 499 = 1099.
TEST_F(Dice21Test, SuspenseIsLongerAbove17) {
    struct Case {
        int total_before;
        float pause;
        int ms;
    } cases[] = {{0, 0.0f, 300}, {17, 0.999f, 599}, {18, 0.0f, 600}, {20, 0.999f, 1099}};
    for (const Case& c : cases) {
        Script_throw(1, 0.1f, c.pause);
        EXPECT_EQ(Dice21_throw_cup(engine, c.total_before).ticks[Dice21SuspenseTick].delay_ms, c.ms) << c.total_before;
    }
}

// 6 + 6 + 5 = 17 pays 100,000 at factor 1. One view comes before the first throw and one after
// each throw, giving four. Places count from 0, so the third die sits at place 2.
TEST_F(Dice21Test, PersonThrowsUntilStoppingAndWinsThePlansPrize) {
    Person_plays({6, 6, 5});

    Play_dice_21(engine);

    ASSERT_EQ(table.dice21_views.size(), 4u);
    const Dice21View& first = table.dice21_views[0];
    EXPECT_EQ(first.name, "Anna");
    EXPECT_FALSE(first.computer);
    EXPECT_EQ(first.total, 0);
    EXPECT_EQ(first.total_text, "");
    EXPECT_EQ(first.plan_heading, "Price plan");
    EXPECT_EQ(first.plan[Row17].amount, "$100,000");
    EXPECT_EQ(first.plan[Row17].mark, PlanMark::None);
    EXPECT_TRUE(first.can_throw);
    EXPECT_TRUE(first.can_stop);

    const Dice21View& last = table.dice21_views[3];
    EXPECT_EQ(last.dice, (std::array<int, Dice21Places>{6, 6, 5, 0, 0, 0, 0}));
    EXPECT_EQ(last.total, 17);
    EXPECT_EQ(last.total_text, "17");
    EXPECT_EQ(last.plan[Row17].mark, PlanMark::Red);
    EXPECT_TRUE(last.can_throw);

    ASSERT_EQ(table.dice21_throws.size(), 3u);
    EXPECT_EQ(table.dice21_throws[2].die, 5);
    EXPECT_EQ(table.dice21_throws[2].place, 2);
    EXPECT_EQ(g.Cash[1], Money(1'100'000));
    EXPECT_EQ(g.NetWorth[1], Money(10'100'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// A stop at 16 is in the below-17 row, which pays and charges nothing.
TEST_F(Dice21Test, StoppingBelow17PaysNothing) {
    Person_plays({6, 6, 4});
    Play_dice_21(engine);
    EXPECT_EQ(g.Cash[1], Money(1'000'000));
    EXPECT_EQ(g.NetWorth[1], Money(10'000'000));
    EXPECT_EQ(g.Loans[1], Money(0));
}

// Stopping at once gives the single opening view, and no draw is consumed.
TEST_F(Dice21Test, PersonCanStopBeforeThrowing) {
    table.dice21_answers.push_back(false);
    Play_dice_21(engine);
    EXPECT_EQ(table.dice21_views.size(), 1u);
    EXPECT_TRUE(table.dice21_throws.empty());
    EXPECT_EQ(g.Cash[1], Money(1'000'000));
}

// 6 + 6 + 6 + 3 = 21 pays 2,000,000. The view at 21 disables the cup, so the fifth true answer
// ends the game without taking draws.
TEST_F(Dice21Test, At21TheCupIsDisabledAndAThrowAnswerStops) {
    for (int face : {6, 6, 6, 3}) {
        table.dice21_answers.push_back(true);
        Script_throw(face);
    }
    table.dice21_answers.push_back(true);  // the window cannot throw any more

    Play_dice_21(engine);

    ASSERT_EQ(table.dice21_views.size(), 5u);
    EXPECT_FALSE(table.dice21_views[4].can_throw);
    EXPECT_EQ(table.dice21_throws.size(), 4u);
    EXPECT_EQ(g.Cash[1], Money(3'000'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// The average of 125,000,000 gives factor 10. A stop at 20 then earns 10 × 800,000 = 8,000,000,
// added to both cash and net worth.
TEST_F(Dice21Test, PrizeScalesWithTheWealthLevel) {
    g.NetWorth[1] = Money(150'000'000);
    g.NetWorth[2] = Money(100'000'000);  // average 125,000,000: f = 10
    Person_plays({6, 6, 6, 2});
    Play_dice_21(engine);
    EXPECT_EQ(table.dice21_views[0].plan[Row20].amount, "$8,000,000");
    EXPECT_EQ(g.Cash[1], Money(9'000'000));
    EXPECT_EQ(g.NetWorth[1], Money(158'000'000));
}

// The dice row has Dice21Places slots. Throws seven and eight share place 6 and the 4 overwrites
// the 3, but the total 16 still counts all eight faces.
TEST_F(Dice21Test, FromTheSeventhThrowTheLastPlaceIsReused) {
    Person_plays({1, 2, 1, 2, 1, 2, 3, 4});
    Play_dice_21(engine);
    ASSERT_EQ(table.dice21_throws.size(), 8u);
    EXPECT_EQ(table.dice21_throws[6].place, 6);
    EXPECT_EQ(table.dice21_throws[7].place, 6);
    EXPECT_EQ(table.dice21_views.back().dice, (std::array<int, Dice21Places>{1, 2, 1, 2, 1, 2, 4}));
    EXPECT_EQ(table.dice21_views.back().total, 16);
}

// A total of 26 incurs the flat 400,000 fine at factor 1, taken from cash or borrowed past it, and
// net worth is 9,600,000 either way. The rating draw is queued after all the throws. Paid from
// cash, 0.95 keeps rating 5 and 0.96 raises it. Borrowed, 0.6 keeps it and 0.61 lowers it.
TEST_F(Dice21Test, OverTwentyOneTheFineIsPaidOrBorrowed) {
    struct Case {
        const char* what;
        int cash;
        float rating_draw;
        int cash_after, loans_after, rating_after;
        const char* log;
    } cases[] = {
        {"paid from cash", 1'000'000, 0.95f, 600'000, 0, 5, ""},
        {"paid from cash, rating up", 1'000'000, 0.96f, 600'000, 0, 6, "Anna´s credit ratio has increased to:  BBB"},
        {"borrowed", 100'000, 0.6f, 0, 300'000, 5, ""},
        {"borrowed, rating down", 100'000, 0.61f, 0, 300'000, 4, "Anna´s credit ratio has decreased to:  B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.Cash[1] = Money(c.cash);
        g.Loans[1] = Money(0);
        g.NetWorth[1] = Money(10'000'000);
        g.CreditRating[1] = 5;
        // The log, the views and the player's figures are reset because the fixture persists
        // across the loop's cases.
        engine.log.Clear();
        table.dice21_views.clear();
        Person_plays({6, 6, 6, 2});
        // Replacing the final stop with true makes a fifth throw at 20, which the next
        // Script_throw scripts as a 6.
        table.dice21_answers.back() = true;  // at 20 throw again: 26
        Script_throw(6);
        table.dice21_answers.push_back(true);  // ignored: the cup is disabled
        random.push(c.rating_draw);

        Play_dice_21(engine);

        EXPECT_FALSE(table.dice21_views.back().can_throw);
        EXPECT_EQ(table.dice21_views.back().total, 26);
        EXPECT_EQ(table.dice21_views.back().plan[RowOver21].mark, PlanMark::Red);
        EXPECT_EQ(g.Cash[1], Money(c.cash_after));
        EXPECT_EQ(g.Loans[1], Money(c.loans_after));
        EXPECT_EQ(g.NetWorth[1], Money(9'600'000));
        EXPECT_EQ(g.CreditRating[1], c.rating_after);
        EXPECT_NE(engine.log.text().find(c.log), std::string::npos) << engine.log.text();
        // An unchanged rating must leave the log empty. A changed one writes only the expected
        // line.
        EXPECT_EQ(engine.log.text().empty(), *c.log == '\0');
        EXPECT_EQ(random.remaining(), 0u);
    }
}

// The computer's strategy, step by step: a throw of a face, or its choice
// draw at 17 and 18. The script must match exactly: a draw taken at the wrong
// moment makes the script run out or leaves draws unused.
struct ComputerStep {
    bool is_throw;
    float value;  // the face of a throw, or the choice draw
};
// A throw step becomes Script_throw of that face; a choice step becomes a single pushed value.
ComputerStep Throw(int face) { return {true, static_cast<float>(face)}; }
ComputerStep Choice(float draw) { return {false, draw}; }

// Below 17 the computer throws without a choice draw. At 17 it throws again only when the draw is
// above 0.3, and at 18 only above 0.6. At 19 and 20 it stops without drawing. The first view waits
// 2,400 ms, and the later delays are listed per view.
TEST_F(Dice21Test, ComputerStrategy) {
    struct Case {
        const char* what;
        std::vector<ComputerStep> steps;
        int total;
        std::vector<int> decision_ms;
    } cases[] = {
        {"throws up to 16, again at 17 above 0.3, stops at 18 at 0.6",
         {Throw(6), Throw(6), Throw(5), Choice(0.31f), Throw(1), Choice(0.6f)}, 18, {2400, 500, 500, 500, 800}},
        {"stops at 17 at 0.3", {Throw(6), Throw(6), Throw(5), Choice(0.3f)}, 17, {2400, 500, 500, 500}},
        {"throws at 16 without a draw", {Throw(6), Throw(4), Throw(6), Throw(1), Choice(0.1f)}, 17, {2400, 500, 500, 500, 800}},
        {"throws again at 18 above 0.6, never at 19",
         {Throw(6), Throw(6), Throw(6), Choice(0.61f), Throw(1)}, 19, {2400, 500, 500, 500, 800}},
        {"never at 20", {Throw(6), Throw(6), Throw(6), Choice(0.9f), Throw(2)}, 20, {2400, 500, 500, 500, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lukas plays now. His cash is reset each case, since the previous prize stays in g.
        g.CurrentPlayer = 2;
        g.Cash[2] = Money(1'000'000);
        table.dice21_views.clear();
        for (const ComputerStep& s : c.steps) {
            if (s.is_throw)
                Script_throw(static_cast<int>(s.value));
            else
                random.push(s.value);
        }

        Play_dice_21(engine);

        EXPECT_EQ(random.remaining(), 0u);
        ASSERT_FALSE(table.dice21_views.empty());
        const Dice21View& last = table.dice21_views.back();
        EXPECT_EQ(last.total, c.total);
        EXPECT_FALSE(last.computer_throws);
        EXPECT_EQ(last.stop_press_ms, 2500);
        std::vector<int> delays;
        for (const Dice21View& v : table.dice21_views) {
            EXPECT_TRUE(v.computer);
            delays.push_back(v.decision_ms);
        }
        EXPECT_EQ(delays, c.decision_ms);
        // At factor 1 the prize is the plan amount for the final total.
        EXPECT_EQ(g.Cash[2], Money(1'000'000) + Dice21_result(c.total, 1));
    }
}

}  // namespace
}  // namespace vm::testing
