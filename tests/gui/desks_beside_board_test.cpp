// The desks stand beside the board, not modal: clicks on the board's sites
// and district labels reach the open desk as the board's rules send them
// (the buildings window takes the seat's own sites and its whole districts,
// the companies desk the companies its tab takes, any other click opens or
// switches the company information), several desks stand side by side, and a
// turn or a menu closes them all without booking what was half entered.
//
// Alice (seat 1) and Bob (seat 2) are persons. Alice owns the whole second
// business group (companies 4, 5, 6) and company 12; Bob owns companies 9
// and 20. Every draw is 0.4, so a throw is 3 and 3 and Alice's token walks
// from square 1 to square 7, her own site 5: no square's window opens.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/turn_flow.h"
#include "board/board_charts.h"
#include "board/board_window.h"
#include "board_clicks.h"
#include "desks/bank_window.h"
#include "desks/bonds_window.h"
#include "desks/buildings_window.h"
#include "desks/companies_window.h"
#include "desks/company_info_window.h"
#include "desks/share_analysis_window.h"
#include "desks/stock_desk_window.h"
#include "core/format.h"
#include "gui_fixture.h"
#include "menu_clicks.h"
#include "state/game.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr float EveryDraw = 0.4f;

// The desks and how a person opens each.
enum class Desk { Stock, Buildings, Bonds, Bank, Companies, Info, Analysis };

constexpr int OwnSite = 5;     // Alice's
constexpr int OtherSite = 20;  // Bob's
constexpr int OwnDistrict = 2; // Alice's whole group: companies 4..6

}  // namespace

Q_DECLARE_METATYPE(Desk)

class DesksBesideBoardTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    ScriptedRandom scripted_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

    void Give(int seat, int company) {
        g().CompanyOwner[company] = static_cast<std::int16_t>(seat);
        g().SitesOwned[seat] = static_cast<std::int16_t>(g().SitesOwned[seat] + 1);
        g().SitesValue[seat] = g().SitesValue[seat] + g().SitePrice[company];
        g().NetWorth[seat] = g().NetWorth[seat] + g().SitePrice[company];
    }

    // Opens `desk` as a person does: its board button, a click on Alice's
    // site 12 (the company information), a click on the index chart (the
    // share analysis). Returns the desk standing open, or nullptr.
    DeskWindow* Open(Desk desk) {
        switch (desk) {
        case Desk::Stock: Click(board()->button(1)); return DeskWindow::Open_one<StockDeskWindow>();
        case Desk::Buildings: Click(board()->button(2)); return DeskWindow::Open_one<BuildingsWindow>();
        case Desk::Bonds: Click(board()->button(3)); return DeskWindow::Open_one<BondsWindow>();
        case Desk::Bank: Click(board()->button(4)); return DeskWindow::Open_one<BankWindow>();
        case Desk::Companies: Click(board()->button(5)); return DeskWindow::Open_one<CompaniesWindow>();
        case Desk::Info: Click_site(board(), 12); return DeskWindow::Open_one<CompanyInfoWindow>();
        case Desk::Analysis:
            QTest::mouseClick(board()->index_chart()->viewport(), Qt::LeftButton);
            return DeskWindow::Open_one<ShareAnalysisWindow>();
        }
        return nullptr;
    }

    // The company the desk shows (0 for the bonds desk and the bank).
    static int Shown(DeskWindow* w) {
        if (auto* d = dynamic_cast<StockDeskWindow*>(w)) return d->chosen_company();
        if (auto* d = dynamic_cast<BuildingsWindow*>(w)) return d->company();
        if (auto* d = dynamic_cast<CompaniesWindow*>(w)) return d->company();
        if (auto* d = dynamic_cast<CompanyInfoWindow*>(w)) return d->company();
        if (auto* d = dynamic_cast<ShareAnalysisWindow*>(w)) return d->company();
        return 0;
    }

    // The company the information window shows, 0 when it is not open.
    static int Info_shown() {
        CompanyInfoWindow* w = DeskWindow::Open_one<CompanyInfoWindow>();
        return w ? w->company() : 0;
    }

