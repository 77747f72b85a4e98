// File → Watch replay...: a game played in the window is watched again on the
// board from its journal. The watch window pauses, plays the next turn alone
// and plays faster; every dialog closes by itself; the replay agrees with the
// journal to its end; and watching writes no file. The game that was on the
// board comes back as it was, and its journal goes on: played on and watched
// in its turn, it agrees with the game to its end.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "app/game_journal.h"
#include "app/replay_watch.h"
#include "app/time_scale.h"
#include "app/turn_flow.h"
#include "board/board_window.h"
#include "board/quit_dialog.h"
#include "gui_fixture.h"
#include "menu_clicks.h"
#include "journal/session.h"
#include "menu/main_menu.h"
#include "records/message_window.h"
#include "state/game_files.h"
#include "state/saved_game.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

QStringList Files_under(const QString& folder) {
    QStringList all;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir()) all += Files_under(f.filePath());
        else all << f.filePath() + QStringLiteral(" ") + QString::number(f.size());
    }
    return all;
}

}  // namespace

class WatchReplayTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void a_game_played_in_the_window_is_watched_again_from_its_journal() {
        // A game of two computers in the window, its journal kept.
        QString journal;
        {
            auto program = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
            Engine& e = program->engine();
            QVERIFY(Seat_players(e, "CC"));
            program->Show_board(false);
            journal = program->journal().file();
            int turns = 0;
            program->turns()->on_turn_played = [&] { ++turns; };
            QTRY_VERIFY_WITH_TIMEOUT(turns >= 12, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget() && !e.session->busy(), 20000);
            program->End_program();
        }
        QVERIFY(QFile::exists(journal));

        // Another run of the program, Alice to play: File → Watch replay...,
        // the game in progress not saved.
        auto program = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        QVERIFY(Seat_players(program->engine(), "PC"));
        program->Show_board(false);
        QString offered;
        program->files().choose_journal = [&](QWidget*, const QString& folder) {
            offered = folder;
            return journal;
        };
        Game& g = program->engine().game;
        const std::string game_before = Write_saved_game(g);
        const QString caption_before = program->board()->windowTitle();
        const Session* journal_session = program->engine().session;
        QVERIFY(journal_session != nullptr);
        QVERIFY(Choose_board_menu(program->board(), 0, {QStringLiteral("Watch replay...")}));
        QTRY_VERIFY(program->watch() != nullptr);
        QCOMPARE(offered, program->journal().Folder());
        ReplayWatch* w = program->watch();
        QVERIFY(w->isVisible());
        QVERIFY(program->services().watching);
        QVERIFY(program->board()->isVisible());
        const QStringList before = Files_under(dir_.path());

        const double scale = Time_scale();  // the game's own pace
        // Paused at once: nothing moves; "Next turn" plays one turn and pauses again.
        Click(w->button(0));
        QVERIFY(w->paused());
        const std::int64_t at = w->session().at().turn;
        QTest::qWait(200);
        QCOMPARE(w->session().at().turn, at);
        Click(w->button(3));
        QTRY_VERIFY_WITH_TIMEOUT(w->paused() && w->session().at().turn == at + 1, 20000);
        QVERIFY(w->status().startsWith(QStringLiteral("Turn %1").arg(at + 1)));

