// The eight districts (business groups) of our city as the board shows them:
// their names and where their labels and building rows lie in their quarters.
#pragma once

#include <QRectF>
#include <QString>

namespace vm::gui::board {

// The district's name on its label ("Old Quay" ...), 1..8.
QString District_name(int district);
// The clickable label of a district's quarter (lblFöretagsgrupp), board units.
QRectF District_label_rect(int district);
// The part of the quarter that holds the four building rows.
QRectF District_rows_rect(int district);

}  // namespace vm::gui::board
