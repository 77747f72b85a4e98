// Who plays a seat: a person or the computer player. A game played over the
// network hands the seat of a person whose program has gone to the computer,
// and back when that person returns; every program applies the change at the
// same point of the game (an input of the host's order).
#pragma once

namespace vm {

struct Engine;

// Between turns: the seat (still in the game) is played from now on by a
// person (computer false) or the computer player. The log says so. When it is
// the seat to play, the game is handed to it again (the board enabled for a
// person, the computer timer started for a computer). False, and nothing
// changed, when the seat is out of the game or already played that way.
bool Change_seat_player(Engine& e, int seat, bool computer);

}  // namespace vm
