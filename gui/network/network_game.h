// A network game in the window program: hosting one (the game set up with the
// usual two dialogs, each person's seat at this computer or remote) or
// joining one, the lobby, the chat, and the game on the board in step with
// the others (net/host.h, net/peer.h).
//
// While it lasts, the engine's table is the lockstep table in front of the
// window's own; it goes back when the network game ends.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/host.h"
#include "network/board_chat.h"
#include "net/lan.h"
#include "net/peer.h"

namespace vm::gui {

class Program;

class NetworkGame : public QObject {
public:
    enum class Role { None, Host, Peer };

    explicit NetworkGame(Program& program);
    ~NetworkGame() override;

    Role role() const { return role_; }
    bool started() const;
    bool ended() const { return ended_; }

    // ---- hosting ----
    // The seats of the game in the engine (set up by the two dialogs):
    // persons stay at this computer unless `remote` marks their seat.
    // `opened`: the game was opened from a saved game, whose journal it
    // continues. Listens on `address` and `port`; "" or why it cannot.
    std::string Host(const QHostAddress& address, quint16 port, const QString& password, const std::array<bool, 5>& remote,
                     bool opened = false, bool announce = true);
    quint16 port() const;
    bool Can_start() const;
    // The board shows and every peer gets the game.
    void Start();

    // ---- joining ----
    void Join(const QString& address, quint16 port, const std::string& name, const QString& password);
    void Ready(bool ready);
    int seat() const;

    // ---- both ----
    std::vector<net::LobbySeat> Lobby() const;
    void Chat(const QString& text);
    // Leaves (a peer) or closes (the host) the network game; the program
    // goes back to the main menu when a game was on the board.
    void Leave();
    // The newest lines (at most KeptLines), and how many there have been.
    static constexpr int KeptLines = 500;
    const QStringList& lines() const { return lines_; }
    qint64 lines_added() const { return lines_added_; }
    // Lobby, lines or state changed.
    std::function<void()> on_change;

    // The board is being shown for a game that is not this one: the
    // window's own table is put back first.
    void Release_table();
    bool showing() const { return showing_; }

    // The chat under the board's log while this game is on the board.
    BoardChat* board_chat() const { return board_chat_; }

    net::Host* host() const { return host_.get(); }
    net::Peer* peer() const { return peer_.get(); }

private:
    void Line(const QString& line);
    void Chat_line(const std::string& from, const std::string& text);
    void Notice(const std::string& text);
    void Show_chat();
    void Hide_chat();
    void Changed();
    void Redraw_board();
    void Restore_table();

    Program& program_;
    Role role_ = Role::None;
    std::unique_ptr<net::Host> host_;
    std::unique_ptr<net::Peer> peer_;
    std::unique_ptr<net::LanAnnouncer> announcer_;
    QPointer<BoardChat> board_chat_;
    QStringList lines_;
    qint64 lines_added_ = 0;
    std::string my_name_ = "Host";
    bool ended_ = false;
    bool table_set_ = false;
    // The game's session has been made over the network table: once it has
    // gone, the window's own table comes back (not before, in the lobby).
    bool played_ = false;
    bool showing_ = false;  // this network game is showing the board
    bool opened_ = false;   // the hosted game was opened from a saved game
};

}  // namespace vm::gui
