/*
 * Builds the stock desk dialog, which has a trading view and a portfolio view over the current
 * seat's shares. DeskList, DeskPriceChart and DeskPie only paint rows, series and slices handed to
 * them through their Show methods. StockDeskWindow reads the game through the engine, turns it
 * into those rows with helper functions, and passes list clicks back to itself through the list's
 * callbacks. The window keeps the view, the chosen company, the first visible list row and the
 * chart period as shared state. Flap_Click rebuilds every panel from that state, and the smaller
 * refresh methods redraw only what a choice, an edit or a trade changes.
 */
#include "desks/stock_desk_window.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "app/services.h"
#include "core/format.h"
#include "desks/number_field.h"
#include "engine.h"
#include "help/help.h"
#include "journal/session.h"
#include "ui/art.h"
#include "ui/number_box.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int ClickSound = 106;
constexpr int ListRows = DeskList::VisibleRows;
const QColor PaperWhite(255, 251, 240);
const QColor RowMark(240, 220, 160);
const QColor PanelEdge(170, 135, 70);

QColor Figure_qcolour(FigureColour c) {
    switch (c) {
    case FigureColour::Blue: return To_qcolor(BlueFigure);
    case FigureColour::Red: return To_qcolor(RedFigure);
    // Any colour other than blue or red, including a default one, is drawn in black.
    default: return Qt::black;
    }
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Make_label(QWidget* parent, const QString& text, const QFont& font, Qt::Alignment align,
                   const QColor& colour = colours::Ink) {
    auto* l = new QLabel(text, parent);
    // Plain text keeps company names and figures from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAlignment(align | Qt::AlignVCenter);
    // The colour goes through a style sheet rather than the font, and the background stays
    // transparent so the panel box painted by the window shows through.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return l;
}

// A panel below the list: a transparent container whose box the window paints.
QWidget* Make_panel(QWidget* parent, const QRect& r) {
    auto* w = new QWidget(parent);
    w->setGeometry(r);
    w->setAttribute(Qt::WA_TranslucentBackground);
    return w;
}

// A caption on the left and its figure on the right, one line of a panel.
QLabel* Panel_line(QWidget* panel, int y, const QString& caption, bool bold = false) {
    // The caption takes the left half. The figure box starts at w/2-20 and is w/2+8 wide, so it
    // ends at w-12 and mirrors the 12-pixel left margin. Lay_out_view repeats this formula when it
    // resizes the holding panel.
    const int w = panel->width();
    Make_label(panel, caption, Sans(13, bold ? QFont::Bold : QFont::Normal), Qt::AlignLeft)
        ->setGeometry(12, y, w / 2, 22);
    // Every figure starts as "$0" until the window fills it in.
    QLabel* figure = Make_label(panel, QStringLiteral("$0"), Sans(13, bold ? QFont::Bold : QFont::DemiBold), Qt::AlignRight);
    figure->setGeometry(w / 2 - 20, y, w / 2 + 8, 22);
    return figure;
}

QLabel* Panel_heading(QWidget* panel, const QString& text) {
    QLabel* l = Make_label(panel, text, Serif(16, QFont::Bold), Qt::AlignLeft);
    l->setGeometry(12, 6, panel->width() - 24, 26);
    return l;
}

// The price list's columns: left edge, width, caption (x in the list's pixels).
struct Column {
    // x and w are in the list widget's own pixels and serve for the header, the row cells and hit
    // tests alike.
    int x, w;
    const char* caption;
};
// Column 0 holds the label and columns 1 to 6 hold the six figure strings, in the order paintEvent
// draws them. Column 7 is where the holders' tokens go.
constexpr std::array<Column, 8> PriceColumns = {{{22, 236, "Company"},
                                                 {262, 74, "+/- $"},
                                                 {340, 70, "+/- %"},
                                                 {414, 84, "Buy"},
                                                 {502, 84, "Sell"},
                                                 {590, 84, "High"},
                                                 {678, 84, "Low"},
                                                 {772, 96, "Holding"}}};
// Column 6 is the Order column, and Order_icon_rect places the clickable icon inside it.
constexpr std::array<Column, 7> PortfolioColumns = {{{22, 236, "Company"},
                                                     {262, 96, "Quantity"},
                                                     {362, 86, "Rate"},
                                                     {452, 110, "Paid"},
                                                     {566, 126, "Profit "},
                                                     {696, 70, "%"},
                                                     {806, 60, "Order"}}};

// A list label ("  1 Name", "12 Name"): the number right-aligned in a column
// of its own, so the names line up in a proportional font, then the name.
void Draw_label(QPainter& p, const std::string& label, const QRect& box) {
    // After trimming, the text before the first space counts as the number. For "  1 Acme" that
    // gives "1" and "Acme". With no space, or a space at position 0, the whole text is the name
    // and the number box stays empty.
    const QString text = Q(label).trimmed();
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString number = blank > 0 ? text.left(blank) : QString();
    const QString name = blank > 0 ? text.mid(blank + 1) : text;
    p.setPen(Qt::black);
    p.setFont(Sans(13, QFont::Bold));
    p.drawText(QRect(box.left(), box.top(), 22, box.height()), Qt::AlignRight | Qt::AlignVCenter, number);
    // The name starts 30 pixels in, 8 past the 22-pixel number box, and is elided to fit the rest
    // of the column.
    const QRect name_box(box.left() + 30, box.top(), box.width() - 30, box.height());
    p.drawText(name_box, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(name, Qt::ElideRight, name_box.width()));
}

}  // namespace

// ---- the list ----

DeskList::DeskList(const Game& g, QWidget* parent) : QWidget(parent), g_(g) {}

// Switching to prices drops the portfolio rows, so paintEvent only ever sees one kind of data.
// marked is an index into the visible rows, and -1 marks none.
void DeskList::Show_prices(std::vector<PriceListRow> rows, int marked) {
    trading_ = true;
    prices_ = std::move(rows);
    portfolio_.clear();
    marked_ = marked;
    update();
}

// This is the mirror of Show_prices: it takes the portfolio rows, clears the price rows and leaves
// trading mode.
void DeskList::Show_portfolio(std::vector<PortfolioRow> rows, int marked) {
    trading_ = false;
    portfolio_ = std::move(rows);
    prices_.clear();
    marked_ = marked;
    update();
}

// row is 0-based among the visible rows, so row 0 sits directly under the header band and spans
// the widget's full width.
QRect DeskList::Row_rect(int row) const { return QRect(0, HeaderHeight + row * RowHeight, width(), RowHeight); }

