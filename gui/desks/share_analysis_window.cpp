/*
 * Shows one company's share price and the exchange index over a period of moves, with indicators
 * computed from the made part of the price series. The constructor builds the chart, its three
 * axes, seven series plus two band lines, the check boxes and the bottom controls. Show_company
 * calls Visa_Aktiekurs_diagram, which loads the price and index from Price_chart, stores the price
 * in price_ and calls Redraw_indicators. Redraw_indicators recomputes the indicators from price_
 * and n_ and rescales the axes. A period button sets both the period and N, while the field
 * changes N only. Install_share_analysis wires the stock desk's analysis button and the board's
 * index chart, which reopens the company kept in Last_company.
 */
#include "desks/share_analysis_window.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/program.h"
#include "app/services.h"
#include "board/board_window.h"
#include "core/format.h"
#include "desks/stock_desk_window.h"
#include "desks/stock_trade.h"
#include "engine.h"
#include "help/help.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int ClickSound = 106;
// The chart leaves an 18-pixel margin on each side, so it is 804 pixels wide.
constexpr QRect ChartRect(18, 50, ShareAnalysisWindow::Width - 36, 416);
const QColor ChartPaper(255, 251, 240);

// The series' colours: the price red, the index RGB(189, 117, 36), then the indicators.
const std::array<QColor, ShareAnalysisWindow::SeriesCount> SeriesColours = {
    QColor(230, 0, 0),   QColor(189, 117, 36), QColor(30, 60, 200), QColor(0, 130, 60),
    QColor(140, 30, 170), QColor(0, 140, 150),  QColor(90, 90, 90)};

// The made points: the price series is played from its start, so they are a prefix.
std::vector<double> Made(const ChartPoints& points) {
    std::vector<double> made;
    for (const auto& p : points) {
        if (!p) break;
        made.push_back(*p);
    }
    return made;
}

// Fills up with empty points, so each indicator has one entry per price point and lines up with
// the price by index.
ChartPoints Padded(std::vector<std::optional<double>> values, std::size_t size) {
    values.resize(size);
    return values;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A tick step of 1, 2 or 5 times a power of ten giving about `ticks` steps over `span`.
double Nice_step(double span, int ticks) {
    const double raw = std::max(span, 1.0) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= raw) return std::max(1.0, f * power);
    return std::max(1.0, 10 * power);
}

// The axis over lo..hi on round steps.
void Set_nice_range(QValueAxis* axis, double lo, double hi, int ticks) {
    // Example: lo 37, hi 412 and 6 ticks give step 100 and a range of 0..500. With the anchor at
    // 0, the ticks fall on multiples of the step.
    const double step = Nice_step(hi - lo, ticks);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(std::floor(lo / step) * step, std::ceil(hi / step) * step);
}

// Closes the desks beside the board when the board goes (the game has ended).
class BoardHidden : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* ev) override {
        // Only a hide made by the program counts; a hide coming from the window system is ignored.
        // The event still goes on to the board.
        if (ev->type() == QEvent::Hide && !ev->spontaneous()) DeskWindow::Close_all();
        return QObject::eventFilter(watched, ev);
    }
};

}  // namespace

// The trend is fitted by least squares with x as the 0-based index. The band uses the standard
// deviation divided by N. Example: price {2, 4, 6} with n 2 gives slope 2, intercept 2 and trend
// 2, 4, 6; mean 4; moving averages 3 and 5 at indices 1 and 2, with sd 1, so bands 5/1 and 7/3;
// momentum at index 2 is 6 - 2 = 4.
ShareIndicators Share_indicators(const ChartPoints& price, int n) {
    const std::vector<double> v = Made(price);
    const std::size_t m = v.size();
    // An n below 1 acts as 1.
    const std::size_t window = std::size_t(std::max(1, n));
    std::vector<std::optional<double>> trend(m), average(m), sliding(m), upper(m), lower(m), momentum(m);
    if (m > 0) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const double x = double(i);
            sx += x;
            sy += v[i];
            sxx += x * x;
            sxy += x * v[i];
        }
        const double mean = sy / double(m);
        const double denominator = double(m) * sxx - sx * sx;
        // The denominator is zero only when a single point is made; the trend is then flat at that
        // value.
        const double slope = denominator != 0 ? (double(m) * sxy - sx * sy) / denominator : 0;
        const double intercept = (sy - slope * sx) / double(m);
        for (std::size_t i = 0; i < m; ++i) {
            trend[i] = intercept + slope * double(i);
            average[i] = mean;
        }
        // With fewer made points than N, this loop does not run and the moving average and the
        // bands stay empty.
        for (std::size_t i = window - 1; i < m; ++i) {
            double sum = 0;
            for (std::size_t k = i + 1 - window; k <= i; ++k) sum += v[k];
            const double ma = sum / double(window);
            double squares = 0;
            for (std::size_t k = i + 1 - window; k <= i; ++k) squares += (v[k] - ma) * (v[k] - ma);
            const double sd = std::sqrt(squares / double(window));
            sliding[i] = ma;
            upper[i] = ma + 2 * sd;
            lower[i] = ma - 2 * sd;
        }
        // Momentum needs N + 1 made points; its first value is at index N.
        for (std::size_t i = window; i < m; ++i) momentum[i] = v[i] - v[i - window];
    }
    // Pads to the full price series, so moves not yet made stay empty here too.
    const std::size_t size = price.size();
    return {Padded(trend, size), Padded(average, size), Padded(sliding, size),
            Padded(upper, size), Padded(lower, size),   Padded(momentum, size)};
}

