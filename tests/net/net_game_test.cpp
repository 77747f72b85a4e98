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
#include <QTcpSocket>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/connection.h"
#include "net/password.h"
#include "net/protocol.h"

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
    explicit Program(const QStringList& args) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
    std::unique_ptr<Program> Start_host(const QStringList& more = {}) {
        QStringList args{QStringLiteral("host"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--address"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--seats"), QStringLiteral("Ann:remote,Bo:computer,Cy:remote"),
                         QStringLiteral("--type"), QStringLiteral("2"), QStringLiteral("--target"), QStringLiteral("100000000"),
                         QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--save"), Path(QStringLiteral("host.sav"))};
        args << more;
        auto host = std::make_unique<Program>(args);
        EXPECT_TRUE(host->Wait_for(QStringLiteral("port "), 20000)) << host->output().toStdString();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("port (\\d+)")).match(host->output());
        port_ = m.hasMatch() ? m.captured(1) : QString();
        return host;
    }

    std::unique_ptr<Program> Join(const QString& name, const QStringList& more = {}) {
        QStringList args{QStringLiteral("join"), QStringLiteral("--port"), port_, QStringLiteral("--name"), name,
                         QStringLiteral("--report-dir"), Path(QStringLiteral("reports-") + name)};
        args << more;
        return std::make_unique<Program>(args);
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
    Expect_same_game({QStringLiteral("Ann"), QStringLiteral("Cy")});
    // The journals themselves are one text.
    EXPECT_EQ(Read_file(Path(QStringLiteral("Ann.vmr"))), Read_file(Path(QStringLiteral("host.vmr"))));
    EXPECT_EQ(Read_file(Path(QStringLiteral("Cy.vmr"))), Read_file(Path(QStringLiteral("host.vmr"))));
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
    explicit RawPeer(quint16 port) {
        auto* socket = new QTcpSocket;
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
    std::vector<Message> got;
    bool closed = false;

private:
    std::unique_ptr<Connection> conn_;
};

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
    EXPECT_TRUE(host->Wait_for(QStringLiteral("an input for seat 1, which Cy does not hold"))) << host->output().toStdString();
    EXPECT_TRUE(host->Wait_for(QStringLiteral("the host decides that, not a player")));
    ASSERT_TRUE(Wait_until([&] {
        int refusals = 0;
        for (const Message& m : cy.got) refusals += m.type == Type::Notice && m.notice == NoticeKind::Refusal;
        return refusals >= 2;
    }, 20000));
    // Nothing of them entered the game: no input of Cy's went out in the host's order.
    for (const Message& m : cy.got) {
        if (m.type == Type::Ordered) {
            EXPECT_FALSE(m.input == theft.input || m.input == clock.input) << Describe(m.input);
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

}  // namespace
}  // namespace vm::net
