// The records windows: the winner window's layouts, answers and save, the
// captions after Continue, the Hall of Fame list from the menus and after a
// win, and the report "Development of fortune" with its periods.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include "app/qt_table.h"
#include "board/board_charts.h"
#include "board/board_window.h"
#include "gui_fixture.h"
#include "menu_clicks.h"
#include "menu/main_menu.h"
#include "records/hall_of_fame_window.h"
#include "records/message_window.h"
#include "records/report_window.h"
#include "records/winner.h"
#include "records/winner_window.h"
#include "state/game_files.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/game_end.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// Paints a window as a player sees it; with VELLMARK_SHOTS set to a folder
// the picture is kept there as <name>.png.
void Shoot(QWidget* w, const QString& name) {
    QTest::qWait(30);  // the charts lay themselves out
    const QPixmap picture = w->grab();
    // A failed QVERIFY here returns from Shoot and marks the running test as failed, so the grab
    // is checked even when no folder is set.
    QVERIFY(!picture.isNull());
    const QString dir = qEnvironmentVariable("VELLMARK_SHOTS");
    // Without the variable only the grab is checked and nothing is written.
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Answers every message window and Hall of Fame list that opens while it
// lives, noting their texts.
class Answerer {
public:
    Answerer() {
        // A modal window runs its own event loop, and this timer still fires inside it, so the
        // answer can come from outside the blocking call that opened the window.
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // The property marks a window already handled, so a second tick before the window has
            // closed neither clicks again nor records it twice.
            if (!w || !w->isVisible() || w->property("answered").toBool()) return;
            if (auto* m = dynamic_cast<MessageWindow*>(w)) {
                m->setProperty("answered", true);
                // The text is taken before the click because OK closes the window.
                messages << m->text();
                m->findChild<PictureButton*>(QStringLiteral("ok"))->click();
            } else if (auto* h = dynamic_cast<HallOfFameWindow*>(w)) {
                h->setProperty("answered", true);
                lists.push_back(h->list());
                Shoot(h, QStringLiteral("hall_of_fame_after_win"));
                h->ok_button()->click();
            }
        });
        poll_.start(5);
    }
    // Texts of the message windows, in the order they opened.
    QStringList messages;
    // A copy of the list of each Hall of Fame window answered, in order.
    std::vector<HallOfFameList> lists;

private:
    // The timer is a member, so polling ends when the Answerer goes out of scope.
    QTimer poll_;
};

}  // namespace

