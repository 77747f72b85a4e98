// Every window of the game on screens of 1024 × 768, 1366 × 768, 1920 × 1080
// and 2560 × 1440 (and 2560 × 1440 at a device pixel ratio of 2): the menu,
// both setup dialogs, the board, each desk with its conditions, each square's
// dialog, the message window, the quit dialog, the winner, the Hall of Fame,
// the report, about and credits. Each must lie wholly inside the screen's
// available area, and a click at the middle of each of its buttons must land
// on that button (not outside the window's shape, not on another window).
// The board must fill a sensible share of the screen and all of a 4:3
// screen's height, and it opens maximized when the player left it so.
//
// On the larger screens every window is drawn larger by the program's one
// factor (app/ui_scale.h), so a desk beside the board is as large and as
// readable against the board as on the small screen. Also checked: the
// network game window and the help (F1) open inside the area; a first desk
// keeps off the board's buttons where it has room to, and a second desk
// opened while one is open stands elsewhere than on the first; on a screen
// wider than 4:3 every site of the board takes a click with desks open (the
// desks in a column beside the board's picture, drawn smaller for them), and
// on 4:3 the desks leave the board's buttons in reach.
//
// The offscreen platform takes its screen from a file, so each size runs in
// a process of its own: this test starts itself once per size with the
// screen set, and that run (VELLMARK_SCREEN_RUN) opens the windows as the
// program does, with the factor chosen for that screen.
//
// The same runs again on a real X server with a window manager, which draws
// title bars and borders round the windows a little after they are shown:
// then every window's frame must lie inside the area. VELLMARK_FRAMED_DISPLAY
// names an X display whose screens 0 to 3 are 1024 × 768, 1366 × 768,
// 1920 × 1080 and 2560 × 1440, each with its window manager (scripts/test
// starts Xvfb and openbox so); without it those runs are skipped.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <typeinfo>

#include "app/qt_table.h"
#include "app/ui_scale.h"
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
#include "gui_fixture.h"
#include "help/help.h"
#include "help/help_window.h"
#include "menu/main_menu.h"
#include "menu/players_dialog.h"
#include "network/network_window.h"
#include "squares/lucky_penny_dialog.h"
#include "menu_clicks.h"
#include "squares/car_race.h"
#include "squares/dice21.h"
#include "state/game.h"
#include "ui/picture_button.h"
#include "ui/placement.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr const char* RunVariable = "VELLMARK_SCREEN_RUN";

// What is wrong with top-level window `w` on its screen, "" when nothing:
// it lies outside the available area, or a click at a button's middle lands
// elsewhere.
QString Faults_of(QWidget* w, const QString& name) {
    QStringList faults;
    // Under a window manager the frame comes a little after the window (on a
    // busy or newly set-up machine, seconds after it), and the window is
    // placed again once framed: a window that passes outside the area on its
    // way is no fault, one that stays there is.
    if (!QTest::qWaitFor([w] { return Frame_known(w) && w->windowHandle() && w->windowHandle()->isExposed(); }, 30000))
        faults << QStringLiteral("was never framed and shown");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        (void)QTest::qWaitFor([w, area] { return area.contains(w->frameGeometry()); }, 5000);  // checked below
        QTest::qWait(50);  // the X server's stacking
    }
    const QRect frame = w->frameGeometry();
    if (!area.contains(frame))
        faults << QStringLiteral("lies at %1,%2 %3x%4, outside %5x%6")
                      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                      .arg(area.width()).arg(area.height());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != w) continue;
        const QPoint middle = b->mapToGlobal(b->rect().center());
        QWidget* hit = QApplication::widgetAt(middle);
        const QPoint local = w->mapFromGlobal(middle);
        const bool in_shape = w->mask().isEmpty() || w->mask().contains(local);
        if (!area.contains(middle) || !in_shape || (hit != b && !b->isAncestorOf(hit)))
            faults << QStringLiteral("button \"%1\" is out of reach (a click there finds %2)")
                          .arg(b->text(), hit ? QString::fromLatin1(typeid(*hit).name()) : QStringLiteral("nothing"));
    }
    return faults.isEmpty() ? QString() : name + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
}

