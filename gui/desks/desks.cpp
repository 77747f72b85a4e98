#include "desks/desks.h"

#include <QApplication>

#include "app/program.h"
#include "board/board_window.h"
#include "desks/bank_window.h"
#include "desks/bonds_window.h"
#include "desks/buildings_dialog.h"
#include "desks/companies_window.h"
#include "desks/share_analysis_window.h"
#include "desks/stock_desk_window.h"
#include "engine.h"
#include "market/insider_window.h"
#include "squares/buildings.h"
#include "state/game.h"

namespace vm::gui {

void Open_desk(Program& program, int index) {
    switch (index) {
    case 1: Open_stock_desk(program); break;
    case 2: Open_buildings_window(program); break;
    case 3: Open_bonds_desk(program); break;
    case 4: Open_bank_desk(program); break;
    case 5: Open_companies_desk(program); break;
    default: break;
    }
}

void Run_stock_desk(Services& services, int company, bool from_tip, QWidget* over) {
    StockDeskWindow desk(services, company, from_tip, over ? over : services.owner());
    desk.Place(services.board_area());
    desk.exec();
    // The focus goes back to the board when it is shown and enabled.
    if (QWidget* board = services.board_area()) {
        QWidget* window = board->window();
        if (window->isVisible() && window->isEnabled() && !QApplication::activeModalWidget()) {
            window->activateWindow();
            window->setFocus();
        }
    }
}

void Open_stock_desk(Program& program, int company) {
    Run_stock_desk(program.services(), company, false, program.Owner());
}

void Install_stock_desk(Program& program) {
    Install_share_analysis(program);
    Set_stock_desk_opener([](Services& services, int company, QWidget* over) {
        Run_stock_desk(services, company, true, over);
    });
}

void Open_buildings_window(Program& program, int company) {
    const Game& g = program.engine().game;
    if (BuildingsDialog* open = BuildingsDialog::Open_one()) {
        open->Select(company);
        return;
    }
    // The board opens the window only for a seat that owns a site.
    if (First_owned_company(g, g.CurrentPlayer) == 0) return;
    BuildingsDialog dialog(program, company, program.Owner());
    dialog.Place(program.Owner());
    dialog.exec();
}

void Open_bonds_desk(Program& program) {
    {
        BondsWindow w(program.services(), program.Owner());
        w.Place(program.services().board_area());
        w.exec();
    }
    BoardWindow* board = program.board();
    if (board && board->isVisible() && board->board_enabled()) {
        board->activateWindow();
        board->setFocus();
    }
}

void Open_bank_desk(Program& program) {
    {
        BankWindow w(program.services(), program.Owner());
        w.Place(program.services().board_area());
        w.exec();
    }
    BoardWindow* board = program.board();
    if (board && board->isVisible() && board->board_enabled()) {
        board->activateWindow();
        board->setFocus();
    }
}

void Open_companies_desk(Program& program, int company) {
    if (CompaniesWindow* open = CompaniesWindow::Open_one()) {
        open->Select(company);
        return;
    }
    const Game& g = program.engine().game;
    // The board opens the desk only when some company has an owner.
    if (Companies_desk_opening(g, g.CurrentPlayer).company == 0) return;
    CompaniesWindow window(program, company, program.Owner());
    window.Place(program.Owner());
    window.exec();
}

}  // namespace vm::gui
