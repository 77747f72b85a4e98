// libFuzzer target for the journal reader, and for the first lines of a
// replay of what it accepts.
//
// Besides crashes, hangs, leaks and out-of-bounds accesses (caught by the
// sanitizers), it checks the reader's promises:
//   - a reading that fails gives a message beginning "line N: " with N at
//     least 1;
//   - a reading that succeeds gives inputs of the form and in the ranges of
//     their kinds, and a start state whose indexes lie in their tables;
// and plays the accepted journal's first lines: the replay follows them or
// stops with a message, but never fails otherwise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/random.h"
#include "engine.h"
#include "journal/journal_file.h"
#include "journal/session.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    Journal journal;
    const JournalRead read = Read_journal(std::string(reinterpret_cast<const char*>(data), size), journal);
    if (!read) {
        Check(read.line >= 1 && read.message.rfind("line " + std::to_string(read.line) + ": ", 0) == 0);
        return 0;
    }
    for (const JournalRecord& r : journal.records) {
        Check(r.line >= 1 && r.end <= journal.text.size());
        if (r.type == JournalRecord::Type::Input)
            Check(Input_form_error(r.input).empty() && Input_value_error(r.input).empty());
        for (const auto& [item, digest] : r.digests) Check(In(item, 0, StateItemCount - 1));
    }

    // The first lines of its replay, headless.
    SeededRandom random(0);
    NullTable table;
    Engine e(random, table);
    e.options.SoundOn = false;
    Session session(e, random, journal);
    const Game& g = e.game;
    Check(In(g.CurrentPlayer, 0, Seats) && In(g.LastSeat, 0, Seats) && In(g.RateSlot, 0, RateSlots - 1));
    for (int s = 1; s <= Seats; ++s) Check(In(g.PlayerSquare[s], 0, Squares) && In(g.CreditRating[s], 0, 10));
    for (int step = 0; step < 24 && session.Step(); ++step) {
    }
    Check(!session.error() || !session.error().message.empty());
    return 0;
}
