// The board's bonds button: the bonds desk, modal over the board, for the
// seat whose turn it is; the board has the focus back when it closes.
#include "app/program.h"
#include "board/board_window.h"
#include "desks/bonds_window.h"
#include "desks/desks.h"

namespace vm::gui {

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

}  // namespace vm::gui
