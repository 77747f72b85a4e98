// What a person does on the board between turns, by mouse and keys: every
// entry of the File, Preferences and Help menus chosen by clicks (the windows
// they open answered by clicks, the file choosers put in by the test); the
// menu titles lit only while their menu is open; the share analysis opened
// from the index chart closing when a menu opens or a turn starts; and a
// hidden word typed on the board.
//
// The game is Alice (a person, to play) against a computer. The turn of the
// last test runs on a scripted random source whose every draw is 0.4: each
// throw is 3 and 3, so Alice walks to square 7, a site she is given, and no
// square's window opens.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include "board/board_charts.h"
#include "board/board_window.h"
#include "board/menu_strip.h"
#include "board/panels.h"
#include "board/quit_dialog.h"
#include "board/ticker.h"
#include "core/random.h"
#include "desks/share_analysis_window.h"
#include "gui_fixture.h"
#include "help/help.h"
#include "help/help_window.h"
#include "menu_clicks.h"
#include "records/hall_of_fame_window.h"
#include "state/game_files.h"
#include "state/saved_game.h"
#include "turn/typed_words.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr float EveryDraw = 0.4f;  // each die Int(0.4 × 6 + 1) = 3
constexpr int LandingSite = 5;     // the company on square 1 + 3 + 3

// The non-modal share analysis on screen, or nullptr.
ShareAnalysisWindow* Shown_analysis() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = dynamic_cast<ShareAnalysisWindow*>(w); a && a->isVisible() && !a->isModal()) return a;
    return nullptr;
}

}  // namespace

class BoardCommandsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    ScriptedRandom scripted_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

    // The whole game as a saved game writes it, but for the file it was saved to.
    std::string Game_text() {
        auto copy = std::make_unique<Game>(g());
        copy->GamePath.clear();
        return Write_saved_game(*copy);
    }

    // Clicks the index chart of the board; the analysis it opened.
    ShareAnalysisWindow* Open_analysis_from_index_chart() {
        QWidget* chart = board()->index_chart()->viewport();
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->rect().center());
        ShareAnalysisWindow* shown = nullptr;
        return QTest::qWaitFor([&shown] { return (shown = Shown_analysis()) != nullptr; }, 2000) ? shown : nullptr;
    }

