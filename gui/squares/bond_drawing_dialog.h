// The bond drawing (`frmObligationsdragning`), headed "Bond drawing!": the
// "bonds" picture, the text, the ten winning numbers drawn one after another
// and the column "Winners" with every seat still playing.
//
// The drawing timer first ticks after 500 ms; each tick shows a new candidate
// in the current slot and waits 2t + 20 ms after tick t up to 14 and 5t ms
// after that; at tick 20 the slot shows its winning number and the next slot
// starts 150 ms later. The sound `bonds` plays at the first tick of each slot.
// OK during the drawing hurries it: each remaining slot is fixed at its next
// tick. When the ten are fixed the winners' results show; OK then closes the
// window (the engine pays the winners). `click` plays on OK; Escape, Enter and
// the space bar press it. For a computer seat OK is pressed 4,000 ms after the
// result.
#pragma once

#include <QTimer>
#include <array>
#include <vector>

#include "table.h"
#include "ui/skinned_dialog.h"

class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

class BondDrawingDialog : public SkinnedDialog {
public:
    static constexpr int FirstTickMs = 500;
    static constexpr int FixTick = 20;
    static constexpr int NextSlotMs = 150;
    static constexpr int ComputerMs = 4000;
    // The wait after tick t (1..19) of a slot.
    static int Interval_ms(int tick) { return tick <= 14 ? 2 * tick + 20 : 5 * tick; }

    BondDrawingDialog(Services& services, const Table::BondDrawing& drawing, QWidget* parent = nullptr);

    // Slots showing their winning number (0..10).
    int fixed() const { return fixed_; }
    bool finished() const { return fixed_ == 10; }
    bool hurried() const { return hurried_; }
    bool auto_closing() const { return computer_.isActive(); }
    // The wait set on the drawing timer (scaled), and on the computer's.
    int tick_interval_ms() const { return tick_.interval(); }
    int auto_close_ms() const { return computer_.interval(); }
    // Runs the drawing's next tick now, as the timer does when it fires.
    void Advance();
    // What slot i (0..9) shows now: "" before it starts, a candidate, or its number.
    QString slot_text(int i) const;
    QLabel* text_label() const { return text_; }
    QLabel* column_label() const { return column_; }
    QLabel* name_label(int row) const { return names_.at(static_cast<std::size_t>(row)); }
    QLabel* result_label(int row) const { return results_.at(static_cast<std::size_t>(row)); }
    PictureButton* ok_button() const { return ok_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Fix_slot();
    void Press();
    QRectF Slot_rect(int i) const;

    Services& services_;
    Table::BondDrawing drawing_;
    QLabel* text_;
    QLabel* column_;
    std::vector<QLabel*> names_;
    std::vector<QLabel*> results_;
    PictureButton* ok_;
    QTimer tick_;
    QTimer computer_;
    std::array<int, 10> shown_{};  // 0: not started yet
    int slot_ = 0;                 // the slot being drawn
    int tick_count_ = 0;           // ticks of the current slot
    int fixed_ = 0;
    bool hurried_ = false;
    bool pressed_ = false;
    int winners_top_ = 0;
};

}  // namespace vm::gui
