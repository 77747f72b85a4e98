// The options of `vellmark-sim play`, read from the command line.
//
// Only the form of each option is checked here (numbers, files named, options
// that belong together); the setup's own checks (capital, target, minutes)
// run when the game is set up, with the messages of its dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "seats.h"

namespace vm::sim {

// Turns a game runs at most unless --max-turns says otherwise.
inline constexpr std::int64_t DefaultMaxTurns = 20000;
// These upper bounds for --games, --max-turns and --jobs also appear in the range given by the
// error messages.
inline constexpr std::int64_t MaxGames = 1'000'000;
inline constexpr std::int64_t MaxTurnsLimit = 1'000'000'000;
inline constexpr std::int64_t MaxJobs = 256;

// Each default is the value used when its option is absent; the parser fills in target and minutes
// for types 2 and 3.
struct PlayOptions {
    std::uint64_t seed = 1;
    std::int64_t games = 1;
    std::vector<SeatSpec> seats;  // empty: the players dialog's rows, all computers
    int type = 1;
    // Kept as the digit text given, not as numbers; their ranges are checked by the game setup,
    // and an empty string means the option was not given.
    std::string target;   // digits, type 2
    std::string minutes;  // digits, type 3
    int seconds_per_turn = 5;
    // 0 plays no turn, and Play_one then also skips its refusal of a person seat.
    std::int64_t max_turns = DefaultMaxTurns;
    std::string company;  // empty: company.txt beside the program
    std::string load;
    std::string save;
    std::string save_dir;
    std::string journal;  // the game's journal (FILE.vmr)
    bool check = false;
    bool check_full = false;  // --check=full: the whole state walked after every turn
    // Stays 0 unless --jobs is given, because --jobs accepts only 1..MaxJobs.
    int jobs = 0;             // threads; 0: one per processor
    bool json = false;
    bool verbose = false;
    bool help = false;
};

struct PlayOptionsParse {
    PlayOptions options;
    // Parse errors are reported by returning this struct, not by throwing; the options may then be
    // partly filled.
    std::string error;  // empty when the command line was accepted
    bool ok() const { return error.empty(); }
};

// Whether a text is one or more decimal digits.
inline bool All_digits(std::string_view text) {
    // An empty text is refused, and so is any sign, space or decimal point; leading zeros such as
    // "007" pass.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Reads the arguments after "play".
inline PlayOptionsParse Parse_play_options(const std::vector<std::string>& args) {
    PlayOptionsParse out;
    PlayOptions& o = out.options;
    // Returns a copy of the parse with the error set, so every check can end with return
    // fail(...).
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    // These flags record what was given explicitly, which the defaults cannot show: --games 1 and
    // no --games look the same in games.
    bool type_given = false, seats_given = false, games_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The next argument is read ahead for every option, but it is only consumed (the ++i at
        // the end) by options listed in WithValue; flags continue before that point.
        const bool has_value = i + 1 < args.size();
        const std::string value = has_value ? args[i + 1] : std::string();
        auto number = [&](std::int64_t lo, std::int64_t hi) { return Parse_int(value, lo, hi); };
        auto range = [](std::int64_t lo, std::int64_t hi) {
            return std::to_string(lo) + ".." + std::to_string(hi);
        };
        if (a == "--check") { o.check = true; continue; }
        // --check=full turns on the plain check as well, so every full check is also a check.
        if (a == "--check=full") { o.check = o.check_full = true; continue; }
        if (a == "--json") { o.json = true; continue; }
        if (a == "--verbose") { o.verbose = true; continue; }
        if (a == "--help" || a == "-h") { o.help = true; continue; }
        static constexpr std::string_view WithValue[] = {"--seed",  "--games",   "--seats",    "--type",
                                                         "--target", "--minutes", "--seconds-per-turn",
                                                         "--max-turns", "--company", "--load", "--save", "--save-dir",
                                                         "--jobs", "--journal"};
        bool known = false;
        for (std::string_view name : WithValue) known = known || a == name;
        // An unknown option is reported before a missing value, so a stray option at the end reads
        // as unknown rather than as lacking a value.
        if (!known) return fail("unknown option '" + a + "'");
        if (!has_value) return fail(a + " needs a value");
        if (a == "--seed") {
            // The seed is read as a signed number and stored unsigned, so seeds above INT64_MAX
            // cannot be given.
            auto v = number(0, INT64_MAX);
            if (!v) return fail("--seed needs a whole number 0.." + std::to_string(INT64_MAX) + ", not '" + value + "'");
            o.seed = static_cast<std::uint64_t>(*v);
        } else if (a == "--games") {
            auto v = number(1, MaxGames);
            if (!v) return fail("--games needs a number " + range(1, MaxGames) + ", not '" + value + "'");
            o.games = *v;
            games_given = true;
        } else if (a == "--seats") {
            SeatsParse seats = Parse_seats(value);
            if (!seats.ok()) return fail(seats.error);
            o.seats = std::move(seats.seats);
            seats_given = true;
        } else if (a == "--type") {
            auto v = number(1, 4);
            if (!v) return fail("--type needs 1, 2, 3 or 4, not '" + value + "'");
            o.type = static_cast<int>(*v);
            type_given = true;
        } else if (a == "--target") {
            if (!All_digits(value)) return fail("--target needs a whole number of dollars, not '" + value + "'");
            o.target = value;
        } else if (a == "--minutes") {
            // At most three digits are allowed here: "1000" fails now, while "5" passes and is
            // refused later by the setup's 10..600 check.
            if (!All_digits(value) || value.size() > 3)
                return fail("--minutes needs a whole number of minutes (10..600), not '" + value + "'");
            o.minutes = value;
        } else if (a == "--seconds-per-turn") {
            auto v = number(0, 3600);
            if (!v) return fail("--seconds-per-turn needs a number " + range(0, 3600) + ", not '" + value + "'");
            o.seconds_per_turn = static_cast<int>(*v);
        } else if (a == "--max-turns") {
            auto v = number(0, MaxTurnsLimit);
            if (!v) return fail("--max-turns needs a number " + range(0, MaxTurnsLimit) + ", not '" + value + "'");
            o.max_turns = *v;
        } else if (a == "--jobs") {
            // The lower bound is 1, so the default 0 (one thread per processor) can only come from
            // leaving --jobs out.
            auto v = number(1, MaxJobs);
            if (!v) return fail("--jobs needs a number " + range(1, MaxJobs) + ", not '" + value + "'");
            o.jobs = static_cast<int>(*v);
        } else if (a == "--company" || a == "--load" || a == "--save" || a == "--save-dir" || a == "--journal") {
            // The conditional expression picks which member the value is stored in; any name not
            // matched earlier falls to save_dir.
            if (value.empty()) return fail(a + " needs a file name");
            (a == "--company" ? o.company
             : a == "--load"  ? o.load
             : a == "--save"  ? o.save
             : a == "--journal" ? o.journal
                                : o.save_dir) = value;
        }
        // Skips the value just consumed, so it is not read as an option.
        ++i;
    }
    // With --help, the checks between options are skipped, so any combination of options that each
    // parse is accepted.
    if (o.help) return out;

    // The game type follows from --target or --minutes when --type is not given.
    if (!o.target.empty()) {
        if (type_given && o.type != 2) return fail("--target belongs to --type 2 (first to a fortune)");
        o.type = 2;
    }
    if (!o.minutes.empty()) {
        if (type_given && o.type != 3) return fail("--minutes belongs to --type 3 (richest after time)");
        if (!o.target.empty()) return fail("--target and --minutes belong to different game types");
        o.type = 3;
    }
    // Defaults are filled only after the type is known, so --type 2 with no --target plays for
    // 10000000000.
    if (o.type == 2 && o.target.empty()) o.target = "10000000000";  // the dialog's start value
    if (o.type == 3 && o.minutes.empty()) o.minutes = "60";

    if (!o.save.empty() && !o.save_dir.empty()) return fail("--save and --save-dir cannot both be given");
    if (!o.save.empty() && o.games > 1) return fail("--save keeps one game; use --save-dir with --games");
    if (!o.journal.empty() && o.games > 1) return fail("--journal keeps the journal of one game");
    // A saved game brings its own seats and type; an explicit --games 1 is still allowed because
    // only a count above one is refused.
    if (!o.load.empty()) {
        if (seats_given || type_given || !o.target.empty() || !o.minutes.empty())
            return fail("--load continues a saved game: its seats and game type come from the file");
        if (games_given && o.games > 1) return fail("--load continues one game; --games cannot be used with it");
    }
    return out;
}

}  // namespace vm::sim
