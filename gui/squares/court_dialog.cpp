/*
 * Runs a court hearing in two stages: first the accusation with the Confess and Bribe offers, then
 * the verdict with OK. Plead passes the chosen plea to the judge callback, hides the offers, sizes
 * the verdict label to its text, shows OK below it and grows the window to fit. Press_ok accepts
 * the window only after a verdict. One single-shot timer serves a computer seat twice: once shown,
 * it pleads the hearing's own plea; once judged, it presses OK. judged_ and pressed_ let each
 * stage run only once.
 */
#include "squares/court_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int Width = 480;
constexpr int VerdictTop = 166;
constexpr int CourtSound = 107;

// The "judge" picture: the judge's gavel over its sound block, in a box of
// 100 × 100 units.
void Gavel(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 100 × 100 unit box onto `box`, so all later coordinates are units; the 104 px box
    // drawn by paint_content gives a scale of 1.04.
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    const QColor outline(40, 26, 14);
    // The sound block.
    p.setPen(QPen(outline, 1.8));
    QLinearGradient side(0, 80, 0, 94);
    side.setColorAt(0, QColor(118, 70, 32));
    side.setColorAt(1, QColor(70, 40, 16));
    p.setBrush(side);
    p.drawRoundedRect(QRectF(18, 78, 64, 16), 6, 6);
    QRadialGradient top(44, 76, 34);
    top.setColorAt(0, QColor(176, 112, 58));
    top.setColorAt(1, QColor(120, 72, 34));
    p.setBrush(top);
    p.drawEllipse(QRectF(18, 70, 64, 16));
    // The strike.
    p.setPen(QPen(QColor(120, 84, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 70), QPointF(14, 66));
    p.drawLine(QPointF(27, 63), QPointF(20, 56));
    p.drawLine(QPointF(70, 68), QPointF(80, 64));
    // The gavel striking the block: the head upright, the handle rising to the right.
    p.translate(34, 46);
    p.rotate(-24);
    QLinearGradient handle(0, -4, 0, 4);
    handle.setColorAt(0, QColor(170, 108, 52));
    handle.setColorAt(1, QColor(96, 56, 22));
    p.setPen(QPen(outline, 1.8));
    p.setBrush(handle);
    p.drawRoundedRect(QRectF(10, -4, 58, 8), 3, 3);
    QLinearGradient head(-14, 0, 14, 0);
    head.setColorAt(0, QColor(190, 126, 64));
    head.setColorAt(0.5, QColor(140, 84, 38));
    head.setColorAt(1, QColor(86, 48, 20));
    p.setBrush(head);
    p.drawRoundedRect(QRectF(-13, -28, 26, 56), 6, 6);
    QLinearGradient band(-15, 0, 15, 0);
    band.setColorAt(0, QColor(255, 236, 150));
    band.setColorAt(1, QColor(170, 116, 30));
    p.setBrush(band);
    p.drawRect(QRectF(-14, -22, 28, 6));
    p.drawRect(QRectF(-14, 16, 28, 6));
    p.restore();
}

// Plain text format keeps the hearing's strings from being read as rich text; each label is
// centred and wraps.
QLabel* Text_label(QWidget* parent, const char* name, const std::string& text, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: rgb(89,51,9); background: transparent;"));
    l->setText(QString::fromStdString(text));
    return l;
}

}  // namespace