int& ShareAnalysisWindow::Last_company() {
    // This is a single static shared by every analysis window. Show_company writes it and the
    // board's index chart reads it.
    static int company = 1;
    return company;
}

ShareAnalysisWindow::ShareAnalysisWindow(Services& services, int company, QWidget* owner)
    : DeskWindow(services, owner, QString(), 40), services_(services), g_(services.engine.game) {
    Set_help_page(this, "stock-market.html#analysis");
    title_font_ = Serif(20, QFont::Bold);
    setFixedSize(Width, Height);

    auto* chart = new QChart();
    chart->setBackgroundBrush(ChartPaper);
    chart->setBackgroundPen(QPen(QColor(170, 135, 70), 1));
    chart->setBackgroundRoundness(8);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(6, 8, 6, 4));
    chart->legend()->hide();  // the check boxes below are the legend
    x_ = new QValueAxis(chart);
    y_ = new QValueAxis(chart);
    momentum_axis_ = new QValueAxis(chart);
    // All three axes share this style and label whole numbers only.
    for (QValueAxis* a : {x_, y_, momentum_axis_}) {
        a->setGridLineColor(QColor(0, 0, 0, 28));
        a->setLinePen(QPen(colours::InkSoft, 1));
        a->setLabelsColor(colours::Ink);
        a->setLabelsFont(Sans(11));
        a->setTitleBrush(colours::Ink);
        a->setTitleFont(Sans(11, QFont::Bold));
        a->setLabelFormat(QStringLiteral("%.0f"));
    }
    x_->setTitleText(QStringLiteral("Moves"));
    momentum_axis_->setTitleText(QStringLiteral("Momentum"));
    momentum_axis_->setGridLineVisible(false);
    chart->addAxis(x_, Qt::AlignBottom);
    chart->addAxis(y_, Qt::AlignLeft);
    chart->addAxis(momentum_axis_, Qt::AlignRight);
    // The index s is shared by series_, boxes_ and SeriesColours. Only series 6 (momentum) uses
    // the right-hand axis.
    for (int s = 0; s < SeriesCount; ++s) {
        auto* series = new QLineSeries(chart);
        chart->addSeries(series);
        series->attachAxis(x_);
        series->attachAxis(s == 6 ? momentum_axis_ : y_);
        series_[std::size_t(s)] = series;
    }
    // The band lines are kept outside series_, so series 5 is the band's middle line. They are
    // shown and hidden with box 5.
    band_upper_ = new QLineSeries(chart);
    band_lower_ = new QLineSeries(chart);
    for (QLineSeries* band : {band_upper_, band_lower_}) {
        chart->addSeries(band);
        band->attachAxis(x_);
        band->attachAxis(y_);
    }
    view_ = new QChartView(chart, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setStyleSheet(QStringLiteral("background: transparent"));
    // The view is transparent, so only the chart's rounded paper is drawn over the window.
    view_->setBackgroundBrush(Qt::transparent);
    view_->setGeometry(ChartRect);
    view_->setFocusPolicy(Qt::NoFocus);

    // The series' check boxes: four on the first line, three on the second.
    for (int s = 0; s < SeriesCount; ++s) {
        auto* box = new QCheckBox(this);
        box->setFont(Sans(12, QFont::Bold));
        box->setFocusPolicy(Qt::NoFocus);
        // At the start only the price and the index are ticked.
        box->setChecked(s < 2);
        // Example: s = 5 gives row 1, column 1, placed at x 228, y 500.
        const int row = s < 4 ? 0 : 1;
        const int col = s < 4 ? s : s - 4;
        box->setGeometry(28 + col * 200, 474 + row * 26, 196, 24);
        box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; background: transparent; }").arg(SeriesColours[std::size_t(s)].name()));
        // Box 5 also switches the two band lines, and box 6 switches the momentum axis.
        QObject::connect(box, &QCheckBox::toggled, this, [this, s](bool on) {
            series_[std::size_t(s)]->setVisible(on);
            if (s == 5) {
                band_upper_->setVisible(on);
                band_lower_->setVisible(on);
            }
            if (s == 6) momentum_axis_->setVisible(on);
        });
        boxes_[std::size_t(s)] = box;
    }

    // Along the bottom: the company arrows, the periods, the period field and OK.
    const int y = Height - 64;
    previous_ = new PictureButton(QStringLiteral("\u25C0"), this);
    previous_->setGeometry(24, y, 52, 38);
    next_ = new PictureButton(QStringLiteral("\u25B6"), this);
    next_->setGeometry(82, y, 52, 38);
    QObject::connect(previous_, &QAbstractButton::clicked, this, [this] { Step_company(-1); });
    QObject::connect(next_, &QAbstractButton::clicked, this, [this] { Step_company(1); });
    for (std::size_t i = 0; i < Periods.size(); ++i) {
        auto* b = new PictureButton(QString::number(Periods[i]), this);
        b->setGeometry(226 + int(i) * 78, y, 70, 38);
        // The same index picks the period and N, so 300 moves give N 30. The whole chart is
        // redrawn, and the indicators with it.
        QObject::connect(b, &QAbstractButton::clicked, this, [this, i] {
            services_.Sound(ClickSound);
            n_ = IndicatorPeriods[i];
            field_->setText(QString::number(n_));
            Visa_Aktiekurs_diagram(Periods[i]);
        });
        period_buttons_[i] = b;
    }
    field_ = new QLineEdit(this);
    field_->setGeometry(548, y + 5, 56, 28);
    field_->setMaxLength(3);
    field_->setAlignment(Qt::AlignCenter);
    field_->setFont(Sans(14, QFont::Bold));
    field_->setContextMenuPolicy(Qt::NoContextMenu);
    field_->setAcceptDrops(false);
    // The field's keys and focus changes are handled in eventFilter below.
    field_->installEventFilter(this);
    // textEdited fires only on the user's edits, not on setText. An empty field or 0 leaves N
    // unchanged until Period_field_left handles it.
    QObject::connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int n = text.toInt();
        if (n >= 1) Set_indicator_period(n);
    });
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setGeometry(Width - 24 - 120, y, 120, 38);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });
    for (PictureButton* b : {previous_, next_, ok_}) b->setFocusPolicy(Qt::NoFocus);
    for (PictureButton* b : period_buttons_) b->setFocusPolicy(Qt::NoFocus);

    // The defaults are period 100 with N 10, the second button's pair.
    field_->setText(QString::number(n_));
    company_ = std::clamp(company, 1, Companies);
    Show_company(company_);
}

