// The Hall of Fame on the Internet end to end, on loopback: the real
// vellmark-hof (started and stopped here, SQLite in a temporary folder, or
// PostgreSQL when VELLMARK_HOF_TEST_PG_HOST names a server) and the game's
// real client in the winner window, driven by clicks.
//
// The contest games are played by the simulator (sim/contest_game.h): seat 1
// buys and builds and wins against the computer with seed 1.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QCheckBox>
#include <QLineEdit>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <zlib.h>
#include <functional>
#include <memory>

#include "app/game_journal.h"
#include "app/program.h"
#include "contest_game.h"
#include "gui_fixture.h"
#include "menu/players_dialog.h"
#include "online/contest_check.h"
#include "online/online_submission.h"
#include "online/submission.h"
#include "online/url_encode.h"
#include "records/hall_of_fame_window.h"
#include "records/message_window.h"
#include "records/winner.h"
#include "records/winner_window.h"
#include "state/new_game.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// A running vellmark-hof on a free loopback port.
class HofServer {
public:
    // Builds the command line, starts the server and reads its URL from the first line of its
    // standard output. Any failure along the way (no start, no line within about ten seconds, no
    // match) leaves `url` empty, which is what every caller checks before using the server.
    HofServer(const QString& folder, const QString& name, const QStringList& extra = {}) {
        QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--company"),
                         QStringLiteral(VELLMARK_SOURCE_DIR "/data/company.txt")};
        // With a PostgreSQL host in the environment, the database name is the configured one plus
        // "_" and `name`. Two servers built with the same `name` therefore share one database,
        // which the two-server test relies on, and the tests built with "limited" share one as
        // well.
        const QByteArray pg = qgetenv("VELLMARK_HOF_TEST_PG_HOST");
        if (!pg.isEmpty()) {
            args << QStringLiteral("--database") << QStringLiteral("postgres") << QStringLiteral("--pg-host")
                 << QString::fromLocal8Bit(pg) << QStringLiteral("--pg-port")
                 << QString::fromLocal8Bit(qgetenv("VELLMARK_HOF_TEST_PG_PORT")) << QStringLiteral("--pg-database")
                 << QString::fromLocal8Bit(qgetenv("VELLMARK_HOF_TEST_PG_DATABASE")) + QLatin1Char('_') + name
                 << QStringLiteral("--pg-user") << QString::fromLocal8Bit(qgetenv("VELLMARK_HOF_TEST_PG_USER"));
        } else {
            // Without PostgreSQL each `name` gets its own SQLite file in the temporary folder, so
            // a second server of the same name opens the same file.
            args << QStringLiteral("--sqlite-file") << folder + QLatin1Char('/') + name + QStringLiteral(".sqlite");
        }
        // Keeping the channels separate keeps the server's error output away from standard output,
        // so the first line read below is the server's own line. The error output goes to a log
        // file of the same name.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(folder + QLatin1Char('/') + name + QStringLiteral(".log"));
        process.start(QStringLiteral(VELLMARK_HOF_PROGRAM), args + extra);
        // If the program cannot be started, `url` stays empty and the waits below are skipped.
        if (!process.waitForStarted(10000)) return;
        // Up to 100 waits of 100 ms each, so about ten seconds for a whole line. The loop stops as
        // soon as a full line can be read.
        for (int i = 0; i < 100 && !process.canReadLine(); ++i) process.waitForReadyRead(100);
        const QString first = QString::fromUtf8(process.readLine());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(http://127\\.0\\.0\\.1:\\d+)")).match(first);
        if (m.hasMatch()) url = m.captured(1);
    }
    // The server is asked to stop, is killed if it has not stopped after 5 seconds, and is then
    // waited for once more, so it has ended before the QProcess is destroyed.
    ~HofServer() {
        process.terminate();
        if (!process.waitForFinished(5000)) process.kill();
        process.waitForFinished(5000);
    }
    QProcess process;
    QString url;
};

// The status stays 0 when no HTTP status could be read, for example when the connection failed or
// nothing came back.
struct Answer {
    int status = 0;
    QByteArray body;
};

// One request, waited for (at most 20 seconds).
Answer Request(const QString& url, const QByteArray& body = {}, bool post = false,
               const QByteArray& type = "application/x-www-form-urlencoded") {
    QNetworkAccessManager net;
    QNetworkRequest r{QUrl(url)};
    // The transfer timeout makes a stalled request finish with an error. Without it, the local
    // loop below could wait for ever.
    r.setTransferTimeout(20000);
    QNetworkReply* reply = nullptr;
    if (post) {
        r.setHeader(QNetworkRequest::ContentTypeHeader, type);
        reply = net.post(r, body);
    } else {
        reply = net.get(r);
    }
    // A local event loop waits for this one reply while still delivering the other events of the
    // test, such as the server's output and timers.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // A reply without an HTTP status, such as a refused connection or a timeout, gives an invalid
    // attribute, and its toInt() is 0.
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return a;
}

// The same over a raw socket, for requests a client library would not send.
Answer Raw(const QString& url, const QByteArray& request) {
    const QUrl u(url);
    QTcpSocket s;
    s.connectToHost(u.host(), quint16(u.port()));
    // A failed connection gives a default Answer with status 0.
    if (!s.waitForConnected(5000)) return {};
    s.write(request);
    QByteArray got;
    while (s.waitForReadyRead(5000)) got += s.readAll();
    // This last read picks up any bytes that were already buffered when the wait above ended.
    got += s.readAll();
    Answer a;
    // The status is the three characters after "HTTP/1.1 ". For example, "HTTP/1.1 413 Payload Too
    // Large" gives 413, and an empty reply gives 0.
    a.status = got.mid(9, 3).toInt();
    a.body = got.mid(got.indexOf("\r\n\r\n") + 4);
    return a;
}

// A reply that is not a JSON object, or has no "entries" array, gives an empty array, so the
// counts compared against it become 0.
QJsonArray Entries(const QString& url) {
    return QJsonDocument::fromJson(Request(url + QStringLiteral("/halloffame.json")).body).object().value(QStringLiteral("entries")).toArray();
}

// qCompress puts the uncompressed length as four big-endian bytes before the zlib stream. This is
// the same layout that the oversized-journal test builds by hand, and the whole is then sent as
// Base64.
QByteArray Packed(const std::string& journal) { return qCompress(QByteArray::fromStdString(journal), 9).toBase64(); }

// The verification code is taken from the same journal that is packed into the form, so a changed
// journal also comes with a matching code.
QByteArray Form(const std::string& name, std::int64_t fortune, const std::string& journal) {
    HallOfFameForm f{name, fortune, Verification_code(journal), Packed(journal).toStdString()};
    return QByteArray::fromStdString(Form_body(f));
}

