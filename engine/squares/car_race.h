// The car race of square 39 (dialog frmBilrace).
//
// Every seat still playing may bet, not only the one that landed: a car,
// blue (1), green (2) or red (3), and a stake. Three cars race from right to
// left; a bet on the winner gets three times the stake on top of keeping it,
// every other stake is lost.
//
// The whole race is computed here, as the positions of the three cars after
// each 30 ms step; the window only plays them back.
//
// Order of the draws of Car_race:
//  1. Opening, for each computer seat still playing with Cash > 200,000, in
//     seat order (Computer_race_bet): the car, then the stake factor.
//     Persons take no draw.
//  2. The race (Run_car_race), for each step (Race_step): the first car to
//     move; the order of the other two; then, only when no car crossed the
//     line during the moves, the car that is pushed and the length of its
//     push. The race ends at the step in which a car crosses.
//  3. The result and the payments take no draw.
// No draw is taken when no seat can bet (the dialog offers only close).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

inline constexpr int RaceCars = 3;
inline constexpr int RaceStartX = 626;   // every car starts here
inline constexpr int RaceFinishX = 62;   // a car whose x falls below this wins
inline constexpr int RaceStepMs = 30;    // one step of the race
inline constexpr int RaceRowY[RaceCars + 1] = {0, 132, 167, 203};  // track of car 1..3
// A computer seat bets only with more cash than this.
inline constexpr int ComputerRaceMinimumCash = 200'000;

// One seat's bet: car 1..3 (0 = none) and the stake in whole dollars (0 = none).
struct RaceBet {
    int car = 0;
    Money stake;
};

// ---- what the dialog shows and what it answers ----

// One row of the betting dialog, for one seat still playing.
struct CarRaceRow {
    int seat = 0;
    bool person = false;
    std::string question;      // "On which car does Anna bet?"
    std::string stake_prompt;  // "How much money do you bet (0 - $1,000,000)?" or "You have no money to bet!"
    bool enabled = false;      // a person's cars and stake box take input (a person with cash)
    bool locked = false;       // a computer's row, filled by the engine
    int car = 0;               // the car framed, 0 none
    Money stake;
    std::string stake_text;    // stake box: "###,###,###,###,##0", "-" for a computer that does not bet, "" for none yet
};

// The betting dialog. It opens with this call; when start is pressed the
// race follows (Play_car_race) in the same dialog. When no seat can bet only
// the close button is offered and the call returns when it is pressed.
struct CarRaceBetsDialog {
    std::vector<CarRaceRow> rows;  // seats still playing, in seat order
    bool can_start = false;        // the start button is shown
    bool computer_only = false;    // no person takes part: start pressed after 1,500 ms (close after 10,000 ms)
    int focus_seat = 0;            // after a refusal: the seat whose entry needs the focus again
};

// The persons' bets when start is pressed, index seat 1..4 (0 unused). Bets
// of computer seats and of persons without cash are ignored.
struct CarRaceBets {
    std::array<RaceBet, 5> bet{};
};

// The dialog as shown when the persons' bets were made elsewhere (on their
// own programs, or in a game being replayed): each person's row locked to
// its bet, and the race starting by itself.
CarRaceBetsDialog With_bets_made(CarRaceBetsDialog dialog, const CarRaceBets& bets);

// The race as the window plays it back, and its result.
struct CarRacePlayback {
    // positions[k][car − 1]: x of each car after step k; positions[0] is the
    // start (all at 626), one step every 30 ms; in the last step the winner
    // is below 62.
    std::vector<std::array<int, RaceCars>> positions;
    int winner = 0;                     // 1 blue, 2 green, 3 red
    std::string winner_text;            // "The race was won\nby the red car!"
    std::vector<std::string> result_lines;  // filled from the top
    bool computer_only = false;         // the dialog closes 2,000 ms after the finish
};

// ---- the rules ----

// The state of a running race: x of each car (index 1..3) and the speed s.
struct RaceState {
    std::array<int, RaceCars + 1> x{0, RaceStartX, RaceStartX, RaceStartX};
    float s = 1.15f;
};

// A computer seat's bet. With Cash > 200,000: car Int(draw × 3) + 1 (draw 1),
// and a stake counted on the leading digit of its cash: M = 10^(digits − 1),
// D = Int(Cash / M), f = (draw × 2.5 + 0.5) to one decimal / 10 (draw 2),
// stake = M × f × D, halved and rounded down to whole thousands while it is
// above 25 % of Cash or above 999,999,999. With less cash: no bet, no draw.
RaceBet Computer_race_bet(Engine& e, int seat);

// A refusal of the bets: the message and the seat whose entry is wrong.
struct RaceRefusal {
    int seat = 0;  // 0: the bets are fine
    std::string text;
};

// Why the race may not start with these bets (index seat), checking the seats
// still playing in seat order: first a stake above the seat's cash
// (name + " doesn't have that money to bet."), then a stake without a car
// (name + " hasn't chosen any car to win.").
RaceRefusal Race_bets_refusal(const Game& g, const std::array<RaceBet, 5>& bets);

// One step of the race; returns the winning car, or 0 while the race goes on.
// Draws: the first car to move, the order of the other two (below 0.5 the
// lower-numbered first), then, when no car has crossed, the car pushed
// (Int(draw × 3) + 1) and the push Int(draw × 5) + 2.
int Race_step(Engine& e, RaceState& race);

// A whole race from the start: the positions after each step and the winner.
CarRacePlayback Run_car_race(Engine& e);

// "The race was won\nby the blue car!" and the like.
std::string Race_winner_text(int car);

// Pays the bets on `winner` (Cash and NetWorth grow by 3 × stake) and takes
// the other stakes; returns the result lines in seat order.
std::vector<std::string> Settle_car_race(Engine& e, const std::array<RaceBet, 5>& bets, int winner);

}  // namespace vm
