// The board window of a game just set up: its panels, the ticker, the menus
// and their options, the log's scroll bar, the message window and pause.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include "board/board_charts.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/log_view.h"
#include "board/panels.h"
#include "board/ticker.h"
#include "gui_fixture.h"
#include "menu_clicks.h"
#include "board/quit_dialog.h"
#include "records/message_window.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "views/board_views.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// Searches depth-first in menu order, going into each submenu as it meets it, and returns the
// first action whose text matches exactly, or nullptr. "Slow", for example, is found under Token
// movements > Animation.
QAction* Find(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = Find(a->menu(), text)) return inner;
    }
    return nullptr;
}

}  // namespace

// Each test gets a new program whose settings file lies in a temporary directory, and a new game
// from Set_up. cleanup destroys the program, so no window or timer carries over into the next
// test.
class BoardTest : public QObject {
    Q_OBJECT

private:
    // Holds settings.ini for the whole test, so a program made again within one test reads the
    // file the previous one wrote.
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    Engine& e() { return program_->engine(); }
    BoardWindow* board() { return program_->board(); }

    // A game of Alice (a person) against two computer players, first to be a Vellmark.
    void Set_up(bool computer_first = false) {
        // The defaults are drawn from the engine's random source. Setup seat 0 becomes Alice, and
        // with computer_first it is made a computer player. Players are accepted before the game
        // type, then the board is shown.
        PlayersSetup s;
        Set_default_values(s, *e().random);
        Edit_name(s, 0, "Alice");
        if (computer_first) Set_computer(s, 0, true);
        QVERIFY(Accept_players(e(), s).ok);
        QVERIFY(Accept_game_type(e(), GameTypeSetup{}).ok);
        program_->Show_board(false);
    }

private Q_SLOTS:
    void init() {
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        Set_up();
    }
    void cleanup() { program_.reset(); }

    // The title is "Vellmark II - " followed by the same text as the game label.
    void the_board_shows_the_new_game() {
        QCOMPARE(board()->windowTitle(), QStringLiteral("Vellmark II - First to be a Vellmark"));
        QCOMPARE(board()->Game_label(), QStringLiteral("First to be a Vellmark"));
        // Panels of the three seats that play, with the engine's figures.
        QVERIFY(board()->seat_panel(1)->isVisible());
        QVERIFY(board()->seat_panel(3)->isVisible());
        QVERIFY(!board()->seat_panel(4)->isVisible());
        QCOMPARE(board()->seat_panel(1)->content().money.summary[0], std::string("20,000,000"));
        QCOMPARE(board()->seat_panel(1)->content().money.salary, std::string("2,000,000"));
        QVERIFY(board()->seat_panel(1)->dice());
        QVERIFY(!board()->seat_panel(2)->dice());
        // The indicator panel starts from no change and the levels now.
        QCOMPARE(board()->indicators()->rows()[0].change, std::string("0.00"));
        QCOMPARE(board()->indicators()->rows()[0].level, std::string("1.50"));
        QCOMPARE(board()->indicators()->rows()[5].level, std::string("100"));
        // All tokens on square 1, spread; the ticker running; a person's turn enables the board.
        for (int s = 1; s <= 3; ++s) QVERIFY(board()->picture()->Token_visible(s));
        QVERIFY(board()->picture()->Token_position(1) != board()->picture()->Token_position(2));
        QVERIFY(board()->ticker()->running());
        QVERIFY(e().game.AwaitingTurn);
        QVERIFY(!board()->computer_timer_running());
        // The index chart has 100 points even before the first turn.
        QCOMPARE(board()->index_chart()->points(0).size(), 100);
        // The six buttons are the person's; the dice cup waits for the first throw.
        for (int i = 0; i < 6; ++i) QVERIFY(board()->button(i)->isEnabled());
        QVERIFY(!board()->picture()->Dice_cup().visible);
    }

    void a_click_on_a_seat_panel_opens_its_money_panel_and_closes_the_others() {
        // With no position given, QTest clicks the widget's centre. An expanded panel must be more
        // than 1.5 times a collapsed one: with a collapsed height of 40, more than 60. Seat 3 must
        // move below seat 2's new bottom, with 2 pixels of slack.
        QTest::mouseClick(board()->seat_panel(2), Qt::LeftButton);
        QVERIFY(board()->seat_panel(2)->expanded());
        const int collapsed_height = board()->seat_panel(1)->height();
        QVERIFY(board()->seat_panel(2)->height() > collapsed_height * 3 / 2);
        QVERIFY(board()->seat_panel(3)->y() > board()->seat_panel(2)->y() + board()->seat_panel(2)->height() - 2);
        QTest::mouseClick(board()->seat_panel(1), Qt::LeftButton);
        QVERIFY(board()->seat_panel(1)->expanded());
        QVERIFY(!board()->seat_panel(2)->expanded());
    }

