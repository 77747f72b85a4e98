/*
 * Draws the game's pictures as vector art with QPainter: player tokens, dice, prison bars, the
 * mayor's hat, player markers, rating stars and coins, event-square icons, buildings, button
 * icons, the city emblem, trees and a fountain. Most pictures open a Unit, which saves the
 * painter, turns on antialiasing and maps a 100 × 100 design space onto the caller's box; its
 * destructor restores the painter. Star, Coin and Tree save and restore by hand and draw in the
 * caller's coordinates. Composite pictures call other pictures: Token draws its disc and then
 * Token_figure, Event_icon reuses Die and Prison_bars, and Button_icon reuses Die and Event_icon.
 * The private helpers share one outline colour, the gradient and pen builders, the pip layout and
 * the star outline.
 */
#include "ui/art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

#include "ui/style.h"

namespace vm::gui::art {

namespace {

// Draws in a 100 × 100 space mapped onto `box`.
class Unit {
public:
    // Translating before scaling puts design point (0,0) on the box's top-left and (100,100) on
    // its bottom-right. A 200 × 80 box stretches every picture, so a circle becomes an ellipse.
    // Both calls act on top of whatever transform the painter already has, so a Unit opened inside
    // a rotated or already-mapped painter maps into that space.
    Unit(QPainter& p, const QRectF& box) : p_(p) {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        p_.translate(box.topLeft());
        p_.scale(box.width() / 100.0, box.height() / 100.0);
    }
    // The restore pairs with the save in the constructor, so render hints, pen, brush, font, clip
    // and transform changed while drawing all return to the caller's values.
    ~Unit() { p_.restore(); }
    // Copying is forbidden because a copy would restore a second time and unbalance the painter's
    // save stack.
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

private:
    // Held by reference, so the painter must outlive the Unit; each Unit here lives on the stack
    // inside one drawing call.
    QPainter& p_;
};

// Default ink for outlines, used by Ink when no colour is given.
const QColor Outline(40, 26, 14);

// Top-to-bottom gradient between two colours. y0 and y1 are in the current coordinate space, so
// inside a Unit they are design units. Areas above y0 or below y1 take the end colours.
QLinearGradient Vertical(double y0, double y1, const QColor& a, const QColor& b) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// Three-stop gold: a pale top, a rich middle at 45% of the span and a dark bottom. Passing a
// shape's own top and bottom, as Gold(30, 42) for a setting 30..39 tall, keeps the shine inside
// that shape.
QLinearGradient Gold(double y0, double y1) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, QColor(255, 236, 150));
    g.setColorAt(0.45, QColor(230, 180, 60));
    g.setColorAt(1, QColor(160, 105, 25));
    return g;
}

// Round joins and caps keep polylines and bolts free of sharp spikes. The width is in the current
// coordinate space, so Ink(3) inside a 50-pixel Unit is 1.5 pixels wide.
QPen Ink(double w, const QColor& c = Outline) {
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Pips on a die face in design units. Spot 0 is the centre, 1 and 2 are one diagonal's corners, 3
// and 4 are the other diagonal's corners, and 5 and 6 are the middle of each side. Value 5, for
// example, reads sets[5] = {0,1,2,3,4}: the centre and the four corners. Values outside 1..6 draw
// nothing.
void Pips(QPainter& p, int value) {
    static const double a = 27, b = 50, c = 73;
    const QPointF spots[7] = {{b, b}, {a, a}, {c, c}, {c, a}, {a, c}, {a, b}, {c, b}};
    // Rows are padded with zeros. Only the first counts[value] entries of a row are read, so the
    // padding is never drawn.
    static const int sets[7][7] = {{}, {0}, {1, 2}, {0, 1, 2}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}};
    static const int counts[7] = {0, 1, 2, 3, 4, 5, 6};
    if (value < 1 || value > 6) return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 22, 18));
    for (int i = 0; i < counts[value]; ++i) p.drawEllipse(spots[sets[value][i]], 8.5, 8.5);
}

// Appends a closed ten-point star to `path`. Points alternate between the outer radius and the
// radius scaled by `inner`, stepping 36° from straight up. With r = 13 and inner = 0.45 the
// notches sit 5.85 from the centre. Earlier subpaths in `path` are kept.
void Star_path(QPainterPath& path, QPointF c, double r, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double ang = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * inner : r;
        const QPointF pt(c.x() + rr * std::cos(ang), c.y() + rr * std::sin(ang));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
}

}  // namespace

// ---- tokens ----

