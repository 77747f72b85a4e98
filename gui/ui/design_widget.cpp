/*
 * Paints subclasses in design units. The painter is scaled by the widget's real width over its
 * design width before paint_design draws.
 */
#include "ui/design_widget.h"

#include <QPainter>

namespace vm::gui {

DesignWidget::DesignWidget(QSizeF design_size, QWidget* parent) : QWidget(parent), design_(design_size) {}

void DesignWidget::set_design_size(QSizeF s) {
    design_ = s;
    update();
}

// Width alone sets the scale, and it is used for both axes. A design width of 0 gives 1, so
// to_design never divides by zero here.
double DesignWidget::scale() const { return design_.width() > 0 ? width() / design_.width() : 1.0; }

void DesignWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(scale(), scale());
    paint_design(p);
}

}  // namespace vm::gui
