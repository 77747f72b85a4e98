// The game-type dialog (frmTypavspel, title "Type of game", heading "Choose
// game type") as plain data, its rules, and the start of a contest game,
// which skips the dialog.
//
// Four choices, exactly one selected; type 2 has an amount box (17
// characters, reformatted while typing like the capital box) and type 3 a
// minutes box (3 characters); both accept digits and Backspace only and Enter
// in them presses OK. Nothing reaches the game state before OK passes its
// check. No function here draws.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/new_game.h"

namespace vm {

inline constexpr std::string_view GameTypeTitle = "Type of game";
inline constexpr std::string_view GameTypeHeading = "Choose game type";
inline constexpr std::size_t AmountMaxChars = 17;
inline constexpr std::size_t MinutesMaxChars = 3;
// Smallest target of type 2 and the range of minutes of type 3.
inline constexpr int TargetMinimum = 100000000;
inline constexpr int MinutesMinimum = 10;
inline constexpr int MinutesMaximum = 600;
// Play time of a contest game.
inline constexpr int ContestMinutes = 60;

struct GameTypeSetup {
    int selection = 1;  // 1..4
    std::string amount_text = "10000000000";
    std::string minutes_text = "60";
};

// Label of a choice 1..4; type 4's label has two lines joined by "\n".
// Empty outside 1..4.
std::string Game_type_label(int type);

// Tab: the selection after `selection` (1 → 2 → 3 → 4 → 1).
int Next_game_type(int selection);

// A choice (its picture or label) clicked: selects it and returns the box to
// focus, whose text the dialog selects: Amount for 2, Minutes for 3, None for
// 1 and 4. A number outside 1..4 changes nothing.
SetupField Select_game_type(GameTypeSetup& s, int type);

// Tab pressed: selects the next choice (as Select_game_type).
SetupField Tab_game_type(GameTypeSetup& s);

// The amount box changed: reformatted as Format_capital_text does.
CaretText Edit_amount(GameTypeSetup& s, std::string_view text, int caret_from_end);
// The minutes box changed: digits only, at most 3.
const std::string& Edit_minutes(GameTypeSetup& s, std::string_view text);

// The OK check of the selection:
//  type 2: an amount below 100,000,000 gives "Amount for game type 'First to
//    reach an amount' must at least be $100,000,000."; one too large for an
//    amount gives "Amount for game type 'First to reach an amount' must not
//    exceed $922,337,203,685,477." (focus: the amount box);
//  type 3: minutes outside 10..600 give "The time for game type 'Richest
//    after time' must be between 10 and 600 minutes." (focus: the minutes box);
//  types 1 and 4 always pass.
SetupCheck Check_game_type(const GameTypeSetup& s);

// Writes a checked selection: GameType; GameTarget = the amount without
// fraction for type 2 (0 otherwise); TimeLimitMinutes = TimeLeftMinutes = the
// minutes for type 3 (0 otherwise); TimeLeftSeconds 0; GamePath "namnlös".
// A selection outside 1..4 is written as type 1.
void Write_game_type(Engine& e, const GameTypeSetup& s);

// OK of the dialog: Check_game_type; a failure shows its message in the
// message window and writes nothing; otherwise Write_game_type.
SetupCheck Accept_game_type(Engine& e, const GameTypeSetup& s);

// Whether the new game asks for its type: not when the players chose to play
// for the Hall of Fame (ContestMode 2), which starts a contest game instead.
bool Game_type_dialog_needed(const Game& g);

// Starts a contest game without the dialog: GameType 3, TimeLimitMinutes =
// TimeLeftMinutes = 60, TimeLeftSeconds 0, GamePath "namnlös".
void Start_contest_game(Engine& e);

}  // namespace vm
