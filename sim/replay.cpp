// `vellmark-sim replay`: plays a game's journal again without a window and
// checks the state's signature after every turn.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "engine.h"
#include "journal/session.h"
#include "report.h"
#include "sim_table.h"
#include "state/file_io.h"
#include "state/invariants.h"
#include "state/saved_game.h"

namespace vm::sim {

namespace {

// The help text printed on stdout for --help; the exit statuses it lists are those returned by
// Run_replay.
constexpr const char* ReplayUsage =
    "usage: vellmark-sim replay FILE.vmr [options]\n"
    "\n"
    "  --check          also recompute the signature from the whole state and check\n"
    "                   the invariants after every turn\n"
    "  --to-turn N      stop after turn N (the turns the journal has begun)\n"
    "  --save OUT.sav   save the state the replay ends in (with its .rtf log)\n"
    "  --json           one JSON line instead of readable lines\n"
    "  --verbose        trace every dialog and log line on stderr\n"
    "\n"
    "exit status: 0 the replay agrees with the journal (also one that ends where\n"
    "the game asks a question, as a journal taken at the winner window does; the\n"
    "replay says where), 1 it parts from it (the\n"
    "message names the turn and the first state item that differs) or an\n"
    "invariant broke, 2 bad arguments or a journal that cannot be read, 3 the\n"
    "engine failed.\n";

struct ReplayOptions {
    std::string file;
    bool check = false;
    // -1 means replay the whole journal; --to-turn stores 0..MaxJournalTurn.
    std::int64_t to_turn = -1;
    std::string save;
    bool json = false;
    bool verbose = false;
    bool help = false;
};

// Returns the empty string when the arguments are accepted, else the message; the one argument not
// starting with '-' is the journal, and a second one is refused.
std::string Parse(const std::vector<std::string>& args, ReplayOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--check") o.check = true;
        else if (a == "--json") o.json = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--to-turn") {
            // A missing value and an out-of-range value give the same message.
            const auto v = has_value ? Parse_int(args[i + 1], 0, MaxJournalTurn) : std::nullopt;
            if (!v) return "--to-turn needs a number of turns 0.." + std::to_string(MaxJournalTurn);
            o.to_turn = *v;
            ++i;
        } else if (a == "--save") {
            if (!has_value || args[i + 1].empty()) return "--save needs a file name";
            o.save = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option '" + a + "'";
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return "one journal at a time ('" + a + "' is a second)";
        }
    }
    // The journal may be left out only with --help.
    if (o.file.empty() && !o.help) return "the journal to replay is missing";
    return {};
}

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "vellmark-sim replay: %s\n", message.c_str());
    return status;
}

}  // namespace

int Run_replay(int argc, char** argv) {
    ReplayOptions o;
    // Parse errors exit with status 2 plus a hint; unlike play, --help is seen only after the
    // arguments were accepted.
    if (std::string why = Parse(std::vector<std::string>(argv, argv + argc), o); !why.empty()) {
        Fail(why, 2);
        std::fputs("(vellmark-sim replay --help lists the options)\n", stderr);
        return 2;
    }
    if (o.help) {
        std::fputs(ReplayUsage, stdout);
        return 0;
    }

    Journal journal;
    // An unreadable journal exits with status 2 before any engine is made.
    if (const JournalRead read = Read_journal_file(Make_path(o.file), journal); !read)
        return Fail(o.file + ": " + read.message, 2);

    try {
        SimTable table(o.verbose);
        SeededRandom random(0);
        auto engine = std::make_unique<Engine>(random, table);
        Engine& e = *engine;
        e.options.SoundOn = false;
        table.Start_game();
        Session session(e, random, journal);
        session.full_check = o.check;
        std::string broken;
        if (o.check) {
            // Invariants are checked only after turn inputs (a person's or a computer's), and only
            // the first break is kept, with the turn it followed.
            session.applied = [&](const Input& in, const InputResult&) {
                if (!broken.empty() || (in.kind != InputKind::Turn && in.kind != InputKind::Computer_turn)) return;
                if (std::string b = Check_invariants(e.game); !b.empty())
                    broken = "after turn " + std::to_string(session.at().turn) + ": " + b;
            };
        }
        bool agreed = o.to_turn >= 0 ? session.Run_to_turn(o.to_turn) : session.Run();
        // A journal taken while the game asked a question (the winner window's,
        // as the game sends a contest result) ends there: everything in it agrees.
        const std::optional<InputKind> open = session.open_question();
        // A journal that stops at an open question counts as agreeing, and its error is replaced
        // by an empty one below.
        if (open) agreed = true;
        // A default ReplayError is false as a bool; error can refer to it, so the reports below
        // need no separate case for an open question.
        const ReplayError no_error;
        const ReplayError& error = open ? no_error : session.error();
        const std::string ends_at =
            open ? std::string(" (the journal ends where the game asks for a \"") + Input_kind_info(*open).name +
                       "\" answer, at turn " + std::to_string(session.at().turn) + ")"
                 : std::string();
        const std::uint64_t signature = Signature_of(e.game, e.run);

        // The state is saved even when the replay disagreed; a failed save exits with 2 before
        // anything is reported.
        if (!o.save.empty()) {
            if (const SaveResult saved = Save_game(e, Make_path(o.save)); !saved)
                return Fail(saved.message, 2);
        }

        // The JSON line is printed in every case, with ok false on failure, whereas the readable
        // line appears only on success; the failure itself then follows on stderr.
        if (o.json) {
            std::string line = "{\"file\":" + Json_string(o.file) + ",\"ok\":" + (agreed && broken.empty() ? "true" : "false") +
                               ",\"turns\":" + std::to_string(session.at().turn) +
                               ",\"checked\":" + std::to_string(session.turns_checked()) +
                               ",\"ended\":" + (session.ended() ? "true" : "false") +
                               (open ? ",\"open_question\":" + Json_string(Input_kind_info(*open).name) : std::string()) +
                               ",\"signature\":\"" + Hex64(signature) + "\"";
            if (error) {
                line += ",\"turn\":" + std::to_string(error.turn) + ",\"line\":" + std::to_string(error.line) +
                        ",\"item\":" + (error.item >= 0 ? Json_string(State_item_name(error.item)) : "null") +
                        ",\"error\":" + Json_string(error.message);
            } else if (!broken.empty()) {
                line += ",\"invariant\":" + Json_string(broken);
            }
            std::puts((line + "}").c_str());
        } else if (agreed && broken.empty()) {
            std::printf("%s: %lld turns replayed, every signature agrees%s%s; signature %s\n", o.file.c_str(),
                        static_cast<long long>(session.at().turn), session.ended() ? " (the game has ended)" : "",
                        ends_at.c_str(), Hex64(signature).c_str());
        }
        // A disagreement with the journal is reported ahead of a broken invariant; both exit with
        // 1.
        if (error)
            return Fail(o.file + ": turn " + std::to_string(error.turn) +
                            (error.line > 0 ? " (line " + std::to_string(error.line) + ")" : std::string()) + ": " +
                            error.message,
                        1);
        if (!broken.empty()) return Fail(o.file + ": invariant broken " + broken, 1);
        return 0;
    } catch (const std::exception& ex) {
        // Any exception from the engine, the session or the report gives status 3.
        return Fail(o.file + ": the engine failed: " + ex.what(), 3);
    }
}

}  // namespace vm::sim
