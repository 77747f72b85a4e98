// Money: a signed 64-bit count of ten-thousandths of a dollar.
//
// Every cash amount, price, fee and value of the game uses it. Arithmetic is
// exact for +, - and integer factors; products with a double and quotients are
// rounded to four decimals with halves to even, the way a fixed-point currency
// type stores a computed value.
//
// Overflow is detected and never undefined: an operation whose result does not
// fit throws MoneyOverflow before anything is assigned. Rules run the statement
// that may overflow through Resume_next(), so that statement is skipped and the
// game goes on with every item as it was.
#pragma once

#include <compare>
#include <cstdint>
#include <exception>
#include <string>

namespace vm {

struct MoneyOverflow : std::exception {
    const char* what() const noexcept override { return "money overflow"; }
};

class Money {
public:
    static constexpr std::int64_t Scale = 10000;
    // Largest whole-dollar amount that fits: 922,337,203,685,477.
    static constexpr std::int64_t MaxWhole = INT64_MAX / Scale;

    constexpr Money() = default;
    // Whole dollars from a 32-bit value can never overflow, so this one is implicit.
    constexpr Money(int whole) : raw_(static_cast<std::int64_t>(whole) * Scale) {}
    // Wider integers and floating values must say how they convert (whole() or
    // from_double()), so nothing narrows or rounds silently.
    Money(long) = delete;
    Money(long long) = delete;
    Money(unsigned) = delete;
    Money(unsigned long) = delete;
    Money(double) = delete;
    Money(float) = delete;

    // Whole dollars; throws MoneyOverflow when out of range.
    static Money whole(std::int64_t dollars);
    // Ten-thousandths as stored.
    static constexpr Money from_raw(std::int64_t raw) {
        Money m;
        m.raw_ = raw;
        return m;
    }
    // A dollar amount rounded to four decimals, halves to even; throws when out
    // of range or not a number.
    static Money from_double(double dollars);

    constexpr std::int64_t raw() const { return raw_; }
    double to_double() const { return static_cast<double>(raw_) / Scale; }
    // Whole dollars, truncated toward zero (use Int() or Round() for the rules).
    constexpr std::int64_t whole_part() const { return raw_ / Scale; }
    constexpr bool is_whole() const { return raw_ % Scale == 0; }

    Money operator-() const;
    Money& operator+=(Money o);
    Money& operator-=(Money o);
    Money& operator*=(std::int64_t k);

    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, std::int64_t k) { return a *= k; }
    friend Money operator*(std::int64_t k, Money a) { return a *= k; }
    friend Money operator*(Money a, int k) { return a *= k; }
    friend Money operator*(int k, Money a) { return a *= k; }
    // Product of two amounts (shares × price), rounded to four decimals.
    friend Money operator*(Money a, Money b);
    // Quotient by a whole number, rounded to four decimals, halves to even.
    friend Money operator/(Money a, std::int64_t k);
    friend Money operator/(Money a, int k) { return a / static_cast<std::int64_t>(k); }
    // Ratio of two amounts.
    friend double operator/(Money a, Money b) { return static_cast<double>(a.raw_) / static_cast<double>(b.raw_); }

    friend constexpr auto operator<=>(Money a, Money b) = default;
    friend constexpr bool operator==(Money a, Money b) = default;

private:
    std::int64_t raw_ = 0;
};

// Int(x): the largest whole number not above x.
Money Int(Money m);
double Int(double x);
// Round(x): nearest whole number, halves to even.
Money Round(Money m);
double Round(double x);
// Round to a number of decimals, halves to even (Round(x, 1), Round(x, 2)).
double Round(double x, int decimals);

// Runs one statement that may overflow; an overflow skips it and play goes on.
// Returns false when the statement was skipped.
template <class Statement>
bool Resume_next(Statement&& statement) {
    try {
        statement();
        return true;
    } catch (const MoneyOverflow&) {
        return false;
    }
}

// Decimal text of an amount with up to four decimals, no grouping ("1500", "-0.25").
std::string to_plain_string(Money m);

}  // namespace vm
