/*
 * Paints pictured notices for water and power bills and vacation trips. Each scene draws in a 200
 * × 120 space set up by SceneSpace, and Paint_vignette puts it in a brass frame. NoticeDialog
 * stacks the Content's text lines under the picture, sizes itself to them, plays the Content's
 * sound on show and presses OK by itself for a computer player. Bill_content and Trip_content turn
 * the table's bill or trip into Content, and the two BillDialog constructors pick one of them and
 * a help page.
 */
#include "squares/bill_dialog.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr double PictureTop = 56;
constexpr double PictureWidth = 220;
// The picture is centred horizontally, 220 × 128 px, starting 56 px from the top.
constexpr double PictureHeight = 128;
// The text column keeps 30 px clear on each side.
constexpr double TextMargin = 30;

constexpr int WaterSound = 126;
constexpr int PowerSound = 114;
constexpr int VacationSound = 125;

const QColor Outline(40, 26, 14);

// Round joins and caps let thick strokes end smoothly; the colour defaults to the dark outline.
QPen Line_pen(double w, const QColor& c = Outline) {
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The scenes draw in a 200 × 120 space mapped onto their box.
class SceneSpace {
public:
    SceneSpace(QPainter& p, const QRectF& box) : p_(p) {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        p_.translate(box.topLeft());
        // After this, (200, 120) maps to the box's bottom-right corner; the 210 × 118 inner box of
        // a vignette scales by 1.05 and about 0.98.
        p_.scale(box.width() / 200.0, box.height() / 120.0);
    }
    // Restoring here ends the scene's transform, pen and brush when the scene returns, so each
    // scene creates its SceneSpace before drawing.
    ~SceneSpace() { p_.restore(); }
    // Copying is deleted, because a copy would restore the painter a second time.
    SceneSpace(const SceneSpace&) = delete;
    SceneSpace& operator=(const SceneSpace&) = delete;

private:
    QPainter& p_;
};

// Runs inside a SceneSpace: the hill's top edge wobbles around y and is filled down to the bottom
// corners at 120.
void Ground(QPainter& p, double y, const QColor& top, const QColor& bottom) {
    QLinearGradient g(0, y, 0, 120);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    QPainterPath hill;
    hill.moveTo(0, y + 4);
    hill.cubicTo(60, y - 6, 130, y + 8, 200, y - 2);
    hill.lineTo(200, 120);
    hill.lineTo(0, 120);
    hill.closeSubpath();
    p.drawPath(hill);
}

// The water plant: a water tower with its tank, a pipe to a tap and the drop.
void Water_scene(QPainter& p, const QRectF& box) {
    SceneSpace s(p, box);
    // The ground starts at y 96, under the tower's feet at 102.
    Ground(p, 96, QColor(120, 170, 90), QColor(80, 130, 60));
    // Legs of the tower.
    p.setPen(Line_pen(3, QColor(90, 70, 50)));
    p.drawLine(QPointF(38, 62), QPointF(30, 102));
    p.drawLine(QPointF(78, 62), QPointF(86, 102));
    p.setPen(Line_pen(1.6, QColor(90, 70, 50)));
    p.drawLine(QPointF(36, 72), QPointF(82, 86));
    p.drawLine(QPointF(80, 72), QPointF(34, 86));
    p.drawLine(QPointF(33, 90), QPointF(83, 90));
    // The tank.
    QLinearGradient tank(24, 0, 92, 0);
    tank.setColorAt(0, QColor(70, 120, 170));
    tank.setColorAt(0.45, QColor(150, 200, 235));
    tank.setColorAt(1, QColor(50, 95, 145));
    p.setPen(Line_pen(2.2));
    p.setBrush(tank);
    p.drawRoundedRect(QRectF(24, 26, 68, 38), 6, 6);
    p.setBrush(QColor(200, 80, 60));
    // The red roof sits over the top of the tank.
    p.drawPolygon(QPolygonF({{20, 28}, {58, 8}, {96, 28}}));
    p.setPen(QColor(255, 255, 255));
    QFont f = Sans(16, QFont::Bold);
    f.setPixelSize(16);
    p.setFont(f);
    // The label reads H₂O, with a subscript two.
    p.drawText(QRectF(24, 30, 68, 30), Qt::AlignCenter, QStringLiteral("H\u2082O"));
    // The pipe to the tap.
    p.setPen(Line_pen(5, QColor(110, 110, 120)));
    p.setBrush(Qt::NoBrush);
    QPainterPath pipe;
    // The pipe drops from the tank's bottom, runs along y 100 and rises to the tap at (150, 58).
    pipe.moveTo(58, 64);
    pipe.lineTo(58, 100);
    pipe.lineTo(130, 100);
    pipe.lineTo(130, 58);
    pipe.lineTo(150, 58);
    p.drawPath(pipe);
    p.setPen(Line_pen(1.5));
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(146, 53, 10, 14));
    p.drawRect(QRectF(136, 44, 14, 5));
    // Drops from the tap and a big one in front.
    art::Event_icon(p, QRectF(143, 70, 16, 18), art::Event::Water);
    art::Event_icon(p, QRectF(160, 44, 36, 42), art::Event::Water);
}

