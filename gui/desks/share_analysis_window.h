// The share analysis window (`frmAktiediagram`): one company's price over
// the last 50, 100 or 300 moves with the exchange index and five technical
// indicators, each with its check box. The price and index series are the
// engine's (desks/stock_trade.h, Price_chart); the indicators are drawn from
// the price series.
//
// The period buttons set 50, 100 or 300 moves with the indicator period N
// 3, 10 or 30; the period field takes digits only (at most three); two arrows
// step through the companies (wrapping between 28 and 1); OK (or Escape,
// Enter) closes the window and gives the focus back to the board. The board's
// index chart opens it beside the board; the stock market desk opens it for
// its chosen company.
#pragma once

#include <QList>
#include <QPointF>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "desks/desk_window.h"

class QChartView;
class QCheckBox;
class QLineEdit;
class QLineSeries;
class QValueAxis;

namespace vm {
struct Game;
}

namespace vm::gui {

struct Services;
class PictureButton;
class Program;

using ChartPoints = std::vector<std::optional<double>>;

// The indicators of a price series (empty points are moves not yet made; the
// indicators use the made ones only and are empty where they have too few).
struct ShareIndicators {
    ChartPoints trend;          // the least-squares straight line
    ChartPoints average;        // the mean as a flat line
    ChartPoints sliding;        // the simple moving average of N points
    ChartPoints band_upper;     // the moving average + 2 standard deviations of N points
    ChartPoints band_lower;     // ... − 2 standard deviations
    ChartPoints momentum;       // each point less the point N earlier
};
ShareIndicators Share_indicators(const ChartPoints& price, int n);

class ShareAnalysisWindow : public DeskWindow {
public:
    static constexpr int Width = 840;
    static constexpr int Height = 620;
    static constexpr int SeriesCount = 7;
    static constexpr const char* PeriodMessage = "Period must be greater than 1.";
    // The periods of the three buttons and their indicator periods.
    static constexpr std::array<int, 3> Periods = {50, 100, 300};
    static constexpr std::array<int, 3> IndicatorPeriods = {3, 10, 30};

    // The window for `company` (forced into 1..28); `owner` is the board, or
    // the stock market desk opened from an insider tip.
    ShareAnalysisWindow(Services& services, int company, QWidget* owner = nullptr);

    // Visa_Aktiekurs_diagram: draws the chart for the company, the period and N.
    void Visa_Aktiekurs_diagram(int period);
    void Show_company(int company);
    void Step_company(int step);
    void Set_indicator_period(int n);

    int company() const { return company_; }
    int period() const { return period_; }
    int indicator_period() const { return n_; }
    QString series_name(int series) const;
    bool series_visible(int series) const;
    // The points of series 0..6 as drawn (Bollinger: its middle line).
    QList<QPointF> points(int series) const;
    double line_width() const;

    QCheckBox* series_box(int series) const { return boxes_[static_cast<std::size_t>(series)]; }
    PictureButton* period_button(int index) const { return period_buttons_[static_cast<std::size_t>(index)]; }
    PictureButton* previous_button() const { return previous_; }
    PictureButton* next_button() const { return next_; }
    PictureButton* ok_button() const { return ok_; }
    QLineEdit* period_field() const { return field_; }
    QChartView* chart_view() const { return view_; }

    // The company shown last (the board's click opens it again), 1..28.
    static int& Last_company();

protected:
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* ev) override;
    void paint_content(QPainter& p) override;

private:
    void Press_ok();
    void Period_field_left();
    void Redraw_indicators();

    Services& services_;
    const Game& g_;
    int company_ = 1;
    int period_ = 100;
    int n_ = 10;
    QChartView* view_ = nullptr;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    QValueAxis* momentum_axis_ = nullptr;
    std::array<QLineSeries*, SeriesCount> series_{};
    QLineSeries* band_upper_ = nullptr;
    QLineSeries* band_lower_ = nullptr;
    std::array<QCheckBox*, SeriesCount> boxes_{};
    std::array<PictureButton*, 3> period_buttons_{};
    PictureButton* previous_ = nullptr;
    PictureButton* next_ = nullptr;
    PictureButton* ok_ = nullptr;
    QLineEdit* field_ = nullptr;
    ChartPoints price_;
    bool pressed_ = false;
    bool warning_ = false;
};

// Opens the analysis for `company`: modally over `over` (the stock market
// desk opened from an insider tip) when `modal`, else beside the board (an
// open one shows the company and comes to the front); the desk's analysis
// button calls it.
void Open_share_analysis(Services& services, int company, bool modal, QWidget* over);
// The board's index chart opens the analysis beside the board, and the stock
// market desk's analysis button opens it for the desk's company; every desk
// closes when the board hides (the game has ended). Called once at start-up,
// when the board exists.
void Install_share_analysis(Program& program);

}  // namespace vm::gui
