#include "help/help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "help/help_window.h"

namespace vm::gui {

Help::Help(QString folder) : folder_(std::move(folder)) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

Help::~Help() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    delete window_.data();
}

HelpWindow* Help::window() const { return window_.data(); }

bool Help::Is_help_window(const QWidget* w) const { return w && window_ && w == window_.data(); }

void Help::Show(const QString& target) {
    if (!window_) window_ = new HelpWindow(folder_);
    HelpWindow* w = window_.data();
    Follow_modal();
    if (!target.isEmpty()) w->Open(target);
    if (w->isMinimized()) w->showNormal();
    else w->show();
    w->raise();
    w->activateWindow();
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
            if (!key->isAutoRepeat()) Show();
            return true;
        }
    }
    return QObject::eventFilter(watched, ev);
}

}  // namespace vm::gui
