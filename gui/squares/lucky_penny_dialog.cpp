/*
 * Runs the lucky penny square: the player picks one of three coins, the coins spin, and the lucky
 * one is revealed. Choose calls the pick callback once for the result, puts the player's token on
 * the chosen coin and starts a single-shot spin timer. Spin_tick turns every coin, shortens the
 * next delay, and at the end reveals the coins and enables OK. For a computer seat, one timer
 * first picks penny_.coin and later presses OK. Press_ok accepts only once, and every way of
 * closing goes through it.
 */
#include "squares/lucky_penny_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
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

constexpr int LuckSound = 116;  // luckcoin
constexpr double Turns = 3;     // whole turns of a spin
constexpr QRectF PromptBox(30, 54, LuckyPennyDialog::Width - 60, 26);
constexpr int CoinsTop = 90;
constexpr QRectF ResultBox(24, 206, LuckyPennyDialog::Width - 48, 48);
constexpr int OkTop = 264;

}  // namespace

// ---- a coin ----

PennyCoin::PennyCoin(int number, QWidget* parent) : QWidget(parent), number_(number) {
    setFixedSize(Size, Size);
    setCursor(Qt::PointingHandCursor);
}

void PennyCoin::mouseReleaseEvent(QMouseEvent* ev) {
    // Reports this coin's number, 1..3. A disabled coin gets no mouse events, so a computer seat's
    // coins, and all coins after a pick, can't be clicked.
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint()) && on_click) on_click(number_);
    ev->accept();
}

void PennyCoin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPointF c(Size / 2.0, Size / 2.0);
    const double r = Size / 2.0 - 8;
    // A revealed coin that isn't lucky is faded; the lucky one gets a glow instead.
    if (revealed_ && !lucky_) p.setOpacity(0.55);

    if (revealed_ && lucky_) {  // a glow behind the lucky coin
        QRadialGradient glow(c, Size / 2.0);
        glow.setColorAt(0.78, QColor(255, 214, 80, 255));
        glow.setColorAt(1, QColor(255, 230, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, Size / 2.0, Size / 2.0);
    }
    // Shadow on the table.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The cosine of the turn gives the coin's apparent width as it spins: turn 0.25 gives 0 (edge
    // on), 0.5 gives −1 (back side), and whole turns give 1.
    const double squeeze = std::cos(turn_ * 2 * M_PI);
    // Kept to at least 8% of the radius so the coin never shrinks to a line.
    const double w = std::max(std::abs(squeeze), 0.08) * r;
    p.drawEllipse(QPointF(c.x() + 3, c.y() + 4), w, r);

    p.save();
    p.translate(c);
    p.scale(std::max(std::abs(squeeze), 0.08), 1.0);
    // A negative width means the back faces out, and the back is drawn as a star.
    const bool back = squeeze < 0;
    QRadialGradient gold(QPointF(-r * 0.35, -r * 0.35), r * 1.6);
    // The highlight is brighter while the coin can be clicked, once it is revealed, or when it
    // carries a token.
    gold.setColorAt(0, isEnabled() || revealed_ || token_ ? QColor(255, 238, 160) : QColor(240, 225, 170));
    gold.setColorAt(0.6, QColor(226, 172, 52));
    gold.setColorAt(1, QColor(150, 96, 20));
    p.setPen(QPen(QColor(110, 70, 10), 2.4));
    p.setBrush(gold);
    p.drawEllipse(QPointF(0, 0), r, r);
    p.setPen(QPen(QColor(160, 110, 25), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), r * 0.82, r * 0.82);
    // A ring of beads.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 120, 30));
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12;
        p.drawEllipse(QPointF(std::cos(a) * r * 0.91, std::sin(a) * r * 0.91), 1.3, 1.3);
    }
    const QRectF face(-r * 0.62, -r * 0.62, r * 1.24, r * 1.24);
    // While spinning, the back wins over everything. After whole turns the coin rests front up and
    // shows its face.
    if (back) {
        art::Star(p, QPointF(0, 0), r * 0.5, true);
    } else if (revealed_ && lucky_ && token_) {
        // The winner's coin: its token under a small clover.
        art::Event_icon(p, QRectF(-r * 0.3, -r * 0.7, r * 0.6, r * 0.6), art::Event::LuckyEvent);
        art::Token_figure(p, QRectF(-r * 0.42, -r * 0.18, r * 0.84, r * 0.84), token_);
    } else if (revealed_ && lucky_) {
        art::Event_icon(p, face.adjusted(r * 0.08, r * 0.08, -r * 0.08, -r * 0.08), art::Event::LuckyEvent);
    } else if (token_) {
        art::Token_figure(p, face.adjusted(r * 0.1, r * 0.1, -r * 0.1, -r * 0.1), token_);
    } else {
        // The city's initial, embossed.
        QFont f = Serif(r * 1.05, QFont::Bold);
        p.setFont(f);
        p.setPen(QColor(255, 246, 200, 160));
        p.drawText(face.translated(-1, -1), Qt::AlignCenter, QStringLiteral("V"));
        p.setPen(QColor(140, 92, 18));
        p.drawText(face, Qt::AlignCenter, QStringLiteral("V"));
    }
    p.restore();
}

