// The car race: the bets of every seat, the computer's bet, the race as
// played back step by step, and the result lines and payments.
#include <gtest/gtest.h>

#include <string>

#include "squares/car_race.h"
#include "squares/squares.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

class CarRaceTest : public EngineTest {
protected:
    CarRaceTest() {
        g.LastSeat = 3;
        g.PlayerCount = 3;
        g.CurrentPlayer = 1;
        Seat(1, Person, "Anna", 1'000'000);
        Seat(2, Computer, "Lukas", 1'500'000);
        Seat(3, Computer, "Eva", 150'000);
    }
    void Seat(int seat, std::int16_t kind, const char* name, std::int64_t cash) {
        g.PlayerKind[seat] = kind;
        g.PlayerName[seat] = name;
        g.Cash[seat] = Money::whole(cash);
        g.NetWorth[seat] = Money::whole(cash + 5'000'000);
    }
    // A computer's bet: its car and its stake factor draw.
    void Script_computer_bet(int car, float factor) { random.push({Draw_for(car, 1, 3), factor}); }
    // Enough steps in which `car` moves first and is pushed the most each time,
    // so it leads all the way and wins.
    void Script_race_won_by(int car) {
        for (int i = 0; i < 300; ++i) random.push({Draw_for(car, 1, 3), 0.25f, Draw_for(car, 1, 3), 0.99f});
    }
    static CarRaceBets Bets(int seat, int car, std::int64_t stake) {
        CarRaceBets b;
        b.bet[seat] = {car, Money::whole(stake)};
        return b;
    }
};

TEST_F(CarRaceTest, ComputerStakeCountsOnTheLeadingDigitOfItsCash) {
    struct Case {
        const char* cash;  // plain text, decimals allowed
        float factor_draw;
        std::int64_t stake;
    } cases[] = {
        {"1500000", 0.99f, 300'000},          // f 0.3 of 1 × 1,000,000
        {"1500000", 0.0f, 50'000},            // f 0.05
        {"1500000", 0.5f, 180'000},           // 1.75 shows as 1.8: f 0.18
        {"9000000", 0.99f, 1'350'000},        // 2,700,000 is above 25 %: halved
        {"200001", 0.99f, 30'000},            // 60,000 is above 25 % of 200,001
        {"250000.5", 0.99f, 0},               // decimals: no leading digit, no stake
        {"900000000000", 0.99f, 527'343'000},  // halved to whole thousands until below 999,999,999
    };
    for (const Case& c : cases) {
        g.Cash[2] = Money::from_double(std::stod(c.cash));
        Script_computer_bet(3, c.factor_draw);
        RaceBet bet = Computer_race_bet(engine, 2);
        EXPECT_EQ(bet.car, 3) << c.cash;
        EXPECT_EQ(bet.stake, Money::whole(c.stake)) << c.cash << " with draw " << c.factor_draw;
        EXPECT_EQ(random.remaining(), 0u);
    }
}

TEST_F(CarRaceTest, ComputerWithLittleCashPlacesNoBetAndTakesNoDraw) {
    g.Cash[2] = Money(200'000);
    RaceBet bet = Computer_race_bet(engine, 2);
    EXPECT_EQ(bet.car, 0);
    EXPECT_EQ(bet.stake, Money(0));
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
}

TEST_F(CarRaceTest, RefusesAStakeAboveCashBeforeAMissingCar) {
    struct Case {
        RaceBet anna, lukas;
        int seat;
        const char* text;
    } cases[] = {
        {{1, Money(1'000'000)}, {2, Money(100)}, 0, ""},  // the whole cash may be staked
        {{0, Money(0)}, {0, Money(0)}, 0, ""},            // no bet at all
        {{2, Money(0)}, {0, Money(0)}, 0, ""},            // a car without a stake
        {{1, Money(1'000'001)}, {0, Money(0)}, 1, "Anna doesn't have that money to bet."},
        {{0, Money(5'000)}, {0, Money(0)}, 1, "Anna hasn't chosen any car to win."},
        {{0, Money(5'000)}, {1, Money(2'000'000)}, 2, "Lukas doesn't have that money to bet."},
    };
    for (const Case& c : cases) {
        std::array<RaceBet, 5> bets{};
        bets[1] = c.anna;
        bets[2] = c.lukas;
        RaceRefusal r = Race_bets_refusal(g, bets);
        EXPECT_EQ(r.seat, c.seat) << c.text;
        EXPECT_EQ(r.text, c.text);
    }
}

TEST_F(CarRaceTest, RaceStepMovesTheCarsInTheDrawnOrderAndStopsAtTheFirstOverTheLine) {
    struct Case {
        std::array<int, 4> x;
        float first, order;
        int winner;
        std::array<int, 4> after;
    } cases[] = {
        // s 2.0 → 2.04: car 2 first, from 64 it stops at 62, still in the race;
        // then the lower-numbered (order < 0.5) or the higher-numbered crosses.
        {{0, 63, 64, 63}, Draw_for(2, 1, 3), 0.2f, 1, {0, 61, 62, 63}},
        {{0, 63, 64, 63}, Draw_for(2, 1, 3), 0.7f, 3, {0, 63, 62, 61}},
        // The first car to move crosses: the others stay where they were.
        {{0, 63, 63, 63}, Draw_for(3, 1, 3), 0.2f, 3, {0, 63, 63, 61}},
    };
    for (const Case& c : cases) {
        RaceState race;
        race.x = c.x;
        race.s = 2.0f;
        random.push({c.first, c.order});
        EXPECT_EQ(Race_step(engine, race), c.winner);
        EXPECT_EQ(race.x, c.after);
        EXPECT_FLOAT_EQ(race.s, 2.04f);
        EXPECT_EQ(random.remaining(), 0u);  // no push once a car has crossed
    }
}

TEST_F(CarRaceTest, RaceStepPushesOneCarWhenNobodyCrossed) {
    RaceState race;
    race.x = {0, 100, 100, 64};
    // s 1.15 → 1.173; every car moves to Round(x − 1.173); car 3 is then pushed 2..6.
    random.push({Draw_for(1, 1, 3), 0.2f, Draw_for(2, 1, 3), Draw_for(6, 2, 6)});
    EXPECT_EQ(Race_step(engine, race), 0);
    EXPECT_EQ(race.x, (std::array<int, 4>{0, 99, 93, 63}));

    random.push({Draw_for(1, 1, 3), 0.2f, Draw_for(3, 1, 3), Draw_for(2, 2, 6)});
    EXPECT_EQ(Race_step(engine, race), 3);  // 63 → 62 by the move, 60 by the push
    EXPECT_EQ(race.x[3], 60);
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(CarRaceTest, RacePlaybackStartsAt626AndEndsWithTheWinnerOverTheLine) {
    Script_race_won_by(3);
    CarRacePlayback race = Run_car_race(engine);

    EXPECT_EQ(race.winner, 3);
    EXPECT_EQ(race.winner_text, "The race was won\nby the red car!");
    ASSERT_GE(race.positions.size(), 2u);
    EXPECT_EQ(race.positions.front(), (std::array<int, 3>{626, 626, 626}));
    const auto& last = race.positions.back();
    EXPECT_LT(last[2], RaceFinishX);
    EXPECT_GE(last[0], RaceFinishX);
    EXPECT_GE(last[1], RaceFinishX);
    // Every step moves every car left, except in the last one, which stops
    // as soon as the winner is over the line.
    for (std::size_t k = 1; k + 1 < race.positions.size(); ++k) {
        for (int car = 0; car < RaceCars; ++car) {
            EXPECT_LT(race.positions[k][car], race.positions[k - 1][car]) << "step " << k;
            EXPECT_GE(race.positions[k][car], RaceFinishX) << "step " << k;
        }
    }
}

TEST(CarRaceWinnerText, NamesTheCarByItsColour) {
    EXPECT_EQ(Race_winner_text(1), "The race was won\nby the blue car!");
    EXPECT_EQ(Race_winner_text(2), "The race was won\nby the green car!");
    EXPECT_EQ(Race_winner_text(3), "The race was won\nby the red car!");
}

TEST_F(CarRaceTest, SettlementPaysThreeTimesTheStakeOnTheWinnerAndTakesTheOthers) {
    Seat(4, Person, "Jonas", 50'000);
    g.LastSeat = 4;
    std::array<RaceBet, 5> bets{};
    bets[1] = {2, Money(100'000)};  // wins
    bets[2] = {1, Money(250'000)};  // loses
    bets[3] = {2, Money(0)};        // the winner, nothing staked
    bets[4] = {3, Money(0)};        // the loser, nothing staked: no line

    auto lines = Settle_car_race(engine, bets, 2);

    EXPECT_EQ(lines, (std::vector<std::string>{"Anna won \n$400,000", "Lukas lost \n$250,000", "Eva didn't bet anything!"}));
    EXPECT_EQ(g.Cash[1], Money(1'300'000));
    EXPECT_EQ(g.NetWorth[1], Money(6'300'000));
    EXPECT_EQ(g.Cash[2], Money(1'250'000));
    EXPECT_EQ(g.NetWorth[2], Money(6'250'000));
    EXPECT_EQ(g.Cash[3], Money(150'000));
    EXPECT_EQ(g.Cash[4], Money(50'000));
}

TEST_F(CarRaceTest, PersonAndComputersBetAndTheRaceIsSettled) {
    Script_computer_bet(1, 0.99f);  // Lukas: the blue car, 300,000; Eva has too little cash
    table.car_race_answers.push_back(Bets(1, 2, 100'000));
    Script_race_won_by(2);

    Car_race(engine);

    ASSERT_EQ(table.car_race_dialogs.size(), 1u);
    const CarRaceBetsDialog& d = table.car_race_dialogs[0];
    EXPECT_TRUE(d.can_start);
    EXPECT_FALSE(d.computer_only);
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.rows[0].question, "On which car does Anna bet?");
    EXPECT_EQ(d.rows[0].stake_prompt, "How much money do you bet (0 - $1,000,000)?");
    EXPECT_TRUE(d.rows[0].enabled);
    EXPECT_TRUE(d.rows[1].locked);
    EXPECT_EQ(d.rows[1].car, 1);
    EXPECT_EQ(d.rows[1].stake_text, "300,000");
    EXPECT_EQ(d.rows[2].stake_prompt, "How much money do you bet (0 - $150,000)?");
    EXPECT_EQ(d.rows[2].car, 0);
    EXPECT_EQ(d.rows[2].stake_text, "-");

    ASSERT_EQ(table.car_races.size(), 1u);
    const CarRacePlayback& race = table.car_races[0];
    EXPECT_EQ(race.winner, 2);
    EXPECT_EQ(race.winner_text, "The race was won\nby the green car!");
    EXPECT_EQ(race.result_lines, (std::vector<std::string>{"Anna won \n$400,000", "Lukas lost \n$300,000"}));
    EXPECT_EQ(g.Cash[1], Money(1'300'000));
    EXPECT_EQ(g.Cash[2], Money(1'200'000));
    EXPECT_EQ(g.Cash[3], Money(150'000));
    EXPECT_TRUE(table.messages.empty());
}

TEST_F(CarRaceTest, RefusedBetsAreShownAndAskedAgainWithTheEntriesKept) {
    Script_computer_bet(1, 0.0f);
    table.car_race_answers.push_back(Bets(1, 2, 2'000'000));  // more than Anna's cash
    table.car_race_answers.push_back(Bets(1, 0, 50'000));     // no car
    table.car_race_answers.push_back(Bets(1, 3, 50'000));
    Script_race_won_by(1);

    Car_race(engine);

    ASSERT_EQ(table.messages.size(), 2u);
    EXPECT_EQ(table.messages[0].text, "Anna doesn't have that money to bet.");
    EXPECT_EQ(table.messages[1].text, "Anna hasn't chosen any car to win.");
    ASSERT_EQ(table.car_race_dialogs.size(), 3u);
    EXPECT_EQ(table.car_race_dialogs[1].focus_seat, 1);
    EXPECT_EQ(table.car_race_dialogs[1].rows[0].stake_text, "2,000,000");
    EXPECT_EQ(table.car_race_dialogs[1].rows[0].car, 2);
    EXPECT_EQ(table.car_race_dialogs[2].rows[0].car, 0);
    // The computer's bet was drawn once, at the opening.
    EXPECT_EQ(table.car_race_dialogs[2].rows[1].stake_text, "50,000");

    EXPECT_EQ(table.car_races.at(0).result_lines,
              (std::vector<std::string>{"Anna lost \n$50,000", "Lukas won \n$200,000"}));
    EXPECT_EQ(g.Cash[1], Money(950'000));
    EXPECT_EQ(g.Cash[2], Money(1'650'000));
}

TEST_F(CarRaceTest, PersonWithoutCashCannotBetAndNobodyElseCanSoOnlyCloseIsOffered) {
    g.Cash[1] = Money(0);
    g.Cash[2] = Money(200'000);

    Car_race(engine);

    ASSERT_EQ(table.car_race_dialogs.size(), 1u);
    const CarRaceBetsDialog& d = table.car_race_dialogs[0];
    EXPECT_FALSE(d.can_start);
    EXPECT_EQ(d.rows[0].stake_prompt, "You have no money to bet!");
    EXPECT_FALSE(d.rows[0].enabled);
    EXPECT_EQ(d.rows[1].stake_text, "-");
    EXPECT_TRUE(table.car_races.empty());
    EXPECT_EQ(random.draws_taken(), static_cast<std::size_t>(StartMarketDraws));
    EXPECT_EQ(g.Cash[1], Money(0));
}

TEST_F(CarRaceTest, AnswerForAPersonWithoutCashIsIgnored) {
    g.Cash[1] = Money(0);
    Script_computer_bet(2, 0.0f);  // Lukas: green, 50,000
    table.car_race_answers.push_back(Bets(1, 2, 10'000));
    Script_race_won_by(2);

    Car_race(engine);

    EXPECT_EQ(table.car_races.at(0).result_lines, (std::vector<std::string>{"Lukas won \n$200,000"}));
    EXPECT_EQ(g.Cash[1], Money(0));
    EXPECT_EQ(g.Loans[1], Money(0));
}

TEST_F(CarRaceTest, ComputersAloneStartAndCloseByThemselves) {
    g.PlayerKind[1] = Out;
    Script_computer_bet(3, 0.99f);  // Lukas: red, 300,000
    Script_race_won_by(3);

    Car_race(engine);

    ASSERT_EQ(table.car_race_dialogs.size(), 1u);
    EXPECT_TRUE(table.car_race_dialogs[0].computer_only);
    EXPECT_EQ(table.car_race_dialogs[0].rows.size(), 2u);
    ASSERT_EQ(table.car_races.size(), 1u);
    EXPECT_TRUE(table.car_races[0].computer_only);
    EXPECT_EQ(table.car_races[0].result_lines, (std::vector<std::string>{"Lukas won \n$1,200,000"}));
    EXPECT_EQ(g.Cash[2], Money(2'400'000));
    EXPECT_EQ(g.NetWorth[2], Money(7'400'000));
}

}  // namespace
}  // namespace vm::testing
