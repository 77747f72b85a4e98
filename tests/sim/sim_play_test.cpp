// The simulator's games: set up as the new-game dialogs do, played by the
// same loop as `vellmark-sim play`, replayed by seed, saved and reopened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game_run.h"
#include "sim_table.h"
#include "core/random.h"
#include "engine.h"
#include "state/invariants.h"
#include "state/saved_game.h"

namespace vm::sim {
namespace {

// VELLMARK_SOURCE_DIR comes from the build as a path string.
std::filesystem::path Source_dir() { return VELLMARK_SOURCE_DIR; }

// Reads a whole file as binary, so the saved bytes can be compared exactly.
std::string Read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One simulated game: its seeded source, table and engine.
class SimGame : public ::testing::Test {
protected:
    // Loads the company file once per test; an empty string from Load_city means it loaded.
    void SetUp() override {
        ASSERT_EQ(Load_city(Source_dir() / "data" / "company.txt", city), "");
    }
    // A fresh engine on `seed`.
    Engine& Fresh(std::uint64_t seed) {
        // The old engine is dropped before the random source it was built with is replaced.
        engine.reset();
        random = std::make_unique<SeededRandom>(seed);
        engine = std::make_unique<Engine>(*random, table);
        engine->options.SoundOn = false;
        // Restarts the table so state from an earlier game in the same test does not carry over.
        table.Start_game();
        return *engine;
    }
    // Sets up a game of `seats` computer seats and plays at most `turns` turns.
    PlayOutcome Play(std::uint64_t seed, int seats, std::int64_t turns, int type = 1, std::string minutes = {},
                     int seconds_per_turn = 5) {
        // Seats are named "Seat 1", "Seat 2" and so on, with empty capitals so the default
        // starting capital applies.
        Engine& e = Fresh(seed);
        NewGame setup;
        for (int s = 0; s < seats; ++s) setup.seats.push_back({"Seat " + std::to_string(s + 1), {}});
        setup.type = type;
        setup.minutes = std::move(minutes);
        EXPECT_EQ(Set_up_new_game(e, city, setup), "");
        return Play_game(e, table, PlayLimits{turns, seconds_per_turn, true});
    }

