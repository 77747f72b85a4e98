/*
 * Shows the bonds desk for the seat whose turn it is, and the bond conditions window. BondList is
 * a bare scrolling list: it owns only a scroll bar and asks its owner, through the count,
 * paint_row and clicked callbacks, how many rows there are, how to draw each one and what a click
 * does, with rows numbered from 1. BondsWindow keeps the engine's desk state in desk_ and passes
 * it to the engine on each tab change, list click, tick and deal. It then calls Refresh, which
 * reads the lists and figures back into the window's own copies before the lists and the window
 * are redrawn. Painting reads only those copies, so any change to desk_ must be followed by
 * Refresh.
 */
#include "desks/bonds_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/services.h"
#include "engine.h"
#include "help/help.h"
#include "journal/session.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int Width = 720;
constexpr int Height = 516;
constexpr int TabTop = 52;
constexpr int HeadTop = 100;
constexpr int ListTop = 124;
constexpr int LoanLeft = 44;
constexpr int LoanWidth = 132;
constexpr int SeriesLeft = 200;
constexpr int SeriesWidth = 236;
constexpr int PanelLeft = 470;
constexpr int PanelRight = Width - 44;
// The figures start 22 pixels under the lists' bottom edge, so moving ListTop or changing
// BondListRows moves them too; paint_content draws its rule 8 pixels above this.
constexpr int FiguresTop = ListTop + BondListRows * BondList::RowHeight + 22;
constexpr int ButtonsTop = Height - 58;
constexpr int BarWidth = 16;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Style for both lists' scroll bars; its 16px width goes with BarWidth, which the list uses both
// to place the bar and to end its clickable rows.
QString Scroll_bar_style() {
    return QStringLiteral(
        "QScrollBar:vertical { background: rgb(236,224,192); width: 16px; margin: 16px 0 16px 0;"
        "  border-left: 1px solid rgb(170,135,70); }"
        "QScrollBar::handle:vertical { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        "  stop:0 rgb(236,212,142), stop:1 rgb(201,162,74)); border: 1px solid rgb(138,103,38);"
        "  border-radius: 3px; min-height: 18px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: rgb(201,162,74);"
        "  border: 1px solid rgb(138,103,38); height: 15px; subcontrol-origin: margin; }"
        "QScrollBar::add-line:vertical { subcontrol-position: bottom; }"
        "QScrollBar::sub-line:vertical { subcontrol-position: top; }"
        "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { width: 6px; height: 6px;"
        "  background: rgb(89,51,9); border-radius: 3px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

}  // namespace

// ---- the lists ----

BondList::BondList(QWidget* parent, int width) : QWidget(parent) {
    // The height is BondListRows rows plus one pixel of frame at top and bottom; paintEvent and
    // mousePressEvent both count rows from y = 1.
    setFixedSize(width, BondListRows * RowHeight + 2);
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setStyleSheet(Scroll_bar_style());
    // The bar sits just inside the right frame line, so List_width() leaves out both the bar and
    // that line.
    bar_->setGeometry(width - BarWidth - 1, 1, BarWidth, height() - 2);
    bar_->setSingleStep(1);
    bar_->setPageStep(BondListPage);
    // Scrolling only repaints: first_row() is read from the bar each time, so no other state has
    // to follow it.
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this] { update(); });
}

int BondList::List_width() const { return width() - BarWidth - 1; }

void BondList::Refill(bool top) {
    const int rows = count ? count() : 0;
    // The bar's value counts the rows scrolled past, so its maximum is the number of rows that
    // don't fit: with BondListRows + 3 rows it runs 0..3, and an empty or short list gives 0..0
    // and a disabled bar. With top false the position is kept, and QScrollBar clamps it if the
    // range shrank.
    bar_->setRange(0, std::max(0, rows - BondListRows));
    bar_->setEnabled(rows > BondListRows);
    if (top) bar_->setValue(0);
    update();
}

int BondList::first_row() const { return bar_->value() + 1; }

