// `vellmark-sim play`: computer-only games from a new setup or a saved game,
// reported per game and, for a series, summed up.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "engine.h"
#include "game_run.h"
#include "game_series.h"
#include "play.h"
#include "play_options.h"
#include "program_dir.h"
#include "report.h"
#include "sim_table.h"
#include "journal/session.h"
#include "state/file_io.h"
#include "state/saved_game.h"

namespace vm::sim {

namespace {

// The help text printed on stdout for --help; the options it lists are the ones Parse_play_options
// reads, and its exit statuses are the ones Run_play returns: 1 from a broken invariant, 2 from
// arguments, files or setup, 3 from an exception thrown while playing.
constexpr const char* PlayUsage =
    "usage: vellmark-sim play [options]\n"
    "\n"
    "  --seed N               first seed (default 1); the same seed replays the same game\n"
    "  --games COUNT          play COUNT games, seeds N..N+COUNT-1, and sum them up\n"
    "  --seats \"Name:computer[:capital],...\"\n"
    "                         2 to 4 computer seats (default: the new-game dialog's\n"
    "                         three rows, all computers)\n"
    "  --type 1|2|3|4         first to be a Vellmark, first to --target, richest after\n"
    "                         --minutes, until all others are bankrupt (default 1)\n"
    "  --target AMOUNT        the fortune of type 2 in whole dollars (default 10000000000)\n"
    "  --minutes M            the time of type 3 (default 60)\n"
    "  --seconds-per-turn S   simulated clock seconds between two turns of type 3 (default 5)\n"
    "  --max-turns N          stop a game after N turns (default 20000; 0 plays none)\n"
    "  --company FILE         the city (default: the installed city)\n"
    "  --load FILE.sav        continue a saved game instead of setting one up\n"
    "  --save FILE.sav        save the final state (with its .rtf log)\n"
    "  --save-dir DIR         save each game as DIR/game-SEED.sav\n"
    "  --journal FILE.vmr     write the game's journal (vellmark-sim replay plays it again);\n"
    "                         with --load it continues the journal of that saved game\n"
    "  --check                check the invariants of the state after every turn\n"
    "  --check=full           the same, walking the whole state (bond grid included)\n"
    "                         every time instead of what the turn changed\n"
    "  --jobs N               play the games on N threads (default: one per processor);\n"
    "                         the reports are the same as on one, in seed order\n"
    "  --json                 one JSON line per game (and one for the summary)\n"
    "  --verbose              trace every turn, dialog and log line on stderr\n"
    "\n"
    "exit status: 0 played, 1 an invariant was broken (--check), 2 bad arguments,\n"
    "unreadable files or a seat that is not a computer, 3 the engine failed.\n";

// Prints the message with the command's prefix on stderr and hands back the status, so a caller
// can write return Fail(...); the default 2 is the status for bad arguments and unreadable files.
int Fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "vellmark-sim play: %s\n", message.c_str());
    return status;
}

// Saves the state where --save or --save-dir asks for it. "" or the message.
std::string Save_where_asked(Engine& e, const PlayOptions& o, std::uint64_t seed) {
    // --save is looked at before --save-dir (the parser refuses both together); with neither,
    // nothing is written and the empty string means success.
    std::filesystem::path target;
    if (!o.save.empty()) {
        target = o.save;
        std::error_code ec;
        // An error while making the parent folders is not reported on its own; only Save_game's
        // result decides whether a message comes back.
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    }
    else if (!o.save_dir.empty()) target = std::filesystem::path(o.save_dir) / ("game-" + std::to_string(seed) + ".sav");
    else return {};
    // Example: seed 7 with --save-dir out is saved as out/game-7.sav, and a failed save returns
    // Save_game's message, which Play_one turns into a status 2 failure.
    const SaveResult saved = Save_game(e, target);
    return saved.ok ? std::string() : saved.message;
}

// The game's session with its journal: a new journal from the state set up,
// or, continuing a saved game, the journal of that game when it holds the
// point where the game was saved.
std::unique_ptr<Session> Start_journal(Engine& e, SeededRandom& random, const PlayOptions& o, std::uint64_t seed) {
    // With --load, the old journal is continued only if the journal file reads, the saved game's
    // bytes read within MaxSavedGameSize, and Continue_journal accepts the 64-bit hash of those
    // bytes with the seed; any of the three failing drops silently to a fresh journal.
    auto session = std::make_unique<Session>(e, random);
    if (!o.load.empty()) {
        Journal before;
        std::string saved;
        if (Read_journal_file(Make_path(o.journal), before) &&
            Read_whole_file(Make_path(Saved_game_path(o.load)), MaxSavedGameSize, saved) == FileRead::Ok &&
            session->Continue_journal(before, Hash64(saved.data(), saved.size()), seed))
            return session;
    }
    // A new journal starts from the state just set up or loaded, so the session must be made after
    // setup and before the first turn.
    session->Start_journal(seed);
    return session;
}

}  // namespace

