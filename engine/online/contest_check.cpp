/*
 * Decides whether a contest game's journal may stand as a verified Hall of Fame result. It
 * rebuilds the fresh contest game that the journal's seed implies and compares it item by item
 * with the start state the journal holds. It then screens every input and the clock before it
 * replays the whole journal through a Session, on an engine whose table shows nothing. CheckTable
 * records what the winner window received, and the replay's end decides the fortune.
 * Contest_game_identity serialises the seed, the start random state and the inputs, and
 * Check_submission matches a form against the checked journal.
 */
#include "online/contest_check.h"

#include <array>
#include <cstring>
#include <exception>
#include <type_traits>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/random.h"
#include "core/utf8.h"
#include "engine.h"
#include "journal/contest_door.h"
#include "journal/journal_file.h"
#include "journal/session.h"
#include "journal/state_items.h"
#include "market/warm_up.h"
#include "online/url_encode.h"
#include "state/company_file.h"
#include "state/reset.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/turn.h"

namespace vm {

namespace {

// A table that shows nothing and keeps what the winner window showed.
class CheckTable : public Table {
public:
    // The engine can be attached later with attach, because the engine needs the table when it is
    // constructed.
    explicit CheckTable(const Engine* e = nullptr) : e_(e) {}
    void Show_message(const std::string&, const std::string&) override {}
    void Show_dividend(const DividendNotice&) override {}
    // Counts each winner window and keeps its notice. With an engine attached it also records seat
    // 1's net worth and whether the end came by the game's rules. It always answers End.
    WinnerAnswer Show_winner(const WinnerNotice& notice) override {
        ++winners;
        last = notice;
        if (e_) {
            const Game& g = e_->game;
            seat1 = g.NetWorth[1];
            // A one-hour game ends when its clock has run out, or when one seat is left.
            by_rule = (g.GameType == 3 && g.TimeLeftMinutes < 1 && g.TimeLeftSeconds < 1) || g.PlayerCount <= 1;
        }
        return WinnerAnswer::End;
    }
    void attach(const Engine* e) { e_ = e; }

