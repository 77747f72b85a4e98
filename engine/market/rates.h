// The three interest rates (cash, loans, bonds) and how each one moves.
//
// Each procedure reads only the previous slot of the rings (the slot before
// RateSlot) and returns the change it made in percentage points (0 = none);
// the turn writes the new level into the ring (market/rates_step.h).
//
// All three share one algorithm driven by the rate's tables:
//  1. a size class a = 1..100;
//  2. a direction from the sign of the rate's last change (e.run) and its
//     level, by the direction table: "up p" is up when a draw exceeds 1 - p and
//     down otherwise, "down p" the reverse, a bare up or down is certain;
//  3. the direction is kept with probability k (a draw above k cancels it);
//  4. the cross-rate rules, in order; they can turn a cancelled direction
//     back on;
//  5. the size table turns the direction and a into a change;
//  6. the floor rule, if any, cancels a change that goes too low;
//  7. the change is stored as the rate's last change (for the program run)
//     and, when not 0, written to the message log.
//
// Order of draws of every rate procedure (2 or 3 draws):
//  1. the size class a (Draw_int 1..100);
//  2. the direction draw, only when the chosen table row is not certain;
//  3. the keep draw, always.
#pragma once

namespace vm {

struct Engine;

// Moves LoanRate: returns the change in percentage points (0 = none).
// Pushed up whenever BondRate[prev] >= LoanRate[prev]; no floor.
float Change_loan_rate(Engine& e);

// Moves CashRate: returns the change (0 = none). Pushed down whenever
// CashRate[prev] >= BondRate[prev]; never takes the rate below 0.25.
float Change_cash_rate(Engine& e);

// Moves BondRate: returns the change (0 = none). Pushed up when
// CashRate[prev] >= BondRate[prev], then down when BondRate[prev] >=
// LoanRate[prev]; never takes the rate below CashRate[prev].
float Change_bond_rate(Engine& e);

}  // namespace vm