void ShareAnalysisWindow::Show_company(int company) {
    // The chosen period and N carry over to the new company.
    company = std::clamp(company, 1, Companies);
    company_ = company;
    Last_company() = company;
    const std::string name = Trim(g_.CompanyName[company]);
    set_title(QStringLiteral("Share analysis of ") + Q(name) + QStringLiteral(" (") + QString::number(company) +
              QStringLiteral(")"));
    boxes_[0]->setText(Caption_text(Q(name) + QStringLiteral("  ")));
    boxes_[1]->setText(QStringLiteral("  Stock exchange index"));
    boxes_[2]->setText(QStringLiteral("  Trend lines"));
    boxes_[3]->setText(QStringLiteral("  Average value"));
    Visa_Aktiekurs_diagram(period_);
}

// Steps wrap around: -1 from company 1 goes to Companies, and +1 from Companies goes to 1.
void ShareAnalysisWindow::Step_company(int step) {
    services_.Sound(ClickSound);
    int c = company_ + step;
    if (c < 1) c = Companies;
    if (c > Companies) c = 1;
    Show_company(c);
}

void ShareAnalysisWindow::Set_indicator_period(int n) {
    // Only the indicators are recomputed; the price and the index keep their points.
    n_ = std::max(1, n);
    Redraw_indicators();
}