    int winners = 0;
    WinnerNotice last;
    Money seat1;
    bool by_rule = false;

private:
    const Engine* e_;
};

// A refusal: ok stays false, so the result tests false and carries only its reason.
ContestCheck Refused(std::string why) {
    ContestCheck c;
    c.reason = std::move(why);
    return c;
}

// Two values alike bit for bit (a float by its bits; a Marked table by its
// table). Bytes that differ only in padding count as a difference: never
// alike when they are not.
template <class T>
bool Alike(const T& a, const T& b) {
    // For trivially copyable types the raw bytes decide, so 0.0f and -0.0f count as different.
    if constexpr (std::is_trivially_copyable_v<T>) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    } else if constexpr (requires { a.table; a.written; }) {
        return Alike(a.table, b.table);
    } else if constexpr (requires { a.size(); a.begin(); a.end(); }) {
        if (a.size() != b.size()) return false;
        auto x = a.begin();
        for (auto y = b.begin(); y != b.end(); ++x, ++y)
            if (!Alike(*x, *y)) return false;
        return true;
    } else {
        // Any other type fails to compile unless it is NewsEvent, whose fields are compared one by
        // one.
        static_assert(std::is_same_v<T, NewsEvent>, "a state item of a type not compared here");
        return a.Company == b.Company && a.Percent == b.Percent && a.Odds == b.Odds && a.TurnsLeft == b.TurnsLeft &&
               a.RumourText == b.RumourText && a.TelegramText == b.TelegramText;
    }
}

// Every item of the two states alike, and the random sources.
bool Same_state(const Game& a, const RunState& run_a, const Game& b, const RunState& run_b) {
    // The first visit stores the address of each of a's items in visit order. The second compares
    // b's i-th item with that address, cast back to the same type. This holds only because both
    // visits walk the same items in the same order.
    std::array<const void*, StateItemCount> fields{};
    std::size_t i = 0;
    Visit_state_items(a, run_a, [&](const ItemSpec&, const auto& field) { fields[i++] = &field; });
    i = 0;
    bool same = true;
    Visit_state_items(b, run_b, [&](const ItemSpec&, const auto& field) {
        // Once same is false, && skips the comparison, but i still advances.
        same = same && Alike(field, *static_cast<const std::remove_cvref_t<decltype(field)>*>(fields[i]));
        ++i;
    });
    return same;
}

bool Computer_name(const std::string& name) {
    return name == "Barry Broker" || name == "Uncle Vellmark" || name == "Mr Clubs" || name == "Mr Vellmark";
}

// The reading, the start and its random source; fills `journal`, `start`.
ContestCheck Check_read_start(std::string_view company_text, const Journal& journal, std::unique_ptr<Game>& start);

// Reads the journal text into journal and then runs the start check; start is filled for the
// caller.
ContestCheck Check_start(std::string_view journal_text, std::string_view company_text, Journal& journal,
                         std::unique_ptr<Game>& start) {
    if (journal_text.size() > MaxOnlineJournal) return Refused("the journal is larger than 16 MB");
    if (const JournalRead read = Read_journal(std::string(journal_text), journal); !read)
        return Refused("the journal cannot be read: " + read.message);
    return Check_read_start(company_text, journal, start);
}

// The start of a journal read.
ContestCheck Check_read_start(std::string_view company_text, const Journal& journal, std::unique_ptr<Game>& start) {
    if (journal.text.size() > MaxOnlineJournal) return Refused("the journal is larger than 16 MB");
    // A Saved or Resumed record means the game was stored and opened again.
    for (const JournalRecord& r : journal.records)
        if (r.type == JournalRecord::Type::Saved || r.type == JournalRecord::Type::Resumed)
            return Refused("the journal's game was saved: a contest game never is");

    const StartBlock& block = journal.start;
    // start is created before it is read, so the caller owns it even when the read fails.
    start = std::make_unique<Game>();
    RunState start_run;
    if (const ImageRead read = Read_start_state(journal, block, *start, start_run); !read.ok)
        return Refused("the journal's start cannot be read: " + read.message);
    const Game& s = *start;

    // The fresh city of the seed, and a contest setup over it.
    SeededRandom random(block.seed);
    CheckTable table;
    auto fresh = std::make_unique<Engine>(random, table);
    fresh->data_dir = "/nonexistent-vellmark-city";  // the city comes from the text alone
    fresh->display.LargeLayout = block.large_layout;
    fresh->display.ScreenWidth = block.screen_width;
    Reset_game(*fresh);
    if (!Read_company_text(fresh->game, company_text, block.large_layout).complete())
        return Refused("the server's company data file is not complete");
    // The warm-up draws from random. Its state afterwards is the point from which the journal's
    // random state must be reachable.
    Market_warm_up(*fresh);
    // The players dialog's draws: the journal's random source must continue the seed's.
    Xoshiro256 follow;
    follow.set_state(random.state());
    bool found = false;
    // The state is compared before each advance, so 0 through MaxSetupDraws draws are accepted; k
    // = 0 matches a dialog that drew nothing.
    for (int k = 0; k <= MaxSetupDraws && !found; ++k) {
        if (follow.state() == block.random) found = true;
        else follow.next();
    }
    if (!found) return Refused("the journal's random source does not follow from its seed");

    ScriptedRandom names;  // the dialog's draws do not matter here
    names.repeat(0.5f, 4);
    PlayersSetup players;
    Set_default_values(players, names);
    Set_hall_of_fame(players, true, names);
    // A placeholder name; the journal's names for both seats overwrite it below.
    Edit_name(players, 0, "Player");
    if (!Accept_players(*fresh, players).ok) return Refused("the contest setup failed on the server");
    Read_company_text(fresh->game, company_text, block.large_layout);
    Start_contest_game(*fresh);
    Game& f = fresh->game;
    // TimeUp and AwaitingTurn describe a game waiting for its first turn. TurnSettled, seat 1's
    // token and both names are copied from the journal, so only these may differ from the fresh
    // game.
    f.TimeUp = false;
    f.AwaitingTurn = true;
    f.TurnSettled = s.TurnSettled;  // set by the board's hand-over
    // Seat 1's token is the player's choice.
    f.PlayerToken[1] = s.PlayerToken[1];
    f.PlayerName[1] = s.PlayerName[1];
    f.PlayerName[2] = s.PlayerName[2];

    // Compared element by element: the first item that differs is named.
    if (Same_state(f, fresh->run, s, start_run)) {
        // Alike bit for bit: nothing to name.
    } else if (const int item = First_unequal_item(f, fresh->run, s, start_run); item >= 0)
        return Refused("the journal does not start as a new contest game (" + std::string(State_item_name(item)) + " differs)");
    // The copied token must still be 1..5 and differ from seat 2's token.
    if (s.PlayerToken[1] < 1 || s.PlayerToken[1] > 5 || s.PlayerToken[1] == s.PlayerToken[2])
        return Refused("the journal does not start as a new contest game (PlayerToken differs)");
    const std::string name = Trim(s.PlayerName[1]);
    // The name must be non-empty and unchanged by Trim, and its code-page conversion must not
    // contain the sequence that the form reader also refuses.
    if (name.empty() || name.size() != s.PlayerName[1].size() ||
        Through_cp1252(name).find("\xEF\xBF\xBD") != std::string::npos)
        return Refused("the journal does not start as a new contest game (PlayerName differs)");
    // Length counts UTF-8 characters, not bytes, and seat 2 must carry one of the computer names.
    if (Utf8_length(name) > NameMaxChars || !Computer_name(s.PlayerName[2]))
        return Refused("the journal does not start as a new contest game (PlayerName differs)");

    ContestCheck c;
    c.ok = true;
    c.name = name;
    return c;
}

// Little-endian in eight bytes: 0x0102 gives 02 01 and then six zero bytes.
void Put_number(std::string& out, std::uint64_t v) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    out.append(bytes, 8);
}

}  // namespace