// The icon is inset 4 pixels on each side within the Order column and within the row.
QRect DeskList::Order_icon_rect(int row) const {
    const QRect r = Row_rect(row);
    return QRect(PortfolioColumns[6].x + 4, r.top() + 4, PortfolioColumns[6].w - 8, RowHeight - 8);
}

// The rect covers the column's whole height, header included. An unknown caption gives an empty
// QRect, which contains no point, so lookups fall through to no tip.
QRect DeskList::Price_column_rect(const QString& caption) {
    for (const Column& c : PriceColumns)
        if (caption == QLatin1String(c.caption)) return QRect(c.x, 0, c.w, HeaderHeight + VisibleRows * RowHeight);
    return {};
}

bool DeskList::event(QEvent* ev) {
    // In trading mode every tooltip event is consumed here, and pointing outside the Buy and Sell
    // columns hides any tip already shown. In the portfolio view the event goes to QWidget
    // unchanged.
    if (ev->type() == QEvent::ToolTip && trading_) {
        const QPoint at = static_cast<QHelpEvent*>(ev)->pos();
        const char* tip = Price_column_rect(QStringLiteral("Buy")).contains(at)    ? BuyColumnTip
                          : Price_column_rect(QStringLiteral("Sell")).contains(at) ? SellColumnTip
                                                                                   : nullptr;
        if (tip) QToolTip::showText(static_cast<QHelpEvent*>(ev)->globalPos(), QString::fromUtf8(tip), this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(ev);
}

void DeskList::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton) return;
    const QPoint at = ev->position().toPoint();
    // Only the visible rows are tested, so clicks on the header or below the last row are ignored.
    for (int r = 0; r < VisibleRows; ++r) {
        if (!Row_rect(r).contains(at)) continue;
        if (!trading_) {
            // In the portfolio view, a click on an empty row below the data does nothing, and the
            // order icon takes precedence over a plain row click. In trading mode every visible
            // row is reported, and the window checks the company range itself.
            if (r >= int(portfolio_.size())) return;
            if (Order_icon_rect(r).contains(at)) {
                if (on_order_icon_clicked) on_order_icon_clicked(r);
                return;
            }
        }
        if (on_row_clicked) on_row_clicked(r);
        return;
    }
}

void DeskList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it is drawn sharp and not
    // cut off at the widget's edge.
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(PanelEdge, 1));
    p.setBrush(PaperWhite);
    p.drawRoundedRect(all, 6, 6);
    // The header band.
    QPainterPath head;
    head.addRoundedRect(all, 6, 6);
    p.save();
    // Filling the same rounded path clipped to the header height keeps the band's top corners
    // rounded while its bottom edge stays straight.
    p.setClipRect(QRectF(0, 0, width(), HeaderHeight));
    p.fillPath(head, colours::ParchmentDark);
    p.restore();
    p.setPen(PanelEdge);
    p.drawLine(QPointF(1, HeaderHeight - 0.5), QPointF(width() - 1, HeaderHeight - 0.5));
    p.setFont(Sans(12, QFont::Bold));
    p.setPen(colours::Ink);
    auto header = [&](const auto& columns) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            // The first and last columns are left-aligned and every column between them
            // right-aligned, matching the figures drawn under them.
            const bool left = i == 0 || (!trading_ && i == columns.size() - 1) || (trading_ && i == columns.size() - 1);
            p.drawText(QRect(c.x, 0, c.w, HeaderHeight), (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       QString::fromLatin1(c.caption));
        }
    };
    if (trading_) header(PriceColumns);
    else header(PortfolioColumns);

    for (int r = 0; r < VisibleRows; ++r) {
        const QRect row = Row_rect(r);
        // Odd rows are shaded, and this runs over all visible rows even when there is less data.
        if (r % 2 == 1) p.fillRect(row.adjusted(1, 0, -1, 0), QColor(246, 238, 218));
        // A marked_ of -1 matches no row, so nothing is highlighted when the choice is scrolled
        // out of view.
        if (r == marked_) {
            p.setPen(QPen(colours::BrassDark, 1));
            p.setBrush(RowMark);
            p.drawRoundedRect(QRectF(row).adjusted(3, 2, -3, -2), 4, 4);
            // The row marker: a small brass arrow at the left.
            QPainterPath arrow;
            const double cy = row.center().y() + 0.5;
            arrow.moveTo(6, cy - 5);
            arrow.lineTo(14, cy);
            arrow.lineTo(6, cy + 5);
            arrow.closeSubpath();
            p.fillPath(arrow, colours::BrassDark);
        }
    }

    const QFont figures = Sans(13, QFont::DemiBold);
    if (trading_) {
        // Both loops stop at VisibleRows, so extra rows passed in are never drawn.
        for (std::size_t r = 0; r < prices_.size() && r < std::size_t(VisibleRows); ++r) {
            const PriceListRow& row = prices_[r];
            const QRect rr = Row_rect(int(r));
            Draw_label(p, row.label, QRect(PriceColumns[0].x, rr.top(), PriceColumns[0].w, rr.height()));
            p.setFont(figures);
            p.setPen(Figure_qcolour(row.colour));
            const std::array<const std::string*, 6> texts = {&row.change, &row.change_percent, &row.buy,
                                                            &row.sell,   &row.high,           &row.low};
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const Column& c = PriceColumns[i + 1];
                p.drawText(QRect(c.x, rr.top(), c.w, rr.height()), Qt::AlignRight | Qt::AlignVCenter, Q(*texts[i]));
            }
            // holders is indexed by seat from 1 to Seats, and each holder's token steps 23 pixels
            // right within the Holding column. Seat 3, for example, lands at 772 + 2*23 = 818.
            for (int seat = 1; seat <= Seats; ++seat) {
                if (!row.holders[std::size_t(seat)]) continue;
                const QRectF box(PriceColumns[7].x + (seat - 1) * 23, rr.top() + 3, 22, 22);
                art::Token(p, box, g_.PlayerToken[seat], Seat_colour(g_.PlayerColour[seat]), true);
            }
        }
        return;
    }
    for (std::size_t r = 0; r < portfolio_.size() && r < std::size_t(VisibleRows); ++r) {
        const PortfolioRow& row = portfolio_[r];
        const QRect rr = Row_rect(int(r));
        Draw_label(p, row.label, QRect(PortfolioColumns[0].x, rr.top(), PortfolioColumns[0].w, rr.height()));
        p.setFont(figures);
        p.setPen(Figure_qcolour(row.colour));
        const std::array<const std::string*, 5> texts = {&row.quantity, &row.rate, &row.paid, &row.profit, &row.percent};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Column& c = PortfolioColumns[i + 1];
            p.drawText(QRect(c.x, rr.top(), c.w, rr.height()), Qt::AlignRight | Qt::AlignVCenter, Q(*texts[i]));
        }
        // The order icon: a small brass ticket that takes the company to the trading view.
        const QRectF icon = QRectF(Order_icon_rect(int(r))).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient brass(icon.topLeft(), icon.bottomLeft());
        brass.setColorAt(0, colours::BrassLight);
        brass.setColorAt(1, colours::Brass);
        p.setPen(QPen(colours::BrassDark, 1));
        p.setBrush(brass);
        p.drawRoundedRect(icon, 4, 4);
        p.setPen(colours::Mahogany);
        p.setFont(Sans(11, QFont::Bold));
        p.drawText(icon, Qt::AlignCenter, QStringLiteral("Trade"));
    }
}

