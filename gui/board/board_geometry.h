// Where everything lies on our board picture, in board units: the board is
// 700 × 700 units (the small board of company.txt's square positions).
//
// The track is a ring of 72 units' depth around the city: four corner squares
// of 72 × 72 (1 at the bottom right, where the bank lies between square 45 and
// square 1, 12 at the bottom left, 23 top left, 34 top right), ten squares on
// the bottom, left and top sides and eleven on the right. Inside the ring lie
// the eight districts' quarters and the park in the middle.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <array>

namespace vm::gui::board {

inline constexpr double BoardSize = 700;
inline constexpr double Ring = 72;

enum class Side { Bottom, Left, Top, Right, Corner };

struct Tile {
    QRectF rect;       // on the board
    Side side = Side::Corner;
    double along = 0;  // length along the track (the tile's width in its own frame)
    // Maps the tile's own upright frame — x along the track (0..along), y
    // across it (0..Ring) — onto the board, so texts drawn along x read left
    // to right (bottom and top), bottom to top (left side) or top to bottom
    // (right side).
    QTransform frame;
    // Whether the outer edge of the board lies at y = 0 of the frame (top,
    // left and right sides) or at y = Ring (bottom side).
    bool outer_at_top = true;
    // The frame's y range of a depth range measured from the outer edge.
    double y_of_depth(double depth) const { return outer_at_top ? depth : Ring - depth; }
};

// Tile of square 1..45.
const Tile& Tile_of(int square);
// The square under a board point, 0 for none.
int Square_at(QPointF point);

// The quarter of district 1..8 inside the ring (its buildings and its label).
QRectF District_block(int district);
// Whether a district's quarter lies along a vertical side (left or right).
bool District_block_vertical(int district);

// The park in the middle, the place of the prison sign and of the dice cup.
QRectF Park();
QRectF Prison_sign_area();
QRectF Dice_cup_area();

// Parts of a tile in its own frame (depth measured from the outer edge).
inline constexpr double NamePlateDepth = 25;   // 0..25: the name plate
inline constexpr double LaneEnd = 55;          // 25..55: where the tokens stand
// 55..72: the inner band with the number plate and the main buildings.

}  // namespace vm::gui::board
