// The bank: the credit limit, borrowing, amortizing and the tabs' figures.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "desks/bank.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Anna (seat 1) at "BB" (0.55) with a net worth of 10,000,000.
class Bank : public EngineTest {
protected:
    Bank() {
        g.LastSeat = 2;
        g.PlayerKind = {0, Person, Computer, Out, Out};
        g.PlayerName = {"", "Anna", "Bert", "", ""};
        g.CreditRating[1] = 5;
        g.NetWorth[1] = Money(10'000'000);
    }
    // Bundles the four seat-1 figures a bank operation may touch, so a refused request can be
    // checked to have changed none of them.
    auto Snapshot() const { return std::tuple(g.Cash[1], g.Loans[1], g.NetWorth[1], g.LoanInterestDue[1]); }
};

TEST_F(Bank, LimitIsTheCreditFactorOfTheNetWorth) {
    // 0.55 × 10,000,000; the limit comes from rating and net worth alone.
    EXPECT_EQ(Max_loan(g, 1), Money(5'500'000));
    g.Loans[1] = Money(5'000'000);
    g.Cash[1] = Money(1'000);
    // Remaining space is the limit less the loans, 5,500,000 − 5,000,000; cash plays no part.
    EXPECT_EQ(Remaining_loan_space(g, 1), Money(500'000));

    const auto before = Snapshot();
    // Låna parses the typed text, separators included. One dollar over the remaining space is
    // refused with a message naming that space.
    const BankResult refused = Låna(engine, 1, "500,001");
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.refusal, "\nAnna may maximum have a loan of $500,000");
    EXPECT_EQ(Snapshot(), before);
    // A refusal must not ask the table to redraw money.
    EXPECT_EQ(table.money_refreshes, 0);

    const BankResult ok = Låna(engine, 1, "500,000");
    EXPECT_TRUE(ok.done);
    EXPECT_EQ(ok.refusal, "");
    EXPECT_EQ(g.Loans[1], Money(5'500'000));
    EXPECT_EQ(g.Cash[1], Money(501'000));
    EXPECT_EQ(g.NetWorth[1], Money(10'000'000));  // borrowing leaves net worth alone
    EXPECT_EQ(table.money_refreshes, 1);
    // Once the limit is reached even one dollar is refused; Låna also accepts a Money amount
    // directly.
    EXPECT_EQ(Låna(engine, 1, Money(1)).refusal, "\nAnna may maximum have a loan of $0");
}

TEST_F(Bank, LimitFollowsTheRating) {
    struct Case {
        int rating;
        int max_loan;
    };
    // The credit factor is 0.30 plus 0.05 per rating step, so a rating of 0 gives 30 % and a
    // rating of 10 gives 80 %.
    const Case cases[] = {{0, 3'000'000}, {4, 5'000'000}, {5, 5'500'000}, {10, 8'000'000}};
    for (const Case& c : cases) {
        g.CreditRating[1] = static_cast<std::int16_t>(c.rating);
        EXPECT_EQ(Max_loan(g, 1), Money(c.max_loan)) << c.rating;
    }
    g.NetWorth[1] = Money(3);  // 0.55 × 3 = 1.65 → 2
    g.CreditRating[1] = 5;
    EXPECT_EQ(Max_loan(g, 1), Money(2));
}

TEST_F(Bank, NoNetWorthBorrowsNothing) {
    for (int worth : {0, -1'000'000}) {
        g.NetWorth[1] = Money(worth);
        EXPECT_FALSE(Låna(engine, 1, Money(1)).done) << worth;
    }
    EXPECT_EQ(g.Loans[1], Money(0));
    EXPECT_EQ(g.Cash[1], Money(0));
}

// An empty field within the limit is declined silently, with no refusal text. Beyond the limit,
// the message shows the negative remaining space.
TEST_F(Bank, AnEmptyFieldIsRefusedOnlyBeyondTheLimit) {
    const BankResult within = Låna(engine, 1, "");
    EXPECT_FALSE(within.done);
    EXPECT_EQ(within.refusal, "");
    g.Loans[1] = Money(6'000'000);  // already 500,000 above the limit
    const BankResult beyond = Låna(engine, 1, "");
    EXPECT_EQ(beyond.refusal, "\nAnna may maximum have a loan of -$500,000");
    EXPECT_EQ(g.Loans[1], Money(6'000'000));
}

// 999,999,999,999,999 exceeds the largest whole Money amount, so both desks answer with the
// overflow text and change nothing.
TEST_F(Bank, AnAmountBeyondMoneyGetsTheOverflowText) {
    g.Loans[1] = Money(1'000);
    g.Cash[1] = Money(1'000);
    const auto before = Snapshot();
    for (const BankResult& r :
         {Låna(engine, 1, "999,999,999,999,999"), Avbetala(engine, 1, "999,999,999,999,999")}) {
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.refusal, "You have entered too large an amount!\nPlease enter a smaller amount.");
    }
    EXPECT_EQ(Snapshot(), before);
}

// The loan check comes first: 2,000,001 exceeds both loans and cash yet gets the loans message,
// while 1,500,001 exceeds only the cash.
TEST_F(Bank, AmortizingIsRefusedBeyondTheLoansThenBeyondTheCash) {
    g.Loans[1] = Money(2'000'000);
    g.Cash[1] = Money(1'500'000);
    const auto before = Snapshot();
    EXPECT_EQ(Avbetala(engine, 1, "2,000,001").refusal, "\nYou can't amortize more than you have in loans.");
    EXPECT_EQ(Avbetala(engine, 1, "1,500,001").refusal, "\nYou don't have enough cash to amortize that much.");
    EXPECT_EQ(Snapshot(), before);
    // With cash below the debt the tab proposes the whole cash.
    EXPECT_EQ(Amortizing_tab(g, 1).prefill, "1,500,000");
    // Feeding the proposed text back amortizes all 1,500,000 of cash off the 2,000,000 loan.
    EXPECT_TRUE(Avbetala(engine, 1, Amortizing_tab(g, 1).prefill).done);
    EXPECT_EQ(g.Loans[1], Money(500'000));
    EXPECT_EQ(g.Cash[1], Money(0));
    EXPECT_EQ(Amortizing_tab(g, 1).prefill, "");  // no cash: the field is emptied
}

// Amortizing moves cash to the loan one for one, so net worth stays put, and the interest due is
// not part of the debt it settles.
TEST_F(Bank, AmortizingTheWholeDebtLeavesTheInterestDue) {
    g.Loans[1] = Money(2'000'000);
    g.Cash[1] = Money(3'000'000);
    g.LoanInterestDue[1] = Money::from_double(12'345.5);
    const AmortizingTab before = Amortizing_tab(g, 1);
    EXPECT_EQ(before.prefill, "2,000,000");  // the whole debt when the cash covers it
    EXPECT_EQ(before.total_bank_debt, Money(2'012'346));  // Round(2,012,345.5): the even dollar
    EXPECT_TRUE(Avbetala(engine, 1, before.prefill).done);
    EXPECT_EQ(g.Loans[1], Money(0));
    EXPECT_EQ(g.Cash[1], Money(1'000'000));
    EXPECT_EQ(g.NetWorth[1], Money(10'000'000));
    EXPECT_EQ(g.LoanInterestDue[1], Money::from_double(12'345.5));
    const AmortizingTab after = Amortizing_tab(g, 1);
    EXPECT_EQ(after.prefill, "");
    // The display rounds halves away from zero, so 12,345.5 is shown as $12,346.
    EXPECT_EQ(after.unsettled_interest, "$12,346");
    EXPECT_EQ(after.current_debt, "$0");
}

TEST_F(Bank, BorrowingTabFigures) {
    g.Loans[1] = Money(1'000'000);
    // RateSlot selects which LoanRate entry applies.
    g.RateSlot = 3;
    g.LoanRate[3] = 5.125f;
    const BorrowingTab t = Borrowing_tab(g, 1);
    EXPECT_EQ(t.name, "Anna");
    EXPECT_EQ(t.credit_ratio, "BB");
    EXPECT_EQ(t.total_fortune, "$10,000,000");
    EXPECT_EQ(t.max_loan_text, "$5,500,000");
    EXPECT_EQ(t.current_debt, "$1,000,000");
    EXPECT_EQ(t.remaining_text, "$4,500,000");
    EXPECT_EQ(t.loan_interest, "5.12%");  // 5.125 to the even hundredth
    // 5.125 % of the 1,000,000 current debt.
    EXPECT_EQ(t.interest_cost, "$51,250");
    EXPECT_EQ(t.note, "Interest is paid when passing Vellmark Bank.");
}

TEST_F(Bank, ConditionsListTheRatingsFromTheTop) {
    const BankConditions c = Bank_conditions(g);
    // Eleven ratings, falling five percent at each step from 80 % to 30 %.
    ASSERT_EQ(c.rows.size(), 11u);
    EXPECT_EQ(c.rows.front().rating, "AAA+");
    EXPECT_EQ(c.rows.front().percent, 80);
    EXPECT_EQ(c.rows.back().rating, "C-");
    EXPECT_EQ(c.rows.back().percent, 30);
}

}  // namespace
}  // namespace vm::testing
