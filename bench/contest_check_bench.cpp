// Speed of the Hall of Fame server's check of a contest game's journal
// (online/contest_check.h), on the journals the game sends from its winner
// window: seed 1 (some 490 turns, the computer bankrupt) and seed 6 (3,600
// turns, the clock run out: the longest contest game). Compare with
// `vellmark-sim replay` of the same journal (BM_Contest_replay plays it as
// replay does, without the start check).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "contest_game.h"
#include "engine.h"
#include "game_run.h"
#include "journal/journal_file.h"
#include "journal/session.h"
#include "online/contest_check.h"
#include "sim_table.h"

namespace {

const vm::sim::City& City() {
    static const vm::sim::City city = [] {
        vm::sim::City c;
        if (!vm::sim::Load_city(VELLMARK_SOURCE_DIR "/data/company.txt", c).empty()) std::abort();
        return c;
    }();
    return city;
}

const vm::sim::ContestGame& Game_of(int seed) {
    static std::map<int, vm::sim::ContestGame> games;
    auto it = games.find(seed);
    if (it == games.end()) it = games.emplace(seed, vm::sim::Play_contest_game(City(), std::uint64_t(seed), "Ann")).first;
    if (!it->second.offered) std::abort();
    return it->second;
}

void BM_Contest_check(benchmark::State& state) {
    const vm::sim::ContestGame& g = Game_of(int(state.range(0)));
    for (auto _ : state) {
        const vm::ContestCheck c = vm::Check_contest_journal(g.journal, City().text);
        if (!c.ok) state.SkipWithError(c.reason.c_str());
        benchmark::DoNotOptimize(c.fortune);
    }
    state.counters["turns"] = double(g.turns);
}
BENCHMARK(BM_Contest_check)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Contest_start(benchmark::State& state) {
    const vm::sim::ContestGame& g = Game_of(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vm::Check_contest_start(g.journal, City().text).ok);
}
BENCHMARK(BM_Contest_start)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Contest_read(benchmark::State& state) {
    const vm::sim::ContestGame& g = Game_of(int(state.range(0)));
    for (auto _ : state) {
        vm::Journal journal;
        benchmark::DoNotOptimize(vm::Read_journal(g.journal, journal).ok);
    }
}
BENCHMARK(BM_Contest_read)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What `vellmark-sim replay` does with the journal once read.
void BM_Contest_replay(benchmark::State& state) {
    const vm::sim::ContestGame& g = Game_of(int(state.range(0)));
    vm::Journal journal;
    if (!vm::Read_journal(g.journal, journal)) std::abort();
    for (auto _ : state) {
        vm::sim::SimTable table;
        vm::SeededRandom random(0);
        auto engine = std::make_unique<vm::Engine>(random, table);
        engine->options.SoundOn = false;
        vm::Session session(*engine, random, journal);
        session.Run();
        benchmark::DoNotOptimize(session.turns_checked());
    }
}
BENCHMARK(BM_Contest_replay)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
