/*
 * Sizes and draws the game's buttons. sizeHint measures the caption in bold sans at font_px_.
 * paintEvent draws a shadow, a gradient face (brass or dark, lighter on hover, grey when
 * disabled), a border that thickens with focus and a highlight, then the icon and caption, stacked
 * or side by side. hitButton limits clicks to the face inset by FaceMargin, and the enter and
 * leave events keep hover_ for painting.
 */
#include "ui/picture_button.h"

#include <QLinearGradient>
#include <QPainter>

#include "ui/style.h"

namespace vm::gui {

PictureButton::PictureButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

PictureButton::PictureButton(const QString& text, art::Icon icon, QWidget* parent) : PictureButton(text, parent) { icon_ = icon; }

QSize PictureButton::sizeHint() const {
    const QFontMetrics fm(Sans(font_px_, QFont::Bold));
    // The caption gets 36 of padding, plus 2.2 font sizes for a picture beside it. A 100-pixel
    // caption at 14 px with a side icon gives 100 + 36 + 30 = 166.
    const int w = fm.horizontalAdvance(text()) + 36 + (icon_ && !stacked_ ? int(font_px_ * 2.2) : 0);
    // The width is at least 90. At the default 14 px the height is 64 when stacked, else 36.
    return {std::max(w, 90), stacked_ ? int(font_px_ * 4.6) : int(font_px_ * 2.6)};
}

bool PictureButton::hitButton(const QPoint& pos) const {
    // A release in the outer 6-pixel band of the widget does not click, even though the face is
    // drawn nearer the edge.
    return rect().adjusted(FaceMargin, FaceMargin, -FaceMargin, -FaceMargin).contains(pos);
}

void PictureButton::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void PictureButton::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    const bool down = isDown();
    QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // A pressed face drops one pixel and its shadow offset shrinks from 2 to 0.5, so it looks
    // pushed in.
    if (down) face.translate(0, 1);
    // Corners round by 28% of the face's height, capped at 12.
    const double radius = std::min(face.height() * 0.28, 12.0);

    // Shadow and face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, on ? 60 : 25));
    p.drawRoundedRect(face.translated(0, down ? 0.5 : 2), radius, radius);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    if (look_ == Look::Brass) {
        g.setColorAt(0, on ? (hover_ ? QColor(255, 240, 186) : colours::BrassLight) : QColor(226, 218, 198));
        g.setColorAt(0.5, on ? colours::Brass : QColor(204, 194, 170));
        g.setColorAt(1, on ? colours::BrassDark : QColor(176, 164, 140));
    } else {
        g.setColorAt(0, on ? (hover_ ? QColor(140, 96, 56) : QColor(120, 80, 44)) : QColor(120, 110, 100));
        g.setColorAt(1, on ? colours::Mahogany : QColor(90, 84, 78));
    }
    p.setPen(QPen(on ? colours::Mahogany : QColor(140, 130, 115), hasFocus() ? 2.2 : 1.2));
    p.setBrush(g);
    p.drawRoundedRect(face, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, on ? 110 : 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(2, 2, -2, -2), radius - 2, radius - 2);

    const QColor ink = look_ == Look::Brass ? (on ? QColor(52, 30, 12) : QColor(140, 128, 110))
                                            : (on ? colours::BrassLight : QColor(190, 180, 165));
    p.setFont(Sans(font_px_, QFont::Bold));
    p.setPen(ink);
    if (icon_) {
        // A disabled button's picture is drawn at 45% opacity. Opacity and pen are set again
        // afterwards so the caption is drawn at full strength in the ink.
        if (!on) p.setOpacity(0.45);
        if (stacked_) {
            // The square picture takes the height left after 1.6 font sizes for the caption and 8
            // of spacing, and is centred at the top. The caption fills the band below it.
            const double s = face.height() - font_px_ * 1.6 - 8;
            const QRectF pic(face.center().x() - s / 2, face.top() + 4, s, s);
            art::Button_icon(p, pic, *icon_, ink);
            p.setOpacity(1);
            p.setPen(ink);
            p.drawText(QRectF(face.left() + 2, pic.bottom(), face.width() - 4, face.bottom() - pic.bottom() - 2),
                       Qt::AlignCenter, text());
        } else {
            // The picture is two thirds of the face's height, inset from the left by 0.22 of that
            // height. The caption starts 6 to its right and is left-aligned.
            const double s = face.height() * 0.66;
            const QRectF pic(face.left() + face.height() * 0.22, face.center().y() - s / 2, s, s);
            art::Button_icon(p, pic, *icon_, ink);
            p.setOpacity(1);
            p.setPen(ink);
            p.drawText(QRectF(pic.right() + 6, face.top(), face.right() - pic.right() - 12, face.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, text());
        }
    } else {
        p.drawText(face, Qt::AlignCenter, text());
    }
}

}  // namespace vm::gui
