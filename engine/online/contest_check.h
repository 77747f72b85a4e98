// The check of a contest game's journal, which the Hall of Fame server runs
// before it keeps a result as verified.
//
// A journal passes when
//  1. it reads (journal/journal_file.h), is no larger than MaxOnlineJournal
//     and was never saved and opened again (no G or R line: a contest game
//     cannot be saved);
//  2. it starts where a new contest game starts: the random source seeded
//     with the journal's seed gives the city's fresh market (Reset_game,
//     the company data file, Market_warm_up) item for item, and the journal's
//     random source continues that sequence after at most MaxSetupDraws
//     draws (the players dialog's); the seats are those of the contest
//     setup: seat 1 a person and seat 2 a computer player with $30,000,000
//     each, a one-hour game of type 3, nothing else changed but the names and
//     seat 1's token;
//  3. it replays exactly (every signature agrees) up to the winner window,
//     where it ends (a journal sent from the winner window) or goes on to
//     its end;
//  4. the winner window offered the Hall of Fame on the Internet (the game
//     is a contest game still, and seat 1 has more than $100,000,000);
//  5. the game did not play more turns than its clock counted seconds (plus
//     a few): the clock of a game whose ticks were held back cannot have
//     stood still while the game went on; and its clock counted no more
//     than the hour (ContestSeconds, with the same few to spare);
//  6. it holds no input a contest game cannot take (journal/contest_door.h:
//     typed words, a seat handed to another kind of player, a deal or an
//     answer for the computer's seat), named by its line before anything is
//     replayed;
//  7. the winner window came by the game's own rules: its clock ran out, or
//     one seat was left standing.
// The result names seat 1's trimmed name and fortune in whole dollars at the
// winner window. The engine's own rules decide everything else.
//
// What it cannot tell: a person may have tried many seeds before playing one,
// and the clock is the player's machine's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "online/submission.h"

namespace vm {

inline constexpr int MaxSetupDraws = 10'000;
// The clock of a one-hour game counts no more than this.
inline constexpr std::int64_t ContestSeconds = 3'600;
inline constexpr std::int64_t TurnsBeyondClock = 10;

struct ContestCheck {
    bool ok = false;
    std::string reason;  // why the journal does not pass ("" when it does)
    std::string name;    // seat 1's trimmed name
    std::int64_t fortune = 0;  // seat 1's fortune at the winner window, whole dollars
    std::int64_t turns = 0;
    std::int64_t clock_seconds = 0;
    std::string key;  // Contest_game_identity of the journal (once it reads)
    explicit operator bool() const { return ok; }
};

struct Journal;

// What makes a contest game the game it is, whatever its journal's header
// lines or seat 1's name and token: the seed, the random source's state at
// the start and every input with its point. Two journals of the same game
// give the same bytes (the server keeps one result per game by its hash).
// An input's point counts as its turn and its place among the turn's inputs:
// a journal whose steps jump (which a replay lets pass) is the same game.
std::string Contest_game_identity(const Journal& journal);

// Steps 1 and 2 alone: the journal starts as a new contest game set up with
// the city `company_text` starts.
ContestCheck Check_contest_start(std::string_view journal_text, std::string_view company_text);

// The whole check.
ContestCheck Check_contest_journal(std::string_view journal_text, std::string_view company_text);
// The same for a journal read already (Read_journal), which is not read again.
ContestCheck Check_contest_journal(const Journal& journal, std::string_view company_text);

// A form with a journal: the journal passes, its code is the form's, and its
// name and fortune are the form's (the name as it arrives through the code
// page). "" or why not.
std::string Check_submission(const HallOfFameForm& form, std::string_view journal_text, std::string_view company_text,
                             ContestCheck* check = nullptr);
std::string Check_submission(const HallOfFameForm& form, const Journal& journal, std::string_view company_text,
                             ContestCheck* check = nullptr);

}  // namespace vm