CourtDialog::CourtDialog(Services& services, const Table::CourtHearing& hearing, Judge judge, QWidget* parent)
    : SkinnedDialog(parent, QString::fromStdString(hearing.heading), 40), services_(services), hearing_(hearing),
      judge_(std::move(judge)) {
    Set_help_page(this, "squares.html#court");
    title_font_ = Serif(21, QFont::Bold);
    accusation_ = Text_label(this, "lblAnklagelse", hearing.accusation, Sans(16, QFont::Bold));
    accusation_->setGeometry(136, 54, Width - 160, 100);
    // The verdict label starts empty and hidden; Plead fills, sizes and shows it.
    verdict_label_ = Text_label(this, "lblDom", std::string(), Sans(14));
    verdict_label_->hide();

    confess_ = new PictureButton(QStringLiteral("Confess"), this);
    confess_->setObjectName(QStringLiteral("confess"));
    bribe_ = new PictureButton(QStringLiteral("Bribe the judge"), this);
    bribe_->setObjectName(QStringLiteral("bribe"));
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->hide();
    // The offers take no focus: the space bar presses only OK.
    confess_->setFocusPolicy(Qt::NoFocus);
    bribe_->setFocusPolicy(Qt::NoFocus);
    // The offers sit where the verdict later goes, so the first window is 166 + 4 + 34 + 22 = 226
    // px tall.
    const int buttons_y = VerdictTop + 4;
    confess_->setGeometry(Width / 2 - 160, buttons_y, 150, 34);
    bribe_->setGeometry(Width / 2 + 10, buttons_y, 150, 34);
    setFixedSize(Width, buttons_y + 34 + 22);
    QObject::connect(confess_, &QAbstractButton::clicked, this, [this] { Plead(Table::CourtPlea::Confess); });
    QObject::connect(bribe_, &QAbstractButton::clicked, this, [this] { Plead(Table::CourtPlea::Bribe); });
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });

    computer_.setSingleShot(true);
    // One timer serves both stages: before the verdict it pleads the hearing's plea, after it
    // presses OK.
    QObject::connect(&computer_, &QTimer::timeout, this, [this] {
        if (!judged_) Plead(hearing_.plea);
        else Press_ok();
    });
}

void CourtDialog::paint_content(QPainter& p) {
    Gavel(p, QRectF(22, 52, 104, 104));
    if (judged_) {
        p.setPen(QPen(QColor(170, 135, 70, 160), 1));
        p.drawLine(QPointF(34, VerdictTop - 6), QPointF(Width - 34, VerdictTop - 6));
    }
}

void CourtDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    services_.Sound(CourtSound);
    if (hearing_.computer) computer_.start(Scaled_ms(PleaMs));
}

void CourtDialog::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys are swallowed before the verdict too, so they never press an offer; the
        // offers answer only to the mouse or the timer.
        if (judged_) Press_ok();
        ev->accept();
        return;
    default:
        SkinnedDialog::keyPressEvent(ev);
    }
}

void CourtDialog::Plead(Table::CourtPlea plea) {
    if (judged_) return;
    judged_ = true;
    computer_.stop();
    services_.Sound(ClickSoundNumber);
    verdict_ = judge_(plea);
    confess_->hide();
    bribe_->hide();

    verdict_label_->setText(QString::fromStdString(verdict_.text));
    const int w = Width - 56;
    // The verdict takes at least 44 px; longer text grows with its wrapped height at 424 px width.
    const int h = std::max(44, verdict_label_->heightForWidth(w));
    verdict_label_->setGeometry(28, VerdictTop, w, h);
    verdict_label_->show();
    const int ok_y = VerdictTop + h + 16;
    ok_->setGeometry((Width - 104) / 2, ok_y, 104, 34);
    ok_->show();
    ok_->setFocus();
    // The window grows downwards around its middle.
    const int grow = ok_y + 34 + 22 - height();
    setFixedSize(Width, height() + grow);
    move(x(), y() - grow / 2);
    update();
    // The timer runs a second time, now to press OK for a computer seat.
    if (hearing_.computer) computer_.start(Scaled_ms(ComputerOkMs));
}

void CourtDialog::Press_ok() {
    // OK does nothing before a verdict or after its first press, so the click and accept happen
    // once.
    if (!judged_ || pressed_) return;
    pressed_ = true;
    computer_.stop();
    services_.Sound(ClickSoundNumber);
    accept();
}

}  // namespace vm::gui
