// Until its window is built, the desk says that it is not open yet.
#include "app/program.h"
#include "app/turn_flow.h"
#include "desks/desks.h"
#include "engine.h"

namespace vm::gui {

void Open_companies_desk(Program& program, int) {
    Show_message(program.engine(), TurnFlow::Desk_not_open_text(5));
}

}  // namespace vm::gui