// ---- the dialog ----

LuckyPennyDialog::LuckyPennyDialog(Services& services, const Table::LuckyPenny& penny, Pick pick, QWidget* parent)
    : SkinnedDialog(parent, QString::fromStdString(penny.heading), 40),
      services_(services),
      penny_(penny),
      pick_(std::move(pick)) {
    Set_help_page(this, "squares.html#luckypenny");
    title_font_ = Serif(21, QFont::Bold);
    // Three coins share the width with four equal gaps: one at each side and two between them.
    const int gap = (Width - 3 * PennyCoin::Size) / 4;
    for (int i = 0; i < 3; ++i) {
        auto* coin = new PennyCoin(i + 1, this);
        coin->move(gap + i * (PennyCoin::Size + gap), CoinsTop);
        coin->on_click = [this](int n) { Choose(n); };
        // Coins are clickable only for a person.
        coin->setEnabled(!penny_.computer);
        coins_[static_cast<std::size_t>(i)] = coin;
    }
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setGeometry((Width - 110) / 2, OkTop, 110, 36);
    ok_->setEnabled(false);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });
    spin_.setSingleShot(true);
    spin_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&spin_, &QTimer::timeout, this, [this] { Spin_tick(); });
    computer_.setSingleShot(true);
    // One timer serves both steps of a computer seat: before a pick it chooses the engine's coin,
    // after the spin it presses OK.
    QObject::connect(&computer_, &QTimer::timeout, this, [this] {
        if (!picked_)
            Choose(penny_.coin);
        else
            Press_ok();
    });
    setFixedSize(Width, OkTop + 36 + 22);
}

void LuckyPennyDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // The guards keep a repeated show from restarting the timer or picking again.
    if (penny_.computer && !picked_ && !computer_.isActive()) computer_.start(Scaled_ms(ComputerPickMs));
}

void LuckyPennyDialog::Choose(int coin) {
    // Once-only and only for 1..3, so the pick callback decides the result exactly once.
    if (picked_ || coin < 1 || coin > 3) return;
    picked_ = true;
    computer_.stop();
    result_ = pick_(coin);
    for (PennyCoin* c : coins_) c->setEnabled(false);
    // The token goes on the coin the result names when that is 1..3, otherwise on the coin
    // clicked.
    this->coin(result_.chosen >= 1 && result_.chosen <= 3 ? result_.chosen : coin)->set_token(penny_.token);
    ticks_ = 0;
    spin_.start(Scaled_ms(FirstSpinMs));
}

void LuckyPennyDialog::Spin_tick() {
    ++ticks_;
    // The turn grows by Turns / SpinTicks each tick, so after the last tick it is exactly 3 whole
    // turns and every coin faces front.
    for (PennyCoin* c : coins_) c->set_turn(Turns * ticks_ / SpinTicks);
    if (ticks_ < SpinTicks) {
        // The first delay is FirstSpinMs, and each later one is SpinStepMs shorter than the one
        // before.
        spin_.start(Scaled_ms(FirstSpinMs - ticks_ * SpinStepMs));
        return;
    }
    // The coins have stopped: the result.
    shown_ = true;
    // Each coin is revealed, told whether its number matches result_.lucky.
    for (PennyCoin* c : coins_) c->set_revealed(c->number() == result_.lucky);
    // The luck sound plays only on a win.
    if (result_.won) services_.Sound(LuckSound);
    ok_->setEnabled(true);
    ok_->setFocus();
    if (penny_.computer) computer_.start(Scaled_ms(ComputerOkMs));
    update();
}

void LuckyPennyDialog::Press_ok() {
    // Once-only, and only after the spin has enabled OK, so a key or a close before the result
    // does nothing.
    if (pressed_ || !ok_->isEnabled()) return;
    pressed_ = true;
    computer_.stop();
    services_.Sound(ClickSoundNumber);
    accept();
}

void LuckyPennyDialog::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // All four keys press OK, which still does nothing until the result is shown.
            Press_ok();
            ev->accept();
            return;
        default:
            SkinnedDialog::keyPressEvent(ev);
    }
}

// Closing is OK's alone: the coins stay until one has been chosen.
void LuckyPennyDialog::reject() { Press_ok(); }

void LuckyPennyDialog::paint_content(QPainter& p) {
    p.setFont(Sans(16, QFont::Bold));
    p.setPen(colours::Ink);
    p.drawText(PromptBox, Qt::AlignCenter, QString::fromStdString(penny_.text));
    // The result appears only once the spin has ended, in green on a win.
    if (!shown_) return;
    p.setFont(Sans(17, QFont::Bold));
    p.setPen(result_.won ? QColor(30, 110, 40) : colours::InkSoft);
    p.drawText(ResultBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromStdString(result_.text));
}

}  // namespace vm::gui
