/*
 * Gives each of the eight districts its name and splits its quarter, taken from District_block,
 * into a label strip 15 units high and an area for the building rows. Quarters 5 and 6 put the
 * label along the lower edge, the rest along the top.
 */
#include "board/districts.h"

#include <array>

#include "board/board_geometry.h"

namespace vm::gui::board {

namespace {
constexpr double LabelHeight = 15;
// Whether the label lies along the quarter's lower edge (the quarters of the
// top side face the park with that edge).
bool Label_below(int d) { return d == 5 || d == 6; }
}  // namespace

QString District_name(int district) {
    static const std::array<const char*, 9> names = {"",           "Old Quay",      "Tramway Square", "Market Street",
                                                     "Mill Town",  "Aldric Hill",   "Crown Harbour",  "Gildcrest Park",
                                                     "Goldspire Heights"};
    // Index 0 of the table is an empty placeholder, so anything outside 1..8 returns an empty
    // string.
    if (district < 1 || district > 8) return {};
    return QString::fromLatin1(names[static_cast<std::size_t>(district)]);
}

QRectF District_label_rect(int district) {
    const QRectF b = District_block(district);
    // A district without a block gives a null rectangle here too.
    if (b.isNull()) return {};
    if (Label_below(district)) return QRectF(b.left() + 3, b.bottom() - LabelHeight - 3, b.width() - 6, LabelHeight);
    return QRectF(b.left() + 3, b.top() + 3, b.width() - 6, LabelHeight);
}

QRectF District_rows_rect(int district) {
    const QRectF b = District_block(district);
    if (b.isNull()) return {};
    // The rows are 26 units shorter than the block in both cases. With the label on top, the label
    // spans top+3..top+18 and the rows span top+22 to bottom−4. With the label below, the rows end
    // at bottom−22, above the label at bottom−18.
    if (Label_below(district)) return QRectF(b.left() + 4, b.top() + 4, b.width() - 8, b.height() - LabelHeight - 11);
    return QRectF(b.left() + 4, b.top() + LabelHeight + 7, b.width() - 8, b.height() - LabelHeight - 11);
}

}  // namespace vm::gui::board
