#include "desks/desks.h"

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

}  // namespace vm::gui
