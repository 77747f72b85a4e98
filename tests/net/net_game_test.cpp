// Whole network games on loopback: `vellmark-sim host` with computer seats
// and `vellmark-sim join` programs for the persons, each its own process;
// and a program of the test's own that breaks the rules. Every wait is
// bounded; the delays run on VELLMARK_TIME_SCALE (the test sets 0.01).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/connection.h"
#include "net/password.h"
#include "net/protocol.h"
#include "support/comma_locale.h"

namespace vm::net {
namespace {

constexpr int WaitMs = 60000;

// Runs the event loop until `done` or the time is up.
bool Wait_until(const std::function<bool()>& done, int ms = WaitMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QByteArray Read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One program of the game: its output kept, merged.
class Program {
public:
    explicit Program(const QStringList& args, const QProcessEnvironment& more = {}) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& key : more.keys()) env.insert(key, more.value(key));
        if (!env.contains(QStringLiteral("VELLMARK_TIME_SCALE"))) env.insert(QStringLiteral("VELLMARK_TIME_SCALE"), QStringLiteral("0.01"));
        process_.setProcessEnvironment(env);
        QObject::connect(&process_, &QProcess::readyRead, [this] { output_ += process_.readAll(); });
        process_.start(QStringLiteral(VELLMARK_SIM), args);
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // The output so far (the log lines of the host or the player).
    QString output() {
        output_ += process_.readAll();
        return QString::fromUtf8(output_);
    }
    bool Says(const QString& text) { return output().contains(text); }
    bool Wait_for(const QString& text, int ms = WaitMs) {
        return Wait_until([&] { return Says(text); }, ms);
    }
    bool Wait_finished(int ms = WaitMs) {
        return Wait_until([&] { return process_.state() == QProcess::NotRunning; }, ms);
    }
    int exit_code() const { return process_.exitCode(); }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray output_;
};

class NetGame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // The host of "Ann:remote,Bo:computer,Cy:remote", first to $100,000,000.
    std::unique_ptr<Program> Start_host(const QStringList& more = {}, const QProcessEnvironment& env = {}) {
        QStringList args{QStringLiteral("host"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--address"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--seats"), QStringLiteral("Ann:remote,Bo:computer,Cy:remote"),
                         QStringLiteral("--type"), QStringLiteral("2"), QStringLiteral("--target"), QStringLiteral("100000000"),
                         QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--save"), Path(QStringLiteral("host.sav"))};
        args << more;
        auto host = std::make_unique<Program>(args, env);
        EXPECT_TRUE(host->Wait_for(QStringLiteral("port "), 20000)) << host->output().toStdString();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("port (\\d+)")).match(host->output());
        port_ = m.hasMatch() ? m.captured(1) : QString();
        return host;
    }

    std::unique_ptr<Program> Join(const QString& name, const QStringList& more = {}, const QProcessEnvironment& env = {}) {
        QStringList args{QStringLiteral("join"), QStringLiteral("--port"), port_, QStringLiteral("--name"), name,
                         QStringLiteral("--report-dir"), Path(QStringLiteral("reports-") + name)};
        args << more;
        return std::make_unique<Program>(args, env);
    }

    QStringList Save(const QString& name) const { return {QStringLiteral("--save"), Path(name + QStringLiteral(".sav"))}; }

    // Every program's final saved game is the host's, byte for byte, and
    // each journal replays to it.
    void Expect_same_game(const QStringList& names) {
        const QByteArray host = Read_file(Path(QStringLiteral("host.sav")));
        ASSERT_FALSE(host.isEmpty());
        for (const QString& name : names) {
            const QString sav = Path(name + QStringLiteral(".sav"));
            EXPECT_EQ(Read_file(sav), host) << name.toStdString() << "'s saved game differs from the host's";
        }
        for (const QString& name : QStringList{QStringLiteral("host")} + names) {
            const QString replayed = Path(name + QStringLiteral("-replayed.sav"));
            Program replay({QStringLiteral("replay"), Path(name + QStringLiteral(".vmr")), QStringLiteral("--save"), replayed});
            ASSERT_TRUE(replay.Wait_finished());
            EXPECT_EQ(replay.exit_code(), 0) << name.toStdString() << ": " << replay.output().toStdString();
            EXPECT_EQ(Read_file(replayed), host) << name.toStdString() << "'s journal does not replay to the final game";
        }
    }

    // An honest game: no program's game parted from the host's, none was sent
    // the game again, and every journal is the host's, line for line.
    void Expect_in_step(Program& host, const QStringList& names) {
        EXPECT_TRUE(host.Says(QStringLiteral("; 0 desyncs reported, 0 games sent again"))) << host.output().toStdString();
        const QList<QByteArray> host_lines = Read_file(Path(QStringLiteral("host.vmr"))).split('\n');
        ASSERT_GT(host_lines.size(), 10);
        for (const QString& name : names) {
            const QList<QByteArray> lines = Read_file(Path(name + QStringLiteral(".vmr"))).split('\n');
            for (int i = 0; i < std::min(lines.size(), host_lines.size()); ++i)
                ASSERT_EQ(lines[i].toStdString(), host_lines[i].toStdString()) << name.toStdString() << "'s journal, line " << i + 1;
            EXPECT_EQ(lines.size(), host_lines.size()) << name.toStdString();
        }
    }

