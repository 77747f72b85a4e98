// The confirmation dialog (`frmAvslutaspel`), modal, with a question picture
// and three picture buttons; it stands a little above the middle of the
// screen. Before a new or opened game it asks whether to save the game in
// progress (No, Yes, Cancel); when leaving it asks whether to exit (Save,
// End, Cancel). Every button plays `click` (through the engine) and the
// answer goes to the engine's rules; the window only shows and reports.
#pragma once

#include <array>
#include <functional>

#include "turn/game_end.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

class QuitDialog : public SkinnedDialog {
public:
    QuitDialog(Services& services, CloseDialogKind kind, QWidget* parent = nullptr);
    CloseDialogKind kind() const { return kind_; }
    QString question() const { return question_; }
    PictureButton* button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }

    // Quit mode, Save: the window saves the game; returns true when writing
    // the file failed (the program has shown "Cannot save file: ...").
    std::function<bool()> save_game;

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void Press(int index);
    Services& services_;
    CloseDialogKind kind_;
    QString question_;
    std::array<PictureButton*, 3> buttons_{};
};

}  // namespace vm::gui
