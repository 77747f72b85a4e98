#include "records/hall_of_fame_window.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/services.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 460;
constexpr int Height = 330;

void Shadowed(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& colour) {
    p.setPen(QColor(120, 84, 40, 110));
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
}
}  // namespace

HallOfFameWindow::HallOfFameWindow(Services& services, const HallOfFameList& list, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Hall of Fame"), 40), services_(services), list_(list) {
    setFixedSize(Width, Height);
    auto* ok = new PictureButton(QStringLiteral("OK"), this);
    ok->setGeometry((Width - 100) / 2, Height - 58, 100, 34);
    QObject::connect(ok, &QAbstractButton::clicked, this, [this] {
        services_.Sound(106);
        accept();
    });
    ok->setFocus();
}

void HallOfFameWindow::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    services_.Sound(105);  // cher
}

void HallOfFameWindow::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void HallOfFameWindow::paint_content(QPainter& p) {
    art::Button_icon(p, QRectF(28, 62, 64, 64), art::Icon::Trophy, colours::Ink);
    art::Button_icon(p, QRectF(Width - 92, 62, 64, 64), art::Icon::Trophy, colours::Ink);
    const QColor medals[3] = {QColor(170, 120, 20), QColor(120, 120, 130), QColor(150, 90, 50)};
    for (int i = 0; i < 3; ++i) {
        const double y = 72 + i * 62;
        p.setFont(Serif(18, QFont::Bold));
        Shadowed(p, QRectF(100, y, Width - 200, 26), Qt::AlignCenter, QString::fromStdString(list_.names[static_cast<std::size_t>(i)]),
                 medals[i]);
        p.setFont(Sans(15, QFont::Bold));
        Shadowed(p, QRectF(100, y + 26, Width - 200, 22), Qt::AlignCenter,
                 QString::fromStdString(list_.fortunes[static_cast<std::size_t>(i)]), colours::Ink);
    }
}

}  // namespace vm::gui