    QTemporaryDir dir_;
    QString port_;
};

TEST_F(NetGame, ThreeProgramsPlayAWholeGameToTheSameEnd) {
    auto host = Start_host();
    auto ann = Join(QStringLiteral("Ann"), Save(QStringLiteral("Ann")) << QStringLiteral("--trade-every") << QStringLiteral("3"));
    auto cy = Join(QStringLiteral("Cy"), Save(QStringLiteral("Cy")));
    ASSERT_TRUE(host->Wait_finished()) << host->output().toStdString();
    ASSERT_TRUE(ann->Wait_finished()) << ann->output().toStdString();
    ASSERT_TRUE(cy->Wait_finished()) << cy->output().toStdString();
    EXPECT_EQ(host->exit_code(), 0) << host->output().toStdString();
    EXPECT_EQ(ann->exit_code(), 0) << ann->output().toStdString();
    EXPECT_EQ(cy->exit_code(), 0) << cy->output().toStdString();
    EXPECT_TRUE(host->Says(QStringLiteral("the game has ended")));
    // The persons' own inputs went through the host: the shares Ann bought are in every journal.
    EXPECT_TRUE(Read_file(Path(QStringLiteral("Cy.vmr"))).contains(" 1 trade "));
    EXPECT_FALSE(host->Says(QStringLiteral("parted"))) << host->output().toStdString();
    for (Program* p : {ann.get(), cy.get()})
        EXPECT_TRUE(p->Says(QStringLiteral("0 desyncs, 0 resyncs"))) << p->output().toStdString();
    Expect_in_step(*host, {QStringLiteral("Ann"), QStringLiteral("Cy")});
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
    // The journals themselves are one text.
    EXPECT_EQ(Read_file(Path(QStringLiteral("Ann.vmr"))), Read_file(Path(QStringLiteral("host.vmr"))));
    EXPECT_EQ(Read_file(Path(QStringLiteral("Cy.vmr"))), Read_file(Path(QStringLiteral("host.vmr"))));
}

// A host whose locale writes decimals with a comma and players in the "C"
// locale and in that one play one game in lockstep.
TEST_F(NetGame, ProgramsInDifferentLocalesPlayInLockstep) {
    const std::string made = vm::testing::Make_comma_locale(Path(QStringLiteral("locales")).toStdString());
    ASSERT_EQ(made, "");
    QProcessEnvironment comma;
    comma.insert(QStringLiteral("LOCPATH"), Path(QStringLiteral("locales")));
    comma.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(vm::testing::CommaLocale));
    QProcessEnvironment plain;
    plain.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    auto host = Start_host({}, comma);
    auto ann = Join(QStringLiteral("Ann"), Save(QStringLiteral("Ann")) << QStringLiteral("--trade-every") << QStringLiteral("3"), plain);
    auto cy = Join(QStringLiteral("Cy"), Save(QStringLiteral("Cy")), comma);
    ASSERT_TRUE(host->Wait_finished()) << host->output().toStdString();
    ASSERT_TRUE(ann->Wait_finished()) << ann->output().toStdString();
    ASSERT_TRUE(cy->Wait_finished()) << cy->output().toStdString();
    EXPECT_EQ(host->exit_code(), 0) << host->output().toStdString();
    for (Program* p : {ann.get(), cy.get()}) {
        EXPECT_EQ(p->exit_code(), 0) << p->output().toStdString();
        EXPECT_TRUE(p->Says(QStringLiteral("0 desyncs, 0 resyncs"))) << p->output().toStdString();
    }
    // Bo, the computer, played its turns (its stake in shares is where the locale once came in).
    EXPECT_TRUE(Read_file(Path(QStringLiteral("host.vmr"))).contains(" 2 computer"));
    Expect_in_step(*host, {QStringLiteral("Ann"), QStringLiteral("Cy")});
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
}

