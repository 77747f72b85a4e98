// The squares that charge or pay through a small dialog: the water plant
// (square 40), the power plant (square 17), the court (square 10), the
// vacation (square 24) and the bond drawing (square 45). The landing functions
// (Water_charge, Electricity_charge, Land_in_prison, Vacation, Bond_drawing)
// are declared in squares/squares.h.
//
// Order of draws ("d" being one draw; "pay" the draws Pay_or_borrow takes):
//
//  Water_charge: the generator is reseeded from the clock, then
//    d  the rate per building (Int(d × 21) + 10) × 10,000;
//    pay the bill (p_down 0.35, p_up 0.05), also when it is 0.
//
//  Electricity_charge: the generator is reseeded from the clock, then
//    d  the rate per building (Int(d × 11) + 5) × 5,000;
//    pay the bill (p_down 0.35, p_up 0.05), also when it is 0.
//
//  Vacation:
//    d  the trip a = Round(100 × d + 1): below 50 the weekend trip, below 85
//       the cruise, else the laps around the world;
//    d  the base B: Int(d × 10) + 20, Int(d × 20) + 40 or Int(d × 20) + 80;
//    pay the trip (p_down 0.4, p_up 0.05).
//
//  Land_in_prison (the court):
//    d  the accusation Int(d × 6), one of six;
//    d  the computer's plea (Computer_court_plea), a computer seat only;
//    then by the plea:
//      confess:  d  turns Int(d × 4) + 2;  pay the fine (p_down 0.35, p_up 0.05);
//      bribe:    d  failed when d > 0.9;
//                failed: d  turns Int(d × 5) + 4;  pay 0 (p_down 0.35, p_up 0.05);
//                worked: d  cost (Int(d × 3) + 3) × 100,000 × T(W);  pay it.
//    A confession or a failed bribe leaves the token hidden in prison as its
//    arrival left it; a bribe that works releases it at once (Move_token).
//
//  Bond_drawing:
//    d  ten times: a series number Int(d × 1000) + 1000; a number drawn
//       before in this drawing is drawn again (one more draw each time), so
//       the ten are distinct.
#pragma once

#include <array>
#include <string>

#include "core/money.h"
#include "table.h"

namespace vm {

struct Engine;
struct Game;

// The six accusations of the court, equally likely.
inline constexpr std::array<const char*, 6> Accusations = {
    "cheating in Vellmark!",      "tax fraud!",       "cheating with bookkeeping!",
    "disorderly conduct!",        "insurance fraud!", "breaking the insider law!",
};

// The computer's plea, one draw: confess when it is above 0.4, else bribe.
Table::CourtPlea Computer_court_plea(Engine& e);

// The fine of a confession: 100,000 × T(W).
Money Court_fine(const Game& g);

// The ten winning series numbers of a bond drawing (1000..1999, distinct), in
// drawing order.
std::array<int, 10> Draw_bond_numbers(Engine& e);

// How many bonds the seat holds that win with these numbers: one for every
// loan 0..99 in which it owns a drawn series.
int Winning_bonds(const Game& g, int seat, const std::array<int, 10>& numbers);

// The prize of one winning bond.
inline constexpr int BondPrizeAmount = 10'000'000;

}  // namespace vm
