// The size of the game's windows on a large screen. The windows are laid out
// for a screen of 1024 × 768; on a larger one every window (the board, the
// menu, the desks beside the board, each dialog, the help) is drawn larger by
// one factor, so a desk stands beside a large board at the board's scale and
// its texts are as readable as on the small screen. The factor is Qt's own
// scale of the whole program (QT_SCALE_FACTOR), chosen from the primary
// screen's available area before the first window is made.
//
//     int main(int argc, char** argv) {
//         vm::gui::ScaledApplication app(argc, argv);
//         ...
//         return app->exec();
//     }
//
// A QT_SCALE_FACTOR set by the player (or by the desktop) is left alone.
#pragma once

#include <QApplication>
#include <QSize>
#include <memory>
#include <vector>

namespace vm::gui {

// The factor for a screen whose available area is `area` (in the desktop's
// pixels): how many times the 1024 × 768 layout fits into it, in steps of a
// quarter, never below 1 and at most 3.
double Ui_scale_for(QSize area);

// The factor the running program uses (1 when it scales nothing).
double Ui_scale();

// The program's QApplication, made once to look at the screen and, when the
// windows should be larger there, made again with the factor set.
class ScaledApplication {
public:
    ScaledApplication(int& argc, char** argv);
    ~ScaledApplication();
    ScaledApplication(const ScaledApplication&) = delete;
    ScaledApplication& operator=(const ScaledApplication&) = delete;

    QApplication* operator->() const { return app_.get(); }
    QApplication& operator*() const { return *app_; }

private:
    // QApplication keeps argc and argv for its life and takes its own
    // arguments out of them, so each one made gets a fresh copy.
    int argc_first_, argc_;
    std::vector<char*> argv_first_, argv_;
    std::unique_ptr<QApplication> app_;
};

}  // namespace vm::gui