void Token_figure(QPainter& p, const QRectF& box, int token) {
    // Tokens 1 to 5 each have their own figure. Any other number only opens and closes the Unit
    // and leaves the box blank.
    Unit u(p, box);
    switch (token) {
    case 1: {  // Hat: a bowler with a claret band
        p.setPen(Ink(3));
        p.setBrush(Vertical(60, 90, QColor(70, 70, 78), QColor(22, 22, 26)));
        // The brim goes first so the crown, drawn next, covers its back half.
        p.drawEllipse(QRectF(8, 64, 84, 24));
        QPainterPath crown;
        crown.moveTo(22, 76);
        crown.cubicTo(18, 30, 36, 14, 50, 14);
        crown.cubicTo(64, 14, 82, 30, 78, 76);
        crown.cubicTo(62, 82, 38, 82, 22, 76);
        p.setBrush(Vertical(14, 78, QColor(88, 88, 98), QColor(26, 26, 30)));
        p.drawPath(crown);
        QPainterPath band;
        // The band follows the crown's lower curve. Its ends at 21.5 and 78.5 sit on the crown's
        // sides, so the band reads as wrapped around it.
        band.moveTo(21.5, 62);
        band.cubicTo(38, 68, 62, 68, 78.5, 62);
        band.lineTo(78, 74);
        band.cubicTo(62, 80, 38, 80, 22, 74);
        band.closeSubpath();
        p.setPen(Ink(1.5));
        p.setBrush(QColor(150, 32, 40));
        p.drawPath(band);
        p.setPen(QPen(QColor(255, 255, 255, 90), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // QPainter arc angles are in sixteenths of a degree, so this is a 60° sweep starting at
        // 100°: a sheen on the crown's upper left.
        p.drawArc(QRectF(30, 22, 30, 40), 100 * 16, 60 * 16);
        break;
    }
    case 2: {  // Gold ring with a diamond
        p.setPen(Ink(3));
        p.setBrush(Gold(34, 92));
        QPainterPath ring;
        // Two ellipses in one path with OddEvenFill: the inner one becomes a hole, so the ring is
        // filled only between the outlines.
        ring.addEllipse(QRectF(12, 34, 76, 58));
        ring.addEllipse(QRectF(25, 46, 50, 34));
        ring.setFillRule(Qt::OddEvenFill);
        p.drawPath(ring);
        p.setPen(QPen(QColor(255, 250, 210, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(16, 38, 68, 50), 110 * 16, 70 * 16);
        // The setting and the stone.
        p.setPen(Ink(2.5));
        // The setting is drawn after the ring and before the stone, so the stone sits on top of
        // both.
        p.setBrush(Gold(30, 42));
        p.drawRect(QRectF(41, 30, 18, 9));
        QPolygonF stone({{50, 4}, {66, 17}, {50, 34}, {34, 17}});
        QLinearGradient ice(34, 4, 66, 34);
        ice.setColorAt(0, QColor(250, 255, 255));
        ice.setColorAt(0.5, QColor(170, 220, 245));
        ice.setColorAt(1, QColor(110, 170, 220));
        p.setBrush(ice);
        p.drawPolygon(stone);
        p.setPen(Ink(1.2, QColor(60, 100, 140)));
        // Facet lines: the girdle across the widest point, and two lines from it down to the culet
        // at (50, 34).
        p.drawLine(QPointF(34, 17), QPointF(66, 17));
        p.drawLine(QPointF(42, 17), QPointF(50, 34));
        p.drawLine(QPointF(58, 17), QPointF(50, 34));
        break;
    }
    case 3: {  // Cuff link: a round onyx face in a gold rim, on its post
        p.setPen(Ink(3));
        // Drawn back to front: the foot at the bottom, the post, then the large gold face, so each
        // later part overlaps the one before it.
        p.setBrush(Gold(70, 96));
        p.drawEllipse(QRectF(30, 80, 40, 14));
        p.setBrush(Gold(60, 84));
        p.drawRect(QRectF(44, 62, 12, 22));
        p.setBrush(Gold(8, 70));
        p.drawEllipse(QRectF(14, 6, 72, 62));
        QRadialGradient onyx(44, 28, 34);
        onyx.setColorAt(0, QColor(90, 96, 110));
        onyx.setColorAt(1, QColor(16, 18, 24));
        p.setPen(Ink(1.5));
        p.setBrush(onyx);
        // The onyx gradient is centred up and left of the face's middle (44, 28), so the stone
        // looks lit from that side.
        p.drawEllipse(QRectF(24, 15, 52, 44));
        p.setPen(QPen(QColor(236, 196, 96), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{38, 26}, {50, 48}, {62, 26}}));  // the V of Vellmark
        break;
    }
    case 4: {  // Gold bar
        // The top face is narrower than the front (26..74 against 10..90), which makes the bar
        // look seen from slightly above.
        QPolygonF top({{26, 26}, {74, 26}, {90, 52}, {10, 52}});
        QPolygonF front({{10, 52}, {90, 52}, {94, 82}, {6, 82}});
        p.setPen(Ink(3));
        p.setBrush(Gold(20, 56));
        p.drawPolygon(top);
        QLinearGradient side(0, 52, 0, 82);
        side.setColorAt(0, QColor(232, 176, 52));
        side.setColorAt(1, QColor(140, 90, 18));
        p.setBrush(side);
        p.drawPolygon(front);
        p.setPen(QColor(120, 78, 18));
        QFont f = Sans(13, QFont::Bold);
        // The font's pixel size is set explicitly. Pixel sizes follow the painter's transform, so
        // the stamp keeps its size relative to the bar whatever size the box is.
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRectF(24, 30, 52, 20), Qt::AlignCenter, QStringLiteral("999.9"));
        p.setPen(QPen(QColor(255, 250, 210, 170), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(30, 30), QPointF(70, 30));
        break;
    }
    case 5: {  // Stock portfolio: a leather briefcase with a rising line
        p.setPen(Ink(3));
        p.setBrush(Qt::NoBrush);
        // The handle goes first, with no fill, so the case drawn next hides its lower ends.
        p.drawRoundedRect(QRectF(36, 18, 28, 18), 6, 6);
        p.setBrush(Vertical(28, 90, QColor(168, 98, 48), QColor(92, 48, 20)));
        p.drawRoundedRect(QRectF(8, 28, 84, 60), 8, 8);
        p.setPen(Ink(1.8, QColor(60, 30, 10)));
        p.drawLine(QPointF(9, 46), QPointF(91, 46));
        p.setPen(Ink(2));
        p.setBrush(Gold(42, 54));
        p.drawRoundedRect(QRectF(43, 41, 14, 11), 2, 2);
        p.setPen(QPen(QColor(120, 230, 120), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The green line ends at (80, 60), and the triangle drawn next is its arrow head. The
        // triangle has no pen, so it merges with the line's round cap.
        p.drawPolyline(QPolygonF({{18, 80}, {34, 68}, {48, 74}, {66, 58}, {80, 60}}));
        QPolygonF head({{80, 52}, {88, 62}, {76, 65}});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 230, 120));
        p.drawPolygon(head);
        break;
    }
    default:
        break;
    }
}

// The shadow and disc are drawn in their own block so that this Unit is restored before
// Token_figure opens a Unit for a box given in the caller's coordinates. Without the block the two
// mappings would compound. `light` picks a pale, 4-unit rim instead of a dark 3-unit one.
void Token(QPainter& p, const QRectF& box, int token, const QColor& base, bool light) {
    {
        Unit u(p, box);
        // Shadow, then the seat's disc the token stands on.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QRectF(12, 80, 80, 18));
        // The gradient is centred left of the disc's middle, so the disc is lighter on its left
        // and fades to the darker base at the rim.
        QRadialGradient disc(42, 80, 50);
        disc.setColorAt(0, base.lighter(135));
        disc.setColorAt(1, base.darker(125));
        p.setPen(QPen(light ? QColor(255, 255, 240) : QColor(30, 20, 10), light ? 4 : 3));
        p.setBrush(disc);
        p.drawEllipse(QRectF(8, 72, 84, 22));
    }
    // The figure's box is inset 8% on each side and takes the top 86% of the height. For a 100 ×
    // 100 box, the figure occupies x 8..92 and y 0..86. The disc's front edge, which reaches y 94,
    // stays visible below it.
    Token_figure(p, QRectF(box.left() + box.width() * 0.08, box.top(), box.width() * 0.84, box.height() * 0.86), token);
}

// ---- markers ----

void Die(QPainter& p, const QRectF& box, int value, const QColor& face) {
    // The face gradient runs diagonally from `face` to a 15% darker shade, which shades the die
    // toward its lower right. Pips then draw the value, so a value outside 1..6 leaves a blank
    // face. Event_icon and Button_icon rotate the painter before calling Die, and the Unit
    // inherits that rotation.
    Unit u(p, box);
    p.setPen(Ink(3.5));
    QLinearGradient g(0, 0, 100, 100);
    g.setColorAt(0, face);
    g.setColorAt(1, face.darker(115));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 18, 18);
    Pips(p, value);
}

void Prison_bars(QPainter& p, const QRectF& box) {
    Unit u(p, box);
    p.setPen(Ink(4));
    p.setBrush(Vertical(0, 100, QColor(150, 150, 156), QColor(86, 86, 92)));
    p.drawRoundedRect(QRectF(6, 6, 88, 88), 10, 10);
    p.setBrush(QColor(30, 30, 34));
    // The dark square is the window behind the bars. It is drawn before the bars so they show over
    // it.
    p.drawRect(QRectF(18, 18, 64, 64));
    p.setPen(QPen(QColor(200, 200, 206), 7, Qt::SolidLine, Qt::FlatCap));
    // FlatCap makes each bar stop exactly at the window's top and bottom (y 18 and 82). The bars
    // sit at x 28, 42, 56 and 70.
    for (double x : {30.0, 44.0, 58.0, 72.0}) p.drawLine(QPointF(x - 2, 18), QPointF(x - 2, 82));
    p.setPen(QPen(QColor(170, 170, 176), 6, Qt::SolidLine, Qt::FlatCap));
    // The crossbar is drawn last so it lies over the vertical bars.
    p.drawLine(QPointF(18, 50), QPointF(82, 50));
}

void Mayor_hat(QPainter& p, const QRectF& box) {
    Unit u(p, box);
    p.setPen(Ink(3));
    // Brim first, then the tall crown over it, then the gold band and the star on the crown's
    // front, each covering part of the one before.
    p.setBrush(Vertical(70, 96, QColor(60, 60, 68), QColor(14, 14, 18)));
    p.drawEllipse(QRectF(4, 76, 92, 20));
    p.setBrush(Vertical(4, 86, QColor(80, 80, 90), QColor(16, 16, 20)));
    QPainterPath crown;
    crown.moveTo(24, 84);
    crown.lineTo(28, 10);
    crown.cubicTo(40, 4, 60, 4, 72, 10);
    crown.lineTo(76, 84);
    crown.cubicTo(60, 90, 40, 90, 24, 84);
    p.drawPath(crown);
    p.setBrush(Gold(60, 76));
    p.setPen(Ink(1.8));
    QPainterPath band;
    band.moveTo(26, 62);
    band.cubicTo(42, 67, 58, 67, 74, 62);
    band.lineTo(75, 76);
    band.cubicTo(58, 81, 42, 81, 25, 76);
    band.closeSubpath();
    p.drawPath(band);
    QPainterPath star;
    // A star of outer radius 13 centred at (50, 40) sits above the band, which starts at y 62.
    Star_path(star, QPointF(50, 40), 13, 0.45);
    p.setBrush(Gold(27, 53));
    p.drawPath(star);
}

void Person(QPainter& p, const QRectF& box, const QColor& colour) {
    Unit u(p, box);
    p.setPen(Ink(4));
    p.setBrush(colour);
    QPainterPath body;
    body.moveTo(14, 96);
    body.cubicTo(14, 62, 30, 56, 50, 56);
    body.cubicTo(70, 56, 86, 62, 86, 96);
    body.closeSubpath();
    // The body's closing segment runs along y 96, giving the shoulders a flat base. The head is
    // drawn after it, above the shoulders.
    p.drawPath(body);
    p.setBrush(QColor(240, 205, 170));
    p.drawEllipse(QRectF(31, 8, 38, 42));
}

void Computer(QPainter& p, const QRectF& box, const QColor& colour) {
    Unit u(p, box);
    p.setPen(Ink(4));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(6, 8, 88, 64), 8, 8);
    p.setBrush(QColor(30, 60, 50));
    p.drawRect(QRectF(16, 17, 68, 46));
    // The green text lines use a round-capped pen of their own. The outline pen is set again
    // before the stand and foot.
    p.setPen(QPen(QColor(130, 240, 170), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 30), QPointF(48, 30));
    p.drawLine(QPointF(24, 42), QPointF(62, 42));
    p.drawLine(QPointF(24, 54), QPointF(40, 54));
    p.setPen(Ink(4));
    p.setBrush(colour);
    p.drawRect(QRectF(42, 72, 16, 12));
    p.drawRoundedRect(QRectF(24, 84, 52, 10), 4, 4);
}

// ---- stars and coins ----

void Star(QPainter& p, QPointF centre, double radius, bool filled) {
    // Stars are drawn in the caller's coordinates, not a Unit, so `centre` and `radius` are in the
    // caller's units. The outline is 16% of the radius but never thinner than 0.4; radius 10 gives
    // a 1.6 line. An unfilled star is a faint translucent white inside a lighter brown outline.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    Star_path(star, centre, radius, 0.45);
    p.setPen(QPen(filled ? QColor(120, 80, 10) : QColor(150, 120, 70), std::max(0.4, radius * 0.16)));
    if (filled) {
        QLinearGradient g(0, centre.y() - radius, 0, centre.y() + radius);
        g.setColorAt(0, QColor(255, 236, 140));
        g.setColorAt(1, QColor(214, 150, 30));
        p.setBrush(g);
    } else {
        p.setBrush(QColor(255, 255, 255, 60));
    }
    p.drawPath(star);
    p.restore();
}

void Coin(QPainter& p, QPointF centre, double radius, bool filled) {
    // Works like Star. The gradient's focus sits 0.3 radius up and left of the centre and spreads
    // over 1.3 radii, so a filled coin shines from its upper left. Only filled coins get the inner
    // rim at 0.68 radius.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(filled ? QColor(120, 80, 10) : QColor(150, 120, 70), std::max(0.4, radius * 0.16)));
    if (filled) {
        QRadialGradient g(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
        g.setColorAt(0, QColor(255, 236, 150));
        g.setColorAt(1, QColor(196, 136, 30));
        p.setBrush(g);
    } else {
        p.setBrush(QColor(255, 255, 255, 60));
    }
    p.drawEllipse(centre, radius, radius);
    if (filled) {
        p.setPen(QPen(QColor(150, 100, 20), std::max(0.3, radius * 0.12)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, radius * 0.68, radius * 0.68);
    }
    p.restore();
}

// ---- event squares ----

void Event_icon(QPainter& p, const QRectF& box, Event kind) {
    // Prison is handled before the Unit because Prison_bars opens its own Unit on the same box.
    // Inside this Unit, the box would be mapped twice.
    if (kind == Event::Prison) {
        Prison_bars(p, box);
        return;
    }
    Unit u(p, box);
    switch (kind) {
    case Event::MayorElection: {  // the town hall with its flag
        p.setPen(Ink(3));
        p.setBrush(QColor(236, 226, 200));
        p.drawRect(QRectF(16, 46, 68, 40));
        p.setBrush(QColor(200, 70, 60));
        p.drawPolygon(QPolygonF({{10, 48}, {50, 22}, {90, 48}}));
        p.setBrush(QColor(250, 246, 232));
        for (double x : {24.0, 40.0, 56.0, 72.0}) p.drawRect(QRectF(x - 3, 52, 8, 30));
        p.setBrush(QColor(120, 90, 60));
        p.drawRect(QRectF(10, 86, 80, 8));
        p.drawLine(QPointF(50, 22), QPointF(50, 4));
        p.setBrush(QColor(46, 120, 200));
        p.drawPolygon(QPolygonF({{50, 4}, {68, 9}, {50, 14}}));
        break;
    }
    case Event::DiceGame: {  // two dice and the 21
        // Each die is drawn around the origin after translating to its centre and rotating. This
        // rotates the die about its own middle, so it keeps its place while it tilts.
        p.save();
        p.translate(36, 52);
        p.rotate(-14);
        Die(p, QRectF(-26, -26, 52, 52), 5);
        p.restore();
        p.save();
        p.translate(66, 62);
        p.rotate(12);
        Die(p, QRectF(-22, -22, 44, 44), 6);
        p.restore();
        p.setPen(QColor(170, 30, 40));
        QFont f = Serif(28, QFont::Bold);
        f.setPixelSize(28);
        p.setFont(f);
        p.drawText(QRectF(50, 0, 50, 34), Qt::AlignCenter, QStringLiteral("21"));
        break;
    }
    case Event::ChanceCard: {  // a card with a question mark
        p.save();
        p.translate(50, 52);
        p.rotate(-10);
        p.setPen(Ink(3));
        p.setBrush(QColor(60, 100, 170));
        p.drawRoundedRect(QRectF(-26, -38, 52, 76), 7, 7);
        p.setBrush(QColor(250, 244, 226));
        p.drawRoundedRect(QRectF(-20, -32, 40, 64), 5, 5);
        p.setPen(QColor(200, 60, 50));
        QFont f = Serif(48, QFont::Bold);
        f.setPixelSize(48);
        p.setFont(f);
        p.drawText(QRectF(-20, -32, 40, 64), Qt::AlignCenter, QStringLiteral("?"));
        p.restore();
        break;
    }
    // This case is reached only if the early return above is removed; it draws nothing.
    case Event::Prison:
        break;
    case Event::InsiderTip: {  // a magnifying glass over a rising chart
        p.setPen(Ink(3));
        p.setBrush(QColor(250, 246, 232));
        p.drawRect(QRectF(10, 10, 56, 70));
        p.setPen(QPen(QColor(60, 150, 80), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{16, 66}, {28, 52}, {38, 58}, {56, 30}}));
        p.setPen(Ink(7, QColor(80, 50, 20)));
        p.drawLine(QPointF(70, 70), QPointF(90, 92));
        p.setPen(Ink(4));
        QRadialGradient lens(52, 48, 28);
        lens.setColorAt(0, QColor(220, 240, 255, 150));
        lens.setColorAt(1, QColor(150, 200, 240, 120));
        p.setBrush(lens);
        p.drawEllipse(QRectF(34, 32, 40, 40));
        break;
    }
    case Event::Electricity: {  // a lightning bolt
        QPolygonF bolt({{58, 4}, {22, 54}, {46, 54}, {36, 96}, {80, 38}, {54, 38}, {66, 4}});
        p.setPen(Ink(3.5));
        p.setBrush(Vertical(4, 96, QColor(255, 240, 120), QColor(240, 170, 20)));
        p.drawPolygon(bolt);
        break;
    }
    case Event::ShareDividend: {  // stacks of coins and an arrow up
        for (int stack = 0; stack < 3; ++stack) {
            // Three stacks of 2, 4 and 6 coins at x 22, 48 and 74. Each coin sits 9 units above
            // the one below it and is drawn after it, so upper coins cover lower ones. The 6-coin
            // stack's top coin spans y 37..49.
            const int n = 2 + stack * 2;
            const double x = 22 + stack * 26;
            for (int i = 0; i < n; ++i) {
                p.setPen(Ink(2));
                p.setBrush(Gold(0, 100));
                p.drawEllipse(QRectF(x - 14, 82 - i * 9, 28, 12));
            }
        }
        p.setPen(QPen(QColor(40, 140, 70), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arrow shaft ends short of the head at (50, 6). The head is a separate pen-less
        // triangle, so the shaft's round cap hides under it.
        p.drawLine(QPointF(16, 30), QPointF(44, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 140, 70));
        p.drawPolygon(QPolygonF({{50, 6}, {36, 8}, {45, 20}}));
        break;
    }
    case Event::Robbery: {  // a bandit's mask
        QPainterPath mask;
        mask.moveTo(6, 42);
        mask.cubicTo(20, 30, 40, 34, 50, 40);
        mask.cubicTo(60, 34, 80, 30, 94, 42);
        mask.cubicTo(96, 62, 80, 70, 66, 66);
        mask.cubicTo(58, 64, 54, 58, 50, 58);
        mask.cubicTo(46, 58, 42, 64, 34, 66);
        mask.cubicTo(20, 70, 4, 62, 6, 42);
        QPainterPath eyes;
        eyes.addEllipse(QRectF(20, 44, 20, 12));
        eyes.addEllipse(QRectF(60, 44, 20, 12));
        p.setPen(Ink(3));
        p.setBrush(QColor(28, 28, 32));
        // Subtracting the eye ellipses from the mask cuts real holes. The background shows through
        // them, and the outline follows their edges.
        p.drawPath(mask.subtracted(eyes));
        p.setPen(Ink(3, QColor(28, 28, 32)));
        // The two ties stick out from the mask's sides at (6, 44) and (94, 44).
        p.drawLine(QPointF(6, 44), QPointF(0, 36));
        p.drawLine(QPointF(94, 44), QPointF(100, 36));
        break;
    }
    case Event::Vacation: {  // a palm on an island under the sun
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 60));
        p.drawEllipse(QRectF(64, 6, 26, 26));
        p.setBrush(QColor(80, 160, 210));
        p.drawRect(QRectF(2, 78, 96, 20));
        p.setPen(Ink(2.5));
        p.setBrush(QColor(236, 206, 140));
        p.drawEllipse(QRectF(14, 70, 60, 18));
        p.setPen(Ink(6, QColor(120, 80, 40)));
        QPainterPath trunk;
        trunk.moveTo(42, 78);
        trunk.cubicTo(40, 56, 36, 40, 30, 28);
        // The trunk is an open curve. Clearing the brush keeps the sand colour still set from
        // filling the area between its ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(trunk);
        p.setPen(Ink(2));
        p.setBrush(QColor(60, 150, 70));
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(30, 28);
            // Five leaves fan out from the crown point at (30, 28), at -150°, -95°, -40°, 15° and
            // 70°. save and restore keep each rotation from adding to the next.
            p.rotate(-150 + i * 55);
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            leaf.cubicTo(10, -8, 24, -6, 30, 2);
            leaf.cubicTo(20, 0, 10, 2, 0, 0);
            p.drawPath(leaf);
            p.restore();
        }
        break;
    }
    case Event::SalaryChange: {  // a pay envelope with arrows up and down
        p.setPen(Ink(3));
        p.setBrush(QColor(246, 236, 206));
        p.drawRect(QRectF(6, 28, 62, 44));
        p.drawPolyline(QPolygonF({{6, 28}, {37, 52}, {68, 28}}));
        p.setPen(QColor(40, 120, 60));
        QFont f = Serif(26, QFont::Bold);
        f.setPixelSize(26);
        p.setFont(f);
        p.drawText(QRectF(6, 46, 62, 28), Qt::AlignCenter, QStringLiteral("$"));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 70));
        p.drawPolygon(QPolygonF({{84, 8}, {96, 26}, {72, 26}}));
        p.drawRect(QRectF(80, 26, 8, 16));
        p.setBrush(QColor(200, 60, 50));
        p.drawPolygon(QPolygonF({{84, 94}, {96, 76}, {72, 76}}));
        p.drawRect(QRectF(80, 60, 8, 16));
        break;
    }
    case Event::LuckyEvent: {  // a four-leaf clover
        p.setPen(Ink(2.5));
        p.setBrush(Vertical(0, 100, QColor(110, 200, 90), QColor(40, 130, 50)));
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(50, 44);
            p.rotate(45 + i * 90);
            QPainterPath heart;
            heart.moveTo(0, 0);
            heart.cubicTo(-4, -12, -22, -14, -20, -28);
            heart.cubicTo(-18, -38, -4, -36, 0, -28);
            heart.cubicTo(4, -36, 18, -38, 20, -28);
            heart.cubicTo(22, -14, 4, -12, 0, 0);
            p.drawPath(heart);
            p.restore();
        }
        p.setPen(Ink(5, QColor(40, 110, 40)));
        p.setBrush(Qt::NoBrush);
        QPainterPath stem;
        stem.moveTo(50, 46);
        stem.cubicTo(52, 70, 60, 84, 72, 96);
        p.drawPath(stem);
        break;
    }
    case Event::CarRace: {  // a chequered flag
        p.setPen(Ink(4, QColor(90, 60, 30)));
        p.drawLine(QPointF(14, 96), QPointF(14, 6));
        QPainterPath flag;
        flag.moveTo(14, 8);
        flag.cubicTo(40, 0, 60, 18, 92, 8);
        flag.lineTo(92, 58);
        flag.cubicTo(60, 68, 40, 50, 14, 58);
        flag.closeSubpath();
        p.setPen(Ink(2.5));
        p.setBrush(QColor(250, 250, 250));
        p.drawPath(flag);
        p.save();
        // Clipping to the wavy flag keeps the squares inside its curved edges. The clip ends at
        // the restore below.
        p.setClipPath(flag);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 7; ++c)
                if ((r + c) % 2 == 0) p.drawRect(QRectF(14 + c * 11.5, r * 12.5 - 1 + 6 * std::sin(c * 0.9), 11.5, 12.5));
        p.restore();
        break;
    }
    case Event::Water: {  // a drop above a ripple
        QPainterPath drop;
        drop.moveTo(50, 4);
        drop.cubicTo(58, 24, 78, 42, 78, 60);
        drop.cubicTo(78, 78, 64, 90, 50, 90);
        drop.cubicTo(36, 90, 22, 78, 22, 60);
        drop.cubicTo(22, 42, 42, 24, 50, 4);
        p.setPen(Ink(3, QColor(20, 60, 110)));
        QLinearGradient g(30, 10, 70, 90);
        g.setColorAt(0, QColor(160, 215, 250));
        g.setColorAt(1, QColor(40, 110, 200));
        p.setBrush(g);
        p.drawPath(drop);
        p.setPen(QPen(QColor(255, 255, 255, 200), 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(32, 50, 28, 30), 150 * 16, 80 * 16);
        break;
    }
    case Event::BondDrawing: {  // three numbered lottery balls
        const QColor balls[3] = {QColor(230, 80, 70), QColor(70, 140, 220), QColor(240, 190, 50)};
        const QPointF at[3] = {{30, 62}, {70, 62}, {50, 30}};
        QFont f = Sans(15, QFont::Bold);
        f.setPixelSize(15);
        p.setFont(f);
        for (int i = 0; i < 3; ++i) {
            // The gradient's centre sits 7 units up and left of each ball's centre, which gives
            // each ball a highlight toward its upper left.
            QRadialGradient g(at[i] - QPointF(7, 7), 30);
            g.setColorAt(0, balls[i].lighter(150));
            g.setColorAt(1, balls[i].darker(120));
            p.setPen(Ink(2.5));
            p.setBrush(g);
            p.drawEllipse(at[i], 22, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 230));
            p.drawEllipse(at[i], 11, 11);
            p.setPen(QColor(30, 20, 10));
            // The balls carry the numbers 1042, 1379 and 1716, one for each i from 0 to 2.
            p.drawText(QRectF(at[i].x() - 12, at[i].y() - 10, 24, 20), Qt::AlignCenter, QString::number(1000 + i * 337 + 42));
        }
        break;
    }
    case Event::Bank: {  // the bank's temple front
        p.setPen(Ink(3));
        p.setBrush(QColor(240, 232, 212));
        p.drawPolygon(QPolygonF({{4, 34}, {50, 6}, {96, 34}}));
        p.drawRect(QRectF(8, 34, 84, 8));
        for (double x : {18.0, 36.0, 54.0, 72.0}) p.drawRect(QRectF(x, 42, 10, 38));
        p.drawRect(QRectF(4, 80, 92, 8));
        p.drawRect(QRectF(0, 88, 100, 8));
        p.setPen(QColor(140, 100, 30));
        QFont f = Serif(20, QFont::Bold);
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(QRectF(30, 12, 40, 22), Qt::AlignCenter, QStringLiteral("$"));
        break;
    }
    }
}

