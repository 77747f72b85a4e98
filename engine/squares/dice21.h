// The dice game 21 of square 5 (dialog frmBaccarat).
//
// The current seat throws one die from a cup as often as it likes, adding up
// the points, and stops: a total of 17 to 21 wins a prize that grows with the
// total, a total above 21 costs a fine, anything below 17 wins nothing. The
// prizes and the fine scale with the players' average net worth.
//
// Each throw's cup animation is computed here frame by frame (the 31 frames
// of the dice cup's strip); the window plays it back.
//
// Order of the draws of Play_dice_21:
//  1. At each decision point of a computer seat with a total of 17 or 18:
//     one draw (Computer_dice21_throws). Other totals and persons: none.
//  2. Each throw (Dice21_throw_cup), in this order: the cup sound; for each
//     of the faces shown at frames 0, 4, 8, 12 and 16: the face, its left
//     shift and its top shift; the pause of frame 25; the face of frame 26
//     (the throw itself), its left shift and its top shift. 20 draws.
//  3. Stopping above 21: the draws of Pay_or_borrow for the fine (credit
//     rating). Other totals: none.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

inline constexpr int Dice21Places = 7;        // dice shown in a row; the 7th place is reused
inline constexpr int Dice21CupFrameCount = 31;
// The cup strip's frame shown at each tick of the cup animation.
inline constexpr std::array<int, Dice21CupFrameCount> Dice21CupFrames = {
    0, 3, 4, 3, 0, 1, 2, 1, 0, 3, 4, 3, 0, 1, 2, 1, 0, 3, 4, 4, 5, 6, 7, 9, 10, 11, 10, 12, 13, 14, 15};
// Ticks at which a new face appears in the cup; the last one is the throw.
inline constexpr std::array<int, 6> Dice21FaceTicks = {0, 4, 8, 12, 16, 26};
inline constexpr int Dice21SuspenseTick = 25;

// DatorAI delays of a computer seat, in ms.
inline constexpr int Dice21FirstDecisionMs = 2400;
inline constexpr int Dice21QuickDecisionMs = 500;  // after a throw from 15 or less
inline constexpr int Dice21SlowDecisionMs = 800;   // after a throw from 16 or more
inline constexpr int Dice21StopPressMs = 2500;     // stop enabled, then pressed this much later

// Rows of the prize plan, in the order the dialog lists them.
enum Dice21Row { Row17, Row18, Row19, Row20, Row21, RowOver21, RowBelow17, Dice21Rows };
enum class PlanMark { None, Red, PaleRed };

// ---- what the dialog shows and what it answers ----

struct Dice21PlanRow {
    std::string total;   // "17" .. "21", "over 21", "below 17"
    std::string amount;  // "$100,000" ... "$400,000" (the fine); "" below 17
    PlanMark mark = PlanMark::None;
};

// The dialog at one decision point. The dialog opens with the first call (no
// dice yet) and closes when a call answers stop.
struct Dice21View {
    int seat = 0;
    std::string name;
    bool computer = false;
    std::array<int, Dice21Places> dice{};  // faces in their places, 0 = empty
    int total = 0;
    std::string total_text;                // shown after "=": "" before the first throw
    std::string plan_heading = "Price plan";
    std::array<Dice21PlanRow, Dice21Rows> plan{};
    bool can_throw = false;                // cup and throw button enabled (total below 21)
    bool can_stop = true;
    // A computer seat: what its DatorAI does, and when.
    bool computer_throws = false;
    int decision_ms = 0;                   // the DatorAI's delay before it decides
    int stop_press_ms = 0;                 // stopping: the stop button is pressed this much later
};

// One tick of the cup animation.
struct Dice21CupTick {
    int cup = 0;       // frame of the cup strip
    int face = 0;      // 1..6: a new face appears; 0: the face stays
    int left = 0;      // shift of a new face in the cup, pixels (0..1)
    int top = 0;       // (−5..5)
    int delay_ms = 0;  // time until the next tick
};

// One throw as the window plays it back.
struct Dice21Throw {
    int sound = 0;  // 11: "cupdic11", 12: "cupdic12"
    std::array<Dice21CupTick, Dice21CupFrameCount> ticks{};
    int die = 0;    // the throw: the face of the last new face tick
    int place = 0;  // place 0..6 in the row of dice
};

// ---- the rules ----

// Prize factor f of the wealth level W (the players' average net worth):
// W > 100,000,000,000: 2500; > 10,000,000,000: 500; > 1,000,000,000: 100;
// > 100,000,000: 10; otherwise 1.
std::int64_t Dice21_prize_factor(const Game& g);

// What a total wins (positive) or costs (negative, the fine) with factor f;
// 0 below 17.
Money Dice21_result(int total, std::int64_t f);

// The prize plan with factor f, marked for `total` (0: nothing marked): the
// row of the total red, the rows of lower totals pale red.
std::array<Dice21PlanRow, Dice21Rows> Dice21_plan(std::int64_t f, int total);

// A computer seat's choice at `total`: throw at 16 or less; at 17 throw when a
// draw is above 0.3, at 18 when a draw is above 0.6; never from 19 up.
bool Computer_dice21_throws(Engine& e, int total);

// The cup animation of one throw with the total before it; its last face is
// the throw. Draw order in the header comment (20 draws). Intervals: 16 ms up
// to tick 16, then 2 × tick + 10 ms, the suspense at tick 25 of
// Int(draw × 300) + 300 ms (total up to 17) or Int(draw × 500) + 600 ms,
// from tick 27 100 − Int(tick × 2.5) ms.
Dice21Throw Dice21_throw_cup(Engine& e, int total_before);

// Settles a stopped game of `seat` at `total` with factor f: a prize adds to
// Cash and NetWorth; the fine is charged by Pay_or_borrow (p_down 0.4,
// p_up 0.05) and taken from NetWorth.
void Settle_dice21(Engine& e, int seat, int total, std::int64_t f);

}  // namespace vm