// The power plant: a hall with two chimneys, a pylon and its lines.
void Power_scene(QPainter& p, const QRectF& box) {
    SceneSpace s(p, box);
    Ground(p, 98, QColor(150, 160, 110), QColor(100, 110, 70));
    // Smoke.
    p.setPen(Qt::NoPen);
    // Four puffs per chimney grow, drift up and to the right, and fade from alpha 190 down to 85.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(235, 235, 240, 190 - i * 35));
        p.drawEllipse(QPointF(40 + i * 9, 18 - i * 3), 6 + i * 2.5, 5 + i * 2);
        p.drawEllipse(QPointF(66 + i * 8, 24 - i * 3), 5 + i * 2, 4 + i * 2);
    }
    // Chimneys and hall.
    p.setPen(Line_pen(2));
    p.setBrush(QColor(170, 80, 60));
    p.drawPolygon(QPolygonF({{32, 100}, {36, 26}, {46, 26}, {50, 100}}));
    p.drawPolygon(QPolygonF({{60, 100}, {63, 34}, {71, 34}, {74, 100}}));
    p.setPen(Line_pen(2.5, QColor(240, 240, 240)));
    // White bands near the top of each chimney.
    p.drawLine(QPointF(36.5, 36), QPointF(45.5, 36));
    p.drawLine(QPointF(63.5, 44), QPointF(70.5, 44));
    p.setPen(Line_pen(2));
    p.setBrush(QColor(200, 196, 184));
    p.drawRect(QRectF(18, 66, 80, 36));
    p.setBrush(QColor(110, 110, 118));
    p.drawPolygon(QPolygonF({{14, 68}, {58, 54}, {102, 68}}));
    p.setBrush(QColor(255, 220, 110));
    // Four lit windows at x 24, 42, 60 and 78.
    for (int i = 0; i < 4; ++i) p.drawRect(QRectF(24 + i * 18, 74, 10, 10));
    p.setBrush(QColor(90, 70, 50));
    p.drawRect(QRectF(50, 88, 14, 14));
    // The pylon.
    p.setPen(Line_pen(2, QColor(70, 70, 80)));
    p.setBrush(Qt::NoBrush);
    // An open polyline gives the pylon's two legs meeting at the top.
    p.drawPolyline(QPolygonF({{132, 104}, {146, 20}, {160, 104}}));
    p.drawLine(QPointF(136, 84), QPointF(156, 84));
    p.drawLine(QPointF(140, 60), QPointF(152, 60));
    p.drawLine(QPointF(136, 84), QPointF(152, 60));
    p.drawLine(QPointF(156, 84), QPointF(140, 60));
    p.drawLine(QPointF(128, 36), QPointF(164, 36));
    p.drawLine(QPointF(132, 48), QPointF(160, 48));
    // Lines from the hall to the pylon and beyond.
    p.setPen(Line_pen(1.2, QColor(50, 50, 56)));
    QPainterPath wires;
    // Each moveTo starts a new subpath, so the three wires are not joined.
    wires.moveTo(98, 70);
    wires.quadTo(114, 50, 128, 36);
    wires.moveTo(164, 36);
    wires.quadTo(182, 46, 200, 40);
    wires.moveTo(160, 48);
    wires.quadTo(180, 58, 200, 52);
    p.drawPath(wires);
    art::Event_icon(p, QRectF(164, 62, 30, 42), art::Event::Electricity);
}

