// The winner window: who has won, the three texts that say so, and what its
// buttons do.
//
// The first matching situation decides (the richest = the seat of 1..LastSeat
// not out with the highest NetWorth among those that pass the row's test):
//  1. TimeUp row: GameType 3 and no time left (TimeLeftMinutes < 1 and
//     TimeLeftSeconds < 1): the richest with a fortune above 0, on equal
//     fortunes the lower seat. Full layout.
//  2. GameType 1 and a NetWorth ≥ 1,000,000,000: the richest of those, on
//     equal fortunes the higher seat. Full layout.
//  3. GameType 2 and a NetWorth ≥ GameTarget: likewise. Full layout.
//  4. GameType 4 and a NetWorth ≥ 100,000,000,000,000: likewise. Short layout.
//  5. Any other case (the others are bankrupt): the richest, on equal
//     fortunes the higher seat. Short layout.
// The full layout offers Continue beside Save and End; the short one Save and
// End. A contest game hides Save.
//
// Where the rule would name nobody, or a seat that has just gone bankrupt
// (its NetWorth below 0, not yet cleared), the winner is the richest other
// seat still in the game.
//
// No draws.
#pragma once

#include <string>

#include "turn/turn_views.h"

namespace vm {

struct Engine;
struct Game;

enum class WinnerRow { TimeUp, Vellmark, Target, TypeFourTarget, LastStanding };

struct Winner {
    int seat = 0;  // 0 when no seat is in the game at all
    WinnerRow row = WinnerRow::LastStanding;
};

// Chooses the winner; `bankrupt_seat` (0: none) is a seat that has just gone
// bankrupt and is never named.
Winner Choose_winner(const Game& g, int bankrupt_seat = 0);

// Everything the winner window shows: title name + " has won!", the row's
// text, the fortune text name + " has won with a\ntotal fortune of $N!", the
// layout, and the board's caption and label after Continue.
WinnerNotice Winner_notice(const Game& g, int bankrupt_seat = 0);

// The row's second line for the winner `name`.
std::string Winner_text(const Game& g, WinnerRow row, const std::string& name);

// After Continue: the board's caption "Vellmark II - " + the saved game's name
// and its label name + " - Play until all competitors are bankrupt"; for an
// untitled game "Vellmark II - Play until all competitors are bankrupt" and
// "Play until all competitors are bankrupt".
std::string Continue_caption(const Game& g);
std::string Continue_label(const Game& g);

// The winner window, modal: ContinueAfterWin = false, Table::Show_winner.
// Continue (when offered) sets ContinueAfterWin; Save (the window has saved
// the game) and End enter the winner into the local Hall of Fame
// (Enter_hall_of_fame). Returns ContinueAfterWin.
bool Show_winner_dialog(Engine& e, int bankrupt_seat = 0);

}  // namespace vm
