/*
 * Implements Money's checked arithmetic on a raw int64 count with four decimal places. Any
 * operation whose result would leave int64 throws MoneyOverflow instead of wrapping. Products and
 * quotients go through a 128-bit intermediate and divide_half_even, so they round half to even.
 * Int floors, Round rounds half to even, and to_plain_string prints the exact decimal value
 * without trailing zeros.
 */
#include "core/money.h"

#include <cmath>

namespace vm {

namespace {

// Division of a 128-bit value by a positive divisor, halves to even.
std::int64_t divide_half_even(__int128 num, std::int64_t den) {
    // C++ division truncates toward zero and r takes num's sign, so the tie test uses |r|. den
    // must be positive, which operator/ ensures. 25/10 stays 2, 35/10 becomes 4, and −35/10
    // becomes −4.
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
        __int128 twice = (r < 0 ? -r : r) * 2;
        bool away = twice > den || (twice == den && (q % 2 != 0));
        if (away) q += (num < 0) ? -1 : 1;
    }
    // The rounded quotient must fit int64, or MoneyOverflow is thrown.
    if (q > INT64_MAX || q < INT64_MIN) throw MoneyOverflow{};
    return static_cast<std::int64_t>(q);
}

}  // namespace

Money Money::whole(std::int64_t dollars) {
    std::int64_t raw;
    if (__builtin_mul_overflow(dollars, Scale, &raw)) throw MoneyOverflow{};
    return from_raw(raw);
}

Money Money::from_double(double dollars) {
    // std::nearbyint follows the current floating-point rounding mode.
    double scaled = std::nearbyint(dollars * Scale);  // default rounding mode: halves to even
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(scaled < 9223372036854775808.0 && scaled >= -9223372036854775808.0)) throw MoneyOverflow{};
    return from_raw(static_cast<std::int64_t>(scaled));
}

Money Money::operator-() const {
    // −INT64_MIN cannot be represented.
    if (raw_ == INT64_MIN) throw MoneyOverflow{};
    return from_raw(-raw_);
}

Money& Money::operator+=(Money o) {
    std::int64_t r;
    if (__builtin_add_overflow(raw_, o.raw_, &r)) throw MoneyOverflow{};
    raw_ = r;
    return *this;
}

Money& Money::operator-=(Money o) {
    std::int64_t r;
    if (__builtin_sub_overflow(raw_, o.raw_, &r)) throw MoneyOverflow{};
    raw_ = r;
    return *this;
}

Money& Money::operator*=(std::int64_t k) {
    std::int64_t r;
    if (__builtin_mul_overflow(raw_, k, &r)) throw MoneyOverflow{};
    raw_ = r;
    return *this;
}

Money operator*(Money a, Money b) {
    // The product of two raw values carries the scale twice; one division by Scale brings it back,
    // rounded half to even.
    __int128 p = static_cast<__int128>(a.raw_) * b.raw_;
    return Money::from_raw(divide_half_even(p, Money::Scale));
}

Money operator/(Money a, std::int64_t k) {
    // Division by zero is also reported as MoneyOverflow.
    if (k == 0) throw MoneyOverflow{};
    __int128 num = a.raw_;
    // The signs are moved onto the numerator, so divide_half_even always sees a positive divisor.
    if (k < 0) {
        num = -num;
        k = -k;
    }
    return Money::from_raw(divide_half_even(num, k));
}

Money Int(Money m) {
    std::int64_t r = m.raw();
    std::int64_t q = r / Money::Scale;
    // Rounds toward negative infinity: −1.5 becomes −2, while 1.5 becomes 1.
    if (r % Money::Scale != 0 && r < 0) --q;
    return Money::from_raw(q * Money::Scale);
}

double Int(double x) { return std::floor(x); }

Money Round(Money m) {
    // Rounds half to even on whole dollars: 2.5 gives 2 and 3.5 gives 4.
    return Money::from_raw(divide_half_even(m.raw(), Money::Scale) * Money::Scale);
}

double Round(double x) { return std::nearbyint(x); }

double Round(double x, int decimals) {
    double f = std::pow(10.0, decimals);
    return std::nearbyint(x * f) / f;
}

std::string to_plain_string(Money m) {
    std::int64_t r = m.raw();
    bool neg = r < 0;
    // Negating in unsigned arithmetic also handles INT64_MIN.
    unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(r) : static_cast<unsigned long long>(r);
    unsigned long long whole = a / Money::Scale, frac = a % Money::Scale;
    std::string s = (neg ? "-" : "") + std::to_string(whole);
    if (frac != 0) {
        std::string f = std::to_string(frac);
        // The fraction is padded to four digits before its trailing zeros are dropped, so a raw
        // fraction of 500 prints as ".05".
        f.insert(0, 4 - f.size(), '0');
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

}  // namespace vm
