/*
 * Moves one of the three interest rates by a single table-driven procedure. Each RateRule bundles
 * member pointers to its ring in Game and its last change in RunState, together with spans over
 * constant tables for direction, cross-rate overrides, change sizes and a floor. Change_rate reads
 * only the previous ring slot and chooses a direction row from the sign of the last change and the
 * level. It then applies the flip and keep draws, the cross rules, the size lookup and the floor,
 * and finally stores and logs the change. The three public functions only choose a rule; the
 * caller writes the new level into the ring.
 */
#include "market/rates.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "core/format.h"
#include "engine.h"

namespace vm {

namespace {

using RateRing = Table1<float, RateSlots> Game::*;

// The numeric values matter: a Direction is cast to int16 and stored in Game::InterestTrend.
enum class Direction : std::int16_t { None = 0, Up = 1, Down = 2 };

// Which levels a direction row applies to (rows are tried in order).
enum class Level { Above, Below, Any };

// One row of a direction table: for a last change of sign `last_sign` and a
// level matching `level`/`bound`, the direction `dir` is taken with
// probability `p` (1 = certain, no draw) and kept with probability `k`.
struct DirectionRow {
    int last_sign;  // +1 rose, -1 fell, 0 no change
    Level level;
    float bound;
    Direction dir;
    // A p of exactly Certain skips the direction draw altogether, so it changes how many draws a
    // call takes.
    float p;
    // Compared with a draw that is always taken; a draw above k turns the direction into None.
    float k;
};

// If lhs[prev] >= rhs[prev], the direction becomes `dir`.
struct CrossRule {
    // The rules of a rate are all checked without stopping, so a later rule that holds overrides
    // an earlier one, and a rule can override a cancelled direction.
    RateRing lhs, rhs;
    Direction dir;
};

// The change for every size class a up to a_max (rows in increasing a_max).
struct SizeRow {
    // Inclusive upper bound: the first row with a <= a_max wins. Example for LoanUp: a = 12 fails
    // row 5 and matches row 15, giving 0.75. The last row reaches 100, so every draw in 1..100
    // finds a row.
    int a_max;
    float change;
};

// The change is cancelled when ring[prev] + change < the floor: another
// ring's prev level (floor_ring) or a fixed value.
struct Floor {
    // When false, the other two fields are ignored.
    bool on;
    // When not null, it takes priority over value.
    RateRing floor_ring;
    float value;
};

struct RateTexts {
    const char* rise_head;
    const char* rise_line;
    const char* fall_head;
    const char* fall_line;
};

struct RateRule {
    RateRing ring;
    float RunState::*last_change;
    std::span<const DirectionRow> directions;
    std::span<const CrossRule> cross;
    std::span<const SizeRow> up_sizes;
    std::span<const SizeRow> down_sizes;
    Floor floor;
    RateTexts texts;
};

constexpr Direction Up = Direction::Up;
constexpr Direction Down = Direction::Down;
constexpr float Certain = 1.0f;

// ---- loan ----
constexpr DirectionRow LoanDirections[] = {
    {+1, Level::Above, 6.5f, Down, Certain, 0.7f},
    {+1, Level::Above, 5.5f, Up, 0.25f, 0.8f},
    {+1, Level::Above, 4.5f, Up, 0.4f, 0.7f},
    {+1, Level::Above, 3.0f, Up, 0.8f, 0.7f},
    {+1, Level::Any, 0.0f, Up, Certain, 0.7f},
    {-1, Level::Above, 7.0f, Down, Certain, 0.7f},
    {-1, Level::Above, 6.0f, Down, 0.9f, 0.7f},
    {-1, Level::Above, 5.0f, Down, 0.7f, 0.7f},
    {-1, Level::Above, 4.0f, Down, 0.4f, 0.7f},
    {-1, Level::Any, 0.0f, Down, 0.2f, 0.7f},
    {0, Level::Above, 7.0f, Down, Certain, 0.8f},
    {0, Level::Below, 4.0f, Up, 0.9f, 0.7f},
    {0, Level::Any, 0.0f, Up, 0.5f, 0.5f},
};
// Whenever BondRate[prev] >= LoanRate[prev], the loan rate is pushed Up, even if the keep draw
// cancelled the direction.
constexpr CrossRule LoanCross[] = {{&Game::BondRate, &Game::LoanRate, Up}};
constexpr SizeRow LoanUp[] = {{5, 1.00f}, {15, 0.75f}, {55, 0.50f}, {85, 0.25f}, {100, 0.0f}};
constexpr SizeRow LoanDown[] = {{5, -1.00f}, {15, -0.75f}, {55, -0.50f}, {80, -0.25f}, {100, 0.0f}};

// ---- bond ----
constexpr DirectionRow BondDirections[] = {
    {+1, Level::Above, 3.5f, Down, Certain, 0.7f},
    {+1, Level::Above, 2.5f, Up, 0.25f, 0.8f},
    {+1, Level::Above, 2.0f, Up, 0.4f, 0.7f},
    {+1, Level::Above, 1.5f, Up, 0.7f, 0.7f},
    {+1, Level::Any, 0.0f, Up, 0.85f, 0.7f},
    {-1, Level::Above, 3.5f, Down, Certain, 0.7f},
    {-1, Level::Above, 2.5f, Down, 0.9f, 0.7f},
    {-1, Level::Above, 2.0f, Down, 0.6f, 0.7f},
    {-1, Level::Above, 1.5f, Down, 0.3f, 0.7f},
    {-1, Level::Any, 0.0f, Down, 0.2f, 0.7f},
    {0, Level::Above, 3.5f, Down, Certain, 0.8f},
    {0, Level::Below, 1.5f, Up, Certain, 0.7f},
    {0, Level::Any, 0.0f, Up, 0.5f, 0.5f},
};
// When both rules hold, the second wins because it is checked last, so the result is Down.
constexpr CrossRule BondCross[] = {
    {&Game::CashRate, &Game::BondRate, Up},
    {&Game::BondRate, &Game::LoanRate, Down},
};
constexpr SizeRow BondUp[] = {{3, 0.75f}, {30, 0.50f}, {80, 0.25f}, {100, 0.0f}};
constexpr SizeRow BondDown[] = {{2, -0.75f}, {35, -0.50f}, {75, -0.25f}, {100, 0.0f}};

// ---- cash ----
constexpr DirectionRow CashDirections[] = {
    {+1, Level::Above, 2.0f, Down, Certain, 0.7f},
    {+1, Level::Above, 1.5f, Up, 0.3f, 0.8f},
    {+1, Level::Above, 1.25f, Up, 0.5f, 0.7f},
    {+1, Level::Above, 0.75f, Up, 0.7f, 0.7f},
    {+1, Level::Above, 0.5f, Up, 0.9f, 0.7f},
    {+1, Level::Any, 0.0f, Up, 0.95f, 0.7f},
    {-1, Level::Above, 2.0f, Down, Certain, 0.7f},
    {-1, Level::Above, 1.5f, Down, 0.8f, 0.7f},
    {-1, Level::Above, 1.25f, Down, 0.5f, 0.7f},
    {-1, Level::Above, 0.75f, Down, 0.3f, 0.7f},
    {-1, Level::Above, 0.5f, Down, 0.1f, 0.7f},
    {-1, Level::Any, 0.0f, Down, 0.05f, 0.7f},
    {0, Level::Above, 2.0f, Down, Certain, 0.8f},
    {0, Level::Below, 0.75f, Up, 0.8f, 0.7f},
    {0, Level::Any, 0.0f, Up, 0.6f, 0.6f},
};
constexpr CrossRule CashCross[] = {{&Game::CashRate, &Game::BondRate, Down}};
constexpr SizeRow CashUp[] = {{2, 0.75f}, {20, 0.50f}, {80, 0.25f}, {100, 0.0f}};
constexpr SizeRow CashDown[] = {{3, -0.75f}, {25, -0.50f}, {75, -0.25f}, {100, 0.0f}};

// Floor off: a loan change is never cancelled for its level.
const RateRule LoanRule{&Game::LoanRate,
                        &RunState::LastLoanChange,
                        LoanDirections,
                        LoanCross,
                        LoanUp,
                        LoanDown,
                        {false, nullptr, 0.0f},
                        {"The interest market takes an upturn!", "Loan interests have increased by ",
                         "The interest market takes an downturn!", "Loan interests have decreased by "}};

// A bond change is dropped if it would take the bond rate below CashRate[prev].
const RateRule BondRule{&Game::BondRate,
                        &RunState::LastBondChange,
                        BondDirections,
                        BondCross,
                        BondUp,
                        BondDown,
                        {true, &Game::CashRate, 0.0f},
                        {"The bond market takes an upturn!", "Bond interests have increased by ",
                         "The bond market takes an downturn!", "Bond interests have decreased by "}};

// Fixed floor: a cash change landing below 0.25 is dropped.
const RateRule CashRule{&Game::CashRate,
                        &RunState::LastCashChange,
                        CashDirections,
                        CashCross,
                        CashUp,
                        CashDown,
                        {true, nullptr, 0.25f},
                        {"The interest market takes an upturn!", "Cash interest has increased by ",
                         "The interest market takes an downturn!", "Cash interest has decreased by "}};

// Only an exactly zero last change yields 0, which selects the third row group of each table.
int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool Matches(const DirectionRow& row, int last_sign, float level) {
    if (row.last_sign != last_sign) return false;
    switch (row.level) {
        // Strict comparisons: a level equal to a bound does not match that row.
        case Level::Above: return level > row.bound;
        case Level::Below: return level < row.bound;
        case Level::Any: return true;
    }
    return false;
}

// The row of the direction table for this last change and level. Every sign
// group ends with a row for any level, so a row is always found.
const DirectionRow& Direction_row(const RateRule& rule, int last_sign, float level) {
    for (const DirectionRow& row : rule.directions)
        if (Matches(row, last_sign, level)) return row;
    // Reached only if no row matches, which the tables' Any rows rule out for signs -1, 0 and +1.
    return rule.directions.back();
}

// Any value other than Up maps to Up; every table row holds Up or Down.
Direction Opposite(Direction d) { return d == Up ? Down : Up; }

// Returns 0 when a is above every a_max. Example for BondDown: a = 36 skips 2 and 35 and matches
// 75, giving -0.25.
float Size_change(std::span<const SizeRow> sizes, int a) {
    for (const SizeRow& row : sizes)
        if (a <= row.a_max) return row.change;
    return 0.0f;
}

// The one algorithm of the three rate procedures.
float Change_rate(Engine& e, const RateRule& rule) {
    Game& g = e.game;
    // The caller writes slot RateSlot from the returned change after this call, so only the
    // previous slot is read here.
    const int prev = Previous_rate_slot(g.RateSlot);
    const float level = (g.*rule.ring)[prev];
    // Held as a reference so that the assignment below updates the RunState member itself.
    float& last = e.run.*rule.last_change;

    // Drawn first and always, even when the direction later ends as None, so the draw order stays
    // fixed.
    const int a = Draw_int(*e.random, 1, 100);

    const DirectionRow& row = Direction_row(rule, Sign(last), level);
    Direction dir = row.dir;
    // The row's direction survives only when the draw exceeds 1 - p, that is, with probability p.
    // Example: p 0.25 and draw 0.6 gives 0.6 > 0.75 as false, so Up becomes Down.
    if (row.p < Certain && !(e.draw() > 1.0f - row.p)) dir = Opposite(dir);
    if (e.draw() > row.k) dir = Direction::None;

    // Reads both rings at prev, and may set the direction even after the keep draw made it None.
    for (const CrossRule& c : rule.cross)
        if ((g.*c.lhs)[prev] >= (g.*c.rhs)[prev]) dir = c.dir;

    float change = 0.0f;
    if (dir == Up) change = Size_change(rule.up_sizes, a);
    if (dir == Down) change = Size_change(rule.down_sizes, a);

    // The test is strict, so landing exactly on the floor is allowed. Example for cash: level 0.75
    // with -0.50 reaches 0.25 and is kept; -0.75 reaches 0.0 and is dropped.
    if (rule.floor.on) {
        const float floor = rule.floor.floor_ring ? (g.*rule.floor.floor_ring)[prev] : rule.floor.value;
        if (level + change < floor) change = 0.0f;
    }

    // Records the chosen direction even when the floor or the size table made the change 0. All
    // three rates write this same field, so the last call of a turn decides it.
    g.InterestTrend = static_cast<std::int16_t>(dir);
    // Stored even when 0, so the next call on this rate uses the sign-0 rows.
    last = change;
    if (change != 0.0f) {
        const bool rise = change > 0;
        std::string text = rise ? rule.texts.rise_head : rule.texts.fall_head;
        text += '\n';
        text += rise ? rule.texts.rise_line : rule.texts.fall_line;
        // Written as an absolute value, because the rise or fall line already states the
        // direction.
        text += Format(std::fabs(static_cast<double>(change)), "#0.00");
        text += " percentage points.";
        Log_message(e, text);
    }
    return change;
}

}  // namespace

// Each wrapper runs the shared procedure with its rate's rule; the turn adds the result to the
// ring.
float Change_loan_rate(Engine& e) { return Change_rate(e, LoanRule); }
float Change_cash_rate(Engine& e) { return Change_rate(e, CashRule); }
float Change_bond_rate(Engine& e) { return Change_rate(e, BondRule); }

}  // namespace vm