// A row above the view becomes the top row, and one below it becomes the bottom row; a row already
// in view leaves the bar alone. With rows 1..BondListRows in view, row BondListRows + 2 sets the
// value to 2, which shows rows 3 to BondListRows + 2.
void BondList::Show_row(int row) {
    if (row < first_row()) bar_->setValue(row - 1);
    else if (row >= first_row() + BondListRows) bar_->setValue(row - BondListRows);
}

// For the second row in view, y is 1 + 22 + 11 = 34: the frame line, one row above, then half a
// row. x is the middle of the part left of the bar.
QPoint BondList::Row_point(int row) const {
    const int i = row - first_row();
    return QPoint(List_width() / 2, 1 + i * RowHeight + RowHeight / 2);
}

void BondList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours::BrassDark, 1));
    p.setBrush(QColor(255, 251, 240));
    p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
    const int rows = count ? count() : 0;
    // Only the visible slots are drawn, stopping early when the list ends inside the view. Stripes
    // follow the slot on screen, not the row number, so they stay put while the list scrolls.
    for (int i = 0; i < BondListRows; ++i) {
        const int row = first_row() + i;
        if (row > rows) break;
        const QRectF box(1, 1 + i * RowHeight, List_width() - 1, RowHeight);
        if (i % 2 == 1) p.fillRect(box, QColor(247, 240, 222));
        if (paint_row) paint_row(p, box, row);
    }
}

void BondList::mousePressEvent(QMouseEvent* ev) {
    // Only left clicks on the row area count.
    if (ev->button() != Qt::LeftButton || ev->position().x() >= List_width()) return;
    // The row comes from the y position less the frame line: with row 1 at the top, y = 50 gives
    // 49 / 22 = 2, so row 3.
    const int row = first_row() + int((ev->position().y() - 1) / RowHeight);
    // Clicks below the last row do nothing, and so does any click when no clicked callback is set.
    if (row >= 1 && row <= (count ? count() : 0) && clicked) clicked(row);
}

void BondList::wheelEvent(QWheelEvent* ev) {
    // One standard wheel notch of 120 units moves 3 rows, and wheel up lowers the value to show
    // earlier rows. Deltas under 40 give 0 steps.
    const int steps = ev->angleDelta().y() / 40;
    bar_->setValue(bar_->value() - steps);
    ev->accept();
}

// ---- the desk ----

