// The companies desk opened from the board (button 5, or a site the board sends).
#include "app/program.h"
#include "desks/companies_window.h"
#include "desks/desks.h"
#include "engine.h"
#include "state/game.h"

namespace vm::gui {

void Open_companies_desk(Program& program, int company) {
    if (CompaniesWindow* open = CompaniesWindow::Open_one()) {
        open->Select(company);
        return;
    }
    const Game& g = program.engine().game;
    // The board opens the desk only when some company has an owner.
    if (Companies_desk_opening(g, g.CurrentPlayer).company == 0) return;
    CompaniesWindow window(program, company, program.Owner());
    window.Place(program.Owner());
    window.exec();
}

}  // namespace vm::gui
