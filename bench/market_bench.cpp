// Speed of the market: one move, the warm-up of a new game, a whole new game.
#include <benchmark/benchmark.h>

#include "engine.h"
#include "market/stock_market.h"
#include "market/warm_up.h"
#include "state/company_file.h"
#include "state/reset.h"

namespace {

struct Fixture {
    vm::SeededRandom random{20261212};
    vm::NullTable table;
    vm::Engine engine{random, table};
    Fixture() { engine.data_dir = VELLMARK_SOURCE_DIR "/data"; }
    void New_game() {
        vm::Reset_game(engine);
        vm::Read_company_file(engine);
        vm::Market_warm_up(engine);
    }
};

void BM_Update_stock_market(benchmark::State& state) {
    Fixture f;
    f.New_game();
    // Two seats holding shares, so dividends, splits and holdings are booked.
    vm::Game& g = f.engine.game;
    g.LastSeat = 2;
    g.PlayerKind[1] = vm::Computer;
    g.PlayerKind[2] = vm::Computer;
    for (int c = 1; c <= vm::Companies; c += 3) g.SharesHeld[1 + c % 2][c] = vm::Money(1000);
    int moves = 0;
    for (auto _ : state) {
        vm::Update_stock_market(f.engine);
        if (++moves == 5000) {  // keep the market in its playing range
            state.PauseTiming();
            f.New_game();
            moves = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Update_stock_market)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Market_warm_up(benchmark::State& state) {
    Fixture f;
    f.New_game();
    for (auto _ : state) {
        state.PauseTiming();
        vm::Reset_game(f.engine);
        vm::Read_company_file(f.engine);
        state.ResumeTiming();
        vm::Market_warm_up(f.engine);
    }
}
BENCHMARK(BM_Market_warm_up)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_New_game(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.New_game();
}
BENCHMARK(BM_New_game)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
