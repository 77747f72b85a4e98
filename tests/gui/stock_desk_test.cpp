// The stock market desk through its own widgets: opened by the board's button
// 1 for a person, a buy and a sell booked by the engine (cash, holding, the
// panels and the board's money panels follow), the two refusals in the message
// window, the quantity field's grouping, the portfolio view with its totals and
// pie, the keys and the list's scrolling, the chart's period and series, and
// the insider window's trade button.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QKeySequence>
#include <QTest>

#include "app/qt_table.h"
#include "board/board_charts.h"
#include "board/board_window.h"
#include "board/panels.h"
#include "core/format.h"
#include "desks/number_field.h"
#include "desks/share_analysis_window.h"
#include "desks/stock_desk_window.h"
#include "gui_fixture.h"
#include "market/insider_window.h"
#include "records/message_window.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "ui/picture_button.h"
#include "views/board_views.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// Builds Money from whole dollars, so the figures in these tests read as dollar amounts; Q
// converts an engine string into a QString for comparison with widget text.
Money M(std::int64_t dollars) { return Money::whole(dollars); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Saves a PNG of the widget only when VELLMARK_SHOT_DIR is set. Otherwise it returns at once, so
// ordinary runs write no files and do not wait.
void Shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("VELLMARK_SHOT_DIR");
    if (dir.isEmpty()) return;
    QTest::qWait(30);  // the charts lay themselves out
    // The file goes to <dir>/<name>.png; grab() renders the widget as it stands into a pixmap.
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Types `keys` into the quantity field, one key event each.
void Type(QLineEdit* field, const QString& keys) {
    // Each character is sent as its own Latin-1 key click, so every grouping and filtering step of
    // the field runs per key. QChar::toLatin1 gives 0 for characters outside Latin-1; every string
    // typed here is plain ASCII.
    for (QChar ch : keys) QTest::keyClick(field, ch.toLatin1());
}

// Clicks row `row` 0..6 of the desk's list.
void Click_row(StockDeskWindow* w, int row) {
    // The click point is 200 pixels left of the row's centre. It stays inside the row only while
    // the row is wider than 400 pixels.
    QTest::mouseClick(w->list(), Qt::LeftButton, {}, w->list()->Row_rect(row).center() - QPoint(200, 0));
}

}  // namespace

// Qt Test runs each private slot as a test function, with init before it and cleanup after it.
// Each test therefore starts from a newly made program with Alice to play, and nothing carries
// over from the test before.
class StockDeskTest : public QObject {
    Q_OBJECT

private:
    // The settings file lives in this directory for the life of the test object; QTemporaryDir
    // removes the directory when it is destroyed.
    QTemporaryDir dir_;
    // Owned here and reset in cleanup. e(), g() and board() dereference it, so they are valid only
    // between init and cleanup.
    std::unique_ptr<Program> program_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

    // Alice (a person, seat 1, to play) and a computer player on the board.
    void Set_up() {
        // "PC" seats a person and then a computer. QVERIFY returns from the function it is in, so
        // a failed check ends Set_up early and the checks after it are skipped.
        QVERIFY(Seat_players(e(), "PC"));
        program_->Show_board(false);
        // Every test relies on seat 1 being a person who is to play: the desk then opens for seat
        // 1, and Cash[1] and SharesHeld[1] are that person's figures.
        QCOMPARE(g().CurrentPlayer, std::int16_t(1));
        QCOMPARE(g().PlayerKind[1], std::int16_t(Person));
    }

