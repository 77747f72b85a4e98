// `vellmark-sim join`: a person's seat of a network game played without a
// window, by the steady player of net/person_table.h. Tests and benchmarks
// use it as the joining programs of a whole game.
#include <QCoreApplication>
#include <chrono>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "engine.h"
#include "journal/session.h"
#include "net/net_common.h"
#include "net/endpoint.h"
#include "net/peer.h"
#include "net/person_table.h"
#include "state/file_io.h"
#include "state/saved_game.h"

namespace vm::sim {

namespace {

// Exit status 4 is set by on_host_gone, 1 by a refusal or a failed save, and 2 by argument or
// password errors.
constexpr const char* JoinUsage =
    "usage: vellmark-sim join --name NAME [options]\n"
    "\n"
    "  --address A           the host (default 127.0.0.1)\n"
    "  --port P              its port (default 4747)\n"
    "  --name NAME           the player's name (1 to 14 characters)\n"
    "  --password-file F     the game's password: the first line of F (or the\n"
    "                        environment variable VELLMARK_PASSWORD)\n"
    "  --save FILE.sav       save the game and its journal (FILE.vmr) at its end\n"
    "  --report-dir DIR      desync reports, and the game when the host leaves\n"
    "                        (default: the working folder)\n"
    "  --think-ms MS         the person presses the turn button after MS (default 0)\n"
    "  --trade-every N       buys 100 shares before every N-th own turn (default 0: never)\n"
    "  --tamper-at-turn N    empties the seat's cash in this program's game alone\n"
    "                        before its first turn from turn N on (tries the host's\n"
    "                        repair of a game that parted from its own)\n"
    "  --drop-at-turn N      leaves without a word when asked an answer at turn N\n"
    "                        or later (tries the host's handling of a dropped player)\n"
    "  --timing              print when this program sent and took each turn\n"
    "                        input (steady clock, ns) and how long a resync took\n"
    "  --quiet               no log lines on stderr\n"
    "\n"
    "exit status: 0 the game was played to its end, 1 refused or the connection\n"
    "failed, 2 bad arguments, 4 the host left (the game is saved in the report folder).\n";

// tamper_at and drop_at are -1 when their option is not given, which switches those test
// behaviours off.
struct JoinOptions {
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = net::GamePort;
    std::string name, password_file, save, report_dir = ".";
    int think_ms = 0;
    int trade_every = 0;
    std::int64_t tamper_at = -1;
    std::int64_t drop_at = -1;
    bool quiet = false;
    bool timing = false;
    bool help = false;
};

std::string Parse(const std::vector<std::string>& args, JoinOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        auto value = [&]() -> std::string { return more ? args[++i] : std::string(); };
        // Parses the next argument within lo..hi into out. It steps i past the argument only on
        // success, so a bad value leaves out unchanged and Parse returns the message.
        auto number = [&](std::int64_t lo, std::int64_t hi, std::int64_t& out) {
            const auto v = more ? Parse_int(args[i + 1], lo, hi) : std::nullopt;
            if (!v) return false;
            out = *v;
            ++i;
            return true;
        };
        std::int64_t n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--timing") o.timing = true;
        else if (a == "--address") {
            if (std::string why = net::Read_host_address(value(), o.address); !why.empty()) return "--address: " + why;
        } else if (a == "--port") {
            if (std::string why = net::Read_port(value(), false, o.port); !why.empty()) return "--port: " + why;
        } else if (a == "--name") {
            if (std::string why = net::Read_player_name(value(), o.name); !why.empty()) return "--name: " + why;
        }
        else if (a == "--password-file") o.password_file = value();
        else if (a == "--save") o.save = value();
        else if (a == "--report-dir") o.report_dir = value();
        else if (a == "--think-ms") {
            if (!number(0, 60000, n)) return "--think-ms needs 0..60000";
            o.think_ms = static_cast<int>(n);
        } else if (a == "--trade-every") {
            if (!number(0, 1000, n)) return "--trade-every needs 0..1000";
            o.trade_every = static_cast<int>(n);
        } else if (a == "--tamper-at-turn") {
            if (!number(0, MaxJournalTurn, o.tamper_at)) return "--tamper-at-turn needs a turn";
        } else if (a == "--drop-at-turn") {
            if (!number(0, MaxJournalTurn, o.drop_at)) return "--drop-at-turn needs a turn";
        } else {
            return "unknown option '" + a + "'";
        }
    }
    // The name is required unless help was asked for.
    if (!o.help && o.name.empty()) return "--name is missing: the player's name, 1 to 14 characters";
    return {};
}

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "vellmark-sim join: %s\n", message.c_str());
    return status;
}

