// The stock market desk (`frmStockmarket`): the window where a person buys
// and sells shares of the 28 listed companies between throws.
//
// Two views, switched by two tabs: the trading view (the price list of all
// companies, the order panel with the quantity field `txtAntal_aktier`, the
// own holding in the chosen share and its price chart) and the portfolio view
// (the holdings with their totals and the pie of the largest ones). Every
// figure and the trade itself are the engine's (desks/stock_trade.h); the
// window keeps only the desk state (the choice, the order type, the view, the
// list's first row and the chart's period) and shows.
//
// Escape closes the window. In the trading view Up and Down move the choice by
// one company, PageUp and PageDown by six; in the portfolio view they move
// through the holdings. Enter in the quantity field places the order. The
// close and order buttons, the list's arrows and the period buttons play
// `click` (the analysis button plays none).
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "desks/stock_trade.h"
#include "desks/desk_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace vm::gui {

struct Services;
class PictureButton;
class Program;

// The seven visible rows of the price list or of the portfolio list, drawn
// from the engine's rows; a click on a row (or on a portfolio row's order
// icon) is reported through the hooks.
class DeskList : public QWidget {
public:
    static constexpr int VisibleRows = 7;
    static constexpr int HeaderHeight = 26;
    static constexpr int RowHeight = 28;

    explicit DeskList(const Game& g, QWidget* parent = nullptr);
    // The price list's rows (trading) or the portfolio's (not trading); `marked`
    // is the visible row of the chosen company, -1 when it is scrolled out.
    void Show_prices(std::vector<PriceListRow> rows, int marked);
    void Show_portfolio(std::vector<PortfolioRow> rows, int marked);
    bool trading() const { return trading_; }
    int marked_row() const { return marked_; }
    const std::vector<PriceListRow>& price_rows() const { return prices_; }
    const std::vector<PortfolioRow>& portfolio_rows() const { return portfolio_; }
    // Where row 0..6 and its order icon are (tests click there).
    QRect Row_rect(int row) const;
    QRect Order_icon_rect(int row) const;
    // The price list's column captioned `caption`, header and rows ("Buy", "Sell", ...).
    static QRect Price_column_rect(const QString& caption);
    // The price list's Buy and Sell columns are named from the exchange's
    // side; resting the mouse on either says which price is whose.
    static constexpr const char* BuyColumnTip =
        "Buy: the price at which the exchange buys shares (the bid).\n"
        "You get this price for every share you sell, and your shares are valued at it.";
    static constexpr const char* SellColumnTip =
        "Sell: the price at which the exchange sells shares (the ask).\n"
        "You pay this price for every share you buy.";

    std::function<void(int row)> on_row_clicked;
    std::function<void(int row)> on_order_icon_clicked;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    const Game& g_;
    bool trading_ = true;
    int marked_ = -1;
    std::vector<PriceListRow> prices_;
    std::vector<PortfolioRow> portfolio_;
};

// The small price chart (Visa_Aktiekurs_diagram): the chosen share in red and
// how it would have moved with the exchange index in black; either series
// may be hidden.
class DeskPriceChart : public QWidget {
public:
    explicit DeskPriceChart(QWidget* parent = nullptr) : QWidget(parent) {}
    void Show(PriceChart chart);
    const PriceChart& chart() const { return chart_; }
    void Set_series_visible(int series, bool visible);
    bool series_visible(int series) const { return visible_[static_cast<std::size_t>(series)]; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PriceChart chart_;
    std::array<bool, 2> visible_{true, true};
};

// The pie of the largest holdings (Visa_portföljfördelning_cirkeldiagram).
class DeskPie : public QWidget {
public:
    explicit DeskPie(QWidget* parent = nullptr) : QWidget(parent) {}
    void Show(std::vector<PieSlice> slices);
    const std::vector<PieSlice>& slices() const { return slices_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<PieSlice> slices_;
};

class StockDeskWindow : public DeskWindow {
public:
    static constexpr int Width = 940;
    static constexpr int Height = 640;
    static constexpr const char* Title = "Stock Exchange";
    enum View : short { Trading = -1, Portfolio = 0 };

    // The desk for the seat to play; `company` 1..28 is chosen at opening
    // (an insider tip's company), 0 leaves the desk's own choice.
    // `from_tip`: opened from an insider tip (the desk runs modally over the
    // insider window and its analysis opens modally). `owner`: the board, or
    // the insider window.
    StockDeskWindow(Services& services, int company = 0, bool from_tip = false, QWidget* owner = nullptr);

    // ---- the desk's methods ----
    void Flap_Click();
    void Visa_aktielista();
    void Visa_portfölj();
    void Visa_orderläggning();
    // The order button (or Enter): the engine's refusal in the message window,
    // or the trade, then the lists, panels and the field brought up to date.
    void Place_order();
    void Visa_eget_innehav();
    void Visa_portföljinfo();
    void Visa_portföljfördelning_cirkeldiagram();
    void Visa_Aktiekurs_diagram();

