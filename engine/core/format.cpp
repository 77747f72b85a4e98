/*
 * Turns numbers into text by picture patterns. parse splits a pattern into prefix, digit body and
 * suffix, and reads the decimals, the minimum integer digits, the grouping and the percent flag.
 * Each Format overload scales and rounds its value to a whole count of 10^-decimals units, and
 * render writes those units back as digits. The double overload rounds with std::round; the Money
 * overload rounds in exact integer arithmetic from Money's four raw decimals.
 */
#include "core/format.h"

#include <cmath>

namespace vm {

namespace {

struct Pattern {
    // These are views into the pattern passed to parse, so they live only as long as that pattern.
    std::string_view prefix, suffix;
    int min_int_digits = 0;
    int decimals = 0;
    bool grouping = false;
    bool percent = false;
};

Pattern parse(std::string_view p) {
    Pattern r;
    // A pattern with no '#' or '0' is all prefix: it prints as itself, with no digits.
    std::size_t first = p.find_first_of("#0");
    if (first == std::string_view::npos) {
        r.prefix = p;
        return r;
    }
    std::size_t end = first;
    while (end < p.size() && (p[end] == '#' || p[end] == '0' || p[end] == ',' || p[end] == '.')) ++end;
    r.prefix = p.substr(0, first);
    r.suffix = p.substr(end);
    std::string_view body = p.substr(first, end - first);
    std::size_t dot = body.find('.');
    std::string_view ip = body.substr(0, dot);
    for (char c : ip) {
        // Only '0' places before the point count as required digits; every place after the point,
        // '#' or '0', counts as a decimal.
        if (c == '0') ++r.min_int_digits;
        if (c == ',') r.grouping = true;
    }
    if (dot != std::string_view::npos) r.decimals = static_cast<int>(body.size() - dot - 1);
    r.percent = r.prefix.find('%') != std::string_view::npos || r.suffix.find('%') != std::string_view::npos;
    return r;
}

// Writes |value| given as a whole number of 10^-decimals units.
std::string render(const Pattern& pat, bool negative, unsigned __int128 units) {
    unsigned __int128 pow10 = 1;
    for (int i = 0; i < pat.decimals; ++i) pow10 *= 10;
    unsigned __int128 ip = units / pow10, fp = units % pow10;
    std::string digits;
    // A zero integer part yields no digits unless the pattern has '0' places, so "##" prints 0 as
    // an empty string.
    while (ip > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(ip % 10)));
        ip /= 10;
    }
    while (static_cast<int>(digits.size()) < pat.min_int_digits) digits.insert(digits.begin(), '0');
    if (pat.grouping) {
        // Commas go in from the right every three digits: 1234567 becomes "1,234,567".
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    }
    std::string out;
    // The sign is dropped when the value rounded to zero, and it precedes the prefix, as in "-$5".
    if (negative && units != 0) out += '-';
    out += pat.prefix;
    out += digits;
    if (pat.decimals > 0) {
        std::string f;
        // Fraction digits are written from the lowest up and keep their leading zeros: fp 5 with
        // two decimals gives "05".
        for (int i = 0; i < pat.decimals; ++i) {
            f.insert(f.begin(), static_cast<char>('0' + static_cast<int>(fp % 10)));
            fp /= 10;
        }
        out += '.';
        out += f;
    }
    out += pat.suffix;
    return out;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
    Pattern pat = parse(pattern);
    // NaN and infinities print as a bare 0 between the prefix and the suffix.
    if (!std::isfinite(value)) return std::string(pat.prefix) + "0" + std::string(pat.suffix);
    // 0.125 with "#0.00" scales to 12.5, rounds to 13 and prints "0.13".
    double v = std::fabs(value) * (pat.percent ? 100.0 : 1.0) * std::pow(10.0, pat.decimals);
    double r = std::round(v);  // halves away from zero
    // Caps the value so that the conversion to the unsigned 128-bit count stays in range.
    if (r > 1e30) r = 1e30;
    return render(pat, value < 0, static_cast<unsigned __int128>(r));
}

std::string Format(Money value, std::string_view pattern) {
    Pattern pat = parse(pattern);
    __int128 raw = value.raw();
    bool neg = raw < 0;
    unsigned __int128 a = static_cast<unsigned __int128>(neg ? -raw : raw);
    // The percent factor is applied before rounding, so it loses nothing.
    if (pat.percent) a *= 100;
    // raw has four decimals; bring it to pat.decimals with halves away from zero.
    int shift = 4 - pat.decimals;
    if (shift > 0) {
        unsigned __int128 div = 1;
        for (int i = 0; i < shift; ++i) div *= 10;
        unsigned __int128 q = a / div, rem = a % div;
        // A remainder of half the divisor or more rounds the magnitude up, away from zero: raw
        // 12350 with two decimals gives 124, printed "1.24".
        if (rem * 2 >= div) ++q;
        a = q;
    } else {
        // More decimals than Money holds are padded with zeros.
        for (int i = 0; i < -shift; ++i) a *= 10;
    }
    return render(pat, neg, a);
}

std::string Possessive(std::string_view name) {
    std::string s(name);
    // The final letter is tested on the trimmed name, but the mark is appended to the name as
    // given, blanks included.
    std::string t = Trim(name);
    if (!t.empty() && (t.back() == 's' || t.back() == 'S')) return s + "\xC2\xB4";
    return s + "\xC2\xB4s";
}

std::string Trim(std::string_view text) {
    // Only spaces and tabs are stripped; a text made only of them becomes empty.
    std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    std::size_t e = text.find_last_not_of(" \t");
    return std::string(text.substr(b, e - b + 1));
}

}  // namespace vm
