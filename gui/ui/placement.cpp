#include "ui/placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <tuple>

namespace vm::gui {

namespace {

constexpr int Gap = 8;        // between a window placed beside and what it stands beside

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

// The frame a window manager drew round a window of this program last: the
// likeliest frame of a window not yet framed.
QMargins last_frame;

// The frame Qt knows of `w`: what it adds to a position given to move().
QMargins Known_frame(const QWidget* w) {
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

bool Never_framed(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->windowFlags().testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip ||
           type == Qt::SplashScreen;
}

// Moves `w` so that its outer rectangle is `outer`. Qt places a window not
// yet made by its frame's corner, but one already made by its inside corner
// plus the frame it knows, which is none until a window manager has framed
// it: the frame it does not know yet is added here.
void Move_outer(QWidget* w, const QRect& outer) {
    QPoint p = outer.topLeft();
    if (w->testAttribute(Qt::WA_WState_Created)) {
        const QMargins frame = Frame_of(w), known = Known_frame(w);
        p += QPoint(frame.left() - known.left(), frame.top() - known.top());
    }
    w->move(p);
}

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
    if (Never_framed(w)) return {};
    if (w->testAttribute(Qt::WA_WState_Created)) {
        // A window manager frames a window some time after it is shown: till
        // then Qt reports no frame.
        QMargins frame = w->isVisible() ? Known_frame(w) : QMargins();
        if (frame.isNull())
            if (const QWindow* handle = w->windowHandle()) frame = handle->frameMargins();
        if (!frame.isNull()) {
            last_frame = frame;
            return frame;
        }
    }
    if (!last_frame.isNull()) return last_frame;
    return QMargins(4, 32, 4, 4);  // a usual title bar and border
}

bool Frame_known(const QWidget* w) {
    if (!w || !w->isWindow() || Never_framed(w)) return true;
    return w->isVisible() && w->testAttribute(Qt::WA_WState_Created) && !Known_frame(w).isNull();
}

void When_framed(QWidget* w, std::function<void()> act) {
    if (!w || !act) return;
    // Shown on the screen (a window manager maps a window once it has framed and placed it).
    const auto framed = [w] { return Frame_known(w) && w->windowHandle() && w->windowHandle()->isExposed(); };
    if (framed()) {
        act();
        return;
    }
    // A window manager frames a window within milliseconds on an idle
    // desktop, but on a busy or newly set-up machine it may take seconds:
    // wait up to thirty.
    auto* poll = new QTimer(w);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, w, [w, poll, act = std::move(act), tries = 0]() mutable {
        if (!w->isVisible() || ++tries > 1500) {
            poll->deleteLater();
            return;
        }
        if (!Frame_known(w) || !w->windowHandle() || !w->windowHandle()->isExposed()) return;
        poll->deleteLater();
        poll->stop();
        act();
    });
    poll->start();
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

void Place_beside(QWidget* w, const QRect& keep_free, const QRect& controls) {
    if (!w) return;
    if (keep_free.isEmpty() && controls.isEmpty()) {
        Place_centred(w);
        return;
    }
    const QRect area = Available_area_at((keep_free.isEmpty() ? controls : keep_free).center());
    const QRect size = Outer_at(w, QPoint(0, 0));
    QList<QRect> others;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != w && other->isVisible() && other->parentWidget() == w->parentWidget() && other->parentWidget())
            others.append(other->frameGeometry());
    // What a place covers, the worst first: the buttons (pressed), the other
    // windows (hidden), the picture (clicked); then how far it is from the wished place.
    using Cost = std::tuple<long long, long long, long long, int>;
    QRect wished;
    const auto cost = [&](const QRect& r) {
        long long hidden = 0;
        for (const QRect& o : others) hidden += Overlap(r, o);
        return Cost{Overlap(r, controls), hidden, Overlap(r, keep_free), (r.topLeft() - wished.topLeft()).manhattanLength()};
    };
    // The wished places: right of the picture, else left of it, centred on its height.
    const int y = keep_free.center().y() - size.height() / 2;
    const QRect right = Fit_into(QRect(QPoint(keep_free.right() + 1 + Gap, y), size.size()), area);
    const QRect left = Fit_into(QRect(QPoint(keep_free.left() - Gap - size.width(), y), size.size()), area);
    wished = right;  // while the two are weighed, distances are taken from the right
    if (cost(left) < cost(right)) wished = left;
    if (keep_free.isEmpty())  // nothing to stand beside: as near the middle as the buttons let it
        wished = Fit_into(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size.size()), area);
    QRect chosen = wished;
    Cost best = cost(wished);
    // Every place of the area on a grid, and the places flush against the others, the picture and the buttons.
    const int step = std::max(Gap, std::min(area.width(), area.height()) / 48);
    QList<int> xs, ys;
    for (int x = area.left(); x <= area.right() - size.width() + 1; x += step) xs.append(x);
    for (int yy = area.top(); yy <= area.bottom() - size.height() + 1; yy += step) ys.append(yy);
    xs.append(area.right() - size.width() + 1);
    ys.append(area.bottom() - size.height() + 1);
    QList<QRect> edges = others;
    edges << keep_free;
    if (!controls.isEmpty()) edges << controls;
    for (const QRect& e : edges) {
        xs << e.right() + 1 + Gap << e.left() - Gap - size.width();
        ys << e.bottom() + 1 + Gap << e.top() - Gap - size.height();
    }
    for (int x : xs)
        for (int yy : ys) {
            const QRect r = Fit_into(QRect(QPoint(x, yy), size.size()), area);
            if (const Cost c = cost(r); c < best) {
                chosen = r;
                best = c;
            }
        }
    Move_outer(w, chosen);
}

}  // namespace vm::gui
