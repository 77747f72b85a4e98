// A program that joins a network game: it greets the host, answers its
// challenge with the password's proof, waits in the lobby, and then plays the
// game in step with the host.
//
// Its engine applies only the host's order: the inputs of its own windows go
// to the host (the session's door forwards them) and come back in that
// order. After every turn it compares its signature with the host's; on a
// difference it writes a report (its saved game and journal), tells the host
// and takes over the host's game when it comes, dropping what came between.
// When the host goes (or goes silent: nothing heard from it, not even the
// keep-alive, for the silence time), it finishes the turn it is in (a question still open
// takes the dialog's plain answer) and saves the game with its journal, so
// any of the players can host it again.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/input.h"
#include "journal/journal_file.h"
#include "net/connection.h"
#include "net/lockstep_table.h"
#include "net/password.h"
#include "net/protocol.h"

namespace vm {
struct Engine;
class Session;
class SeededRandom;
}  // namespace vm

namespace vm::net {

struct PeerConfig {
    QString host;              // address or name
    quint16 port = 0;
    std::string name;          // the player's name (1..14 characters)
    QString password;          // forgotten once the proof is sent
    std::filesystem::path report_dir = ".";  // desync reports, the game saved when the host goes,
                                             // and the seat's token (NAME-seat.token) for coming back
    int silence_ms = 10000;    // a host not heard from for this long has gone (net/connection.h)
};

class Peer : public QObject, public AnswerRoute {
public:
    // `random` is the engine's random source.
    Peer(Engine& e, SeededRandom& random, Table& shown, PeerConfig config);
    ~Peer() override;

    // Connects to the host (the answer comes through the callbacks).
    void Connect();
    LockstepTable& table() { return table_; }
    int seat() const { return seat_; }
    bool joined() const { return seat_ != 0; }
    bool started() const { return session_ != nullptr; }
    bool ended() const { return ended_; }
    bool host_gone() const { return orphaned_; }
    const std::vector<LobbySeat>& lobby() const { return lobby_; }
    void Ready(bool ready);
    // A chat line (at most 200 bytes; the host limits the rate).
    void Chat(const std::string& text);
    // Says goodbye and closes.
    void Leave();

    // ---- what the program around it learns ----
    std::function<void(const std::string&)> on_log;
    // Refused by the host, or the connection failed before joining.
    std::function<void(const std::string&)> on_refused;
    std::function<void()> on_joined;
    std::function<void(const std::vector<LobbySeat>&)> on_lobby;
    std::function<void(const std::string& from, const std::string& text)> on_chat;
    std::function<void(NoticeKind, const std::string&)> on_notice;
    // The game starts: the program sets up its session over table(), the
    // engine already in the host's state, and returns it.
    std::function<Session*()> on_start;
    // The game was taken over from the host (start, resync, return).
    std::function<void(SyncReason)> on_synced;
    // Between inputs with nothing of the host's order waiting.
    std::function<void()> on_idle;
    // This game parted from the host's: the report's saved game.
    std::function<void(const std::filesystem::path&)> on_desync;
    // The host has gone: the saved game and the message for the player.
    std::function<void(const std::filesystem::path&, const std::string&)> on_host_gone;
    // The game has ended normally.
    std::function<void()> on_game_over;
    // The connection to the host was lost and this program is coming back
    // (true), or has come back or given up (false).
    std::function<void(bool)> on_reconnecting;

    std::uint64_t bytes_received() const;
    std::uint64_t bytes_sent() const;
    int desyncs() const { return desyncs_; }
    int resyncs() const { return resyncs_; }

    // ---- AnswerRoute ----
    bool Asks_here(InputKind kind, int seat) override;
    bool Await(InputKind kind, int seat, const Input* mine, Input& out) override;
    void Game_ended() override { ended_ = true; }
    HandOver Shown(int seat, HandOver how) override {
        return how == HandOver::Person && seat == seat_ ? how : HandOver::HeldAtTimeUp;
    }

    // Applies what the host has ordered, as far as the game can take it now.
    void Pump();

private:
    struct Item {
        Message m;
        bool closed = false;  // the connection closed here
    };
    void Received(const Message& m);
    void Closed();
    void Take_sync(const Message& m);
    void Desync(const std::string& why);
    bool Forward(const Input& in);
    void Send(const Message& m);
    void Host_gone();
    void Reconnect();
    int Reconnect_window_ms() const;
    std::filesystem::path Token_file() const;
    void Say(const std::string& line);
    void Schedule_pump();
    // The game's session while it is the engine's (the program may end it
    // before this peer goes).
    Session* Live();

    Engine& e_;
    SeededRandom& random_;
    PeerConfig config_;
    LockstepTable table_;
    std::unique_ptr<Connection> conn_;
    Session* session_ = nullptr;
    int seat_ = 0;
    std::vector<LobbySeat> lobby_;
    std::deque<Item> stream_;
    std::map<std::int64_t, std::uint64_t> signatures_;  // by turn
    std::optional<Message> question_;  // the host waits for this program's answer
    bool pumping_ = false;
    bool pump_scheduled_ = false;
    bool desynced_ = false;
    bool orphaned_ = false;
    bool gone_reported_ = false;
    bool ended_ = false;
    bool over_reported_ = false;
    bool refused_ = false;
    bool silent_ = false;  // the host went silent
    bool leaving_ = false;
    bool conn_counted_ = false;   // the connection's figures are in closed_received_/closed_sent_
    bool reconnecting_ = false;   // the connection was lost in the game: coming back
    bool awaiting_sync_ = false;  // back: the host's game comes, this turn's is dropped
    QElapsedTimer lost_;
    bool hashed_ = false;         // a challenge was answered: the salt and the hash are kept
    Salt salt_{};
    QByteArray password_hash_;
    int desyncs_ = 0;
    int resyncs_ = 0;
    std::uint64_t closed_received_ = 0, closed_sent_ = 0;
};

}  // namespace vm::net
