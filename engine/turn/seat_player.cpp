/*
 * Switches a seat between a person and the computer player between turns, logs the change, and
 * hands the game over again when the switched seat is the one to play.
 */
#include "turn/seat_player.h"

#include "core/format.h"
#include "engine.h"
#include "turn/turn.h"

namespace vm {

bool Change_seat_player(Engine& e, int seat, bool computer) {
    Game& g = e.game;
    if (!Is_active(g, seat)) return false;
    const std::int16_t kind = computer ? Computer : Person;
    if (g.PlayerKind[seat] == kind) return false;
    g.PlayerKind[seat] = kind;
    const std::string name = Trim(g.PlayerName[seat]);
    Log_message(e, computer ? "The computer player takes over " + Possessive(name) + " seat."
                            : name + " is back and plays the seat again.");
    // A person who is handed the turn has it marked settled, so the quit timer can act.
    if (seat == g.CurrentPlayer && Hand_over_to(e, seat) == HandOver::Person) g.TurnSettled = true;
    return true;
}

}  // namespace vm
