// A series of games on several threads reports what it reports on one: the
// same games in seed order, the same summary, and the same stop at the first
// failing game.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_run.h"
#include "game_series.h"
#include "play.h"
#include "play_options.h"
#include "report.h"

namespace vm::sim {
namespace {

std::filesystem::path Source_dir() { return VELLMARK_SOURCE_DIR; }

// What a series hands to its report, with the times left out: the only thing
// allowed to differ between two runs.
struct Reported {
    std::vector<std::string> lines;
    std::string summary;
};

Reported Run_series(const PlayOptions& o, const City& city, int jobs) {
    Reported out;
    Summary summary;
    Play_series(
        o.seed, o.games, jobs, [&](std::uint64_t seed) { return Play_one(o, city, seed, false); },
        [&](SeriesGame& game) {
            game.result.ms = 0;
            out.lines.push_back(game.trace + (game.played ? Json_line(game.result) : "-") + " " + game.failure);
            if (game.status == 0) summary.Add(game.result);
        });
    out.summary = Summary_json(summary);
    return out;
}

TEST(SimSeries, OnTwoThreadsReportsWhatOneThreadReports) {
    City city;
    ASSERT_EQ(Load_city(Source_dir() / "data" / "company.txt", city), "");
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {
        // Whole checked games of four seats (scripts/test compares 50 games
        // of the program's own output).
        {{"--seed", "1", "--games", "12", "--check", "--seats", "A:computer,B:computer,C:computer,D:computer"}},
        // Traces too, and timed games of two seats.
        {{"--seed", "900", "--games", "6", "--verbose", "--max-turns", "60", "--seats", "A:computer,B:computer"}},
        {{"--seed", "70", "--games", "8", "--minutes", "10", "--seats", "A:computer,B:computer"}},
    };
    for (const Case& c : cases) {
        const PlayOptionsParse parsed = Parse_play_options(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        const Reported one = Run_series(parsed.options, city, 1);
        const Reported two = Run_series(parsed.options, city, 2);
        ASSERT_EQ(one.lines.size(), static_cast<std::size_t>(parsed.options.games));
        EXPECT_EQ(two.lines, one.lines);
        EXPECT_EQ(two.summary, one.summary);
        if (parsed.options.verbose) {
            EXPECT_NE(one.lines[0].find("game, seed 900\n"), std::string::npos);
        }
    }
}

// A stand-in for a game: fails (status 1) or throws at chosen seeds.
SeriesGame Fake_game(std::uint64_t seed, std::uint64_t failing, std::uint64_t throwing) {
    if (seed == throwing) throw std::runtime_error("out of cards");
    SeriesGame game;
    game.result.seed = seed;
    game.result.turns = static_cast<std::int64_t>(seed * 3);
    game.played = true;
    if (seed == failing) {
        game.failure = "broken";
        game.status = 1;
    }
    return game;
}

TEST(SimSeries, StopsAfterTheFirstFailingGameInSeedOrder) {
    struct Case {
        std::uint64_t failing, throwing;
        std::uint64_t last_reported;
        int last_status;
    };
    const Case cases[] = {
        {0, 0, 140, 0},        // none fails: all 40 in order
        {101, 0, 101, 1},      // the first game
        {133, 0, 133, 1},
        {140, 0, 140, 1},      // the last game
        {0, 120, 120, 3},      // a game that throws is an engine failure
        {125, 117, 117, 3},    // the earlier of two failures counts
    };
    for (const Case& k : cases) {
        for (int jobs : {1, 2, 4}) {
            SCOPED_TRACE("failing " + std::to_string(k.failing) + ", throwing " + std::to_string(k.throwing) +
                         ", jobs " + std::to_string(jobs));
            std::vector<std::uint64_t> seeds;
            int status = 0;
            std::string failure;
            Play_series(
                101, 40, jobs, [&](std::uint64_t seed) { return Fake_game(seed, k.failing, k.throwing); },
                [&](SeriesGame& game) {
                    seeds.push_back(game.result.seed);
                    status = game.status;
                    failure = game.failure;
                });
            ASSERT_EQ(seeds.size(), k.last_reported - 100);
            for (std::size_t i = 0; i < seeds.size(); ++i) EXPECT_EQ(seeds[i], 101 + i);
            EXPECT_EQ(status, k.last_status);
            if (k.last_status == 3) {
                EXPECT_EQ(failure, "seed " + std::to_string(k.last_reported) + ": the engine failed: out of cards");
            }
        }
    }
}

}  // namespace
}  // namespace vm::sim
