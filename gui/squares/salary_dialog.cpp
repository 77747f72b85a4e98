/*
 * Runs the salary negotiation through four steps held in step_: Odds, Negotiate, Ok, Done.
 * OddsSlider keeps the chosen odds snapped to one of four notches (20, 40, 60, 80). Negotiate_now
 * calls the engine's negotiate function exactly once with the slider's odds, shows the outcome and
 * enables OK. A human drives the steps with the slider, buttons and keys. For a computer seat,
 * timer_ fires Computer_step at each step, which sets the odds, negotiates and presses OK in turn.
 */
#include "squares/salary_dialog.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "squares/bill_dialog.h"
#include "squares/events.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int RaiseSound = 122;  // swluck
// Fixed layout rectangles and positions in window pixels.
constexpr QRectF PictureBox(24, 56, 172, 116);
constexpr int SliderLeft = 222;
constexpr int SliderTop = 64;
constexpr QRectF OddsLineBox(206, 118, 254, 44);
constexpr QRectF OutcomeBox(30, 186, SalaryDialog::Width - 60, 46);
constexpr int ButtonsTop = 300;

// Rounds odds to the nearest multiple of 20 and clamps the result to notch 1..4. Examples: 30 → 2,
// 29 → 1, 0 → 1, 100 → 4.
int Position_of(int odds) { return std::clamp((odds + 10) / 20, 1, 4); }

// A pay envelope and a growing pile of coins.
void Salary_scene(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 200.0, box.height() / 120.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 150, 90, 90));
    p.drawRect(QRectF(0, 100, 200, 20));
    art::Event_icon(p, QRectF(14, 14, 100, 92), art::Event::SalaryChange);
    // Three stacks of 2, 4 and 6 coins, 24 units apart, each coin 7 units above the one below.
    for (int stack = 0; stack < 3; ++stack)
        for (int i = 0; i < 2 + stack * 2; ++i) {
            p.setPen(QPen(QColor(110, 70, 10), 1.2));
            // Each coin gets its own gradient at its own height, so every coin is shaded top to
            // bottom.
            QLinearGradient g(0, 96 - i * 7, 0, 106 - i * 7);
            g.setColorAt(0, QColor(255, 236, 150));
            g.setColorAt(1, QColor(190, 130, 30));
            p.setBrush(g);
            p.drawEllipse(QRectF(124 + stack * 24, 96 - i * 7, 22, 9));
        }
    p.restore();
}

}  // namespace

// ---- the slider ----

OddsSlider::OddsSlider(QWidget* parent) : QWidget(parent) {
    setFixedSize(SliderWidth, SliderHeight);
    setCursor(Qt::PointingHandCursor);
}

// Notch x positions: 42, 92, 142, 192.
int OddsSlider::Notch_x(int odds) { return 42 + (Position_of(odds) - 1) * 50; }

void OddsSlider::set_odds(int odds) {
    // Snaps the value to a notch. An unchanged value returns before on_change, so the callback
    // fires only on a real change.
    odds = Position_of(odds) * 20;
    if (odds == odds_) return;
    odds_ = odds;
    update();
    if (on_change) on_change(odds_);
}

void OddsSlider::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton) return;
    // Salary_odds_for_click turns the click's x into odds, and set_odds then snaps them to a
    // notch.
    set_odds(Salary_odds_for_click(static_cast<int>(ev->position().x())));
    ev->accept();
}

void OddsSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    // The groove and its notches.
    const QRectF groove(Notch_x(20) - 8, 13, Notch_x(80) - Notch_x(20) + 16, 8);
    p.setPen(QPen(colours::BrassDark, 1));
    QLinearGradient g(groove.topLeft(), groove.bottomLeft());
    g.setColorAt(0, QColor(120, 90, 50));
    g.setColorAt(1, QColor(200, 170, 110));
    p.setBrush(g);
    p.drawRoundedRect(groove, 4, 4);
    p.setFont(Sans(12, QFont::Bold));
    for (int odds = 20; odds <= 80; odds += 20) {
        const int x = Notch_x(odds);
        p.setPen(QPen(colours::InkSoft, 1.2));
        p.drawLine(QPointF(x, 24), QPointF(x, 29));
        // The current notch's label is in full ink, the others soft.
        p.setPen(odds == odds_ ? colours::Ink : colours::InkSoft);
        p.drawText(QRectF(x - 22, 29, 44, 16), Qt::AlignCenter, QString::number(odds) + QLatin1Char('%'));
    }
    // The knob.
    const double x = Notch_x(odds_);
    QPainterPath knob;
    // A five-sided knob whose point reaches y 27, over the notch ticks drawn from 24 to 29.
    knob.moveTo(x - 8, 5);
    knob.lineTo(x + 8, 5);
    knob.lineTo(x + 8, 20);
    knob.lineTo(x, 27);
    knob.lineTo(x - 8, 20);
    knob.closeSubpath();
    QLinearGradient kg(x - 8, 0, x + 8, 0);
    kg.setColorAt(0, on ? colours::BrassLight : QColor(226, 218, 198));
    kg.setColorAt(1, on ? colours::BrassDark : QColor(176, 164, 140));
    p.setPen(QPen(on ? colours::Mahogany : QColor(140, 130, 115), 1.2));
    p.setBrush(kg);
    p.drawPath(knob);
}

// ---- the dialog ----

SalaryDialog::SalaryDialog(Services& services, const Table::SalaryTalks& talks, Negotiate negotiate, QWidget* parent)
    : SkinnedDialog(parent, QString::fromStdString(talks.heading), 40),
      services_(services),
      talks_(talks),
      negotiate_fn_(std::move(negotiate)) {
    Set_help_page(this, "squares.html#salary");
    title_font_ = Serif(20, QFont::Bold);
    slider_ = new OddsSlider(this);
    slider_->move(SliderLeft, SliderTop);
    // A computer seat first shows start_odds and moves to talks_.odds in its first step. A human
    // starts at talks_.odds. on_change is set only afterwards, so this first set does not call
    // update.
    slider_->set_odds(talks_.computer ? talks_.start_odds : talks_.odds);
    // Repaints so the odds line follows the slider.
    slider_->on_change = [this](int) { update(); };
    negotiate_ = new PictureButton(QStringLiteral("Negotiate"), this);
    negotiate_->setObjectName(QStringLiteral("negotiate"));
    negotiate_->setGeometry(Width / 2 - 140, ButtonsTop, 150, 36);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setGeometry(Width / 2 + 26, ButtonsTop, 110, 36);
    // OK stays disabled until the negotiation. reject goes to Press_ok, which refuses while OK is
    // disabled.
    ok_->setEnabled(false);
    QObject::connect(negotiate_, &QAbstractButton::clicked, this, [this] { Negotiate_now(); });
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });
    // A computer seat gets no controls; timer_ drives it.
    if (talks_.computer) {
        slider_->setEnabled(false);
        negotiate_->setEnabled(false);
    }
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Computer_step(); });
    // The window height is the buttons' height plus a 22-pixel margin below them.
    setFixedSize(Width, ButtonsTop + 36 + 22);
}

QString SalaryDialog::odds_line() const {
    // The slider's notch 1..4 picks odds_lines[0..3].
    return QString::fromStdString(talks_.odds_lines[static_cast<std::size_t>(Position_of(slider_->odds()) - 1)]);
}

void SalaryDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // The timer starts only while still at the odds step and not already running, so showing the
    // window again does not restart it.
    if (talks_.computer && step_ == Step::Odds && !timer_.isActive()) timer_.start(Scaled_ms(ComputerOddsMs));
    if (negotiate_->isEnabled()) negotiate_->setFocus();
}

