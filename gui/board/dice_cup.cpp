#include "board/dice_cup.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "board/board_geometry.h"
#include "ui/art.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

// The cup in its own frame: the base at (0, 0), the rim at (0, −Height).
constexpr double Height = 56;
constexpr double BaseRadius = 17;
constexpr double RimRadius = 22;
constexpr double Flat = 0.3;  // the ellipses' height to width: seen a little from above
// The cup's centre in the cell when it rests on the table.
constexpr double CentreX = 44;
constexpr double RestY = 70;
constexpr double SmallDie = 14;
constexpr double LargeDie = 26;

// The pose of each frame: the turn of the cup (degrees, clockwise) and how
// far it is lifted off the table.
struct Pose {
    double angle;
    double lift;
};
constexpr std::array<Pose, 16> Poses = {{
    {0, 0},     // 0 upright
    {-7, 1},    // 1, 2 shaken to the left
    {-13, 3},
    {7, 1},     // 3, 4 shaken to the right
    {13, 3},
    {45, 14},   // 5..9 turned over and slammed down
    {95, 20},
    {140, 14},
    {165, 6},
    {180, 0},
    {180, 10},  // 10, 11 lifted a little: the dice peep out
    {180, 7},
    {180, 18},  // 12..15 lifted off the dice
    {180, 24},
    {180, 28},
    {180, 30},
}};

const QColor LeatherLight(150, 92, 52);
const QColor LeatherDark(74, 40, 20);
const QColor BrassBand(222, 184, 96);
const QColor BrassShade(150, 108, 40);

// The front half of the ellipse of radius r across the cup at height y.
QPainterPath Front_arc(double y, double r, bool upper) {
    QPainterPath arc;
    const QRectF box(-r, y - r * Flat, 2 * r, 2 * r * Flat);
    arc.arcMoveTo(box, upper ? 0 : 180);
    arc.arcTo(box, upper ? 0 : 180, 180);
    return arc;
}

