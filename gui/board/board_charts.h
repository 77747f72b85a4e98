// The board's two small charts (Qt Charts): the players' net worth over their
// last 50 turns, and the exchange index over the last 100 moves.
#pragma once

#include <QChartView>
#include <functional>

#include "views/board_views.h"

class QLineSeries;
class QValueAxis;

namespace vm::gui {

class SmallChart : public QChartView {
public:
    SmallChart(const QString& title, QWidget* parent = nullptr);
    // Fonts and margins for the window's scale.
    void Set_scale(double scale);
    // The net-worth chart (Visa_Diagram).
    void Show_net_worth(const views::NetWorthChart& chart);
    // The exchange-index chart (Visa_Aktiekurs_diagram).
    void Show_index(const views::IndexChart& chart);

    int series_count() const;
    // Points of series i (tests).
    QList<QPointF> points(int i) const;
    QString unit() const { return unit_; }

    std::function<void()> on_clicked;

protected:
    void mouseReleaseEvent(QMouseEvent*) override;
    void drawForeground(QPainter* p, const QRectF& rect) override;

private:
    void Reset_axes(double x0, double x1, double y0, double y1);
    void Add_line(const QString& name, const QList<QPointF>& pts, const QColor& colour, double width);
    QList<QLineSeries*> lines_;
    QString title_;
    QString unit_;
    double scale_ = 1;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
};

}  // namespace vm::gui
