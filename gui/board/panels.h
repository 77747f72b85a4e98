// The panels beside the board: a seat's info panel with its money panel
// (`lblSpelare_info`, `lblSpelare_info1`) and its markers (`Dice_icon`,
// `Prison_icon`, `Hat_icon`, `Player_icon`), the indicator panel of rates and
// indices, and the top-movers panel (`lblAktie`, `lblBörsförändring`).
// They show what they are given; the figures come formatted.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <functional>

#include "market/top_movers.h"
#include "ui/design_widget.h"
#include "views/board_views.h"

namespace vm::gui {

// One seat's info panel. Collapsed it shows the short money panel, expanded
// the detailed one.
class SeatPanel : public DesignWidget {
public:
    static constexpr double Width = 258;
    static constexpr double CollapsedHeight = 84;
    static constexpr double ExpandedHeight = 170;

    SeatPanel(int seat, QWidget* parent = nullptr);
    int seat() const { return seat_; }

    struct Content {
        QString name;
        int token = 0;
        QColor colour;
        bool computer = false;
        views::MoneyPanel money;
    };
    void Set_content(const Content& c);
    const Content& content() const { return content_; }

    void Set_expanded(bool expanded);
    bool expanded() const { return expanded_; }
    double design_height() const { return expanded_ ? ExpandedHeight : CollapsedHeight; }

    // The markers beside the name.
    void Set_dice(bool on);
    void Set_prison(bool on);
    void Set_mayor(bool on);
    bool dice() const { return dice_; }
    bool prison() const { return prison_; }
    bool mayor() const { return mayor_; }

    // A click on the panel (or its picture): the window opens or closes the money panel.
    std::function<void(int seat)> on_clicked;

protected:
    void paint_design(QPainter& p) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int seat_;
    Content content_;
    bool expanded_ = false;
    bool dice_ = false, prison_ = false, mayor_ = false;
};

// The indicator panel: six rows of caption, change and level.
class IndicatorPanel : public DesignWidget {
public:
    static constexpr double Width = 258;
    static constexpr double Height = 150;
    explicit IndicatorPanel(QWidget* parent = nullptr);
    void Set_rows(const std::array<views::IndicatorRow, views::IndicatorRows>& rows);
    // One change from the turn (matched by its caption; unknown captions are ignored).
    void Set_change(const std::string& caption, const std::string& change, const std::string& level);
    const std::array<views::IndicatorRow, views::IndicatorRows>& rows() const { return rows_; }

protected:
    void paint_design(QPainter& p) override;

private:
    std::array<views::IndicatorRow, views::IndicatorRows> rows_;
};

// The top movers of the last 30 moves and the exchange's change.
class TopMoversPanel : public DesignWidget {
public:
    static constexpr double Width = 254;
    static constexpr double Height = 160;
    explicit TopMoversPanel(QWidget* parent = nullptr);
    void Set_movers(const TopMovers& movers);
    const TopMovers& movers() const { return movers_; }
    QString exchange_text() const { return exchange_text_; }

protected:
    void paint_design(QPainter& p) override;

private:
    TopMovers movers_;
    QString exchange_text_;
    QColor exchange_colour_ = Qt::black;
};

// Draws a card of the side panels (parchment with a brass edge) with a title.
void Paint_card(QPainter& p, const QRectF& r, const QString& title);

}  // namespace vm::gui
