// The message window (`frmMeddelande`): a modal window of its own skin with
// the title label (`Label1`, "...::: Message :::..." unless a caller gives
// its own), a picture, the text (`lblText`) and the OK button; two further
// buttons show when a caller names them and answer yes (1) or no (2).
//
// It plays the sound `message` when it opens (sound on). While the seat to
// play is a computer player, or a replay is watched, and the game is not
// paused it presses OK by itself after 5,000 ms. Escape, Enter, Space and P press OK. A button plays `click`,
// waits 0.15 s letting window events run, and closes the window.
#pragma once

#include <QString>
#include <QTimer>

#include "ui/skinned_dialog.h"

class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

class MessageWindow : public SkinnedDialog {
public:
    static constexpr int AutoCloseMs = 5000;
    static constexpr int ButtonWaitMs = 150;

    MessageWindow(Services& services, const QString& text, const QString& title = {}, QWidget* parent = nullptr);
    // Shows the two extra buttons with these captions.
    void Add_answers(const QString& yes, const QString& no);
    // The OK button gives way to these two (yes 1, no 2); Escape answers no.
    // Such a window never closes by itself.
    void Replace_ok(const QString& yes, const QString& no);
    // Never closes by itself (a text the person must read or copy).
    void Stay_open() { stay_open_ = true; }
    // 0 OK, 1 yes, 2 no.
    int answer() const { return answer_; }
    bool auto_closing() const { return auto_close_.isActive(); }
    QString text() const;

    // Shows the window modally over the board (or the screen) and returns the answer.
    static int Show(Services& services, const QString& text, const QString& title = {}, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Press(int answer);
    void Lay_out();

    Services& services_;
    QLabel* text_;
    PictureButton* ok_;
    PictureButton* yes_ = nullptr;
    PictureButton* no_ = nullptr;
    QTimer auto_close_;
    int answer_ = 0;
    bool pressed_ = false;
    bool stay_open_ = false;
};

}  // namespace vm::gui
