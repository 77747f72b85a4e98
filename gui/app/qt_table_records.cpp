// The records windows of the table: the winner window and the report
// "Development of fortune" at the end of a game.
#include <QApplication>
#include <QWidget>

#include "app/game_journal.h"
#include "app/program.h"
#include "app/qt_table.h"
#include "board/board_window.h"
#include "board/quit_dialog.h"
#include "menu/credits_window.h"
#include "records/hall_of_fame_window.h"
#include "records/report_window.h"
#include "records/winner_window.h"
#include "state/game_files.h"

namespace vm::gui {

namespace {

// The windows the winner window replaces: the quit dialog, the Hall of Fame
// list and the About window.
void Close_small_windows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (dynamic_cast<QuitDialog*>(w) || dynamic_cast<HallOfFameWindow*>(w) || dynamic_cast<AboutWindow*>(w))
            static_cast<QDialog*>(w)->reject();
    }
}

}  // namespace

WinnerAnswer QtTable::Show_winner(const WinnerNotice& notice) {
    Close_small_windows();
    // The normal pointer while the players choose.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    WinnerAnswer answer = WinnerAnswer::End;
    {
        WinnerWindow w(program_.services(), notice, program_.Owner());
        // A replay watched saves nothing.
        if (!program_.services().watching) {
            w.save_game = [this] { program_.files().Save_as(); };
            w.journal_text = [this] { return program_.journal().text(); };
        }
        w.Place(program_.services().board_area());
        Exec(w);
        answer = w.answer();
    }
    QApplication::restoreOverrideCursor();
    if (BoardWindow* b = program_.board()) {
        if (answer == WinnerAnswer::Continue && notice.continue_offered)
            b->Set_captions(QString::fromStdString(notice.continue_caption), QString::fromStdString(notice.continue_label));
        else
            b->setWindowTitle(QStringLiteral("Vellmark II"));
    }
    return answer;
}

void QtTable::Show_report() {
    Close_report_windows();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        ReportWindow w(program_.services(), program_.Owner());
        w.setModal(true);
        w.Place(program_.services().board_area());
        Exec(w);
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace vm::gui