void Paint_cup(QPainter& p, const Pose& pose) {
    p.save();
    p.translate(CentreX, RestY - pose.lift);
    p.rotate(pose.angle);
    p.translate(0, Height / 2);
    const bool upside_down = std::cos(pose.angle * M_PI / 180) < 0;

    // The body: a cone of leather widening to the rim.
    // Upside down, the lip's front curve is the lower edge of the picture.
    QPainterPath body;
    body.moveTo(-BaseRadius, 0);
    body.lineTo(-RimRadius, -Height);
    if (upside_down) body.arcTo(QRectF(-RimRadius, -Height - RimRadius * Flat, 2 * RimRadius, 2 * RimRadius * Flat), 180, -180);
    else body.lineTo(RimRadius, -Height);
    body.lineTo(BaseRadius, 0);
    body.arcTo(QRectF(-BaseRadius, -BaseRadius * Flat, 2 * BaseRadius, 2 * BaseRadius * Flat), 0, -180);
    body.closeSubpath();
    QLinearGradient leather(-RimRadius, 0, RimRadius, 0);
    leather.setColorAt(0, LeatherDark);
    leather.setColorAt(0.35, LeatherLight);
    leather.setColorAt(0.55, LeatherLight.darker(108));
    leather.setColorAt(1, LeatherDark.darker(130));
    p.setPen(QPen(QColor(40, 22, 10), 1.1));
    p.setBrush(leather);
    p.drawPath(body);

    // Stitching down the side and two brass bands.
    p.setPen(QPen(QColor(236, 210, 160, 150), 0.7, Qt::DashLine));
    p.drawLine(QPointF(-BaseRadius * 0.45, -3), QPointF(-RimRadius * 0.45, -Height + 6));
    for (double t : {0.14, 0.86}) {
        const double y = -t * Height, r = BaseRadius + (RimRadius - BaseRadius) * t;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(BrassShade, 4.2, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(Front_arc(y, r + 0.3, upside_down));
        p.setPen(QPen(BrassBand, 2.6, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(Front_arc(y - 0.4, r + 0.3, upside_down));
    }
    // The city's initial, embossed; it reads upright once the cup is turned over.
    p.save();
    p.translate(0, -Height / 2);
    if (upside_down) p.rotate(180);
    p.setPen(QColor(232, 196, 112));
    p.setFont(Serif(17, QFont::Bold));
    p.drawText(QRectF(-12, -12, 24, 24), Qt::AlignCenter, QStringLiteral("V"));
    p.restore();

    const QRectF rim(-RimRadius, -Height - RimRadius * Flat, 2 * RimRadius, 2 * RimRadius * Flat);
    const QRectF base(-BaseRadius, -BaseRadius * Flat, 2 * BaseRadius, 2 * BaseRadius * Flat);
    if (!upside_down) {
        // The opening, dark inside a brass lip.
        QRadialGradient inside(rim.center(), RimRadius);
        inside.setColorAt(0, QColor(24, 12, 6));
        inside.setColorAt(1, QColor(70, 40, 20));
        p.setPen(QPen(BrassBand, 2.2));
        p.setBrush(inside);
        p.drawEllipse(rim);
    } else {
        // Upside down: the flat bottom shows on top, the lip at the table.
        p.setPen(QPen(QColor(40, 22, 10), 1));
        p.setBrush(LeatherLight.darker(115));
        p.drawEllipse(base);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(BrassBand, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(Front_arc(-Height, RimRadius, true));
    }
    p.restore();
}

}  // namespace

DiceCupAnimation::DiceCupAnimation(int die1, int die2, bool animated, std::function<double()> random)
    : animated_(animated), random_(std::move(random)) {
    picture_.visible = true;
    picture_.die1 = std::clamp(die1, 1, 6);
    picture_.die2 = std::clamp(die2, 1, 6);
    picture_.left_die = picture_.die1;
    picture_.right_die = picture_.die2;
}

void DiceCupAnimation::Put_dice_in_cup() {
    // Left and right in random order with equal odds, a pixel of play across
    // and up to five up or down.
    const bool swap = random_() < 0.5;
    picture_.left_die = swap ? picture_.die2 : picture_.die1;
    picture_.right_die = swap ? picture_.die1 : picture_.die2;
    const auto across = [this] { return std::floor(random_() * 2); };
    const auto up_down = [this] { return std::floor(random_() * 11) - 5; };
    picture_.left_at = QPointF(29 + across(), 78 + up_down());
    picture_.right_at = QPointF(45 + across(), 78 + up_down());
}

int DiceCupAnimation::Tick(bool cut_short) {
    if (done()) return -1;
    if (!animated_ || cut_short) n_ = CupTicks - 1;
    const int old = n_;
    picture_.frame = CupFrames[static_cast<std::size_t>(n_)];
    ++n_;
    if (old == 26) picture_.small_dice = true;
    if (n_ == CupTicks) picture_.large_dice = true;
    if (!animated_) {
        Put_dice_in_cup();
        picture_.small_dice = true;
        picture_.large_dice = true;
    }
    if (n_ == 26) {
        Put_dice_in_cup();
        interval_ = 500 + static_cast<int>(std::floor(random_() * 500));
    } else if (n_ >= 17 && n_ <= 25) {
        interval_ = n_ * 3 + 15;
    } else if (n_ >= 27) {
        interval_ = 120 - n_ * 3;
    }
    return done() ? -1 : interval_;
}

QRectF Dice_cup_cell() {
    const QRectF area = board::Dice_cup_area();
    return QRectF(area.center().x() - 58, area.top(), CupCellWidth, CupCellHeight);
}

QRectF Dice_cup_bounds() {
    const QRectF cell = Dice_cup_cell();
    return QRectF(cell.left() - 14, cell.top() - 24, CupCellWidth + 14 + 72, CupCellHeight + 24 + 8);
}

void Paint_dice_cup(QPainter& p, const DiceCupPicture& picture) {
    if (!picture.visible) return;
    const QRectF cell = Dice_cup_cell();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(cell.topLeft());

    // The felt tray the cup is thrown on.
    const QRectF tray(-8, 64, CupCellWidth + 76, 40);
    p.setPen(QPen(QColor(70, 44, 22), 1.4));
    QLinearGradient wood(0, tray.top(), 0, tray.bottom());
    wood.setColorAt(0, QColor(150, 100, 56));
    wood.setColorAt(1, QColor(96, 60, 30));
    p.setBrush(wood);
    p.drawRoundedRect(tray, 10, 10);
    QRadialGradient felt(tray.center(), tray.width() / 2);
    felt.setColorAt(0, QColor(44, 126, 78));
    felt.setColorAt(1, QColor(22, 84, 50));
    p.setPen(QPen(QColor(18, 60, 36), 0.8));
    p.setBrush(felt);
    p.drawRoundedRect(tray.adjusted(4, 4, -4, -4), 7, 7);

    const Pose pose = Poses[static_cast<std::size_t>(std::clamp(picture.frame, 0, 15))];
    // The cup's shadow on the felt, fainter and wider as it rises.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, std::max(30, 90 - int(pose.lift * 2))));
    const double spread = RimRadius + 2 + pose.lift * 0.25;
    p.drawEllipse(QPointF(CentreX, 98), spread, 5 + pose.lift * 0.08);

    if (picture.small_dice) {
        art::Die(p, QRectF(picture.left_at, QSizeF(SmallDie, SmallDie)), picture.left_die);
        art::Die(p, QRectF(picture.right_at, QSizeF(SmallDie, SmallDie)), picture.right_die);
    }
    Paint_cup(p, pose);

    if (picture.large_dice) {
        const double x = CupCellWidth + 6, y = 72;
        art::Die(p, QRectF(x, y, LargeDie, LargeDie), picture.die1);
        art::Die(p, QRectF(x + LargeDie + 6, y + 2, LargeDie, LargeDie), picture.die2);
    }
    p.restore();
}

}  // namespace vm::gui
