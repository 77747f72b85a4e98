// The dice and the token's walk: the middle stage of a turn.
//
// Throw_dice throws two dice in the animated cup, works out the square the
// current token is heading for, lets the bank settle interest and salary when
// the token passes it (before the cup animation has ended), and then walks the
// token square by square to its target, one Table step per square.
//
// Order of draws of Throw_dice:
//  1. Die1 = Int(r × 6 + 1);
//  2. Die2 = Int(r × 6 + 1).
// The cup sound (only with SoundOn, DiceAnimation and not QuitRequested)
// takes no draw: it is 110 + (6 × (Die1 − 1) + Die2 − 1) mod 4, each of the
// four sounds for nine of the 36 throws. Options are each program's own, so
// nothing they switch may draw from the game's source.
// The bank settlement and the walk take no draws. The two small dice that the
// window places inside the cup (their order and a few pixels of jitter) are
// drawn by the window from its own random source: they do not touch the game.
#pragma once

#include "market/bank.h"

namespace vm {

struct Engine;
struct Options;

// The interval between two steps of the walk in milliseconds: MoveSpeed 0
// (off) 100, 1 (slow) 500, 2 (medium) 260, 3 (fast) 190; 100 whenever a quit
// has been requested. (The shorter intervals of an old system, 400/200/150,
// never apply on the platforms the game runs on.)
int Step_interval_ms(const Options& options, bool quit_requested);

// One throw of the current seat: the wait and the cup sound (with sound on),
// the dice, TargetSquare and the bank settlement (Settle_move), the cup
// animation (Table::Animate_dice_cup; DiceRolled is false until it returns),
// a wait of 0.15 s with sound on, the walk, a wait of 0.2 s with sound on,
// and the bank summary in the log when a salary was paid. The waits are
// skipped while a quit is requested.
//
// The walk: with MoveSpeed 0 or a quit requested, PlayerSquare is first set
// to TargetSquare − 1 (0 for a target of 1), so the token arrives in one
// step. Each step moves the token one square (past 45 it goes on at 1) and is
// handed to Table::Move_token with the step interval and, with SoundOn and
// TokenSound, the step sound 123 or on arrival 124. A quit requested during
// the walk cuts it short the same way at the next step. Arriving on the
// prison square hides the token and shows the prison sign and marker.
// Returns what the bank settled.
BankSettlement Throw_dice(Engine& e);

}  // namespace vm
