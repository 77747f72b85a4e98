// The event squares that change a seat's standing: the mayor election
// (square 1), the robbery (square 23), the salary negotiation (square 28) and
// the lucky penny (square 33), with the wealth level that scales the amounts
// of every event square. The landing functions themselves (Mayor_election,
// Robbery, Salary_change, Lucky_event) are declared in squares/squares.h.
//
// Order of draws (what a test scripts, "d" being one draw):
//
//  Mayor_election: none.
//
//  Robbery: the generator is reseeded from the clock, then
//    d  percent p = Int(d × 10 + 10), 10..19.
//
//  Salary_change:
//    d  the computer's odds (Computer_salary_odds), a computer seat only;
//    d  the negotiation x = Round(100 × d + 1), raised when x <= odds.
//
//  Lucky_event:
//    d  the lucky coin Int(d × 3) + 1;
//    d  the computer's coin (Computer_lucky_coin), a computer seat only;
//    d  the prize (Lucky_penny_prize), only when the chosen coin is the lucky one.
//
// The prize and the dialog texts follow the wealth level W, the players'
// average net worth (NetWorth of seats 1..4) / PlayerCount.
#pragma once

#include <cstdint>
#include <string>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// ---- the wealth level, shared by the event squares ----

// Whether the wealth level W = (NetWorth(1) + ... + NetWorth(4)) / PlayerCount
// is above `dollars`; compared exactly. With no players counted the level is
// the lowest (never above).
bool Wealth_above(const Game& g, std::int64_t dollars);

// The travel factor T(W) of the vacation and the court: 1, times 10 above
// 100,000,000, times 5 above 1,000,000,000, times 5 above 10,000,000,000,
// times 4 above 100,000,000,000 and times 4 above 1,000,000,000,000
// (1, 10, 50, 250, 1000 or 4000).
int Travel_factor(const Game& g);

// A payment of an event square: Pay_or_borrow of `amount` with the odds given
// (cash first, the shortfall as a loan; the credit rating may move), then
// NetWorth -= amount. Takes the draws Pay_or_borrow takes.
void Charge_seat(Engine& e, int seat, Money amount, double p_down, double p_up);

// Money an event square pays a seat: Cash and NetWorth grow by `amount`
// (each statement skipped on overflow). No draw.
void Credit_seat(Game& g, int seat, Money amount);

// Int(cash / 100 × percent) whole dollars, computed exactly (the fortune tax
// of the chance card, the robbery's loss). Cash is never negative.
Money Percent_of_cash(Money cash, int percent);

// ---- the salary negotiation ----

// The computer's odds, one draw r: above 0.9: 20; above 0.7: 40; above 0.4: 60;
// otherwise 80.
int Computer_salary_odds(Engine& e);

// The odds a person's click on the slider sets, by the click's distance in
// pixels from the slider's left edge: below 67: 20; below 116: 40; below 167:
// 60; otherwise 80.
int Salary_odds_for_click(int x);

// The line under the slider: a + "% chance to a " + (100 - a) + "% increase in salary."
std::string Salary_odds_line(int odds);

// The salary after a raise granted at `odds`: Int(salary × (1 + (100 - odds) / 100)),
// computed exactly. Throws MoneyOverflow when it does not fit.
Money Raised_salary(Money salary, int odds);

// ---- the lucky penny ----

// The computer's coin, one draw: Int(d × 3) + 1.
int Computer_lucky_coin(Engine& e);

// The lucky penny's prize, one draw d: above W 100,000,000 (Int(d × 40) + 80) ×
// 200,000, otherwise (Int(d × 10) + 20) × 100,000; then times 5 above W
// 1,000,000,000, times 5 more above 10,000,000,000, times 4 more above
// 100,000,000,000 and times 4 more above 1,000,000,000,000.
Money Lucky_penny_prize(Engine& e);

}  // namespace vm
