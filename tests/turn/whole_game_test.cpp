// Whole games of computer seats played through the real turn, checking the
// game's invariants after every turn.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/random.h"
#include "engine.h"
#include "market/warm_up.h"
#include "state/company_file.h"
#include "state/invariants.h"
#include "state/reset.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "support/fixture.h"
#include "turn/board.h"
#include "turn/turn.h"

namespace vm::testing {
namespace {

// Answers at once: every dialog shows the computer's decision, the winner
// window ends the game. Counts the squares the thrown tokens land on.
class QuickTable : public NullTable {
public:
    std::array<int, SquareKinds> landed{};
    int game_ends = 0, reports = 0, winners = 0;
    bool throwing = false;

    void Animate_dice_cup(const DiceCup&) override { throwing = true; }
    void Move_token(const TokenMove& m) override {
        if (!throwing || !m.arrived) return;
        throwing = false;
        ++landed[static_cast<int>(Square_kind(m.square))];
    }
    WinnerAnswer Show_winner(const WinnerNotice&) override {
        ++winners;
        return WinnerAnswer::End;
    }
    void Show_report() override { ++reports; }
    void End_game() override { ++game_ends; }
};

struct GameSetup {
    std::uint64_t seed;
    int seats;                 // 2..4 computer seats
    const char* capital;       // each seat's starting capital
    int type;                  // 1 or 2 (target 100,000,000)
    int debt = 0;              // a loan the last seat starts with (its net worth lowered as much)
};

std::string Describe(const GameSetup& s) {
    return "seed " + std::to_string(s.seed) + ", " + std::to_string(s.seats) + " seats, capital " + s.capital +
           ", type " + std::to_string(s.type);
}

constexpr int MaxTurns = 600;

class WholeGame : public ::testing::Test {
protected:
    // Sets the game up as the new-game dialogs do: every seat a computer.
    void New_game(Engine& e, const GameSetup& setup) {
        e.data_dir = Source_dir() / "data";
        Reset_game(e);
        Read_company_file(e);
        PlayersSetup players;
        Set_default_values(players, *e.random);
        if (setup.seats == 2) Set_participate(players, 2, false);
        if (setup.seats == 4) Set_computer(players, 3, true);
        Set_computer(players, 0, true);
        for (int row = 0; row < setup.seats; ++row) Edit_capital(players, row, setup.capital, 0);
        ASSERT_TRUE(Check_players(players).ok) << Check_players(players).message;
        Write_players(e, players);
        GameTypeSetup type;
        type.selection = setup.type;
        type.amount_text = "100000000";
        Write_game_type(e, type);
        Market_warm_up(e);
        Game& g = e.game;
        g.Loans[g.LastSeat] += Money(setup.debt);
        g.NetWorth[g.LastSeat] -= Money(setup.debt);
    }

