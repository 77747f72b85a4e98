// The robbery (`frmRånad`): the robber at night, who was robbed and what the
// wallet held, OK. The sound `robbery` plays when it opens; for a computer
// seat OK is pressed after 4,000 ms. The engine takes the loss when the
// window has closed.
#pragma once

#include "squares/bill_dialog.h"

namespace vm::gui {

class RobberyDialog : public NoticeDialog {
public:
    static constexpr int ComputerMs = 4000;
    static constexpr const char* Title = "Robbery!";
    RobberyDialog(Services& services, const Table::RobberyNotice& notice, QWidget* parent = nullptr);
};

}  // namespace vm::gui