// ---- buildings ----

void Building(QPainter& p, const QRectF& box, int type, bool built, const QColor& accent) {
    // Wall and roof colours come from `accent`: walls 65% lighter and roofs 40% darker. Types 1 to
    // 8 each have a design; any other type draws nothing when built.
    Unit u(p, box);
    // An unbuilt lot ignores `type` and shows only a translucent, darkened patch of the accent
    // colour.
    if (!built) {
        // An empty lot: a faint plot of ground.
        QColor ground = accent.darker(130);
        ground.setAlpha(45);
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(12, 44, 76, 48), 12, 12);
        return;
    }
    const QColor wall = accent.lighter(165);
    const QColor roof = accent.darker(140);
    const QColor window(255, 246, 200);
    p.setPen(Ink(3.5));
    switch (type) {
    case 1:  // cottages
        p.setBrush(wall);
        p.drawRect(QRectF(18, 48, 64, 46));
        p.setBrush(roof);
        p.drawPolygon(QPolygonF({{10, 50}, {50, 14}, {90, 50}}));
        p.drawRect(QRectF(64, 18, 10, 20));
        p.setBrush(QColor(110, 70, 40));
        p.drawRect(QRectF(42, 68, 16, 26));
        p.setBrush(window);
        p.drawRect(QRectF(24, 58, 12, 12));
        p.drawRect(QRectF(64, 58, 12, 12));
        break;
    case 2:  // terraced houses
        for (int i = 0; i < 3; ++i) {
            // Three houses at x 6, 36 and 66. Each roof overhangs its 28-unit front by 2 units on
            // each side, and the middle house is slightly darker so the row reads as separate
            // houses.
            const double x = 6 + i * 30;
            p.setBrush(i == 1 ? wall.darker(108) : wall);
            p.drawRect(QRectF(x, 42, 28, 52));
            p.setBrush(roof);
            p.drawPolygon(QPolygonF({{x - 2, 44}, {x + 14, 20}, {x + 30, 44}}));
            p.setBrush(window);
            p.drawRect(QRectF(x + 8, 52, 12, 12));
            p.setBrush(QColor(110, 70, 40));
            p.drawRect(QRectF(x + 9, 74, 10, 20));
        }
        break;
    case 3:  // apartment blocks
        p.setBrush(wall);
        p.drawRect(QRectF(14, 14, 72, 80));
        p.setBrush(roof);
        p.drawRect(QRectF(10, 8, 80, 8));
        p.setBrush(window);
        // A 4 × 3 grid of windows, 20 units apart across and 17 units apart down.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(22 + c * 20, 22 + r * 17, 12, 10));
        break;
    case 4:  // residential towers
        p.setBrush(wall);
        p.drawRect(QRectF(30, 4, 40, 90));
        p.setBrush(roof);
        // The roof's peak at y -2 rises slightly above the box. Nothing is clipped, so it draws
        // there.
        p.drawPolygon(QPolygonF({{28, 6}, {50, -2}, {72, 6}}));
        p.setBrush(window);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 2; ++c) p.drawRect(QRectF(36 + c * 16, 12 + r * 13, 12, 8));
        break;
    case 5: {  // market stalls: a striped awning over a table
        p.setBrush(QColor(150, 110, 70));
        p.drawRect(QRectF(12, 66, 76, 10));
        p.drawLine(QPointF(16, 76), QPointF(16, 94));
        p.drawLine(QPointF(84, 76), QPointF(84, 94));
        p.drawLine(QPointF(16, 40), QPointF(16, 66));
        p.drawLine(QPointF(84, 40), QPointF(84, 66));
        for (int i = 0; i < 5; ++i) {
            p.setBrush(i % 2 ? QColor(250, 246, 230) : accent);
            // Each stripe is a trapezoid. The lower edge is 16.8 wide (x 8..92) and the upper edge
            // is 15.2 wide (x 12..88), so the awning narrows toward the top. Even stripes take the
            // accent colour and odd stripes are off-white.
            p.drawPolygon(QPolygonF({{8.0 + i * 16.8, 40}, {8.0 + (i + 1) * 16.8, 40}, {12.0 + (i + 1) * 15.2, 18}, {12.0 + i * 15.2, 18}}));
        }
        p.setBrush(QColor(230, 120, 60));
        p.drawEllipse(QRectF(28, 56, 12, 10));
        p.setBrush(QColor(120, 190, 70));
        p.drawEllipse(QRectF(46, 56, 12, 10));
        break;
    }
    case 6:  // corner shops
        p.setBrush(wall);
        p.drawRect(QRectF(10, 24, 80, 70));
        p.setBrush(roof);
        p.drawRect(QRectF(6, 18, 88, 8));
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i % 2 ? QColor(250, 246, 230) : accent.darker(110));
            p.drawRect(QRectF(10 + i * 20, 34, 20, 12));
        }
        p.setBrush(window);
        p.drawRect(QRectF(16, 52, 40, 26));
        p.setBrush(QColor(110, 70, 40));
        p.drawRect(QRectF(64, 56, 18, 38));
        break;
    case 7:  // boutiques: an arched window and a sign
        p.setBrush(wall);
        p.drawRect(QRectF(14, 22, 72, 72));
        p.setBrush(roof);
        p.drawRect(QRectF(10, 14, 80, 10));
        p.setBrush(QColor(60, 40, 30));
        p.drawRect(QRectF(24, 30, 52, 10));
        p.setBrush(window);
        {
            QPainterPath arch;
            arch.moveTo(24, 90);
            arch.lineTo(24, 62);
            // Starting at 180° and sweeping -180° runs clockwise over the top of the ellipse, from
            // (24, 62) to (76, 62). The window is a rectangle with a round top.
            arch.arcTo(QRectF(24, 46, 52, 32), 180, -180);
            arch.lineTo(76, 90);
            arch.closeSubpath();
            p.drawPath(arch);
        }
        break;
    case 8:  // shopping arcades: a glass vault on a long front
        p.setBrush(wall);
        p.drawRect(QRectF(4, 48, 92, 46));
        p.setBrush(QColor(190, 225, 240));
        {
            QPainterPath vault;
            vault.moveTo(8, 50);
            // Same arc rule: the vault runs from (8, 50) over its peak at (50, 14) to (92, 50),
            // and closeSubpath joins the ends along y 50.
            vault.arcTo(QRectF(8, 14, 84, 72), 180, -180);
            vault.closeSubpath();
            p.drawPath(vault);
        }
        p.setPen(Ink(2));
        // The ribs rise from the vault's base. The middle rib reaches the peak at 14. The outer
        // ribs stop at 20, just under the glass edge, which is about y 18.8 at x 29 and x 71.
        for (double x : {29.0, 50.0, 71.0}) p.drawLine(QPointF(x, 50), QPointF(x, x == 50.0 ? 14 : 20));
        p.setPen(Ink(3.5));
        p.setBrush(window);
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(10 + i * 22, 60, 14, 20));
        break;
    default:
        break;
    }
}

