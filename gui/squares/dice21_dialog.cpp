/*
 * Draws the dice game 21 and runs each step of it with the engine through nested event loops. Ask
 * and Play_cup each block in Wait until something settles the step. For Ask, a button, the cup, a
 * key or the DatorAI timer calls Answer; for Play_cup, the last animation tick sets answered_
 * itself. Either way the loop is quit. Dice21Cup only paints the frame, face and landed state that
 * Show_tick hands it as it walks the throw's ticks on a single-shot timer. Hiding or destroying
 * the window ends any pending wait as a stop.
 */
#include "squares/dice21_dialog.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <algorithm>

#include "app/services.h"
#include "app/time_scale.h"
#include "engine.h"
#include "help/help.h"
#include "squares/bill_dialog.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int OpeningSound = 101;  // baccarat
constexpr int CupSoundBase = 97;   // 11 → 108 cupdic11, 12 → 109 cupdic12
constexpr int CupLeft = 24;
constexpr int CupTop = 54;
// The row of dice sits 14 px under the cup widget: 54 + 206 + 14 = 274.
constexpr double DiceTop = CupTop + Dice21Cup::CupHeight + 14;
constexpr double DieSize = 30;
// Places are 35 px apart, so 30 px dice leave a 5 px gap between them.
constexpr double DieStep = 35;
constexpr QRectF PlanPicture(352, 56, 92, 76);
constexpr double PlanLeft = 336;
constexpr double PlanRight = Dice21Dialog::Width - 26;
constexpr double PlanTop = 146;
constexpr double PlanRowHeight = 26;
// The buttons go 16 px under the last plan row, and the constructor derives the dialog's height
// from this.
constexpr int ButtonsTop = static_cast<int>(PlanTop + static_cast<int>(Dice21Rows) * PlanRowHeight) + 16;

// The pose of the cup in each frame of its strip: tilt in degrees (negative
// to the left, where the die is poured out) and lift in pixels.
struct Pose {
    double angle, lift;
};
// Indexed by the cup's frame. Frames 1 to 4 rock the cup while shaking, frames 6 to 11 tip it over
// to pour, and the last four bring it back upright.
constexpr std::array<Pose, 16> Poses = {{{0, 0},
                                         {-10, 6},
                                         {-18, 12},
                                         {10, 6},
                                         {18, 12},
                                         {0, -2},
                                         {-25, 10},
                                         {-45, 20},
                                         {-60, 30},
                                         {-75, 36},
                                         {-95, 40},
                                         {-108, 40},
                                         {-90, 36},
                                         {-65, 26},
                                         {-35, 12},
                                         {-8, 0}}};
// Below this frame a die that hasn't landed is drawn inside the mouth; a landed die is drawn on
// the table whatever the frame.
constexpr int PouredFrame = 9;  // from this frame on the die is out of the cup

const QColor RedMark(190, 24, 20);
const QColor PaleRedMark(226, 140, 134);

// The prize: a gold cup with 21 on it, coins at its foot.
void Prize_picture(QPainter& p, const QRectF& box) {
    // The drawing works in a 100 × 100 space scaled to the box, so it fits any box; save and
    // restore keep that transform from reaching the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    QLinearGradient gold(20, 0, 80, 0);
    gold.setColorAt(0, QColor(170, 110, 20));
    gold.setColorAt(0.4, QColor(255, 232, 140));
    gold.setColorAt(1, QColor(180, 120, 25));
    const QPen outline(QColor(90, 56, 10), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    // The handles are half-arcs on either side, drawn before the bowl so the bowl covers their
    // inner ends.
    p.drawArc(QRectF(12, 14, 22, 30), 90 * 16, 180 * 16);
    p.drawArc(QRectF(66, 14, 22, 30), -90 * 16, 180 * 16);
    p.setBrush(gold);
    QPainterPath bowl;
    bowl.moveTo(22, 10);
    bowl.lineTo(78, 10);
    bowl.cubicTo(78, 44, 66, 58, 50, 60);
    bowl.cubicTo(34, 58, 22, 44, 22, 10);
    p.drawPath(bowl);
    p.drawRect(QRectF(45, 60, 10, 14));
    p.drawRoundedRect(QRectF(32, 74, 36, 10), 3, 3);
    p.setPen(QColor(150, 30, 20));
    QFont f = Serif(24, QFont::Bold);
    // The pixel size is set explicitly so the number scales with the picture's 100-unit space.
    f.setPixelSize(24);
    p.setFont(f);
    p.drawText(QRectF(22, 12, 56, 34), Qt::AlignCenter, QStringLiteral("21"));
    for (int i = 0; i < 3; ++i) art::Coin(p, QPointF(16 + i * 8, 90 - i * 2), 7, true);
    art::Coin(p, QPointF(84, 90), 7, true);
    p.restore();
}

}  // namespace