    City city;
    SimTable table;
    std::unique_ptr<SeededRandom> random;
    std::unique_ptr<Engine> engine;
};

// With an empty NewGame, setup gives three computer seats with distinct names, $20,000,000 cash
// each, and tokens 1..3. Seat 4 is Out, and the turn count is already 300 after warming up.
TEST_F(SimGame, TheDefaultSetupIsTheDialogsThreeRowsAllComputers) {
    Engine& e = Fresh(11);
    ASSERT_EQ(Set_up_new_game(e, city, NewGame{}), "");
    const Game& g = e.game;
    EXPECT_EQ(g.TurnCount, 300);  // warmed up
    EXPECT_EQ(g.PlayerCount, 3);
    EXPECT_EQ(g.LastSeat, 3);
    EXPECT_EQ(g.CurrentPlayer, 1);
    EXPECT_TRUE(g.AgainstComputer);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(g.PlayerKind[s], Computer) << s;
        EXPECT_EQ(g.PlayerToken[s], s);
        EXPECT_EQ(g.Cash[s], Money(20000000));
        EXPECT_FALSE(g.PlayerName[s].empty());
        for (int t = 1; t < s; ++t) EXPECT_NE(g.PlayerName[s], g.PlayerName[t]);
    }
    EXPECT_EQ(g.PlayerKind[4], Out);
    EXPECT_EQ(g.GameType, 1);
    EXPECT_EQ(e.log.text(), "Welcome to the Vellmark game!\n");
}

TEST_F(SimGame, SeatsCapitalsAndTypeComeFromTheSetup) {
    Engine& e = Fresh(3);
    // Fields in order are seats, type, target and minutes. Bo and Cay have no capital and get the
    // default $20,000,000.
    NewGame setup{{{"Anna", "30000000"}, {"Bo", ""}, {"Cay", ""}, {"Dag", "100000000"}}, 3, {}, "10"};
    ASSERT_EQ(Set_up_new_game(e, city, setup), "");
    const Game& g = e.game;
    EXPECT_EQ(g.LastSeat, 4);
    EXPECT_EQ(g.PlayerName[1], "Anna");
    EXPECT_EQ(g.PlayerName[4], "Dag");
    EXPECT_EQ(g.Cash[1], Money(30000000));
    EXPECT_EQ(g.Cash[2], Money(20000000));
    EXPECT_EQ(g.Cash[4], Money(100000000));
    EXPECT_EQ(g.PlayerToken[4], 4);
    EXPECT_EQ(g.GameType, 3);
    EXPECT_EQ(g.TimeLeftMinutes, 10);
    EXPECT_TRUE(g.AwaitingTurn);  // the clock may end the game between turns
}

// Each bad setup returns the same message a dialog shows, and the game is left unset.
TEST_F(SimGame, TheDialogsRefuseWhatTheyRefuseAPlayer) {
    struct Case {
        NewGame setup;
        const char* message;
    };
    const Case cases[] = {
        {{{{"A", "0"}, {"B", ""}}, 1, {}, {}}, "Please enter starting capital for player."},
        {{{{"A", "100000001"}, {"B", ""}}, 1, {}, {}},
         "When playing against one or more computer players, the starting capital must not exceed $100,000,000."},
        {{{{"A", ""}, {"B", ""}}, 2, "99999999", {}},
         "Amount for game type 'First to reach an amount' must at least be $100,000,000."},
        {{{{"A", ""}, {"B", ""}}, 3, {}, "601"},
         "The time for game type 'Richest after time' must be between 10 and 600 minutes."},
    };
    for (const Case& c : cases) {
        Engine& e = Fresh(1);
        EXPECT_EQ(Set_up_new_game(e, city, c.setup), c.message);
    }
}

// Seed 5 played twice gives the same number of turns and the same signature. Seed 6 gives a
// different signature.
TEST_F(SimGame, TheSameSeedReplaysTheSameGameTurnForTurn) {
    const PlayOutcome first = Play(5, 3, 400);
    const std::uint64_t first_signature = Game_signature(*engine);
    const PlayOutcome second = Play(5, 3, 400);
    EXPECT_EQ(first.violation, "");
    EXPECT_EQ(first.result.turns, second.result.turns);
    EXPECT_EQ(Game_signature(*engine), first_signature);
    const PlayOutcome other = Play(6, 3, 400);
    EXPECT_NE(Game_signature(*engine), first_signature);
}

TEST_F(SimGame, AWonGameEndsAtTheWinnerWindow) {
    Engine& e = Fresh(1);
    ASSERT_EQ(Set_up_new_game(e, city, NewGame{{{"A", ""}, {"B", ""}}, 1, {}, {}}), "");
    // Net worth is recomputed after the cash change so that the winner test sees the new amount.
    e.game.Cash[2] = Money(1000000000);  // seat 2 is a Vellmark at the first test of seat 1's turn
    Recompute_net_worth(e.game);
    const PlayOutcome played = Play_game(e, table, PlayLimits{10, 5, true});
    ASSERT_EQ(played.violation, "");
    const GameResult& r = played.result;
    EXPECT_EQ(r.end, GameEnd::Winner);
    // r.seats is indexed from 0, so seats[1] holds seat 2.
    EXPECT_EQ(r.turns, 1);
    EXPECT_EQ(r.winner_seat, 2);
    EXPECT_EQ(r.winner_name, "B");
    EXPECT_TRUE(table.ended());
    ASSERT_EQ(r.seats.size(), 2u);
    EXPECT_EQ(r.seats[1].net_worth, e.game.NetWorth[2]);
    EXPECT_GE(r.seats[1].net_worth, Money(1000000000));
}

TEST_F(SimGame, ATimedGameEndsWhenTheSimulatedClockRunsOut) {
    // 10 minutes at 5 seconds a turn: 120 turns; at 10 seconds: 60.
    const PlayOutcome five = Play(2, 3, 20000, 3, "10", 5);
    EXPECT_EQ(five.result.end, GameEnd::Time);
    EXPECT_EQ(five.result.turns, 120);
    EXPECT_GE(five.result.winner_seat, 1);
    const PlayOutcome ten = Play(2, 3, 20000, 3, "10", 10);
    EXPECT_EQ(ten.result.end, GameEnd::Time);
    EXPECT_EQ(ten.result.turns, 60);
    // No simulated time: the game only stops at the cap.
    const PlayOutcome none = Play(2, 3, 200, 3, "10", 0);
    EXPECT_EQ(none.result.end, GameEnd::Unfinished);
    EXPECT_EQ(none.result.turns, 200);
}

TEST_F(SimGame, ABankruptcyAmongComputersEndsTheGameWithoutAWinner) {
    Engine& e = Fresh(4);
    ASSERT_EQ(Set_up_new_game(e, city, NewGame{{{"A", ""}, {"B", ""}, {"C", ""}}, 1, {}, {}}), "");
    // Cash one dollar short of the loans is enough to bankrupt seat 2 on its turn.
    e.game.Loans[2] = Money(500000000);  // seat 2 owes far more than it has
    e.game.Cash[2] = Money(500000000) - Money(1);
    const PlayOutcome played = Play_game(e, table, PlayLimits{10, 5, false});
    EXPECT_EQ(played.result.end, GameEnd::Bankruptcy);
    EXPECT_EQ(played.result.bankrupt_seat, 2);
    EXPECT_EQ(played.result.winner_seat, 0);
    EXPECT_TRUE(table.report_shown());
    ASSERT_EQ(played.result.seats.size(), 3u);
    // seats[1] is seat 2, the bankrupt one, and it is marked out; seat 1 is not.
    EXPECT_TRUE(played.result.seats[1].out);
    EXPECT_FALSE(played.result.seats[0].out);
}

// With only two seats, seat 1 going bankrupt on the first turn leaves seat 2 as the winner.
TEST_F(SimGame, TheLastSeatStandingWinsWhenTheOtherGoesBankrupt) {
    Engine& e = Fresh(4);
    ASSERT_EQ(Set_up_new_game(e, city, NewGame{{{"A", ""}, {"B", ""}}, 1, {}, {}}), "");
    e.game.Loans[1] = Money(500000000);
    e.game.Cash[1] = Money(400000000);
    const PlayOutcome played = Play_game(e, table, PlayLimits{10, 5, false});
    EXPECT_EQ(played.result.end, GameEnd::Bankruptcy);
    EXPECT_EQ(played.result.turns, 1);
    EXPECT_EQ(played.result.bankrupt_seat, 1);
    EXPECT_EQ(played.result.winner_seat, 2);
    EXPECT_EQ(played.result.winner_name, "B");
}

// Negative cash breaks an invariant before any turn is played.
TEST_F(SimGame, CheckNamesTheFirstBrokenInvariant) {
    Engine& e = Fresh(9);
    ASSERT_EQ(Set_up_new_game(e, city, NewGame{}), "");
    e.game.Cash[2] = -Money(1);
    const PlayOutcome played = Play_game(e, table, PlayLimits{10, 5, true});
    EXPECT_EQ(played.result.turns, 0);
    // The prefix "before the first turn: " is 23 characters long, so substr(23) leaves exactly
    // what Check_invariants reports.
    EXPECT_EQ(played.violation.rfind("before the first turn: ", 0), 0u) << played.violation;
    EXPECT_EQ(played.violation.substr(23), Check_invariants(e.game));
}

// Games in which a split and bad news in one turn once left a company's ask
// price on its price: seed, seats, game type and the turn it happened in.
TEST_F(SimGame, GamesWithASplitAndBadNewsInOneTurnKeepTheirInvariants) {
    struct Case {
        std::uint64_t seed;
        int seats, type;
        std::int64_t turns;
    };
    // Each seed must play every requested turn without breaking an invariant.
    for (const Case& k : {Case{5940, 4, 1, 303}, Case{30145, 4, 4, 1789}}) {
        const PlayOutcome played = Play(k.seed, k.seats, k.turns, k.type);
        EXPECT_EQ(played.violation, "") << "seed " << k.seed;
        EXPECT_EQ(played.result.turns, k.turns) << "seed " << k.seed;
    }
}

// Seat 1 is switched to a person. Person_at_table names it, and Play_game refuses to play,
// returning an error after no turns.
TEST_F(SimGame, APersonAtTheTableIsNamedAndNotPlayed) {
    Engine& e = Fresh(9);
    ASSERT_EQ(Set_up_new_game(e, city, NewGame{}), "");
    e.game.PlayerKind[1] = Person;
    EXPECT_EQ(Person_at_table(e.game).rfind("seat 1 (", 0), 0u);
    const PlayOutcome played = Play_game(e, table, PlayLimits{10, 5, false});
    EXPECT_EQ(played.result.turns, 0);
    EXPECT_NE(played.error, "");
}

// A game saved after 300 turns is reopened on an engine with a different seed, which must restore
// the same signature. Saving it again must give the same bytes in both the .sav and the .rtf file.
TEST_F(SimGame, ASavedGameOpensAndSavesAgainByteForByte) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vellmark-sim-test";
    // Clears any leftover directory, so an earlier run's files cannot make the comparison pass.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Play(8, 4, 300);
    ASSERT_TRUE(Save_game(*engine, dir / "first.sav").ok);
    const std::uint64_t played = Game_signature(*engine);

    Engine& e = Fresh(77);
    ASSERT_EQ(Open_saved_game(e, city, dir / "first"), "");  // ".sav" is added as the open dialog does
    EXPECT_EQ(Game_signature(e), played);                   // the log came back from its .rtf too
    ASSERT_TRUE(Save_game(e, dir / "second.sav").ok);
    EXPECT_EQ(Read_all(dir / "second.sav"), Read_all(dir / "first.sav"));
    EXPECT_EQ(Read_all(dir / "second.rtf"), Read_all(dir / "first.rtf"));

    Engine& broken = Fresh(1);
    // Opening a missing file returns a message that starts with "Cannot open file: ".
    EXPECT_EQ(Open_saved_game(broken, city, dir / "missing.sav").rfind("Cannot open file: ", 0), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vm::sim
