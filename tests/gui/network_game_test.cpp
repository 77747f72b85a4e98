// A network game in the window program, over loopback, driven by clicks and
// keys: the main menu's "Network game...", its Join page or its Host page
// with the usual setup dialogs, the lobby, and the game on the board in step
// with a program without a window (`vellmark-sim host` or `join`). The
// window's person is played by this test through the board's turn key and
// the squares' dialogs; the other seats' dialogs close themselves. At the end
// the window program's journal, played again by `vellmark-sim replay`, ends
// in the other program's saved game, byte for byte.
#include <QCheckBox>
#include <QComboBox>
#include <QTcpServer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTest>

#include "app/game_journal.h"
#include "app/turn_flow.h"
#include "board/board_window.h"
#include "gui_fixture.h"
#include "board/log_view.h"
#include "journal/signature.h"
#include "market/insider_window.h"
#include "menu/game_type_dialog.h"
#include "menu/main_menu.h"
#include "menu/players_dialog.h"
#include "network/board_chat.h"
#include "network/chat_line.h"
#include "network/network_game.h"
#include "network/network_window.h"
#include "records/hall_of_fame_window.h"
#include "records/message_window.h"
#include "records/report_window.h"
#include "records/winner_window.h"
#include "squares/car_race_dialog.h"
#include "squares/court_dialog.h"
#include "squares/dice21_dialog.h"
#include "squares/lucky_penny_dialog.h"
#include "squares/salary_dialog.h"
#include "squares/site_offer_dialog.h"
#include "state/game_files.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

bool Usable(QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); }

// The person's part in whatever modal window is open, through its buttons.
void Answer(QWidget* w) {
    if (auto* d = dynamic_cast<WinnerWindow*>(w)) {
        if (auto* end = Button_captioned(d, QStringLiteral("End game"))) Click(end);
        return;
    }
    if (auto* d = dynamic_cast<CarRaceDialog*>(w)) {
        if (d->stage() == CarRaceDialog::Stage::Betting && Usable(d->start_button())) Click(d->start_button());
        else if (Usable(d->close_button())) Click(d->close_button());
        return;
    }
    if (auto* d = dynamic_cast<SiteOfferDialog*>(w)) {
        if (Usable(d->yes_button())) Click(d->yes_button());
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return;
    }
    if (auto* d = dynamic_cast<CourtDialog*>(w)) {
        if (Usable(d->confess_button())) Click(d->confess_button());
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return;
    }
    if (auto* d = dynamic_cast<SalaryDialog*>(w)) {
        if (!d->negotiated() && Usable(d->negotiate_button())) Click(d->negotiate_button());
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return;
    }
    if (auto* d = dynamic_cast<LuckyPennyDialog*>(w)) {
        if (!d->picked()) QTest::mouseClick(d->coin(2), Qt::LeftButton, {}, d->coin(2)->rect().center());
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return;
    }
    if (auto* d = dynamic_cast<Dice21Dialog*>(w)) {
        if (d->view().total < 15 && Usable(d->throw_button())) Click(d->throw_button());
        else if (Usable(d->stop_button())) Click(d->stop_button());
        return;
    }
    if (auto* ok = Button_captioned(w, QStringLiteral("OK"))) Click(ok);
}

