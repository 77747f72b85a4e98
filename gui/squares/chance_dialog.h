// The chance card (`frmChanskort`), headed "Vellmark card": the card's
// picture and its text with the amounts, and OK, which settles the card (the
// engine does it when the window has closed). The sound `vellmarkcard` plays
// on opening and `click` on OK; Escape, Enter and the space bar press OK. For
// a computer seat the `DatorAI` timer presses OK after 4,000 ms.
#pragma once

#include <QTimer>

#include "table.h"
#include "ui/skinned_dialog.h"

class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

class ChanceDialog : public SkinnedDialog {
public:
    static constexpr int ComputerMs = 4000;
    ChanceDialog(Services& services, const Table::ChanceCard& card, QWidget* parent = nullptr);

    const Table::ChanceCard& card() const { return card_; }
    bool auto_closing() const { return computer_.isActive(); }
    QLabel* text_label() const { return text_; }
    PictureButton* ok_button() const { return ok_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Press();

    Services& services_;
    Table::ChanceCard card_;
    QLabel* text_;
    PictureButton* ok_;
    QRectF card_rect_;
    QTimer computer_;
    bool pressed_ = false;
};

}  // namespace vm::gui
