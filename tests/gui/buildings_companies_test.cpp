// The buildings window and the companies desk on the board: opened from the
// board's buttons and by clicks on sites and district labels, buying and
// selling through their buttons, the engine's refusals in the message
// window, a takeover and a sale to the city, the company information window
// and the change of a company's name.
//
// Alice (a person) plays seat 1 against a computer on seat 2; every draw is
// 0.4, so the company board accepts any application at a chance of 41% or more.
#include <QDir>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "core/format.h"
#include "desks/buildings_window.h"
#include "desks/companies_window.h"
#include "desks/company_info_window.h"
#include "board_clicks.h"
#include "gui_fixture.h"
#include "records/message_window.h"
#include "squares/buildings.h"
#include "state/game.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/board.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr float EveryDraw = 0.4f;

void Shoot(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral("/tmp/shots-bldg"));
    w->grab().save(QStringLiteral("/tmp/shots-bldg/%1.png").arg(name));
}

}  // namespace

class BuildingsCompaniesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    ScriptedRandom scripted_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    BoardWindow* board() { return program_->board(); }

    void Set_up() {
        QVERIFY(Seat_players(e(), "PC"));
        scripted_ = ScriptedRandom();
        scripted_.repeat(EveryDraw, 200000);
        e().random = &scripted_;
        program_->Show_board(false);
        QCOMPARE(g().CurrentPlayer, std::int16_t(1));
    }

    void Give(int seat, int company) {
        g().CompanyOwner[company] = static_cast<std::int16_t>(seat);
        g().SitesOwned[seat] = static_cast<std::int16_t>(g().SitesOwned[seat] + 1);
        g().SitesValue[seat] = g().SitesValue[seat] + g().SitePrice[company];
        g().NetWorth[seat] = g().NetWorth[seat] + g().SitePrice[company];
    }

    // Runs `open` (a click), then `body` on the desk W it opened beside the
    // board; the desk is closed after the body if it still stands.
    template <class W>
    void In_window(std::function<void(W*)> body, const std::function<void()>& open) {
        QVERIFY(With_open_desk<W>(open, body));
    }

    // Runs `body` on the next modal window W, which the body's end (or a failure in it) closes.
    template <class W>
    void In_modal(std::function<void(W*)> body, const std::function<void()>& open) {
        bool seen = false;
        When_shown<W>([body](W* w) {
            body(w);
            if (w->isVisible()) w->reject();
        }, &seen);
        open();
        QVERIFY(seen);
    }

    // Clicks the name plate of `company`'s site on the board.
    void Click_site(int company) { testing::Click_site(board(), company); }

    // Clicks `button` and returns the text of the message window it shows ("" when none shows).
    QString Message_of(QAbstractButton* button) {
        QString text;
        auto watcher = When_shown<MessageWindow>([&text](MessageWindow* m) {
            text = m->text();
            QTest::keyClick(m, Qt::Key_Return);
        });
        Click(button);
        QApplication::processEvents();
        delete watcher.data();
        return text;
    }

