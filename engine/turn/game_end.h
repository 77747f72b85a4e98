// The end of a game: the victory and bankruptcy test after each stage of a
// turn, the clock of a timed game, and leaving the program.
//
// Winning fortune by game type (any of the four seats' NetWorth, compared
// exactly): type 1 ≥ 1,000,000,000; type 2 ≥ GameTarget; type 4 ≥
// 100,000,000,000,000; type 3 is decided by the clock. A won game of type 1,
// 2 or 3 that the players continue becomes type 4.
//
// Order of draws: Check_game_end takes only the bankruptcy test's draws
// (market/bankruptcy.h); the clock and the quit flow take none.
#pragma once

#include <cstdint>
#include <string>

#include "core/money.h"
#include "turn/turn_views.h"

namespace vm {

struct Engine;
struct Game;

inline constexpr Money VellmarkFortune = Money::from_raw(1'000'000'000LL * Money::Scale);
inline constexpr Money TypeFourFortune = Money::from_raw(100'000'000'000'000LL * Money::Scale);

// Whether any of the four seats has a NetWorth at or above `fortune`.
bool Someone_reached(const Game& g, Money fortune);

// The test after each stage of a turn. Returns true when the turn may go on,
// false when play stops here (the game has ended, or the seat that just went
// bankrupt was the one playing).
//  1. Victory: type 1 or 2 with a seat at its fortune: the market and money
//     panels are refreshed and the winner window is shown; Continue turns the
//     game into type 4 and the test goes on with step 2, any other answer ends
//     the game (false). Type 4 with a seat at its fortune: the winner window,
//     then the game ends whatever was chosen (false).
//  2. The bankruptcy test (Bankruptcy_test, market/bankruptcy.h).
bool Check_game_end(Engine& e);

// Ends the game: Close_windows(true), Table::End_game (the main menu shows and
// the board closes), TurnRunning and AwaitingTurn false. The state remains
// until the next reset.
void End_game(Engine& e);

// ---- the clock of a timed game (the board's one-second timer, Tid) ----

// The clock label of the time left: "h:mm:ss" from one hour on ("1:15:00"
// for 75 minutes), else "mm:ss" ("09:59"); "00:00" once the time is up.
std::string Clock_label(const Game& g);
// The label after `ticks` more ticks of the clock: what it shows while ticks
// wait for a running turn to end (journal/session.h).
std::string Clock_label_after(const Game& g, int ticks);

// One tick of the clock of a type-3 game: TimeLeftSeconds − 1 (below 0 it
// becomes 59 and TimeLeftMinutes − 1). When no time is left, or TimeUp was
// already set, TimeUp is set and the label shows "00:00"; if the game stands
// between turns (AwaitingTurn) the clock stops (Table::Show_clock), the
// seconds become 0, the panels are refreshed, Close_windows(false) runs, a
// computer seat to play is held (Table::Hand_over with HeldAtTimeUp: its
// timer stops) and the winner window opens: Continue hides the clock, clears
// TimeUp, makes the game type 4 and, when a computer seat is to play, hands
// the game to it (its timer starts, once); any other answer ends the game.
// Returns what the clock shows now (the GUI's timer stops when `running` is
// false). A game of another type stops the clock.
ClockDisplay Clock_tick(Engine& e);

// ---- leaving the program ----

// GameEnd: the player asked to leave (the board's Exit command, its close
// button, Alt+F4, Escape when no seat is a person ...). A running turn first
// finishes: its walk and waits are cut short.
void Request_quit(Engine& e);

// Escape on the board quits only when no seat in the game is a person.
bool Escape_quits(const Game& g);

// The quit timer's question (Timer_EndGame, every 200 ms): true when the quit
// dialog must open now, that is when a quit is requested and the running turn
// has settled. Then AwaitingTurn and QuitRequested are cleared; the window
// stops its timers (noting which ran) and shows the dialog in its quit mode.
bool Quit_dialog_due(Engine& e);

// The confirmation dialog frmAvslutaspel.
enum class CloseDialogKind { BeforeNewGame, Quit };
// Its question: before a new or opened game "Would you like to save the game
// in progress?" (in a contest game "Would you like to end the game in
// progress?"); when quitting "Would you like to exit Vellmark?".
std::string Close_dialog_question(const Game& g, CloseDialogKind kind);

// Button 0, 1, 2 of the dialog before a new or opened game (No, Yes, Cancel):
// CloseDialogMode = -1 (true), CloseDialogAnswer = 2, 1 or 3; the click sound
// with sound on.
void Close_dialog_button(Engine& e, int button);

// What a new or opened game does with CloseDialogAnswer: 3 cancels; in a
// contest game 2 keeps the game and 1 goes on without saving; otherwise 1
// saves first and 2 goes on without saving.
enum class BeforeNewGame { Cancel, SaveFirst, GoOn };
BeforeNewGame Before_new_game(const Game& g);

// The buttons of the quit mode.
enum class QuitButton { Save, End, Cancel };
struct QuitPress {
    bool close = true;  // the dialog closes
    bool save = false;  // the window saves the game now (to GamePath, or through the save dialog
                        // when untitled) and then reports with Quit_after_save
};
// A quit-mode button: the click sound (with sound on); Save in a contest game
// shows "You can't save the game if you're playing for Hall of Fame on the
// Internet." and the dialog stays open; Save otherwise asks the window to
// save; End sets QuitConfirmed; Cancel only closes. CloseDialogMode = 0.
QuitPress Quit_button(Engine& e, QuitButton button);
// After the save of the quit dialog: QuitConfirmed, also when the save dialog
// was cancelled; not when writing the file failed (the window has shown
// "Cannot save file: " + GamePath and closes the dialog without quitting).
void Quit_after_save(Engine& e, bool write_failed);

// What happens after the quit dialog has closed.
enum class QuitResume {
    Exit,           // QuitConfirmed: the start window closes and the program ends
    Person,         // a person is to play: AwaitingTurn and TurnSettled are set
    HeldAtTimeUp,   // a timed game whose time is up: AwaitingTurn is set, no computer turn starts
    ComputerTimer,  // the computer seat's timer starts
};
// Resumes play after a cancelled quit (the window restores its noted timers
// and re-enables the quit timer), or tells that the program ends.
QuitResume Quit_dialog_closed(Engine& e);

}  // namespace vm
