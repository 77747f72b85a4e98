// A whole game through the real windows: Alice and Bob, two persons played
// by this test through the board's turn key and the squares' dialogs, against
// two computer players whose dialogs press their own buttons, first to reach
// $100,000,000. It runs until somebody wins (the winner window, End, the Hall
// of Fame) or 300 turns have been played, and it must have visited every kind
// of square on the way. The game's random source is seeded, so the run
// replays; the state is checked after every turn.
//
// Each game keeps its journal while it runs: played again headless by
// `vellmark-sim replay`, it ends in the same saved game, byte for byte; so
// does a timed game that the clock ends, and a game saved, closed, opened
// again in another run of the program and finished there.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <functional>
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
#include "state/game_files.h"
#include "state/invariants.h"
#include "state/saved_game.h"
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

Program::Config Config_in(const QTemporaryDir& dir, std::uint64_t seed) {
    Program::Config config;
    config.settings_file = dir.filePath(QStringLiteral("settings.ini"));
    config.sound_device = false;
    config.start_messages = false;
    config.data_dir = QStringLiteral(VELLMARK_SOURCE_DIR "/data");
    config.screen = QSize(1280, 1024);
    config.seed = seed;
    config.journal_folder = dir.filePath(QStringLiteral("journals"));
    return config;
}

// Plays the game on the board, the persons by the turn key and every window
// answered as Answer does, until the game ends (the menu shows), `limit`
// turns have been played or `stop` says so between turns.
std::map<std::string, int> Play_on(Program& program, int limit, const std::function<bool()>& stop = {}) {
    std::map<std::string, int> answered;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        const std::string what = Answer(w, program.services().Computer_to_play());
        if (!what.empty()) ++answered[what];
    });
    answerer.start(4);
    int turns = 0;
    auto before = program.turns()->on_turn_played;
    program.turns()->on_turn_played = [&] {
        ++turns;
        if (before) before();
    };
    BoardWindow* board = program.board();
    const Game& g = program.engine().game;
    while (!program.menu()->isVisible() && turns < limit) {
        const bool between = !QApplication::activeModalWidget() && board->isVisible() && g.AwaitingTurn && !g.TurnRunning;
        if (between && !program.services().Computer_to_play()) {
            if (stop && stop()) break;
            QTest::keyClick(board, Qt::Key_Space);
        } else {
            QTest::qWait(5);
        }
    }
    program.turns()->on_turn_played = before;
    return answered;
}

// The saved game that `vellmark-sim replay` ends in when it plays `journal`.
QByteArray Replayed(const QString& journal, const QString& out) {
    QProcess sim;
    sim.start(QStringLiteral(VELLMARK_SIM), {QStringLiteral("replay"), journal, QStringLiteral("--save"), out});
    if (!sim.waitForFinished(120000) || sim.exitCode() != 0) {
        qWarning("vellmark-sim replay: %s", sim.readAllStandardError().constData());
        return {};
    }
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The one journal of an untitled game in `folder`.
QString Only_journal(const QString& folder) {
    const QStringList found = QDir(folder).entryList({QStringLiteral("game-*.vmr")}, QDir::Files);
    return found.size() == 1 ? QDir(folder).filePath(found.front()) : QString();
}

QByteArray Saved_text(const Game& g) { return QByteArray::fromStdString(Write_saved_game(g)); }

}  // namespace

class MixedGameTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void two_persons_and_two_computers_play_through_the_windows() {
        // VELLMARK_GAME_SEED plays another game the same way.
        Program::Config config = Config_in(dir_, qEnvironmentVariableIsSet("VELLMARK_GAME_SEED")
                                                     ? qEnvironmentVariable("VELLMARK_GAME_SEED").toULongLong()
                                                     : Seed);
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

        // The game's journal, played again without a window, ends in the same saved game.
        const QString journal = Only_journal(config.journal_folder);
        QVERIFY(!journal.isEmpty());
        QCOMPARE(Replayed(journal, dir_.filePath(QStringLiteral("replayed.sav"))), Saved_text(g));
    }

    void a_timed_game_ended_by_the_clock_replays() {
        QTemporaryDir dir;
        Program program(Config_in(dir, 5));
        program.Start();
        Engine& e = program.engine();
        GameTypeSetup type;
        type.selection = 3;
        type.minutes_text = "10";
        QVERIFY(Seat_players(e, "PC", type));
        program.Show_board(false);
        std::map<std::string, int> answered = Play_on(program, 2000);
        QVERIFY(program.menu()->isVisible());
        QCOMPARE(answered["winner"], 1);
        QVERIFY(e.game.TimeUp);  // the clock ended it

        const QString journal = Only_journal(Config_in(dir, 5).journal_folder);
        QFile file(journal);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(" 0 clock "));
        QCOMPARE(Replayed(journal, dir.filePath(QStringLiteral("replayed.sav"))), Saved_text(e.game));
    }

    void a_game_saved_closed_opened_and_finished_replays() {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("game.sav"));
        GameTypeSetup type;
        type.selection = 2;
        type.amount_text = "100000000";
        {
            Program program(Config_in(dir, 3));
            program.Start();
            QVERIFY(Seat_players(program.engine(), "PC", type));
            program.Show_board(false);
            int turns = 0;
            program.turns()->on_turn_played = [&] { ++turns; };
            Play_on(program, 1000, [&] { return turns >= 30; });
            QVERIFY(!program.menu()->isVisible());
            program.files().choose_save = [&](QWidget*, const QString&) { return saved; };
            program.Save_game_as();
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("game.vmr"))));  // the journal follows the game
            QVERIFY(Only_journal(Config_in(dir, 3).journal_folder).isEmpty());
            program.End_program();
        }
        Program program(Config_in(dir, 4));
        program.Start();
        program.files().choose_open = [&](QWidget*, const QString&) { return saved; };
        program.Menu_open_game();
        QVERIFY(program.board()->isVisible());
        Play_on(program, 1000);
        QVERIFY(program.menu()->isVisible());

        QFile file(dir.filePath(QStringLiteral("game.vmr")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("\nG ") && text.contains("\nR "));  // saved there, opened again there
        QCOMPARE(Replayed(file.fileName(), dir.filePath(QStringLiteral("replayed.sav"))), Saved_text(program.engine().game));
    }
};

QTEST_MAIN(MixedGameTest)
#include "mixed_game_test.moc"
