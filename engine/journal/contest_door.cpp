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
            if (in.seat < 1 || in.seat > Seats || g.PlayerKindAtStart[in.seat] != Computer)
                return "seat " + std::to_string(in.seat) + " is not the contest game's computer";
            return {};
        default: break;
    }
    if (in.seat >= 1 && in.seat <= Seats && g.PlayerKindAtStart[in.seat] != Person)
        return "seat " + std::to_string(in.seat) + " is not the contest game's person: nobody deals or answers for it";
    return {};
}

}  // namespace vm