    // Opens the desk by the board's button 1 (beside the board, not modal)
    // and runs `act` on it; the desk is closed afterwards if `act` left it
    // open (a failed check).
    void With_desk(const std::function<void(StockDeskWindow*)>& act) {
        // Button 1 of the board opens the stock desk. If With_open_desk fails, QVERIFY returns
        // from With_desk before the modal check.
        QVERIFY(With_open_desk<StockDeskWindow>([&] { Click(board()->button(1)); }, act));
        // The desk must not leave a modal widget behind, because the board beside it stays in use.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The share analysis standing open, or nullptr.
    static ShareAnalysisWindow* Analysis() { return DeskWindow::Open_one<ShareAnalysisWindow>(); }

    // Shares of `company` for seat 1 as if bought at the current ask.
    void Give_shares(int company, std::int64_t quantity) {
        // The two arrays are indexed in opposite orders: SharesHeld is [seat][company] and
        // ShareCost is [company][seat]. For example, 100 shares at an ask of $50 record a cost of
        // $5,000.
        g().SharesHeld[1][company] = M(quantity);
        g().ShareCost[company][1] = g().AskPrice[company] * quantity;
    }

    // The message window's text when `press` makes the desk refuse.
    QString Refusal_of(const std::function<void()>& press) {
        // When_shown arms a watch that answers the next MessageWindow. The handler keeps the
        // window's text and presses Return, and `seen` tells whether any window appeared.
        QString text;
        bool seen = false;
        QPointer<QTimer> watch = When_shown<MessageWindow>(
            [&](MessageWindow* m) {
                text = m->text();
                QTest::keyClick(m, Qt::Key_Return);
            },
            &seen);
        press();
        // QPointer reads null if the watch timer is already gone, and deleting null does nothing,
        // so this is correct whether or not a window was shown.
        delete watch.data();  // no later window is answered by this one
        // The placeholder lets a caller tell "no refusal" apart from any real message text.
        return seen ? text : QStringLiteral("<no message>");
    }

private Q_SLOTS:
    void init() {
        // The program reads and writes its settings in the temporary directory, so each test
        // starts from the same settings file.
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        Set_up();
    }
    // Destroying the program closes its windows before the next init makes a new one.
    void cleanup() { program_.reset(); }

    void a_buy_and_a_sell_at_the_desk_are_booked_by_the_engine() {
        // The cash is large enough that the buy of 100 shares below goes through rather than being
        // refused.
        g().Cash[1] = M(5'000'000);
        With_desk([&](StockDeskWindow* w) {
            // The desk's starting state: seat 1, the trading view, company 1, a buy, a $0 total,
            // and seven visible rows in the price list.
            QCOMPARE(w->seat(), 1);
            QCOMPARE(w->view(), StockDeskWindow::Trading);
            QCOMPARE(w->chosen_company(), 1);
            QCOMPARE(w->order_type(), OrderType::Buy);
            QCOMPARE(w->order_figure(3)->text(), QStringLiteral("$0"));
            QCOMPARE(w->list()->price_rows().size(), std::size_t(7));
            // The third row chooses company 3.
            Click_row(w, 2);
            // The list starts at company 1, so row index 2 (the third row) is company 3.
            QCOMPARE(w->chosen_company(), 3);
            QCOMPARE(w->list()->marked_row(), 2);
            QCOMPARE(w->chosen_label()->text(), Q(Trim(g().CompanyName[3])));

            // Buy 100: the order panel shows the engine's figures.
            Type(w->quantity_field(), QStringLiteral("100"));
            // The panel strings are computed by the engine from the same game state. The desk must
            // show exactly these: figures 0 to 3 are the rate, amount, fee and total.
            const OrderPanel buy = Order_panel(g(), 3, OrderType::Buy, M(100));
            QCOMPARE(w->order_figure(0)->text(), Q(buy.rate));
            QCOMPARE(w->order_figure(1)->text(), Q(buy.amount));
            QCOMPARE(w->order_figure(2)->text(), Q(buy.fee));
            QCOMPARE(w->order_figure(3)->text(), Q(buy.total));
            Shot(w, QStringLiteral("stock_desk_order"));
            // The cash is taken before the click, so the drop can be checked against the quote's
            // numeric total rather than its text.
            const Money cash = g().Cash[1];
            Click(w->order_button());
            QCOMPARE(g().SharesHeld[1][3], M(100));
            QCOMPARE(g().ShareCost[3][1], g().AskPrice[3] * 100);
            QCOMPARE(g().Cash[1], cash - buy.quote.total);
            // The field is emptied, the holding and the list show the shares.
            QVERIFY(w->quantity_field()->text().isEmpty());
            QCOMPARE(w->order_figure(3)->text(), QStringLiteral("$0"));
            const OwnHolding held = Own_holding(g(), 1, 3);
            QCOMPARE(w->holding_figure(0)->text(), QStringLiteral("100"));
            QCOMPARE(w->holding_figure(1)->text(), Q(held.market_value_text));
            QCOMPARE(w->holding_figure(2)->text(), Q(held.purchase_amount_text));
            // The row of company 3 flags seat 1 as a holder once the shares are booked.
            QVERIFY(w->list()->price_rows()[2].holders[1]);
            // The label carries text before the amount, so only its end is compared.
            QVERIFY(w->cash_label()->text().endsWith(Q(Format_amount(g().Cash[1]))));
            // The board's money panel followed the trade.
            QCOMPARE(board()->seat_panel(1)->content().money.summary, views::Money_panel(g(), 1).summary);
            Shot(w, QStringLiteral("stock_desk_bought"));

            // Sell 40 by the Sell toggle and Enter.
            Click(w->sell_toggle());
            QCOMPARE(w->order_type(), OrderType::Sell);
            // Selling 40 of the 100 held must leave 60.
            Type(w->quantity_field(), QStringLiteral("40"));
            const OrderPanel sell = Order_panel(g(), 3, OrderType::Sell, M(40));
            QCOMPARE(w->order_figure(0)->text(), Q(sell.rate));
            QCOMPARE(w->order_figure(3)->text(), Q(sell.total));
            const Money before = g().Cash[1];
            // Return in the field places the order just as the order button does.
            QTest::keyClick(w->quantity_field(), Qt::Key_Return);
            QCOMPARE(g().SharesHeld[1][3], M(60));
            QCOMPARE(g().Cash[1], before + sell.quote.total);
            QCOMPARE(w->holding_figure(0)->text(), QStringLiteral("60"));
            QVERIFY(w->quantity_field()->text().isEmpty());
            QCOMPARE(board()->seat_panel(1)->content().money.summary, views::Money_panel(g(), 1).summary);

            // Escape closes the desk.
            QTest::keyClick(w->quantity_field(), Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
    }

    void a_refused_order_shows_the_engines_text_and_stays_in_the_panel() {
        struct Case {
            const char* name;
            OrderType type;
            std::int64_t held, quantity;
            // For example, -1 makes the cash one dollar less than the order's total; 0 makes them
            // equal.
            std::int64_t cash_less_total;  // the seat's cash minus the order's total
            const char* refusal;           // nullptr: the order goes through
        };
        // Each refusal sits next to its boundary case that goes through: cash exactly equal to the
        // total, or a sale of exactly what is held. The sale of everything comes last, and the
        // checks after the loop rely on that.
        const std::vector<Case> cases = {
            {"buy one dollar short", OrderType::Buy, 0, 50, -1, BuyRefusal},
            {"buy with exactly the cash", OrderType::Buy, 0, 50, 0, nullptr},
            {"sell one more than held", OrderType::Sell, 20, 21, 0, SellRefusal},
            {"sell all that is held", OrderType::Sell, 20, 20, 0, nullptr},
        };
        for (const Case& c : cases) {
            g().SharesHeld[1][5] = M(c.held);
            // The holding and its cost are set before the desk opens, so the desk reads them when
            // it is built.
            g().ShareCost[5][1] = g().AskPrice[5] * c.held;
            const OrderQuote quote = Quote_order(g(), 5, c.type, M(c.quantity));
            // The cash is derived from the engine's own quote for the same order, so the boundary
            // holds whatever the current price and fee are.
            g().Cash[1] = quote.total + M(c.cash_less_total);
            const Money cash = g().Cash[1];
            With_desk([&](StockDeskWindow* w) {
                // Four Down keys move the choice from company 1 to company 5.
                for (int i = 0; i < 4; ++i) QTest::keyClick(w->quantity_field(), Qt::Key_Down);
                QCOMPARE(w->chosen_company(), 5);
                Click(c.type == OrderType::Buy ? w->buy_toggle() : w->sell_toggle());
                Type(w->quantity_field(), QString::number(c.quantity));
                const QString text = Refusal_of([&] { Click(w->order_button()); });
                if (c.refusal) {
                    QVERIFY2(text == Q(c.refusal), c.name);
                    // A refusal changes nothing: the cash, the holding, the typed quantity and the
                    // shown total all stay as they were.
                    QCOMPARE(g().Cash[1], cash);
                    QCOMPARE(g().SharesHeld[1][5], M(c.held));
                    QCOMPARE(w->quantity_field()->text(), QString::number(c.quantity));
                    QCOMPARE(w->order_figure(3)->text(), Q(Format_amount(quote.total)));
                    if (c.type == OrderType::Buy) Shot(w, QStringLiteral("stock_desk_refused"));
                } else {
                    QVERIFY2(text == QStringLiteral("<no message>"), c.name);
                    // A booked order changes the holding: a buy of 50 from 0, or a sale of 20 from
                    // 20.
                    QVERIFY2(g().SharesHeld[1][5] != M(c.held), c.name);
                    QVERIFY(w->quantity_field()->text().isEmpty());
                }
            });
        }
        // Selling the last share leaves no cost and no row in the portfolio.
        QCOMPARE(g().ShareCost[5][1], Money());
        QVERIFY(Held_companies(g(), 1).empty());
    }

    void the_quantity_field_groups_digits_and_drops_other_keys() {
        struct Case {
            QString keys;
            int backspaces_from_end;  // 0: none
            QString text;
        };
        // Letters, signs, dots and spaces are dropped: "12a-3.4 5" keeps 12345 and shows "12,345".
        // The 14-character limit counts the commas, so of fourteen nines only eleven fit:
        // "99,999,999,999" is 14 characters.
        const std::vector<Case> cases = {
            {QStringLiteral("1000000"), 0, QStringLiteral("1,000,000")},
            {QStringLiteral("12a-3.4 5"), 0, QStringLiteral("12,345")},
            {QStringLiteral("12345"), 1, QStringLiteral("1,234")},
            {QStringLiteral("0"), 0, QStringLiteral("0")},
            {QStringLiteral("99999999999999"), 0, QStringLiteral("99,999,999,999")},  // at most 14 characters
        };
        g().Cash[1] = M(1'000'000);
        With_desk([&](StockDeskWindow* w) {
            QLineEdit* field = w->quantity_field();
            // A maxLength of 14 includes the grouping commas, as the last case shows.
            QCOMPARE(field->maxLength(), 14);
            for (const Case& c : cases) {
                field->clear();
                Type(field, c.keys);
                for (int i = 0; i < c.backspaces_from_end; ++i) QTest::keyClick(field, Qt::Key_Backspace);
                QCOMPARE(field->text(), c.text);
                // The grouped text is parsed back into a quantity; the * presumes that every
                // case's text parses.
                const Money q = *Read_number_field(c.text.toStdString());
                // The desk starts on company 1, so the amount is compared with a buy of company 1.
                QCOMPARE(w->order_figure(1)->text(), Q(Order_panel(g(), 1, OrderType::Buy, q).amount));
            }
            // The caret keeps its distance from the end: a digit typed before
            // the last three stays before them after the regrouping.
            field->setText(QStringLiteral("123,456"));
            // Typing 7 here gives the digits 1237456, grouped as "1,237,456". The caret was four
            // characters from the end (",456") and stays four from the end: 9 − 4 = 5.
            field->setCursorPosition(3);  // "123|,456"
            QTest::keyClick(field, '7');
            QCOMPARE(field->text(), QStringLiteral("1,237,456"));
            QCOMPARE(field->cursorPosition(), 5);  // "1,237|,456"
            // A million is read as a million.
            field->clear();
            Type(field, QStringLiteral("1000000"));
            QCOMPARE(w->order_figure(3)->text(), Q(Order_panel(g(), 1, OrderType::Buy, M(1'000'000)).total));
            // An order too large for the cash is refused, not booked.
            QCOMPARE(Refusal_of([&] { Click(w->order_button()); }), Q(BuyRefusal));
            // The refused million-share order books nothing for company 1.
            QCOMPARE(g().SharesHeld[1][1], Money());
        });
    }

    void the_portfolio_view_lists_the_holdings_with_totals_and_pie() {
        // Company c gets 100 × c shares, so company 11 holds 1,100 (checked further on).
        for (int c : {2, 4, 9, 11, 17, 25}) Give_shares(c, 100 * c);
        With_desk([&](StockDeskWindow* w) {
            Click(w->tab(StockDeskWindow::Portfolio));
            QCOMPARE(w->view(), StockDeskWindow::Portfolio);
            // The portfolio view disables ordering: the quantity field and the order button are
            // off.
            QVERIFY(!w->quantity_field()->isEnabled());
            QVERIFY(!w->order_button()->isEnabled());
            QCOMPARE(w->chosen_company(), 2);  // the first holding
            const std::vector<PortfolioRow> rows = Portfolio_rows(g(), 1);
            QCOMPARE(w->list()->portfolio_rows().size(), std::size_t(6));
            // The rows must match the engine's portfolio rows in the same order, by company and by
            // profit.
            for (std::size_t i = 0; i < rows.size(); ++i) {
                QCOMPARE(w->list()->portfolio_rows()[i].company, rows[i].company);
                QCOMPARE(w->list()->portfolio_rows()[i].profit, rows[i].profit);
            }
            const PortfolioTotals t = Portfolio_totals(g(), 1);
            QCOMPARE(w->totals_figure(0)->text(), Q(t.market_value_text));
            QCOMPARE(w->totals_figure(1)->text(), Q(t.purchase_amount_text));
            QCOMPARE(w->totals_figure(2)->text(), Q(t.profit_text));
            QCOMPARE(w->totals_figure(3)->text(), Q(t.percent_text));
            // Six holdings: four named slices and the rest as "Other holdings".
            QCOMPARE(w->pie()->slices().size(), std::size_t(5));
            QCOMPARE(Q(w->pie()->slices()[4].label), QString::fromLatin1(OtherHoldingsLabel));
            // With seven rows or fewer the list does not scroll.
            QCOMPARE(w->scroller()->maximum(), 1);
            Shot(w, QStringLiteral("stock_desk_portfolio"));
            // A row chooses its company; Down moves to the next holding.
            Click_row(w, 3);
            QCOMPARE(w->chosen_company(), 11);
            QCOMPARE(w->holding_figure(0)->text(), QStringLiteral("1,100"));
            QTest::keyClick(w, Qt::Key_Down);
            QCOMPARE(w->chosen_company(), 17);
            // PageDown from company 17 stops at company 25, the last holding.
            QTest::keyClick(w, Qt::Key_PageDown);
            QCOMPARE(w->chosen_company(), 25);
            // The order icon takes the company to the trading view.
            QTest::mouseClick(w->list(), Qt::LeftButton, {}, w->list()->Order_icon_rect(1).center());
            QCOMPARE(w->view(), StockDeskWindow::Trading);
            QCOMPARE(w->chosen_company(), 4);
            QVERIFY(w->quantity_field()->isEnabled());
            QCOMPARE(w->chosen_label()->text(), Q(Trim(g().CompanyName[4])));
        });
        // Without shares the portfolio is empty: zero totals, no slices, no chart.
        for (int c = 1; c <= Companies; ++c) g().SharesHeld[1][c] = Money();
        With_desk([&](StockDeskWindow* w) {
            Click(w->tab(StockDeskWindow::Portfolio));
            QCOMPARE(w->chosen_company(), NoChosenCompany);
            QVERIFY(w->list()->portfolio_rows().empty());
            QCOMPARE(w->totals_figure(0)->text(), QStringLiteral("$0"));
            QCOMPARE(w->totals_figure(3)->text(), QStringLiteral("0.00%"));
            QVERIFY(w->pie()->slices().empty());
            QVERIFY(w->price_chart()->chart().empty);
            // Back on the trading tab the earlier choice returns.
            Click(w->tab(StockDeskWindow::Trading));
            // The trading view keeps its own choice, company 1, apart from the portfolio's.
            QCOMPARE(w->chosen_company(), 1);
        });
    }

    void the_keys_move_the_choice_and_scroll_the_list() {
        struct Step {
            Qt::Key key;
            int chosen, first_row;
        };
        // Trace: Down goes 1 to 2; each PageDown moves six and scrolls so the choice is the bottom
        // row (8 shows rows 2–8). 26 goes to 28, clamped, with the first row at its maximum of 22.
        // PageUp from 28 gives 22 as the top row, Up gives 21, and PageUps go 15, 9, 3 and then 1,
        // clamped.
        const std::vector<Step> steps = {
            {Qt::Key_Down, 2, 1},      {Qt::Key_PageDown, 8, 2},  {Qt::Key_PageDown, 14, 8},
            {Qt::Key_PageDown, 20, 14}, {Qt::Key_PageDown, 26, 20}, {Qt::Key_PageDown, 28, 22},
            {Qt::Key_Down, 28, 22},    {Qt::Key_PageUp, 22, 22},  {Qt::Key_Up, 21, 21},
            {Qt::Key_PageUp, 15, 15},  {Qt::Key_PageUp, 9, 9},    {Qt::Key_PageUp, 3, 3},
            {Qt::Key_PageUp, 1, 1},
        };
        With_desk([&](StockDeskWindow* w) {
            for (const Step& s : steps) {
                // The keys go to the quantity field, as a player typing there would send them; the
                // list must still follow.
                QTest::keyClick(w->quantity_field(), s.key);
                QCOMPARE(w->chosen_company(), s.chosen);
                QCOMPARE(w->first_row(), s.first_row);
                // The marked row is the chosen company's position among the shown rows: the chosen
                // company minus the first row.
                QCOMPARE(w->list()->marked_row(), s.chosen - s.first_row);
                QCOMPARE(w->scroller()->value(), s.first_row);
            }
            // The scroller moves the rows, not the choice.
            w->scroller()->setValue(10);
            QCOMPARE(w->first_row(), 10);
            QCOMPARE(w->list()->price_rows().front().company, 10);
            QCOMPARE(w->list()->marked_row(), -1);
            QCOMPARE(w->chosen_company(), 1);
            QCOMPARE(w->scroller()->maximum(), 22);
        });
    }

    void the_price_chart_follows_the_period_and_series_boxes() {
        g().TurnCount = 120;  // more turns than the longest period
        g().CompanyName[1] = "Smith & Sons";  // an "&" is shown as written, not taken for a shortcut
        With_desk([&](StockDeskWindow* w) {
            // The chart starts on 30 turns, one slot per turn.
            QCOMPARE(w->chart_turns(), 30);
            QCOMPARE(w->price_chart()->chart().slots.size(), std::size_t(30));
            // The "&" is doubled in the box text so that Qt shows it as a character rather than a
            // shortcut marker, and the name is padded with two spaces on each side.
            QCOMPARE(w->series_box(0)->text(), QStringLiteral("  Smith && Sons  "));
            QVERIFY(QKeySequence::mnemonic(w->series_box(0)->text()).isEmpty());
            QCOMPARE(w->series_box(1)->text(), QString::fromLatin1(IndexSeriesCaption));
            for (std::size_t i = 0; i < 3; ++i) {
                Click(w->period_button(int(i)));
                QCOMPARE(w->chart_turns(), ChartPeriods[i]);
                QCOMPARE(w->price_chart()->chart().slots.size(), std::size_t(ChartPeriods[i]));
                // Each period shows the engine's price series for company 1 over that many turns.
                QVERIFY(w->price_chart()->chart().price == Price_chart(g(), 1, ChartPeriods[i]).price);
            }
            // Hiding one series disables the other's box: one stays visible.
            w->series_box(0)->click();
            QVERIFY(!w->price_chart()->series_visible(0));
            QVERIFY(!w->series_box(1)->isEnabled());
            w->series_box(0)->click();
            QVERIFY(w->series_box(1)->isEnabled());
            w->series_box(1)->click();
            QVERIFY(!w->price_chart()->series_visible(1));
            QVERIFY(!w->series_box(0)->isEnabled());
            Shot(w, QStringLiteral("stock_desk_chart"));
        });
    }

    void the_insider_trade_button_opens_the_desk_with_the_tips_company() {
        Table::InsiderTip tip;
        tip.seat = 1;
        tip.rumour = "Rumour has it that the harbour company will do well.";
        tip.company = 12;
        // The insider window is parented to the board. The desk it opens is parented to the
        // insider window, which is checked after the trade click.
        InsiderWindow insider(program_->services(), tip, {}, board());
        insider.show();
        // The wait repeats the check until the rumour shows or the default timeout passes.
        QTRY_VERIFY(insider.rumour_shown());
        bool seen = false;
        int chosen = 0;
        QWidget* over = nullptr;
        // The handler runs while the desk is up. It records the desk's state, drives the analysis,
        // and closes the desk with Escape so that the trade click can return.
        When_shown<StockDeskWindow>(
            [&](StockDeskWindow* w) {
                chosen = w->chosen_company();
                over = w->parentWidget();
                // The list is scrolled so the tip's company, 12, is the top row.
                QCOMPARE(w->first_row(), 12);
                // From a tip the analysis opens modally, for the chosen company.
                bool analysed = false;
                // Opened from a tip, the analysis is modal, so Click returns only after this
                // handler closes it with Return. That is why `analysed` is already set on the next
                // check.
                When_shown<ShareAnalysisWindow>(
                    [&](ShareAnalysisWindow* a) {
                        QCOMPARE(a->company(), 12);
                        QTest::keyClick(a, Qt::Key_Return);
                    },
                    &analysed);
                Click(w->analysis_button());
                QVERIFY(analysed);
                QVERIFY(w->isVisible());
                QTest::keyClick(w, Qt::Key_Escape);
            },
            &seen);
        QTest::mouseClick(insider.trade_button(), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(chosen, 12);
        QCOMPARE(over, &insider);
        // Closing the desk leaves the insider window open; reject() then closes it before the test
        // ends.
        QVERIFY(insider.isVisible());
        insider.reject();
    }

    void the_buttons_play_click_except_the_analysis_and_the_tabs_keep_the_choice() {
        e().options.SoundOn = true;
        // The program records every sound request in order, and the count works whether or not any
        // sound is heard.
        const std::vector<int>& sounds = program_->sounds().requested();
        // Each press is measured by how many requests of id 106 it adds to the recorded list.
        auto clicks = [&] { return std::count(sounds.begin(), sounds.end(), 106); };
        With_desk([&](StockDeskWindow* w) {
            struct Press {
                const char* name;
                std::function<void()> act;
                bool click;
            };
            const std::vector<Press> presses = {
                {"period button", [&] { Click(w->period_button(0)); }, true},
                {"order button", [&] { Click(w->order_button()); }, true},
                {"Enter in the field", [&] { QTest::keyClick(w->quantity_field(), Qt::Key_Return); }, true},
                {"analysis button",
                 [&] {
                     Click(w->analysis_button());
                     // The analysis from this desk is not modal, so it is closed here to keep it
                     // from taking the next press.
                     if (ShareAnalysisWindow* a = Analysis()) a->close();
                 },
                 false},
                {"the Trading tab again", [&] { Click(w->tab(StockDeskWindow::Trading)); }, false},
            };
            // Two Down keys choose company 3; every press below must leave that choice, the
            // Trading view and its checked tab in place.
            QTest::keyClick(w->quantity_field(), Qt::Key_Down);
            QTest::keyClick(w->quantity_field(), Qt::Key_Down);
            for (const Press& p : presses) {
                const auto before = clicks();
                p.act();
                // The first three presses each add one request, and the analysis button and the
                // already-checked tab add none.
                QVERIFY2(clicks() == before + (p.click ? 1 : 0), p.name);
                // Nothing moved the choice or the view.
                QVERIFY2(w->chosen_company() == 3 && w->view() == StockDeskWindow::Trading, p.name);
                QVERIFY2(w->tab(StockDeskWindow::Trading)->isChecked(), p.name);
            }
            const auto before = clicks();
            Click(w->close_button());
            QVERIFY(!w->isVisible());
            // The close button also adds one request as it closes the desk.
            QCOMPARE(clicks(), before + 1);
        });
    }

    // ---- the share analysis ----

    void the_indicators_follow_the_made_points() {
        using P = ChartPoints;
        // An empty optional marks a move not yet made, or a point where the indicator has too few
        // values.
        const std::optional<double> none;
        struct Case {
            const char* name;
            P price;
            int n;
            ShareIndicators expected;
        };
        // Trace for the rising line with N 2: the trend equals the prices (the line fits exactly),
        // and the average is 3, the mean of 1 to 5. The sliding average of the last two is 1.5 at
        // the second point; the band is ±1 around it (2.5 and 0.5); and the momentum is price[i] −
        // price[i−2], for example 3 − 1 = 2. With two points and N 3, the sliding average never
        // fills, and the average is (4 + 8) / 2 = 6.
        const std::vector<Case> cases = {
            {"a rising line, N 2",
             {1.0, 2.0, 3.0, 4.0, 5.0},
             2,
             {{1.0, 2.0, 3.0, 4.0, 5.0},
              {3.0, 3.0, 3.0, 3.0, 3.0},
              {none, 1.5, 2.5, 3.5, 4.5},
              {none, 2.5, 3.5, 4.5, 5.5},
              {none, 0.5, 1.5, 2.5, 3.5},
              {none, none, 2.0, 2.0, 2.0}}},
            {"moves not yet made stay empty",
             {10.0, 10.0, none, none},
             1,
             {{10.0, 10.0, none, none},
              {10.0, 10.0, none, none},
              {10.0, 10.0, none, none},
              {10.0, 10.0, none, none},
              {10.0, 10.0, none, none},
              {none, 0.0, none, none}}},
            {"fewer points than N", {4.0, 8.0}, 3, {{4.0, 8.0}, {6.0, 6.0}, {none, none}, {none, none}, {none, none}, {none, none}}},
        };
        // Two series match when they have the same length, the same empty places, and values
        // within 1e-9 of each other.
        auto same = [](const P& a, const P& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (a[i].has_value() != b[i].has_value() || (a[i] && std::abs(*a[i] - *b[i]) > 1e-9)) return false;
            return true;
        };
        for (const Case& c : cases) {
            const ShareIndicators got = Share_indicators(c.price, c.n);
            QVERIFY2(same(got.trend, c.expected.trend), c.name);
            QVERIFY2(same(got.average, c.expected.average), c.name);
            QVERIFY2(same(got.sliding, c.expected.sliding), c.name);
            QVERIFY2(same(got.band_upper, c.expected.band_upper), c.name);
            QVERIFY2(same(got.band_lower, c.expected.band_lower), c.name);
            QVERIFY2(same(got.momentum, c.expected.momentum), c.name);
        }
    }

    void the_desks_analysis_button_opens_the_share_analysis_beside_it() {
        // With 150 turns, a 300-move period has only 150 points to show.
        g().TurnCount = 150;
        With_desk([&](StockDeskWindow* w) {
            // Row index 2 chooses company 3, which the analysis opens on.
            Click_row(w, 2);
            QVERIFY(w->analysis_button()->isEnabled());
            Click(w->analysis_button());
            ShareAnalysisWindow* a = Analysis();
            QVERIFY(a);
            QVERIFY(!a->isModal());
            // Beside the board, owned by it: the desk stays open with it.
            QCOMPARE(a->parentWidget(), static_cast<QWidget*>(board()));
            QVERIFY(w->isVisible());
            QCOMPARE(a->company(), 3);
            QCOMPARE(a->title(), QStringLiteral("Share analysis of ") + Q(Trim(g().CompanyName[3])) + QStringLiteral(" (3)"));
            QCOMPARE(a->series_name(0), Q(Trim(g().CompanyName[3])) + QStringLiteral("  "));
            // Company 4 is renamed before the arrow moves to it, so the name is read at the moment
            // it is shown; the "&" stays single in the series name and gives no shortcut in the
            // box.
            g().CompanyName[4] = "Bolt & Nut Works";
            Click(a->next_button());
            QCOMPARE(a->series_name(0), QStringLiteral("Bolt & Nut Works  "));
            QVERIFY(QKeySequence::mnemonic(a->series_box(0)->text()).isEmpty());
            Click(a->previous_button());
            QCOMPARE(a->series_name(1), QStringLiteral("  Stock exchange index"));
            QCOMPARE(a->series_name(4), QStringLiteral("  Sliding average (10)"));
            // At first only series 0 and 1, the company and the index, are visible.
            for (int s = 0; s < ShareAnalysisWindow::SeriesCount; ++s) QCOMPARE(a->series_visible(s), s < 2);
            QCOMPARE(a->period(), 100);
            QCOMPARE(a->points(0).size(), qsizetype(100));
            QCOMPARE(a->points(0).back().y(), *Price_chart(g(), 3, 100).price.back());
            // The period buttons: 50 moves with N 3, 300 with N 30 and thinner lines.
            const std::array<std::array<int, 3>, 3> periods = {{{0, 50, 3}, {2, 300, 30}, {1, 100, 10}}};
            for (const auto& [button, moves, n] : periods) {
                Click(a->period_button(button));
                QCOMPARE(a->period(), moves);
                QCOMPARE(a->indicator_period(), n);
                QCOMPARE(a->period_field()->text(), QString::number(n));
                QCOMPARE(a->line_width(), moves == 300 ? 1.0 : 2.0);
                // For 300 moves, only 150 turns exist, so 150 − 30 + 1 = 121 points; for 50 moves
                // with N 3, 50 − 3 + 1 = 48.
                QCOMPARE(a->points(4).size(), qsizetype(std::min(moves, 150) - n + 1));
            }
            for (int box : {2, 4, 5, 6}) {
                a->series_box(box)->click();
                QVERIFY(a->series_visible(box));
            }
            Shot(a, QStringLiteral("share_analysis"));
            // The period field: digits only; a period below 1 is refused when the field is left.
            a->period_field()->clear();
            // "x" is dropped and "5" kept; the indicator period follows the field at once.
            Type(a->period_field(), QStringLiteral("x5"));
            QCOMPARE(a->period_field()->text(), QStringLiteral("5"));
            QCOMPARE(a->indicator_period(), 5);
            QCOMPARE(a->series_name(6), QStringLiteral("  Momentum (5)"));
            a->period_field()->clear();
            Type(a->period_field(), QStringLiteral("0"));
            QString text;
            When_shown<MessageWindow>([&](MessageWindow* m) {
                text = m->text();
                QTest::keyClick(m, Qt::Key_Return);
            });
            // A FocusOut event sent straight to the field imitates leaving it without moving focus
            // elsewhere; the check of the period below 1 runs then.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(a->period_field(), &out);
            QCOMPARE(text, QString::fromLatin1(ShareAnalysisWindow::PeriodMessage));
            // After the refusal the field is reset to 1, the lowest period allowed.
            QCOMPARE(a->period_field()->text(), QStringLiteral("1"));
            QCOMPARE(a->indicator_period(), 1);
            // The arrows wrap between 28 and 1.
            a->Show_company(28);
            Click(a->next_button());
            QCOMPARE(a->company(), 1);
            Click(a->previous_button());
            QCOMPARE(a->company(), 28);
            Click(a->ok_button());
            QVERIFY(!a->isVisible());
        });
    }

    void the_boards_index_chart_opens_the_last_company_shown() {
        // Last_company() returns a reference, so the company the board's chart opens is set
        // directly.
        ShareAnalysisWindow::Last_company() = 7;
        // A click on the index chart's viewport opens the analysis, not modal and owned by the
        // board, for the last company shown.
        QTest::mouseClick(board()->index_chart()->viewport(), Qt::LeftButton);
        ShareAnalysisWindow* a = Analysis();
        QVERIFY(a);
        QVERIFY(!a->isModal());
        QCOMPARE(a->company(), 7);
        QCOMPARE(a->parentWidget(), static_cast<QWidget*>(board()));
        QTest::keyClick(a, Qt::Key_Escape);
        QVERIFY(!a->isVisible());
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs each private slot between
// init and cleanup. The .moc include after it is needed because this Q_OBJECT class is declared in
// a .cpp file.
QTEST_MAIN(StockDeskTest)
#include "stock_desk_test.moc"