// A stand-in server on loopback: answers every request with `answer(request)`
// once the whole request has come (an empty answer: the connection is
// closed without one), and counts the requests.
class StandIn {
public:
    // Every connection gets its own buffer, held by a shared pointer that the connection's lambda
    // keeps alive. Bytes that arrive in several pieces are collected until a full request has
    // come.
    explicit StandIn(std::function<QByteArray(const QByteArray&)> answer) : answer_(std::move(answer)) {
        listener.listen(QHostAddress::LocalHost);
        QObject::connect(&listener, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* peer = listener.nextPendingConnection()) {
                auto got = std::make_shared<QByteArray>();
                QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer, got] {
                    *got += peer->readAll();
                    // Until the blank line that ends the head has arrived, nothing is answered.
                    const qsizetype head = got->indexOf("\r\n\r\n");
                    if (head < 0) return;
                    const QRegularExpressionMatch m =
                        QRegularExpression(QStringLiteral("(?i)content-length: *(\\d+)")).match(QString::fromLatin1(got->left(head)));
                    // The request is complete when the head, its four-byte end and Content-Length
                    // body bytes have all arrived. For example, a head ending at offset 120 with
                    // "Content-Length: 30" needs at least 154 bytes; without that header the body
                    // is taken as empty.
                    if (got->size() < head + 4 + (m.hasMatch() ? m.captured(1).toLongLong() : 0)) return;
                    // Only complete requests are counted, so a client that sends one form counts
                    // once, however many reads it took.
                    ++requests;
                    const QByteArray reply = answer_(*got);
                    got->clear();
                    // An empty answer writes nothing. The connection is still closed, which looks
                    // to the client like a dropped connection after the whole form was sent.
                    if (!reply.isEmpty()) peer->write(reply);
                    // Each connection is closed after its first complete request, so a client
                    // cannot send a second request on it.
                    peer->disconnectFromHost();
                });
                QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }
    // The port is the one that listen() chose, since no port was asked for.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()); }
    QTcpServer listener;
    int requests = 0;

private:
    std::function<QByteArray(const QByteArray&)> answer_;
};

