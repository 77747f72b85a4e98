/*
 * Edits and reads the thousands-grouped digit fields. Keys are filtered by Number_field_accepts,
 * and each accepted key goes through Number_field_key, which edits the raw text, regroups it
 * through Reformat_number_field and maps the caret into the new text. Read_number_field turns the
 * final text into a Money amount. Text and caret travel together as a NumberFieldText whose caret
 * is a byte offset.
 */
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
        // The check runs before multiplying, so value × 10 + digit never passes Money::MaxWhole.
        // Every non-digit byte, separators included, was skipped above.
        if (value > (Money::MaxWhole - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return Money::whole(value);
}

NumberFieldText Reformat_number_field(std::string_view text, std::size_t caret) {
    caret = std::min(caret, text.size());
    std::string_view rest = text;
    std::size_t removed = 0;
    // A leading separator can appear once the first digit is erased (",234" from "1,234"). Each
    // byte removed before the caret moves the caret left, stopping at 0.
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
    // The caret keeps its distance from the end. "1234" with the caret at 2 gives from_end 2, so
    // in "1,234" the caret lands at 3, still before "34".
    const std::size_t from_end = rest.size() - caret;
    const std::size_t new_caret = grouped.size() > from_end ? grouped.size() - from_end : 0;
    return {grouped, new_caret};
}

std::optional<NumberFieldText> Number_field_key(std::string_view text, std::size_t from, std::size_t to,
                                                NumberFieldKey key, char digit, std::size_t max_length) {
    from = std::min(from, text.size());
    to = std::min(to, text.size());
    if (from > to) std::swap(from, to);
    if (key == NumberFieldKey::Digit && !Is_digit(digit)) return std::nullopt;
    std::string edited(text);
    std::size_t caret = from;
    // A selection is erased for every key. Without a selection, Digit only inserts.
    if (from < to) {
        edited.erase(from, to - from);
    } else if (key == NumberFieldKey::Backspace) {
        // The digit before the caret, over the separators in between.
        std::size_t at = from;
        while (at > 0 && !Is_digit(edited[at - 1])) --at;
        if (at == 0) return std::nullopt;
        edited.erase(at - 1, 1);
        caret = at - 1;
    } else if (key == NumberFieldKey::Delete) {
        std::size_t at = from;
        while (at < edited.size() && !Is_digit(edited[at])) ++at;
        if (at == edited.size()) return std::nullopt;
        edited.erase(at, 1);
    }
    // caret++ leaves the caret after the new digit.
    if (key == NumberFieldKey::Digit) edited.insert(caret++, 1, digit);

    NumberFieldText r = Reformat_number_field(edited, caret);
    // The length limit applies to the grouped text, commas included.
    if (r.text.size() > max_length) return std::nullopt;
    // Delete at 1 in "1,234" erases the 2, giving "1,34" and then "134". Keeping the distance from
    // the end would put the caret at 0, so it is walked past 1 digit instead and lands at 1.
    if (key == NumberFieldKey::Delete && from == to) {
        // The text after the caret has changed, so the caret keeps the digits
        // before it rather than its distance from the end.
        const auto before = std::count_if(edited.begin(), edited.begin() + std::ptrdiff_t(caret), Is_digit);
        std::ptrdiff_t seen = 0;
        r.caret = 0;
        while (r.caret < r.text.size() && seen < before)
            if (Is_digit(r.text[r.caret++])) ++seen;
    }
    return r;
}

}  // namespace vm
