// The share-dividend dialog (`frmAktieutdelning`): the title (`Label1`), the
// announcement (`Label2`), one line per holder (`lblText` 1..4), the picture
// of the exchange and OK. With a computer seat to play it presses OK after
// 4,000 ms; the sound `stock` plays unless the title is "No dividend!".
// Escape, Enter and Space press OK; OK plays `click`.
#pragma once

#include <QTimer>

#include "table.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

class DividendDialog : public SkinnedDialog {
public:
    static constexpr int ComputerMs = 4000;
    DividendDialog(Services& services, const DividendNotice& notice, QWidget* parent = nullptr);
    const DividendNotice& notice() const { return notice_; }
    bool auto_closing() const { return timer_.isActive(); }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Press();
    Services& services_;
    DividendNotice notice_;
    PictureButton* ok_;
    QTimer timer_;
    bool pressed_ = false;
};

}  // namespace vm::gui
