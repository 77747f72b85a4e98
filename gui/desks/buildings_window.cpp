// The buildings window opened from the board (button 2, or a site of the
// current seat when the board sends one).
#include "app/program.h"
#include "desks/buildings_dialog.h"
#include "desks/desks.h"
#include "engine.h"
#include "squares/buildings.h"
#include "state/game.h"

namespace vm::gui {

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

}  // namespace vm::gui