// Checks every modal window that comes up and then presses Return in it
// until it closes (Escape or closing it after a while), or hands it to an
// answer set for its kind (by a part of its class name).
class ModalChecker {
public:
    ModalChecker() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(10);
    }
    QStringList faults;
    QStringList seen;
    // Presses a window's way on (rather than closing it) for windows whose
    // class name holds `part`.
    std::vector<std::pair<QString, std::function<void(QWidget*)>>> answers;

private:
    void Look() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        const QString name = QString::fromLatin1(typeid(*w).name());
        if (w != last_) {
            last_ = w;
            looks_ = 0;
            seen << name;
            QTest::qWait(20);  // laid out and placed
            if (const QString f = Faults_of(w, name); !f.isEmpty()) faults << f;
        } else if (++looks_ % 10 != 0) {
            return;  // a window that takes a second press (its result) gets it a little later
        }
        // Answered once this look has returned (the answer may open a modal window).
        QPointer<QWidget> window(w);
        for (const auto& [part, act] : answers)
            if (name.contains(part)) {
                QTimer::singleShot(0, [window, act = act] {
                    if (window && window->isVisible()) act(window);
                });
                return;
            }
        // As a person in a hurry: Return (the window's way on), and in the end Escape or closing.
        const bool give_up = looks_ >= 50;
        QTimer::singleShot(0, [window, give_up] {
            if (!window || !window->isVisible()) return;
            if (!give_up) QTest::keyClick(window.data(), Qt::Key_Return);
            else if (auto* d = qobject_cast<QDialog*>(window.data())) d->reject();
            else window->close();
        });
    }
    QTimer timer_;
    QPointer<QWidget> last_;
    int looks_ = 0;
};

// The screens tried: width, height, device pixel ratio.
struct Screen {
    const char* name;
    int width, height;
    double ratio;
};
const Screen Screens[] = {
    {"1024x768", 1024, 768, 1}, {"1366x768", 1366, 768, 1}, {"1920x1080", 1920, 1080, 1},
    {"2560x1440", 2560, 1440, 1}, {"2560x1440 at 200%", 2560, 1440, 2},
};

}  // namespace

