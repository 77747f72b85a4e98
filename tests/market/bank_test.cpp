// Passing the bank: interest accrual over the squares travelled, the
// settlement with the salary, and the summary in the message log.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "market/bank.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// Each expected amount is base × rate% × squares / 45, rounded to whole dollars with ties going to
// the even one: 450,000 at 1.5% over 5 squares is 6,750 × 5 / 45 = 750, and 1,000,000 at 3% over
// one square is 666.67, so 667.
TEST(InterestOver, RoundsWholeDollarsHalfToEven) {
    struct Case {
        std::int64_t base;
        float rate;
        int squares;
        std::int64_t expected;
    } cases[] = {
        {900, 1.5f, 45, 14},             // 13.5 → 14
        {1'100, 1.5f, 45, 16},           // 16.5 → 16
        {-900, 1.5f, 45, -14},           // negative balances follow the formula
        {450'000, 1.5f, 5, 750},         // a part of a lap
        {1'000'000, 3.0f, 1, 667},       // 666.67
        {1'000, 1.3f, 45, 13},           // the single 1.3 is a hair below 1.3
        {0, 5.0f, 45, 0},
        {1'000'000, 0.0f, 45, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interest_over(Money::whole(c.base), c.rate, c.squares), Money::whole(c.expected))
            << c.base << " at " << c.rate << " over " << c.squares;
}

// Seat 1, a person named Anna, is the current player with a salary of 2,000,000; the log starts
// empty so the summary tests see only their own runs.
class BankPassing : public EngineTest {
protected:
    BankPassing() {
        engine.log.Clear();
        g.LastSeat = 2;
        g.CurrentPlayer = 1;
        g.PlayerKind[1] = g.PlayerKind[2] = Person;
        g.PlayerName[1] = "Anna";
        g.Salary[1] = Money(2'000'000);
        // Rates of the turn (slot RateSlot = 0 after the reset): cash 1.5, bond 3, loan 5.
    }
    // The move ends on from + die1 + die2 counted round the board, where 45 is the last square
    // before the bank: 40 + 3 + 3 = 46 lands on square 1.
    void Move(int from, int die1, int die2) {
        g.PlayerSquare[1] = static_cast<std::int16_t>(from);
        g.Die1 = static_cast<std::int16_t>(die1);
        g.Die2 = static_cast<std::int16_t>(die2);
    }
    // Net worth starts at a fixed 10,000,000 so a test can check it moved by exactly the settled
    // amounts.
    void Give(std::int64_t cash, std::int64_t bonds, std::int64_t loans) {
        g.Cash[1] = Money::whole(cash);
        g.Bonds[1] = Money::whole(bonds);
        g.Loans[1] = Money::whole(loans);
        g.NetWorth[1] = Money(10'000'000);
    }
    // Interest accrued before this move, added to the interest of the squares travelled.
    void Owe(int cash, int bonds, int loans) {
        g.CashInterestDue[1] = Money(cash);
        g.BondInterestDue[1] = Money(bonds);
        g.LoanInterestDue[1] = Money(loans);
    }
};

// From 40 with a 6 the seat crosses squares 41 to 45 before the bank and square 1 after it, so
// each interest is accrued in two parts.
TEST_F(BankPassing, PassingSplitsTheMoveAtTheBank) {
    Give(4'500'000, 2, 9'000'000);
    Owe(100, 200, 300);
    Move(40, 3, 3);  // 46 → square 1

    BankSettlement s = Settle_move(engine, 1);

    EXPECT_TRUE(s.passed);
    EXPECT_EQ(g.TargetSquare, 1);
    // Five squares before the bank: 7,500 cash, 6,667 bond and 50,000 loan interest.
    EXPECT_EQ(s.C, Money(7'600));
    // 6,867 is the 200 owed plus 6,667, which is 3% of 2,000,000 over 5 of 45 squares; 50,300 is
    // the 300 owed plus 5% of 9,000,000 over the same 5 squares.
    EXPECT_EQ(s.B, Money(6'867));
    EXPECT_EQ(s.S, Money(2'000'000));
    EXPECT_EQ(s.L, Money(50'300));
    // Cash takes the whole settlement C + B + S − L, and loans stay as they were because cash
    // covers the loan interest.
    EXPECT_EQ(g.Cash[1], Money(4'500'000 + 7'600 + 6'867 + 2'000'000 - 50'300));
    EXPECT_EQ(g.NetWorth[1], Money(10'000'000 + 7'600 + 6'867 + 2'000'000 - 50'300));
    EXPECT_EQ(g.Loans[1], Money(9'000'000));
    // The one square after the bank, on the balances after the settlement.
    EXPECT_EQ(g.CashInterestDue[1], Money(2'155));  // 6,464,167 × 1.5% / 45
    // What is due now is only the accrual after the bank, without the 100, 200 and 300 owed
    // before: 3% of 2,000,000 over one square is 1,333.33, so 1,333.
    EXPECT_EQ(g.BondInterestDue[1], Money(1'333));
    EXPECT_EQ(g.LoanInterestDue[1], Money(10'000));
}

// 40 + 2 + 3 lands on 45 itself, so nothing is paid and the five squares' interest only adds to
// what is owed.
TEST_F(BankPassing, EndingOnSquare45SettlesNothing) {
    Give(4'500'000, 2, 9'000'000);
    Owe(100, 200, 300);
    Move(40, 2, 3);

    BankSettlement s = Settle_move(engine, 1);

    EXPECT_FALSE(s.passed);
    EXPECT_EQ(g.TargetSquare, 45);
    EXPECT_EQ(s.S, Money(0));
    EXPECT_EQ(g.Cash[1], Money(4'500'000));
    EXPECT_EQ(g.NetWorth[1], Money(10'000'000));
    EXPECT_EQ(g.CashInterestDue[1], Money(100 + 7'500));
    EXPECT_EQ(g.BondInterestDue[1], Money(200 + 6'667));
    EXPECT_EQ(g.LoanInterestDue[1], Money(300 + 50'000));
}

// Settlements whose interest is all known in advance (no balances to accrue on).
struct PassingCase {
    const char* name;
    // With mayor set the seat is paid 1.3 times this, rounded half to even: 5 gives 6.5, so 6, and
    // 15 gives 19.5, so 20.
    int salary;
    bool mayor;
    int cash;          // cash before the passing
    int loan_due;      // loan interest owed
    int paid;          // S
    int cash_after;
    int loans_added;
};
void PrintTo(const PassingCase& c, std::ostream* os) { *os << c.name; }

const PassingCase PassingCases[] = {
    {"salary_only", 2'000'000, false, 0, 0, 2'000'000, 2'000'000, 0},
    {"mayor", 2'000'000, true, 0, 0, 2'600'000, 2'600'000, 0},
    {"mayor_rounds_half_to_even_down", 5, true, 0, 0, 6, 6, 0},  // 6.5
    {"mayor_rounds_half_to_even_up", 15, true, 0, 0, 20, 20, 0},  // 19.5
    // 100 in cash after the salary, 1,000 owed: the 900 missing become loan.
    {"short_of_cash_for_loan_interest", 100, false, 0, 1'000, 100, 0, 900},
    // 1,000 in cash after the salary pays the 1,000 owed exactly.
    {"cash_covers_loan_interest", 100, false, 900, 1'000, 100, 0, 0},
};

class BankSettling : public BankPassing, public ::testing::WithParamInterface<PassingCase> {};

// From 44 by 2 the seat crosses one square before the bank and lands on square 1; on at most 900
// of cash one square's 1.5% is 0.3 at most, which rounds to 0, so C stays zero.
TEST_P(BankSettling, PaysSalaryAndChargesLoanInterest) {
    const PassingCase& c = GetParam();
    Give(0, 0, 0);
    g.Cash[1] = Money(c.cash);  // 0, or too little to earn a whole dollar over one square
    g.Salary[1] = Money(c.salary);
    // Mayor holds a seat number: 1 is the settling seat, 2 the other one.
    g.Mayor = c.mayor ? 1 : 2;
    Owe(0, 0, c.loan_due);
    Move(44, 1, 1);  // 46 → square 1

    BankSettlement s = Settle_move(engine, 1);

    EXPECT_TRUE(s.passed);
    EXPECT_EQ(s.S, Money(c.paid));
    EXPECT_EQ(s.C, Money(0));
    EXPECT_EQ(s.B, Money(0));
    EXPECT_EQ(s.L, Money(c.loan_due));
    EXPECT_EQ(g.Cash[1], Money(c.cash_after));
    EXPECT_EQ(g.Loans[1], Money(c.loans_added));
    // Net worth moves by S − L whether the loan interest came from cash or from a new loan.
    EXPECT_EQ(g.NetWorth[1], Money(10'000'000 + c.paid - c.loan_due));
}

INSTANTIATE_TEST_SUITE_P(Bank, BankSettling, ::testing::ValuesIn(PassingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankPassing, SummaryInBothLayouts) {
    // The fields run passed, S, C, B, L, with the settlement of the first passing test.
    const BankSettlement s{true, Money(2'000'000), Money(7'600), Money(6'867), Money(50'300)};
    // The large layout names the bank and adds a total, 2,000,000 + 7,600 + 6,867 − 50,300 =
    // 1,964,167; the small one has neither.
    struct Case {
        bool large;
        std::string text;
    } cases[] = {
        {true,
         "Anna has passed Vellmark Bank:\n   Salary: $2,000,000\n   Cash interest: $7,600\n"
         "   Bonds interest: $6,867\n   Loans interest: $50,300\n   Total: $1,964,167\n"},
        {false,
         "Anna has passed the bank:\n   Salary: $2,000,000\n   Cash interest: $7,600\n"
         "   Bonds interest: $6,867\n   Loans interest: $50,300\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.large ? "large layout" : "small layout");
        engine.log.Clear();
        engine.display.LargeLayout = c.large;
        // Captured before writing, so the check after it can show the summary, written in its own
        // colour, does not move the log's current colour.
        const Rgb alternation = engine.log.current_colour();

        Write_bank_summary(engine, 1, s);

        ASSERT_EQ(engine.log.runs().size(), 1u);
        EXPECT_EQ(engine.log.runs()[0].text, c.text);
        EXPECT_EQ(engine.log.runs()[0].colour, BankSummaryColour);
        EXPECT_EQ(engine.log.current_colour(), alternation) << "the summary leaves the log's alternation alone";
    }
}

// With a zero salary the settlement still runs and only the summary is left out; a settlement that
// did not pass writes nothing even with a salary.
TEST_F(BankPassing, NoSummaryWithoutASalaryOrWithoutPassing) {
    g.Salary[1] = Money(0);
    Give(900'000, 0, 0);
    Move(44, 1, 1);

    BankSettlement s = Settle_move(engine, 1);
    Write_bank_summary(engine, 1, s);

    EXPECT_TRUE(s.passed) << "the settlement still happens";
    EXPECT_EQ(s.C, Money(300));  // 900,000 × 1.5% over 1 of 45 squares
    EXPECT_EQ(g.Cash[1], Money(900'300));
    EXPECT_EQ(engine.log.text(), "");

    Write_bank_summary(engine, 1, BankSettlement{false, Money(2'000'000), {}, {}, {}});
    EXPECT_EQ(engine.log.text(), "");
}

}  // namespace
}  // namespace vm::testing
