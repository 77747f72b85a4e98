// The host of a network game: it listens for the programs that join, keeps
// the lobby, and orders the game.
//
// The host runs the game like any program (its session journals it) and is
// its one authority: every input its session takes, through the door or as
// an answer, goes to every peer with its point, in that order, and after
// every turn the state's signature follows. A peer's input is taken only
// from the program holding that seat, only kinds a person sends (the turn
// button, desk deals, answers), and only where the game allows it (the
// session's door); anything else is refused with a notice to that peer and
// a line in the host's log, and changes nothing. The clock, the quit flow,
// computer turns and who plays a seat are the host's own.
//
// Faults: a peer whose signature differs is sent the host's state and
// journal at the next point between inputs; a person whose program drops
// (or goes silent: nothing heard from it, not even the keep-alive, for the
// silence time) keeps the seat for the time-out (20 s from when it was last
// heard), then the computer player takes it
// (announced in every log); coming back with the same name (and the
// password) takes the game over again and the seat back.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/input.h"
#include "net/connection.h"
#include "net/lockstep_table.h"
#include "net/password.h"
#include "net/protocol.h"

class QTcpServer;

namespace vm {
struct Engine;
class Session;
}  // namespace vm

namespace vm::net {

struct HostConfig {
    QHostAddress address = QHostAddress::Any;
    quint16 port = 0;          // 0: any free port (port() tells which)
    QString password;          // empty: none; the host keeps only its salted hash
    std::string game_name = "Vellmark II";
    int drop_ms = 20000;       // a dropped person's seat goes to the computer after this
    int silence_ms = 10000;    // a program not heard from for this long has dropped
                               // (net/connection.h; its drop counts from when it was last heard)
    int computer_ms = -1;      // >= 0: the host presses a computer seat's turn after this
                               // (without a window); -1: the board's own timer does
    int clock_ms = -1;         // >= 0: a timed game's clock ticks at this interval (without a window)
    bool auto_start = false;   // start once every remote seat is taken and ready
    int chat_lines = 5;        // a program may send this many chat lines ...
    int chat_window_ms = 10000;  // ... in this time
    int greeting_ms = 5000;    // a connection that has not joined by then is closed
};

struct HostSeat {
    SeatKind kind = SeatKind::None;
    std::string name;  // the seat's player name in the game
};

class Host : public QObject, public AnswerRoute {
public:
    Host(Engine& e, Table& shown, HostConfig config);
    ~Host() override;

    // Starts listening; "" or why it cannot.
    std::string Listen();
    quint16 port() const;
    // The seats as the game was set up (index 1..4).
    void Set_seats(const std::array<HostSeat, 5>& seats);
    // The table to put in the engine before its session is made.
    LockstepTable& table() { return table_; }
    // The game's session (made over that table): the host's order follows it.
    void Attach(Session& session);

    std::vector<LobbySeat> Lobby() const;
    // Every remote seat is taken and its program ready.
    bool Can_start() const;
    // Sends every peer the game's start. False when not every seat is there.
    bool Start();
    bool started() const { return started_; }
    // The host's person writes in the chat.
    void Chat(const std::string& from, const std::string& text);
    // The host's person hands a dropped player's seat to the next newcomer
    // (any name not like another's); false when the seat is not dropped.
    bool Hand_seat(int seat);
    // Says goodbye to every peer and stops listening.
    void Shut_down(const std::string& reason);

    // Lines of the host's log (joins, refusals, drops, desyncs; no secrets).
    std::function<void(const std::string&)> on_log;
    // The lobby has changed.
    std::function<void()> on_lobby;
    // A chat line from anyone (the host's own included).
    std::function<void(const std::string& from, const std::string& text)> on_chat;
    // An announcement made to every player (one has left, one is back).
    std::function<void(const std::string& text)> on_notice;
    // The game has ended and every peer has been told.
    std::function<void()> on_game_over;

    // Figures: bytes sent to peers, and frames.
    std::uint64_t bytes_sent() const;
    std::uint64_t frames_sent() const;
    // Bytes of the whole games sent (starts, resyncs, returns).
    std::uint64_t sync_bytes() const { return sync_bytes_; }
    // Desyncs the players reported, and the games sent to a player again
    // (after a desync or on coming back).
    int desyncs() const { return desyncs_; }
    int resyncs() const { return resyncs_; }
    int peers() const;

