/*
 * Rebuilds the game with its default constructor, then Start_market fills in the start values.
 */
#include "state/reset.h"

#include "engine.h"
#include "market/start_market.h"

namespace vm {

void Reset_game(Engine& e) {
    Game& g = e.game;
    g.~Game();
    new (&g) Game();
    Start_market(e);
}

}  // namespace vm
