// The desks' number fields: the stock desk's share quantity
// (txtAntal_aktier, 14 characters) and the bank's amount (txtBelopp, 19
// characters). Only digits and Backspace are typed; after every change the
// text is regrouped by thousands and the caret keeps its distance from the end.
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

}  // namespace vm