// Each test slot runs against a fresh Program that init builds and cleanup destroys, with its
// settings kept in a temporary folder.
class RecordsTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so every test uses the same settings path.
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

    // Alice (a person) against two computer players, first to be a Vellmark.
    void Set_up() {
        PlayersSetup s;
        // The defaults draw on the engine's own random source; only seat 0's name is changed
        // afterwards.
        Set_default_values(s, *e().random);
        Edit_name(s, 0, "Alice");
        QVERIFY(Accept_players(e(), s).ok);
        QVERIFY(Accept_game_type(e(), GameTypeSetup{}).ok);
        program_->Show_board(false);
    }

    // Shows the winner window for `notice` through the table and presses button `index`.
    WinnerAnswer Answer_winner(const WinnerNotice& notice, int index, WinnerWindow** seen = nullptr,
                               const QString& shot = {}) {
        bool shown = false;
        // The handler is registered before Show_winner is called, because that call only returns
        // once a button has answered the window.
        When_shown<WinnerWindow>(
            [&](WinnerWindow* w) {
                if (seen) *seen = w;
                if (!shot.isEmpty()) Shoot(w, shot);
                w->button(index)->click();
            },
            &shown);
        const WinnerAnswer answer = program_->table().Show_winner(notice);
        // Only a warning is given, and the answer is still returned, so the caller's comparison
        // shows what came back.
        if (!shown) qWarning("the winner window did not show");
        return answer;
    }

    // Seat s has written entries 0..last, entry k worth worth(k) dollars.
    void History(int s, int last, const std::function<std::int64_t(int)>& worth) {
        // Seats are numbered from 1 and the history columns from 0, so seat s writes column s-1.
        for (int k = 0; k <= last; ++k)
            g().NetWorthHistory[static_cast<std::size_t>(k)][static_cast<std::size_t>(s - 1)] = Money::whole(worth(k));
        // The count holds the last index written, not the number of entries, and it is indexed by
        // seat. For example, History(1, 120, ...) writes 121 entries and stores 120.
        g().NetWorthHistoryCount[s] = last;
    }

    // Only a visible, non-modal report counts, so the modal report opened by Show_report is never
    // returned; nullptr means none is open.
    ReportWindow* Open_report_beside_board() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = dynamic_cast<ReportWindow*>(w); r && r->isVisible() && !r->isModal()) return r;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        // Runs before each test slot, giving each one a new program on the same settings path.
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        Set_up();
    }
    void cleanup() {
        program_.reset();
        // The file is removed after the program is gone, so the next test starts without the
        // places or settings written here.
        QFile::remove(dir_.filePath(QStringLiteral("settings.ini")));
    }

    void the_winner_window_shows_the_buttons_of_its_layout() {
        // The texts as the engine writes them for each row (the long name
        // shows how the window fits a long text).
        g().GameTarget = Money(250'000'000);
        g().TimeLimitMinutes = 60;
        struct Case {
            const char* name;
            bool continue_offered, save_shown;
            QStringList shown;  // left to right
            WinnerRow row;
            const char* player;
        } cases[] = {
            {"full", true, true, {"save", "continue", "end"}, WinnerRow::Target, "Alice"},
            {"short", false, true, {"save", "end"}, WinnerRow::LastStanding, "Maximilian Vanderbilt-Oakes"},
            {"contest", false, false, {"end"}, WinnerRow::TypeFourTarget, "Maximilian Vanderbilt-Oakes"},
            {"contest_timed", true, false, {"continue", "end"}, WinnerRow::TimeUp, "Alice"},
        };
        for (const Case& c : cases) {
            WinnerNotice n;
            n.seat = 1;
            n.name = c.player;
            // Each case uses the same fortune and the same fortune text, so only the layout and
            // the names differ between cases.
            n.fortune = TypeFourFortune;
            n.title = n.name + " has won!";
            n.text = Winner_text(g(), c.row, n.name);
            n.fortune_text = n.name + " has won with a\ntotal fortune of $100,000,000,000,000!";
            n.continue_offered = c.continue_offered;
            n.save_shown = c.save_shown;
            // The window lives on the stack and is destroyed at the end of each case.
            WinnerWindow w(program_->services(), n);
            w.show();
            QStringList shown;
            std::vector<PictureButton*> row;
            // Button 0 is Continue, 1 is Save and 2 is End. Only the visible ones are kept, then
            // they are sorted by x to give the order on screen.
            for (int i = 0; i < 3; ++i)
                if (w.button(i)->isVisible()) row.push_back(w.button(i));
            std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            for (auto* b : row) shown << b->objectName();
            QCOMPARE(shown, c.shown);
            // The row stands in the middle; a lone end button is centred.
            const int middle = (row.front()->geometry().left() + row.back()->geometry().right() + 1) / 2;
            // A tolerance of one pixel covers the rounding of odd widths.
            QVERIFY(std::abs(middle - WinnerWindow::Width / 2) <= 1);
            // The texts of the notice are what the window draws.
            QCOMPARE(w.windowTitle(), QString::fromStdString(n.title));
            Shoot(&w, QStringLiteral("winner_") + QLatin1String(c.name));
            // Escape and closing choose nothing.
            QTest::keyClick(&w, Qt::Key_Escape);
            w.close();
            // Neither Escape nor close may hide the window, because the window must end with a
            // chosen answer.
            QVERIFY(w.isVisible());
            // Press with a shown button hides the window.
            w.Press(WinnerAnswer::End);
            QVERIFY(!w.isVisible());
        }
    }

    void each_button_gives_its_answer() {
        WinnerNotice n = Winner_notice(g());
        n.continue_offered = true;
        QCOMPARE(Answer_winner(n, 0), WinnerAnswer::Continue);
        QCOMPARE(Answer_winner(n, 2), WinnerAnswer::End);
        // Returning an empty path stands for a cancelled dialog; the window still answers Save.
        program_->files().choose_save = [](QWidget*, const QString&) { return QString(); };  // cancelled
        QCOMPARE(Answer_winner(n, 1), WinnerAnswer::Save);
        // A hidden button cannot answer.
        n.continue_offered = false;
        WinnerWindow w(program_->services(), n);
        w.show();
        // Continue is hidden here, so pressing it leaves the window open and no answer is set.
        w.Press(WinnerAnswer::Continue);
        QVERIFY(w.isVisible());
        w.Press(WinnerAnswer::End);
        QCOMPARE(w.answer(), WinnerAnswer::End);
    }

    void continuing_a_won_game_changes_the_captions_and_the_game_goes_on() {
        // Seat 1 (Alice) reaches the Vellmark fortune, so Check_game_end finds a winner.
        g().NetWorth[1] = VellmarkFortune;
        QString shot = QStringLiteral("winner_vellmark");
        bool shown = false;
        When_shown<WinnerWindow>(
            [&](WinnerWindow* w) {
                Shoot(w, shot);
                QVERIFY(w->button(0)->isVisible());
                // Button 0 is Continue.
                w->button(0)->click();
            },
            &shown);
        // A true result means the game goes on; the tests that end the game expect false.
        QVERIFY(Check_game_end(e()));
        QVERIFY(shown);
        QVERIFY(g().ContinueAfterWin);
        // Continuing turns the game into type 4, and the board captions below follow from that.
        QCOMPARE(g().GameType, std::int16_t(4));
        QCOMPARE(board()->windowTitle(), QStringLiteral("Vellmark II - Play until all competitors are bankrupt"));
        QCOMPARE(board()->Game_label(), QStringLiteral("Play until all competitors are bankrupt"));
        QVERIFY(board()->isVisible());
    }

    void ending_a_won_game_enters_the_hall_of_fame_and_shows_the_menu() {
        g().NetWorth[1] = VellmarkFortune;
        // Answers the first-place message and the Hall of Fame list that open after End.
        Answerer answers;
        When_shown<WinnerWindow>([](WinnerWindow* w) { w->button(2)->click(); });
        QVERIFY(!Check_game_end(e()));
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY(answers.messages[0].contains(QStringLiteral("Alice has taken first place in the Hall of Fame!")));
        QCOMPARE(answers.lists.size(), std::size_t(1));
        const HallOfFameList& list = answers.lists[0];
        // Alice takes first place, and the two entries before her move down to second and third.
        QCOMPARE(list.names[0], std::string("1. Alice"));
        QCOMPARE(list.fortunes[0], std::string("$1,000,000,000"));
        QCOMPARE(list.names[1], std::string("2. Barry Broker"));
        QCOMPARE(list.names[2], std::string("3. Mr Clubs"));
        QCOMPARE(board()->windowTitle(), QStringLiteral("Vellmark II"));
        QVERIFY(!board()->isVisible());
        QVERIFY(program_->menu()->isVisible());
        // The place is read back from the file itself, so it must have been written to disk.
        QSettings store(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("Hall of Fame/First place")).toString(), QStringLiteral("Alice"));
    }

    void saving_from_the_winner_window_writes_the_game_then_ends_it() {
        g().NetWorth[1] = VellmarkFortune;
        const QString path = dir_.filePath(QStringLiteral("won.sav"));
        bool over_winner = false;
        // The save hook stands in for the file dialog. It notes whether it was asked with a shown
        // winner window as its parent, then returns a path in the temporary folder.
        program_->files().choose_save = [&](QWidget* parent, const QString&) {
            // The save dialog opens over the winner window, which still shows.
            auto* w = dynamic_cast<WinnerWindow*>(parent);
            over_winner = w && w->isVisible();
            return path;
        };
        Answerer answers;
        // Button 1 is Save.
        When_shown<WinnerWindow>([](WinnerWindow* w) { w->button(1)->click(); });
        QVERIFY(!Check_game_end(e()));
        QVERIFY(over_winner);
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(answers.lists.size(), std::size_t(1));  // saving ends the game like End
        QVERIFY(!board()->isVisible());
    }

    void a_contest_game_first_tells_about_the_internet_hall_of_fame() {
        WinnerNotice n = Winner_notice(g());
        n.save_shown = false;
        n.offer_online = true;
        // The padded name shows that the texts use the trimmed name while Online_greeting is given
        // the name as stored.
        g().PlayerName[1] = " Alice ";
        QStringList texts;
        bool winner_waited = false;
        // The greeting, then what would be sent with Send and Cancel in place
        // of OK; Cancel sends nothing and the winner window waits for a choice.
        std::function<void(MessageWindow*)> answer = [&](MessageWindow* m) {
            texts << m->text();
            auto* under = dynamic_cast<WinnerWindow*>(m->parentWidget());
            winner_waited = under && under->isVisible();
            auto* ok = m->findChild<PictureButton*>(QStringLiteral("ok"));
            // The first window is the greeting: OK closes it, and the handler waits for the next
            // window.
            if (texts.size() == 1) {
                Click(ok);
                When_shown<MessageWindow>(answer);
            } else {
                QVERIFY(!ok->isVisible());
                QCOMPARE(m->findChild<PictureButton*>(QStringLiteral("yes"))->text(), QStringLiteral("Send"));
                Click(m->findChild<PictureButton*>(QStringLiteral("no")));
                // Cancel leaves the winner window open, so End is queued to answer it and let
                // Show_winner return.
                When_shown<WinnerWindow>([](WinnerWindow* w) { w->button(2)->click(); });
            }
        };
        When_shown<MessageWindow>(answer);
        QCOMPARE(program_->table().Show_winner(n), WinnerAnswer::End);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], WinnerWindow::Online_greeting(" Alice "));
        QVERIFY(texts[0].startsWith(QStringLiteral("Alice, congratulations for an outstanding result in Vellmark!\n\n")));
        QVERIFY(texts[1].startsWith(QStringLiteral("To register your result the following information will be sent to us:\n\n"
                                                   "* Your player name: Alice\n* Your fortune: $")));
        QVERIFY(winner_waited);
    }

    void the_winner_window_closes_the_hall_of_fame_list_first() {
        // The clock of a timed game runs out while the list is open.
        bool closed = false;
        // The handler runs while the list is open and calls Show_winner from inside it, the way a
        // timed game's clock would when it runs out.
        When_shown<HallOfFameWindow>([&](HallOfFameWindow*) {
            When_shown<WinnerWindow>([&](WinnerWindow* w) {
                closed = true;
                // closed stays true only if no Hall of Fame window is still visible when the
                // winner window appears.
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (dynamic_cast<HallOfFameWindow*>(t) && t->isVisible()) closed = false;
                w->button(2)->click();
            });
            program_->table().Show_winner(Winner_notice(g()));
        });
        program_->Show_hall_of_fame();
        QVERIFY(closed);
    }

    void the_hall_of_fame_list_opens_from_the_main_menu_and_the_file_menu() {
        // The board's File menu.
        HallOfFameList seen;
        bool shown = false;
        When_shown<HallOfFameWindow>(
            [&](HallOfFameWindow* w) {
                seen = w->list();
                Shoot(w, QStringLiteral("hall_of_fame"));
                w->ok_button()->click();
            },
            &shown);
        // Menu 0 is the board's File menu.
        QVERIFY(Choose_board_menu(board(), 0, {QStringLiteral("Hall of Fame")}));
        // QTRY_VERIFY keeps processing events until the list has been shown and answered.
        QTRY_VERIFY(shown);
        // With no places stored, the list shows these three entries.
        QCOMPARE(seen.names, (std::array<std::string, 3>{"1. Barry Broker", "2. Mr Clubs", "3. Mr Vellmark"}));
        QCOMPARE(seen.fortunes, (std::array<std::string, 3>{"$100,000,000", "$80,000,000", "$50,000,000"}));

        // The main menu, after a place was won: Enter closes the list.
        {
            QSettings store(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
            store.setValue(QStringLiteral("Hall of Fame/Second place"), QStringLiteral("Alice"));
            store.setValue(QStringLiteral("Hall of Fame/Second place fortune"), QStringLiteral("90000000"));
        }
        program_->settings().sync();
        program_->Back_to_menu();
        shown = false;
        When_shown<HallOfFameWindow>(
            [&](HallOfFameWindow* w) {
                seen = w->list();
                QTest::keyClick(w, Qt::Key_Return);
            },
            &shown);
        // Button 2 of the main menu opens the list.
        program_->menu()->button(2)->click();
        QVERIFY(shown);
        QCOMPARE(seen.names[1], std::string("2. Alice"));
        QCOMPARE(seen.fortunes[1], std::string("$90,000,000"));
    }

    void the_report_shows_the_seats_that_played_and_switches_period() {
        // Three seats played; the fourth never took part. Seat 3 went bankrupt at its 90th turn.
        History(1, 120, [](int k) { return k < 40 ? 150'000'000'000 : 20'000'000 + k * 1'000'000; });
        History(2, 120, [](int k) { return 20'000'000 + k * 500'000; });
        History(3, 90, [](int) { return 5'000'000; });
        // Seat 3 is marked out, yet its line is still drawn up to turn 90.
        g().PlayerKind[3] = Out;
        // Only seats 1 to 3 have history, so the fourth seat gives no line.
        const QStringList names{QString::fromStdString(g().PlayerName[1]), QString::fromStdString(g().PlayerName[2]),
                                QString::fromStdString(g().PlayerName[3])};
        bool shown = false;
        When_shown<ReportWindow>(
            [&](ReportWindow* w) {
                QVERIFY(w->isModal());
                QCOMPARE(w->line_names(), names);
                // It opens on all turns, from the start.
                QCOMPARE(w->period(), ReportPeriod::All);
                QVERIFY(w->period_button(2)->isDown());
                QCOMPARE(w->x_range(), QPointF(0, 120));
                // Billions, because turns 0 to 39 of seat 1 reach 150 billion.
                QCOMPARE(w->unit(), QStringLiteral("$B"));
                // Entries 0 to 120 give 121 points, and seat 3's entries 0 to 90 give 91.
                QCOMPARE(w->points(0).size(), 121);
                QCOMPARE(w->points(2).size(), 91);
                Shoot(w, QStringLiteral("report_all"));
                // The last 50 turns: millions, the bankrupt seat's line stops at its last turn.
                w->period_button(0)->click();
                QCOMPARE(w->period(), ReportPeriod::Last50);
                QVERIFY(w->period_button(0)->isDown() && !w->period_button(2)->isDown());
                // Turns 71 to 120 are the last 50. In that span seat 3 has turns 71 to 90, which
                // is 20 points.
                QCOMPARE(w->x_range(), QPointF(71, 120));
                QCOMPARE(w->unit(), QStringLiteral("$M"));
                QCOMPARE(w->points(0).size(), 50);
                // 20,000,000 + 120 × 1,000,000 = 140,000,000, drawn as 140 in $M.
                QCOMPARE(w->points(0).last(), QPointF(120, 140));
                QCOMPARE(w->points(2).size(), 20);
                QCOMPARE(w->points(2).last().x(), 90.0);
                Shoot(w, QStringLiteral("report_50"));
                w->period_button(1)->click();
                // Period 1 spans 100 turns, 21 to 120. It still holds seat 1's 150 billion at
                // turns 21 to 39, so the unit goes back to $B.
                QCOMPARE(w->x_range(), QPointF(21, 120));
                QCOMPARE(w->unit(), QStringLiteral("$B"));
                // Space presses OK.
                QTest::keyClick(w, Qt::Key_Space);
            },
            &shown);
        program_->table().Show_report();
        QVERIFY(shown);
    }

    void the_last_person_going_bankrupt_shows_the_report_and_ends_the_game() {
        // A negative worth makes Alice, the only person, bankrupt, which ends the game with the
        // report in place of the winner window.
        g().NetWorth[1] = Money(-1);
        Answerer answers;
        bool shown = false;
        // The report is modal, so it is answered through its OK button.
        When_shown<ReportWindow>([](ReportWindow* w) { w->ok_button()->click(); }, &shown);
        QVERIFY(!Check_game_end(e()));
        QVERIFY(shown);
        QCOMPARE(answers.messages.size(), 2);  // the two bankruptcy messages
        QVERIFY(!board()->isVisible());
        QVERIFY(program_->menu()->isVisible());
    }

    void a_click_on_the_net_worth_chart_opens_the_report_beside_the_board() {
        History(1, 10, [](int k) { return 20'000'000 + k * 1'000'000; });
        QWidget* chart = board()->net_worth_chart()->viewport();
        // A single left click anywhere in the chart's viewport opens the report.
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(20, 20));
        ReportWindow* report = Open_report_beside_board();
        QVERIFY(report);
        QCOMPARE(report->parentWidget(), static_cast<QWidget*>(board()));
        // With only 11 entries the range is still 0 to 49, while the points stop at turn 10.
        QCOMPARE(report->x_range(), QPointF(0, 49));
        QCOMPARE(report->points(0).size(), 11);
        // A second click brings the same window up to date.
        History(1, 12, [](int k) { return 20'000'000 + k * 1'000'000; });
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(Open_report_beside_board(), report);
        QCOMPARE(report->points(0).size(), 13);
        // The end of the game closes it.
        QPointer<ReportWindow> gone(report);
        program_->Back_to_menu();
        QTRY_VERIFY(gone.isNull() || !gone->isVisible());
    }
};

// Creates the application and runs each private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(RecordsTest)
#include "records_test.moc"