// ---- the price chart ----

void DeskPriceChart::Show(PriceChart chart) {
    // The chart keeps its own copy, and update() schedules a repaint with it.
    chart_ = std::move(chart);
    update();
}

void DeskPriceChart::Set_series_visible(int series, bool visible) {
    // The index is used unchecked. Series 0 is the price line and series 1 the index line, as
    // paintEvent reads them.
    visible_[static_cast<std::size_t>(series)] = visible;
    update();
}

void DeskPriceChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(PanelEdge, 1));
    p.setBrush(PaperWhite);
    p.drawRoundedRect(all, 6, 6);
    // The margins leave 52 pixels on the left for the value labels and 22 at the bottom for the
    // turns caption.
    const QRectF plot = QRectF(rect()).adjusted(52, 10, -10, -22);
    const int points = int(chart_.slots.size());

    // The vertical range: the shown series' values, with a little room.
    double lo = 0, hi = 0;
    bool any = false;
    // The first present value seeds both lo and hi through any. Missing values (nullopt) are
    // skipped.
    auto take = [&](const std::vector<std::optional<double>>& values) {
        for (const auto& v : values) {
            if (!v) continue;
            lo = any ? std::min(lo, *v) : *v;
            hi = any ? std::max(hi, *v) : *v;
            any = true;
        }
    };
    if (!chart_.empty) {
        if (visible_[0]) take(chart_.price);
        if (visible_[1]) take(chart_.index);
    }
    // With nothing visible or nothing present, a 0 to 100 range keeps the grid maths defined.
    if (!any) {
        lo = 0;
        hi = 100;
    }
    // A flat series is widened by 5% of its value, at least 1, on each side. For lo = hi = 50 that
    // gives 47.5 to 52.5. Otherwise 8% of the span is added each way: 100 to 200 becomes 92 to
    // 208. Both cases also keep y_of from dividing by zero.
    if (hi - lo < 1e-9) {
        lo -= std::max(1.0, std::abs(lo) * 0.05);
        hi += std::max(1.0, std::abs(hi) * 0.05);
    } else {
        const double room = (hi - lo) * 0.08;
        lo -= room;
        hi += room;
    }
    // Grid and value labels.
    p.setFont(Sans(10));
    // Five grid lines at quarters of the plot height, each labelled with the value at that height,
    // e.g. 92, 121, 150, 179, 208 for the range above.
    for (int i = 0; i <= 4; ++i) {
        const double y = plot.bottom() - plot.height() * i / 4.0;
        p.setPen(QPen(QColor(0, 0, 0, 28), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (!chart_.empty) {
            p.setPen(colours::InkSoft);
            p.drawText(QRectF(2, y - 8, 46, 16), Qt::AlignRight | Qt::AlignVCenter,
                       Q(Format(lo + (hi - lo) * i / 4.0, "#,##0")));
        }
    }
    p.setPen(QPen(colours::InkSoft, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.setPen(colours::InkSoft);
    p.drawText(QRectF(plot.left(), plot.bottom() + 3, plot.width(), 16), Qt::AlignCenter,
               points > 0 ? QStringLiteral("Last %1 turns").arg(points) : QString());
    // An empty chart keeps its grid and axes but shows the no-chart caption instead of lines.
    if (chart_.empty || points == 0) {
        p.setFont(Sans(13, QFont::Bold));
        p.drawText(plot, Qt::AlignCenter, QString::fromLatin1(NoChartLabel).trimmed());
        return;
    }
    // A single point is centred. Otherwise the points spread evenly from edge to edge: with 5
    // points and a 230-pixel plot, point 2 sits 115 pixels in.
    auto x_of = [&](int i) { return points == 1 ? plot.center().x() : plot.left() + plot.width() * i / (points - 1); };
    auto y_of = [&](double v) { return plot.bottom() - plot.height() * (v - lo) / (hi - lo); };
    auto draw = [&](const std::vector<std::optional<double>>& values, const QColor& colour) {
        QPainterPath path;
        bool pen_down = false;
        for (int i = 0; i < int(values.size()); ++i) {
            const auto& v = values[std::size_t(i)];
            // A missing value lifts the pen, so the line breaks at that turn instead of bridging
            // the gap.
            if (!v) {
                pen_down = false;
                continue;
            }
            const QPointF at(x_of(i), y_of(*v));
            if (pen_down) path.lineTo(at);
            else path.moveTo(at);
            pen_down = true;
        }
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    // The index is drawn first so the red price line lies on top where they cross.
    if (visible_[1]) draw(chart_.index, Qt::black);
    if (visible_[0]) draw(chart_.price, QColor(230, 0, 0));
}

// ---- the pie ----

void DeskPie::Show(std::vector<PieSlice> slices) {
    // An empty vector is valid and is drawn as a blank circle.
    slices_ = std::move(slices);
    update();
}

void DeskPie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setFont(Sans(13, QFont::Bold));
    p.setPen(colours::Ink);
    p.drawText(QRectF(0, 0, width(), 22), Qt::AlignCenter, QString::fromLatin1(PieCaption));
    // d is the circle's diameter. top centres the taller of the circle and the legend (36 pixels
    // per slice) below the 26-pixel caption. For a 292x228 pie with 3 slices: d = min(192, 116.8)
    // = 116.8, and top = 26 + (202 - 116.8)/2 = 68.6.
    const double d = std::min(height() - 36.0, width() * 0.4);
    const double top = 26 + std::max(0.0, (height() - 26 - std::max(d, 36.0 * double(slices_.size()))) / 2);
    const QRectF circle(8, top, d, d);
    p.setPen(QPen(colours::Mahogany, 1));
    if (slices_.empty()) {
        p.setBrush(PaperWhite);
        p.drawEllipse(circle);
        return;
    }
    // Qt measures pie angles in sixteenths of a degree and counts positive angles anticlockwise,
    // so the negative spans run clockwise. A share of 0.25 gives a span of -1440.
    double start = 90 * 16;  // from twelve o'clock, clockwise
    for (const PieSlice& s : slices_) {
        const double span = -s.share * 360 * 16;
        p.setBrush(To_qcolor(s.colour));
        // A sole slice is drawn as a whole circle rather than a pie.
        if (slices_.size() == 1) p.drawEllipse(circle);
        else p.drawPie(circle, int(std::lround(start)), int(std::lround(span)));
        // start accumulates as a double and is rounded only per call, so rounding errors do not
        // pile up across slices.
        start += span;
    }
    // The legend: each slice's colour, name and share.
    const double lx = circle.right() + 12;
    double ly = circle.top() + 4;
    for (const PieSlice& s : slices_) {
        p.setPen(QPen(colours::Mahogany, 1));
        p.setBrush(To_qcolor(s.colour));
        p.drawRect(QRectF(lx, ly + 4, 12, 12));
        p.setPen(colours::Ink);
        p.setFont(Sans(11, QFont::DemiBold));
        const QString name = p.fontMetrics().elidedText(Q(s.label), Qt::ElideRight, int(width() - lx - 18));
        p.drawText(QRectF(lx + 18, ly, width() - lx - 18, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
        p.setFont(Sans(11));
        p.setPen(colours::InkSoft);
        p.drawText(QRectF(lx + 18, ly + 16, width() - lx - 18, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   Q(Format(s.share * 100, "##0.0")) + QStringLiteral(" %"));
        // Each legend entry is 36 pixels tall: a 20-pixel name line and the share 16 pixels below
        // it.
        ly += 36;
    }
}

// ---- the window ----

std::function<void(Services&, int, bool, QWidget*)>& StockDeskWindow::Analysis_opener() {
    // One function-local static shared by every desk window. While it is empty, the Analysis
    // button is disabled and its click handler returns at once.
    static std::function<void(Services&, int, bool, QWidget*)> opener;
    return opener;
}

// seat_ is fixed at the seat whose turn it is when the window opens, and every figure shown
// belongs to that seat.
StockDeskWindow::StockDeskWindow(Services& services, int company, bool from_tip, QWidget* owner)
    : DeskWindow(services, owner, QString::fromLatin1(Title), 40), services_(services), e_(services.engine),
      seat_(services.engine.game.CurrentPlayer), from_tip_(from_tip), tip_company_(company) {
    Set_help_page(this, "stock-market.html");
    title_font_ = Serif(21, QFont::Bold);
    setFixedSize(Width, Height);
    const Game& g = e_.game;

    // The tabs and the seat's cash.
    trading_tab_ = new PictureButton(QStringLiteral("Trading"), this);
    trading_tab_->setGeometry(24, 50, 124, 36);
    portfolio_tab_ = new PictureButton(QStringLiteral("Portfolio"), this);
    portfolio_tab_->setGeometry(154, 50, 124, 36);
    for (PictureButton* t : {trading_tab_, portfolio_tab_}) {
        t->setCheckable(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(trading_tab_, &QAbstractButton::clicked, this, [this] { Take_view(Trading); });
    QObject::connect(portfolio_tab_, &QAbstractButton::clicked, this, [this] { Take_view(Portfolio); });
    cash_ = Make_label(this, QString(), Sans(14, QFont::Bold), Qt::AlignRight);
    cash_->setGeometry(300, 52, Width - 24 - 300, 32);

    // The list and its scroller.
    list_ = new DeskList(g, this);
    // The list is sized to exactly ListRows rows under the header, so the scroller below can
    // assume that many rows are visible.
    list_->setGeometry(24, 94, 872, DeskList::HeaderHeight + ListRows * DeskList::RowHeight);
    list_->on_row_clicked = [this](int row) { Row_clicked(row); };
    list_->on_order_icon_clicked = [this](int row) { Order_icon_clicked(row); };
    scroller_ = new QScrollBar(Qt::Vertical, this);
    scroller_->setGeometry(900, 94, 16, list_->height());
    // The scroller's value is the 1-based number of the first visible row, and Show_list sets its
    // range to 1 through Max_first_row.
    scroller_->setPageStep(ListRows);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: rgb(236,224,194); width: 16px; margin: 17px 0 17px 0;"
        " border: 1px solid rgb(170,135,70); border-radius: 3px; }"
        "QScrollBar::handle:vertical { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 rgb(236,212,142), stop:1 rgb(201,162,74)); border: 1px solid rgb(138,103,38);"
        " border-radius: 3px; min-height: 15px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: rgb(201,162,74);"
        " border: 1px solid rgb(138,103,38); border-radius: 3px; height: 16px; subcontrol-origin: margin; }"
        "QScrollBar::add-line:vertical { subcontrol-position: bottom; }"
        "QScrollBar::sub-line:vertical { subcontrol-position: top; }"
        "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { width: 6px; height: 6px;"
        " background: rgb(89,51,9); border-radius: 3px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // valueChanged covers dragging, paging and the arrows. Show_list blocks this signal while it
    // moves the bar itself.
    QObject::connect(scroller_, &QScrollBar::valueChanged, this, [this](int v) { Set_first_row(v); });
    QObject::connect(scroller_, &QScrollBar::actionTriggered, this, [this](int action) {
        // Only the arrow buttons' single steps click, not page clicks or drags.
        if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub)
            services_.Sound(ClickSound);
    });
    QObject::connect(scroller_, &QScrollBar::sliderReleased, this, [this] {
        // The scroller never takes focus, so focus goes back to the quantity field once a drag
        // ends in the trading view.
        if (view_ == Trading) quantity_->setFocus();
    });

    const int panels_y = 94 + list_->height() + 12;
    const int panels_h = 244;
    const QRect left(24, panels_y, 300, panels_h), middle(336, panels_y, 260, panels_h),
        right(608, panels_y, 308, panels_h);

    // The order panel.
    order_panel_ = Make_panel(this, left);
    Make_label(order_panel_, QStringLiteral("Chosen share:"), Sans(12, QFont::Bold), Qt::AlignLeft, colours::InkSoft)
        ->setGeometry(12, 6, 276, 18);
    chosen_name_ = Make_label(order_panel_, QString(), Serif(16, QFont::Bold), Qt::AlignLeft);
    chosen_name_->setGeometry(12, 24, 276, 24);
    buy_ = new PictureButton(QStringLiteral("Buy"), order_panel_);
    buy_->setGeometry(12, 54, 100, 32);
    sell_ = new PictureButton(QStringLiteral("Sell"), order_panel_);
    sell_->setGeometry(122, 54, 100, 32);
    for (PictureButton* t : {buy_, sell_}) {
        t->setCheckable(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(buy_, &QAbstractButton::clicked, this, [this] { Set_order_type(OrderType::Buy); });
    QObject::connect(sell_, &QAbstractButton::clicked, this, [this] { Set_order_type(OrderType::Sell); });
    Make_label(order_panel_, QStringLiteral("Quantity"), Sans(13, QFont::Bold), Qt::AlignLeft)->setGeometry(12, 96, 90, 28);
    // The field's length limit comes from QuantityFieldLength, and every key press in it first
    // passes through this window's eventFilter.
    quantity_ = new NumberBox(int(QuantityFieldLength), order_panel_);
    quantity_->setObjectName(QStringLiteral("txtAntal_aktier"));
    quantity_->setGeometry(104, 96, 184, 28);
    quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    quantity_->setFont(Sans(14, QFont::Bold));
    quantity_->installEventFilter(this);
    // Each text change, including those from clear() and from reformatting, recomputes the order
    // figures.
    QObject::connect(quantity_, &QLineEdit::textChanged, this, [this] { Quantity_edited(); });
    order_figures_[0] = Panel_line(order_panel_, 134, QStringLiteral("Rate"));
    order_figures_[1] = Panel_line(order_panel_, 158, QStringLiteral("Order amount"));
    order_figures_[2] = Panel_line(order_panel_, 182, QStringLiteral("Trade fee (1%)"));
    order_figures_[3] = Panel_line(order_panel_, 212, QStringLiteral("Total"), true);

    // The own holding (middle in the trading view, left in the portfolio view).
    holding_panel_ = Make_panel(this, middle);
    holding_name_ = Panel_heading(holding_panel_, QStringLiteral("Own holding"));
    holding_figures_[0] = Panel_line(holding_panel_, 44, QStringLiteral("Quantity"));
    holding_figures_[1] = Panel_line(holding_panel_, 70, QStringLiteral("Market value"));
    holding_figures_[2] = Panel_line(holding_panel_, 96, QStringLiteral("Purchasing amount"));
    holding_figures_[3] = Panel_line(holding_panel_, 128, QStringLiteral("Profit"), true);
    holding_figures_[4] = Panel_line(holding_panel_, 154, QStringLiteral("Profit in %"), true);

    // The portfolio totals (middle, portfolio view).
    totals_panel_ = Make_panel(this, middle);
    Panel_heading(totals_panel_, QStringLiteral("Whole portfolio"));
    totals_figures_[0] = Panel_line(totals_panel_, 44, QStringLiteral("Market value"));
    totals_figures_[1] = Panel_line(totals_panel_, 70, QStringLiteral("Purchasing amount"));
    totals_figures_[2] = Panel_line(totals_panel_, 102, QStringLiteral("Profit"), true);
    totals_figures_[3] = Panel_line(totals_panel_, 128, QStringLiteral("Profit in %"), true);

    // The price chart with its two series' boxes and the period buttons (right, trading view).
    chart_panel_ = Make_panel(this, right);
    chart_ = new DeskPriceChart(chart_panel_);
    chart_->setGeometry(8, 8, 292, 150);
    for (int s = 0; s < 2; ++s) {
        auto* box = new QCheckBox(chart_panel_);
        box->setChecked(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFont(Sans(12, QFont::Bold));
        box->setGeometry(12, 162 + s * 22, 284, 22);
        box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; background: transparent; }")
                               .arg(s == 0 ? QStringLiteral("rgb(200,0,0)") : QStringLiteral("black")));
        series_boxes_[std::size_t(s)] = box;
        // s is captured by value so each box controls its own series. Turning one box off disables
        // the other, so both series can never be hidden at once. Turning it back on re-enables the
        // other.
        QObject::connect(box, &QCheckBox::toggled, this, [this, s](bool on) {
            chart_->Set_series_visible(s, on);
            // At least one series stays visible.
            series_boxes_[std::size_t(1 - s)]->setEnabled(on);
        });
    }
    // Only the index box gets a fixed caption. The price box takes the chart's label each time
    // Visa_Aktiekurs_diagram runs.
    series_boxes_[1]->setText(QString::fromLatin1(IndexSeriesCaption));
    Make_label(chart_panel_, QStringLiteral("Turns:"), Sans(13, QFont::Bold), Qt::AlignLeft)->setGeometry(12, 208, 60, 30);
    for (std::size_t i = 0; i < ChartPeriods.size(); ++i) {
        auto* b = new PictureButton(QString::number(ChartPeriods[i]), chart_panel_);
        b->setGeometry(76 + int(i) * 74, 208, 66, 30);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        periods_[i] = b;
        // Changing the period redraws only the chart, and Visa_Aktiekurs_diagram re-checks the
        // matching period button.
        QObject::connect(b, &QAbstractButton::clicked, this, [this, i] {
            services_.Sound(ClickSound);
            chart_turns_ = ChartPeriods[i];
            Visa_Aktiekurs_diagram();
            if (view_ == Trading) quantity_->setFocus();
        });
    }

    // The pie (right, portfolio view).
    pie_panel_ = Make_panel(this, right);
    pie_ = new DeskPie(pie_panel_);
    pie_->setGeometry(8, 8, 292, 228);

    // The buttons along the bottom.
    order_ = new PictureButton(QStringLiteral("Place order"), art::Icon::StockMarket, this);
    order_->setGeometry(24, Height - 58, 170, 40);
    QObject::connect(order_, &QAbstractButton::clicked, this, [this] {
        services_.Sound(ClickSound);
        Place_order();
    });
    analysis_ = new PictureButton(QStringLiteral("Analysis"), this);
    analysis_->setGeometry(206, Height - 58, 130, 40);
    // This is checked once at construction. The click handler checks again before calling.
    if (!Analysis_opener()) {
        analysis_->setEnabled(false);
        analysis_->setToolTip(QStringLiteral("The share analysis is not available."));
    }
    QObject::connect(analysis_, &QAbstractButton::clicked, this, [this] {
        if (!Analysis_opener()) return;
        // With no valid choice, the analysis opens on company 1.
        const int c = chosen_ >= 1 && chosen_ <= Companies ? chosen_ : 1;
        Analysis_opener()(services_, c, from_tip_, this);
    });
    close_ = new PictureButton(QStringLiteral("Close"), this);
    close_->setGeometry(Width - 24 - 130, Height - 58, 130, 40);
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] { Press_close(true); });
    for (PictureButton* b : {order_, analysis_, close_}) b->setFocusPolicy(Qt::NoFocus);

    // The desk opens on the trading view.
    if (company >= 1 && company <= Companies) last_market_choice_ = company;
    // Set_order_type needs buy_, sell_ and quantity_ to exist, so it runs after they are built.
    // Flap_Click runs last and fills every panel for the opening view.
    Set_order_type(OrderType::Buy);
    Show_cash();
    Flap_Click();
}

// ---- views and choice ----

void StockDeskWindow::Flap_Click() {
    // Rebuilds the whole window from view_, and callers set view_ first. A tab click checks its
    // button by itself, so the states of both tabs are set here.
    const Game& g = e_.game;
    trading_tab_->setChecked(view_ == Trading);
    portfolio_tab_->setChecked(view_ == Portfolio);
    if (view_ == Trading) {
        chosen_ = last_market_choice_;
        if (chosen_ < 1 || chosen_ > Companies) chosen_ = 1;
        // The choice becomes the top row unless that would leave blank rows at the end. With 30
        // companies and 10 rows, choosing 25 puts row 21 first.
        first_row_ = std::clamp(chosen_, 1, Companies - ListRows + 1);
    } else {
        // The portfolio view starts on the seat's first held company and scrolls to the top.
        chosen_ = First_held_company(g, seat_);
        first_row_ = 1;
    }
    Lay_out_view();
    Show_list();
    Visa_eget_innehav();
    if (view_ == Trading) {
        // The quantity field is only usable in the trading view. Disabling it elsewhere also keeps
        // the eventFilter's Enter handling from placing orders in the portfolio view.
        quantity_->setEnabled(true);
        quantity_->setFocus();
        Visa_orderläggning();
    } else {
        quantity_->setEnabled(false);
        Visa_portföljinfo();
    }
    update();
}

void StockDeskWindow::Lay_out_view() {
    const bool trading = view_ == Trading;
    order_panel_->setVisible(trading);
    chart_panel_->setVisible(trading);
    totals_panel_->setVisible(!trading);
    pie_panel_->setVisible(!trading);
    // The holding panel sits in the middle (x 336, 260 wide) in the trading view and on the left
    // (x 24, 300 wide) in the portfolio view, and keeps its height.
    holding_panel_->move(trading ? 336 : 24, holding_panel_->y());
    holding_panel_->resize(trading ? 260 : 300, holding_panel_->height());
    // Panel_line's label geometry depends on the panel's width, so the figures (the right-aligned
    // labels) are reset to its formula here and the heading is widened. The captions are
    // left-aligned and keep their place.
    for (QLabel* l : holding_panel_->findChildren<QLabel*>()) {
        if (l == holding_name_) l->resize(holding_panel_->width() - 24, l->height());
        else if (l->alignment() & Qt::AlignRight) l->setGeometry(holding_panel_->width() / 2 - 20, l->y(), holding_panel_->width() / 2 + 8, l->height());
    }
    order_->setEnabled(trading);
}

void StockDeskWindow::Take_view(View view) {
    // A checkable button flips its own state when clicked, so pressing the tab already taken would
    // uncheck it. Re-setting both states undoes that.
    if (view == view_) {
        // The tab taken already stays as it is (a click only toggled its look).
        trading_tab_->setChecked(view_ == Trading);
        portfolio_tab_->setChecked(view_ == Portfolio);
        return;
    }
    // The trading choice is saved before the portfolio view overwrites chosen_, so returning to
    // trading restores it.
    if (view == Portfolio) last_market_choice_ = chosen_;
    view_ = view;
    Clear_quantity();
    Flap_Click();
}

// This is recomputed on every call, so it always reflects the current game.
std::vector<int> StockDeskWindow::Held() const { return Held_companies(e_.game, seat_); }

int StockDeskWindow::Max_first_row() const {
    const int rows = view_ == Trading ? Companies : int(Held().size());
    // The result is at least 1, so a short list (for example 4 held companies) still gives a valid
    // scroller range of 1 to 1.
    return std::max(1, rows - ListRows + 1);
}

void StockDeskWindow::Show_list() {
    {
        // Without the blocker, setValue would emit valueChanged, which calls Set_first_row and
        // re-enters this method.
        const QSignalBlocker block(scroller_);
        scroller_->setRange(1, Max_first_row());
        scroller_->setValue(first_row_);
    }
    if (view_ == Trading) Visa_aktielista();
    else Visa_portfölj();
}

void StockDeskWindow::Set_first_row(int row) {
    // The clamp keeps out-of-range rows from reaching first_row_. An unchanged row skips a
    // needless redraw.
    row = std::clamp(row, 1, Max_first_row());
    if (row == first_row_) return;
    first_row_ = row;
    Show_list();
}

void StockDeskWindow::Visa_aktielista() {
    std::vector<PriceListRow> rows;
    for (int r = 0; r < ListRows; ++r) {
        // first_row_ is itself a company number here, so the visible rows are companies first_row_
        // onward, stopping at Companies.
        const int c = first_row_ + r;
        if (c <= Companies) rows.push_back(Price_list_row(e_.game, c));
    }
    // The mark is relative to the first visible row: choice 12 with first row 8 marks row 4. A
    // choice off screen gives -1.
    const int marked = chosen_ - first_row_;
    list_->Show_prices(std::move(rows), marked >= 0 && marked < ListRows ? marked : -1);
}

void StockDeskWindow::Visa_portfölj() {
    // first_row_ is 1-based, so row r shows entry first_row_-1+r of the seat's full portfolio
    // list.
    const std::vector<PortfolioRow> all = Portfolio_rows(e_.game, seat_);
    std::vector<PortfolioRow> rows;
    int marked = -1;
    for (int r = 0; r < ListRows; ++r) {
        const std::size_t i = std::size_t(first_row_ - 1 + r);
        if (i >= all.size()) break;
        // The row is marked by matching company, so a choice that is not on screen marks nothing.
        if (all[i].company == chosen_) marked = r;
        rows.push_back(all[i]);
    }
    list_->Show_portfolio(std::move(rows), marked);
}

void StockDeskWindow::Choose(int company) {
    // Only the parts that depend on the choice are refreshed. The portfolio view has no order
    // panel to update.
    chosen_ = company;
    if (view_ == Trading) {
        Visa_aktielista();
        Visa_eget_innehav();
        Visa_orderläggning();
    } else {
        Visa_portfölj();
        Visa_eget_innehav();
    }
}

void StockDeskWindow::Row_clicked(int row) {
    if (view_ == Trading) {
        // In the trading view a clicked row beyond the last company is ignored but still returns
        // focus to the quantity field.
        const int c = first_row_ + row;
        if (c >= 1 && c <= Companies) Choose(c);
        quantity_->setFocus();
        return;
    }
    const std::vector<int> held = Held();
    // This uses the same 1-based offset as Visa_portfölj, mapped through Held().
    const std::size_t i = std::size_t(first_row_ - 1 + row);
    if (i < held.size()) Choose(held[i]);
}

void StockDeskWindow::Order_icon_clicked(int row) {
    const std::vector<int> held = Held();
    const std::size_t i = std::size_t(first_row_ - 1 + row);
    // Rows past the held companies are ignored. Otherwise the company becomes the market choice
    // and the window switches straight to the trading view, so Flap_Click opens on it and scrolls
    // to it.
    if (i >= held.size()) return;
    last_market_choice_ = held[i];
    view_ = Trading;
    Clear_quantity();
    Flap_Click();
}

void StockDeskWindow::Scroll_to_show(int row, bool to_top) {
    // `row` is the 1-based list row of the new choice.
    if (row >= first_row_ && row < first_row_ + ListRows) {
        Show_list();
        return;
    }
    first_row_ = std::clamp(to_top ? row : row - ListRows + 1, 1, Max_first_row());
    Show_list();
}

void StockDeskWindow::Move_choice(int key) {
    // Arrow keys move one row and page keys move six. Any other key counts as moving down one
    // page.
    const int step = (key == Qt::Key_Up || key == Qt::Key_Down) ? 1 : 6;
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    if (view_ == Trading) {
        // The choice stops at the first and last company, and no change means no redraw.
        const int c = std::clamp(chosen_ + (up ? -step : step), 1, Companies);
        if (c == chosen_) return;
        chosen_ = c;
        Scroll_to_show(c, up);
        Visa_eget_innehav();
        Visa_orderläggning();
        return;
    }
    const std::vector<int> held = Held();
    if (held.empty()) return;
    const auto at = std::find(held.begin(), held.end(), chosen_);
    // A choice not among the held companies counts as index 0, so the first key press still
    // selects the first held company even when the index does not move.
    const int i = at == held.end() ? 0 : int(at - held.begin());
    const int next = std::clamp(i + (up ? -step : step), 0, int(held.size()) - 1);
    if (next == i && at != held.end()) return;
    chosen_ = held[std::size_t(next)];
    // The portfolio list is 1-based, so the held index is shifted by one for Scroll_to_show.
    Scroll_to_show(next + 1, up);
    Visa_eget_innehav();
}

// ---- the order ----

void StockDeskWindow::Set_order_type(OrderType type) {
    type_ = type;
    buy_->setChecked(type == OrderType::Buy);
    sell_->setChecked(type == OrderType::Sell);
    // The null check skips the panel refresh if this is called before the order panel's widgets
    // exist.
    if (chosen_name_ && view_ == Trading) Visa_orderläggning();
    if (quantity_ && quantity_->isEnabled()) quantity_->setFocus();
    update();
}

void StockDeskWindow::Visa_orderläggning() {
    // An empty or unreadable field gives nullopt, and Order_panel then gets zero instead.
    const std::optional<Money> quantity = Read_number_field(quantity_->text().toStdString());
    // An out-of-range choice is priced as company 1.
    const int c = chosen_ >= 1 && chosen_ <= Companies ? chosen_ : 1;
    const OrderPanel panel = Order_panel(e_.game, c, type_, quantity.value_or(Money()));
    // An unreadable quantity, or an order that does not fit (panel.fits false), shows dashes in
    // all four figures.
    if (!quantity || !panel.fits) {
        for (QLabel* l : order_figures_) l->setText(QStringLiteral("-----"));
        return;
    }
    order_figures_[0]->setText(Q(panel.rate));
    order_figures_[1]->setText(Q(panel.amount));
    order_figures_[2]->setText(Q(panel.fee));
    order_figures_[3]->setText(Q(panel.total));
}

void StockDeskWindow::Place_order() {
    // Orders are only placed from the trading view and for a valid company.
    if (view_ != Trading || chosen_ < 1 || chosen_ > Companies) return;
    const std::optional<Money> quantity = Read_number_field(quantity_->text().toStdString());
    if (!quantity || *quantity <= Money()) return;  // an empty or zero order does nothing
    const InputResult sent = Apply_input(
        e_, {seat_, InputKind::Stock_trade, {chosen_, type_ == OrderType::Sell ? 2 : 1, quantity->whole_part()}, {}});
    // An input the engine does not accept changes nothing here.
    if (!sent.accepted) return;
    const TradeResult& result = sent.trade;
    if (!result.refusal.empty()) {
        // The order stays in the panel as it was.
        Show_message(e_, result.refusal);
        if (isVisible()) quantity_->setFocus();
        return;
    }
    // A trade that is neither refused nor done leaves the window as it is.
    if (!result.done) return;
    // The engine has refreshed the players' figures on the board.
    Visa_aktielista();
    Visa_eget_innehav();
    Clear_quantity();
    // After a trade the list, the holding, the field and the cash all change. The portfolio totals
    // are not shown in the trading view and are rebuilt when that view opens.
    Show_cash();
}

void StockDeskWindow::Clear_quantity() {
    // clear() also fires textChanged, which recomputes the panel once. The explicit call below
    // makes sure the panel is refreshed.
    quantity_->clear();  // shows "$0" in the order panel
    Visa_orderläggning();
}

void StockDeskWindow::Quantity_edited() {
    // setText below emits textChanged again, and the flag stops that from reformatting a second
    // time inside this call.
    if (reformatting_) return;
    reformatting_ = true;
    const std::string text = quantity_->text().toStdString();
    // The text holds digits and grouping commas only, so characters and bytes agree.
    const NumberFieldText r = Reformat_number_field(text, std::size_t(std::max(0, quantity_->cursorPosition())));
    if (r.text != text) quantity_->setText(Q(r.text));
    quantity_->setCursorPosition(int(r.caret));
    reformatting_ = false;
    Visa_orderläggning();
}

// ---- the panels ----

void StockDeskWindow::Visa_eget_innehav() {
    const Game& g = e_.game;
    const bool chosen = chosen_ >= 1 && chosen_ <= Companies;
    if (view_ == Trading) {
        chosen_name_->setText(chosen ? Q(Trim(g.CompanyName[chosen_])) : QString());
        holding_name_->setText(QStringLiteral("Own holding"));
        // Focus only moves to the field while the window is showing and the field is enabled.
        if (quantity_->isEnabled() && isVisible()) quantity_->setFocus();
    } else {
        // In the portfolio view with no valid choice, the heading shows the trimmed no-chart
        // caption.
        holding_name_->setText(chosen ? Q(Trim(g.CompanyName[chosen_])) : QString::fromLatin1(NoChartLabel).trimmed());
    }
    const OwnHolding h = Own_holding(g, seat_, chosen_);
    holding_figures_[0]->setText(Q(h.quantity_text));
    holding_figures_[1]->setText(Q(h.market_value_text));
    holding_figures_[2]->setText(Q(h.purchase_amount_text));
    holding_figures_[3]->setText(Q(h.profit_text));
    holding_figures_[4]->setText(Q(h.percent_text));
    // The chart is rebuilt for every new choice, even in the portfolio view where its panel is
    // hidden.
    Visa_Aktiekurs_diagram();
}

void StockDeskWindow::Visa_portföljinfo() {
    // The totals and the pie cover the seat's whole portfolio and do not depend on the choice.
    const PortfolioTotals t = Portfolio_totals(e_.game, seat_);
    totals_figures_[0]->setText(Q(t.market_value_text));
    totals_figures_[1]->setText(Q(t.purchase_amount_text));
    totals_figures_[2]->setText(Q(t.profit_text));
    totals_figures_[3]->setText(Q(t.percent_text));
    Visa_portföljfördelning_cirkeldiagram();
}

void StockDeskWindow::Visa_portföljfördelning_cirkeldiagram() { pie_->Show(Portfolio_pie(e_.game, seat_)); }

void StockDeskWindow::Visa_Aktiekurs_diagram() {
    // The chart follows the current choice and the chart_turns_ period. Its label becomes the
    // price series' checkbox text.
    PriceChart chart = Price_chart(e_.game, chosen_, chart_turns_);
    series_boxes_[0]->setText(Caption_text(Q(chart.label)));
    chart_->Show(std::move(chart));
    // Only the period equal to chart_turns_ stays checked, undoing the toggle a click gives a
    // checkable button.
    for (std::size_t i = 0; i < ChartPeriods.size(); ++i) periods_[i]->setChecked(ChartPeriods[i] == chart_turns_);
    chart_panel_->update();
}

void StockDeskWindow::Game_changed() {
    // Only this desk moves shares; the other desks move the seat's cash.
    Show_cash();
}

void StockDeskWindow::Show_cash() {
    const Game& g = e_.game;
    // A seat outside 1 to Seats leaves the cash label unchanged.
    if (seat_ < 1 || seat_ > Seats) return;
    cash_->setText(Q(g.PlayerName[seat_]) + QStringLiteral("   \u2022   Cash: ") + Q(Format_amount(g.Cash[seat_])));
}

// ---- keys and closing ----

void StockDeskWindow::Press_close(bool sound) {
    // closed_ makes a second press a no-op, so the sound and reject() happen only once.
    if (closed_) return;
    closed_ = true;
    if (sound) services_.Sound(ClickSound);
    reject();
}

bool StockDeskWindow::eventFilter(QObject* watched, QEvent* ev) {
    // The quantity field would otherwise consume these keys. Navigation keys and Escape go to
    // keyPressEvent so they move the choice or close the desk. Enter places the order at once, and
    // the field is only enabled in the trading view.
    if (watched == quantity_ && ev->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(ev);
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            keyPressEvent(key);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            services_.Sound(ClickSound);
            Place_order();
            return true;
        // Digits, editing keys and everything else stay with the field, and Quantity_edited
        // reformats the result.
        default: return false;  // the field takes its own keys
        }
    }
    return DeskWindow::eventFilter(watched, ev);
}

void StockDeskWindow::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Escape:
        Press_close(false);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        Move_choice(ev->key());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the portfolio view Enter is accepted but does nothing.
        if (view_ == Trading) {
            services_.Sound(ClickSound);
            Place_order();
        }
        break;
    default:
        // Unhandled keys go to the base class and are not accepted here.
        DeskWindow::keyPressEvent(ev);
        return;
    }
    ev->accept();
}

void StockDeskWindow::paint_content(QPainter& p) {
    // The boxes of the panels shown, and a well behind each chosen toggle.
    for (QWidget* panel : {order_panel_, holding_panel_, totals_panel_, chart_panel_, pie_panel_}) {
        if (!panel || !panel->isVisible()) continue;
        p.setPen(QPen(PanelEdge, 1));
        p.setBrush(QColor(252, 246, 230));
        p.drawRoundedRect(QRectF(panel->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    auto well = [&](const QWidget* b) {
        if (!b || !b->isVisible()) return;
        // The well is drawn in this window's coordinates, 3 pixels larger than the button on every
        // side. Hidden buttons get none.
        const QRectF r = QRectF(QRect(b->mapTo(this, QPoint(0, 0)), b->size())).adjusted(-3, -3, 3, 3);
        p.setPen(QPen(colours::InkSoft, 1));
        p.setBrush(colours::ParchmentDark);
        p.drawRoundedRect(r, 10, 10);
    };
    // A well marks each selected toggle: the view's tab, and in trading the order type and the
    // current chart period.
    well(view_ == Trading ? trading_tab_ : portfolio_tab_);
    if (view_ == Trading) {
        well(type_ == OrderType::Buy ? buy_ : sell_);
        for (std::size_t i = 0; i < ChartPeriods.size(); ++i)
            if (ChartPeriods[i] == chart_turns_) well(periods_[i]);
        // The line above the order's total.
        const QRect total = order_figures_[3]->geometry().translated(order_panel_->pos());
        p.setPen(QPen(colours::InkSoft, 1));
        p.drawLine(QPointF(order_panel_->x() + 12, total.top() - 3.5), QPointF(total.right(), total.top() - 3.5));
    }
}

}  // namespace vm::gui
