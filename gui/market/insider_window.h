// The insider window (`frmInsider`, "Insider Information"). The engine has
// drawn the tip already; the window shows it to the seat whose turn it is:
//  - a person alone among computer players sees the rumour (`Label2`) at once,
//    with OK on the left and the trade button (`picButton` 1) beside it;
//  - while two or more persons play, the notice (`Label3`) asks the others to
//    look away; the first OK hides it and shows the rumour and the trade button;
//  - a computer seat's window shows the notice only: OK stays disabled until
//    its `DatorAI` timer has run the computer's trade on the tip (once), and
//    is pressed 100 ms after that.
// The trade button opens the stock market desk over the window with the tip's
// company chosen, through the desk opener below. The sound `insider` plays on
// opening and `click` on every button; Escape, Enter and the space bar press
// OK while it is enabled.
#pragma once

#include <QTimer>
#include <functional>

#include "table.h"
#include "ui/skinned_dialog.h"

class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

// Opens the stock market desk modally over `over` with `company` chosen (the
// desk's OpenedFromTip start) and returns when the desk has closed.
using StockDeskOpener = std::function<void(Services& services, int company, QWidget* over)>;
// The stock market desk puts its opener here; until it does, the trade button
// says in the message window that the desk is not open yet (the board's desk
// button says the same). An empty function puts that back.
void Set_stock_desk_opener(StockDeskOpener opener);

class InsiderWindow : public SkinnedDialog {
public:
    static constexpr int OkAfterTradeMs = 100;

    InsiderWindow(Services& services, const Table::InsiderTip& tip, std::function<void()> computer_trade,
                  QWidget* parent = nullptr);

    // The rumour shows (else the notice).
    bool rumour_shown() const { return rumour_shown_; }
    bool auto_pressing() const { return computer_.isActive(); }

    QLabel* notice_label() const { return notice_; }
    QLabel* rumour_label() const { return rumour_; }
    PictureButton* ok_button() const { return ok_; }
    PictureButton* trade_button() const { return trade_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Show_rumour();
    void Press_ok();
    void Trade();
    void Computer_step();

    Services& services_;
    Table::InsiderTip tip_;
    std::function<void()> computer_trade_;
    QLabel* notice_;
    QLabel* rumour_;
    PictureButton* ok_;
    PictureButton* trade_;
    QTimer computer_;
    QRectF note_;
    bool rumour_shown_ = false;
    bool traded_ = false;
    bool pressed_ = false;
    int ok_y_ = 0;
};

}  // namespace vm::gui
