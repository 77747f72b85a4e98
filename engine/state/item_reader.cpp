#include "state/item_reader.h"

namespace vm {

namespace {

constexpr std::string_view Separators = ",\r\n";

// Sign and digits of a plain number: optional sign, 1..max_digits digits,
// optional "." and up to max_fraction digits, nothing else. False when the
// item is anything more (the full parser then decides).
struct PlainNumber {
    bool negative = false;
    std::int64_t whole = 0;
    std::int64_t fraction = 0;  // the fraction digits as a whole number
    int fraction_digits = 0;
};

bool Read_plain(std::string_view item, int max_digits, int max_fraction, PlainNumber& p) {
    item = Trim_blanks(item);
    std::size_t i = 0;
    const std::size_t n = item.size();
    if (i < n && (item[i] == '+' || item[i] == '-')) {
        p.negative = item[i] == '-';
        ++i;
    }
    const std::size_t b = i;
    while (i < n && Is_digit(item[i])) {
        if (i - b == static_cast<std::size_t>(max_digits)) return false;  // too long for the fast path
        p.whole = p.whole * 10 + (item[i++] - '0');
    }
    const std::size_t whole_digits = i - b;
    if (i < n && item[i] == '.') {
        ++i;
        const std::size_t f = i;
        while (i < n && Is_digit(item[i]) && i - f < static_cast<std::size_t>(max_fraction))
            p.fraction = p.fraction * 10 + (item[i++] - '0');
        p.fraction_digits = static_cast<int>(i - f);
        if (whole_digits == 0 && p.fraction_digits == 0) return false;
    } else if (whole_digits == 0) {
        return false;
    }
    return i == n;
}

}  // namespace

std::string_view Trim_blanks(std::string_view s) {
    while (!s.empty() && Is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool ItemStream::Next(std::string_view& item, std::size_t& start) {
    const std::size_t n = text_.size();
    if (pos_ >= n) return false;
    std::size_t p = pos_;
    while (p < n && Is_blank(text_[p])) ++p;
    start = p;
    if (p < n && text_[p] == '"') {
        const std::size_t close = text_.find('"', p + 1);
        if (close == std::string_view::npos) {  // never closed: runs to the end
            item = text_.substr(p + 1);
            pos_ = n;
            return true;
        }
        item = text_.substr(p + 1, close - p - 1);
        Pass_separator(text_.find_first_of(Separators, close + 1));
    } else {
        const std::size_t sep = text_.find_first_of(Separators, p);
        item = text_.substr(p, (sep == std::string_view::npos ? n : sep) - p);
        while (!item.empty() && Is_blank(item.back())) item.remove_suffix(1);
        Pass_separator(sep);
    }
    return true;
}

void ItemStream::Pass_separator(std::size_t sep) {
    const std::size_t n = text_.size();
    if (sep == std::string_view::npos || sep >= n) {
        pos_ = n;
    } else if (text_[sep] == '\r' && sep + 1 < n && text_[sep + 1] == '\n') {
        pos_ = sep + 2;
    } else {
        pos_ = sep + 1;
    }
}

bool Parse_decimal(std::string_view item, Decimal& d) {
    item = Trim_blanks(item);
    std::size_t i = 0;
    const std::size_t n = item.size();
    d = Decimal{};
    if (i < n && (item[i] == '+' || item[i] == '-')) {
        d.negative = item[i] == '-';
        ++i;
    }
    std::size_t b = i;
    while (i < n && Is_digit(item[i])) ++i;
    d.whole = item.substr(b, i - b);
    if (i < n && item[i] == '.') {
        ++i;
        b = i;
        while (i < n && Is_digit(item[i])) ++i;
        d.fraction = item.substr(b, i - b);
    }
    return i == n && (!d.whole.empty() || !d.fraction.empty());
}

bool Scale_decimal(const Decimal& d, int shift, int factor, std::int64_t& out) {
    // Whole part shifted by `shift` fraction digits: I = Int(|value| x 10^shift).
    constexpr __int128 Limit = static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) * 10;
    __int128 whole = 0;
    std::string_view w = d.whole;
    while (!w.empty() && w.front() == '0') w.remove_prefix(1);
    for (char c : w) {
        whole = whole * 10 + (c - '0');
        if (whole > Limit) return false;
    }
    std::string_view f = d.fraction;
    for (int k = 0; k < shift; ++k) {
        int digit = 0;
        if (!f.empty()) {
            digit = f.front() - '0';
            f.remove_prefix(1);
        }
        whole = whole * 10 + digit;
        if (whole > Limit) return false;
    }
    // The next three fraction digits, and whether any later digit is not zero.
    int three = 0;
    for (int k = 0; k < 3; ++k) {
        int digit = 0;
        if (!f.empty()) {
            digit = f.front() - '0';
            f.remove_prefix(1);
        }
        three = three * 10 + digit;
    }
    bool sticky = false;
    for (char c : f)
        if (c != '0') {
            sticky = true;
            break;
        }
    // |value| x factor x 10^shift = (total + factor x tail) / 1000 with tail in
    // [0, 1), tail > 0 exactly when `sticky`. As factor divides 1000, the
    // remainder is a multiple of factor and the tail never carries it across
    // the half or the next whole, so the remainder decides the rounding.
    const __int128 total = (whole * 1000 + three) * factor;
    __int128 q = total / 1000;
    const int r = static_cast<int>(total % 1000);
    if (r > 500 || (r == 500 && (sticky || q % 2 != 0))) ++q;
    if (q > std::numeric_limits<std::int64_t>::max()) return false;
    out = static_cast<std::int64_t>(d.negative ? -q : q);
    return true;
}

NumberRead Read_whole_number(std::string_view item, std::int64_t& out) {
    PlainNumber p;
    if (Read_plain(item, 18, 0, p) && p.fraction_digits == 0) {
        out = p.negative ? -p.whole : p.whole;
        return NumberRead::Ok;
    }
    Decimal d;
    if (!Parse_decimal(item, d)) return NumberRead::NotANumber;
    if (!Scale_decimal(d, 0, 1, out)) return NumberRead::OutOfRange;
    return NumberRead::Ok;
}

NumberRead Read_amount_number(std::string_view item, std::int64_t& raw) {
    PlainNumber p;
    if (Read_plain(item, 14, 4, p)) {
        static constexpr std::int64_t Pow10[] = {10000, 1000, 100, 10, 1};
        const std::int64_t v = p.whole * 10000 + p.fraction * Pow10[p.fraction_digits];
        raw = p.negative ? -v : v;
        return NumberRead::Ok;
    }
    Decimal d;
    if (!Parse_decimal(item, d)) return NumberRead::NotANumber;
    if (!Scale_decimal(d, 4, 1, raw)) return NumberRead::OutOfRange;
    return NumberRead::Ok;
}

}  // namespace vm
