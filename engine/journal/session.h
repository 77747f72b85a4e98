// The door of a game and its journal.
//
// Everything that changes a game and does not come from its own rules enters
// as an Input (journal/input.h):
//  - through the door, Apply_input: the turn button, the computer seat's
//    timer, the clock, the quit flow and the desk deals. The windows, the
//    simulator and a replay send inputs; none of them calls those rules;
//  - as answers to what the engine asks through Table: the session stands in
//    front of the table the engine had (the window, the simulator) and takes
//    each person's answer there.
//
// When the engine has a Session (Engine::session), the door checks each input
// (the seat to act is the one that sends it; a turn only between turns; a
// desk deal only between a person's turns, or from that person's insider
// window), takes it at the journal's current point and, in a game played now,
// writes it to the journal; replaying, it checks the point instead. The
// clock, a request to quit and a typed word may come while an input is being applied (a window
// event during a turn's waits): they are held, and applied in order before
// the next input the door takes once that one has ended (the clock's next
// tick, the quit timer's question), each written where it is applied. After every turn
// the state signature is taken: written to the journal, or checked against it.
// Without a Session, Apply_input applies the rule at once.
//
// Computer seats need no journal: their decisions follow from the state and
// the random source. The random source is the session's SeededRandom: its
// state at the journal's start is journaled, and nothing reseeds it (the
// engine's "reseed from the clock" continues its sequence).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "computer/driver.h"
#include "core/money.h"
#include "desks/bonds.h"
#include "desks/companies.h"
#include "desks/stock_trade.h"
#include "journal/journal_file.h"
#include "journal/signature.h"
#include "turn/game_end.h"

namespace vm {

struct Engine;
class SeededRandom;

// What an input did.
struct InputResult {
    bool accepted = true;   // false: the door refused it; `text` says why
    bool queued = false;    // held until the input being applied has ended
    bool done = false;      // the rule acted (a trade done, a sale, a name changed, a turn run to its end)
    std::string text;       // the rule's refusal or report, for the message window
    int count = 0;          // bonds sold
    Money spent, sold;      // the buildings window's figures of this deal
    TradeResult trade;      // a share trade
    TakeoverOutcome takeover = TakeoverOutcome::Refused;
    ComputerTurnEnd computer = ComputerTurnEnd::NoComputer;
    ClockDisplay clock;     // what the clock shows after its last tick
    QuitPress quit_press;
    QuitResume quit_resume = QuitResume::Person;
};

// The signature a journal's S line holds: Hash64 of the state signature
// followed by the random source's state (five 8-byte words), so a replay that
// drew differently parts from the journal at once.
std::uint64_t Journal_signature(const StateSignature& signature, const Xoshiro256::State& random);

// The input of the bonds desk's buy or sell button for the desk as it stands:
// its seat, its chosen loan and the series ticked (by series, whichever tab).
Input Bond_deal_input(const Game& g, const BondDesk& desk);

// The door: applies `in` through the engine's session, or at once without one.
InputResult Apply_input(Engine& e, const Input& in);
// The rule of an input, applied at once with no check: what the door runs.
InputResult Apply_rule(Engine& e, const Input& in);

// Where a replay stopped.
struct ReplayError {
    bool failed = false;
    std::int64_t turn = 0;  // the turn at which the game and the journal part
    int line = 0;           // the journal's line
    int item = -1;          // the first state item that differs, when the state does
    std::string message;
    explicit operator bool() const { return failed; }
};

class Session {
public:
    // A game played now: the session stands in front of the engine's table.
    // `random` must be the engine's random source.
    Session(Engine& e, SeededRandom& random);
    // A journal played again: the engine is set to its start (state, random
    // source, display; the log emptied) and the session stands in front of
    // the engine's table, which shows the replay. `journal` must outlive it.
    Session(Engine& e, SeededRandom& random, const Journal& journal);
    // Puts the engine's table and session back as they were.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The door (Apply_input).
    InputResult Apply(const Input& in);
    // An input is being applied (a turn runs).
    bool busy() const { return busy_ > 0; }
    // The game has ended (Table::End_game): the door takes nothing more.
    bool ended() const { return ended_; }
    SyncPoint at() const { return at_; }
    const StateSignature& signature() const { return signature_; }
    // Every input the door applied, held ones included, with what it did.
    std::function<void(const Input&, const InputResult&)> applied;
    // After every input applied through the door while nothing else is
    // (the window writes the journal file then).
    std::function<void()> after_input;

