// The network game's figures, on this machine over loopback: three programs
// (`vellmark-sim host` with one computer seat, two `vellmark-sim join`
// persons) play whole games; from their own reports it prints
//   - the bytes the host sends each peer per turn (the games sent whole at
//     the start left out, and shown apart);
//   - the time from a person's turn button to the moment every peer's game
//     takes that input (steady clock, the same on every program);
//   - the time a peer whose game parted from the host's takes to be back in
//     step (report written, the host's game received and taken over).
// usage: vellmark_net_bench [GAMES]   (default 3; VELLMARK_TIME_SCALE 0.01 unless set)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// One child program: its process and all of its standard output read so far, which is what the
// reports are parsed from.
struct Run {
    QProcess process;
    QByteArray out;
};

// Standard output and error are kept apart so that only standard output's lines are matched. The
// process is started but not waited for; the caller owns the returned run.
std::unique_ptr<Run> Start(const QStringList& args) {
    auto r = std::make_unique<Run>();
    r->process.setProcessChannelMode(QProcess::SeparateChannels);
    r->process.start(QStringLiteral(VELLMARK_SIM), args);
    return r;
}

// Polls until every run has exited (true) or `ms` milliseconds have passed (false, with the
// programs left running). Each pass appends new standard output; standard error is read and thrown
// away.
bool Wait(const std::vector<Run*>& runs, int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        bool all = true;
        for (Run* r : runs) {
            r->out += r->process.readAllStandardOutput();
            r->process.readAllStandardError();
            all = all && r->process.state() == QProcess::NotRunning;
        }
        if (all) {
            // A last read after all have exited picks up output that arrived after the previous
            // pass.
            for (Run* r : runs) r->out += r->process.readAllStandardOutput();
            return true;
        }
        if (t.elapsed() > ms) return false;
        // Lets the event loop see exits and new output, then waits at most 5 ms on each run, so
        // one pass takes only a few tens of milliseconds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (Run* r : runs) r->process.waitForReadyRead(5);
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Set before any program starts so every child inherits it; a value already set is kept.
    if (!qEnvironmentVariableIsSet("VELLMARK_TIME_SCALE")) qputenv("VELLMARK_TIME_SCALE", "0.01");
    // A non-numeric or non-positive argument gives at least one game.
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<double> latencies, per_turn, start_bytes, resyncs;
    for (int game = 0; game < games; ++game) {
        QTemporaryDir dir;
        // Each seed is played twice in the same report directory: first untouched, for bytes and
        // latency; then with Cy altering its game at turn 40, for the resync times only.
        for (bool tamper : {false, true}) {
            // Port 0 lets the host choose a free port, which is then read from its output.
            auto host = Start({QStringLiteral("host"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--address"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("--seats"), QStringLiteral("Ann:remote,Bo:computer,Cy:remote"),
                               QStringLiteral("--type"), QStringLiteral("2"), QStringLiteral("--target"), QStringLiteral("100000000"),
                               QStringLiteral("--seed"), QString::number(100 + game), QStringLiteral("--quiet")});
            QString port;
            QElapsedTimer t;
            t.start();
            // Polls the host's output for up to 20 s until a "port N" line appears.
            while (port.isEmpty() && t.elapsed() < 20000) {
                host->process.waitForReadyRead(100);
                host->out += host->process.readAllStandardOutput();
                port = QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromUtf8(host->out)).captured(1);
            }
            if (port.isEmpty()) {
                std::fprintf(stderr, "the host did not start\n");
                return 1;
            }
            QStringList common{QStringLiteral("--port"), port, QStringLiteral("--timing"), QStringLiteral("--quiet"),
                               QStringLiteral("--report-dir"), dir.path()};
            auto ann = Start(QStringList{QStringLiteral("join"), QStringLiteral("--name"), QStringLiteral("Ann")} + common);
            QStringList cy_args = QStringList{QStringLiteral("join"), QStringLiteral("--name"), QStringLiteral("Cy")} + common;
            if (tamper) cy_args << QStringLiteral("--tamper-at-turn") << QStringLiteral("40");
            auto cy = Start(cy_args);
            // All three programs must end within 300 s, or the run stops with an error.
            if (!Wait({host.get(), ann.get(), cy.get()}, 300000)) {
                std::fprintf(stderr, "a game did not end in time\n");
                return 1;
            }
            if (tamper) {
                for (const QRegularExpressionMatch& m :
                     QRegularExpression(QStringLiteral("timing resync ([0-9.]+) ms")).globalMatch(QString::fromUtf8(cy->out)))
                    resyncs.push_back(m.captured(1).toDouble());
                // The tampered pass adds only resync times, never bytes or latencies.
                continue;
            }
            const QRegularExpressionMatch end = QRegularExpression(
                QStringLiteral("after (\\d+) turns; (\\d+) bytes sent to the players in (\\d+) messages, (\\d+) of them"))
                                                    .match(QString::fromUtf8(host->out));
            if (end.hasMatch()) {
                const double turns = end.captured(1).toDouble();
                const double bytes = end.captured(2).toDouble(), whole = end.captured(4).toDouble();
                // The games sent whole are taken off, then the rest is split per turn and between
                // the two peers. Example: 1,000,000 bytes, 200,000 of them whole games, over 400
                // turns give 1,000 bytes per turn to each peer.
                per_turn.push_back((bytes - whole) / turns / 2);
                start_bytes.push_back(whole / 2);
            }
            // Sent by one peer, taken by both: the latest of the two.
            std::map<std::tuple<int, long long>, long long> sent;
            // Both maps are keyed by the first two numbers of a timing line; the third is a
            // steady-clock time in nanoseconds, since the differences are divided by 1e6 to give
            // milliseconds.
            std::map<std::tuple<int, long long>, std::vector<long long>> took;
            for (Run* r : {ann.get(), cy.get()}) {
                const QString text = QString::fromUtf8(r->out);
                for (const QRegularExpressionMatch& m :
                     QRegularExpression(QStringLiteral("timing sent-turn (\\d+) (\\d+) (\\d+)")).globalMatch(text))
                    sent[{m.captured(1).toInt(), m.captured(2).toLongLong()}] = m.captured(3).toLongLong();
                for (const QRegularExpressionMatch& m :
                     QRegularExpression(QStringLiteral("timing took-turn (\\d+) (\\d+) (\\d+)")).globalMatch(text))
                    took[{m.captured(1).toInt(), m.captured(2).toLongLong()}].push_back(m.captured(3).toLongLong());
            }
            for (const auto& [key, at] : sent) {
                const auto it = took.find(key);
                // Inputs that fewer than two peers report taking are left out, so each latency
                // runs to the later of the two.
                if (it == took.end() || it->second.size() < 2) continue;
                latencies.push_back((*std::max_element(it->second.begin(), it->second.end()) - at) / 1e6);
            }
        }
    }
    std::printf("network game on loopback, %d games of 3 programs (2 persons, 1 computer):\n", games);
    std::printf("  bytes per turn to each peer:           median %.0f (the game sent whole at the start: %.0f bytes)\n",
                Percentile(per_turn, 0.5), Percentile(start_bytes, 0.5));
    std::printf("  turn button to every peer's game:      median %.3f ms, 95th percentile %.3f ms (%zu turns)\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.95), latencies.size());
    // The median of an empty list prints as 0, with a count of 0 beside it.
    std::printf("  a parted game back in step (resync):   median %.3f ms (%zu resyncs)\n", Percentile(resyncs, 0.5), resyncs.size());
    return 0;
}
