/*
 * A chart window that draws the engine's FortuneReport with Qt Charts. The constructor builds the
 * chart, two value axes, three period buttons and OK, then calls Visa_Diagram with All.
 * Visa_Diagram rebuilds every series on each call: a pale halo and a coloured line per seat, the
 * axis ranges and the tick steps. paint_content draws the title, a well behind the chosen period's
 * button and the "Show:" caption on the skin, and the mouse handlers drag the window by its title
 * band. Install_record_hooks makes the board's net-worth chart open one shared non-modal window,
 * and an event filter closes such windows when the board is hidden.
 */
#include "records/report_window.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QValueAxis>
#include <cmath>
#include <memory>

#include "app/program.h"
#include "app/services.h"
#include "board/board_window.h"
#include "help/help.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

// A left press above y 62 starts a drag.
constexpr int TitleBand = 62;  // the window is moved by its title
// The chart is 716 × 388 px, below the title band.
constexpr QRect ChartRect(22, 64, ReportWindow::Width - 44, 388);
// 540 − 66 puts the period buttons and OK at y 474.
constexpr int ButtonsY = ReportWindow::Height - 66;
const QColor TitleBlue(24, 52, 178);
const QColor AxisInk(226, 214, 190);

// A tick step of 1, 2 or 5 times a power of ten that gives about `ticks` steps over `span`.
double Nice_step(double span, int ticks) {
    // A span under 1 counts as 1. For example, span 48 with 10 ticks gives raw 4.8 and power 1,
    // and the loop returns 5.
    const double raw = std::max(span, 1.0) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= raw) return std::max(1.0, f * power);
    // Reached when raw exceeds 5·power: raw 60 tries 10, 20 and 50, then returns 100. The step is
    // never below 1, which suits the "%.0f" labels.
    return std::max(1.0, 10 * power);
}

// Closes the report beside the board when the board goes (the game has ended).
class BoardHidden : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* ev) override {
        // Only a Hide sent by the program counts; a spontaneous one comes from the window system.
        if (ev->type() == QEvent::Hide && !ev->spontaneous()) Close_report_windows();
        // The base result is returned, so the board still gets its Hide.
        return QObject::eventFilter(watched, ev);
    }
};

}  // namespace

ReportWindow::ReportWindow(Services& services, QWidget* parent)
    : SkinnedDialog(parent, QString(), 0), services_(services) {
    Set_help_page(this, "game-types.html");
    setWindowTitle(QString::fromLatin1(Title));
    setFixedSize(Width, Height);

    auto* chart = new QChart();
    chart->setBackgroundBrush(colours::ChartBack);
    chart->setBackgroundRoundness(8);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(8, 10, 14, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(AxisInk);
    chart->legend()->setFont(Sans(13, QFont::Bold));
    // Both axes are parented to the chart and attached to every series in Visa_Diagram.
    x_ = new QValueAxis(chart);
    y_ = new QValueAxis(chart);
    for (QValueAxis* a : {x_, y_}) {
        a->setGridLineColor(QColor(255, 255, 255, 30));
        a->setLinePen(QPen(QColor(255, 255, 255, 70), 1));
        a->setLabelsColor(AxisInk);
        a->setLabelsFont(Sans(12));
        a->setTitleBrush(AxisInk);
        a->setTitleFont(Sans(12, QFont::Bold));
        a->setMinorGridLineVisible(false);
        // Labels show whole numbers only.
        a->setLabelFormat(QStringLiteral("%.0f"));
    }
    x_->setTitleText(QStringLiteral("Turn"));
    for (QValueAxis* a : {x_, y_}) {
        a->setTickType(QValueAxis::TicksDynamic);
        // Dynamic ticks anchored at 0 fall on multiples of the interval, which Visa_Diagram sets
        // for each period.
        a->setTickAnchor(0);
    }
    chart->addAxis(x_, Qt::AlignBottom);
    chart->addAxis(y_, Qt::AlignLeft);

    view_ = new QChartView(chart, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setStyleSheet(QStringLiteral("background: transparent"));
    view_->setBackgroundBrush(Qt::transparent);
    view_->setGeometry(ChartRect);
    // The view takes no focus, so keys reach the window and its buttons.
    view_->setFocusPolicy(Qt::NoFocus);

    const char* captions[3] = {"50 turns", "100 turns", "All turns"};
    const ReportPeriod choices[3] = {ReportPeriod::Last50, ReportPeriod::Last100, ReportPeriod::All};
    // The period buttons sit at x 98, 226 and 354, right of the "Show:" caption drawn at 24–92.
    int x = 98;
    for (int i = 0; i < 3; ++i) {
        auto* b = new PictureButton(QString::fromLatin1(captions[i]), this);
        b->set_font_px(14);
        b->setGeometry(x, ButtonsY, 118, 38);
        x += 118 + 10;
        const ReportPeriod choice = choices[i];
        QObject::connect(b, &QAbstractButton::clicked, this, [this, choice] { Choose(choice); });
        // A button's index must equal the integer value of its ReportPeriod: Visa_Diagram and
        // paint_content index periods_ by it.
        periods_[static_cast<std::size_t>(i)] = b;
    }
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->set_font_px(15);
    // OK is at the right edge: 760 − 22 − 120 = 618.
    ok_->setGeometry(Width - 22 - 120, ButtonsY, 120, 38);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });
    ok_->setFocus();

    Visa_Diagram(ReportPeriod::All);
}

