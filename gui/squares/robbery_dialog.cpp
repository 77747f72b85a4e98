/*
 * Turns a Table::RobberyNotice into NoticeDialog content: the night scene inside a dark vignette,
 * the two notice lines, the opening sound and the computer delay. NoticeDialog then handles
 * showing, the sound, the computer's OK and closing. Robbery_scene draws back to front (sky,
 * skyline, lit windows, lamp glow, mask, bag), so each layer covers the one before it.
 */
#include "squares/robbery_dialog.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "help/help.h"
#include "ui/art.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int RobberySound = 120;

// A moonlit street: the robber's mask over the roofs, the money bag he carries off.
void Robbery_scene(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // Coordinates below are in a 200 × 120 unit space stretched over box.
    p.scale(box.width() / 200.0, box.height() / 120.0);
    // Moon and stars.
    QRadialGradient moon(QPointF(166, 24), 16);
    moon.setColorAt(0, QColor(255, 252, 220));
    moon.setColorAt(1, QColor(230, 220, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(moon);
    // The disc has radius 13 inside a gradient of radius 16, so its rim stays pale yellow rather
    // than the gradient's outer colour.
    p.drawEllipse(QPointF(166, 24), 13, 13);
    p.setBrush(QColor(255, 255, 230, 200));
    for (QPointF s : {QPointF(20, 14), QPointF(56, 8), QPointF(110, 18), QPointF(136, 6), QPointF(188, 50)})
        p.drawEllipse(s, 1.2, 1.2);
    // Roofs of the city.
    p.setBrush(QColor(24, 26, 44));
    // The skyline outline runs left to right along the roof tops and is closed along the bottom
    // edge, from (0, 120) to (200, 120).
    QPolygonF roofs({{0, 120},  {0, 78},   {18, 78},  {18, 64},  {36, 64},  {36, 84},  {52, 84},  {52, 56},
                     {60, 48},  {68, 56},  {68, 80},  {96, 80},  {96, 70},  {124, 70}, {124, 60}, {142, 60},
                     {142, 76}, {164, 76}, {164, 66}, {184, 66}, {184, 82}, {200, 82}, {200, 120}});
    p.drawPolygon(roofs);
    p.setBrush(QColor(250, 210, 100));
    // The windows are drawn after the roofs so they show on top of them.
    for (QRectF w : {QRectF(24, 70, 5, 6), QRectF(57, 62, 5, 6), QRectF(104, 86, 5, 6), QRectF(130, 66, 5, 6),
                     QRectF(170, 72, 5, 6)})
        p.drawRect(w);
    // The mask, lit by a street lamp's glow.
    QRadialGradient lamp(QPointF(74, 44), 50);
    lamp.setColorAt(0, QColor(255, 236, 170, 210));
    lamp.setColorAt(0.6, QColor(255, 220, 140, 90));
    lamp.setColorAt(1, QColor(255, 220, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(lamp);
    p.drawEllipse(QPointF(74, 44), 50, 50);
    art::Event_icon(p, QRectF(28, 10, 92, 70), art::Event::Robbery);
    // The money bag.
    p.setPen(QPen(QColor(40, 26, 14), 2));
    p.setBrush(QColor(176, 150, 100));
    QPainterPath bag;
    bag.moveTo(142, 80);
    // Two cubics make the bag's rounded sides, joined by a straight bottom from x 150 to 164.
    bag.cubicTo(122, 88, 122, 116, 150, 116);
    bag.lineTo(164, 116);
    bag.cubicTo(192, 116, 192, 88, 172, 80);
    bag.closeSubpath();
    p.drawPath(bag);
    // The tied neck shares its end points (142, 80) and (172, 80) with the bag's mouth.
    p.drawPolygon(QPolygonF({{142, 80}, {146, 70}, {157, 76}, {168, 70}, {172, 80}}));
    p.setPen(QColor(60, 110, 50));
    QFont f = Serif(20, QFont::Bold);
    // A pixel size keeps the dollar sign at 20 units in the scaled space.
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QRectF(132, 86, 50, 28), Qt::AlignCenter, QStringLiteral("$"));
    p.restore();
}

NoticeDialog::Content Robbery_content(const Table::RobberyNotice& r) {
    NoticeDialog::Content c;
    c.title = QString::fromLatin1(RobberyDialog::Title);
    c.picture = [](QPainter& p, const QRectF& box) {
        Paint_vignette(p, box, QColor(30, 36, 70), QColor(70, 80, 120), Robbery_scene);
    };
    // The first line in bold red, the second in plain ink.
    c.lines = {
        {QString::fromStdString(r.first_line), Sans(18, QFont::Bold), QColor(160, 24, 20), 4},
        {QString::fromStdString(r.second_line), Sans(15), colours::Ink, 12},
    };
    c.sound = RobberySound;
    c.computer = r.computer;
    // Passes RobberyDialog::ComputerMs together with r.computer, so NoticeDialog knows both
    // whether to close by itself and after how long.
    c.computer_ms = RobberyDialog::ComputerMs;
    return c;
}

}  // namespace

RobberyDialog::RobberyDialog(Services& services, const Table::RobberyNotice& notice, QWidget* parent)
    : NoticeDialog(services, Robbery_content(notice), parent) {
    // F1 help opens the robbery section of the squares page.
    Set_help_page(this, "squares.html#robbery");
}

}  // namespace vm::gui
