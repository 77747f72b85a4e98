/*
 * Implements the program's look: colour conversions, a font factory, drawing the skin, masking a
 * window to it, and two style sheets. Paint_skin and Shape_to_skin both build on Skin_shape, so
 * the painted frame and the window's cut-out outline share the same 12-pixel rounded rectangle;
 * changing the radius there changes both together. Every font goes through one helper that sets
 * pixel size, weight, no hinting and antialiasing.
 */
#include "ui/style.h"

#include <QBitmap>
#include <QLinearGradient>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <array>

namespace vm::gui {

// The low byte is red, the next green, the next blue: 0x00FF8000 gives red 0x00, green 0x80, blue
// 0xFF.
QColor Seat_colour(std::int32_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

QColor District_colour(int district) {
    static const std::array<QColor, 9> colours = {
        QColor(150, 150, 150),  // none
        QColor(46, 156, 154),   // 1 teal
        QColor(224, 131, 47),   // 2 orange
        QColor(138, 91, 181),   // 3 violet
        QColor(128, 146, 40),   // 4 olive
        QColor(200, 80, 138),   // 5 rose
        QColor(52, 160, 214),   // 6 sky
        QColor(166, 92, 50),    // 7 copper
        QColor(38, 122, 78),    // 8 forest
    };
    // Any district outside 1..8, zero and negatives included, gets the grey of index 0.
    return colours[static_cast<std::size_t>(district >= 1 && district <= 8 ? district : 0)];
}

namespace {
QFont Make(const char* family, double px, int weight) {
    QFont f(QString::fromLatin1(family));
    // Rounded to the nearest pixel and never below 1: 12.4 gives 12, 12.5 gives 13, 0.2 gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(px + 0.5)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
}  // namespace

QFont Sans(double px, int weight) { return Make("Liberation Sans", px, weight); }
QFont Serif(double px, int weight) { return Make("Liberation Serif", px, weight); }
QFont Mono(double px, int weight) { return Make("Liberation Mono", px, weight); }
QFont Narrow(double px, int weight) { return Make("Liberation Sans Narrow", px, weight); }

QPainterPath Skin_shape(const QRectF& r) {
    QPainterPath path;
    path.addRoundedRect(r, 12, 12);
    return path;
}

void Paint_skin(QPainter& p, const QRectF& r, double title_band) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Outer brass frame.
    QLinearGradient brass(r.topLeft(), r.bottomRight());
    brass.setColorAt(0, colours::BrassLight);
    brass.setColorAt(0.45, colours::Brass);
    brass.setColorAt(1, colours::BrassDark);
    p.setPen(QPen(colours::Mahogany, 1.5));
    p.setBrush(brass);
    // Inset by half the 1.5-pixel pen so the whole stroke lies inside r and is not cut off by the
    // window's mask.
    p.drawPath(Skin_shape(r.adjusted(0.75, 0.75, -0.75, -0.75)));
    // Parchment inside.
    const QRectF inner = r.adjusted(7, 7, -7, -7);
    QLinearGradient paper(inner.topLeft(), inner.bottomLeft());
    paper.setColorAt(0, colours::Parchment);
    paper.setColorAt(1, colours::ParchmentDark);
    p.setPen(QPen(colours::BrassDark, 1));
    p.setBrush(paper);
    p.drawRoundedRect(inner, 7, 7);
    if (title_band > 0) {
        QRectF band(inner.left(), inner.top(), inner.width(), title_band);
        QLinearGradient g(band.topLeft(), band.bottomLeft());
        g.setColorAt(0, QColor(112, 72, 36));
        g.setColorAt(1, colours::Mahogany);
        // The band is clipped to the parchment's rounded rectangle so its top corners follow the
        // rounding; clipping is switched off afterwards so the inner line and studs are not cut.
        QPainterPath clip;
        clip.addRoundedRect(inner, 7, 7);
        p.setClipPath(clip);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(band);
        p.setPen(QPen(colours::Brass, 1.2));
        p.drawLine(band.bottomLeft(), band.bottomRight());
        p.setClipping(false);
    }
    // A fine inner line and four corner studs.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(170, 135, 70, 150), 0.8));
    // The fine line starts below the title band: with a band of 34 its top is 37 pixels under the
    // parchment's top edge.
    p.drawRoundedRect(inner.adjusted(3, 3 + title_band, -3, -3), 5, 5);
    p.setPen(QPen(colours::Mahogany, 0.8));
    p.setBrush(colours::BrassLight);
    // Each stud sits 4 pixels in from a corner of r, on the 7-pixel brass frame.
    for (QPointF c : {r.topLeft() + QPointF(4, 4), r.topRight() + QPointF(-4, 4), r.bottomLeft() + QPointF(4, -4),
                      r.bottomRight() + QPointF(-4, -4)})
        p.drawEllipse(c, 1.8, 1.8);
    p.restore();
}

void Shape_to_skin(QWidget* w) {
    const QRect r = w->rect();
    QBitmap mask(r.size());
    // color0 marks pixels outside the window and color1 those inside; antialiasing is off because
    // a bitmap mask has only these two states.
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    // The full rectangle, not an inset one, so the mask keeps the frame's outer edge.
    p.drawPath(Skin_shape(QRectF(r)));
    p.end();
    // The mask fits only the window's current size; a resized window needs another call.
    w->setMask(mask);
}

// The text colour equals colours::Ink and the borders colours::BrassDark; the check marks are
// resource images.
QString Dialog_style_sheet() {
    return QStringLiteral(
        "QWidget { color: rgb(89,51,9); }"
        "QLineEdit { background: rgb(255,251,240); border: 1px solid rgb(170,135,70); border-radius: 4px;"
        "  padding: 2px 5px; selection-background-color: rgb(201,162,74); selection-color: rgb(40,24,10); }"
        "QLineEdit:focus { border: 2px solid rgb(138,103,38); padding: 1px 4px; }"
        "QLineEdit:disabled { background: rgb(236,226,200); color: rgb(160,140,110); border-color: rgb(200,180,140); }"
        "QLineEdit[readOnly=\"true\"] { background: rgb(242,234,212); }"
        "QCheckBox { spacing: 6px; }"
        "QCheckBox:disabled { color: rgb(165,145,115); }"
        "QCheckBox::indicator { width: 15px; height: 15px; border: 1px solid rgb(138,103,38); border-radius: 3px;"
        "  background: rgb(255,251,240); }"
        "QCheckBox::indicator:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        "  stop:0 rgb(252,236,180), stop:1 rgb(224,190,110)); image: url(:/ui/check.svg); }"
        "QCheckBox::indicator:checked:disabled { image: url(:/ui/check_disabled.svg); }"
        "QCheckBox::indicator:disabled { background: rgb(232,222,196); border-color: rgb(200,180,140); }"
        "QCheckBox::indicator:focus { border: 2px solid rgb(89,51,9); }"
        "QToolTip { color: rgb(40,24,10); background: rgb(255,248,225); border: 1px solid rgb(138,103,38); }");
}

// The menu sets its font itself (Liberation Sans, 13 pixels) with colours::Mahogany as text
// colour.
QString Menu_style_sheet() {
    return QStringLiteral(
        "QMenu { background: rgb(250,243,226); border: 1px solid rgb(138,103,38); padding: 4px 0px;"
        "  font-family: 'Liberation Sans'; font-size: 13px; color: rgb(59,36,20); }"
        "QMenu::item { padding: 4px 26px 4px 26px; }"
        "QMenu::item:selected { background: rgb(201,162,74); color: rgb(30,18,8); }"
        "QMenu::item:disabled { color: rgb(170,150,120); }"
        "QMenu::separator { height: 1px; background: rgb(214,190,140); margin: 4px 10px; }"
        "QMenu::indicator { width: 13px; height: 13px; left: 6px; }"
        "QMenu::indicator:checked { image: url(:/ui/check.svg); }"
        "QMenu::indicator:checked:disabled { image: url(:/ui/check_disabled.svg); }"
        "QToolTip { color: rgb(40,24,10); background: rgb(255,248,225); border: 1px solid rgb(138,103,38); }");
}

}  // namespace vm::gui