void ReportWindow::Visa_Diagram(ReportPeriod period) {
    period_ = period;
    // The report is rebuilt from the engine's game on every call, so a redraw shows the current
    // turns.
    report_ = Fortune_report(services_.engine.game, period);
    // setDown shows the chosen period's button pushed and releases the others.
    for (int i = 0; i < 3; ++i) periods_[static_cast<std::size_t>(i)]->setDown(int(period) == i);

    QChart* chart = view_->chart();
    // removeAllSeries deletes the old series, so lines_ must be cleared before new pointers go in.
    chart->removeAllSeries();
    lines_.clear();
    // The lines are drawn thinner when the report's period exceeds 100.
    const double width = report_.period <= 100 ? 2.6 : 1.8;
    for (const FortuneLine& line : report_.lines) {
        QList<QPointF> pts;
        for (std::size_t i = 0; i < line.values.size(); ++i)
            if (line.values[i]) pts.append(QPointF(report_.first + double(i), *line.values[i]));
        // A pale halo under each line keeps the dark seat colours (blue) visible on the dark chart.
        auto* halo = new QLineSeries(chart);
        QPen halo_pen(QColor(89, 84, 76), width + 2);  // opaque: the joints of the segments do not show
        halo_pen.setCapStyle(Qt::RoundCap);
        halo_pen.setJoinStyle(Qt::RoundJoin);
        halo->setPen(halo_pen);
        halo->replace(pts);
        auto* series = new QLineSeries(chart);
        series->setName(QString::fromStdString(line.name));
        QPen pen(Seat_colour(line.colour), width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        series->setPen(pen);
        series->setColor(Seat_colour(line.colour));
        series->replace(pts);
        // A line of one point shows as a dot.
        for (QLineSeries* s : {halo, series}) {
            // Point markers show only for a one-point line; the halo's marker is 2 px larger, 9.8
            // against 7.8 at width 2.6.
            s->setPointsVisible(pts.size() == 1);
            s->setMarkerSize(s == halo ? 3 * width + 2 : 3 * width);
            chart->addSeries(s);
            s->attachAxis(x_);
            s->attachAxis(y_);
        }
        // The halo's legend marker is hidden, so the legend lists each seat once, by its named
        // series.
        for (QLegendMarker* m : chart->legend()->markers(halo)) m->setVisible(false);
        // lines_ holds only the coloured series, which line_names and points read.
        lines_.append(series);
    }
    // Each range is at least 1 wide, so a single turn or a flat fortune still gives the axis a
    // span.
    const double x0 = report_.first, x1 = std::max(report_.axis_last(), report_.first + 1);
    const double y0 = report_.bottom, y1 = report_.top > report_.bottom ? report_.top : report_.bottom + 1;
    x_->setRange(x0, x1);
    y_->setRange(y0, y1);
    // Round steps between the grid lines.
    x_->setTickInterval(Nice_step(x1 - x0, 10));
    y_->setTickInterval(Nice_step(y1 - y0, 5));
    y_->setTitleText(QString::fromStdString(report_.unit));
    view_->viewport()->update();
    // update() repaints the skin too, because paint_content moves the well to the new chosen
    // button.
    update();
}

void ReportWindow::Choose(ReportPeriod period) {
    services_.Sound(106);  // click
    Visa_Diagram(period);
}

void ReportWindow::Press_ok() {
    services_.Sound(106);  // click
    accept();
}

QStringList ReportWindow::line_names() const {
    QStringList names;
    for (QLineSeries* s : lines_) names << s->name();
    return names;
}

QList<QPointF> ReportWindow::points(int line) const {
    // A line index out of range gives an empty list.
    if (line < 0 || line >= lines_.size()) return {};
    return lines_[line]->points();
}

// The unit is read back from the y axis title set in Visa_Diagram.
QString ReportWindow::unit() const { return y_->titleText(); }
QPointF ReportWindow::x_range() const { return QPointF(x_->min(), x_->max()); }
QPointF ReportWindow::y_range() const { return QPointF(y_->min(), y_->max()); }

void ReportWindow::keyPressEvent(QKeyEvent* ev) {
    if (Ok_key(ev)) {
        Press_ok();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void ReportWindow::paint_content(QPainter& p) {
    // The title, blue with a light shadow.
    const QRectF title(22, 12, Width - 44, 46);
    p.setFont(Serif(30, QFont::Bold));
    p.setPen(QColor(255, 252, 240));
    // A pale copy 2 px down and right is drawn first, so the blue title sits on its shadow.
    p.drawText(title.translated(2, 2), Qt::AlignCenter, QString::fromLatin1(Title));
    p.setPen(TitleBlue);
    p.drawText(title, Qt::AlignCenter, QString::fromLatin1(Title));
    // The chosen period's button sits pushed into a well.
    if (const PictureButton* chosen = periods_[static_cast<std::size_t>(period_)]) {
        // The well reaches 4 px beyond the chosen button on every side; the button paints over its
        // middle.
        const QRectF well = QRectF(chosen->geometry()).adjusted(-4, -4, 4, 4);
        p.setPen(QPen(colours::InkSoft, 1));
        p.setBrush(colours::ParchmentDark);
        p.drawRoundedRect(well, 12, 12);
    }
    // The caption of the period buttons.
    p.setFont(Sans(14, QFont::Bold));
    p.setPen(colours::Ink);
    p.drawText(QRectF(24, ButtonsY, 68, 38), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Show:"));
}

void ReportWindow::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton && ev->position().y() < TitleBand) {
        dragging_ = true;
        // drag_from_ is the cursor's offset from the frame's corner, so the window keeps its place
        // under the cursor while moving.
        drag_from_ = ev->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(ev);
}

void ReportWindow::mouseMoveEvent(QMouseEvent* ev) {
    if (dragging_) move(ev->globalPosition().toPoint() - drag_from_);
    QDialog::mouseMoveEvent(ev);
}

void ReportWindow::mouseReleaseEvent(QMouseEvent* ev) {
    // Any release ends a drag.
    dragging_ = false;
    QDialog::mouseReleaseEvent(ev);
}

void Install_record_hooks(Program& program) {
    BoardWindow* board = program.board();
    // With no board window, no hook is installed.
    if (!board) return;
    // The filter is a child of the board, so it goes with the board.
    board->installEventFilter(new BoardHidden(board));
    // The QPointer is shared by every copy of the callback and turns null once the window is
    // deleted on close, so the next click makes a new one.
    auto open = std::make_shared<QPointer<ReportWindow>>();
    // program is captured by reference and must outlive the board's callback.
    board->on_net_worth_chart = [&program, board, open] {
        if (ReportWindow* shown = *open) {
            // A window already open is redrawn with its own period and brought to the front
            // instead of being opened twice.
            shown->Visa_Diagram(shown->period());
            shown->raise();
            shown->activateWindow();
            return;
        }
        auto* w = new ReportWindow(program.services(), board);
        w->setModal(false);
        // The non-modal window deletes itself on close, which clears the shared pointer.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->Place(program.services().board_area());
        *open = w;
        w->show();
        w->raise();
        w->activateWindow();
    };
}

void Close_report_windows() {
    // Only visible non-modal reports close, so one shown modally at the end of a game stays until
    // its OK.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = dynamic_cast<ReportWindow*>(w); report && report->isVisible() && !report->isModal()) report->close();
}

}  // namespace vm::gui
