#include "tools/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "app/game_journal.h"
#include "app/program.h"
#include "app/qt_table.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/panels.h"
#include "board/quit_dialog.h"
#include "board/ticker.h"
#include "desks/desk_window.h"
#include "desks/desks.h"
#include "desks/stock_desk_window.h"
#include "desks/stock_trade.h"
#include "market/rates_step.h"
#include "market/stock_market.h"
#include "menu/credits_window.h"
#include "menu/game_type_dialog.h"
#include "menu/main_menu.h"
#include "menu/players_dialog.h"
#include "records/dividend_dialog.h"
#include "records/hall_of_fame.h"
#include "records/hall_of_fame_window.h"
#include "records/message_window.h"
#include "squares/buildings.h"
#include "squares/sites.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "tools/help_pictures.h"
#include "turn/turn.h"

namespace vm::gui {

namespace {

void Settle(int ms = 60) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Nobody sits at the screen while the pictures are taken: every modal window
// that opens without the run showing it itself (a dividend, a message of the
// market's play, anything a rule asks) is answered at once with Return, as
// a person would, and closed if it still stands a moment later.
class Unattended {
public:
    Unattended() {
        timer_.setInterval(LookMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    // A window the run shows for its picture: left alone.
    void Own(QWidget* w) { own_.push_back(w); }

private:
    static constexpr int LookMs = 20;
    static constexpr int CloseAfterLooks = 25;

    void Look() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        for (const QPointer<QWidget>& own : own_)
            if (own == w) return;
        if (answered_ != w) {
            answered_ = w;
            looks_ = 0;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &press);
            QCoreApplication::sendEvent(w, &release);
            return;
        }
        if (++looks_ < CloseAfterLooks) return;
        looks_ = 0;
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
        else w->close();
    }

