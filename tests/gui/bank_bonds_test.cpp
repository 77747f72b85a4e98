// The bank and the bonds desk on the board: opened by the board's buttons 4
// and 3 for a person, borrowing and paying back through the amount field and
// the buttons, the refusals in the message window, and buying and selling
// bond series through the grid.
//
// With VELLMARK_SHOT_DIR set, every window is also grabbed to a PNG there.
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "app/turn_flow.h"
#include "board/board_window.h"
#include "board/panels.h"
#include "core/format.h"
#include "desks/bank.h"
#include "desks/bank_window.h"
#include "desks/bonds.h"
#include "desks/bonds_window.h"
#include "gui_fixture.h"
#include "records/message_window.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("VELLMARK_SHOT_DIR");
    if (dir.isEmpty()) return;
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

Money M(std::int64_t dollars) { return Money::whole(dollars); }

// Clicks row `row` (1-based) of a bonds desk list, scrolling it into view first.
void Click_row(BondList* list, int row) {
    list->Show_row(row);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->Row_point(row));
}

// The series indices ticked on the buying tab.
std::vector<int> Ticked(const BondDesk& desk) {
    std::vector<int> t;
    for (int i = 0; i < BondSeries; ++i)
        if (desk.series_chosen[std::size_t(i)]) t.push_back(i);
    return t;
}

// The figure shown beside `caption`, or a null string.
QString Figure(const BankWindow* w, const QString& caption) {
    for (const auto& [c, v] : w->rows())
        if (c == caption) return v;
    return {};
}

}  // namespace

class BankBondsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

    // Alice (a person) plays first against a computer.
    void Set_up() {
        QVERIFY(Seat_players(e(), "PC"));
        program_->Show_board(false);
        QCOMPARE(g().CurrentPlayer, std::int16_t(1));
        QVERIFY(board()->board_enabled());
    }

    // Opens the bank by the board's button 4 (beside the board, not modal)
    // and runs `act` in it; Escape closes it.
    void In_bank(const std::function<void(BankWindow*)>& act) {
        QVERIFY(With_open_desk<BankWindow>([&] { Click(board()->button(4)); }, [&](BankWindow* w) {
            act(w);
            if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Runs the button or key and returns the text of the message window it opened ("" for none).
    QString Message_of(const std::function<void()>& act) {
        QString text;
        bool seen = false;
        QPointer<QTimer> watch = When_shown<MessageWindow>([&](MessageWindow* m) {
            text = m->text();
            QTest::keyClick(m, Qt::Key_Return);
        }, &seen);
        act();
        if (!seen && watch) delete watch.data();
        return text;
    }

    // Opens the bonds desk by the board's button 3 (beside the board, not
    // modal) and runs `act` in it; Escape closes it.
    void In_bonds(const std::function<void(BondsWindow*)>& act) {
        QVERIFY(With_open_desk<BondsWindow>([&] { Click(board()->button(3)); }, [&](BondsWindow* w) {
            act(w);
            if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Bonds agrees with the grid for every seat.
    void Verify_bonds_match_grid() {
        for (int seat = 1; seat <= Seats; ++seat) QCOMPARE(g().Bonds[seat], Money(Bond_cells_of(g(), seat)));
    }

    void Hold(int seat, int loan, int series) {
        g().BondOwner[loan][series] = std::uint8_t(seat);
        g().Bonds[seat] += Money(1);
    }

private Q_SLOTS:
    void init() { program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini"))); }
    void cleanup() { program_.reset(); }

    void the_board_button_opens_the_bank_with_the_seats_figures() {
        Set_up();
        g().NetWorth[1] = M(10'000'000);
        g().CreditRating[1] = 5;
        g().Loans[1] = M(1'000'000);
        const Money cash = g().Cash[1];
        In_bank([&](BankWindow* w) {
            QCOMPARE(w->tab(), BankWindow::Tab::Borrow);
            QCOMPARE(Figure(w, QStringLiteral("Name")), QStringLiteral("Alice"));
            QCOMPARE(Figure(w, QStringLiteral("Credit ratio")), QStringLiteral("BB"));
            QCOMPARE(Figure(w, QStringLiteral("Total fortune")), QStringLiteral("$10,000,000"));
            QCOMPARE(Figure(w, QStringLiteral("Maximum loan amount")), QStringLiteral("$5,500,000"));
            QCOMPARE(Figure(w, QStringLiteral("Current debt")), QStringLiteral("$1,000,000"));
            QCOMPARE(Figure(w, QStringLiteral("Remaining loan space")), QStringLiteral("$4,500,000"));
            const BorrowingTab t = Borrowing_tab(g(), 1);
            QCOMPARE(Figure(w, QStringLiteral("Current loan interest:")), Q(t.loan_interest));
            QCOMPARE(Figure(w, QStringLiteral("Current loan interest cost:")), Q(t.interest_cost));
            QVERIFY(w->borrow_button()->isVisible());
            QVERIFY(!w->amortize_button()->isVisible());
            // The focus arrives with the window's activation, which a loaded machine may deliver late.
            QTRY_VERIFY(w->amount_field()->hasFocus());
            QVERIFY(w->amount_field()->text().isEmpty());
            Shot(w, QStringLiteral("bank_borrow"));
            // The conditions window opens over the bank and Escape closes it.
            bool conditions = false;
            When_shown<BankConditionsWindow>([&](BankConditionsWindow* c) {
                Shot(c, QStringLiteral("bank_conditions"));
                QTest::keyClick(c, Qt::Key_Escape);
            }, &conditions);
            Click(w->conditions_button());
            QVERIFY(conditions);
            QVERIFY(w->isVisible());
            // The close button closes the bank.
            Click(w->close_button());
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(g().Cash[1], cash);
        QCOMPARE(g().Loans[1], M(1'000'000));
        // Escape closes it too.
        In_bank([](BankWindow* w) {
            QTest::keyClick(w->amount_field(), Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
    }

    void borrowing_moves_cash_and_loans_within_the_limit_and_names_the_room_left_when_refused() {
        struct Case {
            const char* typed;
            const char* shown;   // the field after typing
            bool by_enter;
            std::int64_t lent;   // 0: refused
            QString refusal;
        };
        const QString limit = QStringLiteral("\nAlice may maximum have a loan of $500,000");
        const std::vector<Case> cases = {
            {"500001", "500,001", false, 0, limit},
            {"500000", "500,000", true, 500'000, {}},
            {"1234", "1,234", false, 1'234, {}},
            {"", "", false, 0, {}},  // an empty field borrows nothing and says nothing
            {"999999999999999", "999,999,999,999,999", true, 0, Q(TooLargeAmountText)},
        };
        Set_up();
        for (const Case& c : cases) {
            g().NetWorth[1] = M(10'000'000);
            g().CreditRating[1] = 5;
            g().Loans[1] = M(5'000'000);
            g().Cash[1] = M(20'000);
            In_bank([&](BankWindow* w) {
                QTest::keyClicks(w->amount_field(), QString::fromLatin1(c.typed));
                QCOMPARE(w->amount_field()->text(), QString::fromLatin1(c.shown));
                const QString message = Message_of([&] {
                    if (c.by_enter) QTest::keyClick(w->amount_field(), Qt::Key_Return);
                    else Click(w->borrow_button());
                });
                QCOMPARE(message, c.refusal);
                QCOMPARE(g().Cash[1], M(20'000 + c.lent));
                QCOMPARE(g().Loans[1], M(5'000'000 + c.lent));
                // The figures follow, on the window and on the board.
                QCOMPARE(Figure(w, QStringLiteral("Current debt")), Q(Format_amount(g().Loans[1])));
                QCOMPARE(Figure(w, QStringLiteral("Remaining loan space")),
                         Q(Format_amount(Remaining_loan_space(g(), 1))));
                if (c.lent > 0)
                    QCOMPARE(Q(board()->seat_panel(1)->content().money.summary[0]), Q(Format_count(g().Cash[1])));
                QVERIFY(w->isVisible());
            });
        }
        // Owing more than the limit: even an empty field shows the (negative) room.
        g().Loans[1] = M(6'000'000);
        In_bank([&](BankWindow* w) {
            const QString message = Message_of([&] { Click(w->borrow_button()); });
            QCOMPARE(message, Q(Loan_limit_text(g(), 1)));
            QVERIFY(message.endsWith(QStringLiteral("500,000")) && message.contains(QLatin1Char('-')));
            QCOMPARE(g().Loans[1], M(6'000'000));
        });
    }

    void the_amount_field_takes_digits_only_and_keeps_the_caret_from_the_end() {
        Set_up();
        In_bank([](BankWindow* w) {
            QLineEdit* f = w->amount_field();
            QTest::keyClicks(f, QStringLiteral("12a b.-34"));
            QCOMPARE(f->text(), QStringLiteral("1,234"));
            QCOMPARE(f->cursorPosition(), 5);
            // A digit typed before the last three: regrouped, the caret stays three from the end.
            f->setCursorPosition(2);
            QTest::keyClicks(f, QStringLiteral("9"));
            QCOMPARE(f->text(), QStringLiteral("19,234"));
            QCOMPARE(f->text().size() - f->cursorPosition(), 3);
            QTest::keyClick(f, Qt::Key_End);
            QTest::keyClick(f, Qt::Key_Backspace);
            QCOMPARE(f->text(), QStringLiteral("1,923"));
            // Never more than 19 characters: 999,999,999,999,999.
            f->clear();
            QTest::keyClicks(f, QStringLiteral("12345678901234567890"));
            QCOMPARE(f->text(), QStringLiteral("123,456,789,012,345"));
        });
    }

    void amortizing_proposes_what_can_be_paid_and_pays_it_back() {
        struct Case {
            std::int64_t cash, loans;
            const char* prefill;
            const char* typed;  // nullptr: the prefill is paid
            std::int64_t paid;
            QString refusal;
        };
        const std::vector<Case> cases = {
            {3'000'000, 2'000'000, "2,000,000", nullptr, 2'000'000, {}},
            {700'000, 2'000'000, "700,000", nullptr, 700'000, {}},
            {700'000, 2'000'000, "700,000", "800000", 0, Q(AmortizeBeyondCashText)},
            {3'000'000, 2'000'000, "2,000,000", "2000001", 0, Q(AmortizeBeyondLoansText)},
            {3'000'000, 0, "", nullptr, 0, {}},
        };
        Set_up();
        for (const Case& c : cases) {
            g().Cash[1] = M(c.cash);
            g().Loans[1] = M(c.loans);
            g().LoanInterestDue[1] = M(1'500);
            In_bank([&](BankWindow* w) {
                Click(w->amortize_tab());
                QCOMPARE(w->tab(), BankWindow::Tab::Amortize);
                QVERIFY(w->amortize_button()->isVisible());
                QVERIFY(!w->borrow_button()->isVisible());
                QLineEdit* f = w->amount_field();
                QCOMPARE(f->text(), QString::fromLatin1(c.prefill));
                QCOMPARE(f->selectedText(), f->text());
                QCOMPARE(Figure(w, QStringLiteral("Non-capitalized interest *")), QStringLiteral("$1,500"));
                QCOMPARE(Figure(w, QStringLiteral("Total bank debts")), Q(Format_amount(M(c.loans + 1'500))));
                QVERIFY(Figure(w, QStringLiteral("Maximum loan amount")).isNull());
                if (c.prefill == std::string("2,000,000") && c.typed == nullptr) Shot(w, QStringLiteral("bank_amortize"));
                if (c.typed) QTest::keyClicks(f, QString::fromLatin1(c.typed));  // typing replaces the selection
                const QString message = Message_of([&] { Click(w->amortize_button()); });
                QCOMPARE(message, c.refusal);
                QCOMPARE(g().Cash[1], M(c.cash - c.paid));
                QCOMPARE(g().Loans[1], M(c.loans - c.paid));
                QCOMPARE(g().LoanInterestDue[1], M(1'500));
                QCOMPARE(Figure(w, QStringLiteral("Current debt")), Q(Format_amount(g().Loans[1])));
                if (c.paid > 0) QCOMPARE(f->text(), Q(Amortizing_tab(g(), 1).prefill));
                // Back to the borrowing tab: the field is emptied.
                Click(w->borrow_tab());
                QVERIFY(f->text().isEmpty());
            });
        }
    }

    void the_board_button_opens_the_bonds_desk_on_the_buying_tab() {
        Set_up();
        Hold(2, 0, 2);
        In_bonds([&](BondsWindow* w) {
            QCOMPARE(w->desk().tab, BondTab::Buy);
            QCOMPARE(w->desk().seat, 1);
            QCOMPARE(w->loan_list()->count(), BondLoans);
            QCOMPARE(w->series_list()->count(), BondSeries);
            QVERIFY(w->buy_button()->isVisible());
            QVERIFY(!w->sell_button()->isVisible());
            QCOMPARE(w->chosen().count_text, std::string("0"));
            QCOMPARE(w->chosen().amount_text, std::string("$0"));
            // A page of the scroll bar is 9 rows; the last 10 rows end the list.
            QCOMPARE(w->series_list()->scroll_bar()->pageStep(), BondListPage);
            QCOMPARE(w->series_list()->scroll_bar()->maximum(), BondSeries - BondListRows);
            // Another loan: its series from the top, labelled with its number.
            Click_row(w->loan_list(), 3);
            QCOMPARE(w->desk().chosen_loan_index, 2);
            QCOMPARE(w->series_list()->first_row(), 1);
            Click_row(w->loan_list(), 1);
            // A series held by Bob is only marked; one of the bank's is ticked.
            Click_row(w->series_list(), 3);
            QCOMPARE(w->desk().marked_series, 3);
            QCOMPARE(w->chosen().count, 0);
            Click_row(w->series_list(), 2);
            QCOMPARE(Ticked(w->desk()), std::vector<int>{1});
            Shot(w, QStringLiteral("bonds_buy"));
            bool conditions = false;
            When_shown<BondConditionsWindow>([&](BondConditionsWindow* c) {
                Shot(c, QStringLiteral("bonds_conditions"));
                QTest::keyClick(c, Qt::Key_Space);
            }, &conditions);
            Click(w->conditions_button());
            QVERIFY(conditions);
            QVERIFY(w->isVisible());
            Click(w->close_button());
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(g().Bonds[1], Money(0));
    }

    void buying_through_the_grid_ticks_with_wrap_and_skip_and_stops_at_the_cash() {
        Set_up();
        Hold(2, 0, 998);
        Hold(2, 0, 0);
        for (int s = 0; s < BondSeries; ++s) Hold(2, 1, s);  // loan 101 is all Bob's
        g().Cash[1] = M(3'000'000);
        In_bonds([&](BondsWindow* w) {
            // The marker on series 1997, then +10: it wraps to 1000 and skips Bob's.
            Click_row(w->series_list(), 998);
            QCOMPARE(w->chosen().count, 1);
            Click(w->tick_button(1));
            QCOMPARE(Ticked(w->desk()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 997, 999}));
            QCOMPARE(w->desk().marked_series, 998);
            QCOMPARE(w->chosen().amount_text, std::string("$11,000,000"));
            // More than the cash: refused, nothing changes.
            QCOMPARE(Message_of([&] { Click(w->buy_button()); }), Q(CannotAffordBondsText));
            QCOMPARE(g().Cash[1], M(3'000'000));
            QCOMPARE(g().Bonds[1], Money(0));
            // −100 unticks them all; three series cost exactly the cash.
            Click(w->tick_button(6));
            QCOMPARE(w->chosen().count, 0);
            for (int row : {2, 3, 4}) Click_row(w->series_list(), row);
            QCOMPARE(w->chosen().amount_text, std::string("$3,000,000"));
            Click(w->buy_button());
            QCOMPARE(g().Cash[1], M(0));
            QCOMPARE(g().Bonds[1], Money(3));
            for (int s : {1, 2, 3}) QCOMPARE(int(g().BondOwner[0][s]), 1);
            Verify_bonds_match_grid();
            // The ticks are emptied, the loan and the marker stay; Alice's series are no longer tickable.
            QCOMPARE(w->chosen().count, 0);
            QCOMPARE(w->desk().chosen_loan_index, 0);
            QCOMPARE(Q(board()->seat_panel(1)->content().money.summary[0]), Q(Format_count(g().Cash[1])));
            Click_row(w->series_list(), 2);
            QCOMPARE(w->chosen().count, 0);
            // A fourth one is more than the cash.
            Click_row(w->series_list(), 5);
            QCOMPARE(Message_of([&] { Click(w->buy_button()); }), Q(CannotAffordBondsText));
            QCOMPARE(g().Bonds[1], Money(3));
            // A loan whose every series is held: +10 ticks nothing.
            Click_row(w->loan_list(), 2);
            Click(w->tick_button(1));
            QCOMPARE(w->chosen().count, 0);
            QCOMPARE(Message_of([&] { Click(w->buy_button()); }), QString());  // nothing ticked: nothing happens
        });
        Verify_bonds_match_grid();
    }

    void selling_through_the_grid_empties_the_lists_as_the_holding_goes() {
        Set_up();
        Hold(1, 0, 5);
        Hold(1, 0, 7);
        Hold(1, 5, 9);
        Hold(2, 0, 6);
        g().Cash[1] = M(100);
        In_bonds([&](BondsWindow* w) {
            Click(w->sell_tab());
            QCOMPARE(w->desk().tab, BondTab::Sell);
            QVERIFY(w->sell_button()->isVisible());
            QVERIFY(!w->buy_button()->isVisible());
            QCOMPARE(w->loan_list()->count(), 2);  // loans 100 and 105
            QCOMPARE(w->series_list()->count(), 2);
            QCOMPARE(w->holdings().loan_caption, std::string("Loan no. 100"));
            QCOMPARE(w->holdings().loan_count, std::string("2"));
            QCOMPARE(w->holdings().total_value, std::string("$3,000,000"));
            Click_row(w->series_list(), 2);
            Shot(w, QStringLiteral("bonds_sell"));
            Click_row(w->series_list(), 1);
            QCOMPARE(w->chosen().count, 2);
            Click(w->sell_button());
            QCOMPARE(g().Cash[1], M(2'000'100));
            QCOMPARE(g().Bonds[1], Money(1));
            QCOMPARE(int(g().BondOwner[0][5]), 0);
            QCOMPARE(int(g().BondOwner[0][6]), 2);  // Bob's stays his
            Verify_bonds_match_grid();
            // Loan 100 is gone from the list; loan 105 is chosen.
            QCOMPARE(w->loan_list()->count(), 1);
            QCOMPARE(w->desk().chosen_loan_index, 5);
            QCOMPARE(w->holdings().loan_caption, std::string("Loan no. 105"));
            Click(w->tick_button(1));
            QCOMPARE(w->chosen().count, 1);
            Click(w->sell_button());
            QCOMPARE(g().Bonds[1], Money(0));
            QCOMPARE(w->loan_list()->count(), 0);
            QCOMPARE(w->series_list()->count(), 0);
            QCOMPARE(w->holdings().total_count, std::string("0"));
            QCOMPARE(w->holdings().total_value, std::string("$0"));
            Shot(w, QStringLiteral("bonds_sold_out"));
            // Nothing left to tick or sell.
            Click(w->tick_button(1));
            Click(w->sell_button());
            QCOMPARE(g().Cash[1], M(3'000'100));
            // The buying tab again: loan 100 from the top, nothing ticked.
            Click(w->buy_tab());
            QCOMPARE(w->desk().chosen_loan_index, 0);
            QCOMPARE(w->series_list()->count(), BondSeries);
        });
        Verify_bonds_match_grid();
    }
};

QTEST_MAIN(BankBondsTest)
#include "bank_bonds_test.moc"
