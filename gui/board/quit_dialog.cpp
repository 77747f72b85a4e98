/*
 * Builds the modal confirmation dialog with three picture buttons, paints a brass question disc
 * beside the engine's question text, and passes each press to the engine. Before a new game the
 * button index goes to Close_dialog_button and the dialog always closes. In quit mode the index
 * goes through Apply_input as a Quit_button input, and the returned quit_press decides whether
 * save_game runs and whether the dialog closes. Escape acts as the third button.
 */
#include "board/quit_dialog.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRadialGradient>

#include "app/services.h"
#include "help/help.h"
#include "journal/session.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

QuitDialog::QuitDialog(Services& services, CloseDialogKind kind, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Vellmark II"), 40), services_(services), kind_(kind) {
    Set_help_page(this, "saving.html");
    question_ = QString::fromStdString(Close_dialog_question(services.engine.game, kind));
    setFixedSize(440, 210);
    // The caption's index is the index passed to Press, so index 2 is Cancel in both kinds.
    const QStringList captions = kind == CloseDialogKind::BeforeNewGame
                                     ? QStringList{QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Cancel")}
                                     : QStringList{QStringLiteral("Save"), QStringLiteral("End"), QStringLiteral("Cancel")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new PictureButton(captions[i], this);
        b->setGeometry(60 + i * 110, height() - 60, 100, 34);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, i] { Press(i); });
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    // Focus starts on Cancel, the button Escape also presses.
    buttons_[2]->setFocus();
}

void QuitDialog::paint_content(QPainter& p) {
    // The question picture.
    const QRectF pic(34, 60, 58, 58);
    p.setPen(QPen(colours::Mahogany, 2));
    QRadialGradient g(pic.center() - QPointF(8, 8), 40);
    g.setColorAt(0, QColor(255, 240, 190));
    g.setColorAt(1, colours::Brass);
    p.setBrush(g);
    p.drawEllipse(pic);
    p.setPen(colours::Mahogany);
    p.setFont(Serif(40, QFont::Bold));
    p.drawText(pic, Qt::AlignCenter, QStringLiteral("?"));
    p.setPen(colours::Ink);
    p.setFont(Sans(15, QFont::Bold));
    p.drawText(QRectF(110, 56, width() - 140, 66), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, question_);
}

void QuitDialog::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        Press(2);
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void QuitDialog::Press(int index) {
    Engine& e = services_.engine;
    if (kind_ == CloseDialogKind::BeforeNewGame) {
        Close_dialog_button(e, index);
        accept();
        return;
    }
    // The engine answers the quit button with a quit_press saying whether to save and whether to
    // close.
    const QuitPress press = Apply_input(e, {0, InputKind::Quit_button, {index}, {}}).quit_press;
    if (press.save) {
        // Without a save_game callback the save counts as failed; the result goes back to the
        // engine as a Quit_saved input, 1 for failure and 0 for success.
        const bool failed = save_game ? save_game() : true;
        Apply_input(e, {0, InputKind::Quit_saved, {failed ? 1 : 0}, {}});
    }
    // When the engine's answer does not ask to close, the dialog stays open.
    if (press.close) accept();
}

}  // namespace vm::gui