// The vacation: an island with its palm, the sea, a liner on the horizon and a plane.
void Vacation_scene(QPainter& p, const QRectF& box) {
    SceneSpace s(p, box);
    // The sun.
    QRadialGradient sun(QPointF(176, 22), 22);
    sun.setColorAt(0, QColor(255, 236, 140));
    sun.setColorAt(0.55, QColor(255, 204, 70));
    sun.setColorAt(1, QColor(255, 204, 70, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(176, 22), 22, 22);
    // The sea.
    QLinearGradient sea(0, 72, 0, 120);
    sea.setColorAt(0, QColor(70, 150, 200));
    sea.setColorAt(1, QColor(30, 90, 150));
    p.setBrush(sea);
    p.drawRect(QRectF(0, 72, 200, 48));
    p.setPen(Line_pen(1.2, QColor(255, 255, 255, 150)));
    // Six wave dashes alternate between y 100 and 108.
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(12 + i * 34, 100 + (i % 2) * 8), QPointF(26 + i * 34, 100 + (i % 2) * 8));
    // The liner on the horizon.
    p.setPen(Line_pen(1.2));
    p.setBrush(QColor(250, 250, 250));
    p.drawPolygon(QPolygonF({{124, 64}, {184, 64}, {178, 75}, {130, 75}}));
    p.setBrush(QColor(230, 230, 236));
    p.drawRect(QRectF(136, 56, 34, 8));
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(146, 48, 6, 8));
    p.drawRect(QRectF(156, 48, 6, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 140));
    // Six portholes along the hull.
    for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(136 + i * 7, 69), 1.4, 1.4);
    // A plane with its trail.
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.5, Qt::DashLine));
    // The dashed trail ends at the plane's tail at (118, 22).
    p.drawLine(QPointF(70, 34), QPointF(118, 22));
    p.setPen(Line_pen(1.2));
    p.setBrush(QColor(240, 240, 246));
    p.drawPolygon(QPolygonF({{118, 22}, {136, 17}, {140, 18}, {122, 24}}));
    p.drawPolygon(QPolygonF({{126, 20}, {122, 12}, {129, 19}}));
    p.drawPolygon(QPolygonF({{128, 21}, {120, 30}, {132, 21}}));
    // The island and its palm.
    p.setPen(Line_pen(1.8));
    p.setBrush(QColor(236, 206, 140));
    QPainterPath island;
    island.moveTo(14, 92);
    island.cubicTo(24, 76, 96, 74, 108, 92);
    // closeSubpath adds a straight base from (108, 92) back to (14, 92).
    island.closeSubpath();
    p.drawPath(island);
    p.setPen(Line_pen(5, QColor(120, 80, 40)));
    p.setBrush(Qt::NoBrush);
    QPainterPath trunk;
    trunk.moveTo(56, 84);
    trunk.cubicTo(54, 62, 50, 44, 42, 30);
    p.drawPath(trunk);
    p.setPen(Line_pen(1.6));
    p.setBrush(QColor(60, 150, 70));
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(42, 30);
        // The six leaves fan out about the crown at (42, 30) from −160° in 46° steps, up to 70°;
        // save/restore keeps the rotations from adding up.
        p.rotate(-160 + i * 46);
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.cubicTo(10, -8, 26, -6, 32, 4);
        leaf.cubicTo(22, 0, 10, 2, 0, 0);
        p.drawPath(leaf);
        p.restore();
    }
    p.setBrush(QColor(120, 80, 40));
    // Two coconuts under the crown.
    p.drawEllipse(QPointF(45, 34), 3, 3);
    p.drawEllipse(QPointF(39, 35), 3, 3);
}

}  // namespace