void ShareAnalysisWindow::Visa_Aktiekurs_diagram(int period) {
    period_ = period;
    // A period not in Periods leaves every button up.
    for (std::size_t i = 0; i < Periods.size(); ++i) period_buttons_[i]->setDown(Periods[i] == period);
    // The wells of the old and the new period button are the window's drawing.
    for (PictureButton* b : period_buttons_) update(b->geometry().adjusted(-4, -4, 4, 4));
    // price_ is kept for Redraw_indicators, which builds the indicators from it.
    const PriceChart chart = Price_chart(g_, company_, period);
    price_ = chart.price;
    auto fill = [](QLineSeries* s, const ChartPoints& values) {
        QList<QPointF> pts;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i]) pts.append(QPointF(double(i + 1), *values[i]));
        s->replace(pts);
    };
    fill(series_[0], chart.empty ? ChartPoints{} : chart.price);
    fill(series_[1], chart.empty ? ChartPoints{} : chart.index);
    // The range is at least 1..2. Ticks fall every 50 moves for 300 moves and every 10 otherwise.
    x_->setRange(1, std::max(2, period));
    x_->setTickType(QValueAxis::TicksDynamic);
    x_->setTickAnchor(0);
    x_->setTickInterval(period >= 300 ? 50 : 10);
    Redraw_indicators();
}

void ShareAnalysisWindow::Redraw_indicators() {
    boxes_[4]->setText(QStringLiteral("  Sliding average (%1)").arg(n_));
    boxes_[5]->setText(QStringLiteral("  Bollinger band (%1)").arg(n_));
    boxes_[6]->setText(QStringLiteral("  Momentum (%1)").arg(n_));
    const ShareIndicators ind = Share_indicators(price_, n_);
    auto fill = [](QLineSeries* s, const ChartPoints& values) {
        QList<QPointF> pts;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i]) pts.append(QPointF(double(i + 1), *values[i]));
        s->replace(pts);
    };
    fill(series_[2], ind.trend);
    fill(series_[3], ind.average);
    fill(series_[4], ind.sliding);
    // The Bollinger series draws the moving average as its middle line, between the two band
    // lines.
    fill(series_[5], ind.sliding);
    fill(band_upper_, ind.band_upper);
    fill(band_lower_, ind.band_lower);
    fill(series_[6], ind.momentum);

    // Lines 2 pixels wide for 50 and 100 moves, 1 for 300.
    const double width = line_width();
    for (int s = 0; s < SeriesCount; ++s) {
        QPen pen(SeriesColours[std::size_t(s)], width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        if (s == 2 || s == 3) pen.setStyle(Qt::DashLine);
        series_[std::size_t(s)]->setPen(pen);
        // Visibility is taken from the boxes again on each redraw.
        series_[std::size_t(s)]->setVisible(boxes_[std::size_t(s)]->isChecked());
    }
    QPen band(SeriesColours[5], 1, Qt::DotLine);
    for (QLineSeries* b : {band_upper_, band_lower_}) {
        b->setPen(band);
        b->setVisible(boxes_[5]->isChecked());
    }
    momentum_axis_->setVisible(boxes_[6]->isChecked());

    // The price axis spans the price, the index and the bands.
    double lo = 0, hi = 0;
    bool any = false;
    // Hidden series still count. Trend, average and moving average are not included. Example: lo
    // 80, hi 130 gives room 3, so 77..133, step 10 and an axis of 70..140. With no points at all,
    // 0..100 becomes 0..120.
    for (QLineSeries* s : {series_[0], series_[1], band_upper_, band_lower_}) {
        for (const QPointF& p : s->points()) {
            lo = any ? std::min(lo, p.y()) : p.y();
            hi = any ? std::max(hi, p.y()) : p.y();
            any = true;
        }
    }
    if (!any) {
        lo = 0;
        hi = 100;
    }
    const double room = std::max(1.0, (hi - lo) * 0.06);
    // The lower bound never goes below 0.
    Set_nice_range(y_, std::max(0.0, lo - room), hi + room, 6);
    // The momentum range starts from 0 and so always includes 0; its room is 10%, at least 1.
    double mlo = 0, mhi = 0;
    for (const QPointF& p : series_[6]->points()) {
        mlo = std::min(mlo, p.y());
        mhi = std::max(mhi, p.y());
    }
    const double mroom = std::max(1.0, (mhi - mlo) * 0.1);
    Set_nice_range(momentum_axis_, mlo - mroom, mhi + mroom, 6);
    view_->viewport()->update();
}

