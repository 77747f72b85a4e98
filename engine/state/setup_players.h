// The players dialog (frmSpelarantalochnamn, caption "New game") as plain data
// and the rules behind each of its controls.
//
// Four rows, row k for seat k + 1: "Participate in game", the name box (at
// most 14 characters), the starting-capital box (at most 11 characters),
// "Computer player" and the five token pictures; below them the box "Play for
// the Hall of Fame" and OK.
//
// Every user action is one call that changes the PlayersSetup and returns the
// new rows, which the dialog shows as they are (ticks, texts, chosen token and
// which controls are enabled). Nothing reaches the game state before OK:
// Accept_players checks, and only when every check passes writes the seats.
//
// Draws: Set_default_values and Set_contest_values take one draw each (the
// computer names); Set_hall_of_fame takes the one draw of the rule it runs.
// No other function here draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/new_game.h"

namespace vm {

class Random;

inline constexpr int SetupRows = 4;
inline constexpr int TokenCount = 5;
inline constexpr std::size_t NameMaxChars = 14;
inline constexpr std::size_t CapitalMaxChars = 11;

// Token names, index 1..5 (0 = none).
inline constexpr std::array<std::string_view, TokenCount + 1> TokenName = {
    "", "Hat", "Gold ring", "Cuff link", "Gold bar", "Stock portfolio"};

inline constexpr std::string_view DefaultCapitalText = "20000000";
inline constexpr std::string_view ContestCapitalText = "30000000";
// Largest starting capital when a computer player takes part.
inline constexpr int ComputerGameCapitalLimit = 100000000;

// One row of the dialog.
struct SeatRow {
    bool participate = false;
    std::string name;
    std::string capital_text;
    bool computer = false;
    std::int16_t token = 0;  // 1..5, 0 = none

    // What the dialog enables.
    bool participate_enabled = true;
    bool computer_enabled = true;
    bool name_enabled = true;
    bool capital_locked = false;  // shown, focusable, not editable
    bool tokens_enabled = true;

