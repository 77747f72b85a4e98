// Choosing an entry of the board's menus as a person does: a click on the
// menu's title on the strip, then a click on each entry in the menu that
// opened (a submenu's entry first opens the submenu). An entry's command runs
// once the menu has closed, from the board's own event loop, so a test lets
// events run (QTRY_...) before it looks at what the command did.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include "board/board_window.h"
#include "board/menu_strip.h"

namespace vm::gui::testing {

// The centre of title `index` (0 File, 1 Preferences, 2 Help) in the strip's pixels.
inline QPoint Title_centre(const MenuStrip* strip, int index) {
    const QRectF r = strip->Title_rect(index);
    return QPointF(r.center() * strip->scale()).toPoint();
}

// The menu shown now (it must show within two seconds), or nullptr.
inline QMenu* Shown_menu() {
    QMenu* menu = nullptr;
    const bool shown = QTest::qWaitFor([&menu] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    }, 2000);
    return shown ? menu : nullptr;
}

// The entry of `menu` shown as `text`, or nullptr.
inline QAction* Menu_entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->text() == text) return a;
    return nullptr;
}

// Opens the board's menu `index` by a click on its title; the menu, or nullptr.
inline QMenu* Open_board_menu(BoardWindow* board, int index) {
    MenuStrip* strip = board->menu_strip();
    const QPoint at = Title_centre(strip, index);
    QTest::mouseMove(strip, at);
    QTest::mouseClick(strip, Qt::LeftButton, {}, at);
    return Shown_menu();
}

// Clicks the entries of `path` in turn, starting in `menu`; the last one is
// chosen. False when an entry is missing or its submenu did not open.
inline bool Click_menu_entries(QMenu* menu, const QStringList& path) {
    for (const QString& text : path) {
        QAction* a = menu ? Menu_entry(menu, text) : nullptr;
        if (!a) return false;
        QMenu* sub = a->menu();
        const QPoint at = menu->actionGeometry(a).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        if (sub) {
            if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000)) return false;
            menu = sub;
        }
    }
    return true;
}

// Chooses the entry at `path` of the board's menu `index` by clicks.
inline bool Choose_board_menu(BoardWindow* board, int index, const QStringList& path) {
    return Click_menu_entries(Open_board_menu(board, index), path);
}

}  // namespace vm::gui::testing
