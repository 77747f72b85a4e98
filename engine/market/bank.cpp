/*
 * Works out the interest a token earns or owes as it moves, and settles it with the salary when
 * the token passes the bank. Settle_move sets TargetSquare from the dice. Accrue_interest turns
 * each stretch of the move into interest through Interest_over, at the rates in slot RateSlot.
 * When the bank is passed, Settle_move pays the three due accounts and the salary into Cash and
 * NetWorth, clears the accounts, then accrues again over the squares after the bank.
 * Bank_summary_text and Write_bank_summary then put the result in the log.
 */
#include "market/bank.h"

#include <cmath>
#include <cstdint>

#include "core/format.h"
#include "engine.h"

namespace vm {

namespace {

// num / den (den > 0) to the nearest whole number, halves to even; throws
// when the result does not fit 64 bits.
std::int64_t Whole_half_even(__int128 num, __int128 den) {
    // C++ division truncates toward zero, so a negative remainder is moved into [0, den) and q is
    // floored to match: -7/2 gives q=-3, r=-1, which becomes q=-4, r=1.
    __int128 q = num / den, r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    // Exact halves go to the even neighbour: 7/2 gives 3 rem 1 and becomes 4, 5/2 stays 2, and
    // -7/2 stays -4.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    if (q > INT64_MAX || q < INT64_MIN) throw MoneyOverflow{};
    return static_cast<std::int64_t>(q);
}

// The mayor's salary: Round(salary × 13 / 10), whole dollars.
Money Mayor_salary(Money salary) {
    // raw × 13 / (10 × Scale) gives whole dollars directly, so a salary of 1500 becomes 1950.
    return Money::whole(Whole_half_even(static_cast<__int128>(salary.raw()) * 13, __int128{10} * Money::Scale));
}

Money Bond_nominal(const Game& g, int seat) { return g.Bonds[seat] * std::int64_t{1000000}; }

}  // namespace

Money Interest_over(Money base, float rate, int squares) {
    if (!std::isfinite(rate)) throw MoneyOverflow{};
    if (base.raw() == 0 || rate == 0.0f || squares == 0) return Money();
    // rate = m × 2^shift exactly (a float has 24 significant bits).
    int exponent = 0;
    // frexp gives a mantissa in [0.5, 1), so m holds all 24 bits as an integer. Stripping its
    // trailing zero bits keeps the divisor small: 0.75 becomes m=3, shift=-2.
    const float mantissa = std::frexp(rate, &exponent);
    auto m = static_cast<std::int64_t>(std::ldexp(mantissa, 24));
    int shift = exponent - 24;
    while (m % 2 == 0 && shift < 0) {
        m /= 2;
        ++shift;
    }
    constexpr __int128 Lap = __int128{Money::Scale} * 100 * Squares;  // raw → dollars, percent, per lap
    // With |m| < 2^24 and |squares| ≤ 4096, |num| stays below 2^99. A positive shift, or one below
    // -60, takes the long double path instead.
    if (shift <= 0 && shift >= -60 && squares >= -4096 && squares <= 4096) {
        const __int128 num = static_cast<__int128>(base.raw()) * m * squares;
        return Money::whole(Whole_half_even(num, Lap << -shift));
    }
    // Rates no game reaches: plain extended precision.
    const long double v = static_cast<long double>(base.raw()) * rate * squares / static_cast<long double>(Lap);
    const long double r = std::nearbyint(v);
    // Results of 9.2e14 dollars or more in size, and NaN, throw instead of converting.
    if (!(r < 9.2e14L && r > -9.2e14L)) throw MoneyOverflow{};
    return Money::whole(static_cast<std::int64_t>(r));
}

void Accrue_interest(Engine& e, int seat, int squares) {
    Game& g = e.game;
    // All three accounts use the same slot, read once.
    const int slot = g.RateSlot;
    Resume_next([&] { g.CashInterestDue[seat] += Interest_over(g.Cash[seat], g.CashRate[slot], squares); });
    Resume_next([&] { g.BondInterestDue[seat] += Interest_over(Bond_nominal(g, seat), g.BondRate[slot], squares); });
    Resume_next([&] { g.LoanInterestDue[seat] += Interest_over(g.Loans[seat], g.LoanRate[slot], squares); });
}

BankSettlement Settle_move(Engine& e, int seat) {
    Game& g = e.game;
    BankSettlement s;
    const int dice = g.Die1 + g.Die2;
    g.TargetSquare = static_cast<std::int16_t>(g.PlayerSquare[seat] + dice);
    // Landing exactly on square 45 does not count as passing. From square 40, a throw of 5 accrues
    // 5 squares. A throw of 8 gives 48, so the target becomes 3, 5 squares are accrued before the
    // bank and 3 after it.
    if (g.TargetSquare <= Squares) {
        Accrue_interest(e, seat, dice);
        return s;
    }

    s.passed = true;
    g.TargetSquare = static_cast<std::int16_t>(g.TargetSquare - Squares);
    Accrue_interest(e, seat, Squares - g.PlayerSquare[seat]);

    s.C = g.CashInterestDue[seat];
    Resume_next([&] { g.Cash[seat] += s.C; });
    Resume_next([&] { g.NetWorth[seat] += s.C; });

    s.B = g.BondInterestDue[seat];
    Resume_next([&] { g.Cash[seat] += s.B; });
    Resume_next([&] { g.NetWorth[seat] += s.B; });

    s.S = g.Salary[seat];
    if (g.Mayor == seat) Resume_next([&] { s.S = Mayor_salary(g.Salary[seat]); });
    Resume_next([&] { g.Cash[seat] += s.S; });
    Resume_next([&] { g.NetWorth[seat] += s.S; });

    s.L = g.LoanInterestDue[seat];
    // NetWorth drops by the whole loan interest even when part of it is capitalised.
    Resume_next([&] { g.NetWorth[seat] -= s.L; });
    if (g.Cash[seat] < s.L) {
        // This reads Cash before the next line zeroes it. With cash 300 and interest 500, Loans
        // grows by 200.
        Resume_next([&] { g.Loans[seat] += s.L - g.Cash[seat]; });
        g.Cash[seat] = Money();
    } else {
        Resume_next([&] { g.Cash[seat] -= s.L; });
    }

    // The accounts were paid out; they restart with the part of the move
    // after the bank (an account whose restart overflows stays empty).
    g.CashInterestDue[seat] = g.BondInterestDue[seat] = g.LoanInterestDue[seat] = Money();
    Accrue_interest(e, seat, g.TargetSquare);
    return s;
}

std::string Bank_summary_text(const Engine& e, int seat, const BankSettlement& s) {
    const Game& g = e.game;
    const bool large = e.display.LargeLayout;
    std::string text = g.PlayerName[seat] + (large ? " has passed Vellmark Bank:" : " has passed the bank:");
    text += "\n   Salary: " + Format_amount(s.S);
    text += "\n   Cash interest: " + Format_amount(s.C);
    text += "\n   Bonds interest: " + Format_amount(s.B);
    text += "\n   Loans interest: " + Format_amount(s.L);
    if (large) text += "\n   Total: " + Format_amount(s.S + s.C + s.B - s.L);
    return text;
}

void Write_bank_summary(Engine& e, int seat, const BankSettlement& s) {
    // Nothing is logged without a passing, or when the salary paid is zero or below.
    if (!s.passed || s.S <= Money()) return;
    Resume_next([&] { e.log.Append(Bank_summary_text(e, seat, s) + "\n", BankSummaryColour); });
}

}  // namespace vm
