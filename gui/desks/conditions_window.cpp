/*
 * A fixed-size skinned dialog with one OK button, centred 56 pixels above the bottom edge, which
 * closes it through Close: the click sound plays first, then the dialog accepts.
 */
#include "desks/conditions_window.h"

#include <QKeyEvent>

#include "app/services.h"
#include "ui/sound_player.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

ConditionsWindow::ConditionsWindow(Services& services, const QString& title, int width, int height, QWidget* parent)
    : SkinnedDialog(parent, title, 40), services_(services) {
    title_font_ = Sans(18, QFont::Bold);
    setFixedSize(width, height);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setGeometry((width - 100) / 2, height - 56, 100, 34);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Close(); });
}

void ConditionsWindow::keyPressEvent(QKeyEvent* ev) {
    // Keys that Ok_key takes are consumed here; every other key goes to the base dialog.
    if (Ok_key(ev)) {
        ev->accept();
        Close();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void ConditionsWindow::Close() {
    services_.Sound(ClickSoundNumber);
    accept();
}

}  // namespace vm::gui
