#include "desks/number_field.h"

#include <algorithm>
#include <cstdint>

namespace vm {

namespace {

constexpr std::string_view NoBreakSpace = "\xC2\xA0";  // character 160

bool Is_digit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

bool Number_field_accepts(char32_t key) { return (key >= U'0' && key <= U'9') || key == 8; }

std::optional<Money> Read_number_field(std::string_view text) {
    std::int64_t value = 0;
    for (char ch : text) {
        if (!Is_digit(ch)) continue;
        const int digit = ch - '0';
        if (value > (Money::MaxWhole - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return Money::whole(value);
}

NumberFieldText Reformat_number_field(std::string_view text, std::size_t caret) {
    caret = std::min(caret, text.size());
    std::string_view rest = text;
    std::size_t removed = 0;
    for (;;) {
        if (rest.starts_with(NoBreakSpace)) {
            rest.remove_prefix(NoBreakSpace.size());
            removed += NoBreakSpace.size();
        } else if (rest.starts_with(',')) {
            rest.remove_prefix(1);
            removed += 1;
        } else {
            break;
        }
    }
    caret = caret > removed ? caret - removed : 0;

    std::string digits;
    for (char ch : rest)
        if (Is_digit(ch)) digits += ch;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return {std::string(rest), caret};  // empty or zero: as it is
    digits.erase(0, first);

    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    const std::size_t from_end = rest.size() - caret;
    const std::size_t new_caret = grouped.size() > from_end ? grouped.size() - from_end : 0;
    return {grouped, new_caret};
}

}  // namespace vm