// ---- the cup ----

Dice21Cup::Dice21Cup(QWidget* parent) : QWidget(parent) {
    setFixedSize(CupWidth, CupHeight);
    setCursor(Qt::PointingHandCursor);
}

void Dice21Cup::set_player(const QString& name, int token, const QColor& colour) {
    name_ = name;
    token_ = token;
    colour_ = colour;
    update();
}

void Dice21Cup::mouseReleaseEvent(QMouseEvent* ev) {
    // Fires only when the left button is released inside the cup, so pressing and dragging off
    // cancels. A disabled cup gets no mouse events, which is how Ask and Play_cup keep it from
    // being clicked.
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint()) && on_click) on_click();
    ev->accept();
}

void Dice21Cup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    Paint_vignette(p, QRectF(rect()).adjusted(1, 1, -2, -3), QColor(40, 110, 70), QColor(20, 76, 46),
                   [this](QPainter& q, const QRectF& in) {
                       // The felt's rim and the player.
                       q.setPen(QPen(QColor(255, 255, 255, 40), 2));
                       q.setBrush(Qt::NoBrush);
                       q.drawRoundedRect(in.adjusted(8, 8, -8, -8), 10, 10);
                       // Token 0 draws no token, only the name.
                       if (token_) art::Token(q, QRectF(in.left() + 10, in.top() + 8, 26, 26), token_, colour_);
                       q.setPen(QColor(240, 230, 200));
                       q.setFont(Sans(13, QFont::Bold));
                       q.drawText(QRectF(in.left() + 42, in.top() + 8, in.width() - 52, 26),
                                  Qt::AlignLeft | Qt::AlignVCenter, name_);
                   });

    // Frames outside 0..15 are clamped so they can't index past the pose table.
    const Pose pose = Poses[static_cast<std::size_t>(std::clamp(frame_, 0, 15))];
    const QPointF pivot(150, 176);
    // The die on the table, after it has rolled out.
    if (face_ && landed_) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        // On the table each left step moves the die 6 px and each top step 1 px, so the throw's
        // shift spreads the dice out.
        p.drawEllipse(QRectF(44 + left_ * 6, 172 + top_, 40, 10));
        art::Die(p, QRectF(46 + left_ * 6, 140 + top_, 36, 36), face_);
    }
    // The cup's shadow, then the cup turned about the foot of its mouth side.
    const double shadow = 44 - pose.lift * 0.4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 55));
    // The shadow narrows as the cup rises: at lift 40 its half-width is 44 − 16 = 28 px.
    p.drawEllipse(QRectF(pivot.x() - shadow, pivot.y() - 6, 2 * shadow, 14));
    // Below, moving 60 px up, rotating, then moving 60 px back down puts the turning point 60 px
    // above the foot, between the mouth at −118 and the base near 0.
    p.save();
    // Turned about its middle, lifted off the table.
    p.translate(pivot.x(), pivot.y() - 60 - pose.lift);
    p.rotate(pose.angle);
    p.translate(0, 60);
    // The mouth is at the top of the cup's own coordinates, so the negative pouring angles swing
    // it to the left.
    const QRectF mouth(-42, -118, 84, 22);
    QPainterPath body;
    body.moveTo(mouth.left(), mouth.center().y());
    body.lineTo(-34, -6);
    body.quadTo(0, 6, 34, -6);
    body.lineTo(mouth.right(), mouth.center().y());
    body.closeSubpath();
    QLinearGradient leather(-42, 0, 42, 0);
    leather.setColorAt(0, QColor(70, 34, 18));
    leather.setColorAt(0.35, QColor(150, 84, 44));
    leather.setColorAt(1, QColor(60, 28, 14));
    p.setPen(QPen(QColor(30, 14, 6), 1.6));
    p.setBrush(leather);
    p.drawPath(body);
    // Brass bands.
    p.setPen(QPen(colours::BrassLight, 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-40, -112, 80, 18), 180 * 16, 180 * 16);
    p.drawArc(QRectF(-35, -22, 70, 18), 180 * 16, 180 * 16);
    // The mouth, and the die rattling in it while the cup is shaken.
    p.setPen(QPen(colours::BrassDark, 2));
    p.setBrush(QColor(28, 14, 8));
    p.drawEllipse(mouth);
    // The die in the mouth is clipped to the mouth's inner ellipse. Its shift is scaled down to 4
    // px per left step and 0.4 px per top step so it fits the small opening.
    if (face_ && frame_ < PouredFrame && !landed_) {
        p.save();
        QPainterPath inside;
        inside.addEllipse(mouth.adjusted(2, 2, -2, -2));
        p.setClipPath(inside);
        art::Die(p, QRectF(-11 + left_ * 4, mouth.top() + 1 + top_ * 0.4, 22, 22), face_);
        p.restore();
    }
    p.restore();
}

