// The winner window (`frmEnharvunnit`): who has won (`lblText`), how
// (`lblText1`) and with which fortune (`lblText2`), each text in pale yellow
// over a brown shadow of itself, a trophy, and the picture buttons at the
// bottom: 0 continue, 1 save game, 2 end game.
//
// Full layout: save at the left, continue in the middle, end at the right.
// Short layout: save and end. A contest game hides save and centres end
// (beside continue when the game may go on). Every button plays `click`;
// Save first runs the save dialog of the saved games, then answers like End.
// Nothing answers by itself: a person decides, so Escape and closing the
// window do nothing. In a contest game with a large enough fortune the
// message window first tells about the Hall of Fame on the Internet and
// offers to send the result there (online/online_submission.h).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "turn/turn_views.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

// The dark plaque the honours are written on, and a text on it in pale
// yellow RGB(255, 255, 157) over a brown RGB(155, 108, 30) shadow; shared by
// the winner window and the Hall of Fame list.
void Paint_honour_plaque(QPainter& p, const QRectF& r);
void Paint_honour_text(QPainter& p, const QRectF& r, int flags, const QString& text, double shadow = 2);
// The font `font` made smaller until `text` fits `width` (one line), at least `smallest` pixels.
QFont Fitted_font(QFont font, const QString& text, double width, double smallest);

class WinnerWindow : public SkinnedDialog {
public:
    static constexpr int Width = 600;
    static constexpr int Height = 430;

    WinnerWindow(Services& services, const WinnerNotice& notice, QWidget* parent = nullptr);

    // Runs the save dialog of the saved games (set by the program's table).
    std::function<void()> save_game;
    // The game's journal as it stands, sent with a result for the Hall of
    // Fame on the Internet (set by the program's table).
    std::function<std::string()> journal_text;

    const WinnerNotice& notice() const { return notice_; }
    // The button pressed (End until one is).
    WinnerAnswer answer() const { return answer_; }
    // 0 continue, 1 save game, 2 end game.
    PictureButton* button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    // The message window has told about the Hall of Fame on the Internet.
    bool online_offered() const { return online_offered_; }

    // Presses a button as a click would.
    void Press(WinnerAnswer answer);

    // The greeting of the Hall of Fame on the Internet.
    static QString Online_greeting(const std::string& player_name);

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void reject() override;
    void paint_content(QPainter& p) override;

private:
    void Lay_out_buttons();
    void Offer_online();

    Services& services_;
    WinnerNotice notice_;
    std::array<PictureButton*, 3> buttons_{};
    WinnerAnswer answer_ = WinnerAnswer::End;
    bool pressed_ = false;
    bool laid_out_ = false;
    bool online_offered_ = false;
};

}  // namespace vm::gui
