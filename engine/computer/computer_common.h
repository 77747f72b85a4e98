// What the computer player's rules share: the debt-ratio tests, net cash,
// whether a seat holds shares, and the report of an action to the message log
// (and, with the action's message option on, to the message window).
//
// Nothing here takes a draw.
#pragma once

#include <string>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// The debt ratio Loans / (NetWorth + Loans) compared with x, tested as
// x × (NetWorth + Loans) against Loans, so a seat with nothing is never
// divided by zero: above x means x × (NetWorth + Loans) < Loans.
bool Debt_ratio_above(const Game& g, int seat, double x);
// Below x: x × (NetWorth + Loans) > Loans.
bool Debt_ratio_below(const Game& g, int seat, double x);

// Net cash: Cash − Loans (both are never negative, so it always fits).
Money Net_cash(const Game& g, int seat);

// The seat holds more than 0 shares of at least one company.
bool Holds_shares(const Game& g, int seat);

// Logs `log_text`; when `message_on` (the action's message option), the
// money panels are refreshed first and `message_text` goes to the message
// window.
void Report_computer_action(Engine& e, const std::string& log_text, bool message_on, const std::string& message_text);
// The usual case: the message window shows a line feed and the log text.
void Report_computer_action(Engine& e, const std::string& log_text, bool message_on);

}  // namespace vm
