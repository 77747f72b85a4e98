// What every desk shares (the stock market, the buildings window, the bonds
// desk, the bank, the companies desk, the company information and the share
// analysis): a window of our skin owned by the board and standing beside it,
// not modal, so the board stays alive — its sites and district labels reach
// the open desks, and several desks may stand side by side.
//
// One way to open a desk: Open_or_raise<W>, which brings an open desk of that
// kind to the front or makes a new one and shows it beside the board. A desk
// deletes itself when it closes, and gives the focus back to the board when
// the board is shown and enabled. Close_all closes every desk (the turn's
// Close_windows, a menu opening). The stock market desk opened from an
// insider tip is the one desk that runs modally (Run_modal).
#pragma once

#include <QApplication>
#include <QList>
#include <QRect>
#include <QString>

#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;

class DeskWindow : public SkinnedDialog {
public:
    // `owner`: the board window (a desk stays in front of it).
    DeskWindow(Services& services, QWidget* owner, const QString& title, double title_band = 40);

    // Shows the desk beside the board's picture, not modal, with the focus.
    // On a screen wider than 4:3 the desks stand in a column at the right of
    // the screen's area, the board making room for it (its picture drawn
    // smaller beside the column, its panels giving way until the last desk
    // closes); several desks are stacked in the column, each a little lower
    // or higher than the others so that their title bands show. On a
    // narrower screen a desk stands where it covers least of the board's
    // buttons, the other desks and the picture, in that order.
    void Show_beside_board();
    // Runs the desk modally, centred over the board; returns when it has closed.
    void Run_modal();
    // Brings the desk to the front with the focus.
    void Raise();

    // The desk of kind W standing open (modal or not), or nullptr.
    template <class W>
    static W* Open_one() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* desk = dynamic_cast<W*>(w); desk && desk->isVisible() && !desk->closing_) return desk;
        return nullptr;
    }
    // Closes every desk standing beside the board (not a modal one: the
    // window it was opened from closes it).
    static void Close_all();
    // Money has moved (a deal at one desk, the engine's Show_player_money):
    // every open desk shows its figures again.
    static void Show_game_changes();

protected:
    // Called once as the desk closes, however it closes (its close button,
    // Escape, Close_all): what the desk undoes on the board (the marking).
    virtual void Closing() {}
    // The game has changed under the open desk: its figures are drawn again
    // (what the person is entering stays).
    virtual void Game_changed() { update(); }
    void done(int result) override;
    Services& desk_services() const { return desk_services_; }

private:
    // Places the desk in the desks' column, the board making room for it;
    // false when the screen has no room for a column (the desk not moved).
    bool Stand_in_column();
    // The board makes room for the desks standing open (`leaving` not among them).
    static void Fit_column(Services& services, const DeskWindow* leaving);
    // The desks standing open beside the board (not the modal one).
    static QList<DeskWindow*> Open_desks();
    Services& desk_services_;
    bool closing_ = false;
};

// The one way to open a desk: the open desk of kind W brought to the front,
// or a new one made by `make` (a `W*` owned by the board) shown beside the board.
template <class W, class Make>
W* Open_or_raise(Make make) {
    if (W* open = DeskWindow::Open_one<W>()) {
        open->Raise();
        return open;
    }
    W* desk = make();
    desk->Show_beside_board();
    return desk;
}

}  // namespace vm::gui
