// The game's amount fields, each in its own window: the stock desk's
// quantity, the bank's loan, the starting capital, the target amount and the
// car race's stake. Each is edited with real keys as a person does: digits
// grouped while typing, other characters dropped, the caret keys and
// select-all working, Backspace just after a separator removing the digit
// before it and Delete the digit after the caret.
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "board/board_window.h"
#include "desks/bank_window.h"
#include "desks/stock_desk_window.h"
#include "gui_fixture.h"
#include "menu/game_type_dialog.h"
#include "menu/players_dialog.h"
#include "squares/car_race_dialog.h"
#include "turn/typed_words.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// Edits `box` with real keys and notes the text and the caret ("1,2|34")
// after each step.
QStringList Edit_by_keys(QLineEdit* box) {
    QStringList seen;
    auto note = [&] { seen << QString(box->text()).insert(box->cursorPosition(), QLatin1Char('|')); };
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // select all
    QTest::keyClick(box, Qt::Key_Backspace);
    note();
    QTest::keyClicks(box, QStringLiteral("1234567"));
    note();
    QTest::keyClicks(box, QStringLiteral("a-,. x"));  // no other character is typed
    note();
    QTest::keyClick(box, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(box, Qt::Key_Left);
    note();
    QTest::keyClick(box, Qt::Key_Backspace);  // just after the separator of "1,234,|567"
    note();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Right);
    note();
    QTest::keyClick(box, Qt::Key_Delete);  // "1|23,567"
    note();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(box, QStringLiteral("9"));  // replaces the two digits selected
    note();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    note();
    return seen;
}

const QStringList Expected = {
    "|",           // select all, Backspace
    "1,234,567|",  // typed and grouped
    "1,234,567|",  // letters and signs dropped
    "1,234,|567",  // End, three times Left
    "123|,567",    // Backspace after the separator took the 4
    "1|23,567",    // Home, Right
    "1|3,567",     // Delete took the 2
    "1,359|",      // the last two digits replaced by a 9
    "|",           // select all, Delete
};

}  // namespace

class AmountFieldsTest : public QObject {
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
        QVERIFY(board()->board_enabled());
    }

    // Opens a desk by the board's button and edits its field in it.
    template <class Desk>
    QStringList Edit_in_desk(int button, QLineEdit* (*field)(Desk*)) {
        QStringList seen;
        const bool shown = With_open_desk<Desk>([&] { Click(board()->button(button)); }, [&](Desk* w) {
            seen = Edit_by_keys(field(w));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        if (!shown) qWarning("the desk did not open");
        return seen;
    }

private Q_SLOTS:
    void init() { program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini"))); }
    void cleanup() { program_.reset(); }

    void the_starting_capital_and_the_target_amount_edit_by_their_keys() {
        {
            PlayersDialog d(program_->services());
            d.show();
            QCOMPARE(Edit_by_keys(d.capital(0)), Expected);
            QCOMPARE(d.setup().rows[0].capital_text, std::string());
        }
        GameTypeDialog d(program_->services());
        d.show();
        QCOMPARE(Edit_by_keys(d.amount()), Expected);
    }

    void the_share_quantity_and_the_loan_edit_by_their_keys() {
        Set_up();
        QCOMPARE(Edit_in_desk<StockDeskWindow>(1, [](StockDeskWindow* w) { return w->quantity_field(); }), Expected);
        QCOMPARE(Edit_in_desk<BankWindow>(4, [](BankWindow* w) { return w->amount_field(); }), Expected);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void a_stake_of_the_car_race_edits_by_its_keys() {
        Set_up();
        QStringList seen;
        bool shown = false;
        When_shown<CarRaceDialog>([&](CarRaceDialog* d) {
            seen = Edit_by_keys(d->stake_box(1));
            // Alice bets nothing; the race runs and its window is closed.
            QPointer<CarRaceDialog> race(d);
            auto* poll = new QTimer(d);
            QObject::connect(poll, &QTimer::timeout, [race, poll] {
                if (!race || race->stage() != CarRaceDialog::Stage::Finished) return;
                poll->stop();
                Click(race->close_button());
            });
            poll->start(5);
            QTest::keyClick(d, Qt::Key_Return);  // start
        }, &shown);
        // The car race's hidden word, typed on the board, opens the race.
        QTest::keyClicks(board(), QString::fromLatin1(CarRaceWord.data(), qsizetype(CarRaceWord.size())));
        QVERIFY(shown);
        QCOMPARE(seen, Expected);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(AmountFieldsTest)
#include "amount_fields_test.moc"
