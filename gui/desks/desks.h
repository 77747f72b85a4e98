// The ways into the desks: the board's buttons 1..5, a click on a site or a
// district label, the insider window's trade button, the board's index chart.
// Every desk is a window of its own file (stock_desk_window, buildings_window,
// bonds_window, bank_window, companies_window, company_info_window,
// share_analysis_window), opened here by the one way of desk_window.h: beside
// the board, not modal, or brought to the front when it is open already.
#pragma once

namespace vm::gui {

class Program;

// Board button 1..5, once the engine has allowed it (Press_board_button).
void Open_desk(Program& program, int index);

// The stock market desk with `company` chosen (0: the desk's own choice);
// an open desk keeps its choice.
void Open_stock_desk(Program& program, int company = 0);
// The buildings window for `company`'s site (0: the seat's first site); an
// open window switches to it when the seat owns it.
void Open_buildings_window(Program& program, int company = 0);
// The bonds desk.
void Open_bonds_desk(Program& program);
// The bank.
void Open_bank_desk(Program& program);
// The companies desk with `company` shown (0: the desk's own choice); an open
// desk switches to it when it qualifies for the desk's tab.
void Open_companies_desk(Program& program, int company = 0);
// The company information window on `company`; opening it closes the
// buildings window and the companies desk, an open one switches to `company`.
void Open_company_info(Program& program, int company);

// The other ways in: the insider window's trade button (the stock market
// desk, modally over the insider window, with the tip's company chosen) and
// the share analysis. Called once at start-up, when the board exists.
void Install_desk_openers(Program& program);

}  // namespace vm::gui
