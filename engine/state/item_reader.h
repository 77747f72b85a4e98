// The item syntax shared by the company data file and the saved games.
//
// Both files are read as a stream of items in the manner of a classic
// sequential record reader:
//   - Items are separated by a comma or a line break (CR LF, LF or a lone CR).
//     A separator at the very end of the text starts no further item; two
//     separators in a row give an empty item.
//   - Blanks and tabs before an item are skipped.
//   - A text item that starts with a double quote runs to the next double
//     quote; commas and line breaks inside are part of it, and whatever stands
//     between the closing quote and the next separator is skipped. A quote that
//     is never closed runs to the end of the text.
//   - Any other item runs to the next separator; blanks and tabs at its end
//     are dropped.
//   - A number item (quoted or not) is: optional sign, digits, optional "."
//     and fraction digits, with at least one digit; blanks and tabs around it
//     are accepted. Anything else (an empty item, a letter, a second point, an
//     exponent, a NUL byte...) is not a number.
//     Numbers are decimal fixed point, never floating point: a value is scaled
//     exactly and only then rounded to its field, halves to even.
//
// Everything here takes time linear in the length of the text, never reads
// outside it, never allocates and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace vm {

inline bool Is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool Is_digit(char c) { return c >= '0' && c <= '9'; }

// The text without blanks and tabs at either end.
std::string_view Trim_blanks(std::string_view s);

// The items of a text, one after the other.
class ItemStream {
public:
    explicit ItemStream(std::string_view text) : text_(text) {}

    // The next item (without its quotes) and the offset where it starts (its
    // opening quote for a quoted item); false at the end of the text.
    bool Next(std::string_view& item, std::size_t& start);

    std::size_t Size() const { return text_.size(); }

private:
    // Moves past the separator at `sep` (CR LF counts as one line break).
    void Pass_separator(std::size_t sep);

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A decimal number item split into its parts: sign, whole digits, fraction digits.
struct Decimal {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};

// Optional sign, digits, optional "." and fraction, at least one digit;
// blanks and tabs around it are allowed. False for anything else.
bool Parse_decimal(std::string_view item, Decimal& d);

// value x factor x 10^shift rounded to a whole number, halves to even, exactly.
// `factor` must divide 1000 (1, 2, 4, 5 ...). False when the result does not
// fit into 64 bits.
bool Scale_decimal(const Decimal& d, int shift, int factor, std::int64_t& out);

inline bool Fits_16_bit(std::int64_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// What a number item gave.
enum class NumberRead : std::uint8_t { Ok, NotANumber, OutOfRange };

// A number item as a whole number, a fraction rounded halves to even; out of
// range when it does not fit into 64 bits. Same result as Parse_decimal and
// Scale_decimal(d, 0, 1), with a fast path for plain integers.
NumberRead Read_whole_number(std::string_view item, std::int64_t& out);

// A number item as an amount in ten-thousandths (four decimals, the rest
// rounded halves to even); out of range when it does not fit into 64 bits.
// Same result as Parse_decimal and Scale_decimal(d, 4, 1), with a fast path
// for plain amounts.
NumberRead Read_amount_number(std::string_view item, std::int64_t& raw);

}  // namespace vm
