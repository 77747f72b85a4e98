// The journal's text: a game's state written as its image reads back exactly
// (texts with quotes, escapes and every byte included), a journal written by
// the writer reads back line for line, and what is not a journal is refused
// with the line it stopped at.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "journal/journal_fixture.h"
#include "journal/journal_file.h"
#include "journal/signature.h"
#include "journal/state_items.h"

namespace vm::testing {
namespace {

// A journal by the writer: the start of a game in progress and a few lines.
class JournalText : public JournalGame {
protected:
    // Runs after the base SetUp has loaded the city, which the new-game setup needs; it builds a
    // two-seat game, plays it on, then plants texts and a float that are hard to write back
    // exactly.
    void SetUp() override {
        JournalGame::SetUp();
        // The engine is made here and not in the member list, so it is built from `random` and
        // `table` after they exist and after the city is loaded.
        e = std::make_unique<Engine>(random, table);
        sim::NewGame setup;
        setup.seats = {{"Ann", {}}, {"Bo", {}}};
        ASSERT_EQ(sim::Set_up_new_game(*e, city, setup), "");
        // Sixty computer turns put the state in mid-game, so the image and the start block carry a
        // game in progress rather than a fresh setup.
        for (int t = 0; t < 60; ++t) sim::Run_computer_turn(*e);
        Game& g = e->game;
        // Texts the image must carry exactly.
        g.CompanyName[3] = "\"Quoted\" \\ back\nline\ttab\x01\x7f end";
        g.PlayerName[2] = "Bj\xC3\xB6rn";
        g.PendingNews[2].RumourText = "";
        // 0.1f has no exact binary form, so this checks that the image writes floats in a form
        // that reads back to the same bits.
        e->run.LastCashChange = 0.1f;
    }
    // Six records follow the start block: one signature, the trade, the rename, one clock line,
    // the turn and the saved line.
    std::string Written() {
        JournalWriter w;
        StartBlock block;
        block.seed = 77;
        block.random = random.state();
        w.Start("0.1", block, e->game, e->run);
        StateSignature s;
        s.Reset(e->game, e->run);
        // A signature line at point 0.0 with the digests of `s`; the reader is expected to return
        // one digest per state item.
        w.Signature({0, 0}, s, 0x0123456789abcdefULL);
        w.Input({0, 0}, {1, InputKind::Stock_trade, {5, 1, 20}, {}});
        w.Input({0, 1}, {1, InputKind::Rename_company, {5}, "New \"name\""});
        w.Input({0, 2}, {0, InputKind::Clock, {1}, {}});
        // Each join adds a tick to the last clock line, so the single tick becomes three ticks on
        // one line and no new record appears.
        EXPECT_TRUE(w.Join_clock());
        EXPECT_TRUE(w.Join_clock());
        w.Input({0, 3}, {1, InputKind::Turn, {}, {}});
        w.Saved({1, 0}, 0xfeedULL);
        return w.text();
    }