std::string Contest_game_identity(const Journal& journal) {
    std::string out = "vellmark-contest-game 1\n";
    out.reserve(out.size() + 40 + journal.records.size() * 32);
    Put_number(out, journal.start.seed);
    for (const std::uint64_t w : journal.start.random) Put_number(out, w);
    // An input's point: its turn, and its place among the inputs kept in that
    // turn (what its step is in a journal the game wrote; a journal whose
    // steps jump, which a replay lets pass, is the same game).
    std::int64_t turn = -1, step = 0;
    for (std::size_t i = 0; i < journal.records.size(); ++i) {
        const JournalRecord& r = journal.records[i];
        if (r.type != JournalRecord::Type::Input) continue;
        // The step restarts at each new turn. Inputs at turns 5, 5 and 7 get the points (5,0),
        // (5,1) and (7,0), whatever steps the records carried.
        if (r.at.turn != turn) turn = r.at.turn, step = 0;
        const Input& in = r.input;
        Put_number(out, static_cast<std::uint64_t>(r.at.turn));
        Put_number(out, static_cast<std::uint64_t>(step++));
        // Seat, kind and number count take one byte each, cast to char.
        out.push_back(static_cast<char>(in.seat));
        out.push_back(static_cast<char>(in.kind));
        out.push_back(static_cast<char>(in.numbers.size()));
        for (const std::int64_t n : in.numbers) Put_number(out, static_cast<std::uint64_t>(n));
        // The text's length goes before the text, so neighbouring texts cannot run together.
        Put_number(out, in.text.size());
        out += in.text;
    }
    return out;
}

ContestCheck Check_contest_start(std::string_view journal_text, std::string_view company_text) {
    Journal journal;
    std::unique_ptr<Game> start;
    // Any exception from reading or setup becomes a refusal instead of leaving the function.
    try {
        return Check_start(journal_text, company_text, journal, start);
    } catch (const std::exception&) {
        return Refused("the journal cannot be checked");
    }
}

ContestCheck Check_contest_journal(std::string_view journal_text, std::string_view company_text) {
    Journal journal;
    try {
        // Exceptions are caught only around the read; the overload below catches its own.
        if (journal_text.size() > MaxOnlineJournal) return Refused("the journal is larger than 16 MB");
        if (const JournalRead read = Read_journal(std::string(journal_text), journal); !read)
            return Refused("the journal cannot be read: " + read.message);
    } catch (const std::exception&) {
        return Refused("the journal cannot be checked");
    }
    return Check_contest_journal(journal, company_text);
}