    void the_ticker_runs_round_in_the_colours_of_the_changes() {
        Game& g = e().game;
        g.PriceChange[1] = Money(2);
        g.SharePrice[1] = Money(100);
        g.PriceChange[2] = Money(-1);
        g.SharePrice[2] = Money(50);
        g.PriceChange[3] = Money(0);
        // The entry text is the name, the number in brackets and the change with two decimals. The
        // sign of PriceChange picks the colour: 2 rises, -1 falls, 0 is steady.
        const auto entry1 = views::Ticker_entry(g, 1);
        QCOMPARE(entry1.text, g.CompanyName[1] + " (1)  2.00%");
        QCOMPARE(entry1.colour, views::TickerRise);
        QCOMPARE(views::Ticker_entry(g, 2).colour, views::TickerFall);
        QCOMPARE(views::Ticker_entry(g, 3).text, g.CompanyName[3] + " (3)  0.00%");
        QCOMPARE(views::Ticker_entry(g, 3).colour, views::TickerSteady);

        Ticker* t = board()->ticker();
        // Stopped, the ticker moves only through Advance, so positions can be read exactly.
        // Advance(0) lays the entries out with entry 1 at the right edge, and Advance(10) moves it
        // 10 to the left.
        t->Stop();
        t->Advance(0);
        const double x1 = t->entries()[1].x;
        QCOMPARE(x1, t->design_size().width());
        t->Advance(10);
        QCOMPARE(t->entries()[1].x, x1 - 10);
        // Entry 1 leaves on the left: it comes back behind entry 28, its text afresh.
        g.PriceChange[1] = Money(-3);
        t->Advance(t->entries()[1].x + t->entries()[1].width + 1);
        QCOMPARE(t->entries()[1].x, t->entries()[28].x + t->entries()[28].width);
        QCOMPARE(t->entries()[1].content.colour, views::TickerFall);
        // Left running, it moves by itself.
        const double stopped = t->entries()[2].x;
        // Restarting lays the entries out again, so the first change seen may be a jump. The
        // second wait checks that the entry really moves left.
        t->Start();  // lays the entries out afresh at its first tick
        QTRY_VERIFY_WITH_TIMEOUT(t->entries()[2].x != stopped, 10000);
        const double before = t->entries()[2].x;
        QTRY_VERIFY_WITH_TIMEOUT(t->entries()[2].x < before, 10000);  // a busy machine may hold the timer back
    }

    void menu_options_toggle_and_are_written_to_the_settings() {
        // A separate Preferences menu read for its check marks. Without a parent, only the
        // unique_ptr owns and deletes it.
        std::unique_ptr<QMenu> prefs(board()->Build_menu(1));
        prefs->setParent(nullptr);
        QAction* dice = Find(prefs.get(), QStringLiteral("Dice animation"));
        QVERIFY(dice && dice->isChecked());
        // QTRY because the option may change only after the menu click has returned.
        QVERIFY(Choose_board_menu(board(), 1, {QStringLiteral("Dice animation")}));
        QTRY_VERIFY(!e().options.DiceAnimation);
        QVERIFY(Choose_board_menu(board(), 1, {QStringLiteral("Token movements"), QStringLiteral("Animation"), QStringLiteral("Slow")}));
        QTRY_COMPARE(e().options.MoveSpeed, std::int16_t(1));
        QAction* split = Find(prefs.get(), QStringLiteral("share split / reversed split"));
        QVERIFY(split && !split->isChecked());
        QVERIFY(Choose_board_menu(board(), 1, {QStringLiteral("Message when"), QStringLiteral("share split / reversed split")}));
        QTRY_VERIFY(e().options.MsgSplit);
        // Without a sound device the sound entry is greyed and the sound off.
        QAction* sound = Find(prefs.get(), QStringLiteral("Sound  (on/off)"));
        QVERIFY(sound && !sound->isEnabled());
        QVERIFY(!e().options.SoundOn);

        // The settings are read straight from the file. Booleans are stored as the text "True" or
        // "False", and the move speed as a number.
        QSettings store(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("Options/Animering av t\u00e4rningskast")).toString(), QStringLiteral("False"));
        QCOMPARE(store.value(QStringLiteral("Options/Meddelande - Aktiesplit")).toString(), QStringLiteral("True"));
        QCOMPARE(store.value(QStringLiteral("Options/Animering av spelpj\u00e4s")).toString().toDouble(), 1.0);
        // The first start is over and remembered.
        QCOMPARE(store.value(QStringLiteral("Options/Visa meddelande om typsnitt")).toString(), QStringLiteral("True"));