    // Plays one game until it ends or MaxTurns have been played.
    void Play(const GameSetup& setup, QuickTable& table) {
        SeededRandom random(setup.seed);
        Engine e(random, table);
        New_game(e, setup);
        Game& g = e.game;
        EXPECT_EQ(Check_invariants(g), "") << Describe(setup) << ", before the first turn";
        int turns = 0;
        const int ends_before = table.game_ends;
        while (turns < MaxTurns && table.game_ends == ends_before) {
            const int seat = g.CurrentPlayer;
            Play_turn(e);
            ++turns;
            const std::string broken = Check_invariants(g);
            if (!broken.empty()) {
                ADD_FAILURE() << Describe(setup) << ", turn " << turns << " of seat " << seat << ": " << broken;
                break;
            }
            g.AwaitingTurn = true;  // what the computer timer does after its turn
        }
    }
};

TEST_F(WholeGame, ComputerGamesKeepTheirInvariantsAndVisitEverySquare) {
    const GameSetup setups[] = {
        {1, 2, "20000000", 1}, {2, 3, "20000000", 2}, {3, 4, "20000000", 1},
        {4, 4, "1000000", 1},  {5, 3, "2000000", 2},  {6, 2, "5000000", 1},
        // Deep in debt: the loan interest outgrows the salary and the last seat goes bankrupt.
        {9, 3, "100000000", 1, 98'000'000}, {10, 2, "100000000", 1, 98'000'000},
    };
    QuickTable table;
    for (const GameSetup& setup : setups) {
        Play(setup, table);
        if (HasFailure()) return;
    }
    for (int kind = 1; kind < SquareKinds; ++kind)
        EXPECT_GT(table.landed[kind], 0) << "no token landed on a square of kind " << kind;
    EXPECT_GT(table.reports, 0) << "no game ended with only computers left after a bankruptcy";
    EXPECT_GT(table.winners, 0) << "no game ended with a winner";
    EXPECT_EQ(table.game_ends, table.reports + table.winners);
}

// The checker names the first invariant a game breaks.
class Invariants : public WholeGame {
protected:
    Invariants() : e(random, table) { New_game(e, {9, 3, "20000000", 1}); }
    SeededRandom random{9};
    QuickTable table;
    Engine e;
    Game& g = e.game;
};

TEST_F(Invariants, EachBrokenInvariantIsNamed) {
    ASSERT_EQ(Check_invariants(g), "");
    struct Case {
        const char* broken;
        void (*corrupt)(Game&);
    } cases[] = {
        {"company 4: SharePrice 0 is below 1", [](Game& g) { g.SharePrice[4] = Money(); }},
        {"company 4: AskPrice", [](Game& g) { g.AskPrice[4] = g.SharePrice[4]; }},
        {"company 4: owned by seat 4", [](Game& g) { g.CompanyOwner[4] = 4; }},
        {"district 2: 1 buildings in row 0 but nobody owns", [](Game& g) { g.BuildingsBuilt[2][0] = 1; }},
        {"seat 2: Cash -1 is below 0", [](Game& g) { g.Cash[2] = Money(-1); }},
        {"seat 2: NetWorth 1 differs", [](Game& g) { g.NetWorth[2] = Money(1); }},
        {"seat 2: Bonds 0 but it holds 1 bonds", [](Game& g) { g.BondOwner[3][7] = 2; }},
        {"seat 3: SitesOwned 0 but it owns 1", [](Game& g) { g.CompanyOwner[9] = 3; }},
        {"seat 1: SitesValue", [](Game& g) {
             g.CompanyOwner[9] = 1;
             g.SitesOwned[1] = 1;
         }},
        {"seat 1: BuildingsOwned 0 but 2 buildings", [](Game& g) {
             g.CompanyOwner[12] = 1;
             g.SitesOwned[1] = 1;
             g.SitesValue[1] = g.SitePrice[12];
             g.NetWorth[1] += g.SitePrice[12];
             g.BuildingsBuilt[4][1] = 2;
         }},
        {"seat 4: out of the game but holds shares of company 5", [](Game& g) { g.SharesHeld[4][5] = Money(1); }},
    };
    InvariantChecker checker;  // checks every state the full check sees, in turn
    for (const Case& c : cases) {
        const Game kept = g;
        c.corrupt(g);
        EXPECT_EQ(Check_invariants(g).rfind(c.broken, 0), 0u) << "expected \"" << c.broken << "\", got \""
                                                             << Check_invariants(g) << "\"";
        EXPECT_EQ(checker.Check(g), Check_invariants(g));
        g = kept;
        EXPECT_EQ(checker.Check(g), "");
    }
}

// The checker that recounts only the loans a turn changed finds every
// mismatch of the bond grid and the seats' Bonds the full walk finds, with the
// same message, after any number of earlier checks.
TEST_F(Invariants, IncrementalCheckFindsWhatTheFullCheckFinds) {
    // Seat 1 holds three bonds of loan 3, seat 2 two of loan 50.
    auto give = [this](int seat, int loan, int series) {
        g.BondOwner[loan][series] = static_cast<std::uint8_t>(seat);
        g.Bonds[seat] += Money(1);
        g.NetWorth[seat] += Money(1'000'000);
    };
    InvariantChecker checker;
    ASSERT_EQ(checker.Check(g), "");
    for (int series : {0, 1, 999}) give(1, 3, series);
    for (int series : {10, 11}) give(2, 50, series);
    ASSERT_EQ(Check_invariants(g), "");
    ASSERT_EQ(checker.Check(g), "");

    struct Case {
        const char* broken;  // the start of the message; "" for a state that keeps them
        void (*corrupt)(Game&);
    } cases[] = {
        {"seat 2: Bonds 2 but it holds 3 bonds", [](Game& g) { g.BondOwner[3][500] = 2; }},
        {"seat 1: Bonds 3 but it holds 2 bonds", [](Game& g) { g.BondOwner[3][999] = 0; }},
        {"seat 1: Bonds 3 but it holds 2 bonds", [](Game& g) { g.BondOwner[3][1] = 2; }},  // moved to seat 2
        {"seat 2: Bonds 2 but it holds 0 bonds", [](Game& g) { g.BondOwner[50].fill(0); }},
        {"seat 1: Bonds 4 but it holds 3 bonds", [](Game& g) {
             g.Bonds[1] += Money(1);
             g.NetWorth[1] += Money(1'000'000);
         }},
        {"seat 4: out of the game but holds bonds", [](Game& g) { g.BondOwner[99][0] = 4; }},
        {"", [](Game& g) { g.BondOwner[7][7] = 9; }},  // no seat's: neither check counts it
        {"", [](Game& g) {                              // a bond sold back to the bank, booked
             g.BondOwner[50][11] = 0;
             g.Bonds[2] -= Money(1);
             g.NetWorth[2] -= Money(1'000'000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        const Game kept = g;
        c.corrupt(g);
        const std::string full = Check_invariants(g);
        EXPECT_EQ(full.rfind(c.broken, 0), 0u) << full;
        EXPECT_EQ(full.empty(), *c.broken == '\0') << full;
        EXPECT_EQ(checker.Check(g), full);
        g = kept;
        EXPECT_EQ(checker.Check(g), "");
    }
}

}  // namespace
}  // namespace vm::testing