// The run on one screen: opens every window.
class OneScreenRun : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    ModalChecker checker_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }
    QtTable& table() { return program_->table(); }

    // With VELLMARK_SHOT_DIR set, a picture of the whole screen (under a
    // window manager with the frames it draws) for a person to look at.
    void Shoot(const QString& name) {
        const QString dir = qEnvironmentVariable("VELLMARK_SHOT_DIR");
        if (dir.isEmpty()) return;
        QTest::qWait(200);  // drawn and framed
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral("%1/screen-%2-%3.png").arg(dir, qEnvironmentVariable(RunVariable), name));
    }

    void Check(QWidget* w, const QString& name) {
        QVERIFY2(w && w->isVisible(), qPrintable(name + QStringLiteral(" did not open")));
        QTest::qWait(20);
        if (const QString f = Faults_of(w, name); !f.isEmpty()) checker_.faults << f;
    }

    // Opens a desk by `open`, checks it and, by `inside`, the modal windows
    // it opens, and closes it.
    template <class W>
    void Check_desk(const QString& name, const std::function<void()>& open, const std::function<void(W*)>& inside = {}) {
        QVERIFY2(With_open_desk<W>(open, [&](W* w) {
                     Check(w, name);
                     if (inside) inside(w);
                 }),
                 qPrintable(name));
    }

    // A first desk beside the board: at the scale of the board (about as
    // large against the board as on the small screen, so its texts are as
    // readable), and off the board's buttons.
    void Check_desk_beside_board(QWidget* desk) {
        QVERIFY2(desk->width() >= board()->width() * 0.45,
                 qPrintable(QStringLiteral("the desk is %1 wide beside a board of %2").arg(desk->width()).arg(board()->width())));
        Check_off_buttons(desk);
    }

    // A desk keeps off the board's buttons when the area has room for it
    // above, below, left or right of them.
    void Check_off_buttons(QWidget* desk) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect controls;
        for (int i = 0; i <= 5; ++i) controls |= QRect(board()->button(i)->mapToGlobal(QPoint(0, 0)), board()->button(i)->size());
        const QRect frame = desk->frameGeometry();
        const bool room = controls.top() - area.top() >= frame.height() || area.bottom() - controls.bottom() >= frame.height() ||
                          controls.left() - area.left() >= frame.width() || area.right() - controls.right() >= frame.width();
        if (room) QVERIFY2(!frame.intersects(controls), "a desk covers the board's buttons though it has room elsewhere");
    }

    // A second desk opened while `first` is open: not on top of it (its
    // corner a fair way off), off the board's buttons, inside the area.
    void Check_second_desk(QWidget* first, QWidget* second) {
        Check(second, QStringLiteral("second desk"));
        const QPoint off = second->frameGeometry().topLeft() - first->frameGeometry().topLeft();
        QVERIFY2(std::abs(off.x()) >= first->width() / 10 || std::abs(off.y()) >= first->height() / 10,
                 qPrintable(QStringLiteral("the second desk stands %1,%2 off the first").arg(off.x()).arg(off.y())));
        Check_off_buttons(second);
    }

    // Desks open beside the board leave it in reach. On a screen wider than
    // 4:3 the middle of every site's square takes a real click (the widget
    // there is the board's picture, on the screen), and the click reaches
    // the open desks (the company information shows that site's company);
    // on a 4:3 screen a desk may cover the picture but never the buttons.
    // Checked with the stock market desk open, then with the bank and the
    // company information beside it.
    void Check_board_in_reach_with_desks() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const bool wide = area.width() * 3 > area.height() * 4;
        BoardPicture* picture = board()->picture();
        const auto look = [&](const QString& what, bool click_sites) {
            if (QGuiApplication::platformName() == QStringLiteral("xcb")) QTest::qWait(100);  // the X server's stacking
            for (int c = 1; wide && c <= Companies; ++c) {
                const board::Tile& tile = board::Tile_of(Square_of_site(c));
                const QPoint middle = picture->mapToGlobal(picture->To_widget(tile.rect).center().toPoint());
                QWidget* hit = QApplication::widgetAt(middle);
                QVERIFY2(area.contains(middle) && hit == picture,
                         qPrintable(QStringLiteral("%1: the middle of site %2 at %3,%4 finds %5")
                                        .arg(what).arg(c).arg(middle.x()).arg(middle.y())
                                        .arg(hit ? QString::fromLatin1(typeid(*hit).name()) : QStringLiteral("nothing"))));
                if (!click_sites) continue;
                QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFromGlobal(middle));
                CompanyInfoWindow* info = DeskWindow::Open_one<CompanyInfoWindow>();
                QVERIFY2(info && info->company() == c,
                         qPrintable(QStringLiteral("%1: a click on site %2 shows company %3 in the company information")
                                        .arg(what).arg(c).arg(info ? info->company() : 0)));
                if (QGuiApplication::platformName() == QStringLiteral("xcb")) QTest::qWait(30);
            }
            for (int i = 0; i <= 5; ++i) {
                PictureButton* b = board()->button(i);
                const QPoint middle = b->mapToGlobal(b->rect().center());
                QWidget* hit = QApplication::widgetAt(middle);
                QVERIFY2(area.contains(middle) && (hit == b || b->isAncestorOf(hit)),
                         qPrintable(QStringLiteral("%1: the board's button \"%2\" is covered").arg(what, b->text())));
            }
        };
        Click(board()->button(1));
        QVERIFY(DeskWindow::Open_one<StockDeskWindow>());
        look(QStringLiteral("the stock market desk open"), false);
        if (QTest::currentTestFailed()) return;
        Shoot(QStringLiteral("stock-desk-beside-board"));
        look(QStringLiteral("the stock market desk open"), true);
        if (QTest::currentTestFailed()) return;
        Click(board()->button(4));
        QVERIFY(DeskWindow::Open_one<BankWindow>());
        if (!DeskWindow::Open_one<CompanyInfoWindow>()) Click_site(board(), 2);
        QVERIFY(DeskWindow::Open_one<CompanyInfoWindow>());
        look(QStringLiteral("the stock market desk, the bank and the company information open"), true);
        if (QTest::currentTestFailed()) return;
        Shoot(QStringLiteral("three-desks-beside-board"));
        // The last desk closed: the board as it was, its panels back.
        DeskWindow::Close_all();
        QVERIFY(!board()->making_room());
        QVERIFY(board()->index_chart()->isVisible());
        QVERIFY(board()->net_worth_chart()->isVisible());
    }