void Paint_vignette(QPainter& p, const QRectF& box, const QColor& top, const QColor& bottom,
                    const std::function<void(QPainter&, const QRectF&)>& scene) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shadow, frame and background.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    // The soft shadow lies 2 px right and 3 px down.
    p.drawRoundedRect(box.translated(2, 3), 9, 9);
    QLinearGradient frame(box.topLeft(), box.bottomRight());
    frame.setColorAt(0, colours::BrassLight);
    frame.setColorAt(0.5, colours::Brass);
    frame.setColorAt(1, colours::BrassDark);
    p.setPen(QPen(colours::Mahogany, 1.2));
    p.setBrush(frame);
    p.drawRoundedRect(box, 9, 9);
    // The scene's box lies 5 px inside the brass frame.
    const QRectF inner = box.adjusted(5, 5, -5, -5);
    QLinearGradient back(inner.topLeft(), inner.bottomLeft());
    back.setColorAt(0, top);
    back.setColorAt(1, bottom);
    QPainterPath clip;
    clip.addRoundedRect(inner, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawPath(clip);
    // Clipping to the rounded inner box keeps the scene off the frame.
    p.setClipPath(clip);
    // With no scene, the vignette stays an empty framed background.
    if (scene) scene(p, inner);
    p.setClipping(false);
    p.setPen(QPen(colours::Mahogany, 1));
    p.setBrush(Qt::NoBrush);
    // The edge is drawn again after the clip is lifted, so it stays sharp over the scene.
    p.drawPath(clip);
    p.restore();
}

NoticeDialog::NoticeDialog(Services& services, Content content, QWidget* parent)
    : SkinnedDialog(parent, content.title, 40), services_(services), content_(std::move(content)) {
    title_font_ = Serif(20, QFont::Bold);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press(); });
    timer_.setSingleShot(true);
    // The interval comes from computer_ms through Scaled_ms; showEvent starts the timer only for a
    // computer player.
    timer_.setInterval(Scaled_ms(content_.computer_ms));
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Press(); });

    // The lines one below the other under the picture, each as tall as its wrapped text.
    picture_box_ = QRectF((Width - PictureWidth) / 2, PictureTop, PictureWidth, PictureHeight);
    // Lines start 8 px under the picture.
    double y = picture_box_.bottom() + 8;
    const int text_w = Width - 2 * static_cast<int>(TextMargin);
    for (const Line& line : content_.lines) {
        const QFontMetricsF fm(line.font);
        // The 2000 px tall box lets the measured height grow with the wrapping instead of being
        // cut off.
        const QRectF need = fm.boundingRect(QRectF(0, 0, text_w, 2000), Qt::AlignHCenter | Qt::TextWordWrap, line.text);
        // gap_before applies to every line, the first included.
        y += line.gap_before;
        // line_boxes_ runs parallel to content_.lines, and paint_content pairs them by index.
        line_boxes_.emplace_back(TextMargin, y, text_w, std::ceil(need.height()));
        y += std::ceil(need.height());
    }
    // OK sits 18 px below the last line, and the window adds 36 px for the button plus a 22 px
    // margin.
    const int ok_y = static_cast<int>(y) + 18;
    ok_->setGeometry((Width - 110) / 2, ok_y, 110, 36);
    setFixedSize(Width, ok_y + 36 + 22);
}

QStringList NoticeDialog::texts() const {
    QStringList t;
    for (const Line& line : content_.lines) t << line.text;
    return t;
}

