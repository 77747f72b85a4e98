/*
 * Rounds money figures to whole dollars exactly, halves to even, by doing the division on 128-bit
 * integers built from the stored raw amounts. Round_div does the rounding and Whole checks that
 * the result fits before it becomes Money. So none of the three public roundings can overflow
 * before that final check.
 */
#include "desks/whole_dollars.h"

namespace vm {

namespace {

// Round(num / den), halves to even; den > 0.
__int128 Round_div(__int128 num, __int128 den) {
    // C++ division truncates toward zero, so a negative num first gives a quotient one too high;
    // the floor step below corrects it, leaving 0 <= r < den.
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {  // floor
        q -= 1;
        r += den;
    }
    // Example: num -7, den 2 gives q -3, r -1, floored to q -4, r 1; 2r equals den and -4 is even,
    // so -4 stays; with num 7 the quotient 3 is odd and becomes 4.
    if (2 * r > den || (2 * r == den && q % 2 != 0)) q += 1;
    return q;
}

Money Whole(__int128 dollars) {
    if (dollars > Money::MaxWhole || dollars < -Money::MaxWhole) throw MoneyOverflow();
    return Money::whole(static_cast<std::int64_t>(dollars));
}

}  // namespace

Money Round_whole(Money m, std::int64_t num, std::int64_t den) {
    if (den <= 0) throw MoneyOverflow();
    // The raw product m × num carries the raw scale, so den is multiplied by Money::Scale as well,
    // and the quotient comes out in dollars.
    return Whole(Round_div(static_cast<__int128>(m.raw()) * num, static_cast<__int128>(den) * Money::Scale));
}

Money Round_quotient(Money a, Money b) {
    __int128 num = a.raw();
    __int128 den = b.raw();
    if (den == 0) throw MoneyOverflow();
    // Round_div needs a positive divisor, so both signs are flipped, which leaves the quotient
    // unchanged.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Whole(Round_div(num, den));
}

Money Round_product_quotient(Money a, Money b, Money c) {
    if (c <= Money()) throw MoneyOverflow();
    const __int128 num = static_cast<__int128>(a.raw()) * b.raw();
    // a × b in raw units carries the scale twice and c once, so one more Money::Scale in the
    // divisor leaves dollars.
    const __int128 den = static_cast<__int128>(c.raw()) * Money::Scale;
    return Whole(Round_div(num, den));
}

}  // namespace vm