    QTimer timer_;
    std::vector<QPointer<QWidget>> own_;
    QPointer<QWidget> answered_;
    int looks_ = 0;
};

Unattended* unattended = nullptr;

bool Save(QWidget* w, const QString& dir, const QString& name) {
    if (unattended) unattended->Own(w);
    w->show();
    Settle();
    return w->grab().save(QDir(dir).filePath(name));
}

// The screen's available area as it shows now with `windows` standing on it,
// each drawn where it stands, the last in front.
QImage Screen_picture(const std::vector<QWidget*>& windows) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    QImage picture((QSizeF(area.size()) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(58, 74, 92));  // the desktop
    QPainter p(&picture);
    p.translate(-area.topLeft());
    for (QWidget* w : windows) {
        if (!w || !w->isVisible()) continue;
        p.save();
        if (!w->mask().isEmpty()) p.setClipRegion(w->mask().translated(w->pos()));
        p.drawPixmap(w->pos(), w->grab());
        p.restore();
    }
    return picture;
}

// A game in play for the picture: 120 turns of the market, a few sites bought
// and built on through the engine's own rules, the tokens spread over the board.
void Play_a_while(Program& program) {
    Engine& e = program.engine();
    Game& g = e.game;
    Genomför_affär(e, 1, 10, OrderType::Buy, Money(20000));
    Genomför_affär(e, 2, 21, OrderType::Buy, Money(9000));
    Genomför_affär(e, 3, 26, OrderType::Buy, Money(12000));
    for (int turn = 0; turn < 120; ++turn) {
        const int seat = g.CurrentPlayer;
        Record_net_worth(g, seat);
        g.RateSlot = static_cast<std::int16_t>((g.RateSlot + 1) % RateSlots);
        Update_stock_market(e);
        Change_rates_and_indices(e);
        Recompute_net_worth(g);
        Overwrite_next_net_worth(g, seat);
        g.CurrentPlayer = Next_seat(g);
    }
    Buy_site(e, 1, 1, g.CompanyName[1]);
    Buy_site(e, 1, 2, g.CompanyName[2]);
    Buy_site(e, 1, 3, g.CompanyName[3]);
    Buy_site(e, 2, 5, g.CompanyName[5]);
    Buy_site(e, 2, 8, g.CompanyName[8]);
    Buy_site(e, 3, 11, g.CompanyName[11]);
    for (int c = 1; c <= 3; ++c)
        for (int k = 0; k < 3; ++k) Buy_infrastructure(e, 1, c, k);
    Buy_building(e, 1, 1, 0);
    Buy_building(e, 1, 1, 0);
    Buy_building(e, 1, 2, 2);
    Buy_main_building(e, 1, 2, 1);
    Recompute_net_worth(g);
    for (int s = 1; s <= g.LastSeat; ++s) Overwrite_next_net_worth(g, s);
    const int squares[5] = {0, 7, 19, 10, 31};
    for (int s = 1; s <= g.LastSeat; ++s) g.PlayerSquare[s] = static_cast<std::int16_t>(squares[s]);
    g.PrisonTurns[3] = 2;  // one player sits in prison: the sign and the marker show
    g.Mayor = 2;
    g.CurrentPlayer = 1;
}

int Take_pictures(Program& program, const QString& dir) {
    int written = 0;
    Services& services = program.services();
    written += Save(program.menu(), dir, QStringLiteral("menu.png"));

    {
        PlayersDialog players(services, program.menu());
        written += Save(&players, dir, QStringLiteral("players-dialog.png"));
        players.Type_name(0, QStringLiteral("Alice"));
        players.Accept();  // writes the seats
        players.hide();
    }
    {
        GameTypeDialog type(services, program.menu());
        written += Save(&type, dir, QStringLiteral("game-type-dialog.png"));
        type.Accept();
        type.hide();
    }
    program.Show_board(false);
    // The game is arranged by hand below, not played: it keeps no journal.
    program.journal().Discard();
    BoardWindow* board = program.board();
    // No timer of the board acts while the pictures are taken: no turn, no
    // clock; the ticker stands where the run puts it.
    board->Stop_timers();
    board->resize(1280, 800);
    board->ticker()->Advance(300);
    Settle(400);
    written += board->grab().save(QDir(dir).filePath(QStringLiteral("board-new-game.png")));

    Play_a_while(program);
    board->Refresh_board();
    board->Show_player_money();
    board->Show_top_movers();
    board->Show_net_worth_chart();
    board->Set_dice_marker(program.engine().game.CurrentPlayer);
    board->Show_mayor_hat(2);
    board->seat_panel(1)->setFocus();
    board->ticker()->Advance(900);
    Settle(300);
    written += board->grab().save(QDir(dir).filePath(QStringLiteral("board-in-play.png")));
    board->resize(1920, 1200);
    Settle(400);
    written += board->grab().save(QDir(dir).filePath(QStringLiteral("board-large.png")));
    {
        // Close-ups of the board's corners, to look at the small print.
        QWidget* picture = board->picture();
        const int w = picture->width(), h = picture->height();
        written += picture->grab(QRect(0, h / 2, w / 2, h / 2)).save(QDir(dir).filePath(QStringLiteral("detail-bottom-left.png")));
        written += picture->grab(QRect(w / 2, 0, w / 2, h / 2)).save(QDir(dir).filePath(QStringLiteral("detail-top-right.png")));
    }
    // The whole screen as a player sees it: the board as it opens on this
    // screen, with the stock market desk beside it and a company's
    // information opened by a click on its site.
    board->Size_to_screen();
    Settle(300);
    written += Screen_picture({board}).save(QDir(dir).filePath(QStringLiteral("screen-board.png")));
    Open_stock_desk(program, 10);
    Settle(400);
    written += Screen_picture({board, DeskWindow::Open_one<StockDeskWindow>()}).save(QDir(dir).filePath(QStringLiteral("screen.png")));
    program.table().Close_windows(false);
    board->resize(1280, 800);
    Settle(100);

    {
        MessageWindow message(services, QStringLiteral("You are in prison and must skip\nthis turn.\n\nYou will be free the next turn!"),
                              QStringLiteral("Prison"), board);
        written += Save(&message, dir, QStringLiteral("message-window.png"));
        message.hide();
    }
    {
        DividendNotice notice;
        notice.heading = "Brightwater Laundry Co. (1) has decided to offer a share dividend! Each shareholder is offered $3 per share.";
        notice.lines[1] = "Alice is offered: $3,000";
        notice.lines[2] = "Barry Broker is offered: $1,200";
        DividendDialog dividend(services, notice, board);
        written += Save(&dividend, dir, QStringLiteral("dividend-dialog.png"));
        dividend.hide();
    }
    {
        HallOfFameWindow hof(services, Hall_of_fame_list(Read_hall_of_fame(program.settings())), board);
        written += Save(&hof, dir, QStringLiteral("hall-of-fame.png"));
        hof.hide();
    }
    {
        CreditsWindow credits(services, board);
        written += Save(&credits, dir, QStringLiteral("credits.png"));
        credits.hide();
    }
    {
        AboutWindow about(services, program.sound_device(), board);
        written += Save(&about, dir, QStringLiteral("about.png"));
        about.hide();
    }
    {
        QuitDialog quit(services, CloseDialogKind::Quit, board);
        written += Save(&quit, dir, QStringLiteral("quit-dialog.png"));
        quit.hide();
    }
    {
        std::unique_ptr<QMenu> prefs(board->Build_menu(1));
        if (unattended) unattended->Own(prefs.get());
        prefs->popup(board->mapToGlobal(QPoint(90, 30)));
        Settle(200);
        written += prefs->grab().save(QDir(dir).filePath(QStringLiteral("menu-preferences.png")));
        prefs->hide();
    }
    Take_help_pictures(program, dir);
    return written;
}

}  // namespace

int Take_screenshots(Program& program, const QString& dir) {
    QDir().mkpath(dir);
    Unattended guard;
    unattended = &guard;
    const int written = Take_pictures(program, dir);
    unattended = nullptr;
    return written;
}

void Show_default_board(Program& program) {
    Engine& e = program.engine();
    PlayersSetup players;
    Set_default_values(players, *e.random);
    Edit_name(players, 0, "Player");
    Accept_players(e, players);
    Accept_game_type(e, GameTypeSetup{});
    program.Show_board(false);
}

}  // namespace vm::gui