QByteArray Read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces a line edit's or spin box's text by typing, as a person does.
void Type_into(QWidget* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A chat pane's text without the marks that keep each name and line apart
// from its neighbours' writing direction.
QString Chat_text(const BoardChat* chat) {
    QString text = chat->lines()->toPlainText();
    text.remove(QChar(0x2068));
    text.remove(QChar(0x2069));
    return text;
}

// The lobby's log without those marks.
QString Log_text(const QPlainTextEdit* log) {
    QString text = log->toPlainText();
    text.remove(QChar(0x2068));
    text.remove(QChar(0x2069));
    return text;
}

// Two journals are one, line for line (the first line that differs named),
// but for the lines that record a program's own saving of the game.
QList<QByteArray> Journal_lines(const QString& file) {
    QList<QByteArray> lines = Read_file(file).split('\n');
    lines.removeIf([](const QByteArray& line) { return line.startsWith("G "); });
    return lines;
}

void Compare_journals(const QString& mine, const QString& theirs) {
    const QList<QByteArray> a = Journal_lines(mine), b = Journal_lines(theirs);
    QVERIFY2(a.size() > 10, qPrintable(mine));
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        QVERIFY2(a[i] == b[i], qPrintable(QStringLiteral("line %1: %2 | %3").arg(i + 1).arg(QString::fromUtf8(a[i]), QString::fromUtf8(b[i]))));
    QCOMPARE(a.size(), b.size());
}

// The Host page's local-network announcement is turned off by a click: a
// test announces nothing.
void No_announcement(NetworkWindow* w) {
    QCheckBox* box = w->announce();
    QVERIFY(box->isVisible() && box->isChecked());  // on for a game on the local network
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(!box->isChecked());
}

// A port of the loopback no program listens on now, as text; empty when
// none could be found.
QString Free_port() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return {};
    const QString port = QString::number(probe.serverPort());
    probe.close();
    return port;
}

Program::Config Window_config(const QTemporaryDir& dir, const QString& who) {
    Program::Config config;
    config.settings_file = dir.filePath(who + QStringLiteral("-settings.ini"));
    config.sound_device = false;
    config.start_messages = false;
    config.data_dir = QStringLiteral(VELLMARK_SOURCE_DIR "/data");
    config.screen = QSize(1024, 768);
    config.journal_folder = dir.filePath(who + QStringLiteral("-journals"));
    config.lan_target = QStringLiteral("127.0.0.1");
    return config;
}

}  // namespace

class NetworkGameTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void players_chat_on_the_board_under_its_log_and_the_game_hears_none_of_it() {
        QVERIFY(dir_.isValid());
        // Two window programs: Alice hosts (her seat here, Bo's remote), Bo joins.
        Program alice(Window_config(dir_, QStringLiteral("alice")));
        alice.Start();
        Program bo(Window_config(dir_, QStringLiteral("bo")));
        bo.Start();
        const QString port = Free_port();
        QVERIFY(!port.isEmpty());

        Click(alice.menu()->button(6));
        NetworkWindow* host = alice.network_window();
        QVERIFY(host);
        QTRY_VERIFY(host->isVisible());
        Type_into(host->host_address(), QStringLiteral("127.0.0.1"));
        Type_into(host->host_port(), port);
        No_announcement(host);
        bool set_up = false;
        When_shown<PlayersDialog>([&set_up](PlayersDialog* d) {
            QTest::keyClicks(d->name(0), QStringLiteral("Alice"));
            QTest::mouseClick(d->computer(1), Qt::LeftButton);     // Bo is a person ...
            QTest::mouseClick(d->participate(2), Qt::LeftButton);  // ... and the third seat is empty
            Type_into(d->name(1), QStringLiteral("Bo"));
            When_shown<GameTypeDialog>([](GameTypeDialog* t) {
                QTest::mouseClick(t->radio(2), Qt::LeftButton);
                QTest::mouseClick(t->ok(), Qt::LeftButton, {}, t->ok()->rect().center());
            }, &set_up);
            QTest::mouseClick(d->ok(), Qt::LeftButton, {}, d->ok()->rect().center());
        });
        Click(host->set_up_button());
        QVERIFY(set_up);
        QVERIFY(host->seat_choice(2)->isVisible());
        QCOMPARE(host->seat_choice(2)->currentIndex(), 1);  // Bo plays from his computer
        Click(host->open_button());
        QTRY_VERIFY(host->start_button()->isVisible());

