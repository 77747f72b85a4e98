/*
 * Decides when a game stops and how the program is left. Check_game_end runs after each stage of a
 * turn: a first win can turn the game into type 4, a type-4 win ends it, and otherwise the
 * bankruptcy test decides. Clock_tick counts down a type-3 game; when time runs out between turns
 * it holds any computer seat and opens the winner window. Leaving runs through flags on Game:
 * Request_quit sets one, Quit_dialog_due opens the dialog once the turn has settled, Quit_button
 * and Quit_after_save record the choice, and Quit_dialog_closed resumes play or exits.
 */
#include "turn/game_end.h"

#include <algorithm>

#include "core/format.h"
#include "engine.h"
#include "market/bankruptcy.h"
#include "records/winner.h"
#include "state/new_game.h"
#include "turn/turn.h"

namespace vm {

namespace {

void Refresh_panels(Engine& e) {
    e.table->Refresh_market_panel();
    e.table->Show_player_money();
}

void Click_sound(Engine& e) {
    if (e.options.SoundOn) e.table->Play_sound(ClickSound);
}

}  // namespace

// Seats are numbered 1..Seats, and a NetWorth exactly equal to `fortune` counts as reached.
bool Someone_reached(const Game& g, Money fortune) {
    for (int s = 1; s <= Seats; ++s)
        if (g.NetWorth[s] >= fortune) return true;
    return false;
}

bool Check_game_end(Engine& e) {
    Game& g = e.game;
    // After Continue the game is type 4, so this branch does not fire again and later calls test
    // against TypeFourFortune.
    if ((g.GameType == 1 && Someone_reached(g, VellmarkFortune)) ||
        (g.GameType == 2 && Someone_reached(g, g.GameTarget))) {
        Refresh_panels(e);
        if (!Show_winner_dialog(e)) {
            End_game(e);
            return false;
        }
        g.GameType = 4;
    } else if (g.GameType == 4 && Someone_reached(g, TypeFourFortune)) {
        Refresh_panels(e);
        // The answer is ignored here: a type-4 win ends the game whatever the players choose.
        Show_winner_dialog(e);
        End_game(e);
        return false;
    }
    // Also reached after a Continue, so the winning stage still gets its bankruptcy test.
    return Bankruptcy_test(e);
}

void End_game(Engine& e) {
    Close_windows(e, true);
    e.table->End_game();
    e.game.TurnRunning = false;
    e.game.AwaitingTurn = false;
}

std::string Clock_label(const Game& g) { return Clock_label_after(g, 0); }

std::string Clock_label_after(const Game& g, int ticks) {
    // Negative tick counts are treated as 0. Example: 1 minute 5 seconds with 10 ticks gives
    // seconds −5, the loop borrows the minute, and the label reads 00:55.
    int minutes = g.TimeLeftMinutes, seconds = g.TimeLeftSeconds - std::max(ticks, 0);
    while (seconds < 0 && minutes > 0) {
        seconds += 60;
        --minutes;
    }
    // Seconds still negative here mean the ticks outlast all the minutes left.
    if (g.TimeUp || seconds < 0 || (minutes <= 0 && seconds <= 0)) return "00:00";
    const int hours = minutes / 60;
    const std::string rest = Format(minutes % 60, "00") + ":" + Format(seconds, "00");
    // For 75 minutes and 0 seconds this gives hours 1 and rest 15:00, so the label is 1:15:00.
    return hours > 0 ? Format(hours, "##") + ":" + rest : rest;
}

ClockDisplay Clock_tick(Engine& e) {
    Game& g = e.game;
    if (g.GameType != 3) return ClockDisplay{Clock_label(g), false, false};

    // Borrow a minute: 2:00 becomes 1:59.
    if (--g.TimeLeftSeconds < 0) {
        g.TimeLeftSeconds = 59;
        --g.TimeLeftMinutes;
    }
    // Time is still left, so only the label changes and the clock keeps running.
    if (!((g.TimeLeftMinutes <= 0 && g.TimeLeftSeconds <= 0) || g.TimeUp)) return ClockDisplay{Clock_label(g)};

    // TimeUp stays set while a turn runs, so every later tick comes back here until the game
    // stands between turns.
    g.TimeUp = true;
    ClockDisplay shown{"00:00"};
    if (!g.AwaitingTurn) return shown;  // a turn is running: it ends first

    shown.running = false;
    e.table->Show_clock(shown);
    g.TimeLeftSeconds = 0;
    Refresh_panels(e);
    Close_windows(e, false);
    // A computer seat to play is held: its timer may not start a turn under
    // the winner window.
    const int seat = g.CurrentPlayer;
    const bool computer_next = seat >= 1 && seat <= Seats && g.PlayerKind[seat] == Computer;
    if (computer_next) e.table->Hand_over(seat, HandOver::HeldAtTimeUp);
    // No second tick may open the window again while it is shown.
    g.AwaitingTurn = false;
    if (!Show_winner_dialog(e)) {
        End_game(e);
        return shown;
    }
    // Continue restores AwaitingTurn before the clock is hidden and TimeUp cleared, so the game
    // stands between turns again, now as type 4.
    g.AwaitingTurn = true;
    shown.visible = false;
    e.table->Show_clock(shown);
    g.TimeUp = false;
    g.GameType = 4;
    if (computer_next) Hand_over_to(e, seat);  // the one computer turn that goes on
    return shown;
}

void Request_quit(Engine& e) { e.game.QuitRequested = true; }

bool Escape_quits(const Game& g) {
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
        if (g.PlayerKind[s] == Person) return false;
    return true;
}

bool Quit_dialog_due(Engine& e) {
    Game& g = e.game;
    // This is polled repeatedly and fires once, because QuitRequested is cleared below.
    if (!(g.QuitRequested && g.TurnSettled)) return false;
    g.AwaitingTurn = false;
    g.QuitRequested = false;
    return true;
}

std::string Close_dialog_question(const Game& g, CloseDialogKind kind) {
    if (kind == CloseDialogKind::Quit) return "Would you like to exit Vellmark?";
    return Is_contest_game(g) ? "Would you like to end the game in progress?"
                              : "Would you like to save the game in progress?";
}

void Close_dialog_button(Engine& e, int button) {
    Click_sound(e);
    Game& g = e.game;
    g.CloseDialogMode = -1;
    // Any button other than 0 or 1 maps to 3, the cancel answer.
    g.CloseDialogAnswer = button == 0 ? 2 : button == 1 ? 1 : 3;
}

BeforeNewGame Before_new_game(const Game& g) {
    const bool contest = Is_contest_game(g);
    switch (g.CloseDialogAnswer) {
        case 1: return contest ? BeforeNewGame::GoOn : BeforeNewGame::SaveFirst;
        case 2: return contest ? BeforeNewGame::Cancel : BeforeNewGame::GoOn;
        default: return BeforeNewGame::Cancel;
    }
}

QuitPress Quit_button(Engine& e, QuitButton button) {
    Click_sound(e);
    Game& g = e.game;
    g.CloseDialogMode = 0;
    QuitPress press;
    switch (button) {
        case QuitButton::Save:
            if (Is_contest_game(g)) {
                Show_message(e, "You can't save the game if you're playing for Hall of Fame on the Internet.");
                // The dialog stays open so that another button can be chosen.
                press.close = false;
            } else {
                press.save = true;
            }
            break;
        case QuitButton::End: g.QuitConfirmed = true; break;
        case QuitButton::Cancel: break;
    }
    return press;
}

void Quit_after_save(Engine& e, bool write_failed) {
    // A cancelled save dialog arrives here with write_failed false and still confirms the quit.
    if (!write_failed) e.game.QuitConfirmed = true;
}

QuitResume Quit_dialog_closed(Engine& e) {
    Game& g = e.game;
    // The order matters: a confirmed quit beats resuming, and a person to play resumes even in a
    // timed game whose time is up.
    if (g.QuitConfirmed) return QuitResume::Exit;
    const int seat = g.CurrentPlayer;
    if (seat >= 1 && seat <= Seats && g.PlayerKind[seat] == Person) {
        g.AwaitingTurn = true;
        g.TurnSettled = true;
        return QuitResume::Person;
    }
    if (g.GameType == 3 && g.TimeUp) {
        g.AwaitingTurn = true;
        return QuitResume::HeldAtTimeUp;
    }
    return QuitResume::ComputerTimer;
}

}  // namespace vm