private Q_SLOTS:
    void init() {
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        QVERIFY(Seat_players(e(), "PP"));
        scripted_ = ScriptedRandom();
        scripted_.repeat(EveryDraw, 200000);
        e().random = &scripted_;
        program_->Show_board(false);
        for (int c : {4, 5, 6, 12}) Give(1, c);
        for (int c : {9, OtherSite}) Give(2, c);
        ShareAnalysisWindow::Last_company() = 3;
        QCOMPARE(g().CurrentPlayer, std::int16_t(1));
    }
    void cleanup() {
        program_.reset();
        scripted_ = ScriptedRandom();
    }

    void a_board_click_reaches_the_open_desk_data() {
        QTest::addColumn<Desk>("desk");
        // What the desk shows at opening and after a click on Alice's site,
        // on Bob's site and on Alice's district label; and what the company
        // information shows then (0: not open).
        QTest::addColumn<QList<int>>("desk_shows");
        QTest::addColumn<QList<int>>("info_shows");
        QTest::newRow("stock market") << Desk::Stock << QList<int>{1, 1, 1, 1} << QList<int>{0, OwnSite, OtherSite, OtherSite};
        QTest::newRow("buildings") << Desk::Buildings << QList<int>{4, OwnSite, OwnSite, 6} << QList<int>{0, 0, 0, 0};
        QTest::newRow("bonds") << Desk::Bonds << QList<int>{0, 0, 0, 0} << QList<int>{0, OwnSite, OtherSite, OtherSite};
        QTest::newRow("bank") << Desk::Bank << QList<int>{0, 0, 0, 0} << QList<int>{0, OwnSite, OtherSite, OtherSite};
        // The desk opens on its take-over tab: Alice's own site does not qualify.
        QTest::newRow("companies") << Desk::Companies << QList<int>{9, 9, OtherSite, OtherSite} << QList<int>{0, 0, 0, 0};
        QTest::newRow("company information") << Desk::Info << QList<int>{12, OwnSite, OtherSite, OtherSite}
                                             << QList<int>{12, OwnSite, OtherSite, OtherSite};
        QTest::newRow("share analysis") << Desk::Analysis << QList<int>{3, 3, 3, 3} << QList<int>{0, OwnSite, OtherSite, OtherSite};
    }

    void a_board_click_reaches_the_open_desk() {
        QFETCH(Desk, desk);
        QFETCH(QList<int>, desk_shows);
        QFETCH(QList<int>, info_shows);
        QPointer<DeskWindow> w = Open(desk);
        QVERIFY(w);
        QVERIFY(!w->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w->parentWidget(), static_cast<QWidget*>(board()));
        const std::array<std::function<void()>, 4> clicks = {
            [] {},
            [&] { Click_site(board(), OwnSite); },
            [&] { Click_site(board(), OtherSite); },
            [&] { Click_district(board(), OwnDistrict); },
        };
        const std::array<const char*, 4> names = {"at opening", "after Alice's site", "after Bob's site",
                                                  "after Alice's district label"};
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            clicks[i]();
            QVERIFY2(w && w->isVisible(), names[i]);  // the desk stays open beside the board
            QVERIFY2(Shown(w) == desk_shows[qsizetype(i)],
                     qPrintable(QStringLiteral("%1: the desk shows %2").arg(QLatin1String(names[i])).arg(Shown(w))));
            QVERIFY2(Info_shown() == info_shows[qsizetype(i)],
                     qPrintable(QStringLiteral("%1: the information shows %2").arg(QLatin1String(names[i])).arg(Info_shown())));
        }
        // The desk's blinking follows the company it shows.
        if (desk == Desk::Buildings || desk == Desk::Companies || desk == Desk::Info)
            QCOMPARE(int(g().SelectedCompany), desk_shows.back());
    }

    void desks_stand_side_by_side_and_a_button_raises_its_open_desk() {
        QPointer<DeskWindow> stock = Open(Desk::Stock);
        QPointer<DeskWindow> bank = Open(Desk::Bank);
        QPointer<DeskWindow> bonds = Open(Desk::Bonds);
        QVERIFY(stock && bank && bonds);
        for (DeskWindow* w : {stock.data(), bank.data(), bonds.data()}) QVERIFY(w->isVisible());
        // Each stands in sight: none hides another's top left corner.
        QVERIFY(stock->pos() != bank->pos() && bank->pos() != bonds->pos() && stock->pos() != bonds->pos());
        // The stock market button again: the open desk comes forward, with its choice.
        QTest::keyClick(static_cast<StockDeskWindow*>(stock.data())->quantity_field(), Qt::Key_Down);
        Click(board()->button(1));
        QCOMPARE(DeskWindow::Open_one<StockDeskWindow>(), static_cast<StockDeskWindow*>(stock.data()));
        QCOMPARE(static_cast<StockDeskWindow*>(stock.data())->chosen_company(), 2);
        int shown = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (dynamic_cast<StockDeskWindow*>(top) && top->isVisible()) ++shown;
        QCOMPARE(shown, 1);
        // A deal at one desk reaches the others' figures through the game.
        const Money cash = g().Cash[1];
        auto* b = static_cast<BankWindow*>(bank.data());
        QTest::keyClicks(b->amount_field(), QStringLiteral("1000"));
        Click(b->borrow_button());
        QCOMPARE(g().Cash[1], cash + Money::whole(1000));
        QVERIFY(static_cast<StockDeskWindow*>(stock.data())->cash_label()->text().endsWith(
            QString::fromStdString(Format_amount(g().Cash[1]))));
    }

    void a_turn_started_with_a_desk_open_closes_it_and_books_nothing_data() {
        QTest::addColumn<Desk>("desk");
        QTest::addColumn<bool>("by_key");  // Space on the board, else the turn button
        QTest::newRow("stock market, the turn button") << Desk::Stock << false;
        QTest::newRow("stock market, Space on the board") << Desk::Stock << true;
        QTest::newRow("buildings") << Desk::Buildings << false;
        QTest::newRow("bonds") << Desk::Bonds << false;
        QTest::newRow("bank, Space on the board") << Desk::Bank << true;
        QTest::newRow("companies") << Desk::Companies << false;
        QTest::newRow("company information") << Desk::Info << false;
        QTest::newRow("share analysis") << Desk::Analysis << true;
    }

    void a_turn_started_with_a_desk_open_closes_it_and_books_nothing() {
        QFETCH(Desk, desk);
        QFETCH(bool, by_key);
        QPointer<DeskWindow> w = Open(desk);
        QVERIFY(w);
        // A deal half entered: a quantity or an amount typed, not placed.
        if (auto* stock = dynamic_cast<StockDeskWindow*>(w.data())) QTest::keyClicks(stock->quantity_field(), QStringLiteral("100"));
        if (auto* bank = dynamic_cast<BankWindow*>(w.data())) QTest::keyClicks(bank->amount_field(), QStringLiteral("5000"));
        const int turns = program_->turns()->turns_played();
        // The turn's keys typed at the desk stay with the desk.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_T, Qt::Key_R}) QTest::keyClick(w.data(), key);
        QCOMPARE(program_->turns()->turns_played(), turns);
        QVERIFY(w && w->isVisible());
        const Money cash = g().Cash[1], loans = g().Loans[1];
        const Money shares = g().SharesHeld[1][1];
        if (by_key) QTest::keyClick(board(), Qt::Key_Space);
        else Click(board()->button(0));
        QCOMPARE(program_->turns()->turns_played(), turns + 1);
        QCOMPARE(g().PlayerSquare[1], std::int16_t(7));
        // The turn closed every desk first; what was typed was booked nowhere.
        QVERIFY(!w || !w->isVisible());
        QVERIFY(DeskWindow::Open_one<DeskWindow>() == nullptr);
        QCOMPARE(g().SharesHeld[1][1], shares);
        QCOMPARE(g().Loans[1], loans);
        QCOMPARE(g().Cash[1], cash);
        // Bob's turn now: the desks open for him.
        QCOMPARE(g().CurrentPlayer, std::int16_t(2));
        QVERIFY(board()->board_enabled());
    }

    void a_menu_opening_closes_the_desks() {
        QPointer<DeskWindow> stock = Open(Desk::Stock);
        QPointer<DeskWindow> info = Open(Desk::Info);
        QVERIFY(stock && info && stock->isVisible() && info->isVisible());
        QTest::mouseClick(board()->menu_strip(), Qt::LeftButton, {}, Title_centre(board()->menu_strip(), 2));
        QMenu* menu = Shown_menu();
        QVERIFY(menu);
        QVERIFY(!stock || !stock->isVisible());
        QVERIFY(!info || !info->isVisible());
        menu->close();
    }
};

QTEST_MAIN(DesksBesideBoardTest)
#include "desks_beside_board_test.moc"