// A request held in flight: its head (with `extra` headers) and a few bytes of
// a body of `length`, sent and taken by the server (its 100 Continue seen);
// the rest never comes while the socket is kept.
std::unique_ptr<QTcpSocket> Held(const QString& url, qint64 length, const QByteArray& extra = {}) {
    // The returned socket is unconnected when the server cannot be reached or refuses the head,
    // and callers check its state to see whether the request is being held.
    const QUrl u(url);
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(u.host(), quint16(u.port()));
    if (!s->waitForConnected(5000)) return s;
    // With "Expect: 100-continue" the server answers the head before any body byte is sent. That
    // answer tells whether the body of `length` was accepted into the server's accounting.
    s->write("POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
             "Expect: 100-continue\r\n" + extra + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n");
    QByteArray got;
    // Up to 50 waits of 100 ms each for a complete response head.
    for (int i = 0; i < 50 && !got.contains("\r\n\r\n"); ++i)
        if (s->waitForReadyRead(100)) got += s->readAll();
    // Only five body bytes are written, so the server goes on waiting for the other `length` minus
    // 5 bytes for as long as this socket stays open.
    if (got.startsWith("HTTP/1.1 100 ")) s->write("name=");
    else s->abort();  // refused: not held
    return s;
}

// A whole form of `length` bytes (a name of that length, which the form refuses once read: 400).
QByteArray Long_form(qint64 length, const QByteArray& extra = {}) {
    // The body is exactly `length` bytes long. For example, 39 * 1024 gives "name=" followed by
    // 39931 letters.
    QByteArray body = "name=" + QByteArray(length - 5, 'a');
    // "Connection: close" lets Raw() stop reading as soon as the server has answered, without
    // waiting 5 seconds.
    return "POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n" + extra +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Content-Length and "Connection: close" both tell the client where the reply ends.
QByteArray Json_reply(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

// The test functions share one server, one program and one seed-1 game. QtTest runs them in the
// order they are declared, so later tests count on what earlier ones stored on the main server.
class OnlineHofTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The server is started once in initTestCase() and keeps its stored entries across all the
    // test functions.
    std::unique_ptr<HofServer> server_;
    std::unique_ptr<Program> program_;
    sim::City city_;
    // The simulated seed-1 contest game, played once, whose journal many tests send or alter.
    sim::ContestGame game_;

    Engine& e() { return program_->engine(); }

    void Set_online(const QString& server, const QString& email = QStringLiteral("results@hof.example.org")) {
        auto& s = program_->settings();
        s.set("Online", "Hall of Fame server", server.toStdString());
        s.set("Online", "Hall of Fame e-mail", email.toStdString());
    }

    // The winner window of `game` with its journal; clicks OK on the greeting
    // and `choice` ("Send" or "Cancel") on the confirmation, then End. The
    // texts of the message windows in order.
    QStringList Win(const sim::ContestGame& game, const QString& choice,
                    std::function<void(SendingWindow*)> while_sending = nullptr) {
        // The engine gets a copy of the simulated game's state, so the winner notice and the form
        // are built from that game.
        e().game = *game.game;
        WinnerNotice notice = Winner_notice(e().game);
        QStringList texts;
        bool done = false;
        // When_shown is registered again after each message window until the expected number of
        // texts has been collected. The expected number is three after Send (greeting,
        // confirmation, outcome) and two after Cancel (greeting, confirmation).
        std::function<void(MessageWindow*)> answer = [&](MessageWindow* m) {
            texts << m->text();
            // The confirmation is recognised by its visible "yes" button. Every other message is
            // closed with its "ok" button.
            if (auto* send = m->findChild<PictureButton*>(QStringLiteral("yes")); send && send->isVisible()) {
                Click(choice == QLatin1String("Send") ? send : m->findChild<PictureButton*>(QStringLiteral("no")));
                // The watch for the sending window is registered before the Send click takes
                // effect, so the window is caught when it opens.
                if (choice == QLatin1String("Send") && while_sending) When_shown<SendingWindow>(while_sending);
            } else {
                Click(m->findChild<PictureButton*>(QStringLiteral("ok")));
            }
            const int expected = choice == QLatin1String("Send") ? 3 : 2;
            if (texts.size() < expected) When_shown<MessageWindow>(answer);
            else When_shown<WinnerWindow>([&](WinnerWindow* w) {
                Click(w->button(2));
                done = true;
            });
        };
        When_shown<MessageWindow>(answer);
        const std::string journal = game.journal;
        WinnerWindow w(program_->services(), notice);
        // The journal is captured by value, so the winner window reads the simulator's journal
        // rather than the program's own.
        w.journal_text = [journal] { return journal; };
        w.Place();
        w.exec();
        // QTRY_VERIFY_WITH_TIMEOUT returns from its function on failure, and a plain return cannot
        // leave a function that returns a QStringList. The lambda contains that return, and the
        // test is still recorded as failed.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 30000); }();
        return texts;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // An empty string from Load_city means the city file was read without error.
        QCOMPARE(sim::Load_city(std::filesystem::path(VELLMARK_SOURCE_DIR) / "data" / "company.txt", city_), std::string());
        game_ = sim::Play_contest_game(city_, 1, "Ann B. Smith");
        QVERIFY2(game_.offered, "the scripted contest game of seed 1 no longer reaches the Hall of Fame");
        // Only the main server runs with a rate limit of 0. The tests of limits start servers of
        // their own with 1 or 2.
        server_ = std::make_unique<HofServer>(dir_.path(), QStringLiteral("main"), QStringList{QStringLiteral("--rate-limit"), QStringLiteral("0")});
        QVERIFY2(!server_->url.isEmpty(), "vellmark-hof did not start");
        // One program for all test functions, with its settings file in the temporary folder.
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        Set_online(server_->url);
    }

    // The program is reset before the server is stopped.
    void cleanupTestCase() {
        program_.reset();
        server_.reset();
    }

    void a_won_contest_game_is_sent_verified_and_listed_then_refused_as_a_duplicate() {
        // This is the first form the main server receives, which is why exactly one entry is
        // expected below.
        const QStringList texts = Win(game_, QStringLiteral("Send"));
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[0], WinnerWindow::Online_greeting("Ann B. Smith"));
        // The confirmation lists the player name, the fortune formatted as whole money and the
        // code derived from the same journal that is sent.
        const QString lines = QStringLiteral("* Your player name: Ann B. Smith\n* Your fortune: %1\n* Your code: %2")
                                  .arg(QString::fromStdString(Format_amount(Money::whole(game_.fortune))),
                                       QString::fromStdString(Verification_code(game_.journal)));
        QCOMPARE(texts[1], Online_confirmation(lines.toStdString()));
        QCOMPARE(texts[2], Online_success());

        const QJsonArray entries = Entries(server_->url);
        QCOMPARE(entries.size(), 1);
        const QJsonObject first = entries[0].toObject();
        QCOMPARE(first.value(QStringLiteral("name")).toString(), QStringLiteral("Ann B. Smith"));
        // JSON numbers are read as doubles, so the fortune is converted back to an integer before
        // comparing.
        QCOMPARE(qint64(first.value(QStringLiteral("fortune")).toDouble()), game_.fortune);
        QVERIFY(first.value(QStringLiteral("verified")).toBool());

        // The Online tab of the Hall of Fame list shows it.
        QStringList rows;
        // The handler is registered before Show_hall_of_fame() so that it catches the window when
        // it opens. It waits up to 20 seconds for the online rows to arrive.
        When_shown<HallOfFameWindow>([&](HallOfFameWindow* w) {
            Click(w->online_button());
            QTRY_VERIFY_WITH_TIMEOUT(!w->online_rows().isEmpty(), 20000);
            rows = w->online_rows();
            Click(w->ok_button());
        });
        program_->Show_hall_of_fame();
        QCOMPARE(rows.size(), 1);
        // The row ends with a check mark (U+2714) because the entry is verified.
        QVERIFY2(rows[0].startsWith(QStringLiteral("1. Ann B. Smith   $")) && rows[0].endsWith(QChar(0x2714)), qPrintable(rows[0]));

        // The same game again: the e-mail text, nothing more kept.
        const QStringList again = Win(game_, QStringLiteral("Send"));
        QCOMPARE(again.size(), 3);
        QCOMPARE(again[2], Online_already());
        QCOMPARE(Entries(server_->url).size(), 1);
    }



    void forged_contest_games_are_refused_by_line_and_a_game_is_kept_once() {
        // Run after the genuine game of seed 1 is kept. Each journal is the genuine one with one change.
        const QString form = server_->url + QStringLiteral("/vellmark2/reghof.asp");
        const std::string& j = game_.journal;
        // This is the position just after the newline before the first line that starts with "I ".
        // For example, for "h\nI 1\n" the position is 2, and inserted("X\n") gives "h\nX\nI 1\n".
        const std::size_t first_input = j.find("\nI ") + 1;
        const auto inserted = [&](const std::string& lines) { return j.substr(0, first_input) + lines + j.substr(first_input); };
        std::string words;
        // Twenty identical input lines, all placed before the game's first input line.
        for (int i = 0; i < 20; ++i) words += "I 0.0 0 word 1\n";
        std::string long_clock = j;
        // Only the first " clock 1\n" (9 characters) is changed. 3700 is beyond the 3600 seconds
        // named in the expected reason.
        long_clock.replace(long_clock.find(" clock 1\n"), 9, " clock 3700\n");
        std::string other_name = j;
        // 12 is the length of "Ann B. Smith", so only the first occurrence of the name in the
        // journal changes.
        other_name.replace(other_name.find("Ann B. Smith"), 12, "Bo");
        std::string other_program = j;
        // "9." is inserted right after the 9 characters of "\nprogram ", so the program value
        // starts differently.
        other_program.insert(other_program.find("\nprogram ") + 9, "9.");
        std::string other_display = j;
        const std::size_t display = other_display.find("\ndisplay ") + 9;
        // The first character of the display value is flipped between '1' and '0'; any other
        // character becomes '1'.
        other_display[display] = other_display[display] == '1' ? '0' : '1';
        struct Case {
            const char* what;
            QByteArray body;
            int status;
            const char* why;
        };
        const std::int64_t f = game_.fortune;
        // The forged journals are refused with 422 and a reason naming the fault. The last three
        // cases change only the name, program or display of the game already stored, and get 409,
        // so a stored game is recognised without those fields.
        const Case cases[] = {
            {"20 credit words before turn 1", Form("Ann B. Smith", f + 200'000'000, inserted(words)), 422, "takes no typed word"},
            {"a word that adds time", Form("Ann B. Smith", f, inserted("I 0.0 0 word 3\n")), 422, "takes no typed word"},
            {"the computer's seat handed to a person", Form("Ann B. Smith", f, inserted("I 0.0 2 seat-player 1\n")), 422, "keep their players"},
            {"a deal for the computer's seat", Form("Ann B. Smith", f, inserted("I 0.0 2 trade 1 1 100\n")), 422, "not the contest game's person"},
            {"an answer for the computer's seat", Form("Ann B. Smith", f, inserted("I 0.0 2 plea 2\n")), 422, "not the contest game's person"},
            {"a clock past the hour", Form("Ann B. Smith", f, long_clock), 422, "past the contest game's 3600 seconds"},
            {"the same game under another name", Form("Bo", f, other_name), 409, "already"},
            {"the same game from another program", Form("Ann B. Smith", f, other_program), 409, "already"},
            {"the same game on another screen", Form("Ann B. Smith", f, other_display), 409, "already"},
        };
        for (const Case& c : cases) {
            const Answer a = Request(form, c.body, true);
            QVERIFY2(a.status == c.status && a.body.contains(c.why),
                     qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(c.what)).arg(a.status).arg(QString::fromUtf8(a.body))));
        }
        // The same credit-word form is sent again to check that the reason names a journal line.
        const Answer credit = Request(form, cases[0].body, true);
        QVERIFY2(credit.body.contains("line "), credit.body.constData());

        // Forms without a journal are kept apart: never listed, whatever they claim.
        for (int i = 0; i < 3; ++i) {
            // These forms carry no journal and a code not derived from any. They claim fortunes up
            // to OnlineFortuneCeiling, and the server must take them only as unverified.
            HallOfFameForm claim{"Claim " + std::to_string(i), OnlineFortuneCeiling - i, "0A1B2C3D4E5F", {}};
            const Answer a = Request(form, QByteArray::fromStdString(Form_body(claim)), true);
            QVERIFY2(a.status == 200 && a.body.contains("unverified"), a.body.constData());
        }
        // After the three claims the public list still holds only the seed-1 game, and the HTML
        // page at "/" names none of them.
        const QJsonObject list = QJsonDocument::fromJson(Request(server_->url + QStringLiteral("/halloffame.json")).body).object();
        const QJsonArray entries = list.value(QStringLiteral("entries")).toArray();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Ann B. Smith"));
        QVERIFY(!Request(server_->url + QLatin1Char('/')).body.contains("Claim"));
        // A name with a control character is refused.
        const Answer bell = Request(form, "name=a%07b&fortune=200000000&code=0A1B2C3D4E5F", true);
        QVERIFY2(bell.status == 400 && bell.body.contains("control character"), bell.body.constData());
    }


    void slow_and_many_connections_do_not_keep_out_an_honest_form() {
        // 40 connections from one address trickle a head, 20 from another a 2 MB
        // body, a byte every 300 ms; an honest form from a third still gets in.
        const QUrl u(server_->url);
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        auto open = [&](const char* from, int count, const QByteArray& start) {
            for (int i = 0; i < count; ++i) {
                auto s = std::make_unique<QTcpSocket>();
                // Binding to other loopback addresses makes the server see the connections as
                // coming from two clients different from the one that sends the honest form.
                s->bind(QHostAddress(QString::fromLatin1(from)), 0);
                s->connectToHost(u.host(), quint16(u.port()));
                if (s->waitForConnected(2000)) s->write(start);
                slow.push_back(std::move(s));
            }
        };
        // These 40 connections send an unfinished head. The 20 below send a complete head
        // declaring a 2,000,000-byte body and then only its first bytes.
        open("127.0.0.2", 40, "POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x");
        open("127.0.0.3", 20, "POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: 2000000\r\n\r\nname=");
        QTimer trickle;
        // Every 300 ms each still-connected slow socket gets one more byte, so none of them is
        // ever silent for long.
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            for (auto& s : slow)
                if (s->state() == QAbstractSocket::ConnectedState) s->write("a");
        });
        trickle.start(300);
        // A one-second wait lets all the slow connections be open and trickling before the honest
        // form is sent.
        QTest::qWait(1000);
        // A form without a journal is accepted with status 200 as unverified, so 200 shows the
        // honest client got through.
        HallOfFameForm honest{"Honest", 250'000'000, "0A1B2C3D4E5F", {}};
        const Answer a = Request(server_->url + QStringLiteral("/vellmark2/reghof.asp"), QByteArray::fromStdString(Form_body(honest)), true);
        QVERIFY2(a.status == 200, a.body.constData());
        // Every slow connection is cut at its deadline, however its bytes trickle.
        QByteArray got;
        // The bytes each slow socket received are collected while checking that none of them is
        // still connected.
        const auto all_cut = [&] {
            for (auto& s : slow) {
                got += s->readAll();
                if (s->state() == QAbstractSocket::ConnectedState) return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(all_cut(), 20000);
        // At least one slow connection was answered with 408 before it was closed.
        QVERIFY2(got.contains("408"), got.left(200).constData());
    }

    void a_packed_journal_that_unpacks_past_its_bound_is_refused_within_a_memory_ceiling() {
        // 400 MB of zeros in a zlib stream of some 400 KB, declared as 16 MB.
        QByteArray stream;
        {
            // A zero-initialised z_stream leaves zalloc, zfree and opaque null, so deflateInit
            // uses zlib's own allocator.
            z_stream z{};
            QVERIFY(deflateInit(&z, 9) == Z_OK);
            const QByteArray zeros(1 << 20, '\0');
            char out[1 << 16];
            // 400 passes of 1 MiB of zeros each. The inner loop drains output 64 KiB at a time
            // until deflate leaves room in the buffer, which means it has produced everything for
            // that input. The last pass uses Z_FINISH to end the stream.
            for (int mb = 0; mb < 400; ++mb) {
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
                z.avail_in = uInt(zeros.size());
                do {
                    z.next_out = reinterpret_cast<Bytef*>(out);
                    z.avail_out = sizeof out;
                    deflate(&z, mb == 399 ? Z_FINISH : Z_NO_FLUSH);
                    stream.append(out, qsizetype(sizeof out - z.avail_out));
                } while (z.avail_out == 0);
            }
            deflateEnd(&z);
        }
        // The four-byte big-endian header in qCompress's layout declares MaxOnlineJournal as the
        // unpacked size. The stream behind it actually unpacks to 400 MiB.
        QByteArray packed(4, '\0');
        qToBigEndian<quint32>(quint32(MaxOnlineJournal), packed.data());
        packed += stream;
        // This reads VmHWM, the peak resident memory Linux reports for the server process, in kB.
        // For example, "VmHWM:\t   23456 kB" gives 23456. It gives -1 when the file cannot be
        // opened.
        const auto peak_kb = [&] {
            QFile status(QStringLiteral("/proc/%1/status").arg(server_->process.processId()));
            if (!status.open(QIODevice::ReadOnly)) return qint64(-1);
            const QByteArray text = status.readAll();
            const qsizetype at = text.indexOf("VmHWM:");
            return text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong();
        };
        const qint64 before = peak_kb();
        // The check needs /proc, so the test requires Linux.
        QVERIFY(before > 0);
        const QByteArray body = "name=Ann&fortune=200000000&code=0A1B2C3D4E5F&journal=" +
                                QByteArray::fromStdString(Url_encode_value(packed.toBase64().toStdString()));
        // The body stays under MaxFormBody, so the refusal must come from unpacking and not from a
        // 413 for size.
        QVERIFY(body.size() < qsizetype(MaxFormBody));
        const Answer a = Request(server_->url + QStringLiteral("/vellmark2/reghof.asp"), body, true);
        QVERIFY2(a.status == 400 && a.body.contains("cannot be unpacked"), a.body.constData());
        // The journal is never unpacked beyond its bound (16 MB) and a piece.
        const qint64 grown = peak_kb() - before;
        // 48 * 1024 kB is 48 MiB, far below the 400 MiB that unpacking the whole stream would
        // need.
        QVERIFY2(grown < 48 * 1024, qPrintable(QString::number(grown)));
    }

    // Each request goes over a raw socket because a client library would not send these heads.
    // Only the well-formed head gets 200.
    void heads_are_read_strictly() {
        struct Case {
            const char* what;
            QByteArray request;
            int status;
        };
        const Case cases[] = {
            {"a blank before a header's colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
            {"a folded header line", "GET / HTTP/1.1\r\nHost: x\r\nX-A: a\r\n b\r\n\r\n", 400},
            {"a head ended by bare LFs", "GET / HTTP/1.1\nHost: x\n\n", 400},
            {"a bare LF inside a head", "GET / HTTP/1.1\r\nHost: x\nX-A: b\r\n\r\n", 400},
            {"a well formed head", "GET /halloffame.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 200},
        };
        // Only the well-formed request asks for the connection to be closed. The refused ones rely
        // on the server closing it, or on Raw's 5-second wait.
        for (const Case& c : cases) {
            const Answer a = Raw(server_->url, c.request);
            QVERIFY2(a.status == c.status, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.what)).arg(a.status)));
        }
    }


    void two_servers_on_one_database_keep_a_game_sent_to_both_at_once_once() {
        // Both servers are named "race", so they use one database that is separate from the main
        // server's. The seed-1 game, already stored on the main server, is new here.
        HofServer first(dir_.path(), QStringLiteral("race"), {QStringLiteral("--rate-limit"), QStringLiteral("0")});
        HofServer second(dir_.path(), QStringLiteral("race"), {QStringLiteral("--rate-limit"), QStringLiteral("0")});
        QVERIFY(!first.url.isEmpty() && !second.url.isEmpty());
        const QByteArray body = Form("Ann B. Smith", game_.fortune, game_.journal);
        QNetworkAccessManager net;
        QList<int> statuses;
        int pending = 0;
        // Both forms are posted from one manager before either is waited for, so they can be in
        // flight at the same time.
        for (const QString& url : {first.url, second.url}) {
            QNetworkRequest r{QUrl(url + QStringLiteral("/vellmark2/reghof.asp"))};
            r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
            r.setTransferTimeout(30000);
            QNetworkReply* reply = net.post(r, body);
            ++pending;
            // Each finished reply adds its status and lowers `pending`, and the wait below ends
            // when both have come back.
            QObject::connect(reply, &QNetworkReply::finished, [&statuses, &pending, reply] {
                statuses << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                --pending;
                reply->deleteLater();
            });
        }
        QTRY_VERIFY_WITH_TIMEOUT(pending == 0, 60000);
        std::sort(statuses.begin(), statuses.end());
        // After sorting, exactly one server stored the game and the other answered that it was
        // already there. Both servers list the single entry from the shared database.
        QCOMPARE(statuses, (QList<int>{200, 409}));
        QCOMPARE(Entries(first.url).size(), 1);
        QCOMPARE(Entries(second.url).size(), 1);
    }


    void behind_a_trusted_proxy_each_forwarded_address_counts_not_the_proxy() {
        HofServer proxied(dir_.path(), QStringLiteral("limited"),
                          {QStringLiteral("--rate-limit"), QStringLiteral("1"), QStringLiteral("--behind-proxy")});
        QVERIFY(!proxied.url.isEmpty());
        // 40 connections from the proxy's address: more than one address may hold, all taken.
        const QUrl u(proxied.url);
        std::vector<std::unique_ptr<QTcpSocket>> open;
        // These 40 idle connections from the proxy's own loopback address stay open during every
        // send below.
        for (int i = 0; i < 40; ++i) {
            open.push_back(std::make_unique<QTcpSocket>());
            open.back()->connectToHost(u.host(), quint16(u.port()));
            QVERIFY(open.back()->waitForConnected(2000));
        }
        // Each form carries no journal and a different name, so only the rate limit can tell the
        // responses apart.
        const auto send = [&](const QByteArray& forwarded, int n) {
            const QByteArray body = "name=Proxied" + QByteArray::number(n) + "&fortune=200000000&code=0A1B2C3D4E5F";
            return Raw(proxied.url, "POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nX-Forwarded-For: " + forwarded +
                                    "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body).status;
        };
        QCOMPARE(send("198.51.100.7, 203.0.113.1", 1), 200);
        QCOMPARE(send("203.0.113.1", 2), 429);  // the same client: its minute's one form is gone
        QCOMPARE(send("203.0.113.2", 3), 200);  // another client behind the same proxy
    }

    void bodies_past_the_memory_budget_are_refused_and_the_budget_comes_back() {
        // 100 KB of bodies in flight at most.
        HofServer budget(dir_.path(), QStringLiteral("limited"),
                         {QStringLiteral("--rate-limit"), QStringLiteral("0"), QStringLiteral("--body-budget"), QStringLiteral("100")});
        QVERIFY(!budget.url.isEmpty());
        // 60 KB of declared body is held in flight, leaving 40 KB of the 100 KB budget.
        std::unique_ptr<QTcpSocket> first = Held(budget.url, 60 * 1024);
        QVERIFY(first->state() == QAbstractSocket::ConnectedState);
        struct Case {
            const char* what;
            qint64 length;
            int status;
        };
        // 60 + 41 = 101 KB is over the budget, and so is 100 KB beside the 60 held. 60 + 39 = 99
        // KB fits, so that body is read and then refused as a form because of its long name.
        const Case beside_60[] = {
            {"40 KB more: beyond 100 KB with the 60 held", 41 * 1024, 503},
            {"a body as large as the whole budget", 100 * 1024, 503},
            {"39 KB: within the budget beside the 60 held", 39 * 1024, 400},  // read, then refused as a form
        };
        for (const Case& c : beside_60) {
            const Answer a = Raw(budget.url, Long_form(c.length));
            QVERIFY2(a.status == c.status, qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(c.what)).arg(a.status).arg(QString::fromUtf8(a.body))));
            // Refusals for the budget must name the cause in their body.
            if (c.status == 503) QVERIFY2(a.body.contains("too many bodies"), a.body.constData());
        }
        // A second held body fills the budget up to 90 KB; a small honest form still gets in, a 20 KB body does not.
        std::unique_ptr<QTcpSocket> second = Held(budget.url, 30 * 1024);
        QVERIFY(second->state() == QAbstractSocket::ConnectedState);
        QCOMPARE(Raw(budget.url, Long_form(20 * 1024)).status, 503);
        HallOfFameForm honest{"Within budget", 250'000'000, "0A1B2C3D4E5F", {}};
        QCOMPARE(Request(budget.url + QStringLiteral("/vellmark2/reghof.asp"), QByteArray::fromStdString(Form_body(honest)), true).status, 200);
        // Their connections gone, the held bodies give their room back: the whole budget is one body's again.
        first->abort();
        second->abort();
        int status = 0;
        // Up to 50 tries 100 ms apart, about five seconds, for the server to notice the closed
        // connections. A 100 KB body is read (and refused as a form with 400) only once nothing
        // else is held.
        for (int i = 0; i < 50 && status != 400; ++i) {
            status = Raw(budget.url, Long_form(100 * 1024)).status;
            if (status != 400) QTest::qWait(100);
        }
        QCOMPARE(status, 400);
        // One byte over 100 KB is refused even with the whole budget free, so a body may equal the
        // budget but not exceed it.
        QCOMPARE(Raw(budget.url, Long_form(100 * 1024 + 1)).status, 503);
    }

    void behind_a_trusted_proxy_one_forwarded_client_holds_few_requests_at_once() {
        HofServer proxied(dir_.path(), QStringLiteral("limited"),
                          {QStringLiteral("--rate-limit"), QStringLiteral("0"), QStringLiteral("--behind-proxy"),
                           QStringLiteral("--per-address"), QStringLiteral("2")});
        QVERIFY(!proxied.url.isEmpty());
        // Two requests of 203.0.113.9 held in flight through the proxy (three connections from its address).
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 2; ++i) {
            // Each held request declares a 1000-byte body and is counted for the forwarded client
            // 203.0.113.9.
            held.push_back(Held(proxied.url, 1000, "X-Forwarded-For: 203.0.113.9\r\n"));
            QVERIFY(held.back()->state() == QAbstractSocket::ConnectedState);
        }
        int sent = 0;
        // Each form gets a different name and no journal, so only the limit on requests in flight
        // decides the outcome.
        const auto send = [&](const QByteArray& forwarded) {
            HallOfFameForm f{"In flight " + std::to_string(++sent), 250'000'000, "0A1B2C3D4E5F", {}};
            const QByteArray body = QByteArray::fromStdString(Form_body(f));
            return Raw(proxied.url, "POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nX-Forwarded-For: " + forwarded +
                                    "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        };
        struct Case {
            const char* what;
            QByteArray forwarded;
            int status;
        };
        const Case cases[] = {
            {"a third request of the same client", "203.0.113.9", 429},
            {"the same client last in a longer chain", "198.51.100.1, 203.0.113.9", 429},
            {"another client behind the same proxy", "203.0.113.10", 200},
            {"the same client first in the chain, another last", "203.0.113.9, 203.0.113.10", 200},
        };
        for (const Case& c : cases) {
            const Answer a = send(c.forwarded);
            QVERIFY2(a.status == c.status, qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(c.what)).arg(a.status).arg(QString::fromUtf8(a.body))));
            if (c.status == 429) QVERIFY2(a.body.contains("too many requests from this address at once"), a.body.constData());
        }
        // One held request gone, the client may send one more.
        held.front()->abort();
        int status = 0;
        // Up to 50 tries 100 ms apart, until the server has noticed the aborted request and frees
        // its place.
        for (int i = 0; i < 50 && status != 200; ++i) {
            status = send("203.0.113.9").status;
            if (status != 200) QTest::qWait(100);
        }
        QCOMPARE(status, 200);
    }

    void hostile_lists_never_end_the_program_and_show_only_what_fits() {
        QByteArray list;
        StandIn stand_in([&](const QByteArray&) { return Json_reply(list); });
        QVERIFY(stand_in.listener.isListening());
        Set_online(stand_in.url());
        QByteArray many = "{\"entries\":[";
        // 500 entries, all with rank 1, well beyond the 100 rows that the window shows.
        for (int i = 0; i < 500; ++i) many += QByteArray(i ? "," : "") + "{\"rank\":1,\"name\":\"N\",\"fortune\":200000000}";
        many += "]}";
        // Fortunes above OnlineFortuneCeiling are shown as the ceiling itself, formatted as whole
        // money.
        const QString ceiling = QString::fromStdString(Format_amount(Money::whole(OnlineFortuneCeiling)));
        struct Case {
            const char* what;
            QByteArray json;
            QStringList rows;  // empty: the note instead
            const char* note;
        };
        // Cases: a huge fortune and the largest double are both shown as the ceiling; negative,
        // text or missing fortunes drop their entries; rank 1e300 is shown as 0; U+0007 and U+0085
        // become U+FFFD; 150000000.7 is shown as $150,000,000; a non-object reply or a non-list
        // "entries" gives a note instead of rows.
        const QList<Case> cases = {
            {"a fortune beyond any game's", R"({"entries":[{"rank":1,"name":"Big","fortune":1e16,"verified":true}]})",
             {QStringLiteral("1. Big   ") + ceiling + QStringLiteral("   \u2714")}, nullptr},
            {"the largest double", R"({"entries":[{"rank":1,"name":"Max","fortune":1.7976931348623157e308}]})",
             {QStringLiteral("1. Max   ") + ceiling}, nullptr},
            {"a negative, a text and a missing fortune",
             R"({"entries":[{"rank":1,"name":"A","fortune":-5},{"rank":2,"name":"B","fortune":"12"},{"rank":3,"name":"C"}]})",
             {}, "No results"},
            {"a rank beyond any list, a name with control characters",
             R"({"entries":[{"rank":1e300,"name":"a\u0007b\u0085c","fortune":150000000.7}]})",
             {QStringLiteral("0. a\ufffdb\ufffdc   $150,000,000")}, nullptr},
            {"no object", "[1,2,3]", {}, "cannot be read"},
            {"entries that are no list", R"({"entries":{"rank":1}})", {}, "No results"},
        };
        for (const Case& c : cases) {
            list = c.json;
            QStringList rows;
            QString note;
            When_shown<HallOfFameWindow>([&](HallOfFameWindow* w) {
                Click(w->online_button());
                // The wait ends when rows have arrived or the note no longer says the list is
                // being asked for.
                QTRY_VERIFY_WITH_TIMEOUT(!w->online_rows().isEmpty() || !w->online_note().startsWith(QStringLiteral("Asking")), 20000);
                rows = w->online_rows();
                note = w->online_note();
                Click(w->ok_button());
            });
            program_->Show_hall_of_fame();
            if (c.rows.isEmpty()) QVERIFY2(rows.isEmpty() && note.contains(QLatin1String(c.note)), qPrintable(QLatin1String(c.what) + QStringLiteral(": ") + note));
            else QVERIFY2(rows == c.rows, qPrintable(QLatin1String(c.what) + QStringLiteral(": ") + rows.join(QLatin1Char('|'))));
        }
        // A list of 500 shows the 100 a list has.
        list = many;
        QStringList rows;
        When_shown<HallOfFameWindow>([&](HallOfFameWindow* w) {
            Click(w->online_button());
            QTRY_VERIFY_WITH_TIMEOUT(!w->online_rows().isEmpty(), 20000);
            rows = w->online_rows();
            Click(w->ok_button());
        });
        program_->Show_hall_of_fame();
        // Only 100 of the 500 entries are shown.
        QCOMPARE(rows.size(), 100);
        // The settings point at the main server again for the tests that follow.
        Set_online(server_->url);
    }

    void a_form_whose_connection_drops_is_sent_once() {
        // The server takes the whole form and closes the connection without an answer.
        StandIn stand_in([](const QByteArray&) { return QByteArray(); });
        QVERIFY(stand_in.listener.isListening());
        Set_online(stand_in.url());
        const QStringList texts = Win(game_, QStringLiteral("Send"));
        QCOMPARE(texts.size(), 3);
        // The third text is the failure text, which begins the e-mail instructions.
        QVERIFY2(texts[2].startsWith(QStringLiteral("The registration failed.")), qPrintable(texts[2]));
        // The 200 ms wait gives any repeated request time to arrive before the count is checked.
        QTest::qWait(200);
        QCOMPARE(stand_in.requests, 1);
        Set_online(server_->url);
    }

    void cancel_sends_nothing_and_no_server_gives_the_email_text() {
        const int before = int(Entries(server_->url).size());
        // Cancel leaves two texts, the greeting and the confirmation, and the server receives
        // nothing.
        QCOMPARE(Win(game_, QStringLiteral("Cancel")).size(), 2);
        QCOMPARE(int(Entries(server_->url).size()), before);

        // No server on that port; then an address of plain http to another host.
        for (const QString& address : {QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://hof.vellmark.example.net")}) {
            // A different e-mail address is set, so the failure text is shown to take its address
            // from the settings.
            Set_online(address, QStringLiteral("mail@hof.example.org"));
            const QStringList texts = Win(game_, QStringLiteral("Send"));
            QCOMPARE(texts.size(), 3);
            QVERIFY2(texts[2].startsWith(QStringLiteral("The registration failed. To register your result, please send "
                                                         "the following information by e-mail to us:\n* Your player name: Ann B. Smith\n")),
                     qPrintable(texts[2]));
            // The failure text ends with the configured e-mail address after "Send to:".
            QVERIFY(texts[2].endsWith(QStringLiteral("\nSend to:  mail@hof.example.org")));
        }
        Set_online(server_->url);
    }

    void the_form_goes_out_encoded_and_cancelling_the_sending_gives_the_email_text() {
        // A listener that keeps what comes and answers late.
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QByteArray seen;
        QTcpSocket* peer = nullptr;
        QObject::connect(&listener, &QTcpServer::newConnection, [&] {
            peer = listener.nextPendingConnection();
            // Only one connection is expected, so `peer` always refers to it.
            QObject::connect(peer, &QTcpSocket::readyRead, [&] { seen += peer->readAll(); });
        });
        Set_online(QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()));
        // Cancel once the whole form has come: the listener never answers.
        const QByteArray journal_field = "&journal=" + QByteArray::fromStdString(Url_encode_value(Packed(game_.journal).toStdString()));
        const QStringList texts = Win(game_, QStringLiteral("Send"), [&](SendingWindow* w) {
            QTRY_VERIFY_WITH_TIMEOUT(seen.endsWith(journal_field), 20000);
            Click(w->cancel_button());
        });
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts[2].startsWith(QStringLiteral("The registration failed.")));
        // The path and a name with blanks and a dot, as they went out.
        QVERIFY2(seen.startsWith("POST /vellmark2/reghof.asp HTTP/1.1\r\n"), seen.left(60).constData());
        QVERIFY(seen.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
        // Blanks go out as '+' and the dot as "%2E". The fields go out in the order name, fortune,
        // code, journal.
        QVERIFY(seen.contains("name=Ann+B%2E+Smith&fortune=" + QByteArray::number(game_.fortune) + "&code=" +
                              QByteArray::fromStdString(Verification_code(game_.journal)) + "&journal="));
        Set_online(server_->url);
    }

    void forged_and_changed_games_are_refused_and_nothing_is_kept() {
        const QString form = server_->url + QStringLiteral("/vellmark2/reghof.asp");
        const int before = int(Entries(server_->url).size());
        const std::string& j = game_.journal;
        std::string tampered = j;
        // The first "clock 1" after the first input line is changed to "clock 5", so the journal
        // no longer matches a real game.
        tampered.replace(tampered.find("clock 1", tampered.find("\nI ")), 7, "clock 5");
        // A game of two computers whose seat 1 was made a person afterwards: not a contest start.
        std::string other = sim::Play_contest_game(city_, 2, "Cy").journal;
        struct Case {
            const char* what;
            QByteArray body;
            int status;
        };
        // A form for the stored seed-1 game gets 409 whatever fortune or name it claims. The other
        // cases fail on the journal (422) or on the form itself (400).
        const Case cases[] = {
            // The game of seed 1 is kept already: the same game is refused before it is played again.
            {"a forged fortune", Form("Ann B. Smith", game_.fortune + 1000, j), 409},
            {"a changed journal", Form("Ann B. Smith", game_.fortune, tampered), 422},
            {"another name", Form("Eve", game_.fortune, j), 409},
            {"a game that has not ended", Form("Cy", 200'000'000, other.empty() ? j.substr(0, j.size() / 2) : other.substr(0, other.size() / 2)), 422},
            {"a journal that does not unpack", "name=Ann&fortune=200000000&code=0A1B2C3D4E5F&journal=QUJD", 400},
            {"a malformed form", "name=Ann&fortune=12x&code=0A1B2C3D4E5F", 400},
            {"an unknown field", "name=Ann&fortune=200000000&code=0A1B2C3D4E5F&admin=1", 400},
        };
        for (const Case& c : cases) {
            const Answer a = Request(form, c.body, true);
            QVERIFY2(a.status == c.status, qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(c.what)).arg(a.status).arg(QString::fromUtf8(a.body))));
            // "succeded" is the word found in the server's success reply, and no refusal may
            // contain it.
            QVERIFY2(!a.body.toLower().contains("succeded"), c.what);
        }
        // A name "Succeded" with a forged fortune is still a refusal without that word.
        const Answer trick = Request(form, Form("Succeded", game_.fortune + 1, tampered), true);
        QCOMPARE(trick.status, 422);
        QVERIFY(!trick.body.toLower().contains("succeded"));
        // The encoded spelling of the path is the same form.
        QCOMPARE(Raw(server_->url, "POST /vellmark2/reghof%2Easp HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                   "Content-Length: 3\r\n\r\nx=1").status, 400);
        // Sizes and forms the server does not take, over a raw socket.
        const QByteArray big(int(MaxFormBody) + 1, 'a');
        QCOMPARE(Raw(server_->url, "POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                   "Content-Length: " + QByteArray::number(big.size()) + "\r\n\r\n" + big).status, 413);
        // A chunked body without Content-Length gets 411, a request line that cannot be parsed
        // gets 400, a 20000-byte header line gets 431, a wrong content type gets 415, GET on the
        // form gets 405, and an unknown path gets 404.
        QCOMPARE(Raw(server_->url, "POST /vellmark2/reghof.asp HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n").status, 411);
        QCOMPARE(Raw(server_->url, "GARBAGE\r\n\r\n").status, 400);
        QCOMPARE(Raw(server_->url, "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'x') + "\r\n\r\n").status, 431);
        QCOMPARE(Request(form, "name=Ann&fortune=200000000&code=0A1B2C3D4E5F", true, "text/plain").status, 415);
        QCOMPARE(Request(form).status, 405);
        QCOMPARE(Request(server_->url + QStringLiteral("/nothing")).status, 404);
        // None of these requests added an entry.
        QCOMPARE(int(Entries(server_->url).size()), before);
    }

    void hostile_names_are_kept_and_shown_literally() {
        // Each name wins a contest game of its own (seeds whose scripted game reaches the Hall of Fame).
        const QString form = server_->url + QStringLiteral("/vellmark2/reghof%2Easp");
        // Each name is paired with a seed whose simulated game reaches the Hall of Fame under that
        // name.
        const QList<QPair<QString, int>> names = {{QStringLiteral("O'Brien \"Ace\""), 3}, {QStringLiteral("x');DROP TABLE"), 5},
                                                  {QStringLiteral("<b>bold</b>&co"), 7}, {QStringLiteral("Zo\u00eb \u20ac"), 8}};
        for (const auto& [name, seed] : names) {
            const sim::ContestGame g = sim::Play_contest_game(city_, std::uint64_t(seed), name.toStdString());
            QVERIFY2(g.offered, qPrintable(name));
            // The form is built from the game and its journal, and then its journal is replaced
            // with the packed one that the server expects.
            HallOfFameForm f = Hall_of_fame_form(*g.game, g.journal);
            f.journal = Packed(g.journal).toStdString();
            const Answer a = Request(form, QByteArray::fromStdString(Form_body(f)), true);
            QVERIFY2(a.status == 200 && a.body.contains("Succeded") && a.body.contains("verified"),
                     qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(a.body)));
        }
        QStringList kept;
        // Every name must come back from the JSON list exactly as it was sent.
        for (const QJsonValue& v : Entries(server_->url)) kept << v.toObject().value(QStringLiteral("name")).toString();
        for (const auto& [name, seed] : names) QVERIFY2(kept.contains(name), qPrintable(name));
        // Control characters are not taken in a name.
        HallOfFameForm bell{"bell\a\ttab", 300'000'000, "0A1B2C3D4E5F", {}};
        QCOMPARE(Request(form, QByteArray::fromStdString(Form_body(bell)), true).status, 400);

        // The page, rendered by a real browser: every name as text, no markup taken from one.
        const QString shot = QStringLiteral(VELLMARK_BUILD_DIR "/hall-of-fame-page.png");
        // The old screenshot is removed first, so the size check below can only see a file made by
        // this run.
        QFile::remove(shot);
        QProcess browser;
        // A profile folder inside the temporary folder keeps the browser's files out of the user's
        // own profile.
        const QStringList common{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                 QStringLiteral("--user-data-dir=") + dir_.filePath(QStringLiteral("chromium")),
                                 QStringLiteral("--window-size=1000,1100")};
        // --dump-dom prints the page's DOM to standard output once the page has been loaded.
        browser.start(QStringLiteral("chromium"), common + QStringList{QStringLiteral("--dump-dom"), server_->url + QLatin1Char('/')});
        if (!browser.waitForStarted(10000)) QFAIL("chromium could not be started (Debian package chromium; scripts/setup installs it)");
        QVERIFY(browser.waitForFinished(60000));
        const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
        QVERIFY2(dom.contains(QStringLiteral("Hall of Fame")), qPrintable(dom.left(300)));
        QVERIFY(dom.contains(QStringLiteral("Ann B. Smith")));
        // The name with markup appears with its characters escaped, and nowhere as tags.
        QVERIFY(dom.contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt;&amp;co")));  // the name as text
        QVERIFY(!dom.contains(QStringLiteral("<b>bold</b>")));
        QVERIFY(dom.contains(QStringLiteral("x');DROP TABLE")));
        QVERIFY(dom.contains(QStringLiteral("verified")));
        browser.start(QStringLiteral("chromium"), common + QStringList{QStringLiteral("--screenshot=") + shot, server_->url + QLatin1Char('/')});
        QVERIFY(browser.waitForFinished(60000));
        // A screenshot larger than 10000 bytes is taken as a page that was really rendered.
        QVERIFY2(QFileInfo(shot).size() > 10000, qPrintable(shot));
    }

    void a_contest_game_set_up_in_the_window_starts_as_the_server_expects() {
        // A program of its own, as a player starts it: the seed from the clock.
        auto program = Make_program(dir_.filePath(QStringLiteral("contest.ini")));
        bool seen = false;
        When_shown<PlayersDialog>([](PlayersDialog* d) {
            QTest::keyClicks(d->name(0), QStringLiteral("Ann B. Smith"));
            QTest::mouseClick(d->hall_of_fame(), Qt::LeftButton);
            QTest::mouseClick(d->ok(), Qt::LeftButton, {}, d->ok()->rect().center());
        }, &seen);
        QVERIFY(program->Menu_new_game());
        QVERIFY(seen);
        QVERIFY(Is_contest_game(program->engine().game));
        const std::string journal = program->journal().text();
        QVERIFY(!journal.empty());
        // The journal's start, checked against the city text, is accepted as a contest start under
        // the typed name.
        const ContestCheck start = Check_contest_start(journal, city_.text);
        QVERIFY2(start.ok, start.reason.c_str());
        QCOMPARE(start.name, std::string("Ann B. Smith"));
    }

    void an_address_sending_too_many_forms_is_told_to_wait() {
        // Another process on the "limited" database. The earlier tests on it sent only forms
        // without a journal, which are never listed, so only this test's games can appear in the
        // list.
        HofServer limited(dir_.path(), QStringLiteral("limited"), {QStringLiteral("--rate-limit"), QStringLiteral("2")});
        QVERIFY(!limited.url.isEmpty());
        const QString form = limited.url + QStringLiteral("/vellmark2/reghof.asp");
        QList<int> statuses;
        // Three simulated games with distinct names, sent one after another from the same address.
        for (const int seed : {1, 5, 7}) {
            const sim::ContestGame g = sim::Play_contest_game(city_, std::uint64_t(seed), "Limit " + std::to_string(seed));
            QVERIFY(g.offered);
            statuses << Request(form, Form(g.name, g.fortune, g.journal), true).status;
        }
        // With a limit of 2, the third form is refused with 429 and only two games are stored.
        QCOMPARE(statuses, (QList<int>{200, 200, 429}));
        QCOMPARE(Entries(limited.url).size(), 2);
    }
};

QTEST_MAIN(OnlineHofTest)
#include "online_hof_test.moc"
