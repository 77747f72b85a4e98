// Where windows open: always wholly inside the available area of a screen
// (the screen less its panels and task bars), whatever the screen's size.
//
// Every window of the game is placed through these functions: the board,
// the menu, the dialogs over the board and the desks beside it. A window too
// large for the area keeps its size and shows its top left corner (no window
// of the game is larger than 1024 × 768).
#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

namespace vm::gui {

// The available area of the screen that shows most of `near` (a widget on
// the screen), else of the primary screen.
QRect Available_area(const QWidget* near = nullptr);
// The available area of the screen holding the point `global`, else of the primary screen.
QRect Available_area_at(QPoint global);

// `r` moved as little as possible so that it lies inside `area` (its top
// left corner inside when it is the larger).
QRect Fit_into(const QRect& r, const QRect& area);

// The window frame the system draws around `w` (title bar, borders): known
// once the window manager has framed it, else the frame last seen round a
// window of the program, else a usual frame (none for a frameless window).
QMargins Frame_of(const QWidget* w);
// Whether the frame of shown window `w` is known (a window manager frames a
// window a little after it is shown, and may move it then).
bool Frame_known(const QWidget* w);
// Runs `act` once shown window `w` has been framed (at once when its frame is
// known and it is exposed; never when that does not come within two seconds
// or the window goes).
void When_framed(QWidget* w, std::function<void()> act);

// Moves top-level window `w` so that it is centred over `over` (a rectangle
// on the screen; the available area when empty), `above` pixels higher, then
// wholly inside the available area. Its size stays.
void Place_centred(QWidget* w, const QRect& over = {}, int above = 0);

// Moves top-level window `w` beside `keep_free` (a rectangle on the screen
// that the window should cover as little as possible: the board's picture),
// always inside the available area. The place chosen covers, in this order
// of weight, as little as it can of `controls` (the board's buttons), of
// the other windows of its owner standing open (other desks) and of
// `keep_free`, each before the next; of the places that cover equally
// little, the one nearest to the right of `keep_free` (else its left). So a first desk stands right of
// the board's picture where there is room, and a second one beside the
// first rather than on it. With nothing to stand beside, it keeps off the
// buttons as near the middle of the area as it can (centred with neither).
void Place_beside(QWidget* w, const QRect& keep_free, const QRect& controls = {});

// The rectangle of widget `w` on the screen (empty when it is not shown).
QRect Screen_rect(const QWidget* w);

}  // namespace vm::gui
