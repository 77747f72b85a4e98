// A whole game of two computer players through the real board window: the
// computer timer, the dice cup, the token walks and every square's window
// with its own computer timer, on the test's time scale. After every turn
// the board must agree with the engine: the seats' money panels show the
// engine's figures in its own format, each token stands on its seat's square
// (or is hidden in prison, with its marks), the dice marker is beside the
// seat to play, the cup is put away, and the game keeps its invariants.
#include <QElapsedTimer>
#include <QTest>

#include "app/turn_flow.h"
#include "board/board_geometry.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/panels.h"
#include "core/format.h"
#include "gui_fixture.h"
#include "records/winner_window.h"
#include "state/invariants.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr int TurnsToPlay = 200;

// What the board shows against the engine after a turn; "" when they agree.
QString Disagreement(BoardWindow* board, const Game& g) {
    if (const std::string broken = Check_invariants(g); !broken.empty()) return QString::fromStdString(broken);
    BoardPicture* picture = board->picture();
    bool anyone_in_prison = false;
    for (int s = 1; s <= g.LastSeat; ++s) {
        if (g.PlayerKindAtStart[s] == Out) continue;
        const QString seat = QStringLiteral("seat %1: ").arg(s);
        if (g.PlayerKind[s] == Out) {
            if (picture->Token_visible(s)) return seat + QStringLiteral("the token of a bankrupt seat shows");
            continue;
        }
        const views::MoneyPanel& shown = board->seat_panel(s)->content().money;
        if (shown.summary[0] != Format_count(g.Cash[s]))
            return seat + QStringLiteral("cash panel %1, engine %2").arg(shown.summary[0].c_str(), Format_count(g.Cash[s]).c_str());
        if (shown.summary[3] != Format_count(g.NetWorth[s]))
            return seat + QStringLiteral("net worth panel %1, engine %2").arg(shown.summary[3].c_str(), Format_count(g.NetWorth[s]).c_str());
        if (shown.detail[5] != Format_count(g.Loans[s])) return seat + QStringLiteral("loans panel differs");
        if (g.PrisonTurns[s] >= 1) {
            anyone_in_prison = true;
            if (picture->Token_visible(s)) return seat + QStringLiteral("in prison, but the token shows");
            if (!board->seat_panel(s)->prison()) return seat + QStringLiteral("in prison without its marker");
        } else {
            if (!picture->Token_visible(s)) return seat + QStringLiteral("the token is hidden");
            const int square = board::Square_at(picture->Token_position(s));
            if (square != g.PlayerSquare[s])
                return seat + QStringLiteral("the token stands on square %1, the seat on %2").arg(square).arg(g.PlayerSquare[s]);
            if (board->seat_panel(s)->prison()) return seat + QStringLiteral("a prison marker out of prison");
        }
        if (board->seat_panel(s)->dice() != (s == g.CurrentPlayer)) return seat + QStringLiteral("the dice marker is wrong");
    }
    if (picture->Prison_sign() != anyone_in_prison) return QStringLiteral("the prison sign is wrong");
    if (picture->Dice_cup().visible) return QStringLiteral("the dice cup was not put away");
    return {};
}

}  // namespace

class GameInWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void two_computers_play_through_the_board_window() {
        QTemporaryDir dir;
        SeededRandom seeded(20240611);
        auto program = Make_program(dir.filePath(QStringLiteral("settings.ini")));
        Engine& e = program->engine();
        const Game& g = e.game;
        e.random = &seeded;

        PlayersSetup players;
        Set_default_values(players, *e.random);
        Set_participate(players, 2, false);
        Set_computer(players, 0, true);
        Set_computer(players, 1, true);
        QVERIFY(Accept_players(e, players).ok);
        QVERIFY(Accept_game_type(e, GameTypeSetup{}).ok);

        BoardWindow* board = program->board();
        int turns = 0;
        bool over = false;
        QString problem;
        program->turns()->on_turn_played = [&] {
            ++turns;
            if (!board->isVisible()) {  // the game has ended
                over = true;
                return;
            }
            if (problem.isEmpty()) {
                const QString found = Disagreement(board, g);
                if (!found.isEmpty()) problem = QStringLiteral("after turn %1: %2").arg(turns).arg(found);
            }
            if (turns >= TurnsToPlay || !problem.isEmpty()) {
                board->Stop_timers();
                over = true;
            }
        };

        // A window that waits for a person (the winner window, the report at
        // the end) is answered once it has stood for a while; the computer's
        // own windows close themselves long before.
        QPointer<QWidget> standing;
        QElapsedTimer standing_for;
        QStringList answered;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (w != standing) {
                standing = w;
                standing_for.start();
                return;
            }
            if (!w || standing_for.elapsed() < 1500) return;
            answered << QString::fromLatin1(w->metaObject()->className());
            if (auto* winner = dynamic_cast<WinnerWindow*>(w)) {
                Click(winner->button(2));
                return;
            }
            for (const QString& caption : {QStringLiteral("OK"), QStringLiteral("Close"), QStringLiteral("End game")})
                if (QAbstractButton* b = Button_captioned(w, caption)) {
                    Click(b);
                    return;
                }
        });
        watch.start(100);

        program->Show_board(false);
        QVERIFY(board->computer_timer_running());
        QTRY_VERIFY_WITH_TIMEOUT(over, 120000);
        watch.stop();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(turns >= TurnsToPlay || !board->isVisible());
        qInfo("%d turns played; windows answered for a person: %s", turns, qPrintable(answered.join(QStringLiteral(", "))));
        // Every seat that played has a history of its turns.
        QVERIFY(g.NetWorthHistoryCount[1] >= 2);
        QVERIFY(g.NetWorthHistoryCount[2] >= 2);
    }
};

QTEST_MAIN(GameInWindowTest)
#include "game_in_window_test.moc"
