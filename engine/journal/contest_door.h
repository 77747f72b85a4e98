// What a contest game may not take through its door.
//
// A game played for the Hall of Fame on the Internet (set up with the box
// "Play for the Hall of Fame" ticked: ContestMode 2, a one-hour game of type
// 3) takes only what a person playing it honestly can give: the board's
// hidden typed words (credit, time, the car race) are ignored there, who
// plays a seat never changes, and the person neither deals nor answers for
// the computer's seat, whose turns come from its own timer alone (the car
// race's bets, asked of every person whoever landed there, hold none for it). The door
// (Apply_input, with or without a Session) refuses anything else for every
// front end, and a replay of a journal holding such an input stops there.
#pragma once

#include <string>

#include "journal/input.h"

namespace vm {

struct Game;

// The game is one played for the Hall of Fame and not yet continued past its
// end (the winner window's continue makes it a game of type 4).
bool Contest_door_applies(const Game& g);

// "" when a contest game may take `in`, else why not. Any other game: "".
std::string Contest_refusal(const Game& g, const Input& in);

}  // namespace vm
