// The five desks behind the board's buttons 1..5, and the other ways in
// (a click on a site or a district label, the insider window's trade button,
// the board's index chart): how each desk is opened, all in one place. Each
// desk is a window of its own file.
#pragma once

namespace vm::gui {

class Program;

// Board button 1..5, once the engine has allowed it (Press_board_button).
void Open_desk(Program& program, int index);

// The stock market desk with `company` chosen (0: the desk's own choice).
void Open_stock_desk(Program& program, int company = 0);
// The buildings window for `company`'s site (0: the seat's first site).
void Open_buildings_window(Program& program, int company = 0);
// The bonds desk.
void Open_bonds_desk(Program& program);
// The bank.
void Open_bank_desk(Program& program);
// The companies desk with `company` shown (0: the desk's own choice).
void Open_companies_desk(Program& program, int company = 0);

}  // namespace vm::gui