// ---- the dialog ----

Dice21Dialog::Dice21Dialog(Services& services, QWidget* parent)
    : SkinnedDialog(parent, QString::fromLatin1(Title), 40), services_(services) {
    Set_help_page(this, "squares.html#dice21");
    title_font_ = Serif(20, QFont::Bold);
    cup_ = new Dice21Cup(this);
    cup_->move(CupLeft, CupTop);
    cup_->on_click = [this] { Press_throw(); };
    throw_ = new PictureButton(QStringLiteral("Throw"), this);
    throw_->setObjectName(QStringLiteral("throw"));
    stop_ = new PictureButton(QStringLiteral("Stop"), this);
    stop_->setObjectName(QStringLiteral("stop"));
    throw_->setGeometry(Width / 2 - 140, ButtonsTop, 120, 36);
    stop_->setGeometry(Width / 2 + 20, ButtonsTop, 120, 36);
    QObject::connect(throw_, &QAbstractButton::clicked, this, [this] { Press_throw(); });
    QObject::connect(stop_, &QAbstractButton::clicked, this, [this] { Press_stop(); });
    // Everything stays disabled until Ask enables what the view allows.
    throw_->setEnabled(false);
    stop_->setEnabled(false);
    cup_->setEnabled(false);
    computer_.setSingleShot(true);
    QObject::connect(&computer_, &QTimer::timeout, this, [this] { Computer_act(); });
    // Each timeout moves to the next tick, and Show_tick restarts the timer with that tick's own
    // delay.
    tick_timer_.setSingleShot(true);
    tick_timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_timer_, &QTimer::timeout, this, [this] { Show_tick(tick_ + 1); });
    // The height follows the buttons: ButtonsTop plus a 36 px button plus a 22 px margin.
    setFixedSize(Width, ButtonsTop + 36 + 22);
}

Dice21Dialog::~Dice21Dialog() {
    // A wait still running in Ask or Play_cup is ended so its nested loop can return. Wait then
    // finds the dialog gone through its QPointer and touches no member.
    if (loop_) loop_->quit();
}

QString Dice21Dialog::total_text() const { return QString::fromStdString(view_.total_text); }

void Dice21Dialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    if (!opened_) {
        opened_ = true;
        // Only on the first show. Ask and Play_cup show the window again if it was hidden, and
        // that doesn't replay the sound.
        services_.Sound(OpeningSound);
    }
}

bool Dice21Dialog::Ask(const Dice21View& view) {
    view_ = view;
    dice_ = view.dice;
    // A fresh decision clears the last answer and the computer's two-step stop.
    answered_ = false;
    stop_armed_ = false;
    const Game& g = services_.engine.game;
    // The cup's name and token are only updated for seat numbers 1..Seats.
    if (view.seat >= 1 && view.seat <= Seats)
        cup_->set_player(QString::fromStdString(view.name), g.PlayerToken[view.seat],
                         Seat_colour(g.PlayerColour[view.seat]));
    // A computer seat never gets enabled controls; for a person, throwing also needs can_throw and
    // stopping needs can_stop.
    const bool person = !view.computer;
    throw_->setEnabled(person && view.can_throw);
    cup_->setEnabled(person && view.can_throw);
    stop_->setEnabled(person && view.can_stop);
    if (!isVisible()) show();
    // The computer's timer starts the DatorAI step. A person gets focus on throw when it is
    // allowed, otherwise on stop, so keys work at once.
    if (view.computer)
        computer_.start(Scaled_ms(view.decision_ms));
    else if (throw_->isEnabled())
        throw_->setFocus();
    else
        stop_->setFocus();
    update();
    // Wait returns false only when the dialog was destroyed while waiting. answer_ can't be read
    // then, so the caller's computer_throws is returned instead.
    if (!Wait()) return view.computer_throws;
    return answer_;
}