BondsWindow::BondsWindow(Services& services, QWidget* owner)
    : DeskWindow(services, owner, QStringLiteral("Vellmark Bonds"), 40), services_(services),
      desk_(Open_bond_desk(services.engine.game, services.engine.game.CurrentPlayer)) {
    Set_help_page(this, "bonds.html");
    title_font_ = Sans(19, QFont::Bold);
    setFixedSize(Width, Height);

    buy_tab_ = new PictureButton(QStringLiteral("Buy bonds"), this);
    sell_tab_ = new PictureButton(QStringLiteral("Sell bonds"), this);
    buy_tab_->setGeometry(LoanLeft - 10, TabTop, 150, 32);
    sell_tab_->setGeometry(LoanLeft - 10 + 156, TabTop, 150, 32);
    // Each tab button plays the click before the engine changes tab.
    QObject::connect(buy_tab_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Take_tab(BondTab::Buy);
    });
    QObject::connect(sell_tab_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Take_tab(BondTab::Sell);
    });

    loans_ = new BondList(this, LoanWidth);
    loans_->move(LoanLeft, ListTop);
    loans_->count = [this] { return int(loan_numbers_.size()); };
    loans_->paint_row = [this](QPainter& p, const QRectF& box, int row) { Paint_loan(p, box, row); };
    // Choosing a loan changes the series shown, so after Refresh the series list goes back to its
    // top, while the loan list keeps its scroll position.
    loans_->clicked = [this](int row) {
        Choose_bond_loan(services_.engine.game, desk_, row);
        Refresh();
        series_->Refill(true);
    };
    series_ = new BondList(this, SeriesWidth);
    series_->move(SeriesLeft, ListTop);
    series_->count = [this] { return int(series_rows_.size()); };
    series_->paint_row = [this](QPainter& p, const QRectF& box, int row) { Paint_series(p, box, row); };
    // Ticking or unticking a series keeps both lists where they are.
    series_->clicked = [this](int row) {
        Click_bond_series(services_.engine.game, desk_, row);
        Refresh();
    };

    // The tick buttons fill the panel in two rows of three. With PanelRight at 676, each is (676 −
    // 470 − 8) / 3 = 66 pixels wide with 4-pixel gaps, so the columns start at 470, 540 and 610.
    const int tick_w = (PanelRight - PanelLeft - 8) / 3;
    for (int i = 1; i <= 6; ++i) {
        // TickButtonCount is read from index 1, like ticks_, whose slot 0 stays null. A negative
        // count is shown as a typographic minus sign before its magnitude.
        const int n = TickButtonCount[std::size_t(i)];
        const QString caption = n > 0 ? QStringLiteral("+%1").arg(n) : QStringLiteral("\u2212%1").arg(-n);
        auto* b = new PictureButton(caption, this);
        b->setObjectName(QStringLiteral("tick%1").arg(i));
        b->set_font_px(13);
        b->setGeometry(PanelLeft + ((i - 1) % 3) * (tick_w + 4), ListTop + 4 + ((i - 1) / 3) * 36, tick_w, 32);
        // Each button passes its signed count to the engine together with the desk, then
        // refreshes.
        QObject::connect(b, &QAbstractButton::clicked, this, [this, n] {
            Click_sound();
            Markera_serier(services_.engine.game, desk_, n);
            Refresh();
        });
        ticks_[std::size_t(i)] = b;
    }

    buy_ = new PictureButton(QStringLiteral("Buy"), art::Icon::Bonds, this);
    sell_ = new PictureButton(QStringLiteral("Sell"), art::Icon::Bonds, this);
    conditions_ = new PictureButton(QStringLiteral("Conditions"), this);
    close_ = new PictureButton(QStringLiteral("Close"), this);
    buy_->setGeometry(LoanLeft - 10, ButtonsTop, 140, 36);
    // Buy and sell share one place, and Take_tab shows only the one for the current tab.
    sell_->setGeometry(LoanLeft - 10, ButtonsTop, 140, 36);
    conditions_->setGeometry(Width / 2 - 62, ButtonsTop, 124, 36);
    close_->setGeometry(PanelRight + 10 - 110, ButtonsTop, 110, 36);
    QObject::connect(buy_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Buy();
    });
    QObject::connect(sell_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Sell();
    });
    QObject::connect(conditions_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        // The conditions window runs modally over this desk and is destroyed as soon as its exec
        // returns.
        BondConditionsWindow w(services_, this);
        w.Place(this);
        w.exec();
    });
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        accept();
    });

    buying_ = Bond_buying_figures(services.engine.game);
    // Take_tab runs last because it uses the list widgets and buttons created above.
    Take_tab(BondTab::Buy);
}

void BondsWindow::Click_sound() { services_.Sound(ClickSoundNumber); }

// The engine changes tab first so that Refresh reads the new tab's lists. The chosen tab button
// takes the dark look and the other the brass one. Both lists then go back to the top; Refresh has
// already refilled them keeping their positions.
void BondsWindow::Take_tab(BondTab tab) {
    Take_bond_tab(services_.engine.game, desk_, tab);
    const bool buying = tab == BondTab::Buy;
    buy_tab_->set_look(buying ? PictureButton::Look::Dark : PictureButton::Look::Brass);
    sell_tab_->set_look(buying ? PictureButton::Look::Brass : PictureButton::Look::Dark);
    buy_->setVisible(buying);
    sell_->setVisible(!buying);
    Refresh();
    loans_->Refill(true);
    series_->Refill(true);
}

