/*
 * Runs the dice game 21 of square 5. Play_dice_21 fixes the prize factor once from the players'
 * net worths, then loops through decision points: it rebuilds the marked plan, asks the table for
 * a decision and, on a throw, computes the whole cup animation with Dice21_throw_cup and adds its
 * die to the total. When the loop ends, Settle_dice21 turns the final total into a prize or a fine
 * through Dice21_result. The random draws come in a fixed order (decision, cup sound, faces,
 * suspense pause, settlement), so reordering any call shifts every later draw.
 */
#include "squares/dice21.h"

#include <algorithm>

#include "core/format.h"
#include "engine.h"
#include "squares/squares.h"

namespace vm {

namespace {

// Plan amounts at factor 1: totals 17..21, then the fine.
constexpr std::int64_t PrizeAmount[5] = {100'000, 200'000, 400'000, 800'000, 2'000'000};
constexpr std::int64_t FineAmount = 400'000;

// The plan row of a total above 0.
int Row_of(int total) {
    if (total > 21) return RowOver21;
    if (total < 17) return RowBelow17;
    // Totals 17..21 map to rows 0..4, which are both Row17..Row21 and the PrizeAmount index; 19
    // gives row 2.
    return total - 17;
}

// One new face in the cup at a slightly random place: face, left, top.
void Draw_face(Engine& e, Dice21CupTick& tick) {
    // Three draws per new face, always in this order, which the documented draw order of a throw
    // relies on.
    tick.face = Draw_int(*e.random, 1, 6);
    tick.left = Draw_int(*e.random, 0, 1);
    tick.top = Draw_int(*e.random, -5, 5);
}

}  // namespace

std::int64_t Dice21_prize_factor(const Game& g) {
    // W = sum of the four net worths / PlayerCount, compared exactly as
    // sum > threshold × PlayerCount (a game always has players; 0 counts as 1).
    __int128 sum = 0;
    // The raw values are summed in 128 bits so four large net worths cannot overflow, and the
    // threshold is multiplied by the player count instead of dividing the sum.
    for (int seat = 1; seat <= Seats; ++seat) sum += g.NetWorth[seat].raw();
    const __int128 players = std::max<int>(g.PlayerCount, 1);
    auto above = [&](std::int64_t dollars) { return sum > static_cast<__int128>(dollars) * Money::Scale * players; };
    // The thresholds are checked from the highest down, so the first one passed decides; the
    // comparison is strict, so an average of exactly 100,000,000 still gives 1.
    if (above(100'000'000'000)) return 2500;
    if (above(10'000'000'000)) return 500;
    if (above(1'000'000'000)) return 100;
    if (above(100'000'000)) return 10;
    return 1;
}

Money Dice21_result(int total, std::int64_t f) {
    // Example with f = 10: total 23 gives −4,000,000; total 20 gives PrizeAmount[3] × 10 =
    // 8,000,000; total 12 gives 0.
    if (total > 21) return Money::whole(-FineAmount * f);
    if (total < 17) return Money(0);
    return Money::whole(PrizeAmount[total - 17] * f);
}

std::array<Dice21PlanRow, Dice21Rows> Dice21_plan(std::int64_t f, int total) {
    std::array<Dice21PlanRow, Dice21Rows> plan{};
    for (int row = Row17; row <= Row21; ++row) {
        plan[row].total = std::to_string(17 + row);
        plan[row].amount = Format_amount(Money::whole(PrizeAmount[row] * f));
    }
    plan[RowOver21] = {"over 21", Format_amount(Money::whole(FineAmount * f)), PlanMark::None};
    plan[RowBelow17] = {"below 17", "", PlanMark::None};
    // A total of 0 means no die has been thrown yet, so the plan stays unmarked.
    if (total <= 0) return plan;

    int current = Row_of(total);
    plan[current].mark = PlanMark::Red;
    // Lower totals: the rows before it from 17 up, and "below 17".
    if (current != RowBelow17) {
        // Example: at 19, rows 17 and 18 and "below 17" turn pale red; over 21, all five prize
        // rows and "below 17" do. Below 17 only its own row is marked, in red.
        for (int row = Row17; row < current; ++row) plan[row].mark = PlanMark::PaleRed;
        plan[RowBelow17].mark = PlanMark::PaleRed;
    }
    return plan;
}

bool Computer_dice21_throws(Engine& e, int total) {
    // Only totals 17 and 18 take a draw; at 16 or less and from 19 up the choice is fixed and
    // consumes nothing.
    if (total <= 16) return true;
    if (total == 17) return e.draw() > 0.3f;
    if (total == 18) return e.draw() > 0.6f;
    return false;
}

Dice21Throw Dice21_throw_cup(Engine& e, int total_before) {
    Dice21Throw t;
    // The cup sound is the first of the throw's 20 draws.
    t.sound = e.draw() < 0.5f ? 11 : 12;
    for (int n = 0; n < Dice21CupFrameCount; ++n) {
        Dice21CupTick& tick = t.ticks[n];
        tick.cup = Dice21CupFrames[n];
        // Only the six face ticks draw a face, so t.die ends as the face of tick 26, the last of
        // them.
        if (std::find(Dice21FaceTicks.begin(), Dice21FaceTicks.end(), n) != Dice21FaceTicks.end()) {
            Draw_face(e, tick);
            t.die = tick.face;
        }
        // Ticks 0..16 wait 16 ms; ticks 17..24 and 26 wait 2n + 10 (44 ms at tick 17); tick 25
        // draws its pause before tick 26 draws its face; from tick 27 the wait is 100 − Int(n ×
        // 2.5), 33 ms at tick 27 and 25 ms at tick 30.
        if (n <= 16)
            tick.delay_ms = 16;
        else if (n == Dice21SuspenseTick)
            tick.delay_ms = total_before <= 17 ? Draw_int(*e.random, 300, 599) : Draw_int(*e.random, 600, 1099);
        else if (n <= 26)
            tick.delay_ms = 2 * n + 10;
        else
            tick.delay_ms = 100 - static_cast<int>(Int(n * 2.5));
    }
    return t;
}

void Settle_dice21(Engine& e, int seat, int total, std::int64_t f) {
    Game& g = e.game;
    Money result = Dice21_result(total, f);
    // Cash and NetWorth are raised in separate statements, so one that cannot be done does not
    // skip the other. A result of 0 (total below 17) settles nothing.
    if (result > Money(0)) {
        Resume_next([&] { g.Cash[seat] += result; });
        Resume_next([&] { g.NetWorth[seat] += result; });
    } else if (result < Money(0)) {
        Money fine = -result;
        // Pay_or_borrow borrows any shortfall and may lower the credit rating; NetWorth then falls
        // by the whole fine.
        Pay_or_borrow(e, seat, fine, 0.4, 0.05);
        Resume_next([&] { g.NetWorth[seat] -= fine; });
    }
}

// Square 5: the current seat plays 21 until it stops, then wins its prize or
// pays its fine.
void Play_dice_21(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    const bool computer = g.PlayerKind[seat] == Computer;
    const std::int64_t f = Dice21_prize_factor(g);

    Dice21View view;
    view.seat = seat;
    view.name = g.PlayerName[seat];
    view.computer = computer;
    view.decision_ms = Dice21FirstDecisionMs;
    int throws = 0;

    for (;;) {
        view.plan = Dice21_plan(f, view.total);
        view.can_throw = view.total < 21;
        // Short-circuiting keeps Computer_dice21_throws, and its draw, away from person seats and
        // from totals of 21 or more.
        view.computer_throws = computer && view.can_throw && Computer_dice21_throws(e, view.total);
        view.stop_press_ms = computer && !view.computer_throws ? Dice21StopPressMs : 0;

        bool answer = e.table->Dice21_decision(view);
        // A computer seat's answer is ignored, because the table only replays what computer_throws
        // already decided. From 21 on, can_throw is false for every seat, so the loop ends by then
        // at the latest.
        bool throw_again = computer ? view.computer_throws : answer && view.can_throw;
        if (!throw_again) break;

        const int before = view.total;
        Dice21Throw t = Dice21_throw_cup(e, before);
        // From the seventh throw on, each die lands in place 6 and replaces the one shown there.
        t.place = std::min(throws, Dice21Places - 1);
        e.table->Dice21_cup(t);

        view.dice[t.place] = t.die;
        ++throws;
        view.total += t.die;
        view.total_text = std::to_string(view.total);
        view.decision_ms = before <= 15 ? Dice21QuickDecisionMs : Dice21SlowDecisionMs;
    }

    Settle_dice21(e, seat, view.total, f);
}

}  // namespace vm
