// A series of games played on several threads and handed back in seed order,
// so that a series on N threads reports exactly what it reports on one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "report.h"

namespace vm::sim {

// What one game of a series leaves for its report.
struct SeriesGame {
    GameResult result;
    bool played = false;  // the game was played: its report is due
    std::string trace;    // --verbose on several threads: the game's trace, written with its report
    std::string failure;  // why the series stops at this game ("" when it goes on)
    int status = 0;       // the exit status of that failure
};

// The number of games that may wait for an earlier, slower game to be
// reported, per thread: it bounds the memory of the waiting reports.
inline constexpr std::int64_t SeriesLeadPerThread = 64;

// Plays the games of seeds first .. first + count - 1 with `play`, on `jobs`
// threads (1: on the calling thread, one after the other), and hands each to
// `report` on the calling thread in seed order. The first game in seed order
// with a failure (status not 0) is the last handed over; no game after it is
// started any more, and those already running are not reported.
//
// `play` runs on several threads at once: each call must own everything it
// changes (its engine, random source and table) and only read what it shares.
void Play_series(std::uint64_t first, std::int64_t count, int jobs,
                 const std::function<SeriesGame(std::uint64_t seed)>& play,
                 const std::function<void(SeriesGame& game)>& report);

// The number of threads a series plays on when none is asked for: the
// machine's processors, at least 1.
int Default_jobs();

}  // namespace vm::sim
