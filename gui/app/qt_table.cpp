/*
 * Carries out the engine's Table calls in Qt windows. Most calls go to the board window when there
 * is one and do nothing otherwise. Modal dialogs run through Exec. Waits run nested event loops,
 * so windows keep painting while the engine's code blocks. Each running wait's loop is kept in
 * waits_ so that Cut_waits can quit them all at once. Animate_dice_cup and Move_token pace
 * themselves through Wait. While a replay is watched, Exec closes dialogs by timer and Hand_over
 * keeps the board disabled.
 */
#include "app/qt_table.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/program.h"
#include "app/services.h"
#include "app/time_scale.h"
#include "board/board_window.h"
#include "board/dice_cup.h"
#include "desks/desk_window.h"
#include "records/dividend_dialog.h"
#include "records/hall_of_fame_window.h"
#include "records/message_window.h"
#include "records/report_window.h"

namespace vm::gui {

int QtTable::Exec(QDialog& dialog) {
    // The timer's context is the dialog, so if the dialog is destroyed before the timer fires,
    // nothing runs. Otherwise accept() ends exec() as if the person had confirmed.
    if (program_.services().watching)
        QTimer::singleShot(Scaled_ms(WatchCloseMs), &dialog, [&dialog] { dialog.accept(); });
    return dialog.exec();
}

void QtTable::Pump_events() {
    // Nested pumping from inside a pump is left out: one level lets the
    // windows paint and answer, deeper levels only grow the stack.
    if (pump_depth_ > 0) return;
    ++pump_depth_;
    // Handles pending events for at most 20 ms, so a single pump cannot hold up the engine's loop
    // for long.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    --pump_depth_;
}

void QtTable::Show_message(const std::string& text, const std::string& title) {
    MessageWindow::Show(program_.services(), QString::fromStdString(text), QString::fromStdString(title));
}

void QtTable::Show_dividend(const DividendNotice& notice) {
    DividendDialog d(program_.services(), notice, program_.Owner());
    d.Place(program_.services().board_area());
    Exec(d);
}

void QtTable::Show_player_money() {
    if (auto* b = program_.board()) b->Show_player_money();
    DeskWindow::Show_game_changes();
}

void QtTable::Show_top_movers() {
    if (auto* b = program_.board()) b->Show_top_movers();
}

void QtTable::Show_indicator_change(const IndicatorChange& change) {
    if (auto* b = program_.board()) b->Show_indicator_change(change);
}

void QtTable::Refresh_market_panel() {
    if (auto* b = program_.board()) b->Show_top_movers();
}

void QtTable::Redraw_site_owner(int company) {
    if (auto* b = program_.board()) b->Redraw_site(company);
}

void QtTable::Redraw_site_buildings(int company) {
    if (auto* b = program_.board()) b->Redraw_site(company);
}

void QtTable::Show_mayor_hat(int seat) {
    if (auto* b = program_.board()) b->Show_mayor_hat(seat);
}

void QtTable::Show_salary(int seat, const std::string& figure) {
    if (auto* b = program_.board()) b->Show_salary(seat, figure);
}

void QtTable::Play_sound(int number) { program_.sounds().Play(number); }

void QtTable::Wait(int milliseconds) {
    const int scaled = Scaled_ms(milliseconds);
    // A scaled time of zero or less, or a quit already asked for, skips the wait entirely. This is
    // why the waits that follow a Cut_waits pass at once.
    if (scaled <= 0 || program_.engine().game.QuitRequested || program_.services().quit_asked) return;
    QEventLoop loop;
    // The loop is registered before exec() so that Cut_waits can quit it. It is removed by address
    // afterwards, whether it ended by its timer or was cut.
    waits_.push_back(&loop);
    // The timer's context is the loop, so its quit cannot reach a loop that no longer exists.
    QTimer::singleShot(scaled, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    waits_.erase(std::find(waits_.begin(), waits_.end(), &loop));
}

void QtTable::Cut_waits() {
    for (QEventLoop* loop : waits_) loop->quit();
}

void QtTable::Animate_dice_cup(const DiceCup& cup) {
    BoardWindow* board = program_.board();
    if (!board || !board->isVisible()) return;
    const Game& g = program_.engine().game;
    // The small dice's places come from the window's own random source.
    DiceCupAnimation animation(cup.die1, cup.die2, cup.animated, [] { return QRandomGenerator::global()->generateDouble(); });
    // A visible, empty cup is drawn first, before the first tick supplies the dice.
    DiceCupPicture shown;
    shown.visible = true;
    board->Show_dice_cup(shown);
    int interval = CupFirstInterval;
    // Each Tick returns the next interval, and a negative one ends the loop. Tick is told whether
    // a quit has been asked for, so the animation can finish early.
    while (interval >= 0) {
        Wait(interval);
        interval = animation.Tick(g.QuitRequested || program_.services().quit_asked);
        board->Show_dice_cup(animation.picture());
    }
}

void QtTable::Move_token(const TokenMove& step) {
    // The pause comes before the step is drawn, so each token step appears after its own delay.
    if (step.wait_ms > 0) Wait(step.wait_ms);
    if (auto* b = program_.board()) b->Show_token_step(step);
    if (step.sound != 0) program_.sounds().Play(step.sound);
}

void QtTable::Close_windows(bool) {
    // The desks beside the board close (the stock market, buildings, bonds,
    // bank, companies, company information and share analysis) and so does
    // the report; the selection is kept in range.
    DeskWindow::Close_all();
    Close_report_windows();
    Game& g = program_.engine().game;
    // A selection outside 1..Companies, such as 0, falls back to the first company.
    if (g.SelectedCompany < 1 || g.SelectedCompany > Companies) g.SelectedCompany = 1;
}

void QtTable::Turn_started(int seat) {
    if (auto* b = program_.board()) {
        b->Set_board_enabled(false);
        b->Update_pointer(seat);
    }
}

void QtTable::Turn_finished(int next_seat) {
    if (auto* b = program_.board()) {
        b->Set_dice_marker(next_seat);
        b->Update_pointer(next_seat);
        b->Show_net_worth_chart();
        b->Hide_dice_cup();
    }
}

void QtTable::Hand_over(int, HandOver kind) {
    auto* b = program_.board();
    if (!b) return;
    if (program_.services().watching) {
        // A replay plays itself: no button and no timer of the board acts.
        b->Set_board_enabled(false);
        return;
    }
    // Only a person's turn enables the board's buttons. A computer seat instead starts the board's
    // computer timer.
    b->Set_board_enabled(kind == HandOver::Person);
    if (kind == HandOver::Computer) b->Start_computer_timer();
    // A seat held at a timed game's time-up: a timer still pending from
    // before the time ran out starts nothing.
    if (kind == HandOver::HeldAtTimeUp) b->Stop_computer_timer();
}

void QtTable::Refresh_board() {
    if (auto* b = program_.board()) b->Refresh_board();
}

void QtTable::Show_clock(const ClockDisplay& clock) {
    if (auto* b = program_.board()) b->Show_clock(clock);
}

void QtTable::Show_hall_of_fame(const HallOfFameList& list) {
    HallOfFameWindow w(program_.services(), list, program_.Owner());
    w.Place(nullptr, 20);
    Exec(w);
}

void QtTable::End_game() { program_.Back_to_menu(); }

}  // namespace vm::gui
