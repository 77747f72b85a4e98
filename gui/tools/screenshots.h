// `vellmark --screenshot DIR`: grabs the program's windows to PNG files as a
// player would see them — the main menu, the two setup dialogs, the message
// window, the board of a freshly set-up game and the board of a game in play
// (after 120 turns of the market with a few sites bought and built on), and
// the whole screen with that board as it opens there, alone
// (screen-board.png) and with the stock market desk beside it (screen.png):
// run it on a screen of the size wanted, e.g. with
// QT_QPA_PLATFORM=offscreen:configfile=FILE.
//
// The run plays on the game's random source seeded with ScreenshotSeed, so
// two runs draw the same game, and it waits for nobody: the board's timers
// stand still while the pictures are taken, and any modal window the market's
// play opens (a dividend, a message) is answered at once.
#pragma once

#include <QString>
#include <cstdint>

namespace vm::gui {

class Program;

// The seed of the game's random source in a screenshot run.
inline constexpr std::uint64_t ScreenshotSeed = 20240611;

// Writes the pictures into `dir`; returns the number of files written. The
// program should draw from a source seeded with ScreenshotSeed.
int Take_screenshots(Program& program, const QString& dir);

// `vellmark --show-board`: sets up the dialogs' default game (a person named
// "Player" against two computer players) and shows its board at once, for
// measuring the board window.
void Show_default_board(Program& program);

}  // namespace vm::gui
