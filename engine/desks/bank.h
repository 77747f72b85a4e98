// The bank (frmBanken): borrowing within the credit limit and paying loans
// back, and its conditions window (frmBanken_villkor).
//
// A loan is one running balance per seat, Loans. The bank lends up to
// MaxLoan = Round(CreditFactor[CreditRating] × NetWorth) in all, so the room
// left is Round(MaxLoan − Loans); it charges no fee and neither charges nor
// pays interest here (interest accrues every turn and is settled when the
// token passes the bank). Borrowing and amortizing move Cash and Loans
// together and leave NetWorth as it is. Nothing here draws.
//
// Refusals come back as the text for the message window and leave every
// figure unchanged. Line breaks in the texts are "\n".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

inline constexpr const char* TooLargeAmountText =
    "You have entered too large an amount!\nPlease enter a smaller amount.";
inline constexpr const char* AmortizeBeyondLoansText = "\nYou can't amortize more than you have in loans.";
inline constexpr const char* AmortizeBeyondCashText = "\nYou don't have enough cash to amortize that much.";
inline constexpr const char* BankInterestNote = "Interest is paid when passing Vellmark Bank.";
inline constexpr const char* BankDueNote = "* Interest which is due next time passing Vellmark Bank.";

// MaxLoan of a seat: Round(CreditFactor[CreditRating] × NetWorth), 0 or less
// for a net worth of 0 or less.
Money Max_loan(const Game& g, int seat);
// The room left: Round(MaxLoan − Loans); negative when the seat already owes more.
Money Remaining_loan_space(const Game& g, int seat);
// The refusal of a loan beyond the room: "\n" + name + " may maximum have a
// loan of " + the room left in "$###,###,###,###,##0".
std::string Loan_limit_text(const Game& g, int seat);

// The borrowing tab's figures, top to bottom.
struct BorrowingTab {
    std::string name;            // "Name"
    std::string credit_ratio;    // "Credit ratio": CreditRatingName
    std::string total_fortune;   // "Total fortune": NetWorth
    Money max_loan;
    std::string max_loan_text;   // "Maximum loan amount"
    std::string current_debt;    // "Current debt": Loans
    Money remaining;
    std::string remaining_text;  // "Remaining loan space"
    std::string loan_interest;   // "Current loan interest:": LoanRate[RateSlot], "##0.00" + "%"
    std::string interest_cost;   // "Current loan interest cost:": Round(Loans × LoanRate / 100)
    std::string note = BankInterestNote;
};
BorrowingTab Borrowing_tab(const Game& g, int seat);

// The amortizing tab's figures and the amount field's prefill.
struct AmortizingTab {
    std::string current_debt;        // "Current debt": Loans
    std::string unsettled_interest;  // "Non-capitalized interest *": LoanInterestDue
    Money total_bank_debt;           // Round(Loans + LoanInterestDue)
    std::string total_bank_debt_text;  // "Total bank debts"
    std::string available_capital;   // "Available capital": Cash
    std::string prefill;             // the amount field, selected as a whole; "" = emptied
    std::string note = BankDueNote;
};
AmortizingTab Amortizing_tab(const Game& g, int seat);

// The prefill of the amortizing tab's amount field: the whole debt when the
// cash covers it, else the whole cash when there is cash and debt; else none.
Money Amortization_prefill(const Game& g, int seat);

struct BankResult {
    bool done = false;     // money moved
    std::string refusal;   // for the message window; empty when not refused
};

// Låna: borrows `amount`. Refused with Loan_limit_text when the amount is
// above the room left (so an empty field, 0, is refused only when the room is
// negative). Else Cash += amount and Loans += amount, and the money panels are
// refreshed. A negative amount does nothing.
BankResult Låna(Engine& e, int seat, Money amount);
// The borrow button: the amount field is read first; a number that does not
// fit a money amount is refused with TooLargeAmountText.
BankResult Låna(Engine& e, int seat, std::string_view amount_field);

// Avbetala: pays `amount` of the loans back. Refused with
// AmortizeBeyondLoansText when it is above Loans, then with
// AmortizeBeyondCashText when it is above Cash. Else Cash −= amount and
// Loans −= amount (LoanInterestDue stays, to be settled at the bank), and the
// money panels are refreshed. A negative amount does nothing.
BankResult Avbetala(Engine& e, int seat, Money amount);
// The amortize button: the field is read as for Låna.
BankResult Avbetala(Engine& e, int seat, std::string_view amount_field);

// The conditions window: its title and lines in order; the table rows read
// rating name and percentage, from "AAA+" 80 down to "C-" 30.
inline constexpr const char* BankConditionsTitle = "Vellmark Bank Conditions for loans";
struct BankConditionsRow {
    std::string rating;
    int percent = 0;
};
struct BankConditions {
    std::string title = BankConditionsTitle;
    std::string heading = "Credit ratio";
    std::string model =
        "Your possibility of getting a loan from the Vellmark bank is calculated by the following model:";
    std::string rating_caption = "Credit ratio";
    std::string percent_caption = "Maximum debt degree compared to fortune (%)";
    std::vector<BankConditionsRow> rows;
    std::vector<std::string> rules;
    std::string interest_heading = "Interest";
    std::string interest =
        "The loan interest is calculated after every turn, but is only capitalized when passing the Vellmark "
        "Bank.";
};
BankConditions Bank_conditions(const Game& g);

}  // namespace vm
