/*
 * Checks number and text display. Format renders a double or a Money value through a picture
 * pattern built from #, 0, commas, a decimal point, an optional leading $ or + and a trailing %.
 * Format_amount and Format_count show exact Money values as dollars or as plain counts. Possessive
 * appends an acute-accent apostrophe.
 */
#include <gtest/gtest.h>

#include "core/format.h"

namespace vm {
namespace {

TEST(Format, PatternsOfTheGame) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // A negative value puts its minus before the $. A trailing % multiplies by 100. A pattern of
    // only # prints nothing for zero, and a value that rounds to zero loses its sign.
    const Case cases[] = {
        {20000000, "$###,###,###,###,##0", "$20,000,000"},
        {0, "$###,###,###,###,##0", "$0"},
        {-1500, "$###,###,###,###,##0", "-$1,500"},
        {999.5, "$###,###,###,###,##0", "$1,000"},
        {1234567, "###,###,###,###,##0", "1,234,567"},
        {1.75, "#0.00", "1.75"},
        {0.25, "#0.00", "0.25"},
        {0.002, "+##0.00%", "+0.20%"},
        {-0.003, "##0.00%", "-0.30%"},
        {0, "0.00%", "0.00%"},
        {1100, "#,##0", "1,100"},
        {7, "00", "07"},
        {0, "##", ""},
        {12, "##", "12"},
        {3.14159, "#0.0", "3.1"},
        {-0.0001, "#0.00", "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.pattern << " " << c.value;
}

TEST(Format, MoneyIsFormattedFromItsExactValue) {
    EXPECT_EQ(Format_amount(Money::whole(922'337'203'685'477)), "$922,337,203,685,477");
    EXPECT_EQ(Format_amount(Money::from_double(2.5)), "$3");  // display rounds halves away from zero
    EXPECT_EQ(Format_count(Money(-1000)), "-1,000");
    EXPECT_EQ(Format(Money::from_double(0.1234), "#0.00"), "0.12");
}

TEST(Format, PossessiveWithAcuteAccent) {
    EXPECT_EQ(Possessive("Anna"), "Anna\xC2\xB4s");
    EXPECT_EQ(Possessive("Lukas"), "Lukas\xC2\xB4");
    // The s test looks past trailing spaces and accepts an upper-case S, so only the accent is
    // appended.
    EXPECT_EQ(Possessive("LUKAS "), "LUKAS \xC2\xB4");
}

}  // namespace
}  // namespace vm