    // The start block is read back against `random.state()` after the sixty turns, not against the
    // seed.
    SeededRandom random{8};
    sim::SimTable table;
    std::unique_ptr<Engine> e;
};

TEST_F(JournalText, TheStateImageReadsBackExactly) {
    // The image is read back from position 0 into a fresh game, and `pos` must end exactly at the
    // image's end, with nothing left unread.
    const std::string image = Write_state_image(e->game, e->run);
    auto back = std::make_unique<Game>();
    RunState run;
    std::size_t pos = 0;
    const ImageRead read = Read_state_image(image, pos, *back, run);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(pos, image.size());
    const StateDifference d = First_difference(e->game, e->run, *back, run);
    EXPECT_FALSE(d) << Describe(d);
    EXPECT_EQ(Signature_of(e->game, e->run), Signature_of(*back, run));
    // One item changed is found where it is.
    back->ShareCost[7][2] += Money::from_raw(1);
    const StateDifference one = First_difference(e->game, e->run, *back, run);
    EXPECT_EQ(one.where, "ShareCost[7][2]");
}

TEST_F(JournalText, AJournalReadsBackLineForLine) {
    Journal j;
    const JournalRead read = Read_journal(Written(), j);
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(j.version, 3);
    EXPECT_EQ(j.program, "0.1");
    EXPECT_EQ(j.start.seed, 77u);
    EXPECT_EQ(j.start.random, random.state());
    ASSERT_EQ(j.records.size(), 6u);
    EXPECT_EQ(j.records[0].type, JournalRecord::Type::Signature);
    EXPECT_EQ(j.records[0].value, 0x0123456789abcdefULL);
    EXPECT_EQ(j.records[0].digests.size(), static_cast<std::size_t>(StateItemCount));
    EXPECT_EQ(j.records[1].input, (Input{1, InputKind::Stock_trade, {5, 1, 20}, {}}));
    EXPECT_EQ(j.records[2].input, (Input{1, InputKind::Rename_company, {5}, "New \"name\""}));
    EXPECT_EQ(j.records[3].input, (Input{0, InputKind::Clock, {3}, {}}));  // three ticks on one line
    // Record 4 is the turn input, written at point 0.3 after the clock ticks.
    EXPECT_EQ(j.records[4].at, (SyncPoint{0, 3}));
    EXPECT_EQ(j.records[5].type, JournalRecord::Type::Saved);
    EXPECT_EQ(j.records[5].value, 0xfeedULL);
    auto g = std::make_unique<Game>();
    RunState run;
    // The game rebuilt from the start block must equal the engine's game at the moment the journal
    // started.
    ASSERT_TRUE(Read_start_state(j, j.start, *g, run).ok);
    EXPECT_FALSE(First_difference(e->game, e->run, *g, run));
}

// Each case replaces one line of a good journal and expects the read to fail at that line, counted
// from 1, with a message that begins "line N: " and contains the case's phrase.
TEST_F(JournalText, WhatIsNotAJournalIsRefusedWithItsLine) {
    const std::string good = Written();
    std::vector<std::string> lines;
    std::istringstream in(good);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Gives the index of the first line that starts with `prefix`, or `lines.size()` when there is
    // none; the ASSERT_LT below turns a missing prefix into a failure.
    auto line_of = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return lines.size();
    };
    struct Case {
        const char* what;
        std::size_t line;  // 0-based line replaced
        std::string text;  // its replacement
        const char* says;
    };
    // "I 0.0" starts the first input line, the stock trade at point 0.0, so the input cases
    // replace that line.
    const std::size_t trade = line_of("I 0.0");
    const std::vector<Case> cases = {
        {"another file", 0, "PK\x03\x04", "not a Vellmark II journal"},
        {"a later format", 0, "vellmark-journal 4", "format version is 4"},
        {"a random state of zeros", line_of("random"), "random " + std::string(16, '0') + " " + std::string(16, '0') + " " +
                                                           std::string(16, '0') + " " + std::string(16, '0'),
         "all zero"},
        {"an item out of order", line_of("GameTarget"), "GameType 1", "item GameTarget was expected"},
        {"an item out of its range", line_of("CurrentPlayer"), "CurrentPlayer 7", "lies outside 0..4"},
        {"a repeat beyond the item", line_of("PlayerKind "), "PlayerKind 0 *9", "repeat count reaches beyond"},
        {"an unclosed text", line_of("PlayerName"), "PlayerName \"a", "text is not closed"},
        {"a float that is no number", line_of("CashRate"), "CashRate x *100", "is not a number"},
        {"a float beyond range", line_of("CashRate"), "CashRate inf *100", "out of range"},
        {"an unknown input", trade, "I 0.0 1 juggle", "is no kind of input"},
        {"too few numbers", trade, "I 0.0 1 trade 5 1", "takes 3 numbers"},
        {"a text where none belongs", trade, "I 0.0 1 turn \"x\"", "takes no text"},
        {"a company out of range", trade, "I 0.0 1 trade 0 1 20", "the company is 0"},
        {"the clock from a seat", trade, "I 0.0 1 clock 1", "belongs to seat 0"},
        {"a bad point", trade, "I 0.x 1 turn", "no point"},
        {"digests out of order", line_of("S 0.0"), "S 0.0 0123456789abcdef 5=00000000 2=00000000", "increasing order"},
        {"an item that does not exist", line_of("S 0.0"), "S 0.0 0123456789abcdef 96=00000000", "no item 96"},
        {"an unknown line", trade, "X 0.0", "no line of a journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.line, lines.size());
        std::vector<std::string> changed = lines;
        changed[c.line] = c.text;
        std::string text;
        // getline dropped the newlines, so each line gets one back, and the text ends in a newline
        // as the writer's does.
        for (const std::string& l : changed) text += l + "\n";
        Journal j;
        const JournalRead read = Read_journal(text, j);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.line, static_cast<int>(c.line) + 1) << read.message;
        EXPECT_NE(read.message.find(c.says), std::string::npos) << read.message;
        // rfind from position 0 finds the text only at the very start, so this checks that the
        // message begins with the line number.
        EXPECT_EQ(read.message.rfind("line " + std::to_string(c.line + 1) + ": ", 0), 0u) << read.message;
    }
    // Cut inside the start block, the file is refused.
    for (std::size_t cut : {std::size_t(5), good.size() / 3, good.find("\nS 0.0") - 3}) {
        // Each cut (5 bytes, a third of the text, or 3 bytes before the first signature line) ends
        // inside the start block, and every such text must be refused.
        Journal j;
        EXPECT_FALSE(Read_journal(good.substr(0, cut), j)) << cut;
    }
}

}  // namespace
}  // namespace vm::testing