private Q_SLOTS:
    void every_window_lies_on_the_screen_and_its_buttons_are_in_reach() {
        const QStringList size = qEnvironmentVariable(RunVariable).split(QLatin1Char('x'));
        QCOMPARE(size.size(), 2);
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        const double ratio = screen->devicePixelRatio();
        // The screen is the one asked for (its size in device pixels).
        QCOMPARE(qRound(screen->geometry().width() * ratio), size[0].toInt());
        QCOMPARE(qRound(screen->geometry().height() * ratio), size[1].toInt());
        // The desktop's own ratio, times the program's factor for a screen of that many of the desktop's pixels.
        const double desktop_ratio = qEnvironmentVariable("VELLMARK_SCREEN_RATIO", QStringLiteral("1")).toDouble();
        const QSize desktop_area(qRound(size[0].toInt() / desktop_ratio), qRound(size[1].toInt() / desktop_ratio));
        QCOMPARE(Ui_scale(), Ui_scale_for(desktop_area));
        QCOMPARE(ratio, desktop_ratio * Ui_scale());

        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")), false);
        program_->Start();
        Check(program_->menu(), QStringLiteral("main menu"));
        // The help, by F1 on the main menu: inside the area, frame and all.
        // (Only under a window manager: the offscreen platform stacks its
        // windows in the order they were made, so a help made before the
        // board would lie under it there.)
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            QTest::keyClick(program_->menu()->windowHandle(), Qt::Key_F1);
            QTRY_VERIFY(program_->help().window() && program_->help().window()->isVisible());
            Check(program_->help().window(), QStringLiteral("help from the main menu"));
            Shoot(QStringLiteral("menu-help"));
            program_->help().Close();
        }

        // The network game window, from the menu's button.
        Click(program_->menu()->button(6));
        Check(program_->network_window(), QStringLiteral("network game"));
        program_->network_window()->close();

        // The two setup dialogs, by the menu's New game and their OK buttons.
        checker_.answers = {{QStringLiteral("PlayersDialog"),
                             [](QWidget* w) {
                                 auto* d = static_cast<PlayersDialog*>(w);
                                 d->name(0)->selectAll();
                                 QTest::keyClicks(d->name(0), QStringLiteral("Alice"));
                                 Click(d->ok());
                             }},
                            {QStringLiteral("GameTypeDialog"), [](QWidget* w) { Click(Button_captioned(w, QStringLiteral("OK"))); }}};
        Click(program_->menu()->button(0));
        QTRY_VERIFY(board()->isVisible());
        checker_.answers.clear();
        QVERIFY2(checker_.seen.filter(QStringLiteral("PlayersDialog")).size() == 1, "the players dialog showed");
        QVERIFY2(checker_.seen.filter(QStringLiteral("GameTypeDialog")).size() == 1, "the game-type dialog showed");
        board()->Stop_timers();  // no clock, no computer: the windows alone

        // The board: on the screen, a sensible share of it, all of a 4:3 screen's height.
        Check(board(), QStringLiteral("board"));
        const QRect frame = board()->frameGeometry();
        QVERIFY2(frame.width() >= area.width() * 0.8 || frame.height() >= area.height() * 0.85,
                 qPrintable(QStringLiteral("the board takes %1x%2 of %3x%4").arg(frame.width()).arg(frame.height())
                                .arg(area.width()).arg(area.height())));
        // (A window manager frames the board a little after it is shown; then it is fitted again.)
        if (area.width() * 3 <= area.height() * 4 + 8) QTRY_VERIFY(board()->frameGeometry().height() >= area.height() - 2);
        Shoot(QStringLiteral("board"));
        // Drawn for the screen's pixels: at 200% the board's picture has twice the pixels.
        QCOMPARE(board()->picture()->grab().devicePixelRatio(), ratio);

        // The desks, each opened as a person does, with their own windows.
        const int seat = g().CurrentPlayer;
        for (int c : {1, 2, 3}) g().CompanyOwner[c] = static_cast<std::int16_t>(seat);
        g().SitesOwned[seat] = 3;
        g().CompanyOwner[9] = static_cast<std::int16_t>(seat == 1 ? 2 : 1);
        board()->Refresh_board();
        Check_desk<StockDeskWindow>(QStringLiteral("stock market desk"), [&] { Click(board()->button(1)); },
                                    [&](StockDeskWindow* w) {
                                        Check_desk_beside_board(w);
                                        Shoot(QStringLiteral("stock-desk"));
                                        Click(w->analysis_button());
                                        Check(DeskWindow::Open_one<ShareAnalysisWindow>(), QStringLiteral("share analysis"));
                                    });
        // A second desk while the first stands open: elsewhere, inside the area.
        Check_desk<StockDeskWindow>(QStringLiteral("stock market desk"), [&] { Click(board()->button(1)); },
                                    [&](StockDeskWindow* first) {
                                        Check_desk<BankWindow>(QStringLiteral("bank beside the stock market desk"),
                                                               [&] { Click(board()->button(4)); },
                                                               [&](BankWindow* second) { Check_second_desk(first, second); });
                                    });
        Check_desk<BuildingsWindow>(QStringLiteral("buildings window"), [&] { Click(board()->button(2)); });
        Check_desk<BondsWindow>(QStringLiteral("bonds desk"), [&] { Click(board()->button(3)); },
                                [](BondsWindow* w) { Click(Button_captioned(w, QStringLiteral("Conditions"))); });
        Check_desk<BankWindow>(QStringLiteral("bank"), [&] { Click(board()->button(4)); },
                               [](BankWindow* w) { Click(w->conditions_button()); });
        Check_desk<CompaniesWindow>(QStringLiteral("companies desk"), [&] { Click(board()->button(5)); });
        Check_desk<CompanyInfoWindow>(QStringLiteral("company information"), [&] { Click_site(board(), 2); },
                                      [](CompanyInfoWindow* w) { Click(w->rename_button()); });
        Check_desk<ShareAnalysisWindow>(QStringLiteral("share analysis"),
                                        [&] { QTest::mouseClick(board()->index_chart()->viewport(), Qt::LeftButton); });
        QVERIFY2(checker_.seen.filter(QStringLiteral("ConditionsWindow")).size() == 2, "both conditions windows showed");
        QVERIFY2(checker_.seen.filter(QStringLiteral("RenameCompanyDialog")).size() == 1, "the change of name showed");

        Check_board_in_reach_with_desks();
        if (QTest::currentTestFailed()) return;

        // The help, by F1 on the board: inside the area, beside the board.
        QTest::keyClick(board()->windowHandle(), Qt::Key_F1);
        QTRY_VERIFY(program_->help().window() && program_->help().window()->isVisible());
        Check(program_->help().window(), QStringLiteral("help"));
        {
            QRect controls;
            for (int i = 0; i <= 5; ++i) controls |= QRect(board()->button(i)->mapToGlobal(QPoint(0, 0)), board()->button(i)->size());
            // (placed again once the window manager has framed and placed it)
            (void)QTest::qWaitFor([&] { return !program_->help().window()->frameGeometry().intersects(controls); }, 2000);
            const QRect help = program_->help().window()->frameGeometry();
            QVERIFY2(!help.intersects(controls),
                     qPrintable(QStringLiteral("the help at %1,%2 %3x%4 covers the board's buttons at %5,%6 %7x%8")
                                    .arg(help.x()).arg(help.y()).arg(help.width()).arg(help.height())
                                    .arg(controls.x()).arg(controls.y()).arg(controls.width()).arg(controls.height())));
        }
        Shoot(QStringLiteral("help"));
        program_->help().Close();

        // The report beside the board (a click on the net-worth chart).
        QTest::mouseClick(board()->net_worth_chart()->viewport(), Qt::LeftButton);
        QWidget* report = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && QString::fromLatin1(typeid(*top).name()).contains(QStringLiteral("ReportWindow"))) report = top;
        Check(report, QStringLiteral("report"));
        if (report) report->close();

        // Each square's dialog, as the engine asks for it; the checker closes each.
        Table::SiteOffer offer;
        offer.seat = seat;
        offer.company = 4;
        offer.company_name = g().CompanyName[4];
        table().Offer_site(offer);
        Table::RentVisit visit;
        visit.payer = seat;
        visit.owner = seat == 1 ? 2 : 1;
        visit.company = 9;
        table().Show_rent_visit(visit);
        Table::ChanceCard card;
        card.card = 1;
        table().Show_chance_card(card);
        table().Hold_court(Table::CourtHearing{}, [](Table::CourtPlea) { return Table::CourtVerdict{}; });
        table().Show_bond_drawing(Table::BondDrawing{});
        Table::InsiderTip tip;
        tip.seat = seat;
        tip.company = 3;
        table().Show_insider_tip(tip, [] {});
        table().Show_water_bill(Table::UtilityBill{});
        table().Show_power_bill(Table::UtilityBill{});
        table().Show_vacation(Table::VacationTrip{});
        table().Show_mayor_election(Table::MayorElection{});
        table().Show_robbery(Table::RobberyNotice{});
        table().Negotiate_salary(Table::SalaryTalks{}, [](int odds) {
            Table::SalaryOutcome o;
            o.odds = odds;
            return o;
        });
        // The lucky penny wants a coin chosen before its OK.
        checker_.answers = {{QStringLiteral("LuckyPennyDialog"), [](QWidget* w) {
                                 auto* d = static_cast<LuckyPennyDialog*>(w);
                                 if (d->coin(1)->isEnabled()) QTest::mouseClick(d->coin(1), Qt::LeftButton, {}, d->coin(1)->rect().center());
                                 else QTest::keyClick(d, Qt::Key_Return);
                             }}};
        Table::LuckyPenny penny;
        penny.token = 1;
        table().Play_lucky_penny(penny, [](int coin) {
            Table::LuckyPennyResult r;
            r.chosen = coin;
            r.lucky = coin;
            return r;
        });
        checker_.answers.clear();
        table().Car_race_bets(CarRaceBetsDialog{});
        table().Dice21_decision(Dice21View{});
        DividendNotice dividend;
        dividend.heading = "A share dividend";
        table().Show_dividend(dividend);
        table().Show_message("A message for the screen's test.", "");
        table().Show_report();

        // The quit dialog (File, Exit), cancelled.
        checker_.answers = {{QStringLiteral("QuitDialog"), [](QWidget* w) { Click(Button_captioned(w, QStringLiteral("Cancel"))); }}};
        QVERIFY(Choose_board_menu(board(), 0, {QStringLiteral("Exit")}));
        QTRY_VERIFY(checker_.seen.filter(QStringLiteral("QuitDialog")).size() == 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        checker_.answers.clear();

        // The Hall of Fame, about and credits (the board's menus).
        program_->Show_hall_of_fame();
        QVERIFY(Choose_board_menu(board(), 2, {QStringLiteral("Credits")}));
        QTRY_VERIFY(checker_.seen.filter(QStringLiteral("CreditsWindow")).size() == 1);
        QVERIFY(Choose_board_menu(board(), 2, {QStringLiteral("About Vellmark II...")}));
        QTRY_VERIFY(checker_.seen.filter(QStringLiteral("AboutWindow")).size() == 1);

        // The winner, last: it ends the game.
        WinnerNotice notice;
        notice.seat = seat;
        table().Show_winner(notice);

        const QStringList expected = {
            QStringLiteral("SiteOfferDialog"), QStringLiteral("RentDialog"), QStringLiteral("ChanceDialog"),
            QStringLiteral("CourtDialog"), QStringLiteral("BondDrawingDialog"), QStringLiteral("InsiderWindow"),
            QStringLiteral("BillDialog"), QStringLiteral("MayorDialog"), QStringLiteral("RobberyDialog"),
            QStringLiteral("SalaryDialog"), QStringLiteral("LuckyPennyDialog"), QStringLiteral("CarRaceDialog"),
            QStringLiteral("Dice21Dialog"), QStringLiteral("DividendDialog"), QStringLiteral("MessageWindow"),
            QStringLiteral("ReportWindow"), QStringLiteral("HallOfFameWindow"), QStringLiteral("WinnerWindow")};
        for (const QString& kind : expected)
            QVERIFY2(!checker_.seen.filter(kind).isEmpty(), qPrintable(kind + QStringLiteral(" did not show")));
        QVERIFY2(checker_.faults.isEmpty(), qPrintable(checker_.faults.join(QLatin1Char('\n'))));
    }
};

