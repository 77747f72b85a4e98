// Exact whole-dollar roundings for the desks' figures: Round(m × num / den)
// and Round(a / b), with halves to the even neighbour, worked out on the
// stored ten-thousandths so no figure takes a detour through floating point.
#pragma once

#include <cstdint>

#include "core/money.h"

namespace vm {

// Round(m × num / den) in whole dollars, halves to even; den > 0.
// Throws MoneyOverflow when the result does not fit.
Money Round_whole(Money m, std::int64_t num, std::int64_t den);

// Round(a / b) as a whole number, halves to even; b must not be 0.
// Throws MoneyOverflow when the result does not fit (or b is 0).
Money Round_quotient(Money a, Money b);

// Round(a × b / c) in whole dollars, halves to even, exact; c > 0.
// Throws MoneyOverflow when the result does not fit (or c is not above 0).
Money Round_product_quotient(Money a, Money b, Money c);

}  // namespace vm
