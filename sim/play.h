// One game of `vellmark-sim play`, as its series plays it.
#pragma once

#include <cstdint>

#include "game_run.h"
#include "game_series.h"
#include "play_options.h"

namespace vm::sim {

// Sets up (or opens) and plays the game of `seed` as the options ask, checks
// it under --check, saves it under --save or --save-dir, and leaves its report
// or its failure with the message play prints. Owns its engine, random source
// and table; only reads the options and the city, so games on several threads
// may share them. With `stream_trace` the --verbose trace is written to stderr
// as the game runs, else kept with the game.
SeriesGame Play_one(const PlayOptions& o, const City& city, std::uint64_t seed, bool stream_trace);

}  // namespace vm::sim