        Click(bo.menu()->button(6));
        NetworkWindow* peer = bo.network_window();
        QVERIFY(peer && peer != host);
        QTRY_VERIFY(peer->isVisible());
        QTest::mouseClick(peer->tabs()->tabBar(), Qt::LeftButton, {}, peer->tabs()->tabBar()->tabRect(1).center());
        Type_into(peer->address(), QStringLiteral("127.0.0.1"));
        Type_into(peer->join_port(), port);
        Type_into(peer->name(), QStringLiteral("Bo"));
        Click(peer->join_button());
        QTRY_VERIFY_WITH_TIMEOUT(peer->ready()->isEnabled(), 20000);
        QTest::mouseClick(peer->ready(), Qt::LeftButton, {}, QPoint(8, peer->ready()->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(host->start_button()->isEnabled(), 20000);
        Click(host->start_button());
        QTRY_VERIFY_WITH_TIMEOUT(alice.board() && alice.board()->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(bo.board() && bo.board()->isVisible(), 20000);

        // Each board shows the chat right under its log, as wide as it, inside the window.
        BoardChat* at_alice = host->game()->board_chat();
        BoardChat* at_bo = peer->game()->board_chat();
        for (Program* p : {&alice, &bo}) {
            BoardChat* chat = p == &alice ? at_alice : at_bo;
            QVERIFY(chat && chat->isVisible());
            QCOMPARE(p->board()->under_log(), chat);
            const QRect log = p->board()->log_view()->geometry();
            QCOMPARE(chat->x(), log.x());
            QCOMPARE(chat->width(), log.width());
            QVERIFY(chat->y() > log.bottom() && chat->y() - log.bottom() < 12);
            QVERIFY(p->board()->rect().contains(chat->geometry()));
            QVERIFY(chat->chat_line()->field()->height() >= chat->chat_line()->field()->sizeHint().height() - 2);
        }

        // Alice's turn waits for her key; what the players write changes no game.
        const Engine& e = alice.engine();
        QCOMPARE(e.game.CurrentPlayer, 1);
        const std::string log_before = e.log.text();
        const std::string journal_before = alice.journal().text();
        const std::uint64_t state_before = Signature_of(e.game, e.run);

        // Bo writes a line that looks like markup and presses Return: both boards show it as written.
        QLineEdit* bo_field = at_bo->chat_line()->field();
        const QString hostile = QStringLiteral("<b>gg</b> &amp; <a href=\"x\">win</a>");
        QTest::mouseClick(bo_field, Qt::LeftButton, {}, QPoint(5, bo_field->height() / 2));
        QTest::keyClicks(bo_field, hostile);
        QTest::keyClick(bo_field, Qt::Key_Return);
        QVERIFY(bo_field->text().isEmpty());
        const QString said = QStringLiteral("Bo: ") + hostile;
        QTRY_VERIFY_WITH_TIMEOUT(Chat_text(at_alice).contains(said), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Chat_text(at_bo).contains(said), 20000);
        QVERIFY(Log_text(host->log()).contains(said));  // the lobby's chat has it too

        // Alice writes more than a line holds: the field keeps 200 characters,
        // which go out whole; Return in it is no turn key.
        QLineEdit* alice_field = at_alice->chat_line()->field();
        QTest::mouseClick(alice_field, Qt::LeftButton, {}, QPoint(5, alice_field->height() / 2));
        QTest::keyClicks(alice_field, QString(250, QLatin1Char('x')));
        QCOMPARE(alice_field->text().size(), 200);
        QTest::keyClick(alice_field, Qt::Key_Return);
        const QString longest = QStringLiteral("Alice: ") + QString(200, QLatin1Char('x'));
        QTRY_VERIFY_WITH_TIMEOUT(Chat_text(at_bo).contains(longest), 20000);
        QVERIFY(!Chat_text(at_bo).contains(longest + QLatin1Char('x')));
        // Characters of several bytes: the field takes no more than the line's 200 bytes.
        for (int i = 0; i < 80; ++i) {  // a euro key: a character of three bytes
            QTest::sendKeyEvent(QTest::Press, alice_field, Qt::Key_unknown, QString(QChar(0x20AC)), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, alice_field, Qt::Key_unknown, QString(QChar(0x20AC)), Qt::NoModifier);
        }
        QCOMPARE(alice_field->text(), QString(66, QChar(0x20AC)));
        Click(at_alice->chat_line()->send_button());
        QTRY_VERIFY_WITH_TIMEOUT(Chat_text(at_bo).contains(QStringLiteral("Alice: ") + QString(66, QChar(0x20AC))), 20000);

        // Bo may send five lines in ten seconds: the host refuses the sixth, and Bo's board says so.
        for (int i = 2; i <= 6; ++i) {
            QTest::keyClicks(bo_field, QStringLiteral("line %1").arg(i));
            QTest::keyClick(bo_field, Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(Chat_text(at_bo).contains(QStringLiteral("Not so fast: at most 5 chat lines in 10 seconds.")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Chat_text(at_alice).contains(QStringLiteral("Bo: line 5")), 20000);
        QVERIFY(!Chat_text(at_alice).contains(QStringLiteral("Bo: line 6")));

        // No turn was played, nothing entered the game's log, journal or state.
        QTest::qWait(50);
        QVERIFY(!e.game.TurnRunning);
        QCOMPARE(e.log.text(), log_before);
        QCOMPARE(alice.journal().text(), journal_before);
        QCOMPARE(Signature_of(e.game, e.run), state_before);
        QVERIFY(!QString::fromStdString(bo.journal().text()).contains(QStringLiteral("line 2")));

        // Escape in the field gives the keys back to the board, not the quit question.
        QTest::keyClick(bo_field, Qt::Key_Escape);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!bo_field->hasFocus());

        // Bo leaves; Alice closes the game: her board goes, and the chat with it.
        Click(peer->leave_button());
        Click(host->leave_button());
        QTRY_VERIFY_WITH_TIMEOUT(alice.menu()->isVisible(), 20000);
        QVERIFY(!alice.board()->under_log());
        QVERIFY(!host->game()->board_chat());
    }

    void the_window_hosts_a_game_that_a_remote_person_plays_to_its_end() {
        QVERIFY(dir_.isValid());
        Program::Config config;
        config.settings_file = dir_.filePath(QStringLiteral("host-settings.ini"));
        config.sound_device = false;
        config.start_messages = false;
        config.data_dir = QStringLiteral(VELLMARK_SOURCE_DIR "/data");
        config.screen = QSize(1280, 1024);
        config.journal_folder = dir_.filePath(QStringLiteral("host-journals"));
        config.lan_target = QStringLiteral("127.0.0.1");
        Program program(config);
        program.Start();
        const QString port = Free_port();
        QVERIFY(!port.isEmpty());

        Click(program.menu()->button(6));
        NetworkWindow* w = program.network_window();
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QCOMPARE(w->host_port()->text(), QStringLiteral("4747"));  // the port `vellmark-sim` joins by default
        Type_into(w->host_port(), port);
        No_announcement(w);
        // The usual setup: Alice and two computers, first to $100,000,000.
        bool set_up = false;
        When_shown<PlayersDialog>([&set_up](PlayersDialog* d) {
            QTest::keyClicks(d->name(0), QStringLiteral("Alice"));
            When_shown<GameTypeDialog>([](GameTypeDialog* t) {
                QTest::mouseClick(t->radio(2), Qt::LeftButton);
                QTest::mouseClick(t->amount(), Qt::LeftButton);
                QTest::keyClick(t->amount(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(t->amount(), QStringLiteral("100000000"));
                QTest::mouseClick(t->ok(), Qt::LeftButton, {}, t->ok()->rect().center());
            }, &set_up);
            QTest::mouseClick(d->ok(), Qt::LeftButton, {}, d->ok()->rect().center());
        });
        Click(w->set_up_button());
        QVERIFY(set_up);
        // Alice plays from another computer.
        QVERIFY(w->seat_choice(1)->isVisible());
        QTest::keyClick(w->seat_choice(1), Qt::Key_Down);
        QCOMPARE(w->seat_choice(1)->currentIndex(), 1);
        Click(w->open_button());
        QTRY_VERIFY(w->start_button()->isVisible());
        QVERIFY(!w->start_button()->isEnabled());
        // The lobby's log goes on showing the newest lines after it has kept all it keeps.
        for (int i = 1; i <= NetworkGame::KeptLines + 20; ++i) {
            QTest::keyClicks(w->chat_line(), QStringLiteral("note %1").arg(i));
            QTest::keyClick(w->chat_line(), Qt::Key_Return);
        }
        QTRY_VERIFY(Log_text(w->log()).endsWith(QStringLiteral("Host: note %1").arg(NetworkGame::KeptLines + 20)));
        QCOMPARE(w->log()->blockCount(), NetworkGame::KeptLines);

        QProcess alice;
        alice.setProcessChannelMode(QProcess::MergedChannels);
        alice.start(QStringLiteral(VELLMARK_SIM), {QStringLiteral("join"), QStringLiteral("--port"), port, QStringLiteral("--name"),
                                                   QStringLiteral("Alice"), QStringLiteral("--save"), dir_.filePath(QStringLiteral("alice.sav")),
                                                   QStringLiteral("--report-dir"), dir_.path()});
        QTRY_VERIFY_WITH_TIMEOUT(w->start_button()->isEnabled(), 20000);
        QCOMPARE(w->seats()->item(0, 2)->text(), QStringLiteral("Alice"));
        Click(w->start_button());
        QTRY_VERIFY_WITH_TIMEOUT(program.board() && program.board()->isVisible(), 20000);

        // The computers play on the board's timers, Alice from her program; the
        // host's windows (the winner's among them) are answered here. No one
        // plays at the host's screen: a question that waits for a person's
        // click here is one asked on the wrong program.
        QStringList asked_here;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            // (Another seat's dialog shows its answer and presses its buttons by itself.)
            if (auto* d = dynamic_cast<SiteOfferDialog*>(m); d && Usable(d->yes_button())) asked_here << QStringLiteral("site offer");
            if (auto* d = dynamic_cast<CarRaceDialog*>(m); d && d->stage() == CarRaceDialog::Stage::Betting &&
                                                             Usable(d->start_button()) && !d->computer_waiting())
                asked_here << QStringLiteral("race bets");
            if (auto* d = dynamic_cast<CourtDialog*>(m); d && Usable(d->confess_button()) && !d->auto_pressing())
                asked_here << QStringLiteral("court");
            Answer(m);
        });
        answerer.start(4);
        QTRY_VERIFY_WITH_TIMEOUT(alice.state() == QProcess::NotRunning, 240000);
        answerer.stop();
        const QString said = QString::fromUtf8(alice.readAll());
        QVERIFY2(alice.exitCode() == 0, qPrintable(said));
        QVERIFY2(asked_here.isEmpty(), qPrintable(asked_here.join(QStringLiteral(", "))));
        // In lockstep all along: her game never parted from the window's.
        QVERIFY2(said.contains(QStringLiteral("0 desyncs, 0 resyncs")), qPrintable(said));
        QTRY_VERIFY_WITH_TIMEOUT(program.menu()->isVisible(), 20000);
        QVERIFY(Log_text(w->log()).contains(QStringLiteral("The game has ended.")));

        const QStringList journals = QDir(config.journal_folder).entryList({QStringLiteral("game-*.vmr")}, QDir::Files);
        QCOMPARE(journals.size(), 1);
        QProcess replay;
        replay.start(QStringLiteral(VELLMARK_SIM), {QStringLiteral("replay"), QDir(config.journal_folder).filePath(journals.front()),
                                                    QStringLiteral("--save"), dir_.filePath(QStringLiteral("host-replayed.sav"))});
        QVERIFY(replay.waitForFinished(120000));
        QVERIFY2(replay.exitCode() == 0, replay.readAllStandardError().constData());
        const QByteArray saved = Read_file(dir_.filePath(QStringLiteral("alice.sav")));
        QVERIFY(!saved.isEmpty());
        QVERIFY(Read_file(dir_.filePath(QStringLiteral("host-replayed.sav"))) == saved);
        Compare_journals(QDir(config.journal_folder).filePath(journals.front()), dir_.filePath(QStringLiteral("alice.vmr")));
    }

    void a_person_joins_from_the_window_and_plays_to_the_hosts_end() {
        QVERIFY(dir_.isValid());
        // The host: Alice's seat remote, Bo a computer, first to $100,000,000.
        QProcess host;
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QStringLiteral(VELLMARK_SIM),
                   {QStringLiteral("host"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--address"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("--seats"), QStringLiteral("Alice:remote,Bo:computer"),
                    QStringLiteral("--type"), QStringLiteral("2"), QStringLiteral("--target"), QStringLiteral("100000000"),
                    QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--save"), dir_.filePath(QStringLiteral("host.sav"))});
        QByteArray host_output;
        QObject::connect(&host, &QProcess::readyRead, [&] { host_output += host.readAll(); });
        QTRY_VERIFY_WITH_TIMEOUT(host_output.contains("port "), 20000);
        const QString port = QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromUtf8(host_output)).captured(1);

        Program::Config config;
        config.settings_file = dir_.filePath(QStringLiteral("settings.ini"));
        config.sound_device = false;
        config.start_messages = false;
        config.data_dir = QStringLiteral(VELLMARK_SOURCE_DIR "/data");
        config.screen = QSize(1280, 1024);
        config.journal_folder = dir_.filePath(QStringLiteral("journals"));
        config.lan_target = QStringLiteral("127.0.0.1");
        config.lan_port = 0;
        Program program(config);
        program.Start();

        // Main menu → Network game... → the Join page.
        Click(program.menu()->button(6));
        NetworkWindow* w = program.network_window();
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        QTest::mouseClick(w->tabs()->tabBar(), Qt::LeftButton, {}, w->tabs()->tabBar()->tabRect(1).center());
        QCOMPARE(w->tabs()->currentIndex(), 1);
        // What cannot be joined is said under the page, and nothing is joined.
        struct Bad {
            QLineEdit* field;
            QString text;
            QString says;
        };
        Type_into(w->address(), QStringLiteral("127.0.0.1"));
        Type_into(w->name(), QStringLiteral("Alice"));
        for (const Bad& bad : {Bad{w->join_port(), QStringLiteral("0"), QStringLiteral("The port is a whole number from 1 to 65535")},
                               Bad{w->address(), QStringLiteral("a..b"), QStringLiteral("The host's address is")},
                               Bad{w->name(), QStringLiteral(" "), QStringLiteral("Your name is 1 to 14 characters")}}) {
            const QString good = bad.field->text();
            Type_into(bad.field, bad.text);
            Click(w->join_button());
            QVERIFY(w->problem()->isVisible());
            QVERIFY2(w->problem()->text().contains(bad.says), qPrintable(w->problem()->text()));
            QVERIFY(!w->game());
            Type_into(bad.field, good);
        }
        Type_into(w->join_port(), port);
        Click(w->join_button());
        QVERIFY(!w->problem()->isVisible());

        // The lobby: the seats as the host has them; ready, and the game begins on the board.
        QTRY_VERIFY_WITH_TIMEOUT(w->ready()->isEnabled(), 20000);
        QCOMPARE(w->seats()->rowCount(), 2);
        QCOMPARE(w->seats()->item(1, 2)->text(), QStringLiteral("computer player"));
        QTest::mouseClick(w->ready(), Qt::LeftButton, {}, QPoint(8, w->ready()->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(program.board() && program.board()->isVisible(), 20000);
        QCOMPARE(w->game()->seat(), 1);

        // The chat line reaches the host and comes back to every player.
        Type_into(w->chat_line(), QStringLiteral("good luck, Bo"));
        Click(w->send_button());
        QTRY_VERIFY_WITH_TIMEOUT(Log_text(w->log()).contains(QStringLiteral("Alice: good luck, Bo")), 20000);

        // Alice plays her turns by the board's turn key; her dialogs are answered
        // by clicks, Bo's close themselves, until the host has ended the game.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m->isVisible()) Answer(m);
        });
        answerer.start(4);
        const Game& g = program.engine().game;
        BoardWindow* board = program.board();
        int presses = 0;
        QElapsedTimer clock;
        clock.start();
        while (host.state() != QProcess::NotRunning && clock.elapsed() < 240000) {
            const bool mine = !QApplication::activeModalWidget() && board->isVisible() && g.AwaitingTurn && !g.TurnRunning &&
                              g.CurrentPlayer == 1 && g.PlayerKind[1] == Person && board->board_enabled();
            if (mine) {
                QTest::keyClick(board, Qt::Key_Space);
                ++presses;
            }
            QTest::qWait(mine ? 30 : 5);
        }
        answerer.stop();
        QCOMPARE(host.state(), QProcess::NotRunning);
        QCOMPARE(host.exitCode(), 0);
        QVERIFY(presses > 5);
        // In lockstep all along: the window's game never parted from the host's.
        host_output += host.readAll();
        QVERIFY2(host_output.contains("; 0 desyncs reported, 0 games sent again"), host_output.constData());
        QTRY_VERIFY_WITH_TIMEOUT(program.menu()->isVisible(), 20000);

        // The window program's journal plays again to the host's final game.
        const QStringList journals = QDir(config.journal_folder).entryList({QStringLiteral("game-*.vmr")}, QDir::Files);
        QCOMPARE(journals.size(), 1);
        QProcess replay;
        replay.start(QStringLiteral(VELLMARK_SIM), {QStringLiteral("replay"), QDir(config.journal_folder).filePath(journals.front()),
                                                    QStringLiteral("--save"), dir_.filePath(QStringLiteral("replayed.sav"))});
        QVERIFY(replay.waitForFinished(120000));
        QCOMPARE(replay.exitCode(), 0);
        const QByteArray saved = Read_file(dir_.filePath(QStringLiteral("host.sav")));
        QVERIFY(!saved.isEmpty());
        QVERIFY(Read_file(dir_.filePath(QStringLiteral("replayed.sav"))) == saved);
        Compare_journals(QDir(config.journal_folder).filePath(journals.front()), dir_.filePath(QStringLiteral("host.vmr")));
    }

    void a_game_kept_when_its_host_left_is_hosted_again_from_the_window() {
        QVERIFY(dir_.isValid());
        // A game of three programs whose host goes in the middle: the players keep it.
        const QString kept_dir = dir_.filePath(QStringLiteral("kept"));
        QProcess host;
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(QStringLiteral(VELLMARK_SIM),
                   {QStringLiteral("host"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--address"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("--seats"), QStringLiteral("Alice:remote,Bo:computer,Cy:remote"),
                    QStringLiteral("--type"), QStringLiteral("2"), QStringLiteral("--target"), QStringLiteral("100000000"),
                    QStringLiteral("--seed"), QStringLiteral("5")});
        QByteArray host_output;
        QObject::connect(&host, &QProcess::readyRead, [&] { host_output += host.readAll(); });
        QTRY_VERIFY_WITH_TIMEOUT(host_output.contains("port "), 20000);
        const QString first_port = QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromUtf8(host_output)).captured(1);
        auto player = [&](const QString& name, const QString& port, const QStringList& more) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QStringLiteral(VELLMARK_SIM), QStringList{QStringLiteral("join"), QStringLiteral("--port"), port,
                                                               QStringLiteral("--name"), name, QStringLiteral("--report-dir"),
                                                               kept_dir} + more);
            return p;
        };
        QProcess* alice = player(QStringLiteral("Alice"), first_port, {QStringLiteral("--think-ms"), QStringLiteral("5000")});
        QProcess* cy = player(QStringLiteral("Cy"), first_port, {});
        QTRY_VERIFY_WITH_TIMEOUT(host_output.contains("the game begins"), 20000);
        QTest::qWait(500);  // some turns are played
        host.kill();
        QVERIFY(alice->waitForFinished(60000));
        QVERIFY(cy->waitForFinished(60000));
        QCOMPARE(alice->exitCode(), 4);
        const QString said = QString::fromUtf8(alice->readAll());
        QVERIFY2(said.contains(QStringLiteral("Network game..., Host, \"Host a saved game...\"")), qPrintable(said));
        const QString saved = QDir(kept_dir).filePath(QStringLiteral("Alice-network-game.sav"));
        QVERIFY(QFile::exists(saved));
        const QByteArray kept_journal = Read_file(QDir(kept_dir).filePath(QStringLiteral("Alice-network-game.vmr")));
        QVERIFY(!kept_journal.isEmpty());

        // Alice hosts it again from her window: Network game..., Host, "Host a saved game...".
        Program::Config config;
        config.settings_file = dir_.filePath(QStringLiteral("again-settings.ini"));
        config.sound_device = false;
        config.start_messages = false;
        config.data_dir = QStringLiteral(VELLMARK_SOURCE_DIR "/data");
        config.screen = QSize(1280, 1024);
        config.journal_folder = dir_.filePath(QStringLiteral("again-journals"));
        config.lan_target = QStringLiteral("127.0.0.1");
        Program program(config);
        program.Start();
        QString asked_in;
        program.files().choose_open = [&](QWidget*, const QString& folder) {
            asked_in = folder;
            return saved;
        };
        const QString port = Free_port();
        QVERIFY(!port.isEmpty());
        Click(program.menu()->button(6));
        NetworkWindow* w = program.network_window();
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        Type_into(w->host_address(), QStringLiteral("127.0.0.1"));
        Type_into(w->host_port(), port);
        No_announcement(w);
        Click(w->load_button());
        QVERIFY(!asked_in.isEmpty());
        // The saved game's persons: Alice here, Cy remote; Bo stays the computer.
        QVERIFY(w->seat_choice(1)->isVisible());
        QCOMPARE(w->seat_choice(1)->currentIndex(), 0);
        QVERIFY(!w->seat_choice(2)->isVisible());
        QVERIFY(w->seat_choice(3)->isVisible());
        QCOMPARE(w->seat_choice(3)->currentIndex(), 1);
        Click(w->open_button());
        QTRY_VERIFY(w->start_button()->isVisible());
        QVERIFY(Log_text(w->log()).contains(QStringLiteral("Players join at 127.0.0.1, port ") + port));
        QProcess* cy2 = player(QStringLiteral("Cy"), port, {QStringLiteral("--save"), dir_.filePath(QStringLiteral("cy.sav"))});
        QTRY_VERIFY_WITH_TIMEOUT(w->start_button()->isEnabled(), 20000);
        Click(w->start_button());
        QTRY_VERIFY_WITH_TIMEOUT(program.board() && program.board()->isVisible(), 20000);

        // Alice plays her turns by the turn key, the dialogs answered by clicks.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m->isVisible()) Answer(m);
        });
        answerer.start(4);
        const Game& g = program.engine().game;
        BoardWindow* board = program.board();
        QElapsedTimer clock;
        clock.start();
        while (cy2->state() != QProcess::NotRunning && clock.elapsed() < 240000) {
            const bool mine = !QApplication::activeModalWidget() && board->isVisible() && g.AwaitingTurn && !g.TurnRunning &&
                              g.CurrentPlayer == 1 && g.PlayerKind[1] == Person && board->board_enabled();
            if (mine) QTest::keyClick(board, Qt::Key_Space);
            QTest::qWait(mine ? 30 : 5);
        }
        answerer.stop();
        QCOMPARE(cy2->state(), QProcess::NotRunning);
        QVERIFY2(cy2->exitCode() == 0, cy2->readAll().constData());
        QTRY_VERIFY_WITH_TIMEOUT(program.menu()->isVisible(), 20000);

        // The kept journal went on in the window: from the game's first turn it
        // replays to Cy's final game.
        const QString journal = QDir(kept_dir).filePath(QStringLiteral("Alice-network-game.vmr"));
        QVERIFY(Read_file(journal).startsWith(kept_journal.left(2000)));
        QProcess replay;
        replay.start(QStringLiteral(VELLMARK_SIM), {QStringLiteral("replay"), journal, QStringLiteral("--save"),
                                                    dir_.filePath(QStringLiteral("again-replayed.sav"))});
        QVERIFY(replay.waitForFinished(120000));
        QVERIFY2(replay.exitCode() == 0, replay.readAllStandardError().constData());
        const QByteArray final_game = Read_file(dir_.filePath(QStringLiteral("cy.sav")));
        QVERIFY(!final_game.isEmpty());
        QVERIFY(Read_file(dir_.filePath(QStringLiteral("again-replayed.sav"))) == final_game);
    }
};

QTEST_MAIN(NetworkGameTest)
#include "network_game_test.moc"
