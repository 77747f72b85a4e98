// Speed of saved games: writing and reading a full game file (about 110,000
// lines), and the whole save and open with their files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine.h"
#include "market/rates_step.h"
#include "market/stock_market.h"
#include "state/saved_game.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    vm::SeededRandom random{20261212};
    vm::NullTable table;
    vm::Engine engine{random, table};
    vm::Game& g = engine.game;

    // A game after 600 turns of three seats, with holdings, bonds and news.
    Fixture() {
        engine.data_dir = VELLMARK_SOURCE_DIR "/data";
        vm::Prepare_open(engine);
        vm::PlayersSetup s;
        vm::Set_default_values(s, random);
        vm::Edit_name(s, 0, "Anna");
        vm::Write_players(engine, s);
        vm::GameTypeSetup t;
        vm::Write_game_type(engine, t);
        for (int c = 1; c <= vm::Companies; c += 2) g.SharesHeld[1 + c % 3][c] = vm::Money(250 * c);
        for (int loan = 0; loan < vm::BondLoans; loan += 3) g.BondOwner[loan][loan * 7] = 2;
        for (int turn = 0; turn < 600; ++turn) {
            const int seat = g.CurrentPlayer;
            ++g.NetWorthHistoryCount[seat];
            g.NetWorthHistory[g.NetWorthHistoryCount[seat]][seat - 1] = g.NetWorth[seat];
            g.RateSlot = static_cast<std::int16_t>((g.RateSlot + 1) % vm::RateSlots);
            vm::Update_stock_market(engine);
            vm::Change_rates_and_indices(engine);
            vm::Recompute_net_worth(g);
            g.CurrentPlayer = vm::Next_seat(g);
        }
        for (int slot = 1; slot <= g.PendingNewsTop; slot += 2) {
            g.PendingNews[slot].Company = static_cast<std::int16_t>(slot % vm::Companies + 1);
            g.PendingNews[slot].TurnsLeft = 3;
            g.PendingNews[slot].RumourText = "Rumour: a merger, perhaps";
            g.PendingNews[slot].TelegramText = "STOCK TELEGRAM\nPrices rise";
        }
    }
};

fs::path Scratch_dir() {
    const fs::path dir = fs::temp_directory_path() / "vellmark_saved_game_bench";
    fs::create_directories(dir);
    return dir;
}

void BM_Write_saved_game(benchmark::State& state) {
    Fixture f;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = vm::Write_saved_game(f.g);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Write_saved_game)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Reading over a prepared state (no reset, no warm-up).
void BM_Read_saved_game(benchmark::State& state) {
    Fixture f;
    const std::string text = vm::Write_saved_game(f.g);
    const vm::Game prepared = f.g;
    vm::Game opened;
    for (auto _ : state) {
        const vm::OpenResult r = vm::Read_saved_game(opened, prepared, text);
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
}
BENCHMARK(BM_Read_saved_game)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole save: the text, the temporary file flushed to the disk, the
// rename, and the log file.
void BM_Save_game(benchmark::State& state) {
    Fixture f;
    const fs::path file = Scratch_dir() / "bench.sav";
    for (auto _ : state) {
        const vm::SaveResult r = vm::Save_game(f.engine, file);
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
}
BENCHMARK(BM_Save_game)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole open: reading the file, the reset, the company file, the market
// warm-up and the reading of every item.
void BM_Open_game_file(benchmark::State& state) {
    Fixture f;
    const fs::path file = Scratch_dir() / "bench_open.sav";
    if (!vm::Save_game(f.engine, file).ok) return state.SkipWithError("cannot save");
    for (auto _ : state) {
        const vm::OpenResult r = vm::Open_game_file(f.engine, file);
        if (!r.ok) state.SkipWithError(r.message.c_str());
    }
}
BENCHMARK(BM_Open_game_file)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
