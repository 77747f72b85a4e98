/*
 * Helpers shared by the companies desk and the company information window: marking stores the
 * shown company in the engine's game state and sets the board's marking mode, Figure_line draws a
 * caption and value on one ruled row, and Nav_button makes a 52 by 36 picture button.
 */
#include "desks/company_panels.h"

#include <QPainter>

#include "app/program.h"
#include "board/board_window.h"
#include "engine.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

// A company of 0 or below sets no marking, but the value is still stored, cast to 16 bits.
void Mark_company(Program& program, int company) {
    program.engine().game.SelectedCompany = static_cast<std::int16_t>(company);
    if (BoardWindow* board = program.board())
        board->Set_marking(company >= 1 ? BoardWindow::Marking::Site : BoardWindow::Marking::None);
}

void Stop_marking(Program& program) {
    if (BoardWindow* board = program.board()) board->Set_marking(BoardWindow::Marking::None);
}

void Figure_line(QPainter& p, const QRectF& r, const QString& caption, const QString& value, bool strong) {
    p.setPen(QPen(colours::ParchmentDark, 1));
    p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
    p.setPen(colours::InkSoft);
    p.setFont(Sans(14, strong ? QFont::Bold : QFont::Normal));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.setPen(colours::Ink);
    p.setFont(Sans(14, QFont::Bold));
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, value);
}

PictureButton* Nav_button(QWidget* parent, const QString& text, int x, int y) {
    auto* b = new PictureButton(text, parent);
    b->setGeometry(x, y, 52, 36);
    return b;
}

}  // namespace vm::gui
