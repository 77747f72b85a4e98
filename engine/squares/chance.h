// The chance cards of squares 9, 16 and 34: one of thirteen cards, its amount
// growing with the players' wealth, shown in the "Vellmark card" dialog and
// settled when the dialog is closed with OK. Draw_chance_card, the landing
// function, is declared in squares/squares.h.
//
// The cards (n drawn uniformly in the range given, m = Chance_scale):
//   1 receive   n 1..5    m × n × 150,000   the old mattress
//   2 receive   n 1..5    m × n × 100,000   the entertainment show
//   3 receive   n 1..3    m × n × 150,000   the bank's interest errors
//   4 receive   n 5..14   m × n × 100,000   the antique wallet
//   5 receive   n 5..14   m × n × 100,000   the book
//   6 birthday  n 1..5    m × n × 100,000   each competitor and the bank give it
//   7 receive   n 5..19   m × n × 200,000 (great great great grandmother) or
//                         m × n × 100,000 (great great grandfather)
//   8 generous  n 5..9    m × n × 100,000   given to each competitor
//   9 pay       -         Int(Cash / 100 × 5), the fortune tax
//  10 pay       n 3..5    m × BuildingsOwned × n × 5,000 / 2, repairs
//  11 pay       n 5..9    Int(BuildingsOwned × 0.1 × (n × 50,000 × m / 2)), the fire
//  12 pay       n 1..3    m × n × 100,000   the hospital bill
//  13 pay       n 1..5    m × n × 150,000   the parking fines
//
// Order of draws ("d" being one draw):
//   d  the card Int(d × 13) + 1;
//   d  card 7 only: the inheritance, the grandmother's when d > 0.6;
//   d  n, for every card but 9;
//   a card 8 whose total (PlayerCount − 1) × A is above the seat's Cash, and a
//   card 10 or 11 whose amount is 0 (no buildings), is put back and the draws
//   start again from the card.
// Then on OK, by the kind ("pay" the draws Pay_or_borrow takes, p_down 0.35,
// p_up 0.05): pay: one pay by the current seat; birthday: one pay by each
// other seat still playing, in seat order; generous: one pay by the current
// seat; receive: none.
#pragma once

#include "table.h"

namespace vm {

struct Engine;
struct Game;

// The scale m of the card amounts by the wealth level W: above
// 1,000,000,000,000: 4000; above 100,000,000,000: 1000; above 10,000,000,000:
// 250; above 1,000,000,000: 50; above 100,000,000: 10; otherwise 1.
int Chance_scale(const Game& g);

// Draws a card for the current seat (with its redraws) and formats it.
Table::ChanceCard Draw_card(Engine& e);

// Settles a card for the current seat: receive: Cash and NetWorth += A; pay:
// Pay_or_borrow of A, NetWorth −= A; birthday: the current seat gains
// PlayerCount × A and every other seat still playing pays A; generous: the
// current seat pays (PlayerCount − 1) × A and every other seat still playing
// gains A.
void Settle_chance_card(Engine& e, const Table::ChanceCard& card);

}  // namespace vm
