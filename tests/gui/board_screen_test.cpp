// What the screen shows of the board and its windows while the clock drives
// them: a token walking fast leaves no copies behind, the share analysis
// shows only the chosen period's button pressed, and the ticker goes on where
// it stood after the game was held (a pause, a cancelled quit, a failed save).
//
// A window "shows what it draws" when its pixels on the screen (the window's
// backing store) are those it paints afresh: anything left behind by a
// repaint that did not cover it shows up as a difference.
//
// The turns run on a scripted random source whose every draw is 0.4: each
// throw is 3 and 3, so Alice walks from square 1 to square 7, a site she is
// given, and no square's window opens.
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "app/time_scale.h"
#include "board/board_charts.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/quit_dialog.h"
#include "board/ticker.h"
#include "core/random.h"
#include "desks/share_analysis_window.h"
#include "gui_fixture.h"
#include "menu_clicks.h"
#include "records/message_window.h"
#include "state/game_files.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr float EveryDraw = 0.4f;  // each die Int(0.4 × 6 + 1) = 3
constexpr int Landing = 7;      // square 1 + 3 + 3
constexpr int LandingSite = 5;  // the company on square 7

// The non-modal share analysis on screen, or nullptr.
ShareAnalysisWindow* Shown_analysis() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = dynamic_cast<ShareAnalysisWindow*>(w); a && a->isVisible() && !a->isModal()) return a;
    return nullptr;
}

// The pixels the screen shows of `w`.
QImage On_screen(QWidget* w) {
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// How many pixels of `area` (in `w`, all of it when empty) differ between
// what the screen shows and what `w` paints afresh.
int Pixels_left_behind(QWidget* w, QRect area = {}) {
    QTest::qWait(30);  // pending paints are done
    const QImage shown = On_screen(w);
    w->repaint();
    const QImage fresh = On_screen(w);
    if (shown.isNull() || shown.size() != fresh.size()) return -1;
    if (area.isEmpty()) area = shown.rect();
    int differ = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y)) ++differ;
    return differ;
}

}  // namespace

class BoardScreenTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    ScriptedRandom scripted_;
    double scale_ = Time_scale();
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

private Q_SLOTS:
    void init() {
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        QVERIFY(Seat_players(e(), "PC"));
        scripted_ = ScriptedRandom();
        scripted_.repeat(EveryDraw, 200000);
        e().random = &scripted_;
        g().CompanyOwner[LandingSite] = 1;
        program_->Show_board(false);
        QVERIFY(board()->board_enabled());
        QVERIFY(QTest::qWaitForWindowExposed(board()));
    }
    void cleanup() {
        program_.reset();
        Set_time_scale(scale_);
    }

    void a_token_walking_fast_leaves_no_copies_on_the_squares_it_passed() {
        // Steps shorter than the glide timer's tick, as in a fast game of computers.
        Set_time_scale(0.02);
        QTest::keyClick(board(), Qt::Key_Space);  // Alice's turn; the computer is next
        board()->Stop_timers();  // the computer waits: the board stays as the walk left it
        QCOMPARE(g().PlayerSquare[1], std::int16_t(Landing));
        QTRY_VERIFY(!board()->picture()->gliding());
        QCOMPARE(Pixels_left_behind(board()->picture()), 0);
    }

    void the_share_analysis_shows_only_the_chosen_period_pressed() {
        QWidget* chart = board()->index_chart()->viewport();
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->rect().center());
        ShareAnalysisWindow* w = nullptr;
        QTRY_VERIFY((w = Shown_analysis()) != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->period(), 100);
        // The row of the period buttons, with the wells they sit in.
        const QRect row = w->period_button(0)->geometry().united(w->period_button(2)->geometry()).adjusted(-6, -6, 6, 6);
        for (int choice : {2, 0, 1}) {
            Click(w->period_button(choice));
            QCOMPARE(w->period(), ShareAnalysisWindow::Periods[std::size_t(choice)]);
            for (int b = 0; b < 3; ++b) QCOMPARE(w->period_button(b)->isDown(), b == choice);
            QCOMPARE(Pixels_left_behind(w, row), 0);
        }
        Click(w->ok_button());
    }

    void the_ticker_goes_on_where_it_stood_after_the_game_was_held() {
        Ticker* t = board()->ticker();
        const QString bad = dir_.filePath(QStringLiteral("no such folder/game.sav"));
        program_->files().choose_save = [&bad](QWidget*, const QString&) { return bad; };
        QStringList errors;
        program_->files().show_error = [&errors](const QString& text) { errors << text; };
        struct Case {
            const char* name;
            std::function<void()> hold;  // holds the game and lets it go on again
        };
        const Case cases[] = {
            {"pause", [this] {
                 When_shown<MessageWindow>([](MessageWindow* m) { QTest::keyClick(m, Qt::Key_Return); });
                 QTest::keyClick(board(), Qt::Key_P);
             }},
            {"cancelled quit", [this] {
                 bool seen = false;
                 When_shown<QuitDialog>([](QuitDialog* d) { Click(d->button(2)); }, &seen);  // Cancel
                 QVERIFY(Choose_board_menu(board(), 0, {QStringLiteral("Exit")}));
                 QTRY_VERIFY(seen);
             }},
            {"failed save before a new game", [this] {
                 bool seen = false;
                 When_shown<QuitDialog>([](QuitDialog* d) { Click(d->button(1)); }, &seen);  // Yes: save first
                 QVERIFY(Choose_board_menu(board(), 0, {QStringLiteral("New...")}));
                 QTRY_VERIFY(seen);
             }},
        };
        for (const Case& c : cases) {
            // The strip has moved in from the right edge.
            QTRY_VERIFY(t->laid_out() && t->entries()[1].x < t->design_size().width() - 20);
            const double before = t->entries()[1].x;
            c.hold();
            QTRY_VERIFY2(!QApplication::activeModalWidget() && !QApplication::activePopupWidget(), c.name);
            QVERIFY2(t->running(), c.name);
            QTest::qWait(60);
            QVERIFY2(t->laid_out() && t->entries()[1].x <= before, c.name);
            QVERIFY2(t->entries()[1].x > before - 200, c.name);
        }
        QCOMPARE(errors.size(), 1);  // the save before the new game failed
        QVERIFY(board()->isVisible());
    }
};

QTEST_MAIN(BoardScreenTest)
#include "board_screen_test.moc"
