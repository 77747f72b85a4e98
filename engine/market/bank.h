// Passing the bank: interest that accrues with the distance a token travels
// and is settled, with the salary, when the token passes the bank between
// square 45 and square 1.
//
// One lap of the 45 squares is one interest period at the current rates
// (slot RateSlot of the rings). The dice throw calls Settle_move at once after
// the throw, and Write_bank_summary after the token has arrived.
//
// None of these functions takes a draw.
#pragma once

#include <string>

#include "core/money.h"

namespace vm {

struct Engine;

// What one move settled at the bank.
struct BankSettlement {
    bool passed = false;  // the token passed the bank
    Money S;              // salary paid
    Money C;              // cash interest paid
    Money B;              // bond interest paid
    Money L;              // loan interest charged
};

// Interest on `base` at `rate` percent per lap over `squares` squares:
// Round(base × rate / 100 × squares / 45) whole dollars, halves to even,
// computed exactly. Throws MoneyOverflow when it does not fit.
Money Interest_over(Money base, float rate, int squares);

// Adds the interest of `squares` squares to the seat's three accounts of
// interest due (cash, bonds × 1,000,000, loans at the current rates).
void Accrue_interest(Engine& e, int seat, int squares);

// The money side of one move of the seat's token with the dice Die1 and Die2
// from PlayerSquare: sets TargetSquare, and either accrues over the whole
// throw or, when the token passes the bank, settles cash interest, bond
// interest, the salary (× 1.3 for the mayor) and loan interest (capitalised
// into Loans when cash is short), then restarts the accounts over the part of
// the move after the bank. Cash and NetWorth move together.
BankSettlement Settle_move(Engine& e, int seat);

// The summary of a passing as the log shows it (lines joined by "\n", no
// final line break); the large layout adds a total line.
std::string Bank_summary_text(const Engine& e, int seat, const BankSettlement& s);

// Appends the summary and a line break to the message log in the bank's
// colour, when the bank was passed and a salary above 0 was paid.
void Write_bank_summary(Engine& e, int seat, const BankSettlement& s);

}  // namespace vm
