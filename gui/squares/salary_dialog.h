// The salary negotiation (`frmLönändring`, "Salary negotiation!"): the
// picture, a slider of four odds (20, 40, 60, 80 %) set by a click on it, the
// line under it, the negotiate button and OK.
//
// The negotiate button (also Enter and the space bar) hands the odds to the
// engine, which draws the outcome: the window shows it, plays `swluck` for a
// raise and `click` for a refusal, disables the slider and negotiate and
// enables OK (also Escape, Enter and the space bar; it plays `click`). For a
// computer seat the DatorAI timer sets the engine's odds after 1,500 ms,
// negotiates 1,000 ms later and presses OK 4,000 ms after that.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "table.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

// The slider of odds: four positions; a click sets the odds of its distance
// from the left edge (Salary_odds_for_click).
class OddsSlider : public QWidget {
public:
    static constexpr int SliderWidth = 234;
    static constexpr int SliderHeight = 46;
    explicit OddsSlider(QWidget* parent = nullptr);
    int odds() const { return odds_; }
    void set_odds(int odds);
    // The x of a position's notch (odds 20, 40, 60, 80).
    static int Notch_x(int odds);
    std::function<void(int)> on_change;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    int odds_ = 60;
};

class SalaryDialog : public SkinnedDialog {
public:
    static constexpr int ComputerOddsMs = 1500;
    static constexpr int ComputerNegotiateMs = 1000;
    static constexpr int ComputerOkMs = 4000;
    static constexpr int Width = 480;

    using Negotiate = std::function<Table::SalaryOutcome(int odds)>;
    SalaryDialog(Services& services, const Table::SalaryTalks& talks, Negotiate negotiate, QWidget* parent = nullptr);

    OddsSlider* slider() const { return slider_; }
    PictureButton* negotiate_button() const { return negotiate_; }
    PictureButton* ok_button() const { return ok_; }
    // The line under the slider.
    QString odds_line() const;
    bool negotiated() const { return negotiated_; }
    const Table::SalaryOutcome& outcome() const { return outcome_; }
    // The DatorAI timer is waiting.
    bool computer_waiting() const { return timer_.isActive(); }

    // The negotiate button.
    void Negotiate_now();

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;
    void reject() override;

private:
    enum class Step { Odds, Negotiate, Ok, Done };
    void Computer_step();
    void Press_ok();

    Services& services_;
    Table::SalaryTalks talks_;
    Negotiate negotiate_fn_;
    OddsSlider* slider_;
    PictureButton* negotiate_;
    PictureButton* ok_;
    QTimer timer_;
    Step step_ = Step::Odds;
    bool negotiated_ = false;
    bool pressed_ = false;
    Table::SalaryOutcome outcome_;
};

}  // namespace vm::gui