    // ---- AnswerRoute ----
    bool Asks_here(InputKind kind, int seat) override;
    bool Await(InputKind kind, int seat, const Input* mine, Input& out) override;
    void Handed_over(int seat, HandOver how) override;
    HandOver Shown(int seat, HandOver how) override;
    void Game_ended() override;
    bool Orders() const override { return true; }
    int Persons_here() const override;

    // Runs what waits for a point between inputs (peers' inputs, syncs,
    // seats changing hands); called by the host's own timer too.
    void Pump();

private:
    using Clock = std::chrono::steady_clock;
    enum class Stage { Greeting, Challenged, Joined };
    struct Client {
        int id = 0;
        std::unique_ptr<Connection> conn;
        Stage stage = Stage::Greeting;
        Nonce nonce{};
        std::string name;
        int seat = 0;
        bool ready = false;
        bool synced = false;      // has the game (Ordered messages follow)
        std::optional<SyncReason> sync_wanted;
        std::deque<Clock::time_point> chat_times;
        std::deque<Clock::time_point> refused_chat_times, ready_times, desync_times;
        QString ip;               // the address without the port
        std::uint64_t sent_before = 0;
        qint64 silent_ms = -1;    // went silent: how long it had not been heard
    };
    struct SeatState {
        HostSeat setup;
        int client = 0;        // the holder's client id, 0 none
        std::string holder;    // the holder's name (kept while away)
        bool away = false;
        Clock::time_point away_since{};
        bool computer_plays = false;  // handed to the computer after a drop
        bool give_back = false;       // handed back once its holder has the game
        Nonce token{};                // the holder's secret (Welcome): coming back takes it
        bool handed = false;          // the host's person gave the seat to whoever joins next
        // Answers that came before the host's game asked them (the peer's
        // game can be ahead of the host's in a turn), in their order.
        std::deque<Input> early;
    };

    void Accept();
    // Whether `times` already holds `most` moments within `window`; else it
    // takes now.
    static bool Too_often(std::deque<Clock::time_point>& times, int most, std::chrono::milliseconds window);
    // Closes a seated player's connection that floods the host.
    void Cut_off(Client& c, const std::string& why);
    void Received(int id, const Message& m);
    void Lost(int id, const std::string& why);
    void Greet(Client& c, const Message& m);
    void Join(Client& c, const Message& m);
    void Take_input(Client& c, const Input& in);
    void Refuse(Client& c, const std::string& what);
    void Say(const std::string& line);
    void Notice_all(const std::string& text);
    void Broadcast(const Message& m);
    void Send_sync(Client& c, SyncReason reason);
    void Lobby_changed();
    bool Due_seat_changes();
    void Computer_due();
    Client* Find(int id);
    Client* Holder(int seat);
    bool Session_idle();
    // The game's session while it is the engine's.
    Session* Live();
    void Schedule_pump();

    Engine& e_;
    HostConfig config_;
    LockstepTable table_;
    Session* session_ = nullptr;
    QTcpServer* server_ = nullptr;
    std::map<int, std::unique_ptr<Client>> clients_;
    int next_id_ = 1;
    std::array<SeatState, 5> seats_{};
    Salt salt_{};
    // Wrong passwords by address: joins from there wait out a growing pause.
    struct Failures {
        int count = 0;
        Clock::time_point until{};
    };
    std::map<QString, Failures> failures_;
    QByteArray password_hash_;
    bool started_ = false;
    bool ended_ = false;
    bool pumping_ = false;
    bool pump_scheduled_ = false;
    // Door inputs of peers, in the order they came.
    struct Pending {
        int client;
        Input input;
    };
    std::deque<Pending> inbox_;
    // The answer the game waits for from a peer, and the one that came.
    std::optional<std::pair<InputKind, int>> awaited_;
    std::optional<Input> answer_;
    bool abandoned_ = false;  // the seat's game parted: its answer will not come
    QTimer tick_;
    QTimer computer_timer_;
    QTimer clock_timer_;
    std::uint64_t closed_bytes_ = 0, closed_frames_ = 0, sync_bytes_ = 0;
    int desyncs_ = 0, resyncs_ = 0;
};

}  // namespace vm::net