// ---- button icons ----

void Button_icon(QPainter& p, const QRectF& box, Icon icon, const QColor& ink) {
    // The first switch handles icons that do not use a Unit on this box: the dice pair, drawn
    // relative to the box, and Bank, which reuses the event icon. Every other icon reaches the
    // Unit below. Icons with no case in either switch draw nothing.
    switch (icon) {
    case Icon::Turn:
    case Icon::NewGame: {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The larger die is centred at 36% across and 55% down with a side of 60% of the box. The
        // smaller die is centred at 70% across and 40% down with a side of 48%. Each die is
        // rotated about its own centre, the two in opposite directions.
        p.translate(box.left() + box.width() * 0.36, box.top() + box.height() * 0.55);
        p.rotate(-12);
        Die(p, QRectF(-box.width() * 0.3, -box.height() * 0.3, box.width() * 0.6, box.height() * 0.6), 3);
        p.restore();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(box.left() + box.width() * 0.7, box.top() + box.height() * 0.4);
        p.rotate(14);
        Die(p, QRectF(-box.width() * 0.24, -box.height() * 0.24, box.width() * 0.48, box.height() * 0.48), 4);
        p.restore();
        return;
    }
    case Icon::Bank:
        Event_icon(p, box, Event::Bank);
        return;
    default:
        break;
    }
    Unit u(p, box);
    QPen pen = Ink(6, ink);
    switch (icon) {
    case Icon::StockMarket: {
        p.setPen(Qt::NoPen);
        p.setBrush(ink.lighter(170));
        const double h[4] = {26, 40, 34, 56};
        // Four bars of heights 26, 40, 34 and 56, all standing on y 90, at x 14, 34, 54 and 74.
        // They sit behind the green trend line, which is drawn next.
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(14 + i * 20, 90 - h[i], 14, h[i]));
        p.setPen(Ink(6, QColor(40, 150, 70)));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{8, 64}, {32, 44}, {52, 54}, {86, 16}}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 70));
        p.drawPolygon(QPolygonF({{94, 6}, {74, 12}, {90, 26}}));
        p.setPen(Ink(4, ink));
        p.drawLine(QPointF(6, 92), QPointF(96, 92));
        break;
    }
    case Icon::Buildings: {
        p.setPen(Ink(4));
        p.setBrush(QColor(236, 200, 150));
        p.drawRect(QRectF(14, 52, 40, 40));
        p.setBrush(QColor(180, 70, 50));
        p.drawPolygon(QPolygonF({{8, 54}, {34, 30}, {60, 54}}));
        p.setBrush(QColor(255, 240, 190));
        p.drawRect(QRectF(26, 64, 14, 14));
        // A crane beside the house.
        p.setPen(Ink(5, QColor(210, 160, 40)));
        // The crane's mast and jib use a thick yellow pen. The cable, the braces and the hanging
        // load use the icon's ink colour.
        p.drawLine(QPointF(76, 92), QPointF(76, 10));
        p.drawLine(QPointF(50, 14), QPointF(96, 14));
        p.setPen(Ink(2.5, ink));
        p.drawLine(QPointF(58, 14), QPointF(58, 34));
        p.drawLine(QPointF(76, 24), QPointF(92, 14));
        p.drawLine(QPointF(76, 24), QPointF(60, 14));
        p.setBrush(ink);
        p.drawRect(QRectF(54, 34, 8, 6));
        break;
    }
    case Icon::Bonds:
    case Icon::Certificate: {
        p.setPen(Ink(4));
        p.setBrush(QColor(250, 242, 216));
        p.drawRect(QRectF(8, 14, 84, 62));
        p.setPen(Ink(2, QColor(150, 110, 50)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(14, 20, 72, 50));
        p.setPen(Ink(3, ink));
        p.drawLine(QPointF(22, 32), QPointF(62, 32));
        p.drawLine(QPointF(22, 42), QPointF(56, 42));
        p.drawLine(QPointF(22, 52), QPointF(48, 52));
        p.setPen(Ink(2.5));
        p.setBrush(QColor(190, 40, 40));
        // The ribbon's tails are drawn before the gold seal so the seal covers their upper ends.
        p.drawPolygon(QPolygonF({{66, 64}, {60, 94}, {70, 86}, {78, 96}, {80, 64}}));
        p.setBrush(Gold(50, 80));
        p.drawEllipse(QRectF(60, 50, 26, 26));
        break;
    }
    case Icon::Companies: {  // an office tower beside a smaller block
        p.setPen(Ink(4));
        p.setBrush(QColor(150, 180, 210));
        p.drawRect(QRectF(20, 8, 36, 86));
        p.setBrush(QColor(190, 170, 140));
        p.drawRect(QRectF(56, 40, 30, 54));
        p.setPen(Ink(2.5, QColor(40, 60, 90)));
        for (int r = 0; r < 6; ++r) p.drawLine(QPointF(26, 18 + r * 12), QPointF(50, 18 + r * 12));
        p.setPen(Ink(2.5, QColor(90, 70, 40)));
        for (int r = 0; r < 3; ++r) p.drawLine(QPointF(62, 52 + r * 12), QPointF(80, 52 + r * 12));
        p.setPen(Ink(4, ink));
        p.drawLine(QPointF(8, 94), QPointF(94, 94));
        break;
    }
    case Icon::OpenGame: {
        p.setPen(Ink(4));
        p.setBrush(QColor(224, 176, 80));
        QPainterPath back;
        back.moveTo(8, 84);
        back.lineTo(8, 20);
        back.lineTo(36, 20);
        back.lineTo(44, 30);
        back.lineTo(86, 30);
        back.lineTo(86, 84);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(246, 206, 110));
        // The folder's front flap is drawn after the back so it hides the lower part of the back.
        p.drawPolygon(QPolygonF({{8, 84}, {20, 44}, {96, 44}, {86, 84}}));
        break;
    }
    case Icon::HallOfFame:
    case Icon::Trophy: {
        p.setPen(Ink(4));
        p.setBrush(Gold(6, 70));
        QPainterPath cup;
        cup.moveTo(24, 8);
        cup.lineTo(76, 8);
        cup.cubicTo(76, 44, 64, 58, 50, 60);
        cup.cubicTo(36, 58, 24, 44, 24, 8);
        p.drawPath(cup);
        p.setBrush(Qt::NoBrush);
        // The two handles are half ellipses: the left one sweeps from 90° to 270° and the right
        // one from 270° around to 90°.
        p.drawArc(QRectF(8, 12, 24, 28), 90 * 16, 180 * 16);
        p.drawArc(QRectF(68, 12, 24, 28), 270 * 16, 180 * 16);
        p.setBrush(Gold(60, 80));
        p.drawRect(QRectF(44, 60, 12, 16));
        p.setBrush(QColor(110, 70, 40));
        p.drawRect(QRectF(28, 76, 44, 16));
        QPainterPath star;
        // The star is drawn without a pen, as a pale shape on the cup's face.
        Star_path(star, QPointF(50, 30), 11, 0.45);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 220));
        p.drawPath(star);
        break;
    }
    case Icon::Help: {
        p.setPen(Ink(5, ink));
        p.setBrush(QColor(250, 242, 216));
        p.drawEllipse(QRectF(8, 8, 84, 84));
        p.setPen(ink);
        QFont f = Serif(62, QFont::Bold);
        f.setPixelSize(62);
        p.setFont(f);
        // The text rectangle starts 2 units above the circle and is 4 units taller, which moves
        // the centred question mark up slightly.
        p.drawText(QRectF(8, 6, 84, 88), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Icon::Credits: {
        QPainterPath star;
        Star_path(star, QPointF(50, 52), 44, 0.45);
        p.setPen(Ink(4));
        p.setBrush(Gold(8, 96));
        p.drawPath(star);
        break;
    }
    case Icon::Leave: {
        p.setPen(Ink(4));
        p.setBrush(QColor(150, 96, 50));
        p.drawRect(QRectF(14, 8, 46, 86));
        p.setBrush(QColor(110, 66, 30));
        // The open door is a darker quadrilateral over the frame, narrower at the hinge side. The
        // arrow's head is a separate triangle at the end of the thick ink line.
        p.drawPolygon(QPolygonF({{14, 8}, {44, 16}, {44, 90}, {14, 94}}));
        p.setBrush(Gold(48, 56));
        p.drawEllipse(QRectF(36, 48, 6, 6));
        p.setPen(Ink(7, ink));
        p.drawLine(QPointF(62, 52), QPointF(92, 52));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({{98, 52}, {84, 40}, {84, 64}}));
        break;
    }
    case Icon::Network: {
        // A globe with its meridians and parallels, and two linked points on it.
        const QRectF globe(10, 10, 80, 80);
        p.setPen(Ink(4));
        QRadialGradient sea(QPointF(38, 36), 60);
        sea.setColorAt(0, QColor(120, 180, 220));
        sea.setColorAt(1, QColor(40, 96, 150));
        p.setBrush(sea);
        p.drawEllipse(globe);
        p.setBrush(Qt::NoBrush);
        p.setPen(Ink(2.5, QColor(230, 240, 250, 200)));
        // A narrow ellipse marks two meridians, one on each side. The straight lines are the
        // central meridian and the equator.
        p.drawEllipse(QRectF(32, 10, 36, 80));
        p.drawLine(QPointF(50, 10), QPointF(50, 90));
        p.drawLine(QPointF(10, 50), QPointF(90, 50));
        // The two half ellipses are the parallels: the upper one takes the top half of its ellipse
        // and the lower one the bottom half.
        p.drawArc(QRectF(16, 16, 68, 28), 0, 180 * 16);
        p.drawArc(QRectF(16, 56, 68, 28), 180 * 16, 180 * 16);
        p.setPen(Ink(5, ink));
        p.drawLine(QPointF(26, 66), QPointF(72, 30));
        p.setPen(Ink(3));
        p.setBrush(Gold(20, 76));
        p.drawEllipse(QPointF(26, 66), 9, 9);
        p.drawEllipse(QPointF(72, 30), 9, 9);
        break;
    }
    default:
        p.setPen(pen);
        break;
    }
}

