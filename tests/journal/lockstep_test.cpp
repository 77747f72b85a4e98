// The session's part in a game played on several machines: the inputs it
// takes in order with their points (what a host sends), a second session
// that applies them there (what a peer does), a peer's door that forwards
// instead of applying, taking over another session's game, and who plays a
// seat.
#include <gtest/gtest.h>

#include <vector>

#include "journal_fixture.h"
#include "records/message_log.h"

namespace vm::testing {
namespace {

struct Taken {
    SyncPoint at;
    Input in;
};

class Lockstep : public JournalGame {
protected:
    // A game of two persons (seats 1, 3) and two computers, set up in `e`.
    void Set_up(Engine& e) {
        sim::NewGame setup;
        for (int s = 1; s <= Seats; ++s) setup.seats.push_back({"Seat " + std::to_string(s), {}});
        ASSERT_EQ(sim::Set_up_new_game(e, city, setup), "");
        for (int s : {1, 3}) e.game.PlayerKind[s] = e.game.PlayerKindAtStart[s] = Person;
        Hand_over_to(e, e.game.CurrentPlayer);
    }
    // `turns` turns through the door, the persons dealing between them.
    static void Play(Engine& e, Session& session, int turns, int first = 0) {
        for (int t = first; t < first + turns && !session.ended(); ++t) {
            const int seat = e.game.CurrentPlayer;
            if (e.game.PlayerKind[seat] == Person) {
                Apply_input(e, {seat, InputKind::Stock_trade, {1 + (t * 7) % Companies, 1, 10 + t % 5}, {}});
                Apply_input(e, {seat, InputKind::Turn, {}, {}});
            } else {
                Apply_input(e, {seat, InputKind::Computer_turn, {}, {}});
            }
        }
    }
    static Journal Read(const std::string& text) {
        Journal j;
        EXPECT_TRUE(Read_journal(text, j)) << "the text does not read";
        return j;
    }
};

TEST_F(Lockstep, ASecondSessionTakingTheFirstsInputsAtTheirPointsPlaysTheSameGame) {
    SeededRandom host_random(21), peer_random(0);
    PersonTable host_table, peer_table;
    Engine host(host_random, host_table), peer(peer_random, peer_table);
    // Each program has options of its own: sound here, none there.
    host.options.SoundOn = true;
    peer.options.SoundOn = false;
    Set_up(host);
    Session h(host, host_random);
    h.Start_journal(21);
    std::vector<Taken> order;
    std::vector<std::pair<SyncPoint, std::uint64_t>> host_signed, peer_signed;
    h.taken = [&](SyncPoint at, const Input& in) { order.push_back({at, in}); };
    h.turn_signed = [&](SyncPoint at, std::uint64_t v) { host_signed.push_back({at, v}); };

    // The peer takes the game over as it starts.
    Session p(peer, peer_random);
    ASSERT_EQ(p.Follow(Read(h.State_text()), h.journal_text(), h.at()), "");
    p.turn_signed = [&](SyncPoint at, std::uint64_t v) { peer_signed.push_back({at, v}); };
    EXPECT_EQ(Write_saved_game(peer.game), Write_saved_game(host.game));

    Play(host, h, 120);
    ASSERT_GT(order.size(), 150u);
    // The door's inputs in the host's order; the answers its own persons give
    // (the same person table answers the same at the same questions).
    int answers = 0;
    for (const Taken& t : order) {
        if (Input_kind_info(t.in.kind).answer) {
            ++answers;
            continue;
        }
        ASSERT_EQ(p.at(), t.at) << Describe(t.in);
        const InputResult r = p.Apply_ordered(t.in, t.at);
        ASSERT_TRUE(r.accepted) << Describe(t.in) << ": " << r.text;
    }
    EXPECT_GT(answers, 5);
    h.Close_journal();
    p.Close_journal();
    EXPECT_EQ(peer_signed, host_signed);
    EXPECT_EQ(p.journal_text(), h.journal_text());
    EXPECT_EQ(Write_saved_game(peer.game), Write_saved_game(host.game));
    // The peer's journal is the whole game's: it replays.
    const Replayed replay = Replay(p.journal_text());
    EXPECT_FALSE(replay.error) << replay.error.message;
    EXPECT_EQ(replay.saved, Write_saved_game(host.game));
}

TEST_F(Lockstep, APeersDoorForwardsAndItsOrderedInputsMustStandAtItsPoint) {
    SeededRandom random(4);
    PersonTable table;
    Engine e(random, table);
    e.options.SoundOn = false;
    Set_up(e);
    Session s(e, random);
    s.Start_journal(4);
    std::vector<Input> sent;
    s.forward = [&](const Input& in) {
        sent.push_back(in);
        return in.seat == 1;
    };
    const int seat = e.game.CurrentPlayer;
    const std::string before = s.journal_text();
    const InputResult forwarded = Apply_input(e, {seat, InputKind::Turn, {}, {}});
    EXPECT_TRUE(forwarded.queued);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(s.journal_text(), before) << "a forwarded input is not applied here";
    // The host's order: refused at another point, taken at this one.
    const SyncPoint at = s.at();
    EXPECT_FALSE(s.Apply_ordered({seat, InputKind::Turn, {}, {}}, {at.turn, at.step + 1}).accepted);
    EXPECT_FALSE(s.Apply_ordered({seat, InputKind::Turn, {}, {}}, {at.turn + 1, 0}).accepted);
    EXPECT_EQ(s.journal_text(), before);
    const InputResult taken = s.Apply_ordered({seat, InputKind::Turn, {}, {}}, at);
    EXPECT_TRUE(taken.accepted) << taken.text;
    EXPECT_EQ(s.at().turn, at.turn + 1);
    EXPECT_EQ(sent.size(), 1u) << "the host's order is not sent back";
}

TEST_F(Lockstep, AGameThatPartedTakesOverTheOthersStateAndJournal) {
    SeededRandom host_random(9), peer_random(9);
    PersonTable host_table, peer_table;
    Engine host(host_random, host_table), peer(peer_random, peer_table);
    host.options.SoundOn = peer.options.SoundOn = false;
    Set_up(host);
    Session h(host, host_random);
    h.Start_journal(9);
    Session p(peer, peer_random);
    ASSERT_EQ(p.Follow(Read(h.State_text()), h.journal_text(), h.at()), "");
    Play(host, h, 40);
    // The peer's game went its own way; it takes the host's over between turns.
    peer.game.Cash[2] += Money::whole(1);
    ASSERT_EQ(p.Follow(Read(h.State_text()), h.journal_text(), h.at()), "");
    EXPECT_EQ(Write_saved_game(peer.game), Write_saved_game(host.game));
    EXPECT_EQ(Signature_of(peer.game, peer.run), Signature_of(host.game, host.run));
    // And both play on alike from there (their persons answering alike too).
    peer_table.asked = host_table.asked;
    Play(host, h, 40, 40);
    Play(peer, p, 40, 40);
    h.Close_journal();
    p.Close_journal();
    EXPECT_EQ(p.journal_text(), h.journal_text());
    EXPECT_EQ(Write_saved_game(peer.game), Write_saved_game(host.game));
}

TEST_F(Lockstep, TheComputerTakesAPersonsSeatAndHandsItBackBetweenTurns) {
    SeededRandom random(6);
    PersonTable table;
    Engine e(random, table);
    e.options.SoundOn = false;
    Set_up(e);
    Session s(e, random);
    s.Start_journal(6);
    while (e.game.PlayerKind[e.game.CurrentPlayer] != Person) Apply_input(e, {e.game.CurrentPlayer, InputKind::Computer_turn, {}, {}});
    const int seat = e.game.CurrentPlayer;

    struct Case {
        const char* what;
        Input in;
        bool accepted;
        std::int16_t kind_after;
    };
    const std::vector<Case> cases = {
        {"the computer takes the seat to play", {seat, InputKind::Seat_player, {2}, {}}, true, Computer},
        {"the person's turn button no longer", {seat, InputKind::Turn, {}, {}}, false, Computer},
        {"no such player", {seat, InputKind::Seat_player, {3}, {}}, false, Computer},
        {"from the table", {0, InputKind::Seat_player, {1}, {}}, false, Computer},
        {"the person is back", {seat, InputKind::Seat_player, {1}, {}}, true, Person},
        {"the person's turn button again", {seat, InputKind::Turn, {}, {}}, true, Person},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Apply_input(e, c.in).accepted, c.accepted);
        EXPECT_EQ(e.game.PlayerKind[seat], c.kind_after);
    }
    const std::string log = e.log.text();
    EXPECT_NE(log.find("The computer player takes over Seat " + std::to_string(seat) + "\xC2\xB4s seat."), std::string::npos) << log;
    EXPECT_NE(log.find("Seat " + std::to_string(seat) + " is back and plays the seat again."), std::string::npos);
    // The journal holds the changes and replays through them.
    s.Close_journal();
    EXPECT_NE(s.journal_text().find(" seat-player 2\n"), std::string::npos);
    const Replayed replay = Replay(s.journal_text());
    EXPECT_FALSE(replay.error) << replay.error.message;
    EXPECT_EQ(replay.saved, Write_saved_game(e.game));
}

// A person who presses the buttons of a computer seat's dialog before the
// computer does: the computer's choice stands, so the journal still replays.
class MeddlingTable : public PersonTable {
public:
    int meddled = 0;
    void Hold_court(const CourtHearing& h, const std::function<CourtVerdict(CourtPlea)>& judge) override {
        if (!h.computer) return PersonTable::Hold_court(h, judge);
        ++meddled;
        judge(h.plea == CourtPlea::Bribe ? CourtPlea::Confess : CourtPlea::Bribe);
    }
    void Negotiate_salary(const SalaryTalks& t, const std::function<SalaryOutcome(int)>& negotiate) override {
        if (!t.computer) return PersonTable::Negotiate_salary(t, negotiate);
        ++meddled;
        negotiate(t.odds >= 50 ? 10 : 90);
    }
    void Play_lucky_penny(const LuckyPenny& p, const std::function<LuckyPennyResult(int)>& pick) override {
        if (!p.computer) return PersonTable::Play_lucky_penny(p, pick);
        ++meddled;
        pick(p.coin == 1 ? 2 : 1);
    }
};

TEST_F(Lockstep, AButtonPressedInAComputersDialogLeavesItsChoiceToTheComputer) {
    SeededRandom random(31);
    MeddlingTable table;
    Engine e(random, table);
    e.options.SoundOn = false;
    Set_up(e);
    Session s(e, random);
    s.Start_journal(31);
    Play(e, s, 400);
    s.Close_journal();
    ASSERT_GT(table.meddled, 3);
    const Replayed replay = Replay(s.journal_text());
    EXPECT_FALSE(replay.error) << replay.error.message;
    EXPECT_EQ(replay.saved, Write_saved_game(e.game));
}

TEST(JournalWriterAdopt, ATextEndingInAClockLineJoinsTheNextTickAsItsWriterWould) {
    JournalWriter first;
    first.Input({3, 1}, {0, InputKind::Clock, {2}, {}});
    JournalWriter second;
    second.Adopt(first.text());
    ASSERT_TRUE(first.Join_clock());
    EXPECT_TRUE(second.Join_clock());
    EXPECT_EQ(second.text(), first.text());
    JournalWriter third;
    third.Adopt(first.text() + "S 3.2 0123456789abcdef\n");
    EXPECT_FALSE(third.Join_clock());
}

}  // namespace
}  // namespace vm::testing
