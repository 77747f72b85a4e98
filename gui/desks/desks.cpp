/*
 * Routes every way into the desks to one opener per desk. Each opener builds its window through a
 * lambda handed to Open_or_raise. The buildings, companies and company information openers first
 * reuse an open window by switching it and raising it. The buildings and companies openers also
 * check the game state before creating a window. Install_desk_openers runs once at start-up to
 * hook up the share analysis and the insider window's modal stock desk.
 */
#include "desks/desks.h"

#include "app/program.h"
#include "board/board_window.h"
#include "desks/bank_window.h"
#include "desks/bonds_window.h"
#include "desks/buildings_window.h"
#include "desks/companies_window.h"
#include "desks/company_info_window.h"
#include "desks/desk_window.h"
#include "desks/share_analysis_window.h"
#include "desks/stock_desk_window.h"
#include "engine.h"
#include "market/insider_window.h"
#include "squares/buildings.h"
#include "state/game.h"

namespace vm::gui {

// Indexes 1..5 match the board's buttons; any other index opens nothing.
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

void Open_stock_desk(Program& program, int company) {
    // The lambda only builds a new desk, so `company` reaches only a newly created window.
    Open_or_raise<StockDeskWindow>(
        [&] { return new StockDeskWindow(program.services(), company, false, program.board()); });
}

void Open_buildings_window(Program& program, int company) {
    // An open window is reused, so the ownership check below is skipped for it.
    if (BuildingsWindow* open = DeskWindow::Open_one<BuildingsWindow>()) {
        open->Select(company);
        open->Raise();
        return;
    }
    // The board opens the window only for a seat that owns a site.
    const Game& g = program.engine().game;
    // A result of 0 means the current player owns no site, and then no window is created.
    if (First_owned_company(g, g.CurrentPlayer) == 0) return;
    Open_or_raise<BuildingsWindow>([&] { return new BuildingsWindow(program, company, program.board()); });
}

void Open_bonds_desk(Program& program) {
    Open_or_raise<BondsWindow>([&] { return new BondsWindow(program.services(), program.board()); });
}

void Open_bank_desk(Program& program) {
    Open_or_raise<BankWindow>([&] { return new BankWindow(program.services(), program.board()); });
}

void Open_companies_desk(Program& program, int company) {
    if (CompaniesWindow* open = DeskWindow::Open_one<CompaniesWindow>()) {
        open->Select(company);
        open->Raise();
        return;
    }
    // The board opens the desk only when some company has an owner.
    const Game& g = program.engine().game;
    // A chosen company of 0 means no company qualifies, and then the desk stays closed.
    if (Companies_desk_opening(g, g.CurrentPlayer).company == 0) return;
    Open_or_raise<CompaniesWindow>([&] { return new CompaniesWindow(program, company, program.board()); });
}

void Open_company_info(Program& program, int company) {
    if (CompanyInfoWindow* open = DeskWindow::Open_one<CompanyInfoWindow>()) {
        open->Show_company(company);
        open->Raise();
        return;
    }
    // These two are closed only when a new information window is built; switching an open one
    // leaves them as they are.
    if (BuildingsWindow* w = DeskWindow::Open_one<BuildingsWindow>()) w->close();
    if (CompaniesWindow* w = DeskWindow::Open_one<CompaniesWindow>()) w->close();
    Open_or_raise<CompanyInfoWindow>([&] { return new CompanyInfoWindow(program, company, program.board()); });
}

void Install_desk_openers(Program& program) {
    Install_share_analysis(program);
    Set_stock_desk_opener([](Services& services, int company, QWidget* over) {
        // The desk lives on the stack and is destroyed when the lambda returns. A null `over`
        // falls back to the services' owner.
        StockDeskWindow desk(services, company, true, over ? over : services.owner());
        desk.Run_modal();
    });
}

}  // namespace vm::gui