    // ---- a game played now: its journal ----
    // Starts the journal from the state as it stands, between turns; `seed`
    // is what the random source was seeded with (for people; the replay
    // continues from the source's state).
    void Start_journal(std::uint64_t seed);
    // Continues a journal read from beside the saved game just opened, whose
    // text hashes (Hash64) to `saved_hash`: the journal's lines after its last
    // G line with that hash are dropped and an R line with the state as it
    // stands follows. False, and nothing started, when it has no such line.
    bool Continue_journal(const Journal& journal, std::uint64_t saved_hash, std::uint64_t seed);
    // The game has been saved (its text is Write_saved_game of the state): a
    // G line. Not inside a turn (the winner window's save): such a game,
    // opened again, starts a journal of its own.
    void Saved();
    // A last signature line (the journal stays open for more).
    void Close_journal();
    bool journaling() const { return journaling_; }
    const std::string& journal_text() const { return writer_.text(); }

    // ---- a game played over the network (lockstep on the host's order) ----
    // Every input as the session takes it, with the point it takes it at:
    // a door input before its rule runs, an answer when it is given. The
    // host sends each to every peer in this order.
    std::function<void(SyncPoint, const Input&)> taken;
    // The journal's signature (Journal_signature) after every turn.
    std::function<void(SyncPoint, std::uint64_t)> turn_signed;
    // A peer: the door sends the inputs of this program's windows to the
    // host instead of applying them (true when it sent one); the inputs of
    // the host's order come through Apply_ordered.
    std::function<bool(const Input&)> forward;
    // A peer: the input the host took at `at`. Refused (nothing applied)
    // when this game stands at another point, or when its door refuses it:
    // the games have parted.
    InputResult Apply_ordered(const Input& in, SyncPoint at);
    // The seat whose insider window is open (its desk deals come through the
    // door inside a turn), 0 when none.
    int insider_seat() const { return insider_seat_; }
    // A journal of the state as it stands (its start block and signature
    // line): what a peer takes over with Follow.
    std::string State_text() const;
    // A peer takes over the host's game: the state of `state` (a State_text
    // read back), the host's journal text so far (`journal`, which this
    // session's journal continues) and the host's point. "" or why not.
    std::string Follow(const Journal& state, std::string journal, SyncPoint at);

    // ---- a journal played again ----
    // Sets the engine to the journal's start again, as the constructor did
    // (a window that prepared its board over the start state may have
    // touched its turn flags).
    void Restart();
    // Plays the next line of the journal; false when the journal is done or
    // the replay stopped (error()).
    bool Step();
    // Steps up to and including the signature after turn `turn` (or to the end).
    bool Run_to_turn(std::int64_t turn);
    // Steps to the end; false when the replay stopped.
    bool Run();
    bool done() const;
    const ReplayError& error() const { return error_; }
    // The replay stopped because the journal ends where the game asks a
    // question (a journal taken while the winner window is open ends at its
    // answer): the question's kind. The table was shown the winner window
    // then, with the state as it stood.
    std::optional<InputKind> open_question() const { return open_question_; }
    // Turns played and checked so far.
    std::int64_t turns_checked() const { return turns_checked_; }
    // With `full_check`, every signature is also recomputed from the whole
    // state, so a rule that writes a big table without marking it is caught.
    bool full_check = false;

private:
    class Front;
    friend class Front;

    InputResult Take(const Input& in);
    InputResult Take_record(const JournalRecord& r);
    std::string Door_refusal(const Input& in) const;
    void Turn_signature();
    void Drain_held();
    // Answers: recorded (played now) or taken from the journal (replaying).
    void Record_answer(const Input& in);
    bool Take_answer(InputKind kind, int seat, Input& out);
    void Apply_insider_deals(int seat);
    bool Adopt_point(const JournalRecord& r);
    void Fail(int line, const std::string& message, int item = -1);
    bool Check_signature(const JournalRecord& r);
    void Load_start(const StartBlock& block);
    std::string Load_block(const Journal& journal, const StartBlock& block);

    Engine& e_;
    SeededRandom& random_;
    Table* shown_;
    Session* outer_;
    std::unique_ptr<Front> front_;
    const Journal* replay_ = nullptr;
    std::size_t next_ = 0;
    JournalWriter writer_;
    bool journaling_ = false;
    StateSignature signature_;
    std::array<std::uint32_t, StateItemCount> journal_digests_{};
    SyncPoint at_;
    int busy_ = 0;
    int insider_seat_ = 0;
    bool ordering_ = false;
    bool ended_ = false;
    std::deque<Input> held_;
    ReplayError error_;
    std::string gap_;  // where the journal's points first skipped an input
    std::optional<InputKind> open_question_;
    std::int64_t turns_checked_ = 0;
};

}  // namespace vm
