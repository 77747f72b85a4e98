// `vellmark-sim host`: a network game's host without a window. It sets the
// game up (or opens a saved one), waits for the persons of its remote seats
// to join with the window program (or `vellmark-sim join`), plays its
// computer seats and orders the game to its end.
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "engine.h"
#include "game_run.h"
#include "journal/session.h"
#include "net/endpoint.h"
#include "net/host.h"
#include "net/net_common.h"
#include "program_dir.h"
#include "seats.h"
#include "sim_table.h"
#include "state/file_io.h"
#include "state/saved_game.h"

namespace vm::sim {

namespace {

// The exit statuses listed here match Run_host: 2 for bad arguments, a password, city or game that
// cannot be set up, 1 when listening fails or the end-of-game save fails.
constexpr const char* HostUsage =
    "usage: vellmark-sim host --seats \"Name:remote|computer[:capital],...\" [options]\n"
    "\n"
    "  --port P              the port to listen on (default 4747; 0: any free port)\n"
    "  --address A           the address to listen on (default: all; 127.0.0.1 for\n"
    "                        this machine only)\n"
    "  --seats ...           2 to 4 seats: \"remote\" seats are played by persons who\n"
    "                        join, \"computer\" seats by the computer player\n"
    "  --type 1|2|3|4, --target AMOUNT, --minutes M   the game type (as play --help)\n"
    "  --seed N              the game's seed (default: from the clock)\n"
    "  --load FILE.sav       host a saved game (its persons' seats are remote seats,\n"
    "                        taken by the players of those names); its journal\n"
    "                        FILE.vmr is continued when it holds the save\n"
    "  --save FILE.sav       save the game and its journal (FILE.vmr) at its end\n"
    "  --password-file F     a game password: the first line of F (or the\n"
    "                        environment variable VELLMARK_PASSWORD)\n"
    "  --drop-seconds S      a dropped person's seat goes to the computer after S\n"
    "                        seconds (default 20)\n"
    "  --computer-ms MS      a computer seat plays its turn after MS (default 1200)\n"
    "  --company FILE        the city (default: the installed city)\n"
    "  --quiet               no log lines on stderr\n"
    "\n"
    "Every delay is scaled by VELLMARK_TIME_SCALE when it is set.\n"
    "exit status: 0 the game was played to its end, 1 it could not be hosted,\n"
    "2 bad arguments.\n";

// target and minutes stay as text and go unchanged into NewGame. An empty seed means the clock
// seed, and an empty company means the installed city file.
struct HostOptions {
    quint16 port = net::GamePort;
    QHostAddress address{QHostAddress::Any};
    std::vector<SeatSpec> seats;
    int type = 1;
    std::string target = "10000000000";
    std::string minutes = "60";
    std::optional<std::uint64_t> seed;
    std::string load, save, password_file, company;
    int drop_seconds = 20;
    int computer_ms = 1200;
    bool quiet = false;
    bool help = false;
};

// "Name:remote[:capital]" or "Name:computer[:capital]", 2 to 4 of them.
std::string Parse_host_seats(std::string_view text, std::vector<SeatSpec>& out) {
    // The list is cleared first, so a second --seats replaces the first. An empty return string
    // means success; any other return is the message that Parse hands back.
    out.clear();
    const std::vector<std::string_view> entries = Split(text, ',');
    if (entries.size() < MinSeats || entries.size() > MaxSeats) return "--seats needs 2 to 4 seats";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string_view> f = Split(entries[i], ':');
        const std::string seat = "seat " + std::to_string(i + 1);
        // Each entry has 2 or 3 colon-separated fields: "Ann:remote:5000" gives name "Ann", a
        // person seat and capital "5000", while "Bob:computer" gives a computer seat with no
        // capital.
        if (f.size() < 2 || f.size() > 3) return seat + " is not \"Name:remote|computer[:capital]\"";
        SeatSpec s;
        s.name = std::string(Trim_blanks(f[0]));
        // The name is trimmed, and its length is counted in UTF-8 characters rather than bytes.
        if (s.name.empty() || Utf8_length(s.name) > SeatNameMaxChars) return seat + " needs a name of 1 to 14 characters";
        const std::string_view kind = Trim_blanks(f[1]);
        // person stays false for "computer"; any other word is refused.
        if (kind == "remote") s.person = true;
        else if (kind != "computer") return seat + " must be \"remote\" or \"computer\"";
        if (f.size() == 3) {
            s.capital = std::string(Trim_blanks(f[2]));
            // The capital is kept as the trimmed text; it is only checked to be a whole number
            // from 0 to 999,999,999,999,999.
            if (!Parse_int(s.capital, 0, 999'999'999'999'999)) return seat + ": the capital is not a whole number of dollars";
        }
        out.push_back(std::move(s));
    }
    return {};
}

// Returns the first error as text, or an empty string. String options take the next argument
// through value(), which gives an empty string when the option is last.
std::string Parse(const std::vector<std::string>& args, HostOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        auto value = [&]() -> std::string { return more ? args[++i] : std::string(); };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--port") {
            if (std::string why = net::Read_port(value(), true, o.port); !why.empty()) return "--port: " + why;
        } else if (a == "--address") {
            if (std::string why = net::Read_listen_address(value(), o.address); !why.empty()) return "--address: " + why;
        } else if (a == "--seats") {
            if (std::string why = Parse_host_seats(value(), o.seats); !why.empty()) return why;
        } else if (a == "--type") {
            // Numeric options look at the next argument and step past it only after it parses; a
            // missing or out-of-range value gives nullopt and the error.
            const auto v = more ? Parse_int(args[i + 1], 1, 4) : std::nullopt;
            if (!v) return "--type needs 1, 2, 3 or 4";
            o.type = static_cast<int>(*v);
            ++i;
        } else if (a == "--target") o.target = value();
        else if (a == "--minutes") o.minutes = value();
        else if (a == "--seed") {
            const auto v = more ? Parse_int(args[i + 1], 0, INT64_MAX) : std::nullopt;
            if (!v) return "--seed needs a whole number";
            o.seed = static_cast<std::uint64_t>(*v);
            ++i;
        } else if (a == "--load") o.load = value();
        else if (a == "--save") o.save = value();
        else if (a == "--password-file") o.password_file = value();
        else if (a == "--company") o.company = value();
        else if (a == "--drop-seconds") {
            const auto v = more ? Parse_int(args[i + 1], 1, 3600) : std::nullopt;
            if (!v) return "--drop-seconds needs 1..3600";
            o.drop_seconds = static_cast<int>(*v);
            ++i;
        } else if (a == "--computer-ms") {
            const auto v = more ? Parse_int(args[i + 1], 0, 60000) : std::nullopt;
            if (!v) return "--computer-ms needs 0..60000";
            o.computer_ms = static_cast<int>(*v);
            ++i;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    // --help skips this check. --load may stand without --seats because the seats then come from
    // the saved game.
    if (!o.help && o.seats.empty() && o.load.empty()) return "--seats (or --load) is missing";
    return {};
}

// Returns the status it is given, so a caller can write return Fail(...).
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "vellmark-sim host: %s\n", message.c_str());
    return status;
}