ContestCheck Check_contest_journal(const Journal& journal, std::string_view company_text) {
    try {
        std::unique_ptr<Game> start;
        ContestCheck c = Check_read_start(company_text, journal, start);
        // Steps 1 and 2 come first, and the identity key is set only once the start passes.
        if (!c) return c;
        c.key = Contest_game_identity(journal);

        // Every input a contest game may take, and the clock against the turns.
        for (const JournalRecord& r : journal.records) {
            if (r.type != JournalRecord::Type::Input) continue;
            // Contest_refusal judges each input against the start state before anything is
            // replayed, and the refusal names the record's line.
            if (std::string why = Contest_refusal(*start, r.input); !why.empty())
                return Refused("line " + std::to_string(r.line) + ": " + why);
            if (r.input.kind == InputKind::Clock && !r.input.numbers.empty()) {
                // numbers[0] is the seconds a Clock input adds. With 3,600 and 10 to spare, a
                // running total of 3,611 is refused.
                c.clock_seconds += r.input.numbers[0];
                // A tick or so may come while the hour runs out (a genuine game's clock counts 3,601 at times).
                if (c.clock_seconds > ContestSeconds + TurnsBeyondClock)
                    return Refused("line " + std::to_string(r.line) + ": the clock runs past the contest game's " +
                                   std::to_string(ContestSeconds) + " seconds");
            }
            // A person's turns and the computer's turns both count.
            if (r.input.kind == InputKind::Turn || r.input.kind == InputKind::Computer_turn) ++c.turns;
        }
        // Example: 3,600 clock seconds allow at most 3,610 turns.
        if (c.turns > c.clock_seconds + TurnsBeyondClock)
            return Refused("the game played more turns than its clock counted seconds");

        SeededRandom random(0);
        CheckTable table;
        auto engine = std::make_unique<Engine>(random, table);
        Engine& e = *engine;
        // The engine is attached now, so Show_winner can read seat 1's net worth and the clock at
        // the winner window.
        table.attach(&e);
        e.options.SoundOn = false;
        e.data_dir = "/nonexistent-vellmark-city";
        {
            // The session lives only in this block; the table's records are read after it ends.
            Session session(e, random, journal);
            session.Run();
            const ReplayError& error = session.error();
            // A replay error is let pass only when the replay stopped at an open winner question,
            // as it does for a journal sent from the winner window.
            if (error && session.open_question() != InputKind::Winner)
                return Refused("the journal does not replay: turn " + std::to_string(error.turn) + ": " + error.message);
        }
        if (table.winners == 0) return Refused("the journal's game has not ended");
        if (!table.by_rule) return Refused("the game did not end by its clock or by its last seat standing");
        if (!table.last.offer_online)
            return Refused("the game's end does not enter the Hall of Fame on the Internet (a contest game with more "
                           "than $100,000,000 for seat 1)");
        // Fortune_dollars rounds to whole dollars, with halves going away from zero.
        c.fortune = Fortune_dollars(table.seat1);
        return c;
    } catch (const std::exception&) {
        return Refused("the journal cannot be checked");
    }
}

namespace {

std::string Submission_refusal(const HallOfFameForm& form, std::string_view journal_text, const ContestCheck& c) {
    // The checks run in order: the journal's own verdict, the code against the hash of the journal
    // text, the fortune, and last the name as the code page turns it.
    if (!c) return c.reason;
    if (Verification_code(journal_text) != form.code) return "the code is not the journal's";
    if (form.fortune != c.fortune) return "the fortune is not the one the journal's game ended with";
    if (Through_cp1252(c.name) != form.name) return "the name is not the journal's player's";
    return {};
}

}  // namespace

// This overload takes the code from journal.text of the journal already read.
std::string Check_submission(const HallOfFameForm& form, const Journal& journal, std::string_view company_text,
                             ContestCheck* out) {
    const ContestCheck c = Check_contest_journal(journal, company_text);
    if (out) *out = c;
    return Submission_refusal(form, journal.text, c);
}

// When out is given, it receives the full check even if the form is refused.
std::string Check_submission(const HallOfFameForm& form, std::string_view journal_text, std::string_view company_text,
                             ContestCheck* out) {
    const ContestCheck c = Check_contest_journal(journal_text, company_text);
    if (out) *out = c;
    return Submission_refusal(form, journal_text, c);
}

}  // namespace vm
