// The report window "Development of fortune" (`frmRapport`): the net worth of
// every seat that took part, one line each in the seat's colour and named
// after its player, with three period buttons (the last 50 turns, the last
// 100, all; the chosen one shown pushed) and OK. The figures are the
// engine's (records/fortune_report.h); the window only draws them.
//
// It opens on "all". Escape, Enter and Space press OK; OK plays `click` and
// closes the window; a period button plays `click` and redraws. A click on
// the board's net-worth chart opens it beside the board (not modal); when a
// game ends with only computer players left it is shown modally.
#pragma once

#include <QList>
#include <QPointF>
#include <QStringList>
#include <array>

#include "records/fortune_report.h"
#include "ui/skinned_dialog.h"

class QChartView;
class QLineSeries;
class QValueAxis;

namespace vm::gui {

struct Services;
class PictureButton;
class Program;

class ReportWindow : public SkinnedDialog {
public:
    static constexpr int Width = 760;
    static constexpr int Height = 540;
    static constexpr const char* Title = "Development of fortune";

    explicit ReportWindow(Services& services, QWidget* parent = nullptr);

    // Visa_Diagram: draws the chart for a period.
    void Visa_Diagram(ReportPeriod period);
    ReportPeriod period() const { return period_; }
    const FortuneReport& report() const { return report_; }

    // 0: 50 turns, 1: 100 turns, 2: all.
    PictureButton* period_button(int index) const { return periods_[static_cast<std::size_t>(index)]; }
    PictureButton* ok_button() const { return ok_; }
    QChartView* chart_view() const { return view_; }

    // What the chart shows (tests): the lines' names, the points of line i,
    // the unit and the horizontal and vertical ranges.
    QStringList line_names() const;
    QList<QPointF> points(int line) const;
    QString unit() const;
    QPointF x_range() const;
    QPointF y_range() const;

protected:
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void Press_ok();
    void Choose(ReportPeriod period);

    Services& services_;
    ReportPeriod period_ = ReportPeriod::All;
    FortuneReport report_;
    QChartView* view_ = nullptr;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    QList<QLineSeries*> lines_;
    std::array<PictureButton*, 3> periods_{};
    PictureButton* ok_ = nullptr;
    QPoint drag_from_;
    bool dragging_ = false;
};

// The board's hooks of the records windows: a click on the net-worth chart
// opens the report beside the board. Called once the board window exists.
void Install_record_hooks(Program& program);
// Closes a report window opened beside the board (Close_windows, the end of a game).
void Close_report_windows();

}  // namespace vm::gui
