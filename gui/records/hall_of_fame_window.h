// The Hall of Fame list (`frmTopplista`): the three places with their
// fortunes, each text over a shadow of itself, and OK. It plays `cher` when
// it opens (sound on) and stands a little above the middle of the screen.
#pragma once

#include "turn/turn_views.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;

class HallOfFameWindow : public SkinnedDialog {
public:
    HallOfFameWindow(Services& services, const HallOfFameList& list, QWidget* parent = nullptr);
    const HallOfFameList& list() const { return list_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    Services& services_;
    HallOfFameList list_;
};

}  // namespace vm::gui
