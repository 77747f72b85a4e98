// What the board's clicks on sites and district labels open or select: the
// buildings window and the companies desk switch to the company while they
// are open; otherwise a site click shows the company's information.
#pragma once

namespace vm::gui {

class Program;

// Sets the board's site, district and open-window hooks.
void Install_desk_click_hooks(Program& program);

}  // namespace vm::gui