// Three remote persons and a computer: the fourth seat, which the players
// dialog opens empty, is set up as a person fills it in, and three players
// join.
TEST_F(NetGame, TheHostSeatsAFourthRemotePerson) {
    Program host({QStringLiteral("host"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--address"),
                  QStringLiteral("127.0.0.1"), QStringLiteral("--seats"), QStringLiteral("Ann:remote,Bo:computer,Cy:remote,Di:remote")});
    ASSERT_TRUE(host.Wait_for(QStringLiteral("port "), 20000)) << host.output().toStdString();
    port_ = QRegularExpression(QStringLiteral("port (\\d+)")).match(host.output()).captured(1);
    auto di = Join(QStringLiteral("Di"));
    ASSERT_TRUE(host.Wait_for(QStringLiteral("Di joined from"))) << host.output().toStdString();
    EXPECT_TRUE(host.Says(QStringLiteral("for seat 4"))) << host.output().toStdString();
}

// How a player's program goes: it leaves (its connection closes), or it
// stops and says nothing more while its socket stays open (a program hung,
// a machine gone): the host finds that out from the keep-alive's silence.
enum class Going { Leaves, FallsSilent };

class NetGameDrop : public NetGame, public ::testing::WithParamInterface<Going> {};

TEST_P(NetGameDrop, APlayerWhoDropsMidTurnGetsTheSeatBackOnReturning) {
    const bool silent = GetParam() == Going::FallsSilent;
    auto host = Start_host();
    auto ann = Join(QStringLiteral("Ann"), silent ? QStringList{QStringLiteral("--think-ms"), QStringLiteral("2000")}
                                                  : QStringList{QStringLiteral("--drop-at-turn"), QStringLiteral("6")});
    auto cy = Join(QStringLiteral("Cy"), Save(QStringLiteral("Cy")) << QStringLiteral("--think-ms") << QStringLiteral("3000"));
    if (silent) {
        // Ann's program stops in the middle of the game; its connection stays open.
        ASSERT_TRUE(host->Wait_for(QStringLiteral("the game begins"))) << host->output().toStdString();
        Wait_until([] { return false; }, 500);  // some turns are played
        ASSERT_EQ(::kill(static_cast<pid_t>(ann->process().processId()), SIGSTOP), 0);
        // Found within the silence time (2 s at the least): the keep-alive's, not the
        // system's hours of TCP time-out.
        ASSERT_TRUE(host->Wait_for(QStringLiteral("Ann dropped (not heard from for "), 20000)) << host->output().toStdString();
        EXPECT_TRUE(host->Says(QStringLiteral("Ann dropped (not heard from for 2 s)")) ||
                    host->Says(QStringLiteral("Ann dropped (not heard from for 3 s)")))
            << host->output().toStdString();
    } else {
        // Ann's program leaves in the middle of a turn, while the host waits for her answer.
        ASSERT_TRUE(ann->Wait_finished()) << ann->output().toStdString();
        EXPECT_EQ(ann->exit_code(), 3);
        EXPECT_TRUE(host->Wait_for(QStringLiteral("Ann dropped (the connection closed)"))) << host->output().toStdString();
    }
    ASSERT_TRUE(host->Wait_for(QStringLiteral("the computer plays seat 1"))) << host->output().toStdString();
    ann.reset();  // a stopped program is killed
    // The game went on meanwhile; Ann comes back and plays her seat again.
    auto back = Join(QStringLiteral("Ann"), Save(QStringLiteral("Ann")));
    ASSERT_TRUE(host->Wait_for(QStringLiteral("seat 1 goes back to Ann"))) << host->output().toStdString();
    ASSERT_TRUE(host->Wait_finished()) << host->output().toStdString();
    ASSERT_TRUE(back->Wait_finished()) << back->output().toStdString();
    ASSERT_TRUE(cy->Wait_finished()) << cy->output().toStdString();
    EXPECT_EQ(back->exit_code(), 0) << back->output().toStdString();
    EXPECT_EQ(cy->exit_code(), 0) << cy->output().toStdString();
    const QByteArray journal = Read_file(Path(QStringLiteral("host.vmr")));
    EXPECT_TRUE(journal.contains(" 1 seat-player 2\n")) << "the computer took the seat";
    EXPECT_TRUE(journal.contains(" 1 seat-player 1\n")) << "the seat was handed back";
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
}

// Ann's program stops for longer than the host's patience and goes on: the
// host has let her connection go, so she is not told the host left but
// comes back by herself with her seat's token, and the game ends the same
// everywhere.
TEST_F(NetGame, APlayerWhoseConnectionWasLetGoReconnectsByItself) {
    auto host = Start_host();
    auto ann = Join(QStringLiteral("Ann"), Save(QStringLiteral("Ann")) << QStringLiteral("--think-ms") << QStringLiteral("2000"));
    auto cy = Join(QStringLiteral("Cy"), Save(QStringLiteral("Cy")) << QStringLiteral("--think-ms") << QStringLiteral("2000"));
    ASSERT_TRUE(host->Wait_for(QStringLiteral("the game begins"))) << host->output().toStdString();
    Wait_until([] { return false; }, 300);
    ASSERT_EQ(::kill(static_cast<pid_t>(ann->process().processId()), SIGSTOP), 0);
    ASSERT_TRUE(host->Wait_for(QStringLiteral("Ann dropped (not heard from for "), 20000)) << host->output().toStdString();
    Wait_until([] { return false; }, 1000);
    ASSERT_EQ(::kill(static_cast<pid_t>(ann->process().processId()), SIGCONT), 0);
    ASSERT_TRUE(ann->Wait_for(QStringLiteral("reconnecting"), 20000)) << ann->output().toStdString();
    ASSERT_TRUE(host->Wait_for(QStringLiteral("Ann is back from"), 20000)) << host->output().toStdString();
    ASSERT_TRUE(host->Wait_finished()) << host->output().toStdString();
    ASSERT_TRUE(ann->Wait_finished()) << ann->output().toStdString();
    ASSERT_TRUE(cy->Wait_finished()) << cy->output().toStdString();
    EXPECT_EQ(ann->exit_code(), 0) << ann->output().toStdString();
    EXPECT_FALSE(ann->Says(QStringLiteral("The host has"))) << ann->output().toStdString();
    EXPECT_TRUE(cy->Says(QStringLiteral("0 desyncs, 0 resyncs"))) << cy->output().toStdString();
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
}

INSTANTIATE_TEST_SUITE_P(Ways, NetGameDrop, ::testing::Values(Going::Leaves, Going::FallsSilent),
                         [](const ::testing::TestParamInfo<Going>& i) {
                             return i.param == Going::Leaves ? "Leaves" : "FallsSilent";
                         });

// Cy's game alone loses the seat's cash just before one of its turns.
struct Parting {
    const char* turn;   // --tamper-at-turn
    const char* found;  // how Cy's program finds out
};

class NetGameParting : public NetGame, public ::testing::WithParamInterface<Parting> {};

TEST_P(NetGameParting, AGameThatPartsFromTheHostsIsReportedAndHealed) {
    const Parting& p = GetParam();
    auto host = Start_host();
    auto ann = Join(QStringLiteral("Ann"), Save(QStringLiteral("Ann")));
    auto cy = Join(QStringLiteral("Cy"), Save(QStringLiteral("Cy")) << QStringLiteral("--tamper-at-turn") << QString::fromLatin1(p.turn));
    ASSERT_TRUE(cy->Wait_for(QStringLiteral("tampered"))) << cy->output().toStdString();
    ASSERT_TRUE(cy->Wait_for(QStringLiteral("in step with the host"))) << cy->output().toStdString();
    ASSERT_TRUE(host->Wait_finished()) << host->output().toStdString();
    ASSERT_TRUE(ann->Wait_finished());
    ASSERT_TRUE(cy->Wait_finished());
    // Found in the very turn that followed, not later.
    const QRegularExpressionMatch tampered = QRegularExpression(QStringLiteral("tampered with this program's game at turn (\\d+)")).match(cy->output());
    const QRegularExpressionMatch parted = QRegularExpression(QStringLiteral("parted from the host´s at turn (\\d+): ([^;]*)")).match(cy->output());
    ASSERT_TRUE(tampered.hasMatch() && parted.hasMatch()) << cy->output().toStdString();
    EXPECT_EQ(parted.captured(1).toInt(), tampered.captured(1).toInt() + 1);
    EXPECT_TRUE(parted.captured(2).contains(QString::fromUtf8(p.found))) << parted.captured(2).toStdString();
    EXPECT_TRUE(host->Says(QStringLiteral("Cy´s game differs from the host´s")));
    // The report: Cy's game and journal as they stood.
    const QStringList report = QDir(Path(QStringLiteral("reports-Cy"))).entryList(QDir::Files);
    EXPECT_EQ(report.filter(QStringLiteral(".sav")).size(), 1) << report.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(report.filter(QStringLiteral(".vmr")).size(), 1);
    EXPECT_FALSE(ann->Says(QStringLiteral("parted"))) << "the others play on untouched";
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
}

INSTANTIATE_TEST_SUITE_P(
    Heals, NetGameParting,
    ::testing::Values(
        // In the middle of Cy's turn: the host asks for a site Cy's game cannot pay.
        Parting{"10", "which this game has not asked"},
        // At the end of a turn: the signatures differ.
        Parting{"14", "differs from the host"}));

class NetGameHostGone : public NetGame, public ::testing::WithParamInterface<Going> {};

TEST_P(NetGameHostGone, WhenTheHostGoesEveryPlayerSavesTheGameAndItCanBeHostedAgain) {
    const bool silent = GetParam() == Going::FallsSilent;
    auto host = Start_host();
    auto ann = Join(QStringLiteral("Ann"), {QStringLiteral("--think-ms"), QStringLiteral("5000")});
    auto cy = Join(QStringLiteral("Cy"));
    ASSERT_TRUE(host->Wait_for(QStringLiteral("the game begins")));
    Wait_until([] { return false; }, 500);  // some turns are played
    if (silent) ASSERT_EQ(::kill(static_cast<pid_t>(host->process().processId()), SIGSTOP), 0);
    else host->process().kill();
    ASSERT_TRUE(ann->Wait_finished()) << ann->output().toStdString();
    ASSERT_TRUE(cy->Wait_finished()) << cy->output().toStdString();
    host.reset();
    EXPECT_EQ(ann->exit_code(), 4) << ann->output().toStdString();
    EXPECT_EQ(cy->exit_code(), 4) << cy->output().toStdString();
    EXPECT_TRUE(ann->Says(silent ? QStringLiteral("The host has stopped answering.") : QStringLiteral("The host has left the game.")))
        << ann->output().toStdString();
    // The message names both ways to host it again.
    EXPECT_TRUE(ann->Says(QStringLiteral("hosts it again from that file: Network game..., Host, \"Host a saved game...\" "
                                         "(or vellmark-sim host --load ")))
        << ann->output().toStdString();
    // Each kept the game as far as the host's order reached it (the last
    // messages of a host that is killed may reach one player and not the
    // other), and its journal replays to it.
    const QString saved = Path(QStringLiteral("reports-Ann/Ann-network-game.sav"));
    for (const QString& name : {QStringLiteral("Ann"), QStringLiteral("Cy")}) {
        const QString base = Path(QStringLiteral("reports-%1/%1-network-game").arg(name));
        const QByteArray game = Read_file(base + QStringLiteral(".sav"));
        ASSERT_FALSE(game.isEmpty()) << name.toStdString();
        Program replay({QStringLiteral("replay"), base + QStringLiteral(".vmr"), QStringLiteral("--save"),
                        Path(name + QStringLiteral("-kept-replayed.sav"))});
        ASSERT_TRUE(replay.Wait_finished());
        EXPECT_EQ(replay.exit_code(), 0) << replay.output().toStdString();
        EXPECT_EQ(Read_file(Path(name + QStringLiteral("-kept-replayed.sav"))), game) << name.toStdString();
    }
    // Ann hosts it again from her file; the same players play it to its end.
    auto again = std::make_unique<Program>(QStringList{QStringLiteral("host"), QStringLiteral("--port"), QStringLiteral("0"),
                                                       QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--load"),
                                                       saved, QStringLiteral("--save"), Path(QStringLiteral("host.sav"))});
    ASSERT_TRUE(again->Wait_for(QStringLiteral("port "), 20000)) << again->output().toStdString();
    port_ = QRegularExpression(QStringLiteral("port (\\d+)")).match(again->output()).captured(1);
    auto ann2 = Join(QStringLiteral("Ann"), Save(QStringLiteral("Ann")));
    auto cy2 = Join(QStringLiteral("Cy"), Save(QStringLiteral("Cy")));
    ASSERT_TRUE(again->Wait_finished()) << again->output().toStdString();
    ASSERT_TRUE(ann2->Wait_finished());
    ASSERT_TRUE(cy2->Wait_finished());
    EXPECT_EQ(again->exit_code(), 0) << again->output().toStdString();
    // The journal goes on from the one the game was saved with: the whole game replays.
    EXPECT_TRUE(Read_file(Path(QStringLiteral("host.vmr"))).startsWith(Read_file(Path(QStringLiteral("reports-Ann/Ann-network-game.vmr"))).left(2000)));
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
}

INSTANTIATE_TEST_SUITE_P(Ways, NetGameHostGone, ::testing::Values(Going::Leaves, Going::FallsSilent),
                         [](const ::testing::TestParamInfo<Going>& i) {
                             return i.param == Going::Leaves ? "IsKilled" : "FallsSilent";
                         });

// ---- a program of the test's own that breaks the rules ----

class RawPeer {
public:
    // `from`: the loopback address it connects from (127.0.0.x).
    explicit RawPeer(quint16 port, const QString& from = {}) {
        auto* socket = new QTcpSocket;
        if (!from.isEmpty()) socket->bind(QHostAddress(from));
        conn_ = std::make_unique<Connection>(socket, MaxHostFrame);
        conn_->on_message = [this](const Message& m) { got.push_back(m); };
        conn_->on_closed = [this] { closed = true; };
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        Wait_until([&] { return socket->state() == QAbstractSocket::ConnectedState || closed; }, 10000);
    }
    void Send(const Message& m) { conn_->Send(m); }
    void Send_raw(const QByteArray& bytes) { conn_->socket()->write(bytes); }
    const Message* Wait_for(Type type, int ms = 20000) {
        std::size_t seen = 0;
        const Message* found = nullptr;
        Wait_until([&] {
            for (; seen < got.size(); ++seen)
                if (got[seen].type == type) {
                    found = &got[seen];
                    return true;
                }
            return closed;
        }, ms);
        return found;
    }
    // Greets and joins as `name`, with `password` (empty: none asked).
    const Message* Join(const std::string& name, const QString& password = {}) {
        Message hello;
        hello.type = Type::Hello;
        hello.program = "test";
        Send(hello);
        const Message* ch = Wait_for(Type::Challenge);
        if (!ch) return nullptr;
        Message join;
        join.type = Type::Join;
        join.name = name;
        if (ch->password) join.proof = Password_proof(Password_hash(password, ch->salt), ch->nonce, name);
        Send(join);
        Wait_until([&] {
            for (const Message& m : got)
                if (m.type == Type::Welcome || m.type == Type::Refused) return true;
            return closed;
        }, 20000);
        for (const Message& m : got)
            if (m.type == Type::Welcome || m.type == Type::Refused) return &m;
        return nullptr;
    }
    // The texts of the Refused messages it got.
    std::vector<std::string> refusals() const {
        std::vector<std::string> out;
        for (const Message& m : got)
            if (m.type == Type::Refused) out.push_back(m.text);
        return out;
    }
    std::vector<Message> got;
    bool closed = false;

private:
    std::unique_ptr<Connection> conn_;
};

// Ann's program leaves while the host waits for her answer and she is back at
// once, long before the computer would take her seat: the question takes its
// plain answer, she gets the game at the next point between inputs and plays
// it to the same end as everyone.
TEST_F(NetGame, APlayerBackAtOnceAfterADropGetsTheGameAndEveryonePlaysOn) {
    auto host = Start_host({QStringLiteral("--drop-seconds"), QStringLiteral("3600")});
    auto ann = Join(QStringLiteral("Ann"), {QStringLiteral("--drop-at-turn"), QStringLiteral("6")});
    auto cy = Join(QStringLiteral("Cy"), Save(QStringLiteral("Cy")));
    ASSERT_TRUE(ann->Wait_finished()) << ann->output().toStdString();
    EXPECT_EQ(ann->exit_code(), 3);
    ASSERT_TRUE(host->Wait_for(QStringLiteral("Ann dropped (the connection closed)"))) << host->output().toStdString();
    // Somebody else who types her name does not get her seat: only her program's token does.
    {
        RawPeer thief(static_cast<quint16>(port_.toUInt()));
        const Message* answer = thief.Join("Ann");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->type, Type::Refused);
        EXPECT_NE(answer->text.find("is kept for the player who had it"), std::string::npos) << answer->text;
    }
    auto back = Join(QStringLiteral("Ann"), Save(QStringLiteral("Ann")));
    ASSERT_TRUE(host->Wait_for(QStringLiteral("Ann is back from"))) << host->output().toStdString();
    ASSERT_TRUE(host->Wait_finished()) << host->output().toStdString();
    ASSERT_TRUE(back->Wait_finished()) << back->output().toStdString();
    ASSERT_TRUE(cy->Wait_finished()) << cy->output().toStdString();
    EXPECT_EQ(host->exit_code(), 0) << host->output().toStdString();
    EXPECT_EQ(back->exit_code(), 0) << back->output().toStdString();
    EXPECT_EQ(cy->exit_code(), 0) << cy->output().toStdString();
    EXPECT_FALSE(host->Says(QStringLiteral("the computer plays seat 1")));
    EXPECT_TRUE(cy->Says(QStringLiteral("0 desyncs, 0 resyncs"))) << cy->output().toStdString();
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
}