// Failures are recorded in the returned game rather than thrown, so one bad seed does not stop the
// others in a series.
SeriesGame Play_one(const PlayOptions& o, const City& city, std::uint64_t seed, bool stream_trace) {
    SeriesGame out;
    GameResult& r = out.result;
    r.seed = seed;
    // The table lives outside the play lambda, so its trace survives an early return or an
    // exception and is still moved into the result at the end.
    SimTable table(o.verbose, stream_trace ? stderr : nullptr);
    // Each call overwrites the message and status; only the invariant case calls it without
    // returning.
    auto fail = [&](std::string message, int status = 2) {
        out.failure = std::move(message);
        out.status = status;
    };
    // The whole game runs in a lambda so every step can end with return fail(...) and the try
    // block below catches exceptions from setup, play and saving alike.
    auto play = [&] {
        SeededRandom random(seed);
        auto engine = std::make_unique<Engine>(random, table);
        Engine& e = *engine;
        e.options.SoundOn = false;  // no sound device
        table.Start_game();
        if (o.verbose) table.Trace("game, seed " + std::to_string(seed));

        // The clock starts before setup or loading, and ms is read before saving, so the time
        // covers setup plus play but not the save or the journal write.
        const auto start = std::chrono::steady_clock::now();
        // An empty string means the setup or the saved game was accepted; anything else is the
        // refusal message, reported with status 2.
        const std::string refused = o.load.empty()
                                        ? Set_up_new_game(e, city, NewGame{o.seats, o.type, o.target, o.minutes})
                                        : Open_saved_game(e, city, o.load);
        if (!refused.empty()) return fail(refused);
        // Only when turns will be played is a person seat refused; with --max-turns 0 such a game
        // can still be set up and saved.
        if (o.max_turns > 0)
            if (std::string person = Person_at_table(e.game); !person.empty()) return fail(person);

        std::unique_ptr<Session> session;
        if (!o.journal.empty()) session = Start_journal(e, random, o, seed);

        PlayLimits limits{o.max_turns, o.seconds_per_turn, o.check};
        limits.full_check = o.check_full;
        // --check=full also sets check, so full_check only widens a check that is already on.
        PlayOutcome played = Play_game(e, table, limits);
        // The result is replaced whole, so the seed, the time and the final state's signature are
        // put back in afterwards.
        r = std::move(played.result);
        r.seed = seed;
        r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        r.signature = Game_signature(e);

        // The state is saved, and the journal written, even when play reported an error or a
        // broken invariant, so the state that was reached can be opened.
        if (std::string why = Save_where_asked(e, o, seed); !why.empty()) return fail(why);
        if (session) {
            // Only --save marks the journal as saved; a --save-dir save does not.
            if (!o.save.empty()) session->Saved();
            session->Close_journal();
            if (!Write_file_safely(Make_path(o.journal), session->journal_text()))
                return fail("cannot write the journal " + o.journal);
        }
        // An engine error leaves played false, so no report line is printed for this seed, only
        // the failure.
        if (!played.error.empty()) return fail("seed " + std::to_string(seed) + ": " + played.error);
        out.played = true;
        // A broken invariant still counts as played: its report is printed, then the run exits
        // with status 1.
        if (!played.violation.empty()) fail("seed " + std::to_string(seed) + ": invariant broken " + played.violation, 1);
    };
    try {
        play();
    } catch (const std::exception& ex) {
        fail("seed " + std::to_string(seed) + ": the engine failed: " + ex.what(), 3);
    }
    out.trace = std::move(table.trace());
    return out;
}

// Parses the options, loads the city once, makes the save folder, plays the series, and prints
// each game's trace, report and failure as the series hands the games back.
int Run_play(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const PlayOptionsParse parsed = Parse_play_options(args);
    if (!parsed.ok()) {
        Fail(parsed.error);
        std::fputs("(vellmark-sim play --help lists the options)\n", stderr);
        return 2;
    }
    const PlayOptions& o = parsed.options;
    // Help is checked only after a successful parse, so an unknown option or a missing value still
    // fails even when --help is given.
    if (o.help) {
        std::fputs(PlayUsage, stdout);
        return 0;
    }

    City city;
    const std::filesystem::path company = o.company.empty() ? Data_dir() / "company.txt" : std::filesystem::path(o.company);
    if (std::string why = Load_city(company, city); !why.empty()) return Fail(why);
    // The folder is made once, before any thread starts; a path that exists but is not a folder
    // fails here with status 2.
    if (!o.save_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.save_dir, ec);
        if (ec || !std::filesystem::is_directory(o.save_dir, ec))
            return Fail("cannot make the folder " + o.save_dir + " for the saved games");
    }

    // Every game owns its engine, random source and table; the city and the
    // options are shared and only read.
    const int jobs = o.jobs > 0 ? o.jobs : Default_jobs();
    // A trace is streamed live only when games cannot run side by side (one thread or one game);
    // otherwise each game's trace is kept and printed with its report, so traces do not
    // interleave.
    const bool stream_trace = jobs == 1 || o.games == 1;
    Summary summary;
    int status = 0;
    Play_series(
        o.seed, o.games, jobs, [&](std::uint64_t seed) { return Play_one(o, city, seed, stream_trace); },
        [&](SeriesGame& game) {
            if (!game.trace.empty()) std::fputs(game.trace.c_str(), stderr);
            if (game.played) {
                std::fputs((o.json ? Json_line(game.result) + "\n" : Readable(game.result)).c_str(), stdout);
                std::fflush(stdout);
            }
            // Every failing game prints its message, and the status of the last failure handed
            // back is the one kept; failing games, invariant ones included, are left out of the
            // summary.
            if (game.status != 0) {
                status = Fail(game.failure, game.status);
                return;
            }
            summary.Add(game.result);
        });
    if (status != 0) return status;
    // The summary is printed only for a series, and only when no game failed; the readable form is
    // set off by a blank line.
    if (o.games > 1) std::fputs((o.json ? Summary_json(summary) + "\n" : "\n" + Summary_text(summary)).c_str(), stdout);
    return 0;
}

}  // namespace vm::sim
