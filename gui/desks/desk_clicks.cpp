#include "desks/desk_clicks.h"

#include "app/program.h"
#include "board/board_window.h"
#include "desks/buildings_dialog.h"
#include "desks/companies_window.h"
#include "turn/board.h"

namespace vm::gui {

void Install_desk_click_hooks(Program& program) {
    BoardWindow* board = program.board();
    if (!board) return;
    board->open_windows = [] {
        BoardWindows w;
        w.buildings_open = BuildingsDialog::Open_one() != nullptr;
        if (CompaniesWindow* desk = CompaniesWindow::Open_one()) {
            w.companies_open = true;
            w.companies_takeover_mode = desk->tab() == CompaniesTab::TakeOver;
        }
        return w;
    };
    board->on_site_target = [&program](int company, SiteClick target) {
        switch (target) {
        case SiteClick::Buildings:
            if (BuildingsDialog* w = BuildingsDialog::Open_one()) w->Select(company);
            break;
        case SiteClick::Companies:
            if (CompaniesWindow* w = CompaniesWindow::Open_one()) w->Select(company);
            break;
        case SiteClick::CompanyInfo: Open_company_info(program, company); break;
        case SiteClick::Ignored: break;
        }
    };
    board->on_district_target = [](int company) {
        if (BuildingsDialog* w = BuildingsDialog::Open_one()) w->Select(company);
    };
}

}  // namespace vm::gui