    friend bool operator==(const SeatRow&, const SeatRow&) = default;
};

using SeatRows = std::array<SeatRow, SetupRows>;

struct PlayersSetup {
    SeatRows rows;
    bool contest = false;  // "Play for the Hall of Fame" ticked
};

// ---- loading and the Hall of Fame box ----

// The dialog's start values: every control enabled; rows 0..2 take part, rows
// 1 and 2 as computer players, row 3 not; capitals "20000000" for rows 0..2,
// row 3 empty; tokens 1, 2, 3 for rows 0..2. Row 3's name is emptied, row 0's
// name is kept. Unticks the Hall of Fame box.
// One draw r names rows 1 and 2:
//   r > 0.8  "Barry Broker",   "Uncle Vellmark"
//   r > 0.6  "Uncle Vellmark", "Mr Vellmark"
//   r > 0.4  "Barry Broker",   "Mr Vellmark"
//   r > 0.2  "Uncle Vellmark", "Barry Broker"
//   else     "Mr Vellmark",    "Barry Broker"
const SeatRows& Set_default_values(PlayersSetup& s, Random& random);

// The contest values (Hall of Fame box ticked): row 0 a person (name kept),
// row 1 a computer player; rows 2 and 3 emptied and not taking part; capitals
// of rows 0 and 1 "30000000" and locked; row 1 gets token 2 (taken from row 0
// if it held it); tokens of rows 2 and 3, every participate and computer box
// and the names of rows 2 and 3 disabled.
// One draw r names row 1: r > 0.75 "Barry Broker", r > 0.5 "Uncle Vellmark",
// r > 0.25 "Mr Clubs", else "Mr Vellmark".
const SeatRows& Set_contest_values(PlayersSetup& s, Random& random);

// The Hall of Fame box (or its label) set to `on`: Set_contest_values when
// ticked, Set_default_values when unticked (one draw either way).
const SeatRows& Set_hall_of_fame(PlayersSetup& s, bool on, Random& random);

// ---- row actions ----

// "Participate in game" of a row. Unticking empties the name and the capital,
// clears the token and unticks "Computer player"; ticking only ticks.
const SeatRows& Set_participate(PlayersSetup& s, int row, bool on);

// "Computer player" of a row. Ticking also ticks "Participate in game"; an
// empty name becomes the first of "Barry Broker", "Uncle Vellmark" that no
// other row uses, else "Mr Clubs" when "Mr Vellmark" is used, else
// "Mr Vellmark"; a capital of 0 or empty becomes "20000000"; a row without a
// token gets the lowest token no row holds. Unticking only unticks.
const SeatRows& Set_computer(PlayersSetup& s, int row, bool on);

// A token picture 1..5 clicked for a row: the row takes it; any other row
// holding it loses it, and such a row that takes part as a computer player
// gets the lowest free token at once. A token outside 1..5 changes nothing.
const SeatRows& Choose_token(PlayersSetup& s, int row, int token);

// Lowest token 1..5 that no row holds (0 when all are held).
std::int16_t Lowest_free_token(const PlayersSetup& s);

// The name box of a row changed: keeps at most 14 characters.
const SeatRows& Edit_name(PlayersSetup& s, int row, std::string_view text);

// The capital box of a row changed: reformatted as Format_capital_text does
// (at most 11 characters are typed; the dialog limits that). A locked box
// keeps its text. Returns the box's new text and caret.
CaretText Edit_capital(PlayersSetup& s, int row, std::string_view text, int caret_from_end);

// The value of a row's capital box (see Parse_capital).
std::optional<Money> Capital_of(const SeatRow& r);

// Where Enter in a row's name or capital box moves the focus: name → the
// row's capital; capital → the next row's name (its capital when the name box
// is disabled), after the last row → OK.
struct SetupFocus {
    int row = -1;
    SetupField field = SetupField::None;
    friend bool operator==(const SetupFocus&, const SetupFocus&) = default;
};
SetupFocus Focus_after_enter(const PlayersSetup& s, int row, SetupField field);

// ---- OK ----

// The OK checks in their order; the first failure is returned:
//  1. each row that takes part, in row order: an empty (trimmed) name gives
//     "Please enter name of player.\n" (focus: its name); a capital of 0, or
//     one too large for an amount, gives "Please enter starting capital for
//     player.\n" (focus: its capital);
//  2. fewer than 2 rows taking part: "At least 2 players must participate in
//     the game.\n" (focus: the first row not taking part, its participate box);
//  3. when a computer player takes part, a taking-part row whose capital
//     exceeds 100,000,000: "When playing against one or more computer players,
//     the starting capital must not exceed $100,000,000." (focus: its capital);
//  4. a taking-part row without a token (or with a token an earlier taking-part
//     row holds): "Please choose token for " + trimmed name + "." (focus: its
//     tokens).
SetupCheck Check_players(const PlayersSetup& s);

// Writes the seats of a checked setup: AgainstComputer, CurrentPlayer (first
// taking-part seat), LastSeat (the last), PlayerCount; for each taking-part
// seat PlayerKind 1 (person) or 2 (computer), PlayerColour (seat 1..4:
// 16711680, 65535, 255, 16777215), PlayerToken, PlayerName (trimmed, at most 14
// characters), Cash = NetWorth = capital, Salary 2,000,000, PlayerSquare 1;
// every other seat PlayerKind 3 with no token, name, colour, square or money.
// Then SeatsAtStart = LastSeat, PlayerKindAtStart = PlayerKind, NetWorth
// recomputed, NetWorthHistory entry 0 = NetWorth, ContestMode 2 (Hall of Fame)
// or 0, and the company data file is read once more.
void Write_players(Engine& e, const PlayersSetup& s);

// OK of the dialog: Check_players; a failure shows its message in the message
// window and writes nothing; otherwise Write_players. Returns the check (the
// dialog moves the focus on a failure and closes, accepted, on success).
SetupCheck Accept_players(Engine& e, const PlayersSetup& s);

}  // namespace vm
