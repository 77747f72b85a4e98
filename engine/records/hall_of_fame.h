// The local Hall of Fame: the three largest fortunes, kept in the per-user
// settings store (section "Hall of Fame"), and how a winner enters it.
//
// Keys and the defaults that stand for a place never written:
//   "First place"  "Barry Broker"   "First place fortune"  100000000
//   "Second place" "Mr Clubs"       "Second place fortune"  80000000
//   "Third place"  "Mr Vellmark"    "Third place fortune"   50000000
// Fortunes are stored as decimal text of whole dollars. A fortune beats a
// place only when it is larger ("equal does not beat"); the places below move
// down one. Every access of the store is guarded: a value that cannot be read
// or parsed gives the default, a write that fails leaves the old entry.
// No draws.
#pragma once

#include <array>
#include <string>

#include "core/money.h"
#include "turn/turn_views.h"

namespace vm {

struct Engine;
class SettingsStore;

inline constexpr const char* HallOfFameSection = "Hall of Fame";

struct HallOfFamePlace {
    std::string name;
    Money fortune;
    friend bool operator==(const HallOfFamePlace&, const HallOfFamePlace&) = default;
};
using HallOfFame = std::array<HallOfFamePlace, 3>;  // first, second, third

// The places of a store never written.
HallOfFame Default_hall_of_fame();
// The three places as the store holds them (defaults where a value is missing or garbled).
HallOfFame Read_hall_of_fame(const SettingsStore& store);
// Writes places `from_place` (1..3) to 3; returns false when a write failed.
bool Write_hall_of_fame(SettingsStore& store, const HallOfFame& places, int from_place = 1);

// The place (1..3) a fortune takes, 0 when it beats none.
int Hall_of_fame_place(const HallOfFame& places, Money fortune);
// The list with the winner (fortune Int(W)) at `place` and the places below
// moved down one; unchanged for a place outside 1..3.
HallOfFame With_winner(const HallOfFame& places, int place, const std::string& name, Money fortune);

// "\nWith a total fortune of $W, name has taken first place in the Hall of
// Fame!\n\n(Hall of Fame on this computer.)" (second, third).
std::string Hall_of_fame_message(const std::string& name, Money fortune, int place);

// The list window's texts: "1. " + name ... and the fortunes "$###,###,###,###,##0".
HallOfFameList Hall_of_fame_list(const HallOfFame& places);

// The winner's entry at the end of a game: when the fortune beats a place of
// the engine's settings store, the message window tells so, the store is
// written and the Hall of Fame list is shown. Returns the place, 0 when none
// (or when the engine has no settings store).
int Enter_hall_of_fame(Engine& e, const std::string& name, Money fortune);

}  // namespace vm