void Dice21Dialog::Computer_act() {
    // On the first timeout a throw decision is answered at once.
    if (!stop_armed_ && view_.computer_throws) {
        Answer(true);
        return;
    }
    // Press_stop refuses a disabled button, so stop has to be enabled before the second timeout
    // presses it.
    if (!stop_armed_) {
        // Stop is enabled first and pressed a little later.
        stop_armed_ = true;
        stop_->setEnabled(true);
        computer_.start(Scaled_ms(view_.stop_press_ms));
        return;
    }
    Press_stop();
}

void Dice21Dialog::Press_throw() {
    // Blocks a second answer and any throw while the button is disabled. That covers the cup and
    // keys too, for computer seats and during animation.
    if (answered_ || !throw_->isEnabled()) return;
    Answer(true);
}

void Dice21Dialog::Press_stop() {
    // closed_ makes stopping once-only for the window's life, and stopping the timer keeps a
    // pending computer step from firing afterwards.
    if (answered_ || closed_ || !stop_->isEnabled()) return;
    computer_.stop();
    closed_ = true;
    services_.Sound(ClickSoundNumber);
    // hide runs hideEvent, which answers false itself while answered_ is still false; the Answer
    // call after it sets the same values.
    hide();
    Answer(false);
}

void Dice21Dialog::Answer(bool throw_again) {
    // After a throw answer every control is off until the next Ask; a stop answer leaves the stop
    // button as it was.
    answered_ = true;
    answer_ = throw_again;
    computer_.stop();
    throw_->setEnabled(false);
    cup_->setEnabled(false);
    if (throw_again) stop_->setEnabled(false);
    // Quitting only matters while Ask or Play_cup is blocked in Wait; an answer given before
    // waiting is caught by Wait's answered_ check.
    if (loop_) loop_->quit();
}

bool Dice21Dialog::Wait() {
    if (answered_) return true;
    // The dialog can be deleted while the nested loop runs. QPointer detects this, and then loop_
    // is not written because the object no longer exists.
    QPointer<Dice21Dialog> self(this);
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!self) return false;
    loop_ = nullptr;
    return true;
}

void Dice21Dialog::Play_cup(const Dice21Throw& t) {
    // Copied so the ticks stay available while the timer walks through them.
    throw_playing_ = t;
    throw_->setEnabled(false);
    cup_->setEnabled(false);
    stop_->setEnabled(false);
    // Face 0 and not landed clear the last throw's die from the cup before the new one appears.
    cup_->set_landed(false);
    cup_->set_face(0, 0, 0);
    if (!isVisible()) show();
    services_.Sound(CupSoundBase + t.sound);
    // answered_ doubles as the animation's done flag: Show_tick sets it after the last tick, and
    // Wait returns then.
    answered_ = false;
    Show_tick(0);
    Wait();
}

void Dice21Dialog::Show_tick(int n) {
    // After tick Dice21CupFrameCount − 1 has waited out its delay, the timeout calls this with n
    // equal to the count, which ends the throw. The place is clamped to 0..Dice21Places − 1 so it
    // can't write outside the row.
    if (n >= Dice21CupFrameCount) {
        // The last tick's time has run: the die goes into its place in the row.
        dice_[static_cast<std::size_t>(std::clamp(throw_playing_.place, 0, Dice21Places - 1))] = throw_playing_.die;
        update();
        answered_ = true;
        if (loop_) loop_->quit();
        return;
    }
    tick_ = n;
    const Dice21CupTick& tick = throw_playing_.ticks[static_cast<std::size_t>(n)];
    cup_->set_frame(tick.cup);
    // A tick with face 0 keeps the last face and shift. Only the tick equal to the last entry of
    // Dice21FaceTicks marks the die as landed.
    if (tick.face) {
        cup_->set_face(tick.face, tick.left, tick.top);
        cup_->set_landed(n == Dice21FaceTicks.back());
    }
    // Each tick's own delay, scaled, is waited out after that tick is shown.
    tick_timer_.start(Scaled_ms(tick.delay_ms));
}

