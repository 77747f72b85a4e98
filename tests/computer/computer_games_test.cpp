// Whole games of computer seats, each turn played through Computer_turn as
// the board's computer timer plays it, checking the game's invariants after
// every turn; and the timer's firing in prison and at a bankruptcy.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "computer/driver.h"
#include "core/random.h"
#include "engine.h"
#include "market/warm_up.h"
#include "state/company_file.h"
#include "state/invariants.h"
#include "state/reset.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "support/comma_locale.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Answers at once: every dialog shows the computer's decision; the winner
// window ends the game.
class QuickTable : public NullTable {
public:
    int game_ends = 0, reports = 0, winners = 0;
    WinnerAnswer Show_winner(const WinnerNotice&) override {
        ++winners;
        return WinnerAnswer::End;
    }
    void Show_report() override { ++reports; }
    void End_game() override { ++game_ends; }
};

// A seeded type-1 game (first to 1,000,000,000) of 2 to 4 computer seats,
// set up as the new-game dialogs do.
class ComputerGame {
public:
    ComputerGame(std::uint64_t seed, int seats) : random(seed), e(random, table) {
        e.data_dir = Source_dir() / "data";
        Reset_game(e);
        Read_company_file(e);
        PlayersSetup players;
        Set_default_values(players, random);
        if (seats == 2) Set_participate(players, 2, false);
        if (seats == 4) Set_computer(players, 3, true);
        Set_computer(players, 0, true);
        Write_players(e, players);
        GameTypeSetup type;
        type.selection = 1;
        Write_game_type(e, type);
        Market_warm_up(e);
    }

    QuickTable table;
    SeededRandom random;
    Engine e;
    Game& g = e.game;
};

// In a thousand seeded games the longest took 1,286 turns (all seats
// counted), the median about 710 with two seats and 820 with four: a game
// still running after 3,000 turns has stalled.
constexpr int TurnCap = 3000;

TEST(ComputerGames, EndWithAWinnerOrABankruptcyKeepingTheInvariants) {
    int winners = 0, bankruptcies = 0;
    for (int seats = 2; seats <= 4; ++seats) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            ComputerGame game(seed * 10 + static_cast<std::uint64_t>(seats), seats);
            const std::string name = std::to_string(seats) + " seats, seed " + std::to_string(seed * 10 + seats);
            ASSERT_EQ(Check_invariants(game.g), "") << name;
            int turns = 0;
            while (game.table.game_ends == 0 && turns < TurnCap) {
                const int seat = game.g.CurrentPlayer;
                const ComputerTurnEnd end = Computer_turn(game.e);
                ++turns;
                const std::string broken = Check_invariants(game.g);
                ASSERT_EQ(broken, "") << name << ", turn " << turns << " of seat " << seat;
                // With computers only, play stops only at the end of the game.
                if (end != ComputerTurnEnd::Played) ASSERT_EQ(game.table.game_ends, 1) << name;
                else ASSERT_TRUE(game.g.AwaitingTurn) << name;
            }
            ASSERT_EQ(game.table.game_ends, 1) << name << " still running after " << turns << " turns";
            winners += game.table.winners;
            bankruptcies += game.table.reports;
        }
    }
    EXPECT_GT(winners, 0);
    EXPECT_GT(bankruptcies, 0);
}

TEST(ComputerGames, InPrisonTheSeatOnlySitsOutItsTurn) {
    ComputerGame game(5, 3);
    Game& g = game.g;
    const int seat = g.CurrentPlayer;
    g.PrisonTurns[seat] = 2;
    const std::size_t before = game.e.log.text().size();
    EXPECT_EQ(Computer_turn(game.e), ComputerTurnEnd::Played);
    EXPECT_EQ(g.PrisonTurns[seat], 1);
    EXPECT_NE(g.CurrentPlayer, seat);
    EXPECT_TRUE(g.AwaitingTurn);
    const std::string added = game.e.log.text().substr(before);
    for (const char* deal : {" has sold", " purchased ", " bought ", " has amortized", " has borrowed",
                             " has installed", " has constructed", " application to take over"})
        EXPECT_EQ(added.find(g.PlayerName[seat] + deal), std::string::npos) << deal;
    EXPECT_EQ(Check_invariants(g), "");
}

TEST(ComputerGames, ABankruptcyFoundBeforeTheThrowEndsAComputerGame) {
    ComputerGame game(6, 3);
    Game& g = game.g;
    const int seat = g.CurrentPlayer;
    const int other = seat == 2 ? 3 : 2;
    g.Loans[other] = Money(2'000'000'000);
    const std::int32_t history = g.NetWorthHistoryCount[seat];
    EXPECT_EQ(Computer_turn(game.e), ComputerTurnEnd::GameStopped);
    EXPECT_EQ(g.PlayerKind[other], Out);
    EXPECT_EQ(game.table.reports, 1);
    EXPECT_EQ(game.table.game_ends, 1);
    EXPECT_EQ(g.NetWorthHistoryCount[seat], history);  // the dice were never thrown
}

// The engine computes with numbers only: a program whose C locale writes and
// reads decimals with a comma (as every Qt program takes the locale of its
// environment) plays the very game of one in the "C" locale.
TEST(ComputerGames, AreTheSameGameUnderACommaDecimalLocale) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vellmark-locale-" + std::to_string(::getpid()));
    const std::string made = Make_comma_locale(dir);
    ASSERT_EQ(made, "");
    auto play = [](const char* locale) {
        EXPECT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        ComputerGame game(31, 4);
        for (int turns = 0; game.table.game_ends == 0 && turns < TurnCap; ++turns) Computer_turn(game.e);
        std::setlocale(LC_ALL, "C");
        return game.e.log.text();
    };
    ::setenv("LOCPATH", dir.c_str(), 1);
    const std::string comma = play(CommaLocale);
    ::unsetenv("LOCPATH");
    const std::string c = play("C");
    std::filesystem::remove_all(dir);
    ASSERT_NE(c.find(" purchased "), std::string::npos) << "the computers bought shares";
    const auto parted = std::mismatch(c.begin(), c.end(), comma.begin(), comma.end()).first - c.begin();
    EXPECT_TRUE(comma == c) << "the games part at: " << c.substr(static_cast<std::size_t>(parted), 200);
}

}  // namespace
}  // namespace vm::testing