void NoticeDialog::paint_content(QPainter& p) {
    // The picture is optional; without one the box stays empty.
    if (content_.picture) content_.picture(p, picture_box_);
    for (std::size_t i = 0; i < content_.lines.size(); ++i) {
        const Line& line = content_.lines[i];
        p.setFont(line.font);
        p.setPen(line.colour);
        // The flags match the measurement, so each text fits the box measured for it.
        p.drawText(line_boxes_[i], Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, line.text);
    }
}

void NoticeDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // A window shown again after OK does not restart the timer; a sound of 0 plays nothing.
    if (content_.computer && !pressed_) timer_.start();
    if (content_.sound) services_.Sound(content_.sound);
    ok_->setFocus();
}

void NoticeDialog::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
        // Escape presses OK like Enter and Space, as the notice has no other answer.
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Press();
            ev->accept();
            return;
        default:
            SkinnedDialog::keyPressEvent(ev);
    }
}

// The window closes only through OK: the engine settles the notice afterwards.
void NoticeDialog::reject() { Press(); }

// The guard and the timer stop let a click and the timeout answer only once.
void NoticeDialog::Press() {
    if (pressed_) return;
    pressed_ = true;
    timer_.stop();
    services_.Sound(ClickSoundNumber);
    accept();
}

namespace {

NoticeDialog::Content Bill_content(BillDialog::Kind kind, const Table::UtilityBill& bill) {
    // Any kind other than Water gets the power picture, sound and delay.
    const bool water = kind == BillDialog::Kind::Water;
    NoticeDialog::Content c;
    c.title = QString::fromStdString(bill.heading);
    if (water)
        c.picture = [](QPainter& p, const QRectF& box) {
            Paint_vignette(p, box, QColor(190, 226, 250), QColor(236, 246, 252), Water_scene);
        };
    else
        c.picture = [](QPainter& p, const QRectF& box) {
            Paint_vignette(p, box, QColor(250, 210, 150), QColor(252, 238, 206), Power_scene);
        };
    // Each line gives its text, font, colour and gap above; the bill's text comes first, then the
    // rate, then the payment in bold red.
    c.lines = {
        {QString::fromStdString(bill.text), Sans(15), colours::Ink, 4},
        {QString::fromStdString(bill.rate_line), Sans(14), colours::InkSoft, 12},
        {QString::fromStdString(bill.payment_line), Sans(19, QFont::Bold), QColor(150, 30, 24), 8},
    };
    c.sound = water ? WaterSound : PowerSound;
    // The bill's computer flag decides whether OK presses itself.
    c.computer = bill.computer;
    c.computer_ms = water ? BillDialog::WaterComputerMs : BillDialog::PowerComputerMs;
    return c;
}

NoticeDialog::Content Trip_content(const Table::VacationTrip& trip) {
    NoticeDialog::Content c;
    c.title = QString::fromStdString(trip.heading);
    c.picture = [](QPainter& p, const QRectF& box) {
        Paint_vignette(p, box, QColor(150, 200, 245), QColor(225, 240, 250), Vacation_scene);
    };
    // The trip's text and, 14 px below it, its cost in bold red.
    c.lines = {
        {QString::fromStdString(trip.text), Sans(15), colours::Ink, 4},
        {QString::fromStdString(trip.cost_line), Sans(19, QFont::Bold), QColor(150, 30, 24), 14},
    };
    c.sound = VacationSound;
    c.computer = trip.computer;
    c.computer_ms = BillDialog::VacationComputerMs;
    return c;
}

}  // namespace

BillDialog::BillDialog(Services& services, Kind kind, const Table::UtilityBill& bill, QWidget* parent)
    : NoticeDialog(services, Bill_content(kind, bill), parent), kind_(kind) {
    Set_help_page(this, "squares.html#utilities");
}

BillDialog::BillDialog(Services& services, const Table::VacationTrip& trip, QWidget* parent)
    : NoticeDialog(services, Trip_content(trip), parent), kind_(Kind::Vacation) {
    Set_help_page(this, "squares.html#vacation");
}

}  // namespace vm::gui
