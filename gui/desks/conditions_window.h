// A desk's conditions window: its title, the text the desk paints and an OK
// button; OK, Escape, Enter and Space close it with the click sound.
#pragma once

#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

class ConditionsWindow : public SkinnedDialog {
public:
    ConditionsWindow(Services& services, const QString& title, int width, int height, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent*) override;
    Services& services_;

private:
    void Close();
    PictureButton* ok_;
};

}  // namespace vm::gui
