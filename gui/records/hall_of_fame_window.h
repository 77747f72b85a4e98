// The Hall of Fame list (`frmTopplista`): the three places ("1. " + name)
// with their fortunes, each text in pale yellow over a brown shadow of itself
// on the list's plaque between two trophies, and OK, which closes it (so do
// Escape, Enter and Space). It plays `cher` when it opens (sound on) and
// stands a little above the middle of the screen.
#pragma once

#include "turn/turn_views.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

class HallOfFameWindow : public SkinnedDialog {
public:
    HallOfFameWindow(Services& services, const HallOfFameList& list, QWidget* parent = nullptr);
    const HallOfFameList& list() const { return list_; }
    PictureButton* ok_button() const { return ok_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Press_ok();
    Services& services_;
    HallOfFameList list_;
    PictureButton* ok_ = nullptr;
    bool loaded_ = false;
};

}  // namespace vm::gui
