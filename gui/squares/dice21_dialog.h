// The dice game 21 (`frmBaccarat`): the cup on its table, the row of dice
// thrown with their total after "=", the prize plan under "Price plan" beside
// its picture, and the throw and stop buttons.
//
// One window serves the whole game: it opens at the first decision (with the
// sound `baccarat`), shows each decision point the engine hands it (Ask) and
// plays each throw's cup animation back (Play_cup, with `cupdic11` or
// `cupdic12`); it closes when stop is pressed (with `click`).
//
// A person throws with the button, a click on the cup, Enter or the space bar
// while throwing is allowed, and stops with the button, Escape or Enter. For a
// computer seat the buttons stay disabled and the DatorAI timer does what the
// engine decided after its delay: it throws, or it enables stop and presses
// it 2,500 ms later.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "squares/dice21.h"
#include "ui/skinned_dialog.h"

class QEventLoop;

namespace vm::gui {

struct Services;
class PictureButton;

// The cup on the table: frame 0..15 of its throw, the face in it or on the table.
class Dice21Cup : public QWidget {
public:
    static constexpr int CupWidth = 262;
    static constexpr int CupHeight = 206;
    explicit Dice21Cup(QWidget* parent = nullptr);
    int frame() const { return frame_; }
    int face() const { return face_; }
    void set_frame(int frame) {
        frame_ = frame;
        update();
    }
    // A new face at its shift in the cup (left 0..1, top −5..5); 0 hides it.
    void set_face(int face, int left, int top) {
        face_ = face;
        left_ = left;
        top_ = top;
        update();
    }
    // The die has left the cup and lies on the table (the throw's last face).
    void set_landed(bool landed) {
        landed_ = landed;
        update();
    }
    bool landed() const { return landed_; }
    void set_player(const QString& name, int token, const QColor& colour);
    std::function<void()> on_click;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int frame_ = 0;
    int face_ = 0;
    int left_ = 0;
    int top_ = 0;
    bool landed_ = false;
    QString name_;
    int token_ = 0;
    QColor colour_;
};

class Dice21Dialog : public SkinnedDialog {
public:
    static constexpr int Width = 640;
    static constexpr const char* Title = "Dice game 21";

    explicit Dice21Dialog(Services& services, QWidget* parent = nullptr);
    ~Dice21Dialog() override;

    // One decision point: the window (opened by the first call) shows the
    // view and returns true when throw is pressed, false when stop is pressed
    // (the window has closed then).
    bool Ask(const Dice21View& view);
    // Plays one throw's cup animation and puts the die into its place.
    void Play_cup(const Dice21Throw& t);

    // The buttons (and the cup).
    void Press_throw();
    void Press_stop();

    PictureButton* throw_button() const { return throw_; }
    PictureButton* stop_button() const { return stop_; }
    Dice21Cup* cup() const { return cup_; }
    const std::array<int, Dice21Places>& dice() const { return dice_; }
    QString total_text() const;
    const Dice21View& view() const { return view_; }
    bool closed() const { return closed_; }
    bool animating() const { return tick_timer_.isActive(); }
    bool computer_waiting() const { return computer_.isActive(); }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;
    void reject() override;
    void hideEvent(QHideEvent*) override;

private:
    void Show_tick(int n);
    void Computer_act();
    void Answer(bool throw_again);
    bool Wait();

    Services& services_;
    Dice21View view_;
    std::array<int, Dice21Places> dice_{};
    Dice21Cup* cup_;
    PictureButton* throw_;
    PictureButton* stop_;
    QTimer computer_;
    QTimer tick_timer_;
    Dice21Throw throw_playing_;
    int tick_ = 0;
    bool opened_ = false;
    bool closed_ = false;
    bool answered_ = false;
    bool answer_ = false;
    bool stop_armed_ = false;
    QEventLoop* loop_ = nullptr;
};

}  // namespace vm::gui