private Q_SLOTS:
    void init() { program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini"))); }
    void cleanup() {
        program_.reset();
        scripted_ = ScriptedRandom();
    }

    void the_buildings_window_builds_and_sells_through_its_buttons() {
        Set_up();
        for (int c = 1; c <= 3; ++c) Give(1, c);  // the whole first business group
        g().Cash[1] = Money::whole(50'000'000);
        const int d = 1;

        In_window<BuildingsWindow>([&](BuildingsWindow* w) {
            QCOMPARE(w->company(), 1);
            QCOMPARE(g().SelectedCompany, std::int16_t(1));
            QCOMPARE(w->tab(), BuildingsTab::Infrastructure);
            Shoot(w, QStringLiteral("buildings_infrastructure"));

            // Without the infrastructure nothing may be built in the group.
            Click(w->tab_button(BuildingsTab::ApartmentsAndShops));
            QCOMPARE(QString::fromStdString(w->view().apartments_status), QString::fromUtf8(NoInfrastructureText));
            QVERIFY(!w->row_buy_button(0)->isEnabled());
            Click(w->tab_button(BuildingsTab::Infrastructure));

            // Infrastructure on every site, each site chosen by the next button.
            for (int c = 1; c <= 3; ++c) {
                QCOMPARE(w->company(), c);
                for (int k = 0; k < 3; ++k) {
                    const Money cash = g().Cash[1], value = g().BuildingsValue[1], worth = g().NetWorth[1];
                    const Money cost = g().InfrastructureCost[d - 1][std::size_t(k)];
                    QVERIFY(w->infrastructure_button(k)->isEnabled());
                    QCOMPARE(Message_of(w->infrastructure_button(k)), QString());
                    QVERIFY(g().Infrastructure[c][std::size_t(k)]);
                    QCOMPARE(g().Cash[1], cash - cost);
                    QCOMPARE(g().BuildingsValue[1], value + cost);
                    QCOMPARE(g().NetWorth[1], worth);
                    QVERIFY(!w->infrastructure_button(k)->isEnabled());  // never sold, never twice
                }
                Click(w->next_button());
            }
            QCOMPARE(w->company(), 1);  // round the group and back

            // An apartment bought and sold again: the bank keeps 20 %.
            Click(w->tab_button(BuildingsTab::ApartmentsAndShops));
            QVERIFY(w->view().can_build);
            const Money cost = g().BuildingCost[d - 1][0];
            const Money cash = g().Cash[1], value = g().BuildingsValue[1], worth = g().NetWorth[1];
            QVERIFY(!w->row_sell_button(0)->isEnabled());
            QCOMPARE(Message_of(w->row_buy_button(0)), QString());
            QCOMPARE(g().BuildingsBuilt[d][0], std::int16_t(1));
            QCOMPARE(g().Cash[1], cash - cost);
            QCOMPARE(g().BuildingsValue[1], value + cost);
            QCOMPARE(g().NetWorth[1], worth);
            QCOMPARE(QString::fromStdString(w->view().construction_cost_text), QString::fromStdString(Format_amount(cost)));
            Shoot(w, QStringLiteral("buildings_apartments"));
            QVERIFY(w->row_sell_button(0)->isEnabled());
            QCOMPARE(Message_of(w->row_sell_button(0)), QString());
            const Money fee = Building_sale_fee(cost);
            QCOMPARE(g().BuildingsBuilt[d][0], std::int16_t(0));
            QCOMPARE(g().Cash[1], cash - fee);
            QCOMPARE(g().BuildingsValue[1], value);
            QCOMPARE(g().NetWorth[1], worth - fee);

            // Main buildings one level at a time; only the top one is sold.
            Click(w->tab_button(BuildingsTab::MainBuildings));
            QVERIFY(w->view().levels.size() >= 2);  // the city's first site allows two levels
            QVERIFY(w->level_buy_button(1)->isEnabled());
            QVERIFY(!w->level_buy_button(2)->isEnabled());
            const Money level_cost = Main_level_cost(g(), 1, 1);
            const Money before = g().Cash[1];
            QCOMPARE(Message_of(w->level_buy_button(1)), QString());
            QCOMPARE(g().MainBuildings[1], std::int16_t(1));
            QCOMPARE(g().Cash[1], before - level_cost);
            QVERIFY(w->level_sell_button(1)->isEnabled());
            QVERIFY(w->level_buy_button(2)->isEnabled());
            QVERIFY(!w->level_sell_button(2)->isEnabled());
            Shoot(w, QStringLiteral("buildings_main"));

            // Not enough cash: the engine's refusal, nothing changes.
            g().Cash[1] = Money();
            Click(w->tab_button(BuildingsTab::ApartmentsAndShops));
            const auto built = g().BuildingsBuilt[d][0];
            QCOMPARE(Message_of(w->row_buy_button(0)), QString::fromUtf8(CostExceedsCashText));
            QCOMPARE(g().BuildingsBuilt[d][0], built);
            QCOMPARE(g().Cash[1], Money());

            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        }, [&] { Click(board()->button(2)); });
        QVERIFY(DeskWindow::Open_one<BuildingsWindow>() == nullptr);
    }

    void clicks_on_sites_and_district_labels_go_to_the_right_window() {
        Set_up();
        for (int c = 4; c <= 6; ++c) Give(1, c);  // business group 2
        Give(2, 9);
        g().SharesHeld[1][9] = Money::whole(1000);
        g().ShareCost[9][1] = g().SharePrice[9] * 1000 + Money::whole(500);

        // With no window open, a site shows the company's information.
        In_window<CompanyInfoWindow>([&](CompanyInfoWindow* w) {
            QCOMPARE(w->company(), 9);
            QCOMPARE(w->title(), QString::fromStdString(g().CompanyName[9] + "  (9)"));
            QVERIFY(!w->rename_button()->isEnabled());  // a computer owns it
            Shoot(w, QStringLiteral("info_about"));
            Click(w->page_button(CompanyInfoWindow::Page::Assets));
            Shoot(w, QStringLiteral("info_assets"));
            Click(w->page_button(CompanyInfoWindow::Page::Shareholders));
            QCOMPARE(w->info().shareholders.size(), std::size_t(1));
            QCOMPARE(w->info().shareholders[0].profit, Money::whole(-500));
            Shoot(w, QStringLiteral("info_shareholders"));
            Click_site(5);  // another site switches the open window
            QCOMPARE(w->company(), 5);
        }, [&] { Click_site(9); });

        // With the buildings window open: only the seat's own sites; a
        // district label chooses the group's last company.
        In_window<BuildingsWindow>([&](BuildingsWindow* w) {
            QCOMPARE(w->company(), 4);
            Click_site(5);
            QCOMPARE(w->company(), 5);
            QCOMPARE(g().SelectedCompany, std::int16_t(5));
            Click_site(9);  // another seat's site: ignored
            QCOMPARE(w->company(), 5);
            QVERIFY(DeskWindow::Open_one<CompanyInfoWindow>() == nullptr);
            Click_district(board(), 2);
            QCOMPARE(w->company(), 6);
            Click_district(board(), 3);  // a group the seat does not own
            QCOMPARE(w->company(), 6);
        }, [&] { Click(board()->button(2)); });
    }

    void the_companies_desk_sells_a_company_to_the_city() {
        Set_up();
        Give(1, 12);
        g().Infrastructure[12][0] = true;
        In_window<CompaniesWindow>([&](CompaniesWindow* w) {
            // Nobody else owns a company: the desk opens on the sales tab.
            QCOMPARE(w->tab(), CompaniesTab::Sales);
            QCOMPARE(w->company(), 12);
            QCOMPARE(Message_of(w->tab_button(CompaniesTab::TakeOver)), QString::fromUtf8(NoCompetitorCompaniesText));
            QCOMPARE(w->tab(), CompaniesTab::Sales);
            QVERIFY(w->panel().sellable);
            Shoot(w, QStringLiteral("companies_sales"));
            const CompanyDeal deal = w->panel().deal;
            const Money cash = g().Cash[1], worth = g().NetWorth[1];
            const QString text = Message_of(w->sell_button());
            QVERIFY2(text.startsWith(QStringLiteral("You have sold the company ")), qPrintable(text));
            QVERIFY(!w->isVisible());
            QCOMPARE(g().CompanyOwner[12], std::int16_t(0));
            QVERIFY(!g().Infrastructure[12][0]);
            QCOMPARE(g().Cash[1], cash + deal.sales_revenue);
            QCOMPARE(g().NetWorth[1], worth - deal.selling_fee);
            QCOMPARE(g().SitesOwned[1], std::int16_t(0));
        }, [&] { Click(board()->button(5)); });
    }

    void the_companies_desk_takes_a_company_over_at_the_chosen_chance() {
        Set_up();
        Give(1, 7);
        Give(1, 8);
        Give(2, 9);
        Give(2, 20);
        g().Cash[1] = Money::whole(100'000'000);
        In_window<CompaniesWindow>([&](CompaniesWindow* w) {
            QCOMPARE(w->tab(), CompaniesTab::TakeOver);
            QCOMPARE(w->company(), 9);
            QCOMPARE(w->accept_chance(), 75);
            QVERIFY(w->panel().takeover_allowed);
            w->slider()->setValue(6);
            QCOMPARE(w->accept_chance(), 90);
            Shoot(w, QStringLiteral("companies_takeover"));
            // A click on one's own site does not qualify for the take-over tab.
            Click_site(7);
            QCOMPARE(w->company(), 9);
            // Company 20: Alice owns nothing of its group, so the panel explains the rule.
            Click_site(20);
            QCOMPARE(w->company(), 20);
            QCOMPARE(g().SelectedCompany, std::int16_t(20));
            QVERIFY(!w->panel().takeover_allowed);
            QCOMPARE(QString::fromStdString(w->panel().panel_text), QString::fromUtf8(TakeoverRuleText));
            QVERIFY(!w->apply_button()->isVisible());
            Shoot(w, QStringLiteral("companies_refused"));
            Click(w->next_button());  // round the two companies of the computer
            QCOMPARE(w->company(), 9);
            const CompanyDeal deal = w->panel().deal;
            QCOMPARE(deal.accept_chance, 90);
            const Money cash = g().Cash[1];
            const QString text = Message_of(w->apply_button());
            QVERIFY2(text.startsWith(QStringLiteral("Congratulations on a successful buy!")), qPrintable(text));
            QVERIFY(!w->isVisible());
            QCOMPARE(g().CompanyOwner[9], std::int16_t(1));
            QCOMPARE(g().Cash[1], cash - deal.total_purchase);
        }, [&] { Click(board()->button(5)); });
    }

    void the_change_of_name_starts_with_the_whole_name_and_ok_keeps_it() {
        // The name box holds 20 characters, or the current name's length when
        // that is longer: a long name is neither cut when the dialog opens nor
        // when OK is pressed without typing.
        enum class Finish { Ok, Enter, Escape };
        struct Case {
            int company;
            QString typed;  // over the selected name; empty: nothing typed
            Finish finish;
            bool ok_enabled;
            QString stored;
        };
        const std::vector<Case> cases = {
            {2, {}, Finish::Ok, true, QStringLiteral("Copperkettle Catering")},           // 21 characters
            {4, {}, Finish::Enter, true, QStringLiteral("Pellow, Marsh & Sons Cleaning")},  // 29
            // typed beyond the box's 20 characters: the box keeps 20
            {3, QStringLiteral("Northgate Ferry Partnership"), Finish::Ok, true,
             QStringLiteral("Northgate Ferry Part")},
            {2, QStringLiteral("  Alice Holding "), Finish::Enter, true, QStringLiteral("Alice Holding")},
            {4, QStringLiteral("   "), Finish::Escape, false, QStringLiteral("Pellow, Marsh & Sons Cleaning")},
        };
        Set_up();
        for (int c : {2, 3, 4}) Give(1, c);
        for (const Case& c : cases) {
            const QString which = QStringLiteral("company %1, typed \"%2\"").arg(c.company).arg(c.typed);
            const QString before = QString::fromStdString(g().CompanyName[c.company]);
            In_window<CompanyInfoWindow>([&](CompanyInfoWindow* w) {
                QCOMPARE(w->company(), c.company);
                QVERIFY(w->rename_button()->isEnabled());
                In_modal<RenameCompanyDialog>([&](RenameCompanyDialog* r) {
                    QCOMPARE(r->name_box()->text(), before);
                    QCOMPARE(r->name_box()->selectedText(), before);
                    if (!c.typed.isEmpty()) QTest::keyClicks(r->name_box(), c.typed);
                    QVERIFY2(r->ok_button()->isEnabled() == c.ok_enabled, qPrintable(which));
                    switch (c.finish) {
                    case Finish::Ok: Click(r->ok_button()); break;
                    case Finish::Enter: QTest::keyClick(r->name_box(), Qt::Key_Return); break;
                    case Finish::Escape: QTest::keyClick(r->name_box(), Qt::Key_Escape); break;
                    }
                    QVERIFY2(!r->isVisible(), qPrintable(which));
                }, [&] { Click(w->rename_button()); });
                QCOMPARE(QString::fromStdString(g().CompanyName[c.company]), c.stored);
                QCOMPARE(w->title(), QStringLiteral("%1  (%2)").arg(c.stored).arg(c.company));
            }, [&] { Click_site(c.company); });
        }
    }

    void a_new_name_shows_at_once_on_the_sites_plate() {
        Set_up();
        Give(1, 2);
        board()->Refresh_board();
        BoardPicture* picture = board()->picture();
        const QRect tile = picture->To_widget(board::Tile_of(Square_of_site(2)).rect).toAlignedRect();
        const auto plate = [&] {
            QTest::qWait(20);  // painted
            return picture->grab(tile).toImage();
        };
        const QImage before = plate();
        In_window<CompanyInfoWindow>([&](CompanyInfoWindow* w) {
            In_modal<RenameCompanyDialog>([&](RenameCompanyDialog* r) {
                QTest::keyClicks(r->name_box(), QStringLiteral("Zed Works"));
                Click(r->ok_button());
            }, [&] { Click(w->rename_button()); });
        }, [&] { Click_site(2); });
        QCOMPARE(QString::fromStdString(g().CompanyName[2]), QStringLiteral("Zed Works"));
        // The plate as the board shows it now is the plate drawn anew, and not the old one.
        const QImage shown = plate();
        board()->Refresh_board();
        const QImage anew = plate();
        QVERIFY2(shown != before, "the plate did not change with the name");
        QVERIFY2(shown == anew, "the board still shows the old name on the site's plate");
    }
};

QTEST_MAIN(BuildingsCompaniesTest)
#include "buildings_companies_test.moc"
