// The door and the journal: a game of two persons and two computers played
// through the door is replayed from its journal to the same saved game; a
// journal with an input changed or removed, or a signature line damaged,
// stops the replay at the first turn that differs and names the first state
// item that differs; and the door refuses what the seat to act may not do.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "journal/journal_fixture.h"
#include "journal/state_items.h"

namespace vm::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The turn of the first S line after line `index` (0-based), from its point.
std::int64_t Turn_of_next_signature(const std::vector<std::string>& lines, std::size_t index) {
    for (std::size_t i = index + 1; i < lines.size(); ++i)
        if (lines[i].rfind("S ", 0) == 0) return std::stoll(lines[i].substr(2));
    return -1;
}

// The first line (0-based) at or after `from` that begins with `prefix` and holds `part`.
std::size_t Find(const std::vector<std::string>& lines, const std::string& prefix, const std::string& part,
                 std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0 && lines[i].find(part) != std::string::npos) return i;
    ADD_FAILURE() << "no line " << prefix << "..." << part;
    return lines.size();
}

TEST_F(JournalGame, AGameOfPersonsAndComputersReplaysToTheSameSavedGame) {
    const Recorded game = Play(21, 400);
    EXPECT_GT(game.deals, 20);
    // Every kind of answer the persons gave is in the journal.
    for (const char* kind : {" site ", " plea ", " salary ", " coin ", " dice21 ", " trade ", " borrow "})
        EXPECT_NE(game.journal.find(kind), std::string::npos) << kind;

    const Replayed replay = Replay(game.journal);
    ASSERT_TRUE(replay.read) << replay.read.message;
    EXPECT_FALSE(replay.error) << replay.error.message;
    EXPECT_EQ(replay.saved, game.saved);
}

// The replay stops at the turn whose signature first differs, and the item it
// names is the first item in which the replayed state really differs from
// the recorded game's state at that turn.
TEST_F(JournalGame, AChangedOrRemovedInputStopsTheReplayAtItsTurnNamingTheItemThatDiffers) {
    const Recorded game = Play(22, 300);
    const std::vector<std::string> lines = Lines(game.journal);

    struct Case {
        const char* what;
        std::size_t line;
        std::string replacement;  // empty: the line is removed
    };
    // A purchase of shares ("trade <company> 1 <shares>") early on, while the cash lasts.
    const std::size_t trade = Find(lines, "I ", " trade ", lines.size() / 10);
    std::string more = lines[trade];
    more.replace(more.rfind(' ') + 1, std::string::npos, "100");
    more.replace(more.rfind(' ', more.rfind(' ') - 1), 3, " 1 ");  // a purchase
    const std::size_t borrow = Find(lines, "I ", " borrow ", lines.size() / 10);
    const std::size_t site = Find(lines, "I ", " site 1 ", lines.size() / 4);
    std::string declined = lines[site];
    declined.replace(declined.find(" site 1 "), 8, " site 0 ");
    const std::vector<Case> cases = {
        {"a trade's quantity changed", trade, more},
        {"a loan removed", borrow, ""},
        {"a site bought declined", site, declined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> changed = lines;
        if (c.replacement.empty()) changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(c.line));
        else changed[c.line] = c.replacement;
        const std::int64_t turn = Turn_of_next_signature(lines, c.line);

        const Replayed replay = Replay(Join(changed));
        ASSERT_TRUE(replay.read) << replay.read.message;
        ASSERT_TRUE(replay.error);
        EXPECT_EQ(replay.error.turn, turn) << replay.error.message;
        ASSERT_GE(replay.error.item, 0) << replay.error.message;
        EXPECT_NE(replay.error.message.find(std::string(State_item_name(replay.error.item))), std::string::npos);

        // The recorded game at that turn, against the replay where it stopped.
        const Replayed recorded = Replay(game.journal, turn);
        ASSERT_FALSE(recorded.error) << recorded.error.message;
        const StateDifference d = First_difference(*recorded.game, recorded.run, *replay.game, replay.run);
        ASSERT_TRUE(d);
        EXPECT_EQ(d.item, replay.error.item) << Describe(d, "the recorded game", "the replay");
    }
}

