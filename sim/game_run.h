// The simulator's games: the city they are played in, setting up a new game
// as the new-game dialogs do, opening a saved one, playing the computer seats
// turn by turn, and the signature of a final state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "report.h"
#include "seats.h"
#include "sim_table.h"

namespace vm {
struct Engine;
struct Game;
}  // namespace vm

namespace vm::sim {

// The city of the games: a company data file, read once and kept as text.
struct City {
    std::filesystem::path path;
    std::string text;
};

// Reads a company data file into `city`. Returns "" or why it cannot be used
// (unreadable, or not a complete company data file).
std::string Load_city(const std::filesystem::path& file, City& city);

// The game's setup as the two dialogs take it.
struct NewGame {
    std::vector<SeatSpec> seats;  // empty: the players dialog's rows with row 1 a computer too
    int type = 1;                 // 1..4
    std::string target;           // type 2: the amount box's digits
    std::string minutes;          // type 3: the minutes box's digits
};

// Sets up a new game exactly as the main menu's new game does: Reset_game,
// the city, the market warm-up, the players dialog (loaded with its default
// values, one draw, then each row filled as a player would: participate,
// "Computer player", name, capital; rows beyond the seats untick "Participate"), its
// OK with every check, the city read once more, the game-type dialog's OK,
// and the board prepared for the first turn (Prepare_board).
// Returns "" or the message the dialogs refused the setup with.
// Draws: Reset_game's, Market_warm_up's, then the players dialog's one.
std::string Set_up_new_game(Engine& e, const City& city, const NewGame& setup);

// Opens the saved game Saved_game_path(file) as the open command does: the
// open's preparation (Reset_game, the city, the warm-up), the saved items read
// over it, GamePath = the path, and the board prepared (its log file loaded).
// Returns "" or the message ("Cannot open file: ...", or the reader's message
// naming the line). Draws: those of the preparation.
std::string Open_saved_game(Engine& e, const City& city, const std::filesystem::path& file);

// The state half of preparing the board for a game just set up or opened:
// the log (a saved game's log file, else emptied with the welcome line), the
// clock of a type-3 game (TimeUp false, AwaitingTurn), and the hand-over to
// the current seat.
void Prepare_board(Engine& e);

// "" when every seat in the game is a computer, else the message naming the
// first person.
std::string Person_at_table(const Game& g);

// One computer turn: what the computer seat's timer does (its business, then
// the turn button), through the door, leaving the game between turns. "" or
// why the door refused it.
std::string Run_computer_turn(Engine& e);

struct PlayLimits {
    std::int64_t max_turns = 0;
    int seconds_per_turn = 5;  // clock ticks of a type-3 game between two turns
    bool check = false;        // check the invariants before the first turn and after every turn
    bool full_check = false;   // with check: Check_invariants, the whole bond grid walked every time,
                               // instead of an InvariantChecker's count of what the turn changed
};

struct PlayOutcome {
    GameResult result;      // seed and ms are left to the caller
    std::string violation;  // --check: the first broken invariant, with the turn
    std::string error;      // the game could not be played on (a seat to play that is no computer)
    double play_ms = 0;     // time of the turns alone
};

// Plays computer turns until the game ends or max_turns turns have been
// played, ticking the clock of a type-3 game between turns.
PlayOutcome Play_game(Engine& e, SimTable& table, const PlayLimits& limits);

// FNV-1a, 64 bits.
inline constexpr std::uint64_t FnvBasis = 14695981039346656037ull;
inline constexpr std::uint64_t FnvPrime = 1099511628211ull;
inline std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = FnvBasis) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= FnvPrime;
    }
    return hash;
}

// The signature of a game's state: FNV-1a over its saved-game text followed by
// the text of its message log.
std::uint64_t Game_signature(const Engine& e);

// The net worth of each seat that took part, for the report.
std::vector<SeatResult> Seat_results(const Game& g, int bankrupt_seat);

}  // namespace vm::sim
