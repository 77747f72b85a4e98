#include "records/hall_of_fame_window.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/services.h"
#include "records/winner_window.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 500;
constexpr int Height = 372;
constexpr QRectF Plaque(20, 54, Width - 40, 238);
}  // namespace

HallOfFameWindow::HallOfFameWindow(Services& services, const HallOfFameList& list, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Hall of Fame"), 40), services_(services), list_(list) {
    setFixedSize(Width, Height);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->set_font_px(15);
    ok_->setGeometry((Width - 110) / 2, Height - 62, 110, 38);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });
    ok_->setFocus();
}

void HallOfFameWindow::Press_ok() {
    services_.Sound(106);  // click
    accept();
}

void HallOfFameWindow::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    if (loaded_) return;
    loaded_ = true;
    services_.Sound(105);  // cher
}

void HallOfFameWindow::keyPressEvent(QKeyEvent* ev) {
    if (Ok_key(ev)) {
        Press_ok();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void HallOfFameWindow::paint_content(QPainter& p) {
    // The picture of the list: the plaque with a trophy on either side.
    Paint_honour_plaque(p, Plaque);
    art::Button_icon(p, QRectF(Plaque.left() + 16, Plaque.top() + 20, 70, 70), art::Icon::Trophy, colours::Ink);
    art::Button_icon(p, QRectF(Plaque.right() - 86, Plaque.top() + 20, 70, 70), art::Icon::Trophy, colours::Ink);
    const double text_left = Plaque.left() + 96, text_width = Plaque.width() - 192;
    for (int i = 0; i < 3; ++i) {
        const double y = Plaque.top() + 16 + i * 72;
        const QString name = QString::fromStdString(list_.names[static_cast<std::size_t>(i)]);
        const QString fortune = QString::fromStdString(list_.fortunes[static_cast<std::size_t>(i)]);
        p.setFont(Fitted_font(Serif(22, QFont::Bold), name, text_width, 13));
        Paint_honour_text(p, QRectF(text_left, y, text_width, 32), Qt::AlignCenter, name, 2);
        p.setFont(Fitted_font(Serif(18, QFont::Bold), fortune, text_width, 12));
        Paint_honour_text(p, QRectF(text_left, y + 32, text_width, 26), Qt::AlignCenter, fortune, 1.5);
    }
}

}  // namespace vm::gui
