// The car race (`frmBilrace`): the race track with the blue, green and red
// car, one row of bets per seat still playing, start and close.
//
// One window serves the whole race: it opens with the bets (Ask_bets), stays
// open while the engine refuses bets through the message window and asks
// again, and plays the race the engine computed (Play) before it closes.
//
// A person's row takes a car (a click on one of its three car pictures frames
// it) and a stake typed into its box (an amount field, ui/number_box.h),
// grouped as "###,###,###,###,##0" while typing, Enter to the next
// box. When the box loses the focus a stake above the seat's cash is refused
// through the message window and the box takes the focus again. A computer's
// row is filled by the engine and locked.
//
// With only computer seats the DatorAI timer presses start after 1,500 ms
// (and close 10,000 ms later as a fallback); after the finish such a window
// closes itself 2,000 ms later. The race steps every 30 ms with the sound
// `carrace`; close plays `click`.
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "squares/car_race.h"
#include "ui/number_box.h"
#include "ui/skinned_dialog.h"

class QEventLoop;

namespace vm::gui {

struct Services;
class PictureButton;

// Our racing car, nose to the left, in car 1..3's colour, filling `box`.
void Paint_race_car(QPainter& p, const QRectF& box, int car);

// The stake box of a row.
class StakeBox : public NumberBox {
public:
    // At most 15 digits: "999,999,999,999,999".
    static constexpr int MaxLength = 19;
    explicit StakeBox(QWidget* parent = nullptr);
    // The stake typed in whole dollars (0 when empty).
    Money stake() const;
    // The digits typed, without the grouping.
    QString digits() const;
    std::function<void()> on_enter;
    std::function<void()> on_focus_lost;

protected:
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
};

// One car picture of a row; a click frames it.
class CarPick : public QWidget {
public:
    CarPick(int car, QWidget* parent = nullptr);
    int car() const { return car_; }
    bool framed() const { return framed_; }
    void set_framed(bool framed) {
        framed_ = framed;
        update();
    }
    std::function<void(int)> on_click;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int car_;
    bool framed_ = false;
};

class CarRaceDialog : public SkinnedDialog {
public:
    static constexpr int StartMs = 1500;
    static constexpr int FallbackCloseMs = 10000;
    static constexpr int CloseAfterFinishMs = 2000;
    static constexpr int Width = 760;
    static constexpr const char* Title = "Car race";

    enum class Stage { Betting, Racing, Finished, Closed };

    explicit CarRaceDialog(Services& services, QWidget* parent = nullptr);
    ~CarRaceDialog() override;

    // Shows the bets (the window opens with the first call) and returns the
    // persons' bets when start is pressed, or nothing when close is pressed
    // (only offered when no seat can bet).
    CarRaceBets Ask_bets(const CarRaceBetsDialog& bets);
    // Plays the race back, shows the winner and the result lines and returns
    // when the window has been closed.
    void Play(const CarRacePlayback& race);

    // The buttons.
    void Press_start();
    void Press_close();

    Stage stage() const { return stage_; }
    PictureButton* start_button() const { return start_; }
    PictureButton* close_button() const { return close_; }
    // The seat's row: its stake box and its car pictures (car 1..3); null for
    // a seat without a row.
    StakeBox* stake_box(int seat) const;
    CarPick* car_pick(int seat, int car) const;
    int chosen_car(int seat) const;
    QString question(int seat) const;
    QString prompt(int seat) const;
    // The race: the step shown and the cars' x in it.
    int step() const { return step_; }
    std::array<int, RaceCars> car_x() const;
    QString winner_text() const;
    QStringList result_lines() const;
    bool computer_waiting() const { return computer_.isActive(); }
    bool closing_after_finish() const { return finish_close_.isActive(); }

protected:
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;
    void reject() override;
    void hideEvent(QHideEvent*) override;

private:
    struct Row {
        CarRaceRow data;
        std::array<CarPick*, RaceCars> cars{};
        StakeBox* box = nullptr;
        int car = 0;
    };
    Row* Row_of(int seat);
    const Row* Row_of(int seat) const;
    void Build(const CarRaceBetsDialog& bets);
    void Fill(const CarRaceBetsDialog& bets);
    void Lay_out_buttons();
    void Choose_car(int seat, int car);
    // Refuses a stake above the seat's cash: message, focus back; false then.
    bool Check_stake(Row& row);
    void Next_box(int seat);
    void Race_step();
    void Finish();
    void Computer_press();
    // Runs window events until the window answers; false when it was destroyed meanwhile.
    bool Wait();
    void Answer();
    QRectF Track() const;
    double Row_top(std::size_t i) const;

    Services& services_;
    std::vector<Row> rows_;
    bool computer_only_ = false;
    Stage stage_ = Stage::Betting;
    PictureButton* start_;
    PictureButton* close_;
    QTimer computer_;
    QTimer race_timer_;
    QTimer finish_close_;
    bool computer_started_ = false;
    bool refusing_ = false;
    bool answered_ = false;
    CarRaceBets answer_;
    CarRacePlayback race_;
    int step_ = 0;
    QEventLoop* loop_ = nullptr;
    QPixmap track_picture_;
};

}  // namespace vm::gui
