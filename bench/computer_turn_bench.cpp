// Speed of the computer player: one whole computer turn (its business, the
// market, rates and indices, the dice, the walk and the square), without a
// window, in games of four computer seats set up as the new-game dialogs do.
#include <benchmark/benchmark.h>

#include <memory>

#include "computer/driver.h"
#include "engine.h"
#include "game_run.h"
#include "sim_table.h"

namespace {

constexpr const char* Names[] = {"Barry Broker", "Uncle Vellmark", "Mr Vellmark", "Mr Clubs"};

struct Table_game {
    vm::sim::City city;
    vm::sim::SimTable table;
    std::unique_ptr<vm::SeededRandom> random;
    std::unique_ptr<vm::Engine> engine;
    std::uint64_t seed = 1;

    Table_game() {
        if (!vm::sim::Load_city(VELLMARK_SOURCE_DIR "/data/company.txt", city).empty()) std::abort();
        New_game();
    }

    // A new game of four computer seats, played on for `opening` turns so the
    // seats own sites, shares and bonds as they do in the middle of a game.
    void New_game(int opening = 100) {
        random = std::make_unique<vm::SeededRandom>(seed++);
        engine = std::make_unique<vm::Engine>(*random, table);
        engine->options.SoundOn = false;
        table.Start_game();
        vm::sim::NewGame setup;
        for (const char* name : Names) setup.seats.push_back({name, {}});
        if (!vm::sim::Set_up_new_game(*engine, city, setup).empty()) std::abort();
        for (int t = 0; t < opening && !table.ended(); ++t) vm::sim::Run_computer_turn(*engine);
    }
};

void BM_Computer_turn(benchmark::State& state) {
    Table_game game;
    int turns = 0;
    for (auto _ : state) {
        vm::sim::Run_computer_turn(*game.engine);
        if (game.table.ended() || ++turns == 400) {  // a fresh game before this one ends or runs long
            state.PauseTiming();
            game.New_game();
            turns = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Computer_turn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The computer's deals alone, before its throw.
void BM_Computer_business(benchmark::State& state) {
    Table_game game;
    int turns = 0;
    for (auto _ : state) {
        vm::Computer_business(*game.engine);
        state.PauseTiming();
        vm::sim::Run_computer_turn(*game.engine);  // the game moves on between two measurements
        if (game.table.ended() || ++turns == 400) {
            game.New_game();
            turns = 0;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Computer_business)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