// The test proper: one run per screen.
class ScreenSizesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void every_window_is_whole_on_every_screen_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(Screens)); ++i) QTest::newRow(Screens[i].name) << i;
    }

    void every_window_and_its_frame_is_whole_under_a_window_manager_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < 4; ++i) QTest::newRow(Screens[i].name) << i;
    }

    void every_window_and_its_frame_is_whole_under_a_window_manager() {
        QFETCH(int, index);
        const QString display = qEnvironmentVariable("VELLMARK_FRAMED_DISPLAY");
        if (display.isEmpty()) QSKIP("no X display with a window manager (VELLMARK_FRAMED_DISPLAY)");
        const Screen& s = Screens[index];
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral("%1.%2").arg(display).arg(index));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        Run_on_screen(s, env);
    }

    void every_window_is_whole_on_every_screen() {
        QFETCH(int, index);
        const Screen& s = Screens[index];
        // The offscreen platform's screen: its size in device pixels and ratio.
        QJsonObject screen{{QStringLiteral("name"), QStringLiteral("screen")},
                           {QStringLiteral("x"), 0},
                           {QStringLiteral("y"), 0},
                           {QStringLiteral("width"), qRound(s.width / s.ratio)},  // in pixels of the desktop's
                           {QStringLiteral("height"), qRound(s.height / s.ratio)},
                           {QStringLiteral("logicalDpi"), 96},
                           {QStringLiteral("logicalBaseDpi"), 96},
                           {QStringLiteral("dpr"), s.ratio}};
        const QString config = dir_.filePath(QStringLiteral("screen-%1.json").arg(index));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
        file.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        Run_on_screen(s, env);
    }

