/*
 * Shows one dividend notice: paint_content draws the picture, the heading and four holder lines.
 * OK, the accept keys and the computer seat's timer all lead to Press, which plays the click once
 * and accepts.
 */
#include "records/dividend_dialog.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 460;
constexpr int Height = 330;
}  // namespace

DividendDialog::DividendDialog(Services& services, const DividendNotice& notice, QWidget* parent)
    : SkinnedDialog(parent, QString::fromStdString(notice.title), 40), services_(services), notice_(notice) {
    Set_help_page(this, "squares.html#dividend");
    title_font_ = Sans(19, QFont::Bold);  // Arial 14.25 points, bold
    setFixedSize(Width, Height);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setGeometry((Width - 100) / 2, Height - 58, 100, 34);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press(); });
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Press(); });
}

void DividendDialog::paint_content(QPainter& p) {
    // The exchange: coins stacked under a rising line.
    art::Event_icon(p, QRectF(Width / 2.0 - 36, 56, 72, 64), art::Event::ShareDividend);
    p.setPen(colours::Ink);
    p.setFont(Sans(12, QFont::Bold));  // Arial 9 points, bold
    p.drawText(QRectF(30, 126, Width - 60, 64), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QString::fromStdString(notice_.heading));
    // Holder lines come from lines[1] to lines[4], placed 19 pixels apart at y 190, 209, 228 and
    // 247; lines[0] is not drawn here.
    for (int i = 1; i <= 4; ++i)
        p.drawText(QRectF(30, 190 + (i - 1) * 19, Width - 60, 19), Qt::AlignCenter,
                   QString::fromStdString(notice_.lines[static_cast<std::size_t>(i)]));
}

void DividendDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // The auto-press runs only when the computer is to play, after ComputerMs passed through
    // Scaled_ms.
    if (services_.Computer_to_play()) timer_.start(Scaled_ms(ComputerMs));
    if (notice_.title != "No dividend!") services_.Sound(121);  // stock
    ok_->setFocus();
}

void DividendDialog::keyPressEvent(QKeyEvent* ev) {
    if (Ok_key(ev)) {
        Press();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

// pressed_ stops a timer firing after a click, or a click after the timer, from accepting twice.
// Stopping the timer cancels an auto-close still pending.
void DividendDialog::Press() {
    if (pressed_) return;
    pressed_ = true;
    timer_.stop();
    services_.Sound(106);  // click
    accept();
}

}  // namespace vm::gui
