#include "tools/help_pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/program.h"
#include "board/board_window.h"
#include "desks/bank.h"
#include "desks/bonds.h"
#include "desks/companies_window.h"
#include "desks/company_info_window.h"
#include "desks/desks.h"
#include "desks/share_analysis_window.h"
#include "desks/stock_trade.h"
#include "squares/buildings.h"
#include "squares/site_offer_dialog.h"
#include "squares/sites.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/turn.h"

namespace vm::gui {

namespace {

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `open`, which shows one window of the game, modal or not (it returns
// at once, or when the window has closed); grabs that window into `path` once
// it has laid itself out and closes it. `prepare` may set the window up first
// (take a tab). False when no window showed within ten seconds.
bool Grab_new_window(const std::function<void()>& open, const QString& path,
                     const std::function<void(QWidget*)>& prepare = {}) {
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) before.insert(w);
    QPointer<QWidget> found;
    bool taken = false, done = false;
    int ticks = 0, shown_for = 0;
    QTimer poll;
    poll.setInterval(25);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        if (!found) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                const Qt::WindowType type = w->windowType();
                if (w->isVisible() && !before.contains(w) && type != Qt::ToolTip && type != Qt::Popup) {
                    found = w;
                    if (prepare) prepare(w);
                    break;
                }
            }
        }
        if (found && ++shown_for >= 8) {  // 200 ms: the charts have laid themselves out
            taken = found->grab().save(path);
            poll.stop();
            done = true;
            found->close();
            if (found && found->isVisible()) found->hide();
            return;
        }
        if (ticks > 400) {
            poll.stop();
            done = true;
        }
    });
    poll.start();
    open();
    while (!done) Settle(25);
    Settle(50);
    return taken;
}

// Presses the window's button captioned `caption`, if it has one.
void Press(QWidget* window, const QString& caption) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->text() == caption) {
            b->click();
            return;
        }
}

// The game of the pictures (see help_pictures.h).
void Set_up_game(Program& program) {
    Engine& e = program.engine();
    Game& g = e.game;
    program.Prepare_new_game();
    PlayersSetup players;
    Set_default_values(players, *e.random);
    Edit_name(players, 0, "Alice");
    Accept_players(e, players);
    Accept_game_type(e, GameTypeSetup{});
    program.Show_board(false);
    if (BoardWindow* board = program.board()) board->resize(1280, 800);

    // Shares: Alice in three companies, a computer player beside her in one.
    Genomför_affär(e, 1, 4, OrderType::Buy, Money(30000));
    Genomför_affär(e, 1, 12, OrderType::Buy, Money(8000));
    Genomför_affär(e, 1, 20, OrderType::Buy, Money(5000));
    Genomför_affär(e, 2, 4, OrderType::Buy, Money(12000));
    // Sites: the whole first business group for Alice, built on; two of the
    // second group, whose third company a computer player owns.
    for (int c = 1; c <= 4; ++c) Buy_site(e, 1, c, g.CompanyName[c]);
    Buy_site(e, 1, 6, g.CompanyName[6]);
    Buy_site(e, 2, 5, g.CompanyName[5]);
    Buy_site(e, 2, 18, g.CompanyName[18]);
    Buy_site(e, 3, 9, g.CompanyName[9]);
    g.Cash[1] += Money::whole(60'000'000);  // a good year: enough to build and to bid
    g.NetWorth[1] += Money::whole(60'000'000);
    for (int c = 1; c <= 3; ++c)
        for (int kind = 0; kind < 3; ++kind) Buy_infrastructure(e, 1, c, kind);
    Buy_infrastructure(e, 2, 5, 0);
    Buy_building(e, 1, 1, 0);
    Buy_building(e, 1, 1, 0);
    Buy_building(e, 1, 1, 2);
    Buy_main_building(e, 1, 2, 1);
    // Bonds: five series of one loan for Alice, three for a computer player.
    for (int series = 10; series < 15; ++series) Buy_bond_series(g, 1, 3, series);
    for (int series = 15; series < 18; ++series) Buy_bond_series(g, 2, 3, series);
    Låna(e, 1, Money::whole(2'000'000));
    Recompute_net_worth(g);
    g.CurrentPlayer = 1;
    if (BoardWindow* board = program.board()) {
        board->Refresh_board();
        board->Show_player_money();
    }
    Settle(100);
}

}  // namespace

int Take_help_pictures(Program& program, const QString& dir) {
    QDir().mkpath(dir);
    auto file = [&dir](const char* name) { return QDir(dir).filePath(QString::fromLatin1(name)); };
    Set_up_game(program);
    Services& services = program.services();
    int written = 0;
    written += Grab_new_window([&] { Open_stock_desk(program, 4); }, file("desk-stock-market.png"));
    written += Grab_new_window([&] { Open_share_analysis(services, 4, false, program.Owner()); }, file("share-analysis.png"));
    written += Grab_new_window([&] { Open_buildings_window(program, 1); }, file("desk-buildings.png"),
                               [](QWidget* w) { Press(w, QStringLiteral("Apartments and shops")); });
    written += Grab_new_window([&] { Open_bonds_desk(program); }, file("desk-bonds.png"));
    written += Grab_new_window([&] { Open_bank_desk(program); }, file("desk-bank.png"));
    written += Grab_new_window([&] { Open_companies_desk(program, 5); }, file("desk-companies-takeover.png"));
    written += Grab_new_window([&] { Open_companies_desk(program, 6); }, file("desk-companies-sell.png"));
    written += Grab_new_window([&] { Open_company_info(program, 2); }, file("company-info.png"));
    {
        SiteOfferDialog offer(services, Site_offer(program.engine().game, 1, 7), program.board());
        offer.Place(services.board_area());
        offer.show();
        Settle(100);
        written += offer.grab().save(file("site-offer.png"));
        offer.hide();
    }
    std::printf("vellmark: %d pictures for the help written to %s\n", written, qPrintable(dir));
    return written;
}

}  // namespace vm::gui
