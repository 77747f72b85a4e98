// A whole game through the real windows: Alice and Bob, two persons played
// by this test through the board's turn key and the squares' dialogs, against
// two computer players whose dialogs press their own buttons, first to reach
// $100,000,000. It runs until somebody wins (the winner window, End, the Hall
// of Fame) or 300 turns have been played, and it must have visited every kind
// of square on the way. The game's random source is seeded, so the run
// replays; the state is checked after every turn.
#include <QTest>
#include <map>
#include <set>

#include "app/turn_flow.h"
#include "board/board_window.h"
#include "board/panels.h"
#include "gui_fixture.h"
#include "market/insider_window.h"
#include "menu/main_menu.h"
#include "records/dividend_dialog.h"
#include "records/hall_of_fame_window.h"
#include "records/message_window.h"
#include "records/report_window.h"
#include "records/winner_window.h"
#include "squares/bill_dialog.h"
#include "squares/bond_drawing_dialog.h"
#include "squares/car_race_dialog.h"
#include "squares/chance_dialog.h"
#include "squares/court_dialog.h"
#include "squares/dice21_dialog.h"
#include "squares/lucky_penny_dialog.h"
#include "squares/rent_dialog.h"
#include "squares/salary_dialog.h"
#include "squares/site_offer_dialog.h"
#include "state/invariants.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/board.h"
#include "ui/picture_button.h"
#include "views/board_views.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

constexpr std::uint64_t Seed = 2;  // a game won after 169 turns that visits every kind of square
constexpr int TurnLimit = 300;

bool Usable(QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); }

// Plays the persons' part in whatever modal window is open: what a player
// would press, through the window's own buttons. Computer seats' dialogs are
// left to close themselves, except where the persons have a say (the car
// race's bets, the winner window). Returns the name of the window answered,
// or "" when nothing was pressed.
std::string Answer(QWidget* w, bool computer_to_play) {
    if (auto* d = dynamic_cast<WinnerWindow*>(w)) {
        if (auto* end = Button_captioned(d, QStringLiteral("End game"))) Click(end);
        return "winner";
    }
    if (auto* d = dynamic_cast<CarRaceDialog*>(w)) {
        // Persons bet nothing and start; a finished race is closed.
        if (d->stage() == CarRaceDialog::Stage::Betting && Usable(d->start_button())) Click(d->start_button());
        else if (Usable(d->close_button())) Click(d->close_button());
        return "car race";
    }
    if (dynamic_cast<HallOfFameWindow*>(w) || dynamic_cast<ReportWindow*>(w)) {
        if (auto* ok = Button_captioned(w, QStringLiteral("OK"))) Click(ok);
        return dynamic_cast<HallOfFameWindow*>(w) ? "hall of fame" : "report";
    }
    if (computer_to_play) return {};
    if (auto* d = dynamic_cast<SiteOfferDialog*>(w)) {
        if (Usable(d->yes_button())) Click(d->yes_button());  // the persons buy what they can
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return "site offer";
    }
    if (auto* d = dynamic_cast<CourtDialog*>(w)) {
        if (Usable(d->confess_button())) Click(d->confess_button());
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return "court";
    }
    if (auto* d = dynamic_cast<SalaryDialog*>(w)) {
        if (!d->negotiated() && Usable(d->negotiate_button())) Click(d->negotiate_button());
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return "salary";
    }
    if (auto* d = dynamic_cast<LuckyPennyDialog*>(w)) {
        if (!d->picked()) QTest::mouseClick(d->coin(2), Qt::LeftButton, {}, d->coin(2)->rect().center());
        else if (Usable(d->ok_button())) Click(d->ok_button());
        return "lucky penny";
    }
    if (auto* d = dynamic_cast<Dice21Dialog*>(w)) {
        // Throw while below 15, then stop.
        if (d->view().total < 15 && Usable(d->throw_button())) Click(d->throw_button());
        else if (Usable(d->stop_button())) Click(d->stop_button());
        return "dice 21";
    }
    if (auto* ok = Button_captioned(w, QStringLiteral("OK"))) {
        Click(ok);
        if (dynamic_cast<RentDialog*>(w)) return "rent";
        if (dynamic_cast<ChanceDialog*>(w)) return "chance";
        if (dynamic_cast<BondDrawingDialog*>(w)) return "bond drawing";
        if (dynamic_cast<InsiderWindow*>(w)) return "insider";
        if (dynamic_cast<DividendDialog*>(w)) return "dividend";
        if (dynamic_cast<BillDialog*>(w)) return "bill";
        if (dynamic_cast<NoticeDialog*>(w)) return "notice";
        if (dynamic_cast<MessageWindow*>(w)) return "message";
        return "other";
    }
    return {};
}

}  // namespace

class MixedGameTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void two_persons_and_two_computers_play_through_the_windows() {
        Program::Config config;
        config.settings_file = dir_.filePath(QStringLiteral("settings.ini"));
        config.sound_device = false;
        config.start_messages = false;
        config.data_dir = QStringLiteral(VELLMARK_SOURCE_DIR "/data");
        config.screen = QSize(1280, 1024);
        // VELLMARK_GAME_SEED plays another game the same way.
        config.seed = qEnvironmentVariableIsSet("VELLMARK_GAME_SEED")
                          ? qEnvironmentVariable("VELLMARK_GAME_SEED").toULongLong()
                          : Seed;
        Program program(config);
        program.Start();
        Engine& e = program.engine();
        Game& g = e.game;

        // Alice, a computer, Bob, a computer; first to reach $100,000,000.
        GameTypeSetup type;
        type.selection = 2;
        type.amount_text = "100000000";
        QVERIFY(Seat_players(e, "PCPC", type));
        program.Show_board(false);
        BoardWindow* board = program.board();

        // The windows answered, as they open.
        std::map<std::string, int> answered;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            const std::string what = Answer(w, program.services().Computer_to_play());
            if (!what.empty()) ++answered[what];
        });
        answerer.start(4);

        // After every turn: the state holds together and the panels show it.
        std::set<SquareKind> visited;
        std::array<std::int16_t, Seats + 1> square{};
        for (int seat = 1; seat <= Seats; ++seat) square[std::size_t(seat)] = g.PlayerSquare[seat];
        std::string broken;
        int turns = 0;
        program.turns()->on_turn_played = [&] {
            ++turns;
            for (int seat = 1; seat <= Seats; ++seat) {
                if (g.PlayerSquare[seat] != square[std::size_t(seat)]) visited.insert(Square_kind(g.PlayerSquare[seat]));
                square[std::size_t(seat)] = g.PlayerSquare[seat];
                if (broken.empty() && g.PlayerKind[seat] != Out &&
                    board->seat_panel(seat)->content().money.summary != views::Money_panel(g, seat).summary)
                    broken = "the money panel of seat " + std::to_string(seat) + " is behind the game";
            }
            if (broken.empty()) broken = Check_invariants(g);
        };

        // The persons' turns by the turn key; the computers' by their timer.
        while (!program.menu()->isVisible() && turns < TurnLimit && broken.empty()) {
            const bool person_awaited = !QApplication::activeModalWidget() && board->isVisible() && g.AwaitingTurn &&
                                        !g.TurnRunning && !program.services().Computer_to_play();
            if (person_awaited) QTest::keyClick(board, Qt::Key_Space);
            else QTest::qWait(5);
        }
        QVERIFY2(broken.empty(), broken.c_str());

        // Every kind of square has had a visitor.
        for (int k = int(SquareKind::MayorElection); k <= int(SquareKind::BondDrawing); ++k)
            QVERIFY2(visited.count(SquareKind(k)), ("square kind " + std::to_string(k) + " never visited").c_str());
        QVERIFY(answered["site offer"] > 0);
        QVERIFY(answered["rent"] + answered["chance"] + answered["bill"] + answered["notice"] > 0);

        if (program.menu()->isVisible()) {
            // The game ended: through the winner window and the Hall of Fame
            // list, or through the report when the persons went bankrupt.
            QVERIFY(answered["winner"] == 1 || answered["report"] == 1);
            if (answered["winner"] == 1) QVERIFY(answered["hall of fame"] >= 1);
            QVERIFY(!board->isVisible());
        } else {
            QCOMPARE(turns, TurnLimit);
        }
        answerer.stop();
        QString seen;
        for (const auto& [what, count] : answered) seen += QStringLiteral("%1 %2, ").arg(QString::fromStdString(what)).arg(count);
        qInfo("%d turns; windows answered: %s", turns, qPrintable(seen));
    }
};

QTEST_MAIN(MixedGameTest)
#include "mixed_game_test.moc"
