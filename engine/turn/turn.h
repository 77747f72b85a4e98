// The turn: one call plays the current seat's whole turn, as the board's turn
// button (frmSpelplan_picButton_Click with index 0) does, and hands the game
// to the next seat.
//
// Play_turn, in order:
//   1. Close_windows(false); TurnSettled and AwaitingTurn false, TurnRunning
//      true; Table::Turn_started (board and buttons disabled, focus, pointer).
//   2. The random source is reseeded from the clock.
//   4. NetWorthHistory: the seat's entry NetWorthHistoryCount = NetWorth, then
//      the count + 1 (nothing is stored beyond entry 10000; the count goes on).
//   5. RateSlot + 1, from 99 back to 0.
//   6. Update_stock_market.   7. Change_rates_and_indices.
//   8. Recompute_net_worth; Check_game_end (stop when it says so).
//   9. A seat in prison sits out its turn (Prison_turn) and throws no dice:
//      on to step 19.
//  10. Throw_dice.  11. Recompute_net_worth, money panels, Check_game_end.
//  12. Land_on_square.  13. Recompute_net_worth, Check_game_end.
//  14. Top movers and money panels.
//  15-16. The seat's entry after its last one = NetWorth (the count does not
//      advance); Table::Turn_finished (dice marker beside Next_seat, pointer,
//      net-worth chart, cup hidden).
//  17. Hand_over to Next_seat.  18. CurrentPlayer = Next_seat.
//  19. A person now to play who sits in prison is told so (title "Prison")
//      and his prison turn runs at once, as if the turn button were pressed
//      (unless the game ended while the message showed: a timed game's clock
//      runs out between turns; the turn then returns false).
//  20. TurnSettled = true.
// Whenever Check_game_end stops play, TurnSettled = true and the turn returns.
//
// Order of draws of one turn:
//   a. Update_stock_market's (market/stock_market.h);
//   b. Change_rates_and_indices's (market/rates_step.h);
//   c. the bankruptcy test's at step 8, only when a seat's NetWorth is below 0
//      (market/bankruptcy.h);
//   d. in prison: none; else Throw_dice's (turn/dice.h), then the step-11
//      test's, the square's (Land_on_square) and the step-13 test's.
//   e. when the next person sits in prison, the draws of his turn follow.
#pragma once

#include <string>

#include "turn/turn_views.h"

namespace vm {

struct Engine;
struct Game;

// Close_windows(all): the desks and report windows close (with all, every
// window but the start window and the board) and SelectedCompany goes back to
// 1 when it lies outside 1..28.
void Close_windows(Engine& e, bool all);

// Plays one turn of CurrentPlayer (and the prison turns of persons in prison
// that follow it at once). Returns true when the turn ran to its end, false
// when Check_game_end stopped it (the game ended, or the seat that went
// bankrupt was the one playing; the turn has then been handed on already).
bool Play_turn(Engine& e);

// The turn of a seat in prison: PrisonTurns − 1; at 0 the seat leaves prison
// and its token stands on square 10, shown again (the prison sign stays while
// another seat still in the game sits in prison). Then the panels, the hand-over
// to Next_seat, the seat's entry after its last history entry = NetWorth,
// Table::Turn_finished and CurrentPlayer = Next_seat. No draws.
void Prison_turn(Engine& e);

// Step 17, the hand-over to Next_seat: see Hand_over_to.
HandOver Hand_over(Engine& e);

// Hands the game to `seat`: a computer seat keeps the board disabled and gets
// its timer, except in a timed game (GameType 3) whose time is up, where only
// AwaitingTurn is set; a person gets the board enabled, AwaitingTurn true and
// TurnRunning false. Tells the Table and returns the choice.
HandOver Hand_over_to(Engine& e, int seat);

// Step 4: the seat's NetWorth into NetWorthHistory at NetWorthHistoryCount,
// then the count + 1. Beyond entry 10000 nothing is stored; the count goes on.
void Record_net_worth(Game& g, int seat);
// Step 16: the entry after the seat's last one = its NetWorth, without
// advancing the count (nothing is stored beyond entry 10000).
void Overwrite_next_net_worth(Game& g, int seat);

// The message a person in prison sees before his prison turn: "You are in
// prison and must skip\nthis turn.\n\n" and either "You will be free the next
// turn!" (1 turn left) or "You have N more turns in prison." (N = turns − 1).
std::string Prison_message(int prison_turns);

// The refusal of board button `index` (0..5) for the current seat, or "" when
// the button acts: buttons 1..5 refuse a person in prison ("You can't do any
// business while in prison!"); button 2 needs a site of one's own, button 5
// a company owned by anybody.
std::string Board_button_refusal(const Game& g, int index);

// Board buttons 1..5 pressed: the click sound (with sound on), then the
// refusal, if any, in the message window. Returns true when the button's desk
// may open. Button 0 (the turn) returns true and does nothing here.
bool Press_board_button(Engine& e, int index);

}  // namespace vm
