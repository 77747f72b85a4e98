// The game's amount fields: the stock desk's share quantity
// (txtAntal_aktier, 14 characters), the bank's amount (txtBelopp, 19
// characters), the starting capital, the target amount and the car race's
// stakes. Only digits, Backspace and Delete change the text; the caret moves
// and the text may be selected as in any text field. After every change the
// text is regrouped by thousands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/money.h"

namespace vm {

inline constexpr std::size_t QuantityFieldLength = 14;  // the share quantity
inline constexpr std::size_t AmountFieldLength = 19;    // the bank's amount

// A key the field takes: a digit or Backspace (8). Every other key is dropped
// (Enter acts as the desk's button and never reaches the text).
bool Number_field_accepts(char32_t key);

// The field read as a whole number, grouping separators (and blanks) ignored;
// an empty field reads 0. nullopt when the number does not fit a money amount
// (above 922,337,203,685,477): the bank then refuses with its overflow text.
std::optional<Money> Read_number_field(std::string_view text);

struct NumberFieldText {
    std::string text;
    std::size_t caret = 0;  // byte offset in text
};

// The field after a change: a leading non-breaking space or comma is removed;
// a content that is not zero is regrouped ("1000000" → "1,000,000") with the
// caret at the same distance from the end as before (never before the start).
// An empty field or one reading 0 is left as it is.
NumberFieldText Reformat_number_field(std::string_view text, std::size_t caret);

// The keys that change a number field's text.
enum class NumberFieldKey { Digit, Backspace, Delete };

// The field after a key, from its text and its selection: the bytes `from` up
// to `to` (from == to: no selection, the caret at `from`).
//  - Digit: the digit `digit` replaces the selection or goes in at the caret.
//  - Backspace: removes the selection, else the digit before the caret,
//    passing over grouping separators (Backspace just after "1," of "1,234"
//    removes the 1).
//  - Delete: removes the selection, else the digit after the caret, passing
//    over grouping separators.
// The text is then regrouped as Reformat_number_field does (the caret at the
// same distance from the end); after Delete without a selection the caret
// stays after the same digits instead. nullopt when the
// key changes nothing (Backspace at the start, Delete at the end) or when the
// result would be longer than `max_length` characters (the key is refused).
std::optional<NumberFieldText> Number_field_key(std::string_view text, std::size_t from, std::size_t to,
                                                NumberFieldKey key, char digit, std::size_t max_length);

}  // namespace vm
