/*
 * A frameless modal dialog that paints its own skin and a shadowed title in its top band, then
 * leaves the rest of the painting to paint_content. With no system title bar, a left press within
 * the band plus 8 pixels starts a drag that moves the window until the button is released. Place
 * centres it over another widget's screen rectangle.
 */
#include "ui/skinned_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/placement.h"
#include "ui/style.h"

namespace vm::gui {

SkinnedDialog::SkinnedDialog(QWidget* parent, const QString& title, double title_band)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), title_font_(Serif(19, QFont::Bold)),
      title_colour_(colours::BrassLight), title_(title), band_(title_band) {
    setModal(true);
    // An empty title still gives the window a name for the system.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vellmark II") : title);
    setStyleSheet(Dialog_style_sheet());
    setFont(Sans(13));
}

void SkinnedDialog::set_title(const QString& title) {
    title_ = title;
    setWindowTitle(title);
    update();
}

void SkinnedDialog::Place(const QWidget* area, int above) { Place_centred(this, Screen_rect(area), above); }

// Each resize passes the dialog to Shape_to_skin, so the window follows its new size.
void SkinnedDialog::resizeEvent(QResizeEvent*) { Shape_to_skin(this); }

void SkinnedDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    Paint_skin(p, QRectF(rect()), band_);
    if (band_ > 0 && !title_.isEmpty()) {
        p.setFont(title_font_);
        p.setPen(QColor(0, 0, 0, 120));
        const QRectF band(7, 7, width() - 14, band_);
        // The title is drawn twice: a translucent black copy one pixel down and right as its
        // shadow, then the title colour over it.
        p.drawText(band.translated(1, 1), Qt::AlignCenter, title_);
        p.setPen(title_colour_);
        p.drawText(band, Qt::AlignCenter, title_);
    }
    paint_content(p);
}

void SkinnedDialog::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton && ev->position().y() < band_ + 8) {
        dragging_ = true;
        // The grab point's offset from the window's outer corner is kept, so that point stays
        // under the pointer while it moves.
        drag_from_ = ev->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(ev);
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent* ev) {
    if (dragging_) move(ev->globalPosition().toPoint() - drag_from_);
    QDialog::mouseMoveEvent(ev);
}

void SkinnedDialog::mouseReleaseEvent(QMouseEvent* ev) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(ev);
}

bool SkinnedDialog::Ok_key(const QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

}  // namespace vm::gui
