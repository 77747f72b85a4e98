// The mayor election, the robbery, the salary negotiation and the lucky penny.
#include <gtest/gtest.h>

#include <string>

#include "core/format.h"
#include "squares/events.h"
#include "squares/squares.h"
#include "squares/event_fixture.h"

namespace vm::testing {
namespace {

// ---- the mayor election ----

class MayorElections : public EventSquareTest {};

// The election takes no draws. The text says re-elected only when g.Mayor was already seat 1, and
// in every case the hat list ends as seat 1 alone.
TEST_F(MayorElections, NewOrReElectedMayorTakesTheHat) {
    struct Case {
        int mayor_before;
        std::string text;
    } cases[] = {
        {0, "Anna has chosen to become the Mayor of Vellmark City!"},
        {2, "Anna has chosen to become the Mayor of Vellmark City!"},
        {1, "Anna has been re-elected to become the Mayor of Vellmark City!"},
    };
    for (const Case& c : cases) {
        // The tables are vectors that keep growing across the loop, so they are cleared per case.
        table.mayor_elections.clear();
        table.mayor_hats.clear();
        g.Mayor = static_cast<std::int16_t>(c.mayor_before);
        Mayor_election(engine);  // no draws

        ASSERT_EQ(table.mayor_elections.size(), 1u);
        EXPECT_EQ(table.mayor_elections[0].text, c.text);
        EXPECT_EQ(table.mayor_elections[0].bonus_text, "The mayor receives an additional 30% in salary!");
        EXPECT_EQ(g.Mayor, 1);
        EXPECT_EQ(table.mayor_hats, std::vector<int>{1});
    }
}

// ---- the robbery ----

class Robberies : public EventSquareTest {};

// A draw of 0.0 gives 10% and 0.95 gives 19%. 13% of 1,234,567.50 is 160,493.775, cut to 160,493
// whole dollars. 10% of 5 is 0.50, cut to 0, and a loss of 0 shows the empty-wallet line.
TEST_F(Robberies, LosesTenToNineteenPercentOfTheCash) {
    struct Case {
        Money cash;
        float draw;
        int percent;
        std::int64_t loss;
        std::string second_line;
    } cases[] = {
        {Money(10'000'000), 0.0f, 10, 1'000'000, "The robber took your\nwallet containing\n$1,000,000!!"},
        {Money(10'000'000), 0.95f, 19, 1'900'000, "The robber took your\nwallet containing\n$1,900,000!!"},
        {Money::from_double(1'234'567.5), Draw_for(13, 10, 19), 13, 160'493,
         "The robber took your\nwallet containing\n$160,493!!"},
        {Money(), 0.5f, 15, 0, "The robber took your\nempty wallet?!?..."},
        {Money(5), 0.0f, 10, 0, "The robber took your\nempty wallet?!?..."},  // 0.50 rounds down to nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        table.robberies.clear();
        g.Cash[1] = c.cash;
        g.NetWorth[1] = Money(10'000'000);
        // Robbery reseeds the random source once per call, so the count is taken before the call
        // to compare after it.
        const int reseeds = random.reseeds();
        random.push(c.draw);
        Robbery(engine);

        ASSERT_EQ(table.robberies.size(), 1u);
        const Table::RobberyNotice& r = table.robberies[0];
        EXPECT_EQ(r.first_line, "Anna\nhas been ROBBED!!!");
        EXPECT_EQ(r.second_line, c.second_line);
        EXPECT_EQ(r.percent, c.percent);
        EXPECT_EQ(g.Cash[1], c.cash - Money::whole(c.loss));
        EXPECT_EQ(g.NetWorth[1], Money(10'000'000) - Money::whole(c.loss));
        EXPECT_EQ(random.reseeds(), reseeds + 1);
        EXPECT_EQ(random.remaining(), 0u);
    }
}

// ---- the salary negotiation ----

class SalaryNegotiation : public EventSquareTest {};

// Granted when Round(100 × d + 1) is at most the odds, and the raise is 100 − odds percent. For
// example odds 60 give 40%, and 2,000,000 × 1.4 = 2,800,000. A granted raise also records seat 1's
// new salary figure.
TEST_F(SalaryNegotiation, RaiseIsTheOddsComplementWhenTheDrawIsWithinTheOdds) {
    struct Case {
        int odds;
        float draw;  // x = Round(100 × d + 1)
        bool granted;
        std::int64_t salary;
        const char* increase;
    } cases[] = {
        {60, 0.5f, true, 2'800'000, "40%"},   // x = 51
        {60, 0.59f, true, 2'800'000, "40%"},  // x = 60: at the odds still granted
        {60, 0.6f, false, 2'000'000, ""},     // x = 61
        {80, 0.0f, true, 2'400'000, "20%"},   // x = 1
        {80, 0.999f, false, 2'000'000, ""},   // x = 101 is never within the odds
        {20, 0.19f, true, 3'600'000, "80%"},  // x = 20
        {20, 0.5f, false, 2'000'000, ""},
        {40, 0.3f, true, 3'200'000, "60%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.odds << " / " << c.draw);
        table.salary_outcomes.clear();
        table.salary_figures.clear();
        g.Salary[1] = Money(2'000'000);
        table.salary_odds.push_back(c.odds);
        random.push(c.draw);
        Salary_change(engine);

        ASSERT_EQ(table.salary_outcomes.size(), 1u);
        const Table::SalaryOutcome& o = table.salary_outcomes[0];
        EXPECT_EQ(o.odds, c.odds);
        EXPECT_EQ(o.granted, c.granted);
        EXPECT_EQ(g.Salary[1], Money::whole(c.salary));
        EXPECT_EQ(o.new_salary, Money::whole(c.salary));
        if (c.granted) {
            EXPECT_EQ(o.headline, "You're having the salary raised!");
            EXPECT_EQ(o.increase_caption, "Increase in salary:");
            EXPECT_EQ(o.increase, c.increase);
            EXPECT_EQ(o.salary_caption, "New salary:");
            EXPECT_EQ(o.salary, Format_amount(Money::whole(c.salary)));
            ASSERT_EQ(table.salary_figures.size(), 1u);
            EXPECT_EQ(table.salary_figures[0].first, 1);
            EXPECT_EQ(table.salary_figures[0].second, Format_count(Money::whole(c.salary)));
        } else {
            EXPECT_EQ(o.headline, "Your negotiations failed and no higher salary is allowed!");
            EXPECT_TRUE(table.salary_figures.empty());
        }
        EXPECT_EQ(random.remaining(), 0u);
    }
}

// The draw of 0.99 refuses the raise. The odds lines follow the slider positions 20, 40, 60, 80,
// each paired with its complement as the increase.
TEST_F(SalaryNegotiation, TheDialogShowsTheOddsLines) {
    table.salary_odds.push_back(60);
    random.push(0.99f);
    Salary_change(engine);
    ASSERT_EQ(table.salary_talks.size(), 1u);
    const Table::SalaryTalks& t = table.salary_talks[0];
    EXPECT_EQ(t.heading, "Salary negotiation!");
    EXPECT_EQ(t.start_odds, 60);
    EXPECT_FALSE(t.computer);
    EXPECT_EQ(t.odds_lines[0], "20% chance to a 80% increase in salary.");
    EXPECT_EQ(t.odds_lines[2], "60% chance to a 40% increase in salary.");
    EXPECT_EQ(t.odds_lines[3], "80% chance to a 20% increase in salary.");
}

// 2,000,001 × 1.4 = 2,800,001.4 and 999.99 × 1.2 = 1,199.988; both drop their fraction.
TEST_F(SalaryNegotiation, RaiseRoundsDownToWholeDollars) {
    EXPECT_EQ(Raised_salary(Money(2'000'001), 60), Money(2'800'001));  // 2,800,001.4
    EXPECT_EQ(Raised_salary(Money::from_double(999.99), 80), Money(1'199));
}

// Out-of-range odds snap to the nearest position: 45 to 40, 55 to 60, 0 and −5 to 20, 100 to 80.
TEST_F(SalaryNegotiation, OddsOutsideTheSliderAreTakenToItsNearestPosition) {
    struct Case {
        int given;
        int odds;
    } cases[] = {{0, 20}, {-5, 20}, {45, 40}, {55, 60}, {100, 80}};
    for (const Case& c : cases) {
        table.salary_outcomes.clear();
        table.salary_odds.push_back(c.given);
        random.push(0.99f);
        Salary_change(engine);
        EXPECT_EQ(table.salary_outcomes.at(0).odds, c.odds) << c.given;
    }
}

// A click x below 67 gives 20, 67 to 115 gives 40, 116 to 166 gives 60, and 167 or more gives 80.
TEST_F(SalaryNegotiation, ClickOnTheSliderSetsTheOdds) {
    struct Case {
        int x;
        int odds;
    } cases[] = {{0, 20}, {66, 20}, {67, 40}, {115, 40}, {116, 60}, {166, 60}, {167, 80}, {400, 80}};
    for (const Case& c : cases) EXPECT_EQ(Salary_odds_for_click(c.x), c.odds) << c.x;
}

// The odds are 20 above 0.9, 40 above 0.7, 60 above 0.4 and 80 otherwise. Each bound is strict, so
// 0.9, 0.7 and 0.4 fall to the next level.
TEST_F(SalaryNegotiation, ComputerPicksTheOddsByItsDraw) {
    struct Case {
        float draw;
        int odds;
    } cases[] = {{0.91f, 20}, {0.9f, 40}, {0.71f, 40}, {0.7f, 60}, {0.41f, 60}, {0.4f, 80}, {0.0f, 80}};
    for (const Case& c : cases) {
        random.push(c.draw);
        EXPECT_EQ(Computer_salary_odds(engine), c.odds) << c.draw;
    }
}

// A computer needs no odds answer. The first draw, 0.8, picks odds 40 and the second is the
// negotiation draw, giving a 60% raise to 3,200,000.
TEST_F(SalaryNegotiation, ComputerSeatNegotiatesAtItsOdds) {
    g.PlayerKind[1] = Computer;
    random.push({0.8f, 0.3f});  // odds 40; x = 31
    Salary_change(engine);
    ASSERT_EQ(table.salary_talks.size(), 1u);
    EXPECT_TRUE(table.salary_talks[0].computer);
    EXPECT_EQ(table.salary_talks[0].odds, 40);
    EXPECT_TRUE(table.salary_outcomes.at(0).granted);
    EXPECT_EQ(g.Salary[1], Money(3'200'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// ---- the lucky penny ----

class LuckyPennies : public EventSquareTest {};

// The first draw picks the lucky coin and the chosen coin comes from coin_picks. The prize draw is
// consumed only on a win: at the lowest level (20 + 5) × 100,000 = 2,500,000. The losing text ends
// with a space.
TEST_F(LuckyPennies, OnlyTheLuckyCoinWins) {
    struct Case {
        int lucky;
        int chosen;
        bool won;
    } cases[] = {{2, 2, true}, {1, 3, false}, {3, 1, false}, {3, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lucky << " / " << c.chosen);
        table.lucky_results.clear();
        g.Cash[1] = g.NetWorth[1] = Money(10'000'000);
        table.coin_picks.push_back(c.chosen);
        random.push(Draw_for(c.lucky, 1, 3));
        if (c.won) random.push(Draw_for(5, 0, 9));  // the prize's draw only for a win
        Lucky_event(engine);

        ASSERT_EQ(table.lucky_results.size(), 1u);
        const Table::LuckyPennyResult& r = table.lucky_results[0];
        EXPECT_EQ(r.lucky, c.lucky);
        EXPECT_EQ(r.chosen, c.chosen);
        EXPECT_EQ(r.won, c.won);
        const Money prize = c.won ? Money(2'500'000) : Money();
        EXPECT_EQ(r.prize, prize);
        EXPECT_EQ(r.text, c.won ? "Anna has won $2,500,000!!" : "Anna didn't win anything! ");
        EXPECT_EQ(g.Cash[1], Money(10'000'000) + prize);
        EXPECT_EQ(g.NetWorth[1], Money(10'000'000) + prize);
        EXPECT_EQ(random.remaining(), 0u);
    }
}

// The cases fit (20 + index) × 100,000 at the lowest level, and (80 + index) times 200,000,
// 1,000,000, 5,000,000, 20,000,000 or 80,000,000 above each step. For example (39 + 80) ×
// 1,000,000 = 119,000,000.
TEST_F(LuckyPennies, PrizeGrowsWithTheWealthLevel) {
    struct Case {
        std::int64_t wealth;
        int index;  // Int(d × e)
        int e;
        std::int64_t prize;
    } cases[] = {
        {0, 0, 10, 2'000'000},
        {100'000'000, 9, 10, 2'900'000},
        {100'000'001, 0, 40, 16'000'000},  // (0 + 80) × 200,000
        {1'000'000'001, 39, 40, 119'000'000},
        {10'000'000'001, 0, 40, 400'000'000},
        {100'000'000'001, 0, 40, 1'600'000'000},
        {1'000'000'000'001, 0, 40, 6'400'000'000},
    };
    for (const Case& c : cases) {
        Set_wealth(c.wealth);
        random.push(Draw_for(c.index, 0, c.e - 1));
        EXPECT_EQ(Lucky_penny_prize(engine), Money::whole(c.prize)) << c.wealth;
    }
}

// Both coin draws are 1, so the lucky coin and the pick match and the prize index 0 pays
// 2,000,000. The token shown is seat 1's PlayerToken.
TEST_F(LuckyPennies, ComputerPicksACoinByItsDraw) {
    g.PlayerKind[1] = Computer;
    random.push({Draw_for(1, 1, 3), Draw_for(1, 1, 3), Draw_for(0, 0, 9)});
    Lucky_event(engine);
    ASSERT_EQ(table.lucky_pennies.size(), 1u);
    EXPECT_TRUE(table.lucky_pennies[0].computer);
    EXPECT_EQ(table.lucky_pennies[0].coin, 1);
    EXPECT_EQ(table.lucky_pennies[0].token, 1);
    EXPECT_EQ(table.lucky_pennies[0].heading, "LUCKY PENNY!");
    EXPECT_EQ(table.lucky_pennies[0].text, "Choose your lucky penny.");
    EXPECT_TRUE(table.lucky_results.at(0).won);
    EXPECT_EQ(g.Cash[1], Money(12'000'000));
    EXPECT_EQ(random.remaining(), 0u);
}

// The draw for coin n in 1..3 makes the computer pick coin n.
TEST_F(LuckyPennies, ComputerCoinTable) {
    for (int coin = 1; coin <= 3; ++coin) {
        random.push(Draw_for(coin, 1, 3));
        EXPECT_EQ(Computer_lucky_coin(engine), coin);
    }
}

}  // namespace
}  // namespace vm::testing
