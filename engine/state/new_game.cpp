/*
 * Holds the rules that the setup dialogs apply to their number boxes, and the captions and labels
 * built from a game. A number box filters its input with Is_number_key or Filter_digits, reformats
 * itself with Format_capital_text after each change and takes its value from Parse_capital.
 * Captions and labels are derived from GameType, GameTarget and GamePath. Is_contest_game tests
 * one fixed combination of settings.
 */
#include "state/new_game.h"

#include <algorithm>

#include "core/format.h"
#include "state/game.h"

namespace vm {

namespace {

constexpr std::string_view CaptionPrefix = "Vellmark II - ";
constexpr std::string_view NoBreakSpace = "\xC2\xA0";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Characters (UTF-8 code points) of a text.
std::size_t char_count(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The text without its last `n` characters (UTF-8 code points).
std::string_view drop_last_chars(std::string_view text, std::size_t n) {
    // Each round steps back over continuation bytes to the start of one code point; a text with
    // fewer than n code points gives an empty view.
    std::size_t end = text.size();
    while (n > 0 && end > 0) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        --n;
    }
    return n > 0 ? std::string_view() : text.substr(0, end);
}

}  // namespace

bool Is_number_key(char32_t key) { return (key >= U'0' && key <= U'9') || key == BackspaceKey; }

std::string Filter_digits(std::string_view text) {
    std::string out;
    for (char c : text)
        if (is_digit(c)) out += c;
    return out;
}

CaretText Format_capital_text(std::string_view text, int caret_from_end) {
    std::string digits = Filter_digits(text);
    CaretText r;
    if (!digits.empty()) {
        std::size_t first = digits.find_first_not_of('0');
        // Leading zeros are stripped, and an all-zero text keeps a single "0".
        digits = first == std::string::npos ? "0" : digits.substr(first);
        // Grouped from the right; the result never starts with a separator.
        std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
        // Example: "0012345" becomes "12345"; 5 % 3 = 2 gives the lead "12", then ",345" follows.
        r.text = digits.substr(0, lead);
        for (std::size_t i = lead; i < digits.size(); i += 3) {
            r.text += ',';
            r.text += digits.substr(i, 3);
        }
    }
    int length = static_cast<int>(r.text.size());
    // The caret counts back from the end and is clamped to the text: caret_from_end 2 on "12,345"
    // gives 6 − 2 = 4.
    r.caret = length - std::clamp(caret_from_end, 0, length);
    return r;
}

std::optional<Money> Parse_capital(std::string_view text) {
    std::int64_t value = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ',' || c == ' ') {
            ++i;
        } else if (text.substr(i, NoBreakSpace.size()) == NoBreakSpace) {
            i += NoBreakSpace.size();
        } else if (is_digit(c)) {
            value = value * 10 + (c - '0');
            // The check follows each digit, so the first digit that takes value above
            // Money::MaxWhole ends the read with nullopt.
            if (value > Money::MaxWhole) return std::nullopt;
            ++i;
        } else {
            // Example: "1,234 5x" skips the comma and the blank, reads 12345 and stops at 'x'.
            break;
        }
    }
    return Money::whole(value);
}

// ---- captions ----

std::string Game_label(const Game& g) {
    switch (g.GameType) {
        case 1: return "First to be a Vellmark";
        case 2: return "First to " + Format_amount(g.GameTarget);
        case 3: return "Richest after time";
        case 4: return "Play until all competitors are bankrupt";
        default: return {};
    }
}

std::string Window_caption(const Game& g) {
    std::string label = Game_label(g);
    if (label.empty()) return "Vellmark II";
    return std::string(CaptionPrefix) + label;
}

std::string Saved_game_name(const Game& g) {
    std::string_view path = g.GamePath;
    // Either separator counts, so both path styles yield the file name.
    std::size_t slash = path.find_last_of("\\/");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only a name longer than four code points keeps something once the extension is dropped:
    // "x.sav" gives "x", while ".sav" alone gives Untitled.
    std::string_view name = char_count(file) > 4 ? drop_last_chars(file, 4) : std::string_view();
    return name.empty() ? std::string(Untitled) : std::string(name);
}

std::string Saved_game_caption(const Game& g) { return std::string(CaptionPrefix) + Saved_game_name(g); }

std::string Saved_game_label(const Game& g) {
    std::string label = Game_label(g);
    std::string name = Saved_game_name(g);
    return label.empty() ? name : name + " - " + label;
}

// ---- contest game ----

bool Is_contest_game(const Game& g) {
    // Seats are numbered from 1, so PlayerKind[1] is the first seat.
    return g.GameType == 3 && g.TimeLimitMinutes == 60 && g.AgainstComputer && g.ContestMode == 2 &&
           g.PlayerKind[1] == Person && g.PlayerKind[2] == Computer;
}

}  // namespace vm
