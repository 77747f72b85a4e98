/*
 * Filters each key press of the amount field. Caret, select-all, copy and window keys go to
 * QLineEdit unchanged. Backspace, Delete and accepted characters become an edit that
 * Number_field_key applies to the text, the selection or caret, and the maximum length; the result
 * replaces text and caret. Every other key is swallowed, and middle clicks never reach the line
 * edit.
 */
#include "ui/number_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

#include "desks/number_field.h"

namespace vm::gui {

namespace {

bool Caret_key(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End; }

bool Window_key(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
}

}  // namespace

NumberBox::NumberBox(int max_length, QWidget* parent) : QLineEdit(parent) {
    setMaxLength(max_length);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void NumberBox::keyPressEvent(QKeyEvent* ev) {
    const int key = ev->key();
    if (Caret_key(key) || ev->matches(QKeySequence::SelectAll) || ev->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(ev);
        return;
    }
    if (Window_key(key)) {
        QLineEdit::keyPressEvent(ev);  // the line edit passes them on to the window
        return;
    }
    // Accepting before deciding keeps a dropped key from travelling on to the parent window.
    ev->accept();
    std::optional<NumberFieldKey> edit;
    char digit = 0;
    // With Ctrl, Alt or Meta held, a key is a shortcut, not typing. So Delete and characters need
    // a plain press, while Backspace edits with any modifier.
    const bool plain = !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (key == Qt::Key_Backspace) {
        edit = NumberFieldKey::Backspace;
    } else if (key == Qt::Key_Delete && plain) {
        edit = NumberFieldKey::Delete;
    } else if (const char32_t ch = ev->text().size() == 1 ? ev->text().at(0).unicode() : 0;
               plain && ch != U'\b' && Number_field_accepts(ch)) {
        edit = NumberFieldKey::Digit;
        digit = char(ch);
    }
    if (!edit || isReadOnly()) return;  // every other key is dropped
    // The text holds digits and separators only, so characters and bytes agree.
    const std::string text = this->text().toStdString();
    // With no selection the edit range is empty at the caret (from equals to). With a selection it
    // spans it: selecting "1,2" in "1,234" gives from 0 and to 3.
    std::size_t from = std::size_t(cursorPosition()), to = from;
    if (hasSelectedText()) {
        from = std::size_t(selectionStart());
        to = std::size_t(selectionEnd());
    }
    const std::optional<NumberFieldText> r = Number_field_key(text, from, to, *edit, digit, std::size_t(maxLength()));
    // With no result, the text and caret stay as they were.
    if (!r) return;
    const QString shown = QString::fromStdString(r->text);
    setText(shown);
    setCursorPosition(int(r->caret));
    // setText already sends textChanged but not textEdited, so textEdited is sent here to look
    // like a person's typing.
    Q_EMIT textEdited(shown);
}

// The middle button pastes the selection on some systems: not here.
void NumberBox::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::MiddleButton) {
        ev->accept();
        return;
    }
    QLineEdit::mousePressEvent(ev);
}

void NumberBox::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::MiddleButton) {
        ev->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(ev);
}

}  // namespace vm::gui
