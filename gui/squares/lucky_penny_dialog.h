// The lucky penny (`frmHurra`, "LUCKY PENNY!"): three coins to choose from.
//
// A click on a coin hands it to the engine (once), which tells whether it was
// the lucky one and what it won; the chosen coin then carries the seat's token,
// the coins are disabled and spin for 17 ticks (the first after 180 ms, each
// next one 10 ms sooner), and the result shows: the lucky coin with its
// clover, the text, `luckcoin` for a win, OK enabled (also Escape, Enter and
// the space bar; it plays `click`). For a computer seat the DatorAI timer
// picks the engine's coin after 1,500 ms and presses OK 3,000 ms after the
// result.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "table.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

// One of the three coins: face up, spinning (its turn 0..1) or showing the
// token of the seat that chose it.
class PennyCoin : public QWidget {
public:
    static constexpr int Size = 104;
    explicit PennyCoin(int number, QWidget* parent = nullptr);
    int number() const { return number_; }
    void set_turn(double turn) {
        turn_ = turn;
        update();
    }
    void set_token(int token) {
        token_ = token;
        update();
    }
    int token() const { return token_; }
    // After the spin: the lucky coin shows its clover, the others dim.
    void set_revealed(bool lucky) {
        revealed_ = true;
        lucky_ = lucky;
        update();
    }
    std::function<void(int)> on_click;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int number_;
    double turn_ = 0;
    int token_ = 0;
    bool revealed_ = false;
    bool lucky_ = false;
};

class LuckyPennyDialog : public SkinnedDialog {
public:
    static constexpr int ComputerPickMs = 1500;
    static constexpr int ComputerOkMs = 3000;
    static constexpr int SpinTicks = 17;
    static constexpr int FirstSpinMs = 180;
    static constexpr int SpinStepMs = 10;
    static constexpr int Width = 460;

    using Pick = std::function<Table::LuckyPennyResult(int coin)>;
    LuckyPennyDialog(Services& services, const Table::LuckyPenny& penny, Pick pick, QWidget* parent = nullptr);

    PennyCoin* coin(int number) const { return coins_[static_cast<std::size_t>(number - 1)]; }
    PictureButton* ok_button() const { return ok_; }
    bool picked() const { return picked_; }
    bool spinning() const { return spin_.isActive(); }
    int spin_ticks() const { return ticks_; }
    // The result text, empty until the coins have stopped.
    QString result_text() const { return shown_ ? QString::fromStdString(result_.text) : QString(); }
    const Table::LuckyPennyResult& result() const { return result_; }
    bool computer_waiting() const { return computer_.isActive(); }

    // A click on coin 1..3.
    void Choose(int coin);

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;
    void reject() override;

private:
    void Spin_tick();
    void Press_ok();

    Services& services_;
    Table::LuckyPenny penny_;
    Pick pick_;
    std::array<PennyCoin*, 3> coins_{};
    PictureButton* ok_;
    QTimer spin_;
    QTimer computer_;
    int ticks_ = 0;
    bool picked_ = false;
    bool shown_ = false;
    bool pressed_ = false;
    Table::LuckyPennyResult result_;
};

}  // namespace vm::gui
