/*
 * Wires the board's hooks to the desks: open_windows reports which desks stand open and whether
 * the companies desk is on its takeover tab, and the site and district hooks pass a clicked
 * company on to them. Nothing is installed when there is no board.
 */
#include "desks/desk_clicks.h"

#include "app/program.h"
#include "board/board_window.h"
#include "desks/buildings_window.h"
#include "desks/companies_window.h"
#include "desks/desks.h"
#include "turn/board.h"

namespace vm::gui {

void Install_desk_click_hooks(Program& program) {
    BoardWindow* board = program.board();
    if (!board) return;
    board->open_windows = [] {
        BoardWindows w;
        w.buildings_open = DeskWindow::Open_one<BuildingsWindow>() != nullptr;
        if (CompaniesWindow* desk = DeskWindow::Open_one<CompaniesWindow>()) {
            w.companies_open = true;
            w.companies_takeover_mode = desk->tab() == CompaniesTab::TakeOver;
        }
        return w;
    };
    // The target arrives from the board. `program` is captured by reference, so it must outlive
    // the board's hook.
    board->on_site_target = [&program](int company, SiteClick target) {
        switch (target) {
        case SiteClick::Buildings:
            if (BuildingsWindow* w = DeskWindow::Open_one<BuildingsWindow>()) w->Select(company);
            break;
        case SiteClick::Companies:
            if (CompaniesWindow* w = DeskWindow::Open_one<CompaniesWindow>()) w->Select(company);
            break;
        case SiteClick::CompanyInfo: Open_company_info(program, company); break;
        case SiteClick::Ignored: break;
        }
    };
    // A district click only selects in an open buildings window; with none open, it does nothing.
    board->on_district_target = [](int company) {
        if (BuildingsWindow* w = DeskWindow::Open_one<BuildingsWindow>()) w->Select(company);
    };
}

}  // namespace vm::gui
