// A contest game played without a window, for the Hall of Fame's tests and
// load runs: the players dialog with "Play for the Hall of Fame" ticked, seat
// 1 a person who buys every site offered and, before each of its turns,
// builds on its sites while it has more than $5,000,000, seat 2 the computer;
// one clock second after every turn. The journal is taken as it stands when
// the winner window opens, as the window sends it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game_run.h"

namespace vm::sim {

struct ContestGame {
    std::string journal;    // taken at the winner window ("" when the game did not end)
    bool offered = false;   // the winner window offered the Hall of Fame on the Internet
    std::string name;       // seat 1's
    std::int64_t fortune = 0;  // seat 1's at the winner window, whole dollars
    std::int64_t turns = 0;
    std::shared_ptr<const Game> game;  // the state at the winner window
};

// Plays the game of `seed` with seat 1 named `name`, at most `max_turns` turns.
ContestGame Play_contest_game(const City& city, std::uint64_t seed, const std::string& name,
                              std::int64_t max_turns = 5000);

}  // namespace vm::sim
