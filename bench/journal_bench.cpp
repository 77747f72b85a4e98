// Speed of what a game's journal adds to a turn: the state signature taken
// after every turn, and a whole computer turn through the door with its
// journal written (compare BM_Computer_turn).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine.h"
#include "game_run.h"
#include "journal/session.h"
#include "sim_table.h"

namespace {

constexpr const char* Names[] = {"Barry Broker", "Uncle Vellmark", "Mr Vellmark", "Mr Clubs"};

// Games of four computer seats, played on for 100 turns before measuring, as
// in the computer turn's benchmark.
struct Journaled_game {
    vm::sim::City city;
    vm::sim::SimTable table;
    std::unique_ptr<vm::SeededRandom> random;
    std::unique_ptr<vm::Engine> engine;
    std::unique_ptr<vm::Session> session;
    std::uint64_t seed = 1;
    int turns = 0;

    explicit Journaled_game(bool journal) : journal_(journal) {
        if (!vm::sim::Load_city(VELLMARK_SOURCE_DIR "/data/company.txt", city).empty()) std::abort();
        New_game();
    }

    // A new game, or the last one again from its start.
    void New_game(bool again = false) {
        session.reset();
        if (again) --seed;
        random = std::make_unique<vm::SeededRandom>(seed++);
        engine = std::make_unique<vm::Engine>(*random, table);
        engine->options.SoundOn = false;
        table.Start_game();
        vm::sim::NewGame setup;
        for (const char* name : Names) setup.seats.push_back({name, {}});
        if (!vm::sim::Set_up_new_game(*engine, city, setup).empty()) std::abort();
        for (int t = 0; t < 100 && !table.ended(); ++t) vm::sim::Run_computer_turn(*engine);
        if (journal_) {
            session = std::make_unique<vm::Session>(*engine, *random);
            session->Start_journal(seed);
        }
        turns = 0;
    }

    // A fresh game before this one ends or runs long.
    bool Due() { return table.ended() || ++turns == 400; }

private:
    bool journal_;
};

// The signature brought up to date after one computer turn (the turn itself
// is not timed).
void BM_State_signature(benchmark::State& state) {
    Journaled_game game(false);
    vm::StateSignature signature;
    signature.Reset(game.engine->game, game.engine->run);
    for (auto _ : state) {
        vm::sim::Run_computer_turn(*game.engine);
        const auto start = std::chrono::steady_clock::now();
        signature.Update(game.engine->game, game.engine->run);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(signature.value());
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (game.Due()) {
            game.New_game();
            signature.Reset(game.engine->game, game.engine->run);
        }
    }
}
BENCHMARK(BM_State_signature)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The signature's share of a computer turn, timed in one loop so that a
// machine speeding up or slowing down between runs moves both alike. Each
// game is played twice, with the signature brought up to date after every
// turn and without, so the turns' slowdown from the signature's use of the
// caches shows too. Each turn and update is timed by itself; the clock's own
// cost (an empty interval) is taken off. Counters: turn_us (without),
// signed_turn_us, signature_us, share_pct (the signature against the turn)
// and cost_pct (the signature and the turns' slowdown against the turn).
void BM_Signature_share(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Journaled_game game(false);
    vm::StateSignature signature;
    signature.Reset(game.engine->game, game.engine->run);
    bool signing = true;
    double turn[2] = {0, 0}, update = 0, clock = 0;  // turn[1]: signed
    std::int64_t turns[2] = {0, 0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        vm::sim::Run_computer_turn(*game.engine);
        const auto t1 = Clock::now();
        if (signing) signature.Update(game.engine->game, game.engine->run);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(signature.value());
        turn[signing] += std::chrono::duration<double, std::micro>(t1 - t0).count();
        (signing ? update : clock) += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++turns[signing];
        if (game.Due()) {
            state.PauseTiming();
            game.New_game(signing);  // the same game again unsigned, then the next
            signature.Reset(game.engine->game, game.engine->run);
            signing = !signing;
            state.ResumeTiming();
        }
    }
    if (turns[0] == 0 || turns[1] == 0) return;
    const double c = clock / turns[0], plain = turn[0] / turns[0] - c, signed_turn = turn[1] / turns[1] - c,
                 u = update / turns[1] - c;
    state.counters["turn_us"] = plain;
    state.counters["signed_turn_us"] = signed_turn;
    state.counters["signature_us"] = u;
    state.counters["share_pct"] = plain > 0 ? 100 * u / plain : 0;
    state.counters["cost_pct"] = plain > 0 ? 100 * (u + signed_turn - plain) / plain : 0;
}
BENCHMARK(BM_Signature_share)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A computer turn followed by bringing the signature up to date, timed as
// one; BM_Computer_turn_unsigned plays the same games without it. Unlike
// BM_State_signature this reads no clock inside the loop (on some machines
// reading it costs a good part of what is measured).
template <bool Signed>
void BM_Computer_turn_signature(benchmark::State& state) {
    Journaled_game game(false);
    vm::StateSignature signature;
    signature.Reset(game.engine->game, game.engine->run);
    for (auto _ : state) {
        vm::sim::Run_computer_turn(*game.engine);
        if constexpr (Signed) {
            signature.Update(game.engine->game, game.engine->run);
            benchmark::DoNotOptimize(signature.value());
        }
        if (game.Due()) {
            state.PauseTiming();
            game.New_game();
            signature.Reset(game.engine->game, game.engine->run);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Computer_turn_signature<true>)->Name("BM_Computer_turn_signed")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Computer_turn_signature<false>)->Name("BM_Computer_turn_unsigned")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole state hashed afresh (what a journal's start and `replay --check` cost).
void BM_State_signature_full(benchmark::State& state) {
    Journaled_game game(false);
    for (auto _ : state) benchmark::DoNotOptimize(vm::Signature_of(game.engine->game, game.engine->run));
}
BENCHMARK(BM_State_signature_full)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A computer turn through the door with the journal written: the turn, its
// input line, the signature and its line.
void BM_Computer_turn_journaled(benchmark::State& state) {
    Journaled_game game(true);
    for (auto _ : state) {
        vm::sim::Run_computer_turn(*game.engine);
        if (game.Due()) {
            state.PauseTiming();
            game.New_game();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Computer_turn_journaled)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
