#include "ui/placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vm::gui {

namespace {

constexpr int Gap = 8;        // between a window placed beside and what it stands beside
constexpr int CascadeStep = 28;

// The part of `r` that `free` and `r` share, as an area.
long long Overlap(const QRect& r, const QRect& free) {
    const QRect both = r.intersected(free);
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// The window's outer rectangle (frame included) with its inner top left at `inner`.
QRect Outer_at(const QWidget* w, QPoint inner) {
    const QMargins m = Frame_of(w);
    return QRect(inner, w->size()).marginsAdded(m);
}

// Moves `w` so that its outer rectangle is `outer` (a window's position is
// that of its frame).
void Move_outer(QWidget* w, const QRect& outer) { w->move(outer.topLeft()); }

}  // namespace

QRect Available_area(const QWidget* near) {
    QScreen* screen = nullptr;
    if (near) {
        const QRect r = Screen_rect(near);
        if (!r.isEmpty()) screen = QGuiApplication::screenAt(r.center());
        if (!screen && near->window()) screen = near->window()->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect Available_area_at(QPoint global) {
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect Fit_into(const QRect& r, const QRect& area) {
    QRect fit = r;
    if (fit.right() > area.right()) fit.moveRight(area.right());
    if (fit.bottom() > area.bottom()) fit.moveBottom(area.bottom());
    if (fit.left() < area.left()) fit.moveLeft(area.left());
    if (fit.top() < area.top()) fit.moveTop(area.top());
    return fit;
}

QMargins Frame_of(const QWidget* w) {
    if (!w || !w->isWindow()) return {};
    if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created)) {
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }
    if (w->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    return QMargins(4, 32, 4, 4);  // a usual title bar and border
}

QRect Screen_rect(const QWidget* w) {
    if (!w || !w->isVisible()) return {};
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

void Place_centred(QWidget* w, const QRect& over, int above) {
    if (!w) return;
    const QRect area = over.isEmpty() ? Available_area(w->parentWidget()) : Available_area_at(over.center());
    const QRect target = over.isEmpty() ? area : over;
    const QPoint inner = target.center() - QPoint(w->width() / 2, w->height() / 2 + above);
    Move_outer(w, Fit_into(Outer_at(w, inner), area));
}

void Place_beside(QWidget* w, const QRect& keep_free) {
    if (!w) return;
    if (keep_free.isEmpty()) {
        Place_centred(w);
        return;
    }
    const QRect area = Available_area_at(keep_free.center());
    const QRect size = Outer_at(w, QPoint(0, 0));
    const int y = keep_free.center().y() - size.height() / 2;
    // Right of it, left of it, or pushed against the side of the area where it covers the least.
    QRect right(QPoint(keep_free.right() + 1 + Gap, y), size.size());
    QRect left(QPoint(keep_free.left() - Gap - size.width(), y), size.size());
    right = Fit_into(right, area);
    left = Fit_into(left, area);
    QRect chosen = Overlap(right, keep_free) <= Overlap(left, keep_free) ? right : left;
    // Other windows of the same owner standing there already: step past them.
    for (int step = 0; step < 12; ++step) {
        bool taken = false;
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == w || !other->isVisible() || other->parentWidget() != w->parentWidget()) continue;
            if ((other->frameGeometry().topLeft() - chosen.topLeft()).manhattanLength() < CascadeStep / 2) {
                taken = true;
                break;
            }
        }
        if (!taken) break;
        const QRect next = Fit_into(chosen.translated(CascadeStep, CascadeStep), area);
        chosen = next.topLeft() == chosen.topLeft() ? Fit_into(chosen.translated(-CascadeStep, CascadeStep), area) : next;
    }
    Move_outer(w, chosen);
}

}  // namespace vm::gui
