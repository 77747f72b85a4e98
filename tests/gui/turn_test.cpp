// Whole turns on the board window: a person's turn by its key, a computer's
// by its timer, the desks' buttons, prison, the dice cup and the token's
// walk, the pause, saving and opening through the menu, leaving, and the
// clock of a timed game.
//
// The turns run on a scripted random source whose every draw is 0.4: the
// market and the rates do not jump, and each throw is 3 and 3, so a token on
// square 1 walks to square 7 — a site its seat is given beforehand, so that
// no square's window opens whatever windows the squares have.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

#include "app/qt_table.h"
#include "app/turn_flow.h"
#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/dice_cup.h"
#include "board/panels.h"
#include "board/quit_dialog.h"
#include "board/ticker.h"
#include "core/format.h"
#include "gui_fixture.h"
#include "menu_clicks.h"
#include "menu/main_menu.h"
#include "records/message_window.h"
#include "records/winner_window.h"
#include "state/game_files.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/board.h"
#include "turn/game_end.h"
#include "ui/picture_button.h"
#include "ui/skinned_dialog.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr float EveryDraw = 0.4f;  // each die Int(0.4 × 6 + 1) = 3
constexpr int Landing = 7;         // square 1 + 3 + 3
constexpr int LandingSite = 5;     // the company on square 7

// What a saved and reopened game must give back.
struct Snapshot {
    std::array<Money, 5> cash, net_worth;
    std::array<std::int16_t, 5> square, prison;
    std::array<Money, Companies + 1> price;
    std::array<std::int16_t, Companies + 1> owner;
    int current = 0, rate_slot = 0;
    std::array<std::string, 5> panel_cash;
    std::array<int, 5> token_square;
    bool operator==(const Snapshot&) const = default;
};

// What any turn changes: the rate slot, the log, the seats' squares, money
// and histories.
struct TurnMarks {
    int rate_slot = 0, current = 0;
    std::string log;
    std::array<std::int16_t, 5> square{};
    std::array<Money, 5> net_worth{};
    std::array<std::int32_t, 5> history{};
    bool operator==(const TurnMarks&) const = default;
};

TurnMarks Marks_of(const Engine& e) {
    const Game& g = e.game;
    TurnMarks m;
    m.rate_slot = g.RateSlot;
    m.current = g.CurrentPlayer;
    m.log = e.log.text();
    for (int s = 1; s <= Seats; ++s) {
        m.square[std::size_t(s)] = g.PlayerSquare[s];
        m.net_worth[std::size_t(s)] = g.NetWorth[s];
        m.history[std::size_t(s)] = g.NetWorthHistoryCount[s];
    }
    return m;
}

}  // namespace

class TurnTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    ScriptedRandom scripted_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

    // The seats in order: 'P' a person, 'C' a computer. The players dialog's
    // and the game-type dialog's work, then the scripted draws (`first`, then
    // EveryDraw), then the board.
    void Set_up(const std::string& seats, const GameTypeSetup& type = {}, std::initializer_list<float> first = {}) {
        QVERIFY(Seat_players(e(), seats, type));
        scripted_ = ScriptedRandom();
        scripted_.push(first);
        scripted_.repeat(EveryDraw, 200000);
        e().random = &scripted_;
        program_->Show_board(false);
    }

    // The site of square 7 belongs to `seat`: landing there opens nothing.
    void Give_landing_site(int seat) {
        g().CompanyOwner[LandingSite] = static_cast<std::int16_t>(seat);
        g().SitesOwned[seat] = static_cast<std::int16_t>(g().SitesOwned[seat] + 1);
        g().SitesValue[seat] = g().SitesValue[seat] + g().SitePrice[LandingSite];
    }

    int Square_of_token(int seat) { return board::Square_at(board()->picture()->Token_position(seat)); }

    Snapshot Take_snapshot() {
        Snapshot s{};
        for (int seat = 1; seat <= Seats; ++seat) {
            const auto i = std::size_t(seat);
            s.cash[i] = g().Cash[seat];
            s.net_worth[i] = g().NetWorth[seat];
            s.square[i] = g().PlayerSquare[seat];
            s.prison[i] = g().PrisonTurns[seat];
            s.panel_cash[i] = board()->seat_panel(seat)->content().money.summary[0];
            s.token_square[i] = board()->picture()->Token_visible(seat) ? Square_of_token(seat) : 0;
        }
        for (int c = 1; c <= Companies; ++c) {
            s.price[std::size_t(c)] = g().SharePrice[c];
            s.owner[std::size_t(c)] = g().CompanyOwner[c];
        }
        s.current = g().CurrentPlayer;
        s.rate_slot = g().RateSlot;
        return s;
    }

