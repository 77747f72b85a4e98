/*
 * Checks Money, a fixed-point amount held as a raw integer count of ten-thousandths of a dollar,
 * together with its helpers. Int floors, and Round rounds halves to even, both on Money and on
 * doubles. Arithmetic stays exact. Any operation that leaves the 64-bit range fails the statement
 * run by Resume_next, which then returns false and leaves the target as it was.
 */
#include <gtest/gtest.h>

#include "core/money.h"

namespace vm {
namespace {

TEST(Money, IntIsFloorAndRoundIsHalfToEven) {
    struct Case {
        std::int64_t raw, floor_raw, round_raw;
    };
    // Raw 25000 is 2.5 dollars. Negative halves floor away from zero, but Round takes them to the
    // even neighbour.
    const Case cases[] = {
        {25000, 20000, 20000},     // 2.5 → Int 2, Round 2
        {35000, 30000, 40000},     // 3.5 → 3, 4
        {-25000, -30000, -20000},  // -2.5 → -3, -2
        {-24999, -30000, -20000},  // -2.4999
        {15001, 10000, 20000},     // 1.5001
        {10000, 10000, 10000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int(Money::from_raw(c.raw)).raw(), c.floor_raw) << c.raw;
        EXPECT_EQ(Round(Money::from_raw(c.raw)).raw(), c.round_raw) << c.raw;
    }
    EXPECT_EQ(Round(2.5), 2.0);
    EXPECT_EQ(Round(3.5), 4.0);
    EXPECT_EQ(Round(-0.5), -0.0);
    EXPECT_EQ(Int(-0.25), -1.0);
    EXPECT_DOUBLE_EQ(Round(100.25, 1), 100.2);
}

TEST(Money, ExactFixedPointArithmetic) {
    Money a = Money::from_double(0.1), b = Money::from_double(0.2);
    EXPECT_EQ(a + b, Money::from_double(0.3));
    EXPECT_EQ(Money(150) * 10000, Money(1500000));
    EXPECT_EQ(Money(7) / 2, Money::from_double(3.5));
    EXPECT_EQ(Money::from_raw(1) / 2, Money::from_raw(0));     // 0.00005 → 0.0000 (even)
    EXPECT_EQ(Money::from_raw(3) / 2, Money::from_raw(2));     // 0.00015 → 0.0002
    // Money times Money multiplies the dollar values, not the raw integers, so 12 × 250 gives
    // 3000.
    EXPECT_EQ(Money(12) * Money(250), Money(3000));
    EXPECT_EQ(to_plain_string(Money::from_double(-1234.5)), "-1234.5");
    EXPECT_EQ(to_plain_string(Money(1500000)), "1500000");
}

TEST(Money, OverflowSkipsTheStatementAndLeavesTheValue) {
    const Money huge = Money::whole(500'000'000'000'000);
    Money cash = huge;
    EXPECT_FALSE(Resume_next([&] { cash = cash + huge; }));
    EXPECT_EQ(cash, huge);
    EXPECT_FALSE(Resume_next([&] { cash = cash * 2; }));
    EXPECT_FALSE(Resume_next([&] { cash = huge * Money(2); }));
    EXPECT_FALSE(Resume_next([&] { cash = Money::whole(922'337'203'685'477) * Money::whole(922'337'203'685'477); }));
    EXPECT_FALSE(Resume_next([&] { cash = Money::from_double(1e300); }));
    EXPECT_FALSE(Resume_next([&] { cash = Money::whole(INT64_MAX / 100); }));
    EXPECT_FALSE(Resume_next([&] { cash = -Money::from_raw(INT64_MIN); }));
    EXPECT_FALSE(Resume_next([&] { cash = huge / 0; }));
    EXPECT_EQ(cash, huge);
    // The largest whole amount fits; one more does not.
    EXPECT_TRUE(Resume_next([&] { cash = Money::whole(Money::MaxWhole); }));
    // MaxWhole is 922,337,203,685,477, the whole dollars whose raw ten-thousandths still fit in
    // int64, so adding one more dollar overflows.
    EXPECT_FALSE(Resume_next([&] { cash = cash + Money(1); }));
    EXPECT_EQ(cash, Money::whole(922'337'203'685'477));
}

}  // namespace
}  // namespace vm
