#include "desks/desk_window.h"

#include <QPointer>

#include "app/services.h"
#include "ui/placement.h"

namespace vm::gui {

DeskWindow::DeskWindow(Services& services, QWidget* owner, const QString& title, double title_band)
    : SkinnedDialog(owner, title, title_band), desk_services_(services) {}

void DeskWindow::Show_beside_board() {
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    Place_beside(this, Screen_rect(desk_services_.board_area()), desk_services_.board_controls());
    show();
    Raise();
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
    SkinnedDialog::done(result);
    // The board has the focus back when it is shown and enabled.
    QWidget* board = desk_services_.board_area();
    if (board && board->window()->isVisible() && board->window()->isEnabled() && !QApplication::activeModalWidget()) {
        board->window()->activateWindow();
        board->window()->setFocus();
    }
    if (self && isVisible()) closing_ = false;  // the close was refused
}

}  // namespace vm::gui
