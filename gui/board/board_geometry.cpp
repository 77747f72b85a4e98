#include "board/board_geometry.h"

namespace vm::gui::board {

namespace {

constexpr double Span = BoardSize - 2 * Ring;  // 556: the straight part of a side
constexpr double Inner = BoardSize - Ring;     // 628

std::array<Tile, 46> Make_tiles() {
    std::array<Tile, 46> tiles{};
    auto corner = [&](int q, double x, double y) {
        Tile& t = tiles[static_cast<std::size_t>(q)];
        t.rect = QRectF(x, y, Ring, Ring);
        t.side = Side::Corner;
        t.along = Ring;
        t.frame = QTransform::fromTranslate(x, y);
    };
    corner(1, Inner, Inner);
    corner(12, 0, Inner);
    corner(23, 0, 0);
    corner(34, Inner, 0);
    const double w10 = Span / 10, w11 = Span / 11;
    for (int i = 0; i < 10; ++i) {
        // Bottom, squares 2..11 from right to left; the outer edge is at the bottom.
        Tile& b = tiles[static_cast<std::size_t>(2 + i)];
        b.rect = QRectF(Inner - w10 * (i + 1), Inner, w10, Ring);
        b.side = Side::Bottom;
        b.along = w10;
        b.frame = QTransform::fromTranslate(b.rect.left(), Inner);
        b.outer_at_top = false;
        // Left, squares 13..22 from bottom to top; text reads upwards.
        Tile& l = tiles[static_cast<std::size_t>(13 + i)];
        l.rect = QRectF(0, Inner - w10 * (i + 1), Ring, w10);
        l.side = Side::Left;
        l.along = w10;
        l.frame = QTransform(0, -1, 1, 0, 0, l.rect.bottom());
        // Top, squares 24..33 from left to right; the outer edge is at the top.
        Tile& t = tiles[static_cast<std::size_t>(24 + i)];
        t.rect = QRectF(Ring + w10 * i, 0, w10, Ring);
        t.side = Side::Top;
        t.along = w10;
        t.frame = QTransform::fromTranslate(t.rect.left(), 0);
    }
    for (int i = 0; i < 11; ++i) {
        // Right, squares 35..45 from top to bottom; text reads downwards.
        Tile& r = tiles[static_cast<std::size_t>(35 + i)];
        r.rect = QRectF(Inner, Ring + w11 * i, Ring, w11);
        r.side = Side::Right;
        r.along = w11;
        r.frame = QTransform(0, 1, -1, 0, BoardSize, r.rect.top());
    }
    return tiles;
}

const std::array<Tile, 46>& Tiles() {
    static const std::array<Tile, 46> tiles = Make_tiles();
    return tiles;
}

}  // namespace

const Tile& Tile_of(int square) {
    if (square < 1 || square > 45) square = 1;
    return Tiles()[static_cast<std::size_t>(square)];
}

int Square_at(QPointF point) {
    for (int q = 1; q <= 45; ++q)
        if (Tiles()[static_cast<std::size_t>(q)].rect.contains(point)) return q;
    return 0;
}

QRectF District_block(int district) {
    constexpr double Depth = 96, Gap = 5;
    const double w10 = Span / 10, w11 = Span / 11;
    const double top_in = Inner - Gap - Depth;  // blocks along the bottom
    switch (district) {
    case 1:  // squares 2-4
        return QRectF(Inner - 3 * w10 + Gap, top_in, 3 * w10 - 2 * Gap, Depth);
    case 2:  // squares 6-8
        return QRectF(Inner - 7 * w10 + Gap, top_in, 3 * w10 - 2 * Gap, Depth);
    case 3:  // square 12 and 13-15
        return QRectF(Ring + Gap, Inner - 3 * w10 + Gap, Depth, 3 * w10 - 2 * Gap);
    case 4: {  // squares 18-21, cut short by the top quarter at its upper end
        const double top = Ring + Gap + Depth + Gap;
        return QRectF(Ring + Gap, top, Depth, Inner - 5 * w10 - Gap - top);
    }
    case 5:  // squares 25-27
        return QRectF(Ring + w10 + Gap, Ring + Gap, 3 * w10 - 2 * Gap, Depth);
    case 6:  // squares 29-31
        return QRectF(Ring + 5 * w10 + Gap, Ring + Gap, 3 * w10 - 2 * Gap, Depth);
    case 7:  // squares 35-38
        return QRectF(Inner - Gap - Depth, Ring + Gap, Depth, 4 * w11 - 2 * Gap);
    case 8: {  // squares 41-44, cut short by the bottom quarter at its lower end
        const double top = Ring + 6 * w11 + Gap;
        return QRectF(Inner - Gap - Depth, top, Depth, top_in - Gap - top);
    }
    default:
        return {};
    }
}

bool District_block_vertical(int district) { return district == 3 || district == 4 || district == 7 || district == 8; }

QRectF Park() {
    const double edge = Ring + 5 + 96 + 8;
    return QRectF(edge, edge, BoardSize - 2 * edge, BoardSize - 2 * edge);
}

QRectF Prison_sign_area() {
    const double w10 = Span / 10;
    // Beside the prison square (10), between the third quarter and the second.
    return QRectF(Ring + 96 + 12, Inner - 5 - 88, Inner - 7 * w10 - (Ring + 96 + 12), 84);
}

QRectF Dice_cup_area() {
    const QRectF park = Park();
    return QRectF(park.center().x() - 60, park.bottom() - 118, 120, 104);
}

}  // namespace vm::gui::board
