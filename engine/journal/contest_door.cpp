/*
 * Decides which inputs a Hall-of-Fame contest game refuses. It goes by PlayerKindAtStart, the seat
 * kinds fixed when the game began, not by who plays a seat now.
 */
#include "journal/contest_door.h"

#include "state/game.h"

namespace vm {

bool Contest_door_applies(const Game& g) { return g.ContestMode == 2 && g.GameType == 3; }

std::string Contest_refusal(const Game& g, const Input& in) {
    if (!Contest_door_applies(g)) return {};
    switch (in.kind) {
        case InputKind::Typed_word: return "a contest game takes no typed word (only the pause)";
        case InputKind::Seat_player: return "a contest game's seats keep their players";
        case InputKind::Computer_turn:
            // The seat is range-checked before it indexes PlayerKindAtStart; only a seat that was
            // the computer at the start may take its timer.
            if (in.seat < 1 || in.seat > Seats || g.PlayerKindAtStart[in.seat] != Computer)
                return "seat " + std::to_string(in.seat) + " is not the contest game's computer";
            return {};
        case InputKind::Race_bets:
            // The car race asks every person at once, whoever landed there: no bet for another seat.
            for (int seat = 1; seat <= Seats; ++seat) {
                // Bets hold a car and a stake for each seat in turn: seat 3 uses indices 4 and 5.
                const std::size_t car = std::size_t(2 * (seat - 1));
                if (g.PlayerKindAtStart[seat] == Person || car + 1 >= in.numbers.size()) continue;
                // Only a non-zero car or stake for a seat that is not a person is refused; a 0 0
                // pair stands for no bet.
                if (in.numbers[car] != 0 || in.numbers[car + 1] != 0)
                    return "seat " + std::to_string(seat) + " is not the contest game's person: nobody bets for it";
            }
            return {};
        default: break;
    }
    // Every other kind lands here; seat-0 inputs such as the clock and the quit flow pass, because
    // the check applies only to seats 1 to 4.
    if (in.seat >= 1 && in.seat <= Seats && g.PlayerKindAtStart[in.seat] != Person)
        return "seat " + std::to_string(in.seat) + " is not the contest game's person: nobody deals or answers for it";
    return {};
}

}  // namespace vm
