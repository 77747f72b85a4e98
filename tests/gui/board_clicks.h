// Clicking the board picture as a person does: on a site's name plate, on a
// district's label. The click lands where the picture draws them now, at
// whatever size the board has.
#pragma once

#include <QTest>

#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/districts.h"
#include "turn/board.h"

namespace vm::gui::testing {

// The middle of `company`'s name plate, in the picture's pixels.
inline QPoint Site_point(BoardWindow* board, int company) {
    BoardPicture* picture = board->picture();
    const board::Tile& tile = board::Tile_of(Square_of_site(company));
    const QPointF plate = tile.frame.map(QPointF(tile.along / 2, tile.y_of_depth(board::NamePlateDepth / 2)));
    return picture->To_widget(QRectF(plate, QSizeF())).topLeft().toPoint();
}

// Clicks the name plate of `company`'s site.
inline void Click_site(BoardWindow* board, int company) {
    QTest::mouseClick(board->picture(), Qt::LeftButton, {}, Site_point(board, company));
}

// Clicks the label of district 1..8.
inline void Click_district(BoardWindow* board, int district) {
    BoardPicture* picture = board->picture();
    const QRectF label = picture->To_widget(board::District_label_rect(district));
    QTest::mouseClick(picture, Qt::LeftButton, {}, label.center().toPoint());
}

}  // namespace vm::gui::testing
