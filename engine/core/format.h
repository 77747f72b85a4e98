// Display formats of the game: numeric picture patterns in the style of the
// classic Format() function ("$###,###,###,###,##0", "#0.00", "+##0.00%",
// "#,##0", "00", "##" ...).
//
// A pattern is: literal prefix, a body of '#', '0' and ',' with an optional '.'
// and decimal places, and a literal suffix; a '%' in the suffix multiplies the
// value by 100. '0' places are always written, '#' places only when needed,
// a ',' in the integer part groups thousands. Values are rounded to the shown
// decimals with halves away from zero; a negative value that does not round to
// zero gets "-" before the prefix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/money.h"

namespace vm {

std::string Format(double value, std::string_view pattern);
std::string Format(Money value, std::string_view pattern);
inline std::string Format(std::int64_t value, std::string_view pattern) { return Format(Money::whole(value), pattern); }
inline std::string Format(int value, std::string_view pattern) { return Format(Money(value), pattern); }

// The game's two everyday formats.
inline constexpr std::string_view AmountFormat = "$###,###,###,###,##0";
inline constexpr std::string_view CountFormat = "###,###,###,###,##0";
inline std::string Format_amount(Money m) { return Format(m, AmountFormat); }
inline std::string Format_count(Money m) { return Format(m, CountFormat); }

// Possessive of a name with the acute accent: "Anna´s", "Lukas´".
std::string Possessive(std::string_view name);

// Removes blanks and tabs at both ends.
std::string Trim(std::string_view text);

}  // namespace vm
