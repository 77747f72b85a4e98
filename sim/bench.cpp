// `vellmark-sim bench`: a fixed set of seeded computer games. Prints a
// signature of their final states, which changes only when the game's
// behaviour changes, and the time, which is the speed figure.
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "core/format.h"
#include "engine.h"
#include "game_run.h"
#include "program_dir.h"
#include "report.h"
#include "sim_table.h"

namespace vm::sim {

namespace {

// The fixed workload: seed, seats and turn cap of each game, type 1.
struct BenchGame {
    // Feeds SeededRandom, so the same seed gives the same draws and the same game.
    std::uint64_t seed;
    // Seats filled from BenchNames in order, so this must stay at most 4.
    int seats;
};
// The count printed on the "games:" line is std::size of this table, 8 here.
constexpr BenchGame BenchGames[] = {{1, 2}, {2, 3}, {3, 4}, {4, 2}, {5, 3}, {6, 4}, {7, 3}, {8, 4}};
// Turn cap passed to Play_game; a game stopped by it still adds its final state to the signature.
constexpr std::int64_t BenchMaxTurns = 2000;
constexpr const char* BenchNames[] = {"Barry Broker", "Uncle Vellmark", "Mr Vellmark", "Mr Clubs"};

// Status 2 is for bad arguments and unreadable files; an engine failure passes 3.
int Fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "vellmark-sim bench: %s\n", message.c_str());
    return status;
}

}  // namespace

int Run_bench(int argc, char** argv) {
    std::filesystem::path company = Data_dir() / "company.txt";
    // argv holds only the arguments after "bench", so this starts at 0.
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // A trailing "--company" with no file fails the size test and is reported as an unknown
        // option.
        if (a == "--company" && i + 1 < argc) {
            company = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::puts("usage: vellmark-sim bench [--company FILE]\n"
                      "  plays 8 seeded computer games (2 to 4 seats, first to be a Vellmark,\n"
                      "  at most 2000 turns each) and prints the signature of their final states\n"
                      "  and the time; the same build and city always give the same signature.");
            return 0;
        } else {
            return Fail("unknown option '" + a + "'");
        }
    }
    City city;
    // The city file is read and checked once; every game is set up from the same text.
    if (std::string why = Load_city(company, city); !why.empty()) return Fail(why);

    // One table serves every game; Start_game is called on it before each setup.
    SimTable table;
    // Chained across the games, so reordering BenchGames changes the signature.
    std::uint64_t signature = FnvBasis;
    std::int64_t turns = 0;
    double play_ms = 0;
    // total_ms counts setup and printing too; play_ms adds only the time of the turns.
    const auto start = std::chrono::steady_clock::now();
    try {
        for (const BenchGame& game : BenchGames) {
            NewGame setup;
            for (int s = 0; s < game.seats; ++s) setup.seats.push_back({BenchNames[s], {}});
            SeededRandom random(game.seed);
            auto engine = std::make_unique<Engine>(random, table);
            Engine& e = *engine;
            e.options.SoundOn = false;
            table.Start_game();
            if (std::string refused = Set_up_new_game(e, city, setup); !refused.empty()) return Fail(refused);
            // No invariant check. setup.type stays 1, so the 5 clock ticks per turn, which
            // Play_game gives only to type-3 games, are not used.
            const PlayOutcome played = Play_game(e, table, PlayLimits{BenchMaxTurns, 5, false});
            if (!played.error.empty()) return Fail(played.error);
            const GameResult& r = played.result;
            turns += r.turns;
            play_ms += played.play_ms;
            // The signature runs over every game's final state in order, and its turns.
            signature = Fnv1a(std::to_string(r.turns) + "\n", signature);
            const std::uint64_t state = Game_signature(e);
            // The 64-bit state is folded in byte by byte, lowest byte first, as FNV-1a over eight
            // bytes.
            for (int b = 0; b < 8; ++b) signature = (signature ^ ((state >> (8 * b)) & 0xFF)) * FnvPrime;
            std::printf("  seed %llu, %d seats: %6lld turns, %s%s\n", static_cast<unsigned long long>(game.seed),
                        game.seats, static_cast<long long>(r.turns), End_name(r.end),
                        r.winner_seat ? (" (seat " + std::to_string(r.winner_seat) + ")").c_str() : "");
        }
    } catch (const std::exception& ex) {
        // Games already printed stay on the terminal; no totals are printed.
        return Fail(std::string("the engine failed: ") + ex.what(), 3);
    }
    const double total_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // From play_ms alone: 16,000 turns in 800 ms gives 20,000 turns per second.
    const double per_second = play_ms > 0 ? static_cast<double>(turns) / (play_ms / 1000) : 0;
    std::printf("games: %zu   turns: %s\n", std::size(BenchGames), Format(static_cast<std::int64_t>(turns), "#,##0").c_str());
    std::printf("signature: %s\n", Hex64(signature).c_str());
    std::printf("time: %.1f ms in all, %.1f ms of turns: %s turns per second, %.2f us per turn\n", total_ms, play_ms,
                Format(static_cast<std::int64_t>(per_second), "#,##0").c_str(),
                turns > 0 ? play_ms * 1000 / static_cast<double>(turns) : 0.0);
    return 0;
}

}  // namespace vm::sim