private Q_SLOTS:
    void init() { program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini"))); }
    void cleanup() {
        program_.reset();
        scripted_ = ScriptedRandom();
    }

    void a_persons_turn_runs_by_the_space_key_and_hands_over_to_the_computer() {
        Set_up("PC");
        Give_landing_site(1);
        QVERIFY(board()->board_enabled());
        QVERIFY(!board()->computer_timer_running());
        const int slot = g().RateSlot;
        bool checked = false;
        program_->turns()->on_turn_played = [&] {
            checked = true;
            // The token walked to square 7 and stands there; the cup is put away.
            QCOMPARE(g().PlayerSquare[1], std::int16_t(Landing));
            QCOMPARE(Square_of_token(1), Landing);
            QVERIFY(board()->picture()->Token_visible(1));
            QVERIFY(!board()->picture()->Dice_cup().visible);
            QCOMPARE(g().Die1, std::int16_t(3));
            QCOMPARE(g().Die2, std::int16_t(3));
            QCOMPARE(g().RateSlot, std::int16_t(slot + 1));
            // The computer is next: the board stays disabled and its timer runs.
            QCOMPARE(g().CurrentPlayer, std::int16_t(2));
            QVERIFY(!board()->board_enabled());
            QVERIFY(board()->computer_timer_running());
            QVERIFY(board()->seat_panel(2)->dice());
            QVERIFY(!board()->seat_panel(1)->dice());
            QVERIFY(g().TurnSettled);
            // The panels show the engine's figures after the turn.
            QCOMPARE(board()->seat_panel(1)->content().money.summary[0], Format_count(g().Cash[1]));
            QCOMPARE(board()->seat_panel(1)->content().money.summary[3], Format_count(g().NetWorth[1]));
            board()->Stop_timers();
        };
        // During the turn the board is disabled and a second key does nothing.
        bool inside = false;
        QTimer::singleShot(0, board(), [&] {
            inside = g().TurnRunning && !board()->board_enabled();
            QTest::keyClick(board(), Qt::Key_Space);
        });
        QTest::keyClick(board(), Qt::Key_Space);
        QVERIFY(checked);
        QVERIFY(inside);
        QCOMPARE(program_->turns()->turns_played(), 1);
    }

    void the_computer_plays_by_its_timer_and_hands_over_to_the_person() {
        Set_up("CP");
        Give_landing_site(1);
        QVERIFY(board()->computer_timer_running());
        QVERIFY(!board()->board_enabled());
        bool played = false;
        program_->turns()->on_turn_played = [&] { played = true; };
        QTRY_VERIFY_WITH_TIMEOUT(played, 5000);
        QCOMPARE(g().PlayerSquare[1], std::int16_t(Landing));
        QCOMPARE(Square_of_token(1), Landing);
        // Alice is to play: the board is hers, nothing else starts.
        QCOMPARE(g().CurrentPlayer, std::int16_t(2));
        QVERIFY(board()->board_enabled());
        QVERIFY(board()->button(0)->isEnabled());
        QVERIFY(g().AwaitingTurn);
        QVERIFY(!g().TurnRunning);
        QVERIFY(!board()->computer_timer_running());
        QCOMPARE(program_->turns()->turns_played(), 1);
    }

    void the_desk_buttons_refuse_or_open_their_desk() {
        struct Case {
            int button;
            bool in_prison;
            bool owns_site;
            QString refusal;  // empty: the desk opens
        };
        const std::vector<Case> cases = {
            {1, false, false, {}},
            {2, false, false, QStringLiteral("You can't build because you don't own any sites.")},
            {2, false, true, {}},
            {3, false, false, {}},
            {4, false, false, {}},
            {5, false, false, QStringLiteral("You don't own any companies that can be sold and there are no companies for sale.")},
            {5, false, true, {}},
            {1, true, true, QStringLiteral("You can't do any business while in prison!")},
            {4, true, false, QStringLiteral("You can't do any business while in prison!")},
        };
        Set_up("PC");
        for (const Case& c : cases) {
            const QString which = QStringLiteral("button %1").arg(c.button);
            g().PrisonTurns[1] = c.in_prison ? 2 : 0;
            g().CompanyOwner[LandingSite] = 0;
            g().SitesOwned[1] = 0;
            if (c.owns_site) {
                g().CompanyOwner[LandingSite] = 1;
                g().SitesOwned[1] = 1;
            }
            QString text;
            bool refused = false, opened = false;
            QPointer<QTimer> refusal = When_shown<MessageWindow>([&text](MessageWindow* m) {
                text = m->text();
                QTest::keyClick(m, Qt::Key_Return);
            }, &refused);
            if (c.refusal.isEmpty()) delete refusal.data();
            Click(board()->button(c.button));
            if (c.refusal.isEmpty()) {
                // The desk stands beside the board, not modal; Escape closes it.
                QPointer<DeskWindow> desk = DeskWindow::Open_one<DeskWindow>();
                opened = desk && !desk->isModal();
                if (desk) QTest::keyClick(desk.data(), Qt::Key_Escape);
                QVERIFY2(opened, qPrintable(which));
                QVERIFY2(!desk || !desk->isVisible(), qPrintable(which));
            } else {
                QVERIFY2(refused, qPrintable(which));
                QCOMPARE(text, c.refusal);
            }
            QCOMPARE(g().CurrentPlayer, std::int16_t(1));  // no turn was played
        }
    }

    void a_person_in_prison_is_told_so_and_sits_out_the_turn_at_once() {
        // The computer plays first; Alice, next, has two prison turns left.
        Set_up("CPC");
        QCOMPARE(QString::fromStdString(g().PlayerName[2]), QStringLiteral("Alice"));
        Give_landing_site(1);
        g().PrisonTurns[2] = 2;
        g().PlayerSquare[2] = PrisonSquare;
        board()->Refresh_board();
        QVERIFY(!board()->picture()->Token_visible(2));
        QVERIFY(board()->picture()->Prison_sign());
        QString title, text;
        bool seen = false;
        When_shown<MessageWindow>([&](MessageWindow* m) {
            title = m->title();
            text = m->text();
            QVERIFY(!m->auto_closing());  // Alice is to play: she closes it herself
            QTest::keyClick(m, Qt::Key_Return);
        }, &seen);
        int played = 0;
        program_->turns()->on_turn_played = [&] {
            ++played;
            board()->Stop_timers();  // the third seat waits
        };
        QTRY_VERIFY_WITH_TIMEOUT(played == 1, 5000);
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Prison"));
        QCOMPARE(text, QStringLiteral("You are in prison and must skip\nthis turn.\n\nYou have 1 more turns in prison."));
        // Her prison turn ran with the computer's: the third seat is to play.
        QCOMPARE(g().PrisonTurns[2], std::int16_t(1));
        QCOMPARE(g().CurrentPlayer, std::int16_t(3));
        QVERIFY(board()->seat_panel(2)->prison());

        // Her last prison turn, by her own key: the token comes out on square 10.
        g().CurrentPlayer = 2;
        g().TurnRunning = false;
        g().AwaitingTurn = true;
        board()->Set_board_enabled(true);
        QTest::keyClick(board(), Qt::Key_Space);
        QCOMPARE(g().PrisonTurns[2], std::int16_t(0));
        QCOMPARE(g().PlayerSquare[2], std::int16_t(PrisonSquare));
        QVERIFY(board()->picture()->Token_visible(2));
        QCOMPARE(Square_of_token(2), PrisonSquare);
        QVERIFY(!board()->seat_panel(2)->prison());
        QVERIFY(!board()->picture()->Prison_sign());
    }

    void the_dice_cup_runs_its_frames_and_timing() {
        // The window's own draws, scripted here: 0.75 keeps the first die on
        // the left, moves the dice a pixel across and three down, and makes
        // the pause 875 ms.
        const auto draws = [] { return 0.75; };
        DiceCupAnimation cup(2, 5, true, draws);
        std::vector<int> frames, intervals;
        int small_from = -1, large_from = -1;
        for (int tick = 0; !cup.done(); ++tick) {
            intervals.push_back(cup.Tick(false));
            frames.push_back(cup.picture().frame);
            if (small_from < 0 && cup.picture().small_dice) small_from = tick;
            if (large_from < 0 && cup.picture().large_dice) large_from = tick;
        }
        QCOMPARE(int(frames.size()), CupTicks);
        QVERIFY(std::equal(frames.begin(), frames.end(), CupFrames.begin()));
        // 25 ms while shaking, slower towards the throw, the pause with the
        // dice in the cup, then quicker to the end.
        QCOMPARE(intervals[0], 25);
        QCOMPARE(intervals[15], 25);
        QCOMPARE(intervals[16], 17 * 3 + 15);
        QCOMPARE(intervals[24], 25 * 3 + 15);
        QCOMPARE(intervals[25], 500 + 375);
        QCOMPARE(intervals[26], 120 - 27 * 3);
        QCOMPARE(intervals[29], 120 - 30 * 3);
        QCOMPARE(intervals[30], -1);
        QCOMPARE(small_from, 26);
        QCOMPARE(large_from, 30);
        QCOMPARE(cup.picture().left_die, 2);
        QCOMPARE(cup.picture().right_die, 5);
        QCOMPARE(cup.picture().left_at, QPointF(30, 81));
        QCOMPARE(cup.picture().right_at, QPointF(46, 81));

        // Cut short (a quit, or the animation off): the last tick at once.
        for (bool animated : {true, false}) {
            DiceCupAnimation quick(6, 1, animated, draws);
            QCOMPARE(quick.Tick(animated), -1);  // with the animation on, a quit cuts it short
            QVERIFY(quick.done());
            QCOMPARE(quick.picture().frame, 15);
            QVERIFY(quick.picture().large_dice);
            QCOMPARE(quick.picture().small_dice, !animated);
            QCOMPARE(quick.picture().die1, 6);
        }
    }

    void a_token_step_places_glides_and_goes_to_prison() {
        Set_up("PC");
        board()->Stop_timers();
        BoardPicture* picture = board()->picture();
        // A step of the walk: the token stands on its new square at once and glides there.
        TokenMove step;
        step.seat = 1;
        step.square = 2;
        step.wait_ms = 260;
        step.tokens = {TokenPlacement{1, g().SquareX[2], g().SquareY[2], true}};
        step.front_seat = 1;
        board()->Show_token_step(step);
        QCOMPARE(Square_of_token(1), 2);
        QVERIFY(picture->Token_light(1));
        QCOMPARE(picture->Token_order().back(), 1);
        QVERIFY(picture->gliding());
        QTRY_VERIFY_WITH_TIMEOUT(!picture->gliding(), 3000);
        QCOMPARE(picture->Token_drawn_at(1), picture->Token_position(1));

        // Arriving in prison: the token is hidden, the sign and the marker show.
        TokenMove prison;
        prison.seat = 1;
        prison.square = PrisonSquare;
        prison.arrived = prison.hidden = prison.prison_sign = prison.prison_marker = true;
        prison.front_seat = 2;
        board()->Show_token_step(prison);
        QVERIFY(!picture->Token_visible(1));
        QVERIFY(picture->Prison_sign());
        QVERIFY(board()->seat_panel(1)->prison());
        QCOMPARE(picture->Token_order().back(), 2);

        // Released: placed at once on square 10, the marks gone.
        TokenMove release;
        release.seat = 1;
        release.square = PrisonSquare;
        release.arrived = true;
        release.tokens = {TokenPlacement{1, g().SquareX[PrisonSquare], g().SquareY[PrisonSquare], false}};
        release.front_seat = 1;
        board()->Show_token_step(release);
        QVERIFY(picture->Token_visible(1));
        QVERIFY(!picture->gliding());
        QCOMPARE(Square_of_token(1), PrisonSquare);
        QVERIFY(!picture->Prison_sign());
        QVERIFY(!board()->seat_panel(1)->prison());
    }

    void pause_stops_the_timers_and_freezes_a_walking_token() {
        // Between turns: the computer's timer and the ticker stop in the pause.
        Set_up("CP");
        Give_landing_site(1);
        QVERIFY(board()->computer_timer_running());
        bool seen = false;
        bool stopped = false;
        When_shown<MessageWindow>([&](MessageWindow* m) {
            QCOMPARE(m->title(), QStringLiteral("Pause!"));
            QVERIFY(m->text().startsWith(QStringLiteral("Click OK to continue.")));
            QVERIFY(!m->auto_closing());  // a computer is to play, but the game is paused
            stopped = !board()->computer_timer_running() && !board()->ticker()->running();
            QTest::keyClick(m, Qt::Key_Return);
        }, &seen);
        QTest::keyClick(board(), Qt::Key_P);
        QVERIFY(seen);
        QVERIFY(stopped);
        QVERIFY(board()->computer_timer_running());
        QVERIFY(board()->ticker()->running());
        QCOMPARE(g().PlayerSquare[1], std::int16_t(1));  // the computer has not played in the pause

        // In a walk: the token does not move while the pause window is open.
        bool played = false;
        bool frozen = false;
        int paused_on = 0;
        program_->turns()->on_turn_played = [&] { played = true; };
        // The pause key arrives while the token is on its way.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, board(), [&] {
            if (!(g().TurnRunning && g().DiceRolled && g().PlayerSquare[1] >= 2 && g().PlayerSquare[1] < Landing)) return;
            poll.stop();
            When_shown<MessageWindow>([&](MessageWindow* m) {
                paused_on = g().PlayerSquare[1];
                const QPointF at = board()->picture()->Token_position(1);
                QTest::qWait(60);  // many step intervals on the test's time scale
                frozen = m->title() == QStringLiteral("Pause!") && g().PlayerSquare[1] == paused_on &&
                         board()->picture()->Token_position(1) == at;
                QTest::keyClick(m, Qt::Key_Return);
            });
            QTest::keyClick(board(), Qt::Key_P);
        });
        g().DiceRolled = false;
        poll.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(played, 5000);
        QVERIFY(paused_on >= 2 && paused_on < Landing);
        QVERIFY(frozen);
        QCOMPARE(g().PlayerSquare[1], std::int16_t(Landing));
    }

    void a_game_saved_through_the_menu_opens_again_the_same() {
        Set_up("PP");
        Give_landing_site(1);
        QTest::keyClick(board(), Qt::Key_Space);  // Alice's turn; Bob is to play
        QCOMPARE(g().PlayerSquare[1], std::int16_t(Landing));
        QCOMPARE(g().CurrentPlayer, std::int16_t(2));
        QVERIFY(!g().TurnRunning);
        const Snapshot before = Take_snapshot();

        const QString path = dir_.filePath(QStringLiteral("two persons.sav"));
        QString offered_folder;
        program_->files().choose_save = [&](QWidget*, const QString& folder) {
            offered_folder = folder;
            return path;
        };
        QVERIFY(Choose_board_menu(board(), 0, {QStringLiteral("Save as...")}));
        QTRY_VERIFY(QFile::exists(path));
        // Saved games go to the player's documents folder, never beside the program.
        QCOMPARE(offered_folder, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                     .filePath(QStringLiteral("Vellmark II")));
        QCOMPARE(QString::fromStdString(g().GamePath), path);
        QVERIFY(board()->windowTitle().contains(QStringLiteral("two persons")));

        // The game moves on; then the saved game is opened through the menu.
        g().Cash[1] = g().Cash[1] + Money(1000);
        g().PlayerSquare[2] = 20;
        board()->Refresh_board();
        QVERIFY(Take_snapshot() != before);
        program_->files().choose_open = [&](QWidget*, const QString&) { return path; };
        bool asked = false;
        When_shown<QuitDialog>([](QuitDialog* d) { Click(d->button(0)); }, &asked);  // No: not saved first
        QVERIFY(Choose_board_menu(board(), 0, {QStringLiteral("Open...")}));
        QTRY_VERIFY(asked);
        QVERIFY(board()->isVisible());
        const Snapshot after = Take_snapshot();
        QVERIFY(after.cash == before.cash);
        QVERIFY(after.net_worth == before.net_worth);
        QVERIFY(after.square == before.square);
        QVERIFY(after.prison == before.prison);
        QVERIFY(after.price == before.price);
        QVERIFY(after.owner == before.owner);
        QCOMPARE(after.current, before.current);
        QCOMPARE(after.rate_slot, before.rate_slot);
        QVERIFY(after.panel_cash == before.panel_cash);
        QVERIFY(after.token_square == before.token_square);
        // Bob is to play in the opened game.
        QVERIFY(board()->board_enabled());
        QVERIFY(g().AwaitingTurn);
        QVERIFY(!board()->computer_timer_running());
    }

    void the_quit_dialog_saves_ends_or_cancels() {
        struct Case {
            int button;  // Save, End, Cancel
            bool ends;
            bool saves;
        };
        for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}}) {
            program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
            Set_up("PC");
            Give_landing_site(1);
            const QString path = dir_.filePath(QStringLiteral("quit %1.sav").arg(c.button));
            program_->files().choose_save = [&](QWidget*, const QString&) { return path; };
            bool seen = false;
            When_shown<QuitDialog>([&](QuitDialog* d) {
                QCOMPARE(d->question(), QStringLiteral("Would you like to exit Vellmark?"));
                QVERIFY(!board()->ticker()->running());  // the board's timers stop while it asks
                Click(d->button(c.button));
            }, &seen);
            board()->Game_end();
            QTRY_VERIFY_WITH_TIMEOUT(seen, 3000);
            QTRY_COMPARE_WITH_TIMEOUT(program_->ended(), c.ends, 3000);
            QCOMPARE(QFile::exists(path), c.saves);
            if (!c.ends) {
                QVERIFY(board()->isVisible());
                QVERIFY(board()->ticker()->running());
                QVERIFY(g().AwaitingTurn);
                QTest::keyClick(board(), Qt::Key_Space);  // the game goes on
                QVERIFY(g().PlayerSquare[1] == Landing);
            }
        }
    }

    void a_quit_during_a_turn_cuts_its_waits_and_asks_when_it_has_settled() {
        Set_up("PC");
        Give_landing_site(1);
        // A wait far longer than any test cut short by the quit (the quit
        // timer held, so that no dialog opens between turns).
        const BoardWindow::Timers running = board()->Stop_timers();
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(0, board(), [this] {
            Request_quit(e());
            program_->table().Cut_waits();
        });
        program_->table().Wait(5'000'000);
        QVERIFY(clock.elapsed() < 20'000);
        g().QuitRequested = false;
        board()->Restore_timers(running);

        // A quit asked for in the cup: the turn ends first, then the dialog.
        bool settled_first = false;
        bool seen = false;
        When_shown<QuitDialog>([&](QuitDialog* d) {
            settled_first = g().TurnSettled && !program_->turns()->turn_running() && g().PlayerSquare[1] == Landing;
            Click(d->button(2));  // Cancel
        }, &seen);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, board(), [&] {
            if (board()->picture()->Dice_cup().visible) {
                poll.stop();
                board()->Game_end();
            }
        });
        poll.start(0);
        QTest::keyClick(board(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(seen, 3000);
        QVERIFY(settled_first);
        QVERIFY(!program_->ended());
        // Cancelled with a computer to play: its timer runs again and it plays.
        QTRY_COMPARE_WITH_TIMEOUT(program_->turns()->turns_played(), 2, 5000);
    }

    void a_quit_asked_for_in_a_computers_deals_waits_for_its_turn_and_saves_it_settled() {
        // The computer (seat 1) plays first. Its fourth draw of the turn,
        // 0.99, is step 7's: it pays its whole loan back, and with the
        // message option on the message window tells so while it is still
        // at its deals.
        Set_up("CP", {}, {EveryDraw, EveryDraw, EveryDraw, 0.99f});
        Give_landing_site(1);
        e().options.MsgLoaned = true;
        g().Cash[1] = Money::whole(5'000'000);
        g().Loans[1] = Money::whole(1'000'000);
        const QString path = dir_.filePath(QStringLiteral("quit in the deals.sav"));
        program_->files().choose_save = [&](QWidget*, const QString&) { return path; };

        // The system closes the board while the message shows.
        bool in_deals = false;
        When_shown<MessageWindow>([&](MessageWindow* m) {
            in_deals = m->text().contains(QStringLiteral("has amortized the")) && g().PlayerSquare[1] == 1 &&
                       g().CurrentPlayer == 1;
            board()->close();  // the window's close: GameEnd
        });
        bool settled_first = false, seen = false;
        When_shown<QuitDialog>([&](QuitDialog* d) {
            // The computer's deals, its throw and its walk are done; Alice is to play.
            settled_first = g().TurnSettled && !program_->turns()->turn_running() && g().PlayerSquare[1] == Landing &&
                            g().CurrentPlayer == 2 && g().Loans[1] == Money();
            Click(d->button(0));  // Save
        }, &seen);
        QTRY_VERIFY_WITH_TIMEOUT(seen, 5000);
        QVERIFY(in_deals);
        QVERIFY(settled_first);
        QTRY_VERIFY_WITH_TIMEOUT(program_->ended(), 3000);
        QVERIFY(QFile::exists(path));

        // The saved game opened again from the main menu: Alice is to play,
        // and the computer makes no second round of deals in that turn.
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        scripted_ = ScriptedRandom();
        scripted_.repeat(0.99f, 200000);  // a computer at its deals now would pay and tell
        e().random = &scripted_;
        e().options.MsgLoaned = true;
        program_->files().choose_open = [&](QWidget*, const QString&) { return path; };
        Click(program_->menu()->button(1));
        QTRY_VERIFY_WITH_TIMEOUT(board()->isVisible(), 3000);
        QCOMPARE(g().CurrentPlayer, std::int16_t(2));
        QCOMPARE(g().PlayerSquare[1], std::int16_t(Landing));
        QCOMPARE(g().Loans[1], Money());
        QVERIFY(board()->board_enabled());
        QVERIFY(!board()->computer_timer_running());
        const std::string log = e().log.text();
        QTest::qWait(100);  // many computer timer periods
        QCOMPARE(e().log.text(), log);
        QCOMPARE(program_->turns()->turns_played(), 0);
        const auto amortized = QString::fromStdString(log).count(QStringLiteral("has amortized"));
        QCOMPARE(amortized, 1);
    }

    void the_clock_of_a_timed_game_ends_it_between_turns() {
        GameTypeSetup timed;
        timed.selection = 3;
        timed.minutes_text = "10";
        Set_up("PC", timed);
        QCOMPARE(board()->picture()->Clock_text(), QStringLiteral("10:00"));
        g().TimeLeftMinutes = 0;
        g().TimeLeftSeconds = 2;
        // The winner window opens when the clock runs out; End ends the game.
        bool seen = false;
        When_shown<WinnerWindow>([&](WinnerWindow* w) {
            QVERIFY(board()->picture()->Clock_text() == QStringLiteral("00:00") || board()->picture()->Clock_text().isEmpty());
            QVERIFY(!board()->computer_timer_running());
            Click(w->button(2));
        }, &seen);
        QTRY_VERIFY_WITH_TIMEOUT(!board()->isVisible(), 3000);
        QVERIFY(seen);
        QVERIFY(program_->menu()->isVisible());
        QVERIFY(!g().TurnRunning);
        QVERIFY(!g().AwaitingTurn);
        QCOMPARE(g().PlayerSquare[1], std::int16_t(1));  // nobody played
    }

    void no_computer_plays_under_the_time_up_winner_window_and_continue_starts_one_turn() {
        // The clock runs out right after a computer's turn, with another
        // computer next; in "PCC" Alice has played first.
        for (const std::string seats : {"CC", "PCC"}) {
            program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
            GameTypeSetup timed;
            timed.selection = 3;
            timed.minutes_text = "10";
            Set_up(seats, timed);
            Give_landing_site(1);
            const int first = int(seats.find('C')) + 1;  // its turn ends as the time runs out
            const int held = first + 1;                   // the computer to play next
            if (seats[0] == 'P') QTest::keyClick(board(), Qt::Key_Space);
            QCOMPARE(g().CurrentPlayer, std::int16_t(first));

            int played = 0;
            TurnMarks after_first;
            bool held_turn_played_once = false;
            program_->turns()->on_turn_played = [&] {
                ++played;
                if (played == 1) {
                    // One second left: the clock's next tick (10 ms on the
                    // test's time scale) ends the time, before the next
                    // computer's timer (12 ms) runs out.
                    after_first = Marks_of(e());
                    g().TimeLeftMinutes = 0;
                    g().TimeLeftSeconds = 1;
                    board()->Restore_timers(board()->Stop_timers());
                } else if (played == 2) {
                    const auto& history = after_first.history;
                    held_turn_played_once = g().NetWorthHistoryCount[held] == history[std::size_t(held)] + 1 &&
                                            g().PlayerSquare[held] == Landing &&
                                            g().NetWorthHistoryCount[first] == history[std::size_t(first)];
                    if (seats[0] == 'C') board()->Stop_timers();  // the two computers would play on
                }
            };
            bool quiet_under_window = false, timer_still = false;
            When_shown<WinnerWindow>([&](WinnerWindow* w) {
                QTest::qWait(150);  // a dozen computer timer periods
                quiet_under_window = Marks_of(e()) == after_first && played == 1 && g().TimeUp;
                timer_still = !board()->computer_timer_running();
                Click(w->button(0));  // Continue
            });
            QTRY_VERIFY_WITH_TIMEOUT(played >= 2, 5000);
            QVERIFY2(quiet_under_window, seats.c_str());
            QVERIFY2(timer_still, seats.c_str());
            // Continue: a game of type 4 without the clock; the held computer
            // played one turn.
            QCOMPARE(g().GameType, std::int16_t(4));
            QVERIFY(!g().TimeUp);
            QVERIFY(board()->picture()->Clock_text().isEmpty());  // the clock is hidden
            QVERIFY2(held_turn_played_once, seats.c_str());
            if (seats[0] == 'P') {
                // Alice is next: the board waits for her, no computer plays on.
                QTest::qWait(100);
                QCOMPARE(played, 2);
                QCOMPARE(g().CurrentPlayer, std::int16_t(1));
                QVERIFY(board()->board_enabled());
                QVERIFY(!board()->computer_timer_running());
            }
        }
    }

    void time_up_in_a_turn_holds_the_computer_and_the_clock_ends_the_game() {
        GameTypeSetup timed;
        timed.selection = 3;
        timed.minutes_text = "10";
        Set_up("PC", timed);
        Give_landing_site(1);
        // The clock has run out in Alice's turn (as its tick does while a turn runs).
        g().TimeLeftMinutes = 0;
        g().TimeLeftSeconds = 0;
        g().TimeUp = true;
        bool held = false;
        program_->turns()->on_turn_played = [&] {
            held = g().CurrentPlayer == 2 && !board()->computer_timer_running() && g().AwaitingTurn;
        };
        bool seen = false;
        When_shown<WinnerWindow>([](WinnerWindow* w) { Click(w->button(2)); }, &seen);
        QTest::keyClick(board(), Qt::Key_Space);
        QVERIFY(held);
        QTRY_VERIFY_WITH_TIMEOUT(!board()->isVisible(), 3000);
        QVERIFY(seen);
        QCOMPARE(g().PlayerSquare[1], std::int16_t(Landing));
        QCOMPARE(g().PlayerSquare[2], std::int16_t(1));  // the computer never threw
    }
};

QTEST_MAIN(TurnTest)
#include "turn_test.moc"
