// The journal of a game: the file NAME.vmr beside the saved game NAME.sav.
//
// A journal holds everything needed to play a game again exactly: the state
// it started from with the state of the random source, then every input in
// the order the game took it, with the point where it took it, and the
// signature of the state after every turn. It is written while the game is
// played (journal/session.h) and replayed by `vellmark-sim replay` and the
// window's "Watch replay".
//
// Format version 3. Text in UTF-8, one record per line, every line ending in
// LF. Tokens are separated by single blanks. Hexadecimal digits are lower
// case.
//
//   vellmark-journal 3                  the format and its version
//   program 0.1                         the program that wrote it (a replay by
//                                       another version may differ from it)
//   seed 1234                           the start block: the seed the game's
//   random <h0> <h1> <h2> <h3>          random source was seeded with, and the
//   display <large 0|1> <width>         source's whole state now (four 16-digit
//   state                               numbers, what a replay continues from);
//   <the state image, one line an item> the screen the game is shown on (the
//                                       log's texts follow it); the exact state
//                                       (journal/state_items.h)
//   S 0.0 <signature> 0=<d> 1=<d> ...   the signature of the start, every item
//
// then, in the order they happened:
//
//   I <turn>.<step> <seat> <kind> [<number> ...] ["<text>"]
//       an input (journal/input.h): `kind` its journal name, then its numbers
//       in decimal and, for a kind with a text, the text in double quotes with
//       the state image's escapes. Three clock ticks in a row are one line
//       "I 5.2 0 clock 3".
//   S <turn>.<step> <signature> [<item>=<digest> ...]
//       after a turn and when the journal is closed: Hash64 of the state
//       signature (journal/signature.h) and the random source's state, five
//       8-byte words (16 digits; Journal_signature, journal/session.h); then
//       every item whose digest changed since the previous S line, in item
//       order: its number (state_items.h) and the low 32 bits of its digest
//       (8 digits).
//   G <turn>.<step> <hash>
//       the game was saved here; `hash` is Hash64 of the saved game's text.
//       A game opened from that file later continues the journal after this
//       line (anything after it is dropped: it is not that game's history).
//   R <turn>.<step>
//       the game was opened again from the saved game of the G line before
//       it: a start block follows (without the S line, which follows it), and
//       the game goes on from that state.
//
// The point <turn>.<step> is where the game took the input: `turn` counts the
// turns begun since the journal's start (a turn begins with a "turn" or
// "computer" input, which itself belongs to the turn before), `step` counts
// the inputs taken since that turn began, from 0. Answers inside a turn and
// inputs between turns are numbered alike; a replay takes each answer where
// the engine asks for it and checks that the kind, the seat and the turn
// agree and that the steps go on; a step skipped (an input missing) lets the
// replay go on to the next S line, which shows what it changed. S, G and R
// lines are not counted; they carry the point of the last input.
//
// Reading refuses anything else with the line it stopped at: an unknown or
// misplaced line, a token of the wrong form, a number out of its range, an
// input whose numbers or text do not fit its kind, a state image that does
// not read (journal/state_items.h). A file larger than MaxJournalSize is not
// read. Reading takes time linear in the text, holds memory proportional to
// it, and never throws except std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/random.h"
#include "journal/input.h"
#include "journal/signature.h"

namespace vm {

inline constexpr int JournalFormatVersion = 3;
inline constexpr std::uintmax_t MaxJournalSize = 256u * 1024u * 1024u;
inline constexpr std::int64_t MaxJournalTurn = 1'000'000'000'000LL;

// The version of this program, as journals record it.
std::string_view Program_version();

struct SyncPoint {
    std::int64_t turn = 0;
    std::int64_t step = 0;
    friend bool operator==(const SyncPoint&, const SyncPoint&) = default;
};
// "12.3"
std::string To_string(SyncPoint at);

// A state image as read.
struct StartState {
    Game game;
    RunState run;
};

struct StartBlock {
    std::uint64_t seed = 0;
    Xoshiro256::State random{};
    bool large_layout = true;
    int screen_width = 1024;
    // Where the state image begins in the journal's text.
    std::size_t image_offset = 0;
    // The journal's first start block: its state image as read with the
    // journal, which Read_start_state copies instead of reading the text again.
    std::shared_ptr<const StartState> state;
};

struct JournalRecord {
    enum class Type : std::uint8_t { Input, Signature, Saved, Resumed };
    Type type = Type::Input;
    int line = 0;
    std::size_t end = 0;  // the offset just after the record's own line
    SyncPoint at;
    Input input;                                         // Input
    std::uint64_t value = 0;                             // Signature: the signature; Saved: the hash
    std::vector<std::pair<int, std::uint32_t>> digests;  // Signature: item and the low 32 bits of its digest
    StartBlock start;                                    // Resumed
};

struct Journal {
    int version = 0;
    std::string program;
    StartBlock start;
    std::vector<JournalRecord> records;
    std::string text;  // the whole file, which the state images are read from
};

struct JournalRead {
    bool ok = true;
    std::string message;  // "line 12: ..."
    int line = 0;
    explicit operator bool() const { return ok; }
};
// Reads a journal's text (kept in `out.text`). On failure `out` is partial.
JournalRead Read_journal(std::string text, Journal& out);
// Reads the file; a file that cannot be read or is too large is refused too.
JournalRead Read_journal_file(const std::filesystem::path& file, Journal& out);

// Reads the state image of a start block of `journal` into `g` and `run`
// (already checked when the journal was read; the first block's is copied
// from the state read then).
ImageRead Read_start_state(const Journal& journal, const StartBlock& block, Game& g, RunState& run);

// Builds a journal's text line by line.
class JournalWriter {
public:
    // The first lines: format, program and the start block (without its S line).
    void Start(std::string_view program, const StartBlock& block, const Game& g, const RunState& run);
    // Continues the text of a journal read before (ending after a G line, or
    // the text of another writer, whose last clock line the next tick joins).
    void Adopt(std::string text);

    void Input(SyncPoint at, const Input& in);
    // Adds one tick to the last line when it is a clock input; false when it is not.
    bool Join_clock();
    // An S line: `value` (Journal_signature) and the items changed since the last update.
    void Signature(SyncPoint at, const StateSignature& signature, std::uint64_t value);
    void Saved(SyncPoint at, std::uint64_t hash);
    void Resumed(SyncPoint at, const StartBlock& block, const Game& g, const RunState& run);

    const std::string& text() const { return text_; }

private:
    void Start_block(const StartBlock& block, const Game& g, const RunState& run);

    std::string text_;
    std::size_t clock_line_ = std::string::npos;  // start of the last line when it is a clock input
    std::int64_t clock_ticks_ = 0;
};

}  // namespace vm