    // A tab (Trading / Portfolio) taken.
    void Take_view(View view);
    // The order type (the Buy and Sell toggles).
    void Set_order_type(OrderType type);
    // A company chosen in the current view (a row click, the keys).
    void Choose(int company);

    // ---- state and parts (tests) ----
    int chosen_company() const { return chosen_; }
    OrderType order_type() const { return type_; }
    View view() const { return view_; }
    int first_row() const { return first_row_; }
    int chart_turns() const { return chart_turns_; }
    int seat() const { return seat_; }
    DeskList* list() const { return list_; }
    QScrollBar* scroller() const { return scroller_; }
    QLineEdit* quantity_field() const { return quantity_; }
    PictureButton* buy_toggle() const { return buy_; }
    PictureButton* sell_toggle() const { return sell_; }
    PictureButton* order_button() const { return order_; }
    PictureButton* analysis_button() const { return analysis_; }
    PictureButton* close_button() const { return close_; }
    PictureButton* tab(View view) const { return view == Trading ? trading_tab_ : portfolio_tab_; }
    PictureButton* period_button(int index) const { return periods_[static_cast<std::size_t>(index)]; }
    QCheckBox* series_box(int series) const { return series_boxes_[static_cast<std::size_t>(series)]; }
    DeskPriceChart* price_chart() const { return chart_; }
    DeskPie* pie() const { return pie_; }
    QLabel* chosen_label() const { return chosen_name_; }
    // Order panel 0 "Rate", 1 "Order amount", 2 "Trade fee (1%)", 3 "Total".
    QLabel* order_figure(int i) const { return order_figures_[static_cast<std::size_t>(i)]; }
    // Own holding 0 "Quantity", 1 "Market value", 2 "Purchasing amount", 3 "Profit", 4 the percentage.
    QLabel* holding_figure(int i) const { return holding_figures_[static_cast<std::size_t>(i)]; }
    // Portfolio totals 0 "Market value", 1 "Purchasing amount", 2 "Profit", 3 the percentage.
    QLabel* totals_figure(int i) const { return totals_figures_[static_cast<std::size_t>(i)]; }
    QLabel* cash_label() const { return cash_; }

    // Opens the share analysis for the chosen company (company 1 when none).
    // Set by the share analysis window; without it the analysis button is disabled.
    static std::function<void(Services&, int company, bool modal, QWidget* over)>& Analysis_opener();

protected:
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* ev) override;
    void paint_content(QPainter& p) override;
    void Game_changed() override;

private:
    void Press_close(bool sound);
    void Quantity_edited();
    void Clear_quantity();
    void Move_choice(int key);
    void Set_first_row(int row);
    void Scroll_to_show(int row, bool to_top);
    void Show_list();
    void Show_cash();
    int Max_first_row() const;
    std::vector<int> Held() const;
    void Row_clicked(int row);
    void Order_icon_clicked(int row);
    void Lay_out_view();

    Services& services_;
    Engine& e_;
    int seat_;
    bool from_tip_;
    int tip_company_;

    // desk state
    int chosen_ = 1;
    OrderType type_ = OrderType::Buy;
    View view_ = Trading;
    int last_market_choice_ = 1;
    int chart_turns_ = 30;
    int first_row_ = 1;
    bool reformatting_ = false;
    bool closed_ = false;

    DeskList* list_ = nullptr;
    QScrollBar* scroller_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    PictureButton* buy_ = nullptr;
    PictureButton* sell_ = nullptr;
    PictureButton* order_ = nullptr;
    PictureButton* analysis_ = nullptr;
    PictureButton* close_ = nullptr;
    PictureButton* trading_tab_ = nullptr;
    PictureButton* portfolio_tab_ = nullptr;
    std::array<PictureButton*, 3> periods_{};
    std::array<QCheckBox*, 2> series_boxes_{};
    DeskPriceChart* chart_ = nullptr;
    DeskPie* pie_ = nullptr;
    QLabel* chosen_name_ = nullptr;
    QLabel* holding_name_ = nullptr;
    QLabel* cash_ = nullptr;
    std::array<QLabel*, 4> order_figures_{};
    std::array<QLabel*, 5> holding_figures_{};
    std::array<QLabel*, 4> totals_figures_{};
    // The panels below the list; the holding panel stands in the middle in
    // the trading view and on the left in the portfolio view.
    QWidget* order_panel_ = nullptr;
    QWidget* holding_panel_ = nullptr;
    QWidget* totals_panel_ = nullptr;
    QWidget* chart_panel_ = nullptr;
    QWidget* pie_panel_ = nullptr;
};

}  // namespace vm::gui
