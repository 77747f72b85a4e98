/*
 * Works out the bank's limits and tab figures from a seat's NetWorth, CreditRating, Loans and
 * Cash, and moves money for borrowing and amortizing. Each computation that may overflow runs
 * through Resume_next and leaves its result at zero when it overflows. The two money actions make
 * every refusal check before changing any figure, and refresh the table's money panels only when
 * money moved.
 */
#include "desks/bank.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "desks/number_field.h"
#include "desks/whole_dollars.h"
#include "engine.h"

namespace vm {

namespace {

bool Valid_seat(int s) { return s >= 1 && s <= Seats; }

// The credit factor of the seat's rating in whole percent (0.55 → 55); 0 outside the table.
int Factor_percent(const Game& g, int seat) {
    const int rating = g.CreditRating[seat];
    // A rating outside CreditFactor yields 0, so Max_loan is then 0.
    if (rating < 0 || rating >= static_cast<int>(g.CreditFactor.size())) return 0;
    // Rounding rather than truncating keeps a factor such as 0.57, whose product with 100 falls
    // just below 57 in double, at 57.
    return static_cast<int>(std::lround(g.CreditFactor[rating] * 100.0));
}

// An out-of-range RateSlot falls back to the nearest slot instead of indexing past LoanRate.
int Rate_slot(const Game& g) { return std::clamp<int>(g.RateSlot, 0, RateSlots - 1); }

}  // namespace

Money Max_loan(const Game& g, int seat) {
    Money max;
    if (!Valid_seat(seat)) return max;
    // The factor goes in as whole percent over 100, so the product stays in Money; an overflow
    // leaves max at 0.
    Resume_next([&] { max = Round_whole(g.NetWorth[seat], Factor_percent(g, seat), 100); });
    return max;
}

Money Remaining_loan_space(const Game& g, int seat) {
    Money room;
    if (!Valid_seat(seat)) return room;
    // If either step overflows the room stays 0, so any positive loan is then refused.
    Resume_next([&] { room = Round(Max_loan(g, seat) - g.Loans[seat]); });
    return room;
}

std::string Loan_limit_text(const Game& g, int seat) {
    return "\n" + g.PlayerName[seat] + " may maximum have a loan of " + Format_amount(Remaining_loan_space(g, seat));
}

BorrowingTab Borrowing_tab(const Game& g, int seat) {
    BorrowingTab t;
    if (!Valid_seat(seat)) return t;
    t.name = g.PlayerName[seat];
    const int rating = g.CreditRating[seat];
    // A rating outside the name table leaves the ratio text empty.
    if (rating >= 0 && rating < static_cast<int>(g.CreditRatingName.size()))
        t.credit_ratio = g.CreditRatingName[rating];
    t.total_fortune = Format_amount(g.NetWorth[seat]);
    t.max_loan = Max_loan(g, seat);
    t.max_loan_text = Format_amount(t.max_loan);
    t.current_debt = Format_amount(g.Loans[seat]);
    t.remaining = Remaining_loan_space(g, seat);
    t.remaining_text = Format_amount(t.remaining);
    const double rate = g.LoanRate[Rate_slot(g)];
    t.loan_interest = Format(Round(rate, 2), "##0.00") + "%";
    Money cost;
    // Worked in double and rounded to whole dollars: Loans 12,345 at 7.5 gives 925.875, shown as
    // 926; an overflow or a value Money cannot hold leaves the cost 0.
    Resume_next([&] { cost = Money::from_double(Round(g.Loans[seat].to_double() * rate / 100.0)); });
    t.interest_cost = Format_amount(cost);
    return t;
}

Money Amortization_prefill(const Game& g, int seat) {
    if (!Valid_seat(seat)) return Money();
    const Money cash = g.Cash[seat];
    const Money loans = g.Loans[seat];
    // Loans 5,000 with cash 8,000 gives 5,000; with cash 3,000 the next line gives 3,000; no debt
    // or no cash gives 0.
    if (loans > Money() && cash >= loans) return loans;
    if (cash > Money() && loans > Money()) return cash;
    return Money();
}

AmortizingTab Amortizing_tab(const Game& g, int seat) {
    AmortizingTab t;
    if (!Valid_seat(seat)) return t;
    t.current_debt = Format_amount(g.Loans[seat]);
    t.unsettled_interest = Format_amount(g.LoanInterestDue[seat]);
    // On overflow the total stays 0 and is shown as such.
    Resume_next([&] { t.total_bank_debt = Round(g.Loans[seat] + g.LoanInterestDue[seat]); });
    t.total_bank_debt_text = Format_amount(t.total_bank_debt);
    t.available_capital = Format_amount(g.Cash[seat]);
    // Whole dollars only, so the proposal never exceeds the debt or the cash.
    const Money prefill = Int(Amortization_prefill(g, seat));
    if (prefill > Money()) t.prefill = Format_count(prefill);
    return t;
}

BankResult Låna(Engine& e, int seat, Money amount) {
    BankResult r;
    Game& g = e.game;
    if (!Valid_seat(seat) || amount < Money()) return r;
    if (amount > Remaining_loan_space(g, seat)) {
        r.refusal = Loan_limit_text(g, seat);
        return r;
    }
    if (amount == Money()) return r;
    Money cash, loans;
    // Both sums go into locals first, so an overflow in either leaves Cash and Loans untouched.
    if (!Resume_next([&] {
            cash = g.Cash[seat] + amount;
            loans = g.Loans[seat] + amount;
        })) {
        r.refusal = TooLargeAmountText;
        return r;
    }
    g.Cash[seat] = cash;
    g.Loans[seat] = loans;
    r.done = true;
    e.table->Show_player_money();
    return r;
}

BankResult Låna(Engine& e, int seat, std::string_view amount_field) {
    const std::optional<Money> amount = Read_number_field(amount_field);
    // An empty result from the field reader is refused before any limit check.
    if (!amount) return {false, TooLargeAmountText};
    return Låna(e, seat, *amount);
}

BankResult Avbetala(Engine& e, int seat, Money amount) {
    BankResult r;
    Game& g = e.game;
    if (!Valid_seat(seat) || amount < Money()) return r;
    if (amount > g.Loans[seat]) {
        r.refusal = AmortizeBeyondLoansText;
        return r;
    }
    if (amount > g.Cash[seat]) {
        r.refusal = AmortizeBeyondCashText;
        return r;
    }
    if (amount == Money()) return r;
    // No overflow guard is needed: 0 ≤ amount ≤ Cash and amount ≤ Loans, so both differences stay
    // in range.
    g.Cash[seat] -= amount;
    g.Loans[seat] -= amount;
    r.done = true;
    e.table->Show_player_money();
    return r;
}

BankResult Avbetala(Engine& e, int seat, std::string_view amount_field) {
    const std::optional<Money> amount = Read_number_field(amount_field);
    if (!amount) return {false, TooLargeAmountText};
    return Avbetala(e, seat, *amount);
}

BankConditions Bank_conditions(const Game& g) {
    BankConditions c;
    // Walks the rating tables from the last index down, so the table reads from the last rating to
    // the first.
    for (int rating = static_cast<int>(g.CreditRatingName.size()) - 1; rating >= 0; --rating)
        c.rows.push_back({g.CreditRatingName[rating], static_cast<int>(std::lround(g.CreditFactor[rating] * 100.0))});
    c.rules = {
        "Every time you have an expense and you have no cash available, your loans will automatically increase in "
        "size. When this occurs, your credit ratio will be re-evaluated to a lower level.",
        "If you manage to keep out of these situations for some time, your credit ratio will approve.",
    };
    return c;
}

}  // namespace vm