private Q_SLOTS:
    void init() {
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        QVERIFY(Seat_players(e(), "PC"));
        scripted_ = ScriptedRandom();
        scripted_.repeat(EveryDraw, 200000);
        e().random = &scripted_;
        program_->Show_board(false);
        QVERIFY(board()->board_enabled());
    }
    void cleanup() { program_.reset(); }

    void every_menu_entry_chosen_by_clicks_does_its_work_and_the_game_goes_on() {
        Options& o = e().options;
        const QString saved = dir_.filePath(QStringLiteral("menus.sav"));
        const QString saved_as = dir_.filePath(QStringLiteral("menus as.sav"));
        GameFiles& files = program_->files();
        QStringList errors;
        files.show_error = [&errors](const QString& text) { errors << text; };

        // What answers the window an entry opens, and what the entry has done.
        struct Case {
            int menu;
            QStringList path;
            std::function<void(bool* answered)> answer;  // empty: the entry opens no window
            std::function<bool()> done;
        };
        auto click_quit_dialog = [](int button) {
            return [button](bool* answered) { When_shown<QuitDialog>([button](QuitDialog* d) { Click(d->button(button)); }, answered); };
        };
        auto press_ok = [](bool* answered) { When_button_shown(QStringLiteral("OK"), answered); };
        auto toggles = [&o](bool Options::*option) {
            auto before = std::make_shared<std::optional<bool>>();
            return [&o, option, before] {
                if (!*before) *before = o.*option;  // first asked before the click
                return o.*option != **before;
            };
        };
        std::vector<Case> cases = {
            // File
            {0, {"Save"}, [&](bool* a) { files.choose_save = [&, a](QWidget*, const QString&) { *a = true; return saved; }; },
             [&] { return QFile::exists(saved) && QString::fromStdString(g().GamePath) == saved; }},
            {0, {"Save as..."}, [&](bool* a) { files.choose_save = [&, a](QWidget*, const QString&) { *a = true; return saved_as; }; },
             [&] { return QFile::exists(saved_as) && QString::fromStdString(g().GamePath) == saved_as; }},
            {0, {"Hall of Fame"}, [](bool* a) { When_shown<HallOfFameWindow>([](HallOfFameWindow* w) { Click(w->ok_button()); }, a); },
             [] { return true; }},
            {0, {"New..."}, click_quit_dialog(2), [] { return true; }},  // Cancel
            {0, {"Open..."}, [&](bool* a) {  // No (not saved first), then the open dialog cancelled
                 When_shown<QuitDialog>([](QuitDialog* d) { Click(d->button(0)); });
                 files.choose_open = [a](QWidget*, const QString&) { *a = true; return QString(); };
             }, [] { return true; }},
            {0, {"Exit"}, click_quit_dialog(2), [] { return true; }},  // Cancel
            // Preferences (without a sound device the sound entries are greyed)
            {1, {"Sound  (on/off)"}, {}, [&o] { return !o.SoundOn; }},
            {1, {"Token movements", "Sound"}, {}, [&o, before = o.TokenSound] { return o.TokenSound == before; }},
            {1, {"Token movements", "Animation", "Off"}, {}, [&o] { return o.MoveSpeed == 0; }},
            {1, {"Token movements", "Animation", "Slow"}, {}, [&o] { return o.MoveSpeed == 1; }},
            {1, {"Token movements", "Animation", "Medium"}, {}, [&o] { return o.MoveSpeed == 2; }},
            {1, {"Token movements", "Animation", "Fast"}, {}, [&o] { return o.MoveSpeed == 3; }},
            {1, {"Dice animation"}, {}, toggles(&Options::DiceAnimation)},
            {1, {"Token as mouse pointer"}, {}, toggles(&Options::TokenAsPointer)},
            {1, {"Message when computer player", "has constructed"}, {}, toggles(&Options::MsgConstructed)},
            {1, {"Message when computer player", "invested in shares"}, {}, toggles(&Options::MsgInvestedShares)},
            {1, {"Message when computer player", "invested in bonds"}, {}, toggles(&Options::MsgInvestedBonds)},
            {1, {"Message when computer player", "loaned/amortized"}, {}, toggles(&Options::MsgLoaned)},
            {1, {"Message when computer player", "sold shares"}, {}, toggles(&Options::MsgSoldShares)},
            {1, {"Message when computer player", "sold buildings"}, {}, toggles(&Options::MsgSoldBuildings)},
            {1, {"Message when computer player", "sold a company"}, {}, toggles(&Options::MsgSoldCompany)},
            {1, {"Message when computer player", "sold bonds"}, {}, toggles(&Options::MsgSoldBonds)},
            {1, {"Message when computer player", "taken over company"}, {}, toggles(&Options::MsgTakenOver)},
            {1, {"Message when", "share dividend"}, {}, toggles(&Options::MsgDividend)},
            {1, {"Message when", "share split / reversed split"}, {}, toggles(&Options::MsgSplit)},
            {1, {"Message when", "changes in construction prices"}, {}, toggles(&Options::MsgConstructionPrices)},
            {1, {"Message when", "changes in site prices"}, {}, toggles(&Options::MsgSitePrices)},
            {1, {"Message when", "changes in consumer prices"}, {}, toggles(&Options::MsgConsumerPrices)},
            // Help
            {2, {"Help...\tF1"}, {}, [&] { return program_->help().window() && program_->help().window()->isVisible(); }},
            {2, {"Credits"}, press_ok, [] { return true; }},
            {2, {"About Vellmark II..."}, press_ok, [] { return true; }},
        };

        // A first menu puts the selection in range (Close_windows); the game stands from then on.
        QMenu* first = Open_board_menu(board(), 0);
        QVERIFY(first);
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        const std::string game = Game_text();

        for (const Case& c : cases) {
            const QString entry = c.path.join(QStringLiteral(" > "));
            c.done();  // notes an option's value before the click
            bool answered = false;
            if (c.answer) c.answer(&answered);
            // The window an entry opens comes up once the menu has closed and
            // the click on the entry is over, never inside the menu's handling.
            bool click_over = false, opened_in_click = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (!QApplication::activeModalWidget()) return;
                opened_in_click = !click_over;
                watch.stop();
            });
            watch.start(1);
            QMenu* menu = Open_board_menu(board(), c.menu);
            QVERIFY2(menu, qPrintable(entry));
            QVERIFY2(Click_menu_entries(menu, c.path), qPrintable(entry));
            click_over = true;
            if (c.answer) QTRY_VERIFY2_WITH_TIMEOUT(answered, qPrintable(entry), 3000);
            QVERIFY2(!opened_in_click, qPrintable(entry));
            QTRY_VERIFY2_WITH_TIMEOUT(c.done(), qPrintable(entry), 3000);
            if (qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // A greyed entry does nothing and leaves its menus open.
                QVERIFY2(entry == QStringLiteral("Sound  (on/off)") || entry == QStringLiteral("Token movements > Sound"),
                         qPrintable(entry));
                for (int i = 0; i < 3; ++i)
                    if (QMenu* still = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                        QTest::keyClick(still, Qt::Key_Escape);
            }
            QTRY_VERIFY2(!QApplication::activePopupWidget() && !QApplication::activeModalWidget(), qPrintable(entry));
            // The program lives, the board waits for Alice and the game is as it was.
            QVERIFY2(!program_->ended() && board()->isVisible(), qPrintable(entry));
            QVERIFY2(board()->board_enabled() && g().AwaitingTurn && !g().TurnRunning, qPrintable(entry));
            QVERIFY2(board()->ticker()->running(), qPrintable(entry));
            QVERIFY2(Game_text() == game, qPrintable(entry));
        }
        QVERIFY(errors.isEmpty());
        QVERIFY(board()->windowTitle().contains(QStringLiteral("menus as")));
    }

    void a_title_is_lit_while_its_menu_is_open_and_no_longer() {
        MenuStrip* strip = board()->menu_strip();
        const QImage unlit = strip->grab().toImage();
        for (const QString& entry : {QStringLiteral("Dice animation"), QString()}) {
            QMenu* menu = Open_board_menu(board(), 1);
            QVERIFY(menu);
            QVERIFY(strip->grab().toImage() != unlit);  // Preferences is lit
            if (entry.isEmpty()) {
                QTest::keyClick(menu, Qt::Key_Escape);  // closed without a choice
            } else {
                const bool before = e().options.DiceAnimation;
                QVERIFY(Click_menu_entries(menu, {entry}));  // the pointer is on the entry now
                QTRY_COMPARE(e().options.DiceAnimation, !before);
            }
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(strip->grab().toImage(), unlit);
        }
    }

    void the_share_analysis_of_the_index_chart_closes_when_a_menu_opens_or_a_turn_starts() {
        QPointer<ShareAnalysisWindow> analysis = Open_analysis_from_index_chart();
        QVERIFY(analysis);
        QMenu* menu = Open_board_menu(board(), 2);
        QVERIFY(menu);
        QTRY_VERIFY(!analysis || !analysis->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        g().CompanyOwner[LandingSite] = 1;  // Alice's walk ends on her own site
        analysis = Open_analysis_from_index_chart();
        QVERIFY(analysis);
        bool open_in_turn = true;
        QTimer watch;  // looks while the turn runs
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (g().TurnRunning) {
                open_in_turn = analysis && analysis->isVisible();
                watch.stop();
            }
        });
        watch.start(0);
        Click(board()->button(0));  // Alice's turn
        QVERIFY(!watch.isActive());
        QVERIFY(!open_in_turn);
        QVERIFY(!analysis || !analysis->isVisible());
        QCOMPARE(g().PlayerSquare[1], std::int16_t(7));
    }

    void a_hidden_word_typed_on_the_board_credits_the_seat_to_play() {
        const Money cash = g().Cash[1], net_worth = g().NetWorth[1];
        QTest::keyClicks(board(), QStringLiteral("xy") + QString::fromLatin1(CreditWord.data(), qsizetype(CreditWord.size())));
        QCOMPARE(g().Cash[1], cash + Money(10'000'000));
        QCOMPARE(g().NetWorth[1], net_worth + Money(10'000'000));
        QCOMPARE(board()->seat_panel(1)->content().money.summary[0], std::string("30,000,000"));
        QCOMPARE(g().Cash[2], Money(20'000'000));
        QVERIFY(g().AwaitingTurn && !g().TurnRunning);  // the typing started no turn
    }
};

QTEST_MAIN(BoardCommandsTest)
#include "board_commands_test.moc"
