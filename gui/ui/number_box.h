// The game's amount field: the share quantity, the loan, the starting
// capital, the target amount and the car race's stakes.
//
// Digits, Backspace and Delete edit the text through the engine's rule
// (desks/number_field.h): the text stays grouped by thousands and Backspace
// just after a separator removes the digit before it. The caret keys (Left,
// Right, Home, End, with Shift to select) and select-all work as in any text
// field. Every other typed key is dropped; the window's own keys (Enter,
// Escape, Tab, Up, Down, PageUp, PageDown) go on to the window. Nothing is
// pasted, dropped or typed through an input method.
//
// After a change the field sends textChanged and textEdited with the new
// text, as a person's typing does.
#pragma once

#include <QLineEdit>

namespace vm::gui {

class NumberBox : public QLineEdit {
public:
    // `max_length`: the most characters the field holds, separators included.
    explicit NumberBox(int max_length, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
};

}  // namespace vm::gui