// Rebuilds from the engine and desk_ every copy that painting reads: the loan numbers, the series
// rows, the chosen count and amount, and both tabs' figures. It then resizes the lists, keeping
// their scroll positions, and repaints.
void BondsWindow::Refresh() {
    const Game& g = services_.engine.game;
    loan_numbers_ = Bond_loan_list(g, desk_);
    series_rows_ = Bond_series_rows(g, desk_);
    chosen_ = Chosen_bonds(desk_);
    holdings_ = Bond_selling_figures(g, desk_);
    buying_ = Bond_buying_figures(g);
    loans_->Refill(false);
    series_->Refill(false);
    update();
}

void BondsWindow::Buy() {
    const Input deal = Bond_deal_input(services_.engine.game, desk_);
    if (deal.numbers.size() < 2) return;  // nothing ticked
    // Apply_input either returns a refusal text, which goes to the message window, or reports that
    // the deal was accepted.
    const InputResult r = Apply_input(services_.engine, deal);
    if (!r.text.empty()) {
        Show_message(services_.engine, r.text);
    } else if (r.accepted) {
        // Bought: the ticks are emptied, the loan and the marker stay.
        desk_.series_chosen = {};
        desk_.chosen_count = 0;
    }
    // Refresh runs in every case after the early return, so a refusal also redraws the desk.
    Refresh();
}

void BondsWindow::Sell() {
    const Input deal = Bond_deal_input(services_.engine.game, desk_);
    // A sale counts as made when Apply_input reports a positive count. A deal with fewer than two
    // numbers is never sent, and a sale that isn't made only refreshes.
    if (deal.numbers.size() >= 2 && Apply_input(services_.engine, deal).count > 0) {
        // The selling tab is laid out again: both lists from the top.
        Take_bond_tab(services_.engine.game, desk_, BondTab::Sell);
        Refresh();
        loans_->Refill(true);
        series_->Refill(true);
        return;
    }
    Refresh();
}

