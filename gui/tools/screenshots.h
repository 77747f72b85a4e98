// `vellmark --screenshot DIR`: grabs the program's windows to PNG files as a
// player would see them — the main menu, the two setup dialogs, the message
// window, the board of a freshly set-up game and the board of a game in play
// (after 120 turns of the market with a few sites bought and built on).
#pragma once

#include <QString>

namespace vm::gui {

class Program;

// Writes the pictures into `dir`; returns the number of files written.
int Take_screenshots(Program& program, const QString& dir);

// `vellmark --show-board`: sets up the dialogs' default game (a person named
// "Player" against two computer players) and shows its board at once, for
// measuring the board window.
void Show_default_board(Program& program);

}  // namespace vm::gui