void Dice21Dialog::keyPressEvent(QKeyEvent* ev) {
    const int key = ev->key();
    // For a computer seat the four keys are swallowed, so nobody can press or close for it.
    if (view_.computer) {
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ev->accept();
            return;
        }
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && throw_->isEnabled()) {
        // Enter and Return throw rather than stop when both are allowed; Escape only ever stops.
        Press_throw();
        ev->accept();
        return;
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && stop_->isEnabled()) {
        Press_stop();
        ev->accept();
        return;
    } else if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // Keys left over here, such as space while only stop is allowed, are swallowed so the base
        // dialog doesn't act on them.
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

// Closing is the stop button's alone.
void Dice21Dialog::reject() {
    // For a person this acts as stop and does nothing while stop is disabled; a computer seat
    // ignores it.
    if (!view_.computer) Press_stop();
}

// Hidden from outside (the program ending): the waiting call returns as stopped.
void Dice21Dialog::hideEvent(QHideEvent* ev) {
    SkinnedDialog::hideEvent(ev);
    // Acts only during a pending, unanswered wait. Stopping both timers keeps a tick or a computer
    // step from running after the window has gone.
    if (!loop_ || answered_) return;
    tick_timer_.stop();
    computer_.stop();
    closed_ = true;
    Answer(false);
}

void Dice21Dialog::paint_content(QPainter& p) {
    // The row of dice and the total.
    for (int i = 0; i < Dice21Places; ++i) {
        const QRectF place(CupLeft + i * DieStep, DiceTop, DieSize, DieSize);
        const int face = dice_[static_cast<std::size_t>(i)];
        // Places still at 0 are drawn as dashed empty slots.
        if (face) {
            art::Die(p, place, face);
        } else {
            p.setPen(QPen(QColor(170, 140, 90, 150), 1, Qt::DashLine));
            p.setBrush(QColor(255, 255, 255, 50));
            p.drawRoundedRect(place, 5, 5);
        }
    }
    p.setPen(colours::Ink);
    p.setFont(Sans(22, QFont::Bold));
    // The total follows the last place at x = 24 + Dice21Places × 35.
    p.drawText(QRectF(CupLeft + Dice21Places * DieStep, DiceTop - 4, 80, DieSize + 8), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("= ") + total_text());

    // The prize plan beside its picture.
    Paint_vignette(p, PlanPicture, QColor(250, 240, 210), QColor(236, 218, 170), Prize_picture);
    p.setPen(colours::Ink);
    p.setFont(Serif(22, QFont::Bold));
    p.drawText(
        QRectF(PlanPicture.right() + 14, PlanPicture.top(), PlanRight - PlanPicture.right() - 14, PlanPicture.height()),
        Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(view_.plan_heading));
    for (int row = 0; row < Dice21Rows; ++row) {
        const Dice21PlanRow& r = view_.plan[static_cast<std::size_t>(row)];
        const QRectF line(PlanLeft, PlanTop + row * PlanRowHeight, PlanRight - PlanLeft, PlanRowHeight - 2);
        QColor ink = QColor(20, 16, 12);
        // A red row gets a tinted band and bold red text, a pale red row gets only pale red text,
        // and other even rows get a faint stripe.
        if (r.mark == PlanMark::Red) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 214, 206));
            p.drawRoundedRect(line, 4, 4);
            ink = RedMark;
        } else if (r.mark == PlanMark::PaleRed) {
            ink = PaleRedMark;
        } else if (row % 2 == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawRoundedRect(line, 4, 4);
        }
        p.setPen(ink);
        p.setFont(Sans(15, r.mark == PlanMark::Red ? QFont::Bold : QFont::Normal));
        p.drawText(line.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(r.total));
        // Only the over-21 row's amount is a fine and is shown with −. Others get +, and an empty
        // amount draws nothing.
        const bool fine = row == RowOver21;
        const QString amount = r.amount.empty() ? QString() : QString::fromStdString((fine ? "-" : "+") + r.amount);
        p.drawText(line.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, amount);
    }
}

}  // namespace vm::gui
