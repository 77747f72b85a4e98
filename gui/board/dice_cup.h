// The dice cup of the board (the cup strip of `frmfTimer`'s animation): a
// leather cup in the park that shakes, is slammed upside down on the table
// and lifted off the two small dice, with the two large dice beside it.
//
// The animation runs tick by tick on the cup's frame table (31 ticks, 16
// frames of a 66 × 103 cell). Before tick n (counted from 0) the interval is
// 25 ms; after the tick the counter is n + 1, and the next interval follows
// from it: 26 puts the dice into the cup and pauses 500 + Int(r × 500) ms,
// 17..25 give n × 3 + 15 ms, 27 and more 120 − n × 3 ms. The small dice show
// from the tick where n was 26, the large ones when n reaches 31, which ends
// the throw. With the animation off (or a quit asked for) the counter jumps
// to the last tick and everything shows at once.
//
// Where the small dice lie in the cup and which die lies left are drawn from
// the window's own random source: they never touch the game.
#pragma once

#include <QPointF>
#include <QRectF>
#include <array>
#include <functional>

class QPainter;

namespace vm::gui {

// What the cup shows now.
struct DiceCupPicture {
    bool visible = false;     // the cup is shown
    int frame = 0;            // 0..15: 0 upright, 1..4 shaking, 5..9 turning over, 10..15 lifted
    bool small_dice = false;  // the two dice lying under the lifted cup
    bool large_dice = false;  // the two large dice beside the cup
    int left_die = 1, right_die = 1;  // faces of the small dice, left and right
    QPointF left_at{29, 78}, right_at{45, 78};  // their top-left corners in the cell
    int die1 = 1, die2 = 1;   // faces of the large dice
    friend bool operator==(const DiceCupPicture&, const DiceCupPicture&) = default;
};

// The frame drawn at each of the 31 ticks.
inline constexpr std::array<int, 31> CupFrames = {0, 3, 4, 3, 0, 1, 2, 1, 0, 3, 4, 3, 0, 1, 2, 1,
                                                  0, 3, 4, 4, 5, 6, 7, 9, 10, 11, 10, 12, 13, 14, 15};
inline constexpr int CupTicks = 31;
inline constexpr int CupFirstInterval = 25;
// The cell of one frame, in board units.
inline constexpr double CupCellWidth = 66;
inline constexpr double CupCellHeight = 103;

// One throw's animation. `random` gives draws in [0, 1) (the window's own).
class DiceCupAnimation {
public:
    DiceCupAnimation(int die1, int die2, bool animated, std::function<double()> random);

    // One tick: draws the next frame. `cut_short` (the animation is off or a
    // quit was asked for) jumps to the last tick. Returns the interval before
    // the next tick in milliseconds, or -1 when the throw has ended.
    int Tick(bool cut_short);
    bool done() const { return n_ >= CupTicks; }
    int counter() const { return n_; }
    const DiceCupPicture& picture() const { return picture_; }

private:
    void Put_dice_in_cup();
    int n_ = 0;
    int interval_ = CupFirstInterval;
    bool animated_;
    std::function<double()> random_;
    DiceCupPicture picture_;
};

// Where the cup stands on the board (board units): its cell, and the whole
// area it draws into (the cell with the large dice beside it and room for
// the shake).
QRectF Dice_cup_cell();
QRectF Dice_cup_bounds();

// Draws the cup as `picture` shows it (nothing when it is hidden), in board units.
void Paint_dice_cup(QPainter& p, const DiceCupPicture& picture);

}  // namespace vm::gui