// ---- the city ----

void Emblem(QPainter& p, const QRectF& box) {
    // A shield whose sides run straight down to y 48 and then curve to the point at (50, 96). A
    // gold inner line follows the same outline 6 units inside.
    Unit u(p, box);
    QPainterPath shield;
    shield.moveTo(10, 8);
    shield.lineTo(90, 8);
    shield.lineTo(90, 48);
    shield.cubicTo(90, 74, 70, 88, 50, 96);
    shield.cubicTo(30, 88, 10, 74, 10, 48);
    shield.closeSubpath();
    p.setPen(Ink(3.5));
    QLinearGradient g(0, 8, 0, 96);
    g.setColorAt(0, QColor(46, 84, 140));
    g.setColorAt(1, QColor(24, 44, 84));
    p.setBrush(g);
    p.drawPath(shield);
    p.setPen(QPen(QColor(236, 200, 110), 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath inner;
    inner.moveTo(16, 14);
    inner.lineTo(84, 14);
    inner.lineTo(84, 48);
    inner.cubicTo(84, 70, 66, 82, 50, 89);
    inner.cubicTo(34, 82, 16, 70, 16, 48);
    inner.closeSubpath();
    p.drawPath(inner);
    // The tower.
    p.setPen(Ink(2));
    p.setBrush(Gold(20, 80));
    // The tower's outline includes its battlements: notches at the top, with the central spike
    // peaking at (50, 22).
    QPolygonF tower({{36, 76}, {36, 40}, {32, 40}, {32, 28}, {38, 28}, {38, 33}, {44, 33}, {44, 28}, {50, 28}, {50, 22},
                     {56, 28}, {56, 33}, {62, 33}, {62, 28}, {68, 28}, {68, 40}, {64, 40}, {64, 76}});
    p.drawPolygon(tower);
    p.setBrush(QColor(24, 44, 84));
    QPainterPath gate;
    gate.moveTo(44, 76);
    gate.lineTo(44, 62);
    // The gate is shaped like the boutique window: straight sides and a half circle across its
    // top. It and the small window are filled in the shield's dark blue, so they read as openings.
    gate.arcTo(QRectF(44, 56, 12, 12), 180, -180);
    gate.lineTo(56, 76);
    gate.closeSubpath();
    p.drawPath(gate);
    p.drawRect(QRectF(47, 44, 6, 8));
}

void Tree(QPainter& p, QPointF foot, double height, int variant) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = height * 0.7;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawEllipse(QRectF(foot.x() - w * 0.45, foot.y() - height * 0.08, w * 0.9, height * 0.16));
    p.setBrush(QColor(110, 76, 44));
    p.drawRect(QRectF(foot.x() - height * 0.06, foot.y() - height * 0.4, height * 0.12, height * 0.4));
    const QColor greens[3][2] = {{QColor(96, 160, 70), QColor(50, 110, 50)},
                                 {QColor(120, 176, 80), QColor(64, 124, 56)},
                                 {QColor(80, 144, 90), QColor(40, 96, 60)}};
    // The double modulo maps any variant, including negatives, to a palette row 0..2. For example,
    // -1 gives ((-1 % 3) + 3) % 3 = 2.
    const auto& c = greens[((variant % 3) + 3) % 3];
    QRadialGradient g(foot.x() - w * 0.15, foot.y() - height * 0.8, w * 0.7);
    g.setColorAt(0, c[0]);
    g.setColorAt(1, c[1]);
    p.setPen(QPen(c[1].darker(130), height * 0.03));
    p.setBrush(g);
    // Even variants get a round crown and odd variants a pointed one. -1 % 2 is -1, which is not
    // 0, so negative odd variants are pointed too.
    if (variant % 2 == 0) {
        p.drawEllipse(QRectF(foot.x() - w / 2, foot.y() - height, w, height * 0.72));
    } else {
        p.drawPolygon(QPolygonF({{foot.x(), foot.y() - height}, {foot.x() + w * 0.45, foot.y() - height * 0.3},
                                 {foot.x() - w * 0.45, foot.y() - height * 0.3}}));
    }
    p.restore();
}

void Fountain(QPainter& p, const QRectF& box) {
    Unit u(p, box);
    p.setPen(Ink(3, QColor(110, 100, 90)));
    p.setBrush(QColor(214, 206, 190));
    p.drawEllipse(QRectF(4, 30, 92, 66));
    QRadialGradient water(45, 58, 46);
    water.setColorAt(0, QColor(150, 205, 240));
    water.setColorAt(1, QColor(70, 140, 200));
    p.setBrush(water);
    p.setPen(Qt::NoPen);
    // The water ellipse is inset from the stone rim on every side, so a band of stone stays
    // visible around it.
    p.drawEllipse(QRectF(12, 36, 76, 54));
    p.setPen(Ink(2.5, QColor(110, 100, 90)));
    p.setBrush(QColor(214, 206, 190));
    p.drawEllipse(QRectF(38, 52, 24, 18));
    p.setPen(QPen(QColor(235, 248, 255), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Five jets rise from the central basin. Jet i curves through control point (50 + 8i, 10) and
    // lands at (50 + 16i, 52). Jet 0 goes straight up and falls back at the centre, and jet 2
    // lands at (82, 52).
    for (int i = -2; i <= 2; ++i) {
        QPainterPath jet;
        jet.moveTo(50, 58);
        jet.quadTo(50 + i * 8, 10, 50 + i * 16, 52);
        p.drawPath(jet);
    }
}

}  // namespace vm::gui::art