        // Faster, and on to the end: the replay agrees with the journal.
        Click(w->button(2));
        Click(w->button(2));
        QCOMPARE(w->speed(), 4);
        // The end is told in a message that waits for the person, at the
        // game's own pace: it does not close by itself, sped up or not. (It
        // runs its own loop: it is looked at from a timer.)
        bool end_seen = false, end_stayed = false, scale_back = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* m = dynamic_cast<MessageWindow*>(QApplication::activeModalWidget());
            if (!m || !m->isVisible() || !m->text().contains(QStringLiteral("has come to its end"))) return;
            look.stop();
            end_seen = true;
            scale_back = Time_scale() == scale && !m->auto_closing();
            QPointer<MessageWindow> message(m);
            QTest::qWait(Scaled_ms(MessageWindow::AutoCloseMs) * 4);
            end_stayed = message && message->isVisible();
            if (message) Click(Button_captioned(message, QStringLiteral("OK")));
        });
        look.start(5);
        Click(w->button(0));
        QTRY_VERIFY_WITH_TIMEOUT(end_seen, 60000);
        QVERIFY2(scale_back, "the replay's end is shown while the watching is sped up or closing windows by itself");
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(end_stayed, "the replay's end closed by itself");
        QTRY_VERIFY_WITH_TIMEOUT(program->watch() == nullptr, 5000);
        QVERIFY2(program->watch_outcome().find("every signature agreed") != std::string::npos,
                 program->watch_outcome().c_str());
        QVERIFY(!program->services().watching);

        // The game that was on the board is back as it was, Alice to play,
        // its journal standing in front of the engine again.
        QVERIFY(program->board()->isVisible());
        QVERIFY(!program->menu()->isVisible());
        QVERIFY(Write_saved_game(g) == game_before);
        QCOMPARE(program->board()->windowTitle(), caption_before);
        QCOMPARE(program->engine().session, journal_session);
        QVERIFY(program->journal().active());
        QVERIFY(program->board()->button(0)->isEnabled());

        // Watching wrote no file and changed none.
        QCOMPARE(Files_under(dir_.path()), before);

        // Alice plays her turn and Bob his (any window of theirs answered
        // with Return, else closed)...
        QTimer answer;
        QPointer<QWidget> answered;
        int presses = 0;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible() || program->watch()) return;
            presses = m == answered ? presses + 1 : 0;
            answered = m;
            QTimer::singleShot(0, [m = QPointer<QWidget>(m), close = presses > 10] {
                if (!m || !m->isVisible()) return;
                if (!close) QTest::keyClick(m, Qt::Key_Return);
                else if (auto* d = qobject_cast<QDialog*>(m.data())) d->reject();
                else m->close();
            });
        });
        answer.start(20);
        int turns = 0;
        program->turns()->on_turn_played = [&] { ++turns; };
        Click(program->board()->button(0));
        QTRY_VERIFY_WITH_TIMEOUT(turns >= 2 && !program->engine().session->busy() && !QApplication::activeModalWidget(), 30000);
        answer.stop();
        // ... and the game's own journal, watched, agrees with it to its end
        // (the journal went on from where it was held), and the game is back again.
        const std::string game_now = Write_saved_game(g);
        const QString game_journal = program->journal().file();
        program->files().choose_journal = [&](QWidget*, const QString&) { return game_journal; };
        QTimer end;
        QObject::connect(&end, &QTimer::timeout, [&] {
            auto* m = dynamic_cast<MessageWindow*>(QApplication::activeModalWidget());
            if (m && m->isVisible() && m->text().contains(QStringLiteral("has come to its end"))) {
                end.stop();
                Click(Button_captioned(m, QStringLiteral("OK")));
            }
        });
        end.start(5);
        QVERIFY(Choose_board_menu(program->board(), 0, {QStringLiteral("Watch replay...")}));
        QTRY_VERIFY(program->watch() != nullptr);
        for (int i = 0; i < 4; ++i) Click(program->watch()->button(2));
        QTRY_VERIFY_WITH_TIMEOUT(program->watch() == nullptr, 60000);
        QVERIFY2(program->watch_outcome().find("every signature agreed") != std::string::npos,
                 program->watch_outcome().c_str());
        QVERIFY(Write_saved_game(g) == game_now);
        QVERIFY(program->board()->isVisible());
        QCOMPARE(program->engine().session, journal_session);
    }

    void a_players_journals_of_earlier_versions_are_found_in_the_data_folder() {
        // The player's data folder of a test (not the real one).
        QStandardPaths::setTestModeEnabled(true);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString ours = data + QStringLiteral("/Vellmark II");
        QDir(ours).removeRecursively();
        const QString earlier = ours + QStringLiteral("/Vellmark II/journals");
        QVERIFY(QDir().mkpath(earlier));
        QFile old(earlier + QStringLiteral("/game-1.vmr"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a journal");
        old.close();
        // The folder is named once, and the journal kept there is found in it.
        const QString folder = Player_journal_folder();
        QCOMPARE(folder, ours + QStringLiteral("/journals"));
        QFile moved(folder + QStringLiteral("/game-1.vmr"));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("a journal"));
        QVERIFY(!QFileInfo::exists(ours + QStringLiteral("/Vellmark II")));
        // Asked again, it stays as it is.
        QCOMPARE(Player_journal_folder(), folder);
        QVERIFY(QFile::exists(folder + QStringLiteral("/game-1.vmr")));
        QDir(ours).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    }
};

QTEST_MAIN(WatchReplayTest)
#include "watch_replay_test.moc"
