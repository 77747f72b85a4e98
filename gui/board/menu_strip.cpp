/*
 * Draws its own menu bar in design units: three fixed titles that light under the pointer or while
 * their menu is open, the emblem at the left, and the game's label right-aligned after the titles.
 * A left click on a title hands its index and a screen point below it to on_open. Set_open reports
 * which menu is open, and drawing depends on both the hover and the open index.
 */
#include "board/menu_strip.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "ui/art.h"
#include "ui/style.h"

namespace vm::gui {

// Mouse tracking delivers moves without a button held, so hover lighting works.
MenuStrip::MenuStrip(double width, QWidget* parent) : DesignWidget(QSizeF(width, Height), parent) { setMouseTracking(true); }

QString MenuStrip::Title(int index) {
    switch (index) {
    case 0: return QStringLiteral("File");
    case 1: return QStringLiteral("Preferences");
    case 2: return QStringLiteral("Help");
    default: return {};
    }
}

QRectF MenuStrip::Title_rect(int index) const {
    // The titles' left edges, with one more edge to close the last title. Each title ends 4 units
    // before the next begins: File spans 44..88, Preferences 92..188, Help 192..240.
    static const double x[4] = {44, 92, 192, 244};
    if (index < 0 || index > 2) return {};
    return QRectF(x[index], 3, x[index + 1] - x[index] - 4, Height - 6);
}

int MenuStrip::Title_at(QPointF d) const {
    for (int i = 0; i < 3; ++i)
        if (Title_rect(i).contains(d)) return i;
    return -1;
}

void MenuStrip::Set_label(const QString& label) {
    label_ = label;
    update();
}

void MenuStrip::Set_open(int index) {
    open_ = index;
    // Hover is cleared as well, so the lit title follows the menu.
    hover_ = -1;
    update();
}

void MenuStrip::paint_design(QPainter& p) {
    const QRectF r(0, 0, design_size().width(), Height);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(96, 62, 32));
    g.setColorAt(1, QColor(52, 32, 16));
    p.fillRect(r, g);
    p.setPen(QPen(colours::Brass, 1));
    p.drawLine(QPointF(0, Height - 0.5), QPointF(r.width(), Height - 0.5));
    art::Emblem(p, QRectF(12, 3, 20, 22));
    p.setFont(Sans(13.5, QFont::Bold));
    for (int i = 0; i < 3; ++i) {
        const QRectF t = Title_rect(i);
        const bool lit = i == hover_ || i == open_;
        if (lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(201, 162, 74, 90));
            p.drawRoundedRect(t, 4, 4);
        }
        p.setPen(lit ? QColor(255, 240, 200) : colours::BrassLight);
        p.drawText(t, Qt::AlignCenter, Title(i));
    }
    if (!label_.isEmpty()) {
        QFont f = Serif(15, QFont::Bold);
        p.setFont(f);
        p.setPen(colours::BrassLight);
        // The label fills from x 270 to 20 units short of the right end, and is cut with an
        // ellipsis when it does not fit.
        const QRectF box(270, 0, r.width() - 290, Height);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QFontMetricsF(f).elidedText(label_, Qt::ElideRight, box.width()));
    }
}

void MenuStrip::mouseMoveEvent(QMouseEvent* ev) {
    const int h = Title_at(to_design(ev->position()));
    // Repaints and changes the cursor only when the pointer crosses into another title, or out of
    // one.
    if (h != hover_) {
        hover_ = h;
        setCursor(h >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void MenuStrip::leaveEvent(QEvent*) {
    hover_ = -1;
    update();
}

void MenuStrip::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton) return;
    const int i = Title_at(to_design(ev->position()));
    if (i < 0 || !on_open) return;
    const QRectF t = Title_rect(i);
    // The point is the title's left edge at the strip's bottom, turned from design units into
    // widget pixels with the scale, then into screen coordinates.
    on_open(i, mapToGlobal(QPoint(int(t.left() * scale()), int(Height * scale()))));
}

}  // namespace vm::gui
