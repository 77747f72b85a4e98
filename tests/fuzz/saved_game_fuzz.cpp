// libFuzzer target for the saved-game reader.
//
// Every input is read over one prepared state (a reset and a warm-up, made
// once), as an open reads a file. Besides crashes, hangs, leaks and
// out-of-bounds accesses (caught by the sanitizers), it checks the reader's
// promises:
//   - a reading that fails gives a message and a line, and leaves exactly the
//     prepared state;
//   - a reading that succeeds leaves every number that later code uses as an
//     index within its table;
//   - what was read, written and read again gives the same file again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/random.h"
#include "engine.h"
#include "state/game.h"
#include "state/saved_game.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The prepared state every input is read over.
struct Prepared {
    vm::SeededRandom random{20240601};
    vm::NullTable table;
    vm::Engine engine{random, table};
    vm::Game game;
    std::string text;

    Prepared() {
        vm::Prepare_open(engine);  // no company.txt beside the fuzzer: its tables stay empty
        game = engine.game;
        text = vm::Write_saved_game(game);
    }
};

void Check_indexes(const vm::Game& g) {
    using namespace vm;
    Check(In(g.GameType, 1, 4));
    Check(In(g.CurrentPlayer, 1, Seats) && In(g.LastSeat, 1, Seats) && In(g.Mayor, 0, Seats));
    Check(In(g.PlayerCount, 0, Seats) && In(g.SeatsAtStart, 0, Seats));
    for (int s = 1; s <= Seats; ++s) {
        Check(In(g.PlayerKind[s], Person, Out) && In(g.PlayerKindAtStart[s], Person, Out));
        Check(In(g.PlayerToken[s], 0, 5) && In(g.PlayerSquare[s], 0, Squares) && In(g.CreditRating[s], 0, 10));
        Check(In(g.NetWorthHistoryCount[s], 0, MaxSavedHistoryCount));
    }
    for (int c = 1; c <= Companies; ++c) {
        Check(In(g.CompanyOwner[c], 0, Seats) && In(g.MainBuildings[c], 0, 4) && In(g.MainBuildingMax[c], 0, 4));
        for (int k = 0; k < 3; ++k) Check(In(g.Recommendation[c][k], 0, 4));
    }
    for (const auto& district : g.BuildingType)
        for (auto type : district) Check(In(type, 0, 8));
    for (const auto& loan : g.BondOwner)
        for (auto owner : loan) Check(owner <= Seats);
    Check(In(g.RateSlot, 0, RateSlots - 1));
    Check(In(g.TurnCount, 0, MaxSavedTurnCount));
    Check(In(g.PendingNewsTop, 0, MaxSavedNewsTop));
    Check(g.PendingNews.size() == static_cast<std::size_t>(g.PendingNewsTop) + 1);
    for (const NewsEvent& n : g.PendingNews) Check(In(n.Company, 0, Companies));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Prepared* const prepared = new Prepared();
    static vm::Game* const opened = new vm::Game();
    static vm::Game* const again = new vm::Game();
    static unsigned failures = 0;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vm::OpenResult r = vm::Read_saved_game(*opened, prepared->game, text);
    if (!r.ok) {
        Check(!r.message.empty() && r.line >= 1);
        Check(opened->GameType == 0 && opened->GamePath == prepared->game.GamePath);
        Check(opened->PendingNews.size() == prepared->game.PendingNews.size());
        if (++failures % 64 == 0) Check(vm::Write_saved_game(*opened) == prepared->text);
        return 0;
    }
    Check(r.message.empty());
    Check_indexes(*opened);

    const std::string first = vm::Write_saved_game(*opened);
    const vm::OpenResult r2 = vm::Read_saved_game(*again, prepared->game, first);
    Check(r2.ok);
    Check(vm::Write_saved_game(*again) == first);
    return 0;
}
