// The hidden typed words of the board.
//
// The board remembers the characters typed on it last: at most 240; when a
// character would make it longer, only the last 20 are kept. A word is
// recognised when what was typed ends with it (letters in either case). In a
// contest game the board takes no typed keys but "p" (the pause), so nothing
// is remembered and no word acts.
//
// The words and what they do (for the seat to play):
//   CreditWord    Cash and NetWorth + 10,000,000
//   LessTimeWord  TimeLeftMinutes − 10, when it is at least 20
//   MoreTimeWord  TimeLeftMinutes + 10, when it is at most 590
//   CarRaceWord   the car race window (between turns only: never inside a
//                 running turn or while a computer seat plays)
// The words hold none of the keys that act on the board by themselves
// ("t", "r", "p", blank).
//
// Draws: none, except the car race, which takes the draws of Car_race.
#pragma once

#include <string>
#include <string_view>

namespace vm {

struct Engine;

inline constexpr std::size_t TypedKeysKept = 240;
inline constexpr std::size_t TypedKeysAfterTrim = 20;

inline constexpr std::string_view CreditWord = "goldmine";
inline constexpr std::string_view LessTimeWord = "quickly";
inline constexpr std::string_view MoreTimeWord = "slowdown";
inline constexpr std::string_view CarRaceWord = "zoomzoom";

enum class TypedWord { None, Credit, LessTime, MoreTime, CarRace };

// Adds one typed character to the remembered keys (the 240/20 rule). A
// character outside ASCII is kept as '?', so it breaks any word.
void Remember_typed_key(std::string& typed, char32_t key);

// The word that what was typed ends with, or None.
TypedWord Typed_word(std::string_view typed);

// Carries out a word for the current seat, as the table above says, and
// refreshes the money panels or the clock.
void Apply_typed_word(Engine& e, TypedWord word);

// A key typed on the board: remembered (not in a contest game), and the word
// it completes, if any, carried out; the remembered keys then start afresh,
// so that typing a word again acts once more, and only once. Returns the word.
TypedWord Type_on_board(Engine& e, std::string& typed, char32_t key);

}  // namespace vm