private:
    // Runs this test on screen `s` in a process of its own with `env`.
    void Run_on_screen(const Screen& s, QProcessEnvironment env) {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        env.insert(QString::fromLatin1(RunVariable), QStringLiteral("%1x%2").arg(s.width).arg(s.height));
        env.insert(QStringLiteral("VELLMARK_SCREEN_RATIO"), QString::number(s.ratio));
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(run.waitForStarted());
        if (!run.waitForFinished(100'000)) {
            run.kill();
            run.waitForFinished();
            QFAIL(qPrintable(QStringLiteral("the run on %1 did not end: %2").arg(QLatin1String(s.name), QString::fromLocal8Bit(run.readAll()))));
        }
        const QString output = QString::fromLocal8Bit(run.readAll());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(QStringLiteral("on %1:\n").arg(QLatin1String(s.name)) + output));
    }

private Q_SLOTS:

    void windows_are_drawn_larger_on_larger_screens_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<double>("scale");
        QTest::newRow("1024x768: the layout's own size") << QSize(1024, 768) << 1.0;
        QTest::newRow("800x600: never smaller") << QSize(800, 600) << 1.0;
        QTest::newRow("1366x768: no taller") << QSize(1366, 768) << 1.0;
        QTest::newRow("1280x720 (2560x1440 at 200%)") << QSize(1280, 720) << 1.0;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.25;
        QTest::newRow("1920x1040 (a task bar)") << QSize(1920, 1040) << 1.25;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << 1.75;
        QTest::newRow("1536x1152: just fits 1.5") << QSize(1536, 1152) << 1.5;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 2.75;
        QTest::newRow("7680x4320: at most 3") << QSize(7680, 4320) << 3.0;
        QTest::newRow("no screen") << QSize() << 1.0;
    }

    void windows_are_drawn_larger_on_larger_screens() {
        QFETCH(QSize, area);
        QFETCH(double, scale);
        QCOMPARE(Ui_scale_for(area), scale);
        // The layout always fits the area the factor leaves it.
        if (scale > 1) QVERIFY(area.width() / scale >= 1024 && area.height() / scale >= 768);
    }

    void the_board_opens_maximized_when_the_player_left_it_so() {
        const QString settings = dir_.filePath(QStringLiteral("maximized.ini"));
        for (bool maximize : {true, false}) {
            // One program run: the board shown, maximized or put back by the player.
            {
                auto program = Make_program(settings);
                QVERIFY(Seat_players(program->engine(), "PC"));
                program->Show_board(false);
                BoardWindow* board = program->board();
                board->Stop_timers();
                QVERIFY(!board->isMaximized() || !maximize);
                if (maximize) board->showMaximized();
                else board->showNormal();
                QTRY_COMPARE(board->isMaximized(), maximize);
            }
            // The next run opens the board as it was left.
            auto program = Make_program(settings);
            QVERIFY(Seat_players(program->engine(), "PC"));
            program->Show_board(false);
            program->board()->Stop_timers();
            QTRY_COMPARE(program->board()->isMaximized(), maximize);
        }
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(RunVariable)) {
        // A run on one screen makes its windows as the program does, at the factor for that screen.
        ScaledApplication app(argc, argv);
        OneScreenRun run;
        return QTest::qExec(&run, argc, argv);
    }
    QApplication app(argc, argv);
    ScreenSizesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_sizes_test.moc"
