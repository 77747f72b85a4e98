// The mayor election (`frmBorgmästare`): the town hall and the mayor's hat,
// the election text and the mayor's bonus, OK. The sound `cher` plays when it
// opens; for a computer seat OK is pressed after 4,000 ms. The engine makes
// the seat mayor when the window has closed.
#pragma once

#include "squares/bill_dialog.h"

namespace vm::gui {

class MayorDialog : public NoticeDialog {
public:
    static constexpr int ComputerMs = 4000;
    static constexpr const char* Title = "Mayor election";
    MayorDialog(Services& services, const Table::MayorElection& election, QWidget* parent = nullptr);
};

}  // namespace vm::gui
