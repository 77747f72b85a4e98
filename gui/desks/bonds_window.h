// The bonds desk (`frmObligationer`) and its conditions window
// (`frmObligationer_Villkor`). The engine holds the rules and the desk's state
// (BondDesk): the loans and series lists of both tabs, the ticks, buying and
// selling. The window shows the two tabs (buy, sell), the loan list on the
// left and the series list on the right (10 rows each, with a scroll bar of
// their own: a page is 9 rows), the six buttons under "Choose several bonds"
// (+10, +50, +100, −10, −50, −100), the chosen bonds and their amount, the
// tab's figures, and the buy or sell button, conditions and close. Every
// button plays `click`; Escape closes the window.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "desks/bonds.h"
#include "desks/conditions_window.h"
#include "desks/desk_window.h"

class QScrollBar;

namespace vm::gui {

struct Services;
class PictureButton;

// A list of rows drawn by its owner, 10 of them visible, with a scroll bar.
class BondList : public QWidget {
public:
    static constexpr int RowHeight = 22;
    BondList(QWidget* parent, int width);
    std::function<int()> count;
    // Paints row (1-based) into `box`.
    std::function<void(QPainter&, const QRectF& box, int row)> paint_row;
    std::function<void(int row)> clicked;

    // Sizes the scroll bar to the row count; `top` true scrolls to the first row.
    void Refill(bool top);
    int first_row() const;  // 1-based row shown at the top
    void Show_row(int row);  // scrolls so that `row` is in view
    QScrollBar* scroll_bar() const { return bar_; }
    // The middle of a row's label in the list's pixels (row must be in view).
    QPoint Row_point(int row) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    int List_width() const;
    QScrollBar* bar_;
};

class BondsWindow : public DeskWindow {
public:
    // The desk for the seat to play; `owner` is the board.
    BondsWindow(Services& services, QWidget* owner = nullptr);

    const BondDesk& desk() const { return desk_; }
    BondList* loan_list() const { return loans_; }
    BondList* series_list() const { return series_; }
    PictureButton* buy_tab() const { return buy_tab_; }
    PictureButton* sell_tab() const { return sell_tab_; }
    // The tick buttons 1..6: +10, +50, +100, −10, −50, −100.
    PictureButton* tick_button(int index) const { return ticks_[std::size_t(index)]; }
    PictureButton* buy_button() const { return buy_; }
    PictureButton* sell_button() const { return sell_; }
    PictureButton* conditions_button() const { return conditions_; }
    PictureButton* close_button() const { return close_; }
    // "Chosen bonds" and "Amount" as shown.
    const ChosenBonds& chosen() const { return chosen_; }
    const BondSellingFigures& holdings() const { return holdings_; }

    // Flap_Click: takes the tab and refills it.
    void Take_tab(BondTab tab);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Refresh();  // the lists and the counts
    void Paint_loan(QPainter& p, const QRectF& box, int row);
    void Paint_series(QPainter& p, const QRectF& box, int row);
    void Buy();
    void Sell();
    void Click_sound();

    Services& services_;
    BondDesk desk_;
    std::vector<int> loan_numbers_;
    std::vector<SeriesRow> series_rows_;
    ChosenBonds chosen_;
    BondBuyingFigures buying_;
    BondSellingFigures holdings_;
    BondList* loans_;
    BondList* series_;
    PictureButton* buy_tab_;
    PictureButton* sell_tab_;
    std::array<PictureButton*, 7> ticks_{};
    PictureButton* buy_;
    PictureButton* sell_;
    PictureButton* conditions_;
    PictureButton* close_;
};

// The conditions window: the terms of the city's bond loans; OK, Escape,
// Enter and Space close it.
class BondConditionsWindow : public ConditionsWindow {
public:
    BondConditionsWindow(Services& services, QWidget* parent = nullptr);

protected:
    void paint_content(QPainter& p) override;
};

}  // namespace vm::gui
