/*
 * Holds the rules of the game-type dialog over a GameTypeSetup. Selection and Tab move between the
 * four types, the edit functions filter the two boxes, and OK runs Check_game_type before
 * Write_game_type copies the type, target and time into the Game. Check and write parse the same
 * texts, so a value that passes is the value written.
 */
#include "state/setup_game_type.h"

#include "core/format.h"
#include "engine.h"

namespace vm {

namespace {

bool valid_type(int type) { return type >= 1 && type <= 4; }

// The minutes box read as a number, saturated far above the allowed range.
int minutes_of(const GameTypeSetup& s) {
    // A failed parse or a value above 601 saturates to 601, which the range check rejects, and the
    // int cast cannot overflow; "999" gives 601.
    std::optional<Money> m = Parse_capital(s.minutes_text);
    if (!m || *m > Money(MinutesMaximum + 1)) return MinutesMaximum + 1;
    return static_cast<int>(m->whole_part());
}

}  // namespace

std::string Game_type_label(int type) {
    switch (type) {
        case 1: return "First to be a Vellmark!";
        case 2: return "First to a fortune of:";
        case 3: return "Richest after time (min):";
        case 4:
            return "Play until all competitors are bankrupt or until a\nplayer has reached a fortune of " +
                   Format_amount(Money(100000)) + " billion.";
        default: return {};
    }
}

// Wraps with modulo: 4 % 4 + 1 = 1 and 2 % 4 + 1 = 3; any invalid selection restarts at 1.
int Next_game_type(int selection) { return valid_type(selection) ? selection % 4 + 1 : 1; }

SetupField Select_game_type(GameTypeSetup& s, int type) {
    if (!valid_type(type)) return SetupField::None;
    s.selection = type;
    return type == 2 ? SetupField::Amount : type == 3 ? SetupField::Minutes : SetupField::None;
}

SetupField Tab_game_type(GameTypeSetup& s) { return Select_game_type(s, Next_game_type(s.selection)); }

CaretText Edit_amount(GameTypeSetup& s, std::string_view text, int caret_from_end) {
    CaretText t = Format_capital_text(text, caret_from_end);
    s.amount_text = t.text;
    return t;
}

const std::string& Edit_minutes(GameTypeSetup& s, std::string_view text) {
    // Digits are filtered before the cut, so "1a2b3c4" becomes "1234" and then "123".
    s.minutes_text = Filter_digits(text).substr(0, MinutesMaxChars);
    return s.minutes_text;
}

SetupCheck Check_game_type(const GameTypeSetup& s) {
    if (s.selection == 2) {
        std::optional<Money> amount = Parse_capital(s.amount_text);
        // A nullopt from Parse_capital is treated as too large, so the message names the largest
        // whole amount.
        if (!amount)
            return SetupCheck::Failed("Amount for game type 'First to reach an amount' must not exceed " +
                                          Format_amount(Money::whole(Money::MaxWhole)) + ".",
                                      -1, SetupField::Amount);
        if (*amount < Money(TargetMinimum))
            return SetupCheck::Failed("Amount for game type 'First to reach an amount' must at least be " +
                                          Format_amount(Money(TargetMinimum)) + ".",
                                      -1, SetupField::Amount);
    } else if (s.selection == 3) {
        int minutes = minutes_of(s);
        if (minutes < MinutesMinimum || minutes > MinutesMaximum)
            return SetupCheck::Failed(
                "The time for game type 'Richest after time' must be between 10 and 600 minutes.", -1,
                SetupField::Minutes);
    }
    return SetupCheck::Passed();
}

void Write_game_type(Engine& e, const GameTypeSetup& s) {
    Game& g = e.game;
    // An invalid selection falls back to type 1, so no type outside 1..4 is written even without a
    // prior check.
    int type = valid_type(s.selection) ? s.selection : 1;
    g.GameType = static_cast<std::int16_t>(type);
    g.GameTarget = type == 2 ? Int(Parse_capital(s.amount_text).value_or(Money(0))) : Money(0);
    std::int16_t minutes = static_cast<std::int16_t>(type == 3 ? minutes_of(s) : 0);
    // Limit and remaining minutes start equal, with seconds 0, so the clock begins full.
    g.TimeLimitMinutes = g.TimeLeftMinutes = minutes;
    g.TimeLeftSeconds = 0;
    g.GamePath = Untitled;
}

SetupCheck Accept_game_type(Engine& e, const GameTypeSetup& s) {
    SetupCheck check = Check_game_type(s);
    if (check.ok)
        Write_game_type(e, s);
    else
        Show_message(e, check.message);
    return check;
}

// ContestMode is set by Write_players (2 when the Hall of Fame box was ticked), so this answer
// holds only after the players dialog was accepted.
bool Game_type_dialog_needed(const Game& g) { return g.ContestMode != 2; }

void Start_contest_game(Engine& e) {
    Game& g = e.game;
    g.GameType = 3;
    g.GameTarget = Money(0);
    g.TimeLimitMinutes = g.TimeLeftMinutes = ContestMinutes;
    g.TimeLeftSeconds = 0;
    g.GamePath = Untitled;
}

}  // namespace vm
