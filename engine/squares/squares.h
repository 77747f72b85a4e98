// The squares of the board: what happens when the current seat's token has
// arrived, and the rules the squares share.
//
// Each landing function acts for CurrentPlayer on the square it stands on. It
// draws what the square draws, decides for a computer seat by the computer
// rules, shows the square's dialog through Table (which, for a person, returns
// the person's choice) and carries out the result. It returns when the
// square's dialog has been closed.
#pragma once

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// ---- sites: purchase and buildings (squares/sites.cpp), rent (squares/rent.cpp) ----

// Charges `amount` to the seat: from cash when it suffices (then the credit
// rating may rise with probability p_up), else the shortfall becomes a bank
// loan and cash 0 (then the rating may fall with probability p_down).
void Pay_or_borrow(Engine& e, int seat, Money amount, double p_down, double p_up);

bool Owns_district(const Game& g, int district, int seat);
bool Can_build(const Game& g, int company, int seat);
bool Site_sellable(const Game& g, int company, int seat);
int Buildings_in_district(const Game& g, int company);
bool Takeover_allowed(const Game& g, int company, int seat);

void Land_on_free_site(Engine& e);   // the purchase offer
void Land_on_owned_site(Engine& e);  // rent to another seat

// ---- event squares ----
void Mayor_election(Engine& e);        // square 1  (squares/events.cpp)
void Play_dice_21(Engine& e);          // square 5  (squares/dice21.cpp)
void Draw_chance_card(Engine& e);      // squares 9, 16, 34 (squares/chance.cpp)
void Land_in_prison(Engine& e);        // square 10, the court (squares/utilities.cpp)
void Insider_tip(Engine& e);           // squares 11, 32 (market/insider.cpp)
void Electricity_charge(Engine& e);    // square 17 (squares/utilities.cpp)
void Share_dividend_square(Engine& e); // square 22 (market/dividend.cpp)
void Robbery(Engine& e);               // square 23 (squares/events.cpp)
void Vacation(Engine& e);              // square 24 (squares/utilities.cpp)
void Salary_change(Engine& e);         // square 28 (squares/events.cpp)
void Lucky_event(Engine& e);           // square 33 (squares/events.cpp)
void Car_race(Engine& e);              // square 39 (squares/car_race.cpp)
void Water_charge(Engine& e);          // square 40 (squares/utilities.cpp)
void Bond_drawing(Engine& e);          // square 45 (squares/utilities.cpp)

}  // namespace vm
