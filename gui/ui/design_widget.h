// A widget drawn in design units: it knows its size in the board window's
// design coordinates and paints with the painter scaled to its real size, so
// its texts and lines stay crisp at any window size.
#pragma once

#include <QWidget>

namespace vm::gui {

class DesignWidget : public QWidget {
public:
    explicit DesignWidget(QSizeF design_size, QWidget* parent = nullptr);
    QSizeF design_size() const { return design_; }
    void set_design_size(QSizeF s);
    // Real pixels per design unit.
    double scale() const;
    QPointF to_design(QPointF widget_point) const { return widget_point / scale(); }

protected:
    void paintEvent(QPaintEvent*) override;
    virtual void paint_design(QPainter& p) = 0;

private:
    QSizeF design_;
};

}  // namespace vm::gui
