// What the companies desk and the company information window share: the
// company they show blinks on the board, their figure lines and their
// previous and next buttons.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace vm::gui {

class Program;
class PictureButton;

// The company shown blinks on the board (SelectedCompany); 0 stops it.
void Mark_company(Program& program, int company);
// The blinking stops (the window showing the company closes).
void Stop_marking(Program& program);
// A caption on the left and its figure on the right, on a ruled line.
void Figure_line(QPainter& p, const QRectF& r, const QString& caption, const QString& value, bool strong = false);
// A previous or next button ("<", ">") at (x, y).
PictureButton* Nav_button(QWidget* parent, const QString& text, int x, int y);

}  // namespace vm::gui