// The raw tick count of the system clock since its epoch; the unit is the clock's own period.
std::uint64_t Clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

int Run_host(int argc, char** argv) {
    HostOptions o;
    // The arguments are copied into strings. A parse error prints the message and then the hint
    // line, and exits with 2.
    if (std::string why = Parse(std::vector<std::string>(argv, argv + argc), o); !why.empty()) {
        Fail(why, 2);
        std::fputs("(vellmark-sim host --help lists the options)\n", stderr);
        return 2;
    }
    if (o.help) {
        std::fputs(HostUsage, stdout);
        return 0;
    }
    std::string error;
    // The password is read before Qt starts. nullopt means error holds the reason; an empty
    // QString means the game has no password.
    const std::optional<QString> password = Read_password(o.password_file, error);
    if (!password) return Fail(error, 2);

    // QCoreApplication keeps references to argc and argv for its lifetime, so both are locals of
    // this function that outlive app. The name array is writable because Qt takes char*.
    int qt_argc = 1;
    char name[] = "vellmark-sim";
    char* qt_argv[] = {name, nullptr};
    QCoreApplication app(qt_argc, qt_argv);
    // Qt takes the locale of the environment; numbers are read and written
    // with a point whatever it is (the game never depends on it).
    std::setlocale(LC_NUMERIC, "C");

    City city;
    const std::filesystem::path company = o.company.empty() ? Data_dir() / "company.txt" : std::filesystem::path(o.company);
    if (std::string why = Load_city(company, city); !why.empty()) return Fail(why, 2);

    // The same seed feeds the engine's random source and the journal that is started or continued
    // below.
    const std::uint64_t seed = o.seed ? *o.seed : Clock_seed();
    SimTable shown;
    SeededRandom random(seed);
    // The engine first shows into the SimTable; after the host is built, e.table points at the
    // host's table, so engine output passes through the host.
    Engine e(random, shown);
    e.options.SoundOn = false;

    net::HostConfig config;
    config.address = o.address;
    config.port = o.port;
    config.password = *password;
    // The drop delay is converted to milliseconds before scaling: 20 s becomes 20000 ms, and with
    // VELLMARK_TIME_SCALE 0.01 it becomes 200 ms. silence_ms keeps HostConfig's default and is
    // only scaled.
    config.drop_ms = Scaled(o.drop_seconds * 1000);
    config.silence_ms = Scaled(config.silence_ms);
    config.computer_ms = Scaled(o.computer_ms);
    config.clock_ms = Scaled(1000);
    config.auto_start = true;
    net::Host host(e, shown, config);
    host.on_log = [&](const std::string& line) {
        if (!o.quiet) std::fprintf(stderr, "host: %s\n", line.c_str());
    };
    // From here on the engine shows everything through the host's table.
    e.table = &host.table();

    // A new game is built from the parsed seats; a saved game brings its own seats. A non-empty
    // reason ends the run with status 2.
    const std::string refused = o.load.empty() ? Set_up_new_game(e, city, NewGame{o.seats, o.type, o.target, o.minutes})
                                               : Open_saved_game(e, city, o.load);
    if (!refused.empty()) return Fail(refused, 2);

    // The array is indexed by seat number 1..Seats, and index 0 stays unused. Seats marked Out
    // keep the default entry. Person seats become remote seats and keep their trimmed name.
    std::array<net::HostSeat, 5> seats{};
    for (int s = 1; s <= e.game.LastSeat && s <= Seats; ++s) {
        if (e.game.PlayerKind[s] == Out) continue;
        seats[static_cast<std::size_t>(s)] = {e.game.PlayerKind[s] == Person ? net::SeatKind::RemotePerson : net::SeatKind::Computer,
                                              Trim(e.game.PlayerName[s])};
    }

    Session session(e, random);
    bool continued = false;
    // A saved game's journal is continued only when the .vmr next to the save and the save itself
    // both read. The hash of the save's bytes lets the session match the journal to that save. In
    // every other case a new journal is started from the seed.
    if (!o.load.empty()) {
        std::filesystem::path journal = Make_path(Saved_game_path(o.load));
        journal.replace_extension(".vmr");
        Journal before;
        std::string saved;
        if (Read_journal_file(journal, before) &&
            Read_whole_file(Make_path(Saved_game_path(o.load)), MaxSavedGameSize, saved) == FileRead::Ok)
            continued = session.Continue_journal(before, Hash64(saved.data(), saved.size()), seed);
    }
    if (!continued) session.Start_journal(seed);
    // The session and seats are given to the host before it listens, so the first joining person
    // already finds them.
    host.Attach(session);
    host.Set_seats(seats);

    if (std::string why = host.Listen(); !why.empty()) return Fail(why, 1);
    // host.port() is printed rather than o.port, which matters when --port 0 lets the system pick
    // the port.
    std::printf("vellmark-sim host: port %u\n", static_cast<unsigned>(host.port()));
    // Only non-loopback IPv4 addresses are listed: the ones persons on the local network can type.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            std::printf("vellmark-sim host: this machine is %s on the local network\n", a.toString().toUtf8().constData());
    // Flushed so that a program reading stdout sees the port at once, even when stdout is a pipe.
    std::fflush(stdout);

    int status = 0;
    // At the game's end the game is saved first, then the session is told of the save. The journal
    // is then closed, and its text is written next to the save with the .vmr extension.
    host.on_game_over = [&] {
        if (!o.save.empty()) {
            std::filesystem::path target = Make_path(Saved_game_path(o.save));
            std::error_code ec;
            // Errors in creating folders are ignored here; Save_game then reports a folder it
            // cannot write to.
            if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
            if (const SaveResult saved = Save_game(e, target); !saved) {
                Fail(saved.message, 1);
                status = 1;
            }
            session.Saved();
        }
        session.Close_journal();
        if (!o.save.empty()) {
            std::filesystem::path journal = Make_path(Saved_game_path(o.save));
            journal.replace_extension(".vmr");
            Write_file_safely(journal, session.journal_text());
        }
        std::printf("vellmark-sim host: the game has ended after %lld turns; %llu bytes sent to the players in %llu messages, "
                    "%llu of them in the games sent whole; %d desyncs reported, %d games sent again\n",
                    static_cast<long long>(session.at().turn), static_cast<unsigned long long>(host.bytes_sent()),
                    static_cast<unsigned long long>(host.frames_sent()), static_cast<unsigned long long>(host.sync_bytes()),
                    host.desyncs(), host.resyncs());
        std::fflush(stdout);
        // The fixed 50 ms is added to the scaled 500 ms so the goodbyes still get time to be
        // written when the time scale shrinks the delay to almost nothing.
        host.Shut_down("The game has ended.");
        // The goodbyes are written before the program ends.
        QTimer::singleShot(Scaled(500) + 50, &app, [] { QCoreApplication::quit(); });
    };
    // The event loop runs until the quit in on_game_over; status is 0, or 1 when the end-of-game
    // save failed.
    app.exec();
    return status;
}

}  // namespace vm::sim
