/*
 * Implements the shared tests and report helper declared in the header. Each seat-taking function
 * first checks that the seat lies in 1..Seats and otherwise answers false or a default Money, so
 * callers may pass CurrentPlayer unchecked.
 */
#include "computer/computer_common.h"

#include "engine.h"
#include "state/game.h"

namespace vm {

namespace {
bool Valid_seat(int s) { return s >= 1 && s <= Seats; }
}  // namespace

bool Debt_ratio_above(const Game& g, int seat, double x) {
    if (!Valid_seat(seat)) return false;
    const double loans = g.Loans[seat].to_double();
    // Worked example: Loans 4,000,000, NetWorth 6,000,000 and x 0.3 give 0.3 × 10,000,000 =
    // 3,000,000 < 4,000,000, so the ratio 0.4 counts as above 0.3.
    return x * (g.NetWorth[seat].to_double() + loans) < loans;
}

bool Debt_ratio_below(const Game& g, int seat, double x) {
    if (!Valid_seat(seat)) return false;
    const double loans = g.Loans[seat].to_double();
    return x * (g.NetWorth[seat].to_double() + loans) > loans;
}

Money Net_cash(const Game& g, int seat) {
    if (!Valid_seat(seat)) return Money();
    Money net;
    // Cash and Loans are never negative; should one be, the difference is left at 0.
    Resume_next([&] { net = g.Cash[seat] - g.Loans[seat]; });
    return net;
}

bool Holds_shares(const Game& g, int seat) {
    if (!Valid_seat(seat)) return false;
    for (int c = 1; c <= Companies; ++c)
        if (g.SharesHeld[seat][c] > Money()) return true;
    return false;
}

void Report_computer_action(Engine& e, const std::string& log_text, bool message_on, const std::string& message_text) {
    Log_message(e, log_text);
    if (!message_on) return;
    // The panels are refreshed before the message is shown, so the figures behind the message
    // already include the action.
    e.table->Show_player_money();
    Show_message(e, message_text);
}

void Report_computer_action(Engine& e, const std::string& log_text, bool message_on) {
    Report_computer_action(e, log_text, message_on, "\n" + log_text);
}

}  // namespace vm
