// The stock market desk opened from the board's button 1, from a site's click
// and from the insider window's trade button; its share analysis also opens
// from the board's index chart.
#include <QApplication>

#include "app/program.h"
#include "board/board_window.h"
#include "desks/desks.h"
#include "desks/share_analysis_window.h"
#include "desks/stock_desk_window.h"
#include "market/insider_window.h"

namespace vm::gui {

void Run_stock_desk(Services& services, int company, bool from_tip, QWidget* over) {
    StockDeskWindow desk(services, company, from_tip, over ? over : services.owner());
    desk.Place(services.board_area());
    desk.exec();
    // The focus goes back to the board when it is shown and enabled.
    if (QWidget* board = services.board_area()) {
        QWidget* window = board->window();
        if (window->isVisible() && window->isEnabled() && !QApplication::activeModalWidget()) {
            window->activateWindow();
            window->setFocus();
        }
    }
}

void Open_stock_desk(Program& program, int company) {
    Run_stock_desk(program.services(), company, false, program.Owner());
}

void Install_stock_desk(Program& program) {
    Install_share_analysis(program);
    Set_stock_desk_opener([](Services& services, int company, QWidget* over) {
        Run_stock_desk(services, company, true, over);
    });
}

}  // namespace vm::gui