void SalaryDialog::Computer_step() {
    switch (step_) {
        case Step::Odds:
            // First computer step: move to the engine's odds, then negotiate after
            // ComputerNegotiateMs.
            slider_->set_odds(talks_.odds);
            step_ = Step::Negotiate;
            timer_.start(Scaled_ms(ComputerNegotiateMs));
            break;
        case Step::Negotiate:
            Negotiate_now();
            break;
        case Step::Ok:
            Press_ok();
            break;
        case Step::Done:
            break;
    }
}

void SalaryDialog::Negotiate_now() {
    // Guards against a second engine call from the button, the keys and the timer.
    if (negotiated_) return;
    negotiated_ = true;
    timer_.stop();
    // The engine may return different odds from the ones asked for; the slider is moved to show
    // them.
    outcome_ = negotiate_fn_(slider_->odds());
    slider_->set_odds(outcome_.odds);
    services_.Sound(outcome_.granted ? RaiseSound : ClickSoundNumber);
    slider_->setEnabled(false);
    negotiate_->setEnabled(false);
    ok_->setEnabled(true);
    ok_->setFocus();
    step_ = Step::Ok;
    // A computer seat presses OK after ComputerOkMs.
    if (talks_.computer) timer_.start(Scaled_ms(ComputerOkMs));
    update();
}

void SalaryDialog::Press_ok() {
    // Acts only once, and never before the negotiation.
    if (pressed_ || !ok_->isEnabled()) return;
    pressed_ = true;
    step_ = Step::Done;
    timer_.stop();
    services_.Sound(ClickSoundNumber);
    accept();
}

void SalaryDialog::keyPressEvent(QKeyEvent* ev) {
    const int key = ev->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Enter-like keys negotiate while Negotiate is enabled, otherwise they press OK if it is
    // enabled. Enter-like keys and Escape are swallowed when both buttons are disabled; every
    // other key goes to the base dialog.
    if (enter && negotiate_->isEnabled()) {
        Negotiate_now();
    } else if ((enter || key == Qt::Key_Escape) && ok_->isEnabled()) {
        Press_ok();
    } else if (!enter && key != Qt::Key_Escape) {
        SkinnedDialog::keyPressEvent(ev);
        return;
    }
    ev->accept();
}

// Closing is OK's alone; before the negotiation nothing closes the window.
void SalaryDialog::reject() { Press_ok(); }

void SalaryDialog::paint_content(QPainter& p) {
    Paint_vignette(p, PictureBox, QColor(214, 236, 200), QColor(244, 248, 232), Salary_scene);
    p.setPen(colours::Ink);
    p.setFont(Sans(14));
    p.drawText(OddsLineBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, odds_line());
    // The outcome is drawn only after the negotiation.
    if (!negotiated_) return;

    // The outcome: its headline, and for a raise the increase and the new salary.
    p.setFont(Sans(16, QFont::Bold));
    p.setPen(outcome_.granted ? QColor(30, 110, 40) : QColor(160, 30, 24));
    const QString headline = QString::fromStdString(outcome_.headline);
    p.drawText(OutcomeBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, headline);
    if (!outcome_.granted) return;
    // Measures the wrapped headline so the two figure rows start 14 pixels below its last line.
    const QRectF used = p.boundingRect(OutcomeBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, headline);
    const double y = used.bottom() + 14;
    const double mid = Width / 2.0;
    p.setFont(Sans(14));
    p.setPen(colours::InkSoft);
    // Captions are right-aligned in the left half and values left-aligned from the middle, in two
    // rows 26 pixels apart.
    p.drawText(QRectF(30, y, mid - 40, 22), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(outcome_.increase_caption));
    p.drawText(QRectF(30, y + 26, mid - 40, 22), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(outcome_.salary_caption));
    p.setFont(Sans(15, QFont::Bold));
    p.setPen(colours::Ink);
    p.drawText(QRectF(mid, y, Width / 2.0 - 30, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(outcome_.increase));
    p.drawText(QRectF(mid, y + 26, Width / 2.0 - 30, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(outcome_.salary));
}

}  // namespace vm::gui
