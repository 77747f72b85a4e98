#include "help/help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "help/help_window.h"
#include "state/settings_store.h"
#include "ui/placement.h"

namespace vm::gui {

namespace {

// "1000x760" as a size; none when it is not one.
QSize Size_from_text(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('x'));
    if (parts.size() != 2) return {};
    bool w_ok = false, h_ok = false;
    const QSize size(parts[0].toInt(&w_ok), parts[1].toInt(&h_ok));
    return w_ok && h_ok && size.width() > 0 && size.height() > 0 ? size : QSize();
}

constexpr const char* PageProperty = "vellmarkHelpPage";

}  // namespace

void Set_help_page(QWidget* w, const char* page) {
    if (w) w->setProperty(PageProperty, QString::fromLatin1(page));
}

QString Help_page_of(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const QVariant page = w->property(PageProperty); page.isValid()) return page.toString();
    return {};
}

Help::Help(QString folder, SettingsStore* settings) : folder_(std::move(folder)), settings_(settings) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

Help::~Help() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    delete window_.data();
}

HelpWindow* Help::window() const { return window_.data(); }

bool Help::Is_help_window(const QWidget* w) const { return w && window_ && w == window_.data(); }

void Help::Show(const QString& target) {
    // The window it was called from: the new help window stands beside it.
    QWidget* from = QApplication::activeWindow();
    const bool made = !window_;
    if (made) window_ = new HelpWindow(folder_);
    HelpWindow* w = window_.data();
    Follow_modal();
    // Opened anew (not standing open): beside the window it is called from.
    const bool placed = made || !w->isVisible();
    if (placed) Place_new_window(w, from);
    if (!target.isEmpty()) w->Open(target);
    if (w->isMinimized()) w->showNormal();
    else w->show();
    // A window manager may place a window as it frames it: placed again then.
    if (placed) When_framed(w, [this, w, from = QPointer<QWidget>(from)] { Place_new_window(w, from); });
    w->raise();
    w->activateWindow();
}

void Help::Place_new_window(HelpWindow* w, const QWidget* from) const {
    const QRect area = Available_area(from);
    QSize size = settings_ ? Size_from_text(settings_->get(WindowSection, SizeKey).value_or("")) : QSize();
    if (size.isEmpty()) size = QSize(1000, 760).boundedTo(QSize(area.width() * 9 / 10, area.height() * 9 / 10));
    const QMargins frame = Frame_of(w);
    size = size.boundedTo(QSize(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom()))
               .expandedTo(w->minimumSize());
    // Off the board's buttons: when the window is too large to stand beside
    // them, it takes the largest room beside them (left, right, above or
    // below) that holds it at its least size.
    const QRect controls = controls_ ? controls_() : QRect();
    if (!controls.isEmpty()) {
        constexpr int Gap = 8;
        const QRect rooms[] = {QRect(QPoint(area.left(), area.top()), QPoint(controls.left() - Gap - 1, area.bottom())),
                               QRect(QPoint(controls.right() + Gap + 1, area.top()), area.bottomRight()),
                               QRect(area.topLeft(), QPoint(area.right(), controls.top() - Gap - 1)),
                               QRect(QPoint(area.left(), controls.bottom() + Gap + 1), area.bottomRight())};
        const auto fits_in = [&](const QRect& room) { return size.width() + frame.left() + frame.right() <= room.width() &&
                                                             size.height() + frame.top() + frame.bottom() <= room.height(); };
        if (std::none_of(std::begin(rooms), std::end(rooms), fits_in)) {
            QSize best;
            for (const QRect& room : rooms) {
                const QSize inside = size.boundedTo(QSize(room.width() - frame.left() - frame.right(),
                                                          room.height() - frame.top() - frame.bottom()));
                if (inside.width() < w->minimumWidth() || inside.height() < w->minimumHeight()) continue;
                if (best.isEmpty() || inside.width() * inside.height() > best.width() * best.height()) best = inside;
            }
            if (!best.isEmpty()) size = best;
        }
    }
    w->resize(size);
    // Beside the window it was called from (the board, a desk, the menu), off the board's buttons, or centred.
    Place_beside(w, from && from->isVisible() ? from->frameGeometry() : QRect(), controls);
}

void Help::Follow_modal() {
    if (!window_) return;
    // Over a modal dialog the help belongs to that dialog's window, which
    // therefore does not block it; otherwise it stands on its own.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == window_.data()) modal = nullptr;
    owner_ = modal;  // its Hide reaches eventFilter through the application's filter
    if (modal) modal->winId();
    window_->winId();  // the window exists before its owner is set
    if (QWindow* handle = window_->windowHandle()) handle->setTransientParent(modal ? modal->windowHandle() : nullptr);
}

void Help::Close() {
    if (window_) window_->close();
}

bool Help::eventFilter(QObject* watched, QEvent* ev) {
    if (watched == window_.data() && ev->type() == QEvent::Hide && settings_) {
        // The size the player gave the window is the one it opens at next time.
        const QSize size = window_->size();
        settings_->set(WindowSection, SizeKey, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
    }
    if (watched == owner_.data() && ev->type() == QEvent::Hide) {
        // The dialog the help belonged to has closed: once it is gone, the help
        // follows the modal dialog beneath it, or stands on its own.
        QTimer::singleShot(0, this, [this] { Follow_modal(); });
        return QObject::eventFilter(watched, ev);
    }
    if (ev->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(ev);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (key->key() == Qt::Key_F1 && plain && (watched->isWidgetType() || watched->isWindowType())) {
            // The first sight of the key (its window, or the widget a test sends it to) opens the help;
            // nobody else sees it.
            key->accept();
            if (!key->isAutoRepeat()) {
                // The window it is pressed in: the widget's, or the one a window of the system shows.
                const QWidget* in = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
                if (!in)
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (top->windowHandle() == watched) in = top;
                if (!in) in = QApplication::activeWindow();
                Show(in && !Is_help_window(in->window()) ? Help_page_of(in) : QString());
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, ev);
}

}  // namespace vm::gui