// Steady-clock nanoseconds, used only for the --timing lines and the resync duration; the values
// are comparable only within one run.
long long Now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int Run_join(int argc, char** argv) {
    JoinOptions o;
    if (std::string why = Parse(std::vector<std::string>(argv, argv + argc), o); !why.empty()) {
        Fail(why, 2);
        std::fputs("(vellmark-sim join --help lists the options)\n", stderr);
        return 2;
    }
    if (o.help) {
        std::fputs(JoinUsage, stdout);
        return 0;
    }
    std::string error;
    const std::optional<QString> password = Read_password(o.password_file, error);
    if (!password) return Fail(error, 2);

    int qt_argc = 1;
    char program[] = "vellmark-sim";
    char* qt_argv[] = {program, nullptr};
    QCoreApplication app(qt_argc, qt_argv);
    // Qt takes the locale of the environment; numbers are read and written
    // with a point whatever it is (the game never depends on it).
    std::setlocale(LC_NUMERIC, "C");

    PersonTable person;
    // One random object is shared by the engine, the peer and every session created in on_start.
    SeededRandom random(0);
    Engine e(random, person);
    e.options.SoundOn = false;
    // The PersonTable gets the engine so it can act on the game it is shown.
    person.engine = &e;

    net::PeerConfig config;
    config.host = o.address;
    config.port = o.port;
    config.name = o.name;
    config.password = *password;
    config.silence_ms = Scaled(config.silence_ms);
    config.report_dir = o.report_dir;
    net::Peer peer(e, random, person, config);
    // From here on the engine shows everything through the peer's table.
    e.table = &peer.table();
    auto log = [&](const std::string& line) {
        if (!o.quiet) std::fprintf(stderr, "%s: %s\n", o.name.c_str(), line.c_str());
    };
    peer.on_log = log;

    // Null until the host starts the game; the callbacks below test it before use.
    std::unique_ptr<Session> session;
    int status = 0;
    bool tampered = false;
    // The sync point at which the turn button was last pressed. {-1, -1} means none, so the next
    // chance to act is taken.
    SyncPoint pressed{-1, -1};
    std::int64_t traded_turn = -1;

    // When dropping is on and the turn has reached drop_at, the program ends with _Exit(3) and
    // sends nothing more. stderr is flushed by hand because _Exit skips the normal flushing of
    // streams.
    person.on_asked = [&] {
        if (o.drop_at >= 0 && session && session->at().turn >= o.drop_at) {
            log("leaving without a word at turn " + std::to_string(session->at().turn));
            std::fflush(stderr);
            std::_Exit(3);
        }
    };
    // A refusal ends the event loop with status 1.
    peer.on_refused = [&](const std::string& why) {
        Fail(why, 1);
        status = 1;
        QCoreApplication::quit();
    };
    // The seat declares itself ready as soon as it has joined.
    peer.on_joined = [&] { peer.Ready(true); };
    long long parted_ns = 0;
    // Each start builds a new Session, and the peer receives a non-owning pointer to it. With
    // --timing, every Turn input the session takes prints a "took-turn" line with the seat, the
    // turn and the clock.
    peer.on_start = [&]() -> Session* {
        session = std::make_unique<Session>(e, random);
        if (o.timing)
            session->taken = [&](SyncPoint at, const Input& in) {
                if (in.kind == InputKind::Turn)
                    std::printf("timing took-turn %d %lld %lld\n", in.seat, static_cast<long long>(at.turn), Now_ns());
            };
        return session.get();
    };
    // The time of the desync is kept so that the next resync can print how long the repair took.
    peer.on_desync = [&](const std::filesystem::path&) { parted_ns = Now_ns(); };
    // After a start or a take-over, pressed is cleared so the seat may press again, even at the
    // same sync point.
    peer.on_synced = [&](net::SyncReason reason) {
        log(reason == net::SyncReason::Start ? "the game begins" : "took over the host's game at turn " +
                                                                      std::to_string(session->at().turn));
        if (o.timing && reason == net::SyncReason::Resync && parted_ns > 0)
            std::printf("timing resync %.3f ms\n", (Now_ns() - parted_ns) / 1e6);
        pressed = {-1, -1};
    };
    // The person at the board: a deal now and then, then the turn button.
    auto act = [&] {
        // Nothing happens while there is no session, while it is busy, or once the game has ended
        // or the host has left. Below, the seat must also be the current one, a person's, awaiting
        // its turn, with no turn running and no quit asked.
        if (!session || session->busy() || peer.ended() || peer.host_gone()) return;
        const Game& g = e.game;
        const int seat = peer.seat();
        if (g.CurrentPlayer != seat || g.PlayerKind[seat] != Person || !g.AwaitingTurn || g.TurnRunning || g.QuitRequested)
            return;
        // on_idle may call this several times at one sync point; pressed lets only the first call
        // schedule a press.
        if (pressed == session->at()) return;
        pressed = session->at();
        const SyncPoint at = pressed;
        // at and seat are captured by value. The checks run again after the think time, so a game
        // that moved on in the meantime drops the press.
        QTimer::singleShot(Scaled(o.think_ms), &app, [&, at, seat] {
            if (!session || session->busy() || session->at() != at || e.game.CurrentPlayer != seat) return;
            const std::int64_t turn = session->at().turn;
            // With trade_every 3, turns whose half is a multiple of 3 trade: turns 0, 1, 6, 7, 12,
            // 13 and so on. traded_turn allows one trade per turn. After the trade the function
            // returns without pressing the turn button.
            if (o.trade_every > 0 && traded_turn != turn && (turn / 2) % o.trade_every == 0) {
                traded_turn = turn;
                Apply_input(e, Input{seat, InputKind::Stock_trade, {static_cast<std::int64_t>(1 + turn % Companies), 1, 100}, {}});
                return;
            }
            if (o.timing) std::printf("timing sent-turn %d %lld %lld\n", seat, static_cast<long long>(turn), Now_ns());
            // The seat's cash gone in this program's game alone, just before
            // its turn: the host may then ask what this game does not.
            if (o.tamper_at >= 0 && !tampered && turn >= o.tamper_at) {
                // The tampered flag limits tampering to the first turn at or after tamper_at.
                tampered = true;
                e.game.Cash[seat] = Money();
                log("tampered with this program's game at turn " + std::to_string(turn));
            }
            Apply_input(e, Input{seat, InputKind::Turn, {}, {}});
        });
    };
    peer.on_idle = act;
    // After a refusal, the press mark is cleared and act is tried again after a scaled 100 ms. The
    // added 1 keeps the delay at least 1 ms when scaled.
    peer.on_notice = [&](net::NoticeKind kind, const std::string&) {
        if (kind == net::NoticeKind::Refusal) {
            pressed = {-1, -1};
            QTimer::singleShot(Scaled(100) + 1, &app, act);
        }
    };
    // At the end the same save, journal close and .vmr write are done as in the host command. The
    // seat then leaves and quits after a short scaled delay, so its leaving can be sent.
    peer.on_game_over = [&] {
        if (!o.save.empty()) {
            std::filesystem::path target = Make_path(Saved_game_path(o.save));
            std::error_code ec;
            if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
            if (const SaveResult saved = Save_game(e, target); !saved) {
                Fail(saved.message, 1);
                status = 1;
            }
            session->Saved();
        }
        session->Close_journal();
        if (!o.save.empty()) {
            std::filesystem::path journal = Make_path(Saved_game_path(o.save));
            journal.replace_extension(".vmr");
            Write_file_safely(journal, session->journal_text());
        }
        log("the game has ended after " + std::to_string(session->at().turn) + " turns; " +
            std::to_string(peer.bytes_received()) + " bytes received; " + std::to_string(peer.desyncs()) + " desyncs, " +
            std::to_string(peer.resyncs()) + " resyncs");
        peer.Leave();
        QTimer::singleShot(Scaled(200) + 20, &app, [] { QCoreApplication::quit(); });
    };
    // The host left: the message is printed and the loop ends with status 4.
    peer.on_host_gone = [&](const std::filesystem::path&, const std::string& message) {
        std::fprintf(stderr, "vellmark-sim join: %s\n", message.c_str());
        status = 4;
        QCoreApplication::quit();
    };
    // Connect only begins the connection; the callbacks above drive the whole game from inside
    // app.exec().
    peer.Connect();
    app.exec();
    return status;
}

}  // namespace vm::sim
