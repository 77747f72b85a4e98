/*
 * Draws a small dark line chart that shows either each seat's net worth or the exchange index.
 * Each Show_ call deletes every series, rebuilds the lines from the view data with a pale halo
 * series under each one, and then resets the axis ranges. The scale_ kept by Set_scale sizes the
 * fonts and margins, and also the line widths and captions drawn later, so it should be set before
 * the data is shown. The caption and unit are painted over the chart in drawForeground, and a
 * left-button release calls on_clicked.
 */
#include "board/board_charts.h"

#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <cmath>

#include "ui/style.h"

namespace vm::gui {

// The view is made with its own chart: setChart() would leave the view's
// default chart behind, owned by nobody.
SmallChart::SmallChart(const QString& title, QWidget* parent) : QChartView(new QChart(), parent), title_(title) {
    QChart* c = chart();
    c->legend()->hide();
    c->setBackgroundBrush(colours::ChartBack);
    c->setBackgroundRoundness(6);
    c->setPlotAreaBackgroundVisible(false);
    c->setAnimationOptions(QChart::NoAnimation);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::transparent);
    setFrameShape(QFrame::NoFrame);
    // The view's own background is cleared in both brush and style sheet, so only the chart's
    // rounded background is drawn.
    setStyleSheet(QStringLiteral("background: transparent"));
    x_ = new QValueAxis(c);
    y_ = new QValueAxis(c);
    for (QValueAxis* a : {x_, y_}) {
        a->setGridLineColor(QColor(255, 255, 255, 28));
        a->setLinePen(QPen(QColor(255, 255, 255, 60), 1));
        a->setLabelsColor(QColor(226, 214, 190));
        a->setMinorGridLineVisible(false);
    }
    x_->setLabelsVisible(false);
    x_->setTickCount(6);
    y_->setTickCount(4);
    y_->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    // This runs after both axes exist, because Set_scale sets their label fonts.
    Set_scale(1);
}

void SmallChart::Set_scale(double scale) {
    scale_ = scale;
    QFont f = Sans(9 * scale);
    x_->setLabelsFont(f);
    y_->setLabelsFont(f);
    // The 18-unit top margin leaves room for the 16-unit caption strip that drawForeground paints
    // 2 units below the top.
    chart()->setMargins(QMargins(int(4 * scale), int(18 * scale), int(8 * scale), int(2 * scale)));
    update();
}

void SmallChart::Reset_axes(double x0, double x1, double y0, double y1) {
    // An empty or reversed range is widened to one unit, for example 5..5 becomes 5..6, so each
    // axis always has a span.
    x_->setRange(x0, x1 > x0 ? x1 : x0 + 1);
    y_->setRange(y0, y1 > y0 ? y1 : y0 + 1);
}

int SmallChart::series_count() const { return int(lines_.size()); }

QList<QPointF> SmallChart::points(int i) const {
    // lines_ holds only the visible lines and not their halos, so i counts lines; an out-of-range
    // i gives an empty list.
    if (i < 0 || i >= lines_.size()) return {};
    return lines_[i]->points();
}

void SmallChart::Add_line(const QString& name, const QList<QPointF>& pts, const QColor& colour, double width) {
    // A pale halo under each line keeps dark colours (the blue seat) visible on the dark chart.
    auto* halo = new QLineSeries(chart());
    // At scale 1 and width 2.2 the halo pen is 4.8 wide, reaching 1.3 past each edge of the line.
    QPen halo_pen(QColor(255, 248, 230, 70), width + 2.6 * scale_);
    halo_pen.setCapStyle(Qt::RoundCap);
    halo_pen.setJoinStyle(Qt::RoundJoin);
    halo->setPen(halo_pen);
    halo->replace(pts);
    chart()->addSeries(halo);
    halo->attachAxis(x_);
    halo->attachAxis(y_);
    auto* line = new QLineSeries(chart());
    line->setName(name);
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    line->setPen(pen);
    line->replace(pts);
    // A line of one point shows as a dot.
    line->setPointsVisible(pts.size() == 1);
    halo->setPointsVisible(pts.size() == 1);
    // The halo's marker grows by the same extra as its pen, so a one-point dot also gets a rim.
    line->setMarkerSize(3 * width);
    halo->setMarkerSize(3 * width + 2.6 * scale_);
    chart()->addSeries(line);
    line->attachAxis(x_);
    line->attachAxis(y_);
    // Only the line is recorded, so series_count is half the chart's series.
    lines_.append(line);
}

void SmallChart::Show_net_worth(const views::NetWorthChart& data) {
    // removeAllSeries deletes the old series, so lines_ is cleared alongside it.
    chart()->removeAllSeries();
    lines_.clear();
    unit_ = QString::fromStdString(data.unit);
    for (const auto& s : data.series) {
        QList<QPointF> pts;
        for (const auto& pt : s.points) pts.append(QPointF(pt.x, pt.y));
        Add_line(QString::fromStdString(s.name), pts, Seat_colour(s.colour), 2.2 * scale_);
    }
    // The x axis ends at least one past the first turn, so a single turn still has a span.
    Reset_axes(data.first, std::max(data.axis_last, data.first + 1), data.bottom, data.top);
    viewport()->update();
}

void SmallChart::Show_index(const views::IndexChart& data) {
    chart()->removeAllSeries();
    lines_.clear();
    QList<QPointF> pts;
    for (int i = 0; i < int(data.values.size()); ++i)
        if (data.values[static_cast<std::size_t>(i)]) pts.append(QPointF(i, *data.values[static_cast<std::size_t>(i)]));
    // A lone point gets a second one at x 0.5 with the same value, so the series has two points
    // and is drawn as a line, not a dot.
    if (pts.size() == 1) pts.append(QPointF(0.5, pts[0].y()));
    Add_line(title_, pts, To_qcolor(views::IndexLineColour), 2 * scale_);
    // With n values the x axis runs from 0 to n-1, and at least 0 to 1; for example, 100 values
    // give 0 to 99.
    Reset_axes(0, std::max<double>(1, double(data.values.size()) - 1), data.bottom, data.top);
    // The index chart has no unit, so drawForeground paints only the caption.
    unit_.clear();
    viewport()->update();
}

void SmallChart::drawForeground(QPainter* p, const QRectF&) {
    // The chart's caption in its top margin, and the unit on the right.
    p->save();
    p->setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = chart()->geometry();
    p->setFont(Serif(12 * scale_, QFont::Bold));
    p->setPen(QColor(236, 212, 142));
    p->drawText(QRectF(r.left() + 9 * scale_, r.top() + 2 * scale_, r.width() - 18 * scale_, 16 * scale_),
                Qt::AlignLeft | Qt::AlignVCenter, title_);
    // The unit is drawn right-aligned in the same strip as the caption.
    if (!unit_.isEmpty()) {
        p->setFont(Sans(9.5 * scale_, QFont::Bold));
        p->setPen(QColor(226, 214, 190));
        p->drawText(QRectF(r.left() + 9 * scale_, r.top() + 2 * scale_, r.width() - 18 * scale_, 16 * scale_),
                    Qt::AlignRight | Qt::AlignVCenter, unit_);
    }
    p->restore();
}

void SmallChart::mouseReleaseEvent(QMouseEvent* ev) {
    // The base handler still runs after on_clicked.
    if (ev->button() == Qt::LeftButton && on_clicked) on_clicked();
    QChartView::mouseReleaseEvent(ev);
}

}  // namespace vm::gui