void BondsWindow::Paint_loan(QPainter& p, const QRectF& box, int row) {
    // Rows are 1-based, so row 1 is loan_numbers_[0]. The chosen loan is filled dark, with light
    // bold text.
    const bool chosen = row == desk_.chosen_loan;
    if (chosen) {
        p.fillRect(box, QColor(120, 80, 44));
        p.setPen(colours::BrassLight);
    } else {
        p.setPen(colours::Ink);
    }
    p.setFont(Sans(13, chosen ? QFont::Bold : QFont::Normal));
    p.drawText(box.adjusted(12, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Loan %1").arg(loan_numbers_[std::size_t(row - 1)]));
}

void BondsWindow::Paint_series(QPainter& p, const QRectF& box, int row) {
    const SeriesRow& r = series_rows_[std::size_t(row - 1)];
    // The marked series gets an outline and a translucent brass fill under its mark and label.
    if (row == desk_.marked_series) {
        p.setPen(QPen(colours::BrassDark, 1.4));
        p.setBrush(QColor(236, 212, 142, 150));
        p.drawRect(box.adjusted(1, 1, -1, -1));
    }
    // The 16×16 mark box sits 8 pixels from the left edge, centred on the row; the label starts 30
    // pixels in, past it.
    const QRectF mark(box.left() + 8, box.center().y() - 8, 16, 16);
    // Tickable rows get a checkbox, filled and ticked when ticked. Other rows show the holding
    // seat's token instead, but only when holder is a seat from 1 to Seats.
    if (r.tickable) {
        p.setPen(QPen(colours::BrassDark, 1));
        p.setBrush(r.ticked ? QColor(236, 212, 142) : QColor(255, 255, 255));
        p.drawRoundedRect(mark.adjusted(1, 1, -1, -1), 3, 3);
        if (r.ticked) {
            p.setPen(QPen(colours::Ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {{mark.left() + 4, mark.center().y()},
                                    {mark.left() + 7, mark.bottom() - 4},
                                    {mark.right() - 3, mark.top() + 3}};
            p.drawPolyline(tick, 3);
        }
    } else if (r.holder >= 1 && r.holder <= Seats) {
        const Game& g = services_.engine.game;
        art::Token(p, mark.adjusted(-1, -1, 1, 1), g.PlayerToken[r.holder], Seat_colour(g.PlayerColour[r.holder]));
    }
    // On the buying tab, rows that can't be ticked are drawn in the soft ink; on the selling tab
    // every label uses the full ink.
    p.setPen(r.tickable || desk_.tab == BondTab::Sell ? colours::Ink : colours::InkSoft);
    p.setFont(Sans(13, r.ticked ? QFont::Bold : QFont::Normal));
    p.drawText(box.adjusted(30, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(r.label));
    // The holder's name is drawn right-aligned, on the same rows that show a token.
    if (!r.tickable && r.holder >= 1 && r.holder <= Seats) {
        p.setFont(Sans(11));
        p.setPen(colours::InkSoft);
        p.drawText(box.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter,
                   Q(services_.engine.game.PlayerName[r.holder]));
    }
}

void BondsWindow::keyPressEvent(QKeyEvent* ev) {
    // Escape closes the desk by accepting, like the close button, and isn't passed on to
    // DeskWindow.
    if (ev->key() == Qt::Key_Escape) {
        ev->accept();
        accept();
        return;
    }
    DeskWindow::keyPressEvent(ev);
}

void BondsWindow::paint_content(QPainter& p) {
    // save and restore leave the caller's painter state as it was after this method changes pens,
    // brushes and fonts.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet runs from 36 pixels below the tabs' top to 10 pixels above the buttons: with
    // TabTop 52 and ButtonsTop 458, y goes from 88 to 448.
    const QRectF sheet(24, TabTop + 36, Width - 48, ButtonsTop - TabTop - 46);
    p.setPen(QPen(colours::BrassDark, 1.2));
    p.setBrush(QColor(252, 246, 230));
    p.drawRoundedRect(sheet, 6, 6);
    art::Event_icon(p, QRectF(Width - 96, TabTop - 4, 44, 38), art::Event::BondDrawing);

    const bool buying = desk_.tab == BondTab::Buy;
    p.setPen(colours::Ink);
    p.setFont(Sans(14, QFont::Bold));
    p.drawText(QRectF(LoanLeft, HeadTop, LoanWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
               buying ? QStringLiteral("Bond loans") : QStringLiteral("Your loans"));
    p.drawText(QRectF(SeriesLeft, HeadTop, SeriesWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
               buying ? QStringLiteral("Series") : QStringLiteral("Your series"));
    p.drawText(QRectF(PanelLeft, HeadTop, PanelRight - PanelLeft, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Choose several bonds"));

    // The chosen bonds and their amount.
    auto figure = [&](double y, const QString& caption, const QString& value, double left, double right) {
        p.setPen(colours::InkSoft);
        p.setFont(Sans(14));
        p.drawText(QRectF(left, y, right - left, 22), Qt::AlignLeft | Qt::AlignVCenter, caption);
        p.setPen(colours::Ink);
        p.setFont(Sans(14, QFont::Bold));
        p.drawText(QRectF(left, y, right - left, 22), Qt::AlignRight | Qt::AlignVCenter, value);
    };
    // The chosen figures start 18 pixels under the tick buttons' second row: 124 + 4 + 2·36 + 18 =
    // 218, with their rule at 210.
    const double chosen_top = ListTop + 4 + 2 * 36 + 18;
    p.setPen(QPen(colours::BrassDark, 1));
    p.drawLine(QPointF(PanelLeft, chosen_top - 8), QPointF(PanelRight, chosen_top - 8));
    figure(chosen_top, QStringLiteral("Chosen bonds"), Q(chosen_.count_text), PanelLeft, PanelRight);
    figure(chosen_top + 26, QStringLiteral("Amount"), Q(chosen_.amount_text), PanelLeft, PanelRight);

    p.setPen(QPen(colours::BrassDark, 1));
    p.drawLine(QPointF(LoanLeft, FiguresTop - 8), QPointF(PanelRight, FiguresTop - 8));
    // The buying tab shows the engine's note and the interest figure across the two lists' width;
    // the selling tab shows the holdings table in the same place.
    if (buying) {
        p.setPen(colours::Ink);
        p.setFont(Sans(14));
        p.drawText(QRectF(LoanLeft, FiguresTop, PanelRight - LoanLeft, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   Q(buying_.note));
        figure(FiguresTop + 28, Q(buying_.interest_caption), Q(buying_.interest), LoanLeft, SeriesLeft + SeriesWidth);
    } else {
        p.setPen(colours::Ink);
        p.setFont(Sans(14, QFont::Bold));
        p.drawText(QRectF(LoanLeft, FiguresTop, 300, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(BondHoldingsCaption));
        // Each holding line has three columns: the caption on the left, the count right-aligned to
        // x 314 and the value right-aligned to x 484.
        auto holding = [&](double y, const std::string& caption, const std::string& count, const std::string& value) {
            p.setPen(colours::InkSoft);
            p.setFont(Sans(14));
            p.drawText(QRectF(LoanLeft, y, 160, 22), Qt::AlignLeft | Qt::AlignVCenter, Q(caption));
            p.setPen(colours::Ink);
            p.setFont(Sans(14, QFont::Bold));
            p.drawText(QRectF(LoanLeft + 150, y, 120, 22), Qt::AlignRight | Qt::AlignVCenter, Q(count));
            p.drawText(QRectF(LoanLeft + 280, y, 160, 22), Qt::AlignRight | Qt::AlignVCenter, Q(value));
        };
        // The per-loan line appears only when the engine gives it a caption; the total line is
        // drawn 50 pixels down either way.
        if (!holdings_.loan_caption.empty())
            holding(FiguresTop + 26, holdings_.loan_caption, holdings_.loan_count, holdings_.loan_value);
        holding(FiguresTop + 50, holdings_.total_caption, holdings_.total_count, holdings_.total_value);
    }
    p.restore();
}

// ---- the conditions window ----

namespace {
constexpr int ConditionsWidth = 600;
constexpr int ConditionsHeight = 560;

// A line is a heading only when it equals one of these texts exactly; every other line is drawn as
// body text.
bool Is_heading(const std::string& line) {
    return line == "Full conditions" || line == "List" || line == "Price list" || line == "Interest" ||
           line == "Trading";
}
}  // namespace

BondConditionsWindow::BondConditionsWindow(Services& services, QWidget* parent)
    : ConditionsWindow(services, QString::fromLatin1(BondConditionsTitle), ConditionsWidth, ConditionsHeight, parent) {}

void BondConditionsWindow::paint_content(QPainter& p) {
    Set_help_page(this, "bonds.html");
    const std::vector<std::string> lines = Bond_conditions_lines();
    const double left = 36, width = ConditionsWidth - 72;
    double y = 52;
    p.setPen(colours::Ink);
    for (std::size_t i = 1; i < lines.size(); ++i) {  // line 0 is the title
        const bool heading = Is_heading(lines[i]);
        // Headings after the first get 6 extra pixels above them.
        if (heading && i > 1) y += 6;
        // A heading that is the first line shown is drawn at 17 pixels, later headings at 15 and
        // body text at 13.
        p.setFont(heading ? Sans(i == 1 ? 17 : 15, QFont::Bold) : Sans(13));
        const QRectF box(left, y, width, 200);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // Each line is laid out in a box 528 pixels wide starting at the current y. Its measured
        // wrapped height, plus 3 pixels after a heading or 1 after text, moves y down for the next
        // line.
        const QRectF used = p.boundingRect(box, flags, Q(lines[i]));
        p.drawText(box, flags, Q(lines[i]));
        y += used.height() + (heading ? 3 : 1);
    }
}

}  // namespace vm::gui