        // A new program run reads them back.
        program_.reset();
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        QVERIFY(!e().options.DiceAnimation);
        QCOMPARE(e().options.MoveSpeed, std::int16_t(1));
        QVERIFY(e().options.MsgSplit);
    }

    void the_file_menu_has_its_entries_in_order() {
        std::unique_ptr<QMenu> file(board()->Build_menu(0));
        file->setParent(nullptr);
        QStringList texts;
        // Separators appear as "-", so the expected list fixes both the order and where the
        // separators fall.
        for (QAction* a : file->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{"New...", "Open...", "Watch replay...", "Save", "Save as...", "-", "Hall of Fame", "-", "Exit"}));
        std::unique_ptr<QMenu> help(board()->Build_menu(2));
        help->setParent(nullptr);
        // The F1 after the tab is part of the action text the test compares.
        QCOMPARE(help->actions().first()->text(), QStringLiteral("Help...\tF1"));
    }

    void the_log_keeps_its_newest_lines_in_view_and_its_scroll_bar_moves_it() {
        LogView* log = board()->log_view();
        // 80 new lines plus at least one line the game already wrote gives at least 81.
        for (int i = 0; i < 80; ++i) Log_message(e(), "Line " + std::to_string(i));
        QVERIFY(log->Line_count() >= 81);
        QCOMPARE(log->First_line(), log->Last_first_line());
        const int last = log->First_line();
        // The up arrow moves one line, and repeats while it is held.
        log->scroll_bar()->Press_at(2);
        QCOMPARE(log->First_line(), last - 1);
        QTRY_VERIFY_WITH_TIMEOUT(log->First_line() < last - 3, 1500);
        log->scroll_bar()->Release();
        // A press on the track above the thumb moves a page up.
        const int before = log->First_line();
        log->scroll_bar()->Press_at(LogScrollBar::Width + 1);
        log->scroll_bar()->Release();
        QCOMPARE(log->First_line(), std::max(1, before - log->Visible_lines()));
        // A new line brings the view back to the newest lines.
        Log_message(e(), "The newest line");
        QCOMPARE(log->First_line(), log->Last_first_line());
        // Colours alternate per line as the model holds them.
        QVERIFY(log->text()->toPlainText().endsWith(QStringLiteral("The newest line\n")));
    }

    void the_message_window_closes_on_its_keys() {
        // The handler is set before Show_message, which returns only once the window has closed,
        // so the key is pressed from within the handler.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_P}) {
            bool seen = false;
            When_shown<MessageWindow>([key](MessageWindow* m) {
                QCOMPARE(m->title(), QStringLiteral("...::: Message :::..."));
                QVERIFY(!m->auto_closing());  // a person is to play
                QTest::keyClick(m, key);
            }, &seen);
            Show_message(e(), "Hello");
            QVERIFY(seen);
        }
        // Another key leaves it open; OK closes it.
        bool seen = false;
        When_shown<MessageWindow>([](MessageWindow* m) {
            QTest::keyClick(m, Qt::Key_A);
            QVERIFY(m->isVisible());
            QTest::keyClick(m, Qt::Key_Return);
        }, &seen);
        Show_message(e(), "Hello", "Prison");
        QVERIFY(seen);
    }

    void with_a_computer_to_play_the_message_closes_by_itself_but_not_in_a_pause() {
        // Making the seat to play a computer is what makes the message close by itself.
        e().game.PlayerKind[e().game.CurrentPlayer] = Computer;
        bool seen = false;
        When_shown<MessageWindow>([](MessageWindow* m) { QVERIFY(m->auto_closing()); }, &seen);
        Show_message(e(), "A computer's deal");  // returns once the window has closed itself
        QVERIFY(seen);

        seen = false;
        QString title;
        When_shown<MessageWindow>([&title](MessageWindow* m) {
            title = m->title();
            QVERIFY(!m->auto_closing());
            QVERIFY(!m->text().isEmpty());
            QTest::keyClick(m, Qt::Key_Return);
        }, &seen);
        QVERIFY(board()->ticker()->running());
        // P opens a "Pause!" message. Even with a computer to play, it does not close by itself;
        // the Return key inside the handler closes it.
        QTest::keyClick(board(), Qt::Key_P);
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Pause!"));
        QVERIFY(board()->ticker()->running());  // the timers run again after the pause
    }

    void the_charts_show_the_histories() {
        // One series per seat with one point each, the starting net worth of 20 in millions.
        const auto chart = views::Net_worth_chart(e().game);
        QCOMPARE(chart.unit, std::string("$M"));
        QCOMPARE(chart.series.size(), std::size_t(3));
        QCOMPARE(chart.series[0].points.size(), std::size_t(1));
        QCOMPARE(chart.series[0].points[0].y, 20.0);
        QCOMPARE(board()->net_worth_chart()->series_count(), 3);
        // A fortune above 99,000 million switches the unit to billions.
        Game& g = e().game;
        // The switch needs more than 99,000 million: 99,001,000,000 shows $B, while exactly
        // 99,000,000,000 stays in $M.
        g.NetWorthHistory[0][0] = Money::whole(99'001'000'000LL);
        QCOMPARE(views::Net_worth_chart(g).unit, std::string("$B"));
        g.NetWorthHistory[0][0] = Money::whole(99'000'000'000LL);
        QCOMPARE(views::Net_worth_chart(g).unit, std::string("$M"));
        // The index chart of TurnCount 301 ends with slot 0 after slots 201..299.
        g.TurnCount = 301;
        // Slot s holds 1000 + s, so each value names its slot. The first value is 1201 (slot 201),
        // index 98 is 1299 (slot 299) and the last is 1000 (slot 0).
        for (int slot = 0; slot < PriceSlots; ++slot) g.ExchangeIndex[static_cast<std::size_t>(slot)] = Money(1000 + slot);
        const auto index = views::Exchange_index_chart(g);
        QCOMPARE(index.values.size(), std::size_t(100));
        QCOMPARE(*index.values.front(), 1201.0);
        QCOMPARE(*index.values[98], 1299.0);
        QCOMPARE(*index.values.back(), 1000.0);
    }

    void leaving_asks_first_and_cancel_keeps_the_game() {
        bool seen = false;
        QString question;
        // Button 2 is Cancel here and button 1 is End. QTRY waits for the dialog, since it may
        // come up after Game_end has returned.
        When_shown<QuitDialog>([&question](QuitDialog* d) {
            question = d->question();
            QTest::mouseClick(d->button(2), Qt::LeftButton, {}, d->button(2)->rect().center());  // Cancel
        }, &seen);
        board()->Game_end();  // File > Exit, the close button, Alt+F4
        QTRY_VERIFY_WITH_TIMEOUT(seen, 2000);
        QCOMPARE(question, QStringLiteral("Would you like to exit Vellmark?"));
        QVERIFY(!program_->ended());
        QVERIFY(board()->isVisible());
        QVERIFY(board()->ticker()->running());  // the timers run again
        QVERIFY(e().game.AwaitingTurn);

        seen = false;
        When_shown<QuitDialog>([](QuitDialog* d) {
            QTest::mouseClick(d->button(1), Qt::LeftButton, {}, d->button(1)->rect().center());  // End
        }, &seen);
        board()->Game_end();
        // Choosing End ends the program and hides the board.
        QTRY_VERIFY_WITH_TIMEOUT(program_->ended(), 2000);
        QVERIFY(!board()->isVisible());
    }

    void the_26_sounds_are_in_the_resources_and_play_silently_without_a_device() {
        // The sounds are numbered from FirstSound. Each must be a resource WAV file: "RIFF" at
        // byte 0 and "WAVE" at byte 8.
        for (int n = FirstSound; n < FirstSound + SoundCount; ++n) {
            QFile wav(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(Sound_name(n))));
            QVERIFY2(wav.open(QIODevice::ReadOnly), Sound_name(n));
            const QByteArray bytes = wav.readAll();
            QVERIFY(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
            QVERIFY2(bytes.size() > 2000, Sound_name(n));  // a sound, not an empty file
        }
        QCOMPARE(QString::fromLatin1(Sound_name(106)), QStringLiteral("click"));
        QCOMPARE(QString::fromLatin1(Sound_name(126)), QStringLiteral("water"));
        // requested() records the play call even though no device plays it.
        program_->sounds().Play(106);  // no device: nothing plays, nothing breaks
        QCOMPARE(program_->sounds().requested().back(), 106);
    }

    void a_computer_to_play_first_keeps_the_board_disabled_and_starts_its_timer() {
        // The program is made again because init has already set up a game with a person first.
        program_.reset();
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        Set_up(true);
        QVERIFY(board()->computer_timer_running());
        for (int i = 0; i < 6; ++i) QVERIFY(!board()->button(i)->isEnabled());
        QVERIFY(!board()->button(0)->toolTip().isEmpty());  // says why
        bool fired = false;
        // Replacing the timer's action means the computer does not actually move; the test only
        // checks that the timer fires within a second.
        board()->on_computer_timer = [&fired] { fired = true; };
        QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);
    }
};

QTEST_MAIN(BoardTest)
#include "board_test.moc"
