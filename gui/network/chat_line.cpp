/*
 * Implements the chat line. ChatField refuses any edit whose UTF-8 would exceed net::MaxChatBytes.
 * It reports Return or Enter through on_return_ without passing the key on, and Escape hands the
 * focus to its window. ChatLine connects both Return and the Send button to Send, which trims and
 * clears the field and passes on only a line that is not empty.
 */
#include "network/chat_line.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QValidator>

#include "net/protocol.h"

namespace vm::gui {

namespace {

// Takes a text only while its UTF-8 fits a chat line.
class ChatBytes : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override {
        // Invalid rejects the edit, so the field keeps the text it had before.
        return static_cast<std::size_t>(text.toUtf8().size()) <= net::MaxChatBytes ? Acceptable : Invalid;
    }
};

}  // namespace

ChatField::ChatField(QWidget* parent) : QLineEdit(parent) {
    // Every character is at least one UTF-8 byte, so the byte limit also caps the length; the
    // validator enforces the real byte count.
    setMaxLength(static_cast<int>(net::MaxChatBytes));
    setValidator(new ChatBytes(this));
    setPlaceholderText(QStringLiteral("a line to every player"));
}

void ChatField::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (on_return_) on_return_();
        ev->accept();
        return;
    case Qt::Key_Escape:
        if (QWidget* w = window()) w->setFocus(Qt::OtherFocusReason);
        ev->accept();
        return;
    default:
        QLineEdit::keyPressEvent(ev);
    }
}

ChatLine::ChatLine(QWidget* parent) : QWidget(parent) {
    field_ = new ChatField;
    field_->on_return_ = [this] { Send(); };
    send_ = new QPushButton(QStringLiteral("Send"));
    send_->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(field_, 1);
    row->addWidget(send_);
    QObject::connect(send_, &QPushButton::clicked, this, [this] { Send(); });
}

void ChatLine::Send() {
    const QString line = field_->text().trimmed();
    // The field is cleared even when the trimmed line is empty and nothing is sent.
    field_->clear();
    if (!line.isEmpty() && on_send) on_send(line);
}

}  // namespace vm::gui
