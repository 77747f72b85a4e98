#include "desks/desk_window.h"

#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "app/services.h"
#include "ui/placement.h"

namespace vm::gui {

DeskWindow::DeskWindow(Services& services, QWidget* owner, const QString& title, double title_band)
    : SkinnedDialog(owner, title, title_band), desk_services_(services) {}

namespace {

// The desks' column leaves the board picture at least this wide (else the
// desks stand over the board, off its buttons).
constexpr int MinBoardBesideColumn = 300;

// The area of the screen the board stands on, when it is wider than 4:3.
QRect Wide_area(const QWidget* picture) {
    if (!picture) return {};
    const QRect area = Available_area(picture->window());
    if (area.width() * 3 <= area.height() * 4) return {};
    return area;
}

// The column at the right of `area` as wide as the widest of `desks`.
QRect Column(const QRect& area, const QList<DeskWindow*>& desks) {
    int width = 0;
    for (const DeskWindow* d : desks) width = std::max(width, d->frameGeometry().width());
    return width ? QRect(area.right() + 1 - width, area.top(), width, area.height()) : QRect();
}

}  // namespace

void DeskWindow::Show_beside_board() {
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    if (!Stand_in_column())
        Place_beside(this, Screen_rect(desk_services_.board_area()), desk_services_.board_controls());
    show();
    Raise();
}

QList<DeskWindow*> DeskWindow::Open_desks() {
    QList<DeskWindow*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* desk = dynamic_cast<DeskWindow*>(w); desk && desk->isVisible() && !desk->isModal() && !desk->closing_)
            open.append(desk);
    return open;
}

bool DeskWindow::Stand_in_column() {
    const QRect area = Wide_area(desk_services_.board_area());
    if (area.isEmpty()) return false;
    QList<DeskWindow*> desks = Open_desks();
    desks.removeAll(this);
    QList<int> tops;
    for (const DeskWindow* d : desks) tops.append(d->frameGeometry().top());
    desks.append(this);
    const QRect column = Column(area, desks);
    if (column.left() - area.left() < MinBoardBesideColumn || height() > area.height()) return false;
    desk_services_.make_room(column);
    // The desk's top: as far from the other desks' tops as the column lets
    // it (their title bands showing), else in the middle of the height.
    const int lowest = area.bottom() + 1 - height();
    int best_top = area.top() + (area.height() - height()) / 2;
    int best_distance = -1;
    if (!tops.isEmpty())
        for (int y = area.top(); y <= lowest; ++y) {
            int distance = std::numeric_limits<int>::max();
            for (int t : tops) distance = std::min(distance, std::abs(y - t));
            if (distance > best_distance) {
                best_distance = distance;
                best_top = y;
            }
        }
    // Frameless (our own skin): the window is its frame.
    move(area.right() + 1 - width(), best_top);
    return true;
}

void DeskWindow::Fit_column(Services& services, const DeskWindow* leaving) {
    const QRect area = Wide_area(services.board_area());
    if (area.isEmpty()) return;
    QList<DeskWindow*> desks = Open_desks();
    desks.removeAll(const_cast<DeskWindow*>(leaving));
    QList<DeskWindow*> in_column;
    for (DeskWindow* d : desks)
        if (d->frameGeometry().right() == area.right()) in_column.append(d);
    services.make_room(Column(area, in_column));
}

void DeskWindow::Run_modal() {
    setModal(true);
    Place(desk_services_.board_area());
    exec();
}

void DeskWindow::Raise() {
    raise();
    activateWindow();
    // The field that had the focus in the desk keeps it.
    if (QWidget* field = focusWidget()) field->setFocus();
    else setFocus();
}

void DeskWindow::Close_all() {
    QList<QPointer<DeskWindow>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* desk = dynamic_cast<DeskWindow*>(w); desk && desk->isVisible() && !desk->isModal()) open.append(desk);
    for (const QPointer<DeskWindow>& desk : open)
        if (desk) desk->close();
}

void DeskWindow::Show_game_changes() {
    QList<QPointer<DeskWindow>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* desk = dynamic_cast<DeskWindow*>(w); desk && desk->isVisible() && !desk->closing_) open.append(desk);
    for (const QPointer<DeskWindow>& desk : open)
        if (desk) desk->Game_changed();
}

void DeskWindow::done(int result) {
    if (!closing_) {
        closing_ = true;
        Closing();
    }
    QPointer<DeskWindow> self(this);
    Services& services = desk_services_;
    SkinnedDialog::done(result);
    if (!self || !isVisible()) Fit_column(services, self);  // the board takes back the room of a desk gone
    // The board has the focus back when it is shown and enabled.
    QWidget* board = desk_services_.board_area();
    if (board && board->window()->isVisible() && board->window()->isEnabled() && !QApplication::activeModalWidget()) {
        board->window()->activateWindow();
        board->window()->setFocus();
    }
    if (self && isVisible()) closing_ = false;  // the close was refused
}

}  // namespace vm::gui
