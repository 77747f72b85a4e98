#pragma once

namespace vm {
struct Engine;
struct Game;

// Empties every item of the game (numbers 0, texts empty, GamePath "namnlös",
// flags false) and runs Start_market, which fills the start values.
void Reset_game(Engine& e);
}  // namespace vm
