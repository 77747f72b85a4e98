// The look of the program: its colours, its fonts (the Liberation family) and
// the skin of its own windows (parchment inside a brass frame).
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "records/message_log.h"

class QPainter;
class QWidget;

namespace vm::gui {

namespace colours {
inline const QColor Mahogany{59, 36, 20};
inline const QColor Walnut{92, 58, 30};
inline const QColor Brass{201, 162, 74};
inline const QColor BrassLight{236, 212, 142};
inline const QColor BrassDark{138, 103, 38};
inline const QColor Parchment{246, 237, 214};
inline const QColor ParchmentDark{228, 211, 170};
inline const QColor Ink{89, 51, 9};  // the message window's texts
inline const QColor InkSoft{120, 84, 40};
inline const QColor Grass{134, 170, 98};
inline const QColor GrassDark{96, 136, 70};
inline const QColor Road{92, 96, 104};
inline const QColor Water{86, 150, 196};
inline const QColor ChartBack{38, 33, 29};
inline const QColor LogBack{163, 142, 101};
inline const QColor TickerBack{224, 196, 128};
}  // namespace colours

// A game colour (0xRRGGBB) as a QColor.
inline QColor To_qcolor(Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
// A seat colour of the state (0x00BBGGRR) as a QColor.
QColor Seat_colour(std::int32_t player_colour);
// The colour of district 1..8 on the board.
QColor District_colour(int district);

// Fonts by their design pixel size (a painter's scale enlarges them).
QFont Sans(double px, int weight = QFont::Normal);
QFont Serif(double px, int weight = QFont::Normal);
QFont Mono(double px, int weight = QFont::Normal);
QFont Narrow(double px, int weight = QFont::Normal);

// The skin of a window of our own: parchment inside a brass frame with
// rounded corners. `title_band` > 0 draws a darker band of that height at the top.
void Paint_skin(QPainter& p, const QRectF& r, double title_band = 0);
// The outline of a skinned window (its shape), in the window's pixels.
QPainterPath Skin_shape(const QRectF& r);
// Shapes a frameless window to its skin (a region, so it needs no compositor).
void Shape_to_skin(QWidget* w);

// A text as the caption of a widget that reads "&" as the mark of its
// shortcut letter (a check box): every "&" doubled, so it is shown as written
// ("Smith & Sons").
inline QString Caption_text(const QString& text) {
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}
// The text such a caption shows.
inline QString Shown_caption(const QString& caption) {
    QString shown = caption;
    return shown.replace(QLatin1String("&&"), QLatin1String("&"));
}

// The style sheet of the setup dialogs' own controls (check boxes, text boxes).
QString Dialog_style_sheet();
// The style sheet of the board's drop-down menus.
QString Menu_style_sheet();

}  // namespace vm::gui
