// A new game through the real windows: the players dialog and the game-type
// dialog with their refusals, and the board that opens after them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/log_view.h"
#include "board/menu_strip.h"
#include "gui_fixture.h"
#include "menu/game_type_dialog.h"
#include "menu/main_menu.h"
#include "menu/players_dialog.h"
#include "records/message_window.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// Presses OK of a dialog and returns the text of the message window it
// opened ("" when none opened); the message window is closed with Enter.
template <class D>
QString Refusal_of(D& dialog) {
    QString text;
    bool seen = false;
    QPointer<QTimer> watcher = When_shown<MessageWindow>([&text](MessageWindow* m) {
        text = m->text();
        QTest::keyClick(m, Qt::Key_Return);
    }, &seen);
    dialog.Accept();
    delete watcher.data();  // no message came: stop waiting for one
    return seen ? text : QString();
}

void Retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

}  // namespace

class NewGameTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;

private Q_SLOTS:
    void init() { program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini"))); }
    void cleanup() { program_.reset(); }

    void players_dialog_refuses_in_order_and_focuses_the_box() {
        PlayersDialog d(program_->services());
        d.show();
        // Row 0 has no name yet: the first refusal, focus on its name.
        QCOMPARE(Refusal_of(d), QStringLiteral("Please enter name of player.\n"));
        QCOMPARE(d.focusWidget(), d.name(0));
        QTest::keyClicks(d.name(0), QStringLiteral("Alice"));
        // Fewer than two players: untick rows 1 and 2.
        QTest::mouseClick(d.participate(1), Qt::LeftButton);
        QTest::mouseClick(d.participate(2), Qt::LeftButton);
        QVERIFY(d.name(1)->text().isEmpty());
        QVERIFY(!d.computer(1)->isChecked());
        QCOMPARE(Refusal_of(d), QStringLiteral("At least 2 players must participate in the game.\n"));
        // A computer comes back (ticking "Computer player" ticks participation and names it).
        QTest::mouseClick(d.computer(1), Qt::LeftButton);
        QVERIFY(d.participate(1)->isChecked());
        QVERIFY(!d.name(1)->text().isEmpty());
        QCOMPARE(d.capital(1)->text(), QStringLiteral("20,000,000"));
        // Against a computer 100,000,001 is refused and 100,000,000 accepted.
        Retype(d.capital(0), QStringLiteral("100000001"));
        QCOMPARE(d.capital(0)->text(), QStringLiteral("100,000,001"));
        QCOMPARE(Refusal_of(d),
                 QStringLiteral("When playing against one or more computer players, the starting capital must not exceed $100,000,000."));
        QCOMPARE(d.focusWidget(), d.capital(0));
        Retype(d.capital(0), QStringLiteral("100000000"));
        QCOMPARE(Refusal_of(d), QString());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const Game& g = program_->engine().game;
        QCOMPARE(g.PlayerName[1], std::string("Alice"));
        QCOMPARE(g.Cash[1], Money(100000000));
        QCOMPARE(g.PlayerKind[2], Computer);
        QCOMPARE(g.PlayerKind[3], Out);
    }

    void capital_box_takes_digits_only_and_keeps_the_caret_from_the_end() {
        PlayersDialog d(program_->services());
        d.show();
        QLineEdit* box = d.capital(0);
        Retype(box, QStringLiteral("12a34x5"));
        QCOMPARE(box->text(), QStringLiteral("12,345"));
        // The caret three characters from the end ("12,|345") stays there after a digit.
        box->setCursorPosition(3);
        QTest::keyClick(box, Qt::Key_9);
        QCOMPARE(box->text(), QStringLiteral("129,345"));
        QCOMPARE(box->cursorPosition(), 4);
        // Enter in a name box goes to the same row's capital, in a capital box to the next row.
        d.name(1)->setFocus();
        QTest::keyClick(d.name(1), Qt::Key_Return);
        QCOMPARE(d.focusWidget(), d.capital(1));
        QTest::keyClick(d.capital(1), Qt::Key_Return);
        QCOMPARE(d.focusWidget(), d.name(2));
    }

    void tokens_pass_between_seats_and_the_contest_box_locks_the_rows() {
        PlayersDialog d(program_->services());
        d.show();
        QVERIFY(d.token(0, 1)->chosen());
        // Row 0 takes token 2 from the computer of row 1, which gets the lowest free token.
        QTest::mouseClick(d.token(0, 2), Qt::LeftButton);
        QVERIFY(d.token(0, 2)->chosen());
        QVERIFY(!d.token(1, 2)->chosen());
        QVERIFY(d.token(1, 1)->chosen());
        // The Hall of Fame box: two seats, capitals locked at 30,000,000.
        QTest::mouseClick(d.hall_of_fame(), Qt::LeftButton);
        QVERIFY(d.hall_of_fame()->isChecked());
        QCOMPARE(d.capital(0)->text(), QStringLiteral("30,000,000"));
        QVERIFY(d.capital(1)->isReadOnly());
        QVERIFY(!d.participate(2)->isChecked());
        QVERIFY(!d.participate(0)->isEnabled());
        QVERIFY(!d.token(2, 3)->isEnabled());
        QTest::mouseClick(d.hall_of_fame(), Qt::LeftButton);
        QVERIFY(d.participate(2)->isChecked());
        QVERIFY(d.participate(0)->isEnabled());
    }

    void game_type_dialog_checks_its_boxes_and_tab_moves_the_selection() {
        GameTypeDialog d(program_->services());
        d.show();
        QCOMPARE(d.setup().selection, 1);
        QTest::keyClick(&d, Qt::Key_Tab);
        QCOMPARE(d.setup().selection, 2);
        QCOMPARE(d.focusWidget(), d.amount());
        Retype(d.amount(), QStringLiteral("99999999"));
        QCOMPARE(d.amount()->text(), QStringLiteral("99,999,999"));
        QCOMPARE(Refusal_of(d), QStringLiteral("Amount for game type 'First to reach an amount' must at least be $100,000,000."));
        QCOMPARE(d.focusWidget(), d.amount());
        // A click on a label selects its choice and focuses its box.
        QTest::mouseClick(d.label(3), Qt::LeftButton);
        QCOMPARE(d.setup().selection, 3);
        QCOMPARE(d.focusWidget(), d.minutes());
        Retype(d.minutes(), QStringLiteral("601"));
        QCOMPARE(Refusal_of(d), QStringLiteral("The time for game type 'Richest after time' must be between 10 and 600 minutes."));
        Retype(d.minutes(), QStringLiteral("600"));
        QTest::keyClick(d.minutes(), Qt::Key_Return);  // Enter in the box presses OK
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(program_->engine().game.GameType, std::int16_t(3));
        QCOMPARE(program_->engine().game.TimeLimitMinutes, std::int16_t(600));
        QTest::keyClick(&d, Qt::Key_Tab);
    }

    void a_new_game_through_both_dialogs_opens_the_board() {
        bool players_seen = false, type_seen = false;
        When_shown<PlayersDialog>([&type_seen](PlayersDialog* d) {
            QTest::keyClicks(d->name(0), QStringLiteral("Alice"));
            When_shown<GameTypeDialog>([](GameTypeDialog* t) {
                QTest::mouseClick(t->radio(2), Qt::LeftButton);
                Retype(t->amount(), QStringLiteral("500000000"));
                QTest::mouseClick(t->ok(), Qt::LeftButton, {}, t->ok()->rect().center());
            }, &type_seen);
            QTest::mouseClick(d->ok(), Qt::LeftButton, {}, d->ok()->rect().center());
        }, &players_seen);
        QVERIFY(program_->Menu_new_game());
        QVERIFY(players_seen && type_seen);
        BoardWindow* board = program_->board();
        QVERIFY(board->isVisible());
        QVERIFY(!program_->menu()->isVisible());
        QCOMPARE(board->windowTitle(), QStringLiteral("Vellmark II - First to $500,000,000"));
        QCOMPARE(board->menu_strip()->label(), QStringLiteral("First to $500,000,000"));
        QCOMPARE(board->Game_label(), QStringLiteral("First to $500,000,000"));
        QCOMPARE(board->log_view()->text()->toPlainText(), QStringLiteral("Welcome to the Vellmark game!\n"));
        QVERIFY(board->picture()->Token_visible(1));
        QCOMPARE(program_->engine().game.TurnCount, 300);
    }

    void cancelling_a_dialog_leaves_the_menu_on_screen() {
        When_shown<PlayersDialog>([](PlayersDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(!program_->Menu_new_game());
        QVERIFY(program_->menu()->isVisible());
        QVERIFY(!program_->board()->isVisible());
    }
};

QTEST_MAIN(NewGameTest)
#include "new_game_test.moc"