QString ShareAnalysisWindow::series_name(int series) const { return Shown_caption(boxes_[std::size_t(series)]->text()); }
bool ShareAnalysisWindow::series_visible(int series) const { return series_[std::size_t(series)]->isVisible(); }
QList<QPointF> ShareAnalysisWindow::points(int series) const { return series_[std::size_t(series)]->points(); }
double ShareAnalysisWindow::line_width() const { return period_ >= 300 ? 1 : 2; }

// The warning_ flag keeps calls made while the message is shown from running this again. An empty
// field or 0 shows the message and resets N to 1.
void ShareAnalysisWindow::Period_field_left() {
    if (warning_) return;
    if (field_->text().toInt() >= 1) return;
    warning_ = true;
    Show_message(services_.engine, PeriodMessage);
    field_->setText(QStringLiteral("1"));
    Set_indicator_period(1);
    warning_ = false;
}

bool ShareAnalysisWindow::eventFilter(QObject* watched, QEvent* ev) {
    if (watched == field_) {
        if (ev->type() == QEvent::FocusOut) Period_field_left();
        if (ev->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(ev);
            switch (key->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Tab:
                // Returning false passes editing and movement keys on to the field.
                return false;
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Period_field_left();
                // The field's value is checked before the window closes, and the key is consumed.
                Press_ok();
                return true;
            default: break;
            }
            const QString text = key->text();
            // Only a single ASCII digit reaches the field. Other keys, including keys with no
            // text, are swallowed, and setMaxLength(3) limits the length.
            return !(text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128);
        }
    }
    return DeskWindow::eventFilter(watched, ev);
}

void ShareAnalysisWindow::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Press_ok();
        ev->accept();
        return;
    default: DeskWindow::keyPressEvent(ev);
    }
}

void ShareAnalysisWindow::Press_ok() {
    // One-shot: any later call returns at once, so the sound and accept happen only once.
    if (pressed_) return;
    pressed_ = true;
    services_.Sound(ClickSound);
    accept();  // the focus goes back to the board
}

void ShareAnalysisWindow::paint_content(QPainter& p) {
    p.setFont(Sans(13, QFont::Bold));
    p.setPen(colours::Ink);
    p.drawText(QRectF(150, Height - 64, 70, 38), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Moves:"));
    p.drawText(QRectF(466, Height - 64, 76, 38), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Period:"));
    // The chosen period's button sits in a well.
    for (std::size_t i = 0; i < Periods.size(); ++i) {
        if (Periods[i] != period_) continue;
        p.setPen(QPen(colours::InkSoft, 1));
        p.setBrush(colours::ParchmentDark);
        // The well lies 3 pixels outside the button, inside the 4-pixel area that
        // Visa_Aktiekurs_diagram repaints.
        p.drawRoundedRect(QRectF(period_buttons_[i]->geometry()).adjusted(-3, -3, 3, 3), 10, 10);
    }
}

void Open_share_analysis(Services& services, int company, bool modal, QWidget* over) {
    if (modal) {
        // The modal window lives on the stack and is destroyed when Run_modal returns.
        ShareAnalysisWindow w(services, company, over);
        w.Run_modal();
        return;
    }
    // When there is a board area, its top window is the owner and `over` is ignored.
    QWidget* board = services.board_area() ? services.board_area()->window() : over;
    ShareAnalysisWindow* w =
        Open_or_raise<ShareAnalysisWindow>([&] { return new ShareAnalysisWindow(services, company, board); });
    // Runs for a raised window as well as a new one, so an open analysis switches to `company`.
    w->Show_company(company);
}

void Install_share_analysis(Program& program) {
    // This opener is set even without a board. The board-hide filter and the index chart hook need
    // the board.
    StockDeskWindow::Analysis_opener() = [](Services& services, int company, bool modal, QWidget* over) {
        Open_share_analysis(services, company, modal, over);
    };
    BoardWindow* board = program.board();
    if (!board) return;
    // The filter is a child of the board and is deleted with it.
    board->installEventFilter(new BoardHidden(board));
    // The lambda captures `program` by reference, so the program must outlive the board.
    board->on_index_chart = [&program, board] {
        Open_share_analysis(program.services(), ShareAnalysisWindow::Last_company(), false, board);
    };
}

}  // namespace vm::gui
