// New-game setup: what the players dialog and the game-type dialog share,
// the window caption and game label of a new or saved game, and the test for a
// contest game (played for the Hall of Fame).
//
// The dialogs themselves live in the front end; they keep their state in the
// plain structures of setup_players.h and setup_game_type.h and call these
// functions for every user action, so every rule of the setup is here.
//
// A refusal is a value: a SetupCheck with the message to show in the modal
// message window and the box that gets the focus. Line breaks in messages are
// "\n".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// A box of the setup dialogs (where the focus goes).
enum class SetupField : std::uint8_t {
    None,
    Participate,  // "Participate in game" of a row
    Name,         // name box of a row
    Capital,      // starting-capital box of a row
    Computer,     // "Computer player" of a row
    Token,        // token pictures of a row
    Amount,       // amount box of game type 2
    Minutes,      // minutes box of game type 3
    Ok,           // the OK button
};

// Result of an OK check: ok, or the message to show and the box to focus.
struct SetupCheck {
    bool ok = true;
    std::string message;
    int row = -1;  // players dialog row 0..3, -1 when the box belongs to no row
    SetupField field = SetupField::None;

    static SetupCheck Passed() { return {}; }
    static SetupCheck Failed(std::string text, int row_, SetupField field_) {
        return {false, std::move(text), row_, field_};
    }
};

// A box's text after an edit with its caret (position from the start, in
// characters).
struct CaretText {
    std::string text;
    int caret = 0;
    friend bool operator==(const CaretText&, const CaretText&) = default;
};

// ---- number boxes (starting capital, amount, minutes) ----

inline constexpr char32_t BackspaceKey = 8;

// Whether a number box accepts a typed key: digits and Backspace only.
bool Is_number_key(char32_t key);

// The digits of a text, everything else dropped (for pasted text).
std::string Filter_digits(std::string_view text);

// Reformats a number box after its text changed: the digits of the text
// (separators and anything else dropped, leading zeros removed) grouped with
// "###,###,###,###,##0"; an empty text stays empty. The caret keeps its
// distance from the end (`caret_from_end` characters of the old text).
// Works on the digits themselves, so any length is safe.
CaretText Format_capital_text(std::string_view text, int caret_from_end);

// The value of a number box: the text read as a whole number of dollars with
// the thousands separators (',', blank, no-break space) ignored; reading stops
// at any other character. Empty (or no digits) gives 0. A number too large for
// Money gives nullopt (never overflows).
std::optional<Money> Parse_capital(std::string_view text);

// ---- captions ----

// Window caption of a new game by GameType ("Vellmark II - First to be a
// Vellmark", "Vellmark II - First to $500,000,000", ...); "Vellmark II" for a
// game type outside 1..4.
std::string Window_caption(const Game& g);
// Game label of a new game (shown twice on the board): the caption without
// "Vellmark II - "; empty for a game type outside 1..4.
std::string Game_label(const Game& g);

// Name of a saved game: GamePath after its last '\' or '/', without its last
// four characters (".sav"); "namnlös" when that leaves nothing.
std::string Saved_game_name(const Game& g);
// Window caption after an open or a save: "Vellmark II - " + name.
std::string Saved_game_caption(const Game& g);
// Game label after an open or a save: name + " - " + the label of the game
// type ("First to be a Vellmark", ...); the name alone for a type outside 1..4.
std::string Saved_game_label(const Game& g);

// ---- contest game ----

// A game played for the Hall of Fame: GameType 3, TimeLimitMinutes 60,
// AgainstComputer, ContestMode 2, seat 1 a person and seat 2 a computer
// player. Contest games are never saved.
bool Is_contest_game(const Game& g);

}  // namespace vm
