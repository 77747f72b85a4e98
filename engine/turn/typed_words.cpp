/*
 * Recognises hidden words at the end of the keys typed on the board and carries them out.
 * Type_on_board stores each key, asks Typed_word which word the kept text ends with, then clears
 * the text and hands the word to Apply_typed_word. Apply_typed_word changes the current seat's
 * money or the game clock, or opens the car race, and refreshes the table.
 */
#include "turn/typed_words.h"

#include "engine.h"
#include "squares/squares.h"
#include "state/new_game.h"
#include "turn/game_end.h"

namespace vm {

namespace {

constexpr Money WordCredit = Money::from_raw(10'000'000LL * Money::Scale);
constexpr int WordMinutes = 10;
constexpr int FewestMinutesToTake = 20;
constexpr int MostMinutesToGive = 590;

// Folds only ASCII capitals, and only on the typed side, so each word constant must be lower case
// to ever match.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool Ends_with_word(std::string_view typed, std::string_view word) {
    if (typed.size() < word.size()) return false;
    const std::string_view tail = typed.substr(typed.size() - word.size());
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(tail[i]) != word[i]) return false;
    return true;
}

}  // namespace

void Remember_typed_key(std::string& typed, char32_t key) {
    // Any key at or above 0x80 becomes '?', which no word contains.
    typed += key < 0x80 ? char(key) : '?';
    // At 241 kept keys, 221 are erased and the last 20 stay, more than the longest word's 8
    // letters.
    if (typed.size() > TypedKeysKept) typed.erase(0, typed.size() - TypedKeysAfterTrim);
}

TypedWord Typed_word(std::string_view typed) {
    if (Ends_with_word(typed, CreditWord)) return TypedWord::Credit;
    if (Ends_with_word(typed, LessTimeWord)) return TypedWord::LessTime;
    if (Ends_with_word(typed, MoreTimeWord)) return TypedWord::MoreTime;
    if (Ends_with_word(typed, CarRaceWord)) return TypedWord::CarRace;
    return TypedWord::None;
}

void Apply_typed_word(Engine& e, TypedWord word) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    switch (word) {
    case TypedWord::None: return;
    case TypedWord::Credit:
        if (!Is_active(g, seat)) return;
        // Cash and NetWorth both rise by the same credit, so the seat's worth stays consistent
        // with its cash.
        Resume_next([&] {
            const Money cash = g.Cash[seat] + WordCredit;
            const Money net_worth = g.NetWorth[seat] + WordCredit;
            g.Cash[seat] = cash;
            g.NetWorth[seat] = net_worth;
        });
        e.table->Show_player_money();
        return;
    case TypedWord::LessTime:
    case TypedWord::MoreTime:
        // From 25 minutes LessTime leaves 15; from 19 nothing changes and the clock is not
        // redrawn.
        if (word == TypedWord::LessTime && g.TimeLeftMinutes >= FewestMinutesToTake) g.TimeLeftMinutes = std::int16_t(g.TimeLeftMinutes - WordMinutes);
        else if (word == TypedWord::MoreTime && g.TimeLeftMinutes <= MostMinutesToGive) g.TimeLeftMinutes = std::int16_t(g.TimeLeftMinutes + WordMinutes);
        else return;
        // The clock is redrawn only when GameType is 3 and the time is not up.
        if (g.GameType == 3 && !g.TimeUp) e.table->Show_clock(ClockDisplay{Clock_label(g), true, true});
        return;
    case TypedWord::CarRace:
        // A window of its own with the game's draws: never inside a turn.
        if (g.TurnRunning || !Is_active(g, seat)) return;
        Car_race(e);
        e.table->Show_player_money();
        return;
    }
}

TypedWord Type_on_board(Engine& e, std::string& typed, char32_t key) {
    if (Is_contest_game(e.game)) return TypedWord::None;
    Remember_typed_key(typed, key);
    const TypedWord word = Typed_word(typed);
    if (word == TypedWord::None) return word;
    // A word is used up: its last letters do not start it again.
    typed.clear();
    Apply_typed_word(e, word);
    return word;
}

}  // namespace vm