TEST_F(NetGame, TheHostRefusesAWrongPasswordABrokenMessageAndAnInputForAnotherSeat) {
    const QString password = QStringLiteral("correct horse");
    QFile file(Path(QStringLiteral("password.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(password.toUtf8() + "\n");
    file.close();
    auto host = Start_host({QStringLiteral("--password-file"), Path(QStringLiteral("password.txt"))});
    const quint16 port = static_cast<quint16>(port_.toUInt());

    // A wrong password: refused, logged without the password, and the seat stays free.
    {
        RawPeer wrong(port);
        const Message* answer = wrong.Join("Ann", QStringLiteral("battery staple"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->type, Type::Refused);
        EXPECT_EQ(answer->text, "Wrong password.");
        EXPECT_TRUE(Wait_until([&] { return wrong.closed; }, 10000));
        EXPECT_TRUE(host->Wait_for(QStringLiteral("refused Ann at 127.0.0.1")));
    }
    // A malformed message and an oversized frame: the connection closes, the host logs it.
    {
        RawPeer broken(port);
        Message hello;
        hello.type = Type::Hello;
        broken.Send(hello);
        ASSERT_NE(broken.Wait_for(Type::Challenge), nullptr);
        broken.Send_raw(QByteArray::fromHex("00000003" "0dffff"));  // a chat line whose text runs past the frame
        EXPECT_TRUE(Wait_until([&] { return broken.closed; }, 10000));
        EXPECT_TRUE(host->Wait_for(QStringLiteral("refused a malformed message")));
        RawPeer huge(port);
        huge.Send_raw(QByteArray::fromHex("7fffffff") + QByteArray(64, 'x'));
        EXPECT_TRUE(Wait_until([&] { return huge.closed; }, 10000));
        EXPECT_TRUE(host->Wait_for(QStringLiteral("bytes (the limit is")));
    }
    // Ann joins rightly; Cy is a program of the test that sends an input for Ann's seat.
    auto ann = Join(QStringLiteral("Ann"), QStringList{QStringLiteral("--password-file"), Path(QStringLiteral("password.txt")),
                                                      QStringLiteral("--think-ms"), QStringLiteral("1000")});
    RawPeer cy(port);
    const Message* welcome = cy.Join("Cy", password);
    ASSERT_NE(welcome, nullptr);
    ASSERT_EQ(welcome->type, Type::Welcome);
    EXPECT_EQ(welcome->seat, 3);
    Message ready;
    ready.type = Type::Ready;
    ready.ready = true;
    cy.Send(ready);
    ASSERT_NE(cy.Wait_for(Type::Sync), nullptr) << host->output().toStdString();
    Message theft;
    theft.type = Type::Input;
    theft.input = {1, InputKind::Turn, {}, {}};
    cy.Send(theft);
    Message clock;
    clock.type = Type::Input;
    clock.input = {0, InputKind::Clock, {1}, {}};
    cy.Send(clock);
    // Cy's own race answer with a stake for Ann's seat: each person bets for their own seat alone.
    Message bets;
    bets.type = Type::Input;
    bets.input = {3, InputKind::Race_bets, {2, 1'000'000LL * Money::Scale, 0, 0, 1, 0, 0, 0}, {}};
    cy.Send(bets);
    EXPECT_TRUE(host->Wait_for(QStringLiteral("an input for seat 1, which Cy does not hold"))) << host->output().toStdString();
    EXPECT_TRUE(host->Wait_for(QStringLiteral("the host decides that, not a player")));
    EXPECT_TRUE(host->Wait_for(QStringLiteral("a bet for seat 1, which Cy does not hold"))) << host->output().toStdString();
    ASSERT_TRUE(Wait_until([&] {
        int refusals = 0;
        for (const Message& m : cy.got) refusals += m.type == Type::Notice && m.notice == NoticeKind::Refusal;
        return refusals >= 3;
    }, 20000));
    // Nothing of them entered the game: no input of Cy's went out in the host's order.
    for (const Message& m : cy.got) {
        if (m.type == Type::Ordered) {
            EXPECT_FALSE(m.input == theft.input || m.input == clock.input || m.input == bets.input) << Describe(m.input);
        }
    }
    // The chat: every line goes round, but not more than five in ten seconds.
    for (int i = 1; i <= 6; ++i) {
        Message chat;
        chat.type = Type::Chat;
        chat.text = "line " + std::to_string(i);
        cy.Send(chat);
    }
    ASSERT_TRUE(host->Wait_for(QStringLiteral("Not so fast: at most 5 chat lines in 10 seconds.")));
    int lines = 0;
    Wait_until([&] {
        lines = 0;
        for (const Message& m : cy.got) lines += m.type == Type::Chat && m.name == "Cy";
        return lines >= 5;
    }, 10000);
    EXPECT_EQ(lines, 5);
    EXPECT_FALSE(host->Says(password));
}

// Programs that misuse the host, one case after the other against one host
// with a password: each is refused as it should be, at a bounded cost, and an
// honest player still joins and plays.
TEST_F(NetGame, TheHostHoldsAgainstHostilePrograms) {
    const QString password = QStringLiteral("correct horse");
    QFile file(Path(QStringLiteral("password.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(password.toUtf8() + "\n");
    file.close();
    auto host = Start_host({QStringLiteral("--password-file"), Path(QStringLiteral("password.txt"))});
    const quint16 port = static_cast<quint16>(port_.toUInt());
    auto said_in = [](const std::vector<std::string>& texts, const std::string& part) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    {
        SCOPED_TRACE("16 silent connections from one address hold no seat and lock nobody out");
        std::vector<std::unique_ptr<RawPeer>> silent;
        for (int i = 0; i < 16; ++i) silent.push_back(std::make_unique<RawPeer>(port, QStringLiteral("127.0.0.2")));
        int told = 0;
        ASSERT_TRUE(Wait_until([&] {
            told = 0;
            for (const auto& s : silent) told += said_in(s->refusals(), "Too many connections from your address") ? 1 : 0;
            return told >= 12;
        }, 20000)) << told;
        RawPeer cy(port);
        const Message* answer = cy.Join("Cy", password);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->type, Type::Welcome);
        SCOPED_TRACE("a name that reads as another's after normalisation is refused");
        for (const char* like : {"CY", "\uFF23y", "Bo"}) {  // Cy's in other letters; the computer's
            RawPeer twin(port);
            const Message* refused = twin.Join(like, password);
            ASSERT_NE(refused, nullptr) << like;
            EXPECT_EQ(refused->type, Type::Refused) << like;
            EXPECT_NE(refused->text.find("is too like that of"), std::string::npos) << refused->text;
        }
    }
    {
        SCOPED_TRACE("51 Joins with wrong passwords in one write get one answer");
        RawPeer guesser(port, QStringLiteral("127.0.0.3"));
        Message hello;
        hello.type = Type::Hello;
        guesser.Send(hello);
        const Message* ch = guesser.Wait_for(Type::Challenge);
        ASSERT_NE(ch, nullptr);
        QByteArray burst;
        Message join;
        join.type = Type::Join;
        join.name = "Ann";
        const QByteArray wrong = Password_hash(QStringLiteral("a guess"), ch->salt);
        const QByteArray right = Password_hash(password, ch->salt);
        for (int i = 0; i < 51; ++i) {  // the last one right
            join.proof = Password_proof(i < 50 ? wrong : right, ch->nonce, join.name);
            const std::vector<std::uint8_t> frame = Frame(join);
            burst.append(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
        }
        guesser.Send_raw(burst);
        ASSERT_TRUE(Wait_until([&] { return guesser.closed; }, 20000));
        EXPECT_EQ(guesser.refusals(), std::vector<std::string>{"Wrong password."}) << host->output().toStdString();
        EXPECT_FALSE(host->Says(QStringLiteral("Ann joined from 127.0.0.3"))) << host->output().toStdString();
        EXPECT_EQ(guesser.Wait_for(Type::Welcome, 0), nullptr);
    }
    {
        SCOPED_TRACE("guess after guess from one address: after three the host makes it wait");
        std::vector<std::string> answers;
        for (int i = 0; i < 6; ++i) {
            RawPeer guesser(port, QStringLiteral("127.0.0.4"));
            const Message* answer = guesser.Join("Ann", QStringLiteral("guess %1").arg(i));
            ASSERT_NE(answer, nullptr);
            answers.push_back(answer->text);
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(answers[static_cast<std::size_t>(i)], "Wrong password.") << i;
        EXPECT_NE(answers[4].find("Too many wrong passwords from your address: try again in "), std::string::npos) << answers[4];
        EXPECT_NE(answers[5].find("Too many wrong passwords"), std::string::npos) << answers[5];
        // Another address is not held up.
        RawPeer ann(port, QStringLiteral("127.0.0.5"));
        const Message* welcome = ann.Join("Ann", password);
        ASSERT_NE(welcome, nullptr);
        EXPECT_EQ(welcome->type, Type::Welcome);
        SCOPED_TRACE("a seated player's Ready flood is cut off");
        Message ready;
        ready.type = Type::Ready;
        for (int i = 0; i < 40; ++i) {
            ready.ready = i % 2 == 0;
            ann.Send(ready);
        }
        ASSERT_TRUE(Wait_until([&] { return ann.closed; }, 20000));
        EXPECT_TRUE(said_in(ann.refusals(), "Too many Ready messages")) << host->output().toStdString();
    }
    {
        SCOPED_TRACE("a seated player's chat flood is cut off, not answered line by line");
        ASSERT_TRUE(host->Wait_for(QStringLiteral("Ann left the lobby"))) << host->output().toStdString();
        RawPeer bo(port);
        const Message* welcome = bo.Join("Ann", password);
        ASSERT_NE(welcome, nullptr);
        ASSERT_EQ(welcome->type, Type::Welcome);
        for (int i = 0; i < 200; ++i) {
            Message chat;
            chat.type = Type::Chat;
            chat.text = "spam " + std::to_string(i);
            bo.Send(chat);
        }
        ASSERT_TRUE(Wait_until([&] { return bo.closed; }, 20000));
        EXPECT_TRUE(said_in(bo.refusals(), "Too many chat lines"));
        int notices = 0, echoed = 0;
        for (const Message& m : bo.got) {
            notices += m.type == Type::Notice ? 1 : 0;
            echoed += m.type == Type::Chat ? 1 : 0;
        }
        EXPECT_LE(echoed, 5);
        EXPECT_LE(notices, 10);
    }
    EXPECT_FALSE(host->Says(password));
}

// Each Desync makes the host send the whole game again: a seated program
// that keeps reporting one is sent it three times a minute at most, then cut off.
TEST_F(NetGame, ASeatedPlayersDesyncFloodIsCutOff) {
    auto host = Start_host();
    const quint16 port = static_cast<quint16>(port_.toUInt());
    auto ann = Join(QStringLiteral("Ann"), {QStringLiteral("--think-ms"), QStringLiteral("1000")});
    RawPeer cy(port);
    const Message* welcome = cy.Join("Cy");
    ASSERT_NE(welcome, nullptr);
    ASSERT_EQ(welcome->type, Type::Welcome);
    Message ready;
    ready.type = Type::Ready;
    ready.ready = true;
    cy.Send(ready);
    ASSERT_NE(cy.Wait_for(Type::Sync), nullptr) << host->output().toStdString();
    auto resyncs = [&] {
        int n = 0;
        for (const Message& m : cy.got) n += m.type == Type::Sync && m.reason == SyncReason::Resync ? 1 : 0;
        return n;
    };
    for (int i = 1; i <= 4 && !cy.closed; ++i) {
        Message desync;
        desync.type = Type::Desync;
        desync.at = cy.got.back().at;
        cy.Send(desync);
        if (i < 4) {
            ASSERT_TRUE(Wait_until([&] { return resyncs() == i || cy.closed; }, 20000)) << host->output().toStdString();
        }
    }
    ASSERT_TRUE(Wait_until([&] { return cy.closed; }, 20000)) << host->output().toStdString();
    EXPECT_EQ(resyncs(), 3);
    EXPECT_TRUE(std::any_of(cy.got.begin(), cy.got.end(), [](const Message& m) {
        return m.type == Type::Refused && m.text.find("keeps parting") != std::string::npos;
    }));
}

// A joining program takes no large frame from a program that has not
// welcomed it: whatever listens at the address cannot make it hold megabytes.
TEST_F(NetGame, AJoiningProgramRefusesAHostsOversizedFrame) {
    QTcpServer fake;
    ASSERT_TRUE(fake.listen(QHostAddress::LocalHost, 0));
    port_ = QString::number(fake.serverPort());
    auto ann = Join(QStringLiteral("Ann"));
    ASSERT_TRUE(Wait_until([&] { return fake.hasPendingConnections(); }, 20000));
    QTcpSocket* s = fake.nextPendingConnection();
    s->write(QByteArray::fromHex("00100000") + QByteArray(4096, 'x'));  // announces 1 MiB
    ASSERT_TRUE(ann->Wait_finished(20000)) << ann->output().toStdString();
    EXPECT_NE(ann->exit_code(), 0);
    EXPECT_TRUE(ann->Says(QStringLiteral("a frame of 1048576 bytes (the limit is 65536)"))) << ann->output().toStdString();
}

}  // namespace
}  // namespace vm::net