TEST_F(JournalGame, ADamagedSignatureLineStopsTheReplayThere) {
    const Recorded game = Play(23, 120);
    const std::vector<std::string> lines = Lines(game.journal);
    const std::size_t s = Find(lines, "S ", "=", lines.size() / 2);
    const std::int64_t turn = std::stoll(lines[s].substr(2));

    // The signature itself: every item still agrees.
    std::vector<std::string> changed = lines;
    const std::size_t sig = changed[s].find(' ', 2) + 1;
    changed[s][sig] = changed[s][sig] == '0' ? '1' : '0';
    Replayed replay = Replay(Join(changed));
    ASSERT_TRUE(replay.error);
    EXPECT_EQ(replay.error.turn, turn);
    EXPECT_EQ(replay.error.item, -1);
    EXPECT_NE(replay.error.message.find("damaged"), std::string::npos) << replay.error.message;

    // An item's digest: that item is named.
    changed = lines;
    const std::size_t eq = changed[s].find('=');
    const int item = std::stoi(changed[s].substr(changed[s].rfind(' ', eq) + 1));
    changed[s][eq + 1] = changed[s][eq + 1] == '0' ? '1' : '0';
    replay = Replay(Join(changed));
    ASSERT_TRUE(replay.error);
    EXPECT_EQ(replay.error.turn, turn);
    EXPECT_EQ(replay.error.item, item) << replay.error.message;
}

TEST_F(JournalGame, AMissingAnswerStopsTheReplayWhereTheGameAsksForIt) {
    const Recorded game = Play(24, 200);
    std::vector<std::string> lines = Lines(game.journal);
    const std::size_t site = Find(lines, "I ", " site ", lines.size() / 2);
    const std::string point = lines[site].substr(2, lines[site].find(' ', 2) - 2);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(site));
    const Replayed replay = Replay(Join(lines));
    ASSERT_TRUE(replay.error);
    EXPECT_EQ(replay.error.turn, std::stoll(point));
    EXPECT_NE(replay.error.message.find("asks for a \"site\" answer"), std::string::npos) << replay.error.message;
}

TEST_F(JournalGame, TheDoorTakesOnlyWhatTheSeatToActMayDo) {
    SeededRandom random(5);
    PersonTable table;
    Engine e(random, table);
    sim::NewGame setup;
    setup.seats = {{"Ann", {}}, {"Bo", {}}};
    ASSERT_EQ(sim::Set_up_new_game(e, city, setup), "");
    e.game.PlayerKind[1] = Person;
    Hand_over_to(e, 1);
    Session session(e, random);
    session.Start_journal(5);

    struct Case {
        const char* what;
        Input in;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"the other seat's turn button", {2, InputKind::Turn, {}, {}}, false},
        {"a computer turn for a person", {1, InputKind::Computer_turn, {}, {}}, false},
        {"a deal for the seat not to play", {2, InputKind::Stock_trade, {3, 1, 10}, {}}, false},
        {"an answer through the door", {1, InputKind::Site_offer, {1}, "X"}, false},
        {"a company that does not exist", {1, InputKind::Stock_trade, {29, 1, 10}, {}}, false},
        {"a bond series named twice", {1, InputKind::Buy_bonds, {0, 5, 5}, {}}, false},
        {"the clock from a seat", {1, InputKind::Clock, {1}, {}}, false},
        {"a typed word from a seat", {1, InputKind::Typed_word, {1}, {}}, false},
        {"a typed word of the table: money for the seat to play", {0, InputKind::Typed_word, {1}, {}}, true},
        {"a deal of the person to play", {1, InputKind::Stock_trade, {3, 1, 10}, {}}, true},
        {"two bond series of the person to play", {1, InputKind::Buy_bonds, {0, 5, 6}, {}}, true},
        {"the person's turn button", {1, InputKind::Turn, {}, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = session.journal_text().size();
        const InputResult r = Apply_input(e, c.in);
        EXPECT_EQ(r.accepted, c.accepted) << r.text;
        // A refused input leaves no line in the journal.
        if (!c.accepted) {
            EXPECT_EQ(session.journal_text().size(), before);
        }
    }
    EXPECT_EQ(e.game.Bonds[1], Money(2));
    EXPECT_NE(session.journal_text().find(" 0 word 1\n"), std::string::npos);
}

}  // namespace
}  // namespace vm::testing
