/*
 * Runs one network game as either host or peer. Host and Join both refuse once role_ is set,
 * create the net::Host or net::Peer, and point the engine's table at that object's table, which
 * table_set_ records. Callbacks from the network object feed a capped list of log lines, the board
 * chat and on_change. Start on the host, or the peer's on_start callback, shows the board, takes
 * up the session and puts the chat under the log. A 200 ms timer puts the program's own table back
 * once a played game's session has gone; Leave, Release_table and the destructor undo the rest.
 */
#include "network/network_game.h"

#include <QNetworkInterface>
#include <QTimer>

#include "app/game_journal.h"
#include "app/program.h"
#include "app/qt_table.h"
#include "app/time_scale.h"
#include "board/board_window.h"
#include "board/log_view.h"
#include "core/format.h"
#include "engine.h"
#include "journal/session.h"
#include "network/board_chat.h"
#include "records/message_window.h"

namespace vm::gui {

NetworkGame::NetworkGame(Program& program) : program_(program) {
    // The window's own table comes back once the game's session has gone.
    auto* restore = new QTimer(this);
    restore->setInterval(200);
    QObject::connect(restore, &QTimer::timeout, this, [this] {
        // The table is restored only when one was swapped in, a game was actually played, no
        // session remains, and no board is being shown at that moment.
        if (table_set_ && played_ && !program_.engine().session && !showing_) Restore_table();
    });
    restore->start();
}

NetworkGame::~NetworkGame() {
    // Teardown order: the chat leaves the board, the host tells its players it has closed, the
    // peer leaves, and the program's table is restored.
    Hide_chat();
    if (host_) host_->Shut_down("The host has closed the game.");
    if (peer_) peer_->Leave();
    Restore_table();
}

void NetworkGame::Restore_table() {
    if (!table_set_) return;
    // The flag is cleared first, so later calls return at once.
    table_set_ = false;
    program_.engine().table = &program_.table();
}

void NetworkGame::Release_table() {
    Hide_chat();  // another game on the board: no chat there
    // The table is restored now only if no session still uses it; otherwise the timer restores it
    // once the session is gone.
    if (table_set_ && !program_.engine().session) Restore_table();
}

bool NetworkGame::started() const {
    if (host_) return host_->started();
    if (peer_) return peer_->started();
    return false;
}

namespace {

// Each line, and each name and text in a chat line, keeps its own writing
// direction: a right-to-left name turns nothing around it.
QString Isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

}  // namespace

void NetworkGame::Line(const QString& line) {
    // Every stored line is wrapped in its own direction isolate. A chat line arrives with its name
    // and text already isolated, so those sit nested inside the line's isolate.
    lines_.append(Isolated(line));
    ++lines_added_;
    while (lines_.size() > KeptLines) lines_.removeFirst();
    Changed();
}

void NetworkGame::Chat_line(const std::string& from, const std::string& text) {
    const QString who = QString::fromStdString(from), line = QString::fromStdString(text);
    if (board_chat_) board_chat_->Add_line(who, line);
    // A chat line goes to the board chat only while one exists, but it is always added to lines_.
    Line(Isolated(who) + QStringLiteral(": ") + Isolated(line));
}

void NetworkGame::Notice(const std::string& text) {
    // Notices go only to the board chat and are dropped while there is none.
    if (board_chat_) board_chat_->Add_notice(QString::fromStdString(text));
}

void NetworkGame::Show_chat() {
    BoardWindow* b = program_.board();
    if (!b) return;
    // The chat is created once, as a child of the board, and reused on later calls.
    if (!board_chat_) {
        board_chat_ = new BoardChat(b);
        board_chat_->on_send = [this](const QString& line) { Chat(line); };
    }
    b->Set_under_log(board_chat_, BoardChat::DesignHeight);
}

void NetworkGame::Hide_chat() {
    if (!board_chat_) return;
    // The board's under-log slot is cleared only while it still holds this chat; the chat is
    // deleted either way.
    if (BoardWindow* b = program_.board(); b && b->under_log() == board_chat_) b->Set_under_log(nullptr, 0);
    delete board_chat_.data();
}

void NetworkGame::Changed() {
    if (on_change) on_change();
}

std::vector<net::LobbySeat> NetworkGame::Lobby() const {
    if (host_) return host_->Lobby();
    if (peer_) return peer_->lobby();
    return {};
}

quint16 NetworkGame::port() const { return host_ ? host_->port() : 0; }

// Only a host that has not yet started can start, and only when the host itself allows it.
bool NetworkGame::Can_start() const { return host_ && !host_->started() && host_->Can_start(); }

int NetworkGame::seat() const { return peer_ ? peer_->seat() : 0; }

// ---- hosting ----

std::string NetworkGame::Host(const QHostAddress& address, quint16 port, const QString& password,
                              const std::array<bool, 5>& remote, bool opened, bool announce) {
    if (role_ != Role::None) return "a network game is open already";
    Engine& e = program_.engine();
    const Game& g = e.game;
    std::array<net::HostSeat, 5> seats{};
    bool any_remote = false;
    // Seats run from 1 to the smaller of LastSeat and Seats; seats that are Out keep the array's
    // default entry.
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s) {
        if (g.PlayerKind[s] == Out) continue;
        const bool person = g.PlayerKind[s] == Person;
        // Only a person's seat can be remote; remote is indexed by seat number, so its slot 0 is
        // not read.
        const bool away = person && remote[static_cast<std::size_t>(s)];
        any_remote = any_remote || away;
        seats[static_cast<std::size_t>(s)] = {away ? net::SeatKind::RemotePerson
                                                   : person ? net::SeatKind::LocalPerson : net::SeatKind::Computer,
                                              Trim(g.PlayerName[s])};
        // While my_name_ is still "Host", the first local person's trimmed name becomes the host's
        // chat name; later local seats leave it as it is.
        if (person && !away && my_name_ == "Host") my_name_ = Trim(g.PlayerName[s]);
    }
    // Refused before anything is created, so role_ and the table stay as they were.
    if (!any_remote) return "Mark at least one person's seat as a remote player.";
    net::HostConfig config;
    config.address = address;
    config.port = port;
    config.password = password;
    // The game is called "Vellmark II" when no local person named the host; otherwise it is the
    // possessive of that name followed by " game".
    config.game_name = my_name_ == "Host" ? "Vellmark II" : Possessive(my_name_) + " game";
    // The drop time starts from 20000 ms, while silence_ms starts from its config default; both
    // are passed through the program's time scale.
    config.drop_ms = Scaled_ms(20000);
    config.silence_ms = Scaled_ms(config.silence_ms);
    host_ = std::make_unique<net::Host>(e, program_.table(), config);
    host_->on_log = [this](const std::string& line) { Line(QString::fromStdString(line)); };
    host_->on_lobby = [this] { Changed(); };
    host_->on_chat = [this](const std::string& from, const std::string& text) { Chat_line(from, text); };
    host_->on_notice = [this](const std::string& text) { Notice(text); };
    host_->on_game_over = [this] {
        ended_ = true;
        Line(QStringLiteral("The game has ended."));
        host_->Shut_down("The game has ended.");
    };
    // Listen returns an empty string on success. On failure the host is discarded and the reason
    // returned, with role_ still None and the table untouched.
    if (std::string why = host_->Listen(); !why.empty()) {
        host_.reset();
        return why;
    }
    host_->Set_seats(seats);
    // The engine's table is swapped only after Listen has succeeded.
    e.table = &host_->table();
    table_set_ = true;
    role_ = Role::Host;
    opened_ = opened;
    const ProgramConfig& pc = program_.config();
    // Announced on the local network only when the host chose so.
    if (announce)
        announcer_ = std::make_unique<net::LanAnnouncer>(
            host_->port(), config.game_name,
            pc.lan_target.isEmpty() ? QHostAddress(QHostAddress::Broadcast) : QHostAddress(pc.lan_target),
            pc.lan_port ? pc.lan_port : net::LanPort);
    QStringList here;
    // A specific listening address is shown as it is; a wildcard address lists every non-loopback
    // IPv4 address of this computer instead.
    if (address != QHostAddress(QHostAddress::Any) && address != QHostAddress(QHostAddress::AnyIPv4) &&
        address != QHostAddress(QHostAddress::AnyIPv6))
        here << address.toString();
    else
        for (const QHostAddress& a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) here << a.toString();
    // Several addresses are joined with " or "; when none is found, a generic phrase stands in
    // their place.
    Line(QStringLiteral("Players join at %1, port %2.")
             .arg(here.isEmpty() ? QStringLiteral("this computer's address") : here.join(QStringLiteral(" or ")))
             .arg(host_->port()));
    // An empty string tells the caller that hosting began.
    return {};
}

void NetworkGame::Start() {
    if (!Can_start()) return;
    // showing_ stays true while the board is shown, so the restore timer does not hand the table
    // back in the middle.
    showing_ = true;
    program_.Show_board(opened_);
    showing_ = false;
    Engine& e = program_.engine();
    // With no session after the board is shown, nothing is attached and played_ stays false.
    if (!e.session) return;
    played_ = true;
    // The session is attached before Start, so the host plays on it from the first move.
    host_->Attach(*e.session);
    host_->Start();
    if (BoardWindow* b = program_.board())
        b->Set_captions(QStringLiteral("Vellmark II - Network game"), QStringLiteral("Network game"));
    Show_chat();
    Changed();
}

// ---- joining ----

void NetworkGame::Join(const QString& address, quint16 port, const std::string& name, const QString& password) {
    if (role_ != Role::None) return;
    Engine& e = program_.engine();
    net::PeerConfig config;
    config.host = address;
    config.port = port;
    config.name = name;
    config.password = password;
    config.silence_ms = Scaled_ms(config.silence_ms);
    // The folder is passed as UTF-8 char8_t, which std::filesystem::path reads as UTF-8, so
    // non-ASCII folder names keep their characters.
    const QByteArray folder = program_.journal().Folder().toUtf8();
    config.report_dir = std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(folder.constData()),
                                                            static_cast<std::size_t>(folder.size())));
    my_name_ = name;
    peer_ = std::make_unique<net::Peer>(e, program_.random(), program_.table(), config);
    // The table is swapped at once, before Connect; unlike Host, this path has no failure that
    // undoes it.
    e.table = &peer_->table();
    table_set_ = true;
    role_ = Role::Peer;
    peer_->on_log = [this](const std::string& line) { Line(QString::fromStdString(line)); };
    peer_->on_refused = [this](const std::string& why) {
        Line(QStringLiteral("Not joined: ") + QString::fromStdString(why));
        // A refusal marks the game ended but leaves role_ as Peer, so a later Join on this object
        // still returns early.
        ended_ = true;
    };
    peer_->on_joined = [this] { Changed(); };
    peer_->on_lobby = [this](const std::vector<net::LobbySeat>&) { Changed(); };
    peer_->on_chat = [this](const std::string& from, const std::string& text) { Chat_line(from, text); };
    peer_->on_notice = [this](net::NoticeKind, const std::string& text) { Notice(text); };
    peer_->on_reconnecting = [this](bool on) {
        Notice(on ? "Reconnecting..." : "Connected to the host again.");
        Line(on ? QStringLiteral("Reconnecting...") : QStringLiteral("Connected to the host again."));
    };
    // The callback returns the session that the shown board created, or null; played_ records
    // which of the two it was.
    peer_->on_start = [this]() -> Session* {
        showing_ = true;
        program_.Show_board(false);
        showing_ = false;
        if (BoardWindow* b = program_.board())
            b->Set_captions(QStringLiteral("Vellmark II - Network game"), QStringLiteral("Network game"));
        Show_chat();
        played_ = program_.engine().session != nullptr;
        return program_.engine().session;
    };
    peer_->on_synced = [this](net::SyncReason reason) {
        // Every sync except the one at the start redraws the board before listeners are told.
        if (reason != net::SyncReason::Start) Redraw_board();
        Changed();
    };
    peer_->on_desync = [this](const std::filesystem::path& report) {
        Line(QStringLiteral("This game parted from the host's; its report is %1. The host's game follows.")
                 .arg(QString::fromStdString(report.string())));
    };
    peer_->on_host_gone = [this](const std::filesystem::path&, const std::string& message) {
        ended_ = true;
        Hide_chat();
        Changed();
        MessageWindow::Show(program_.services(), QString::fromStdString(message), QStringLiteral("Network game"));
        // When the host is gone, the game is marked ended, the chat is removed, the host's message
        // is shown, and the program returns to the menu.
        program_.Back_to_menu();
    };
    peer_->on_game_over = [this] {
        ended_ = true;
        Line(QStringLiteral("The game has ended."));
    };
    Line(QStringLiteral("Joining %1 port %2 ...").arg(address).arg(port));
    peer_->Connect();
}

void NetworkGame::Ready(bool ready) {
    if (peer_) peer_->Ready(ready);
}

void NetworkGame::Redraw_board() {
    BoardWindow* b = program_.board();
    if (!b) return;
    const Game& g = program_.engine().game;
    b->Refresh_board();
    b->Show_player_money();
    b->Show_top_movers();
    b->Set_dice_marker(g.CurrentPlayer);
    b->Update_pointer(g.CurrentPlayer);
    if (b->log_view()) b->log_view()->Reload();
    const int seat = g.CurrentPlayer;
    // The turn is handed to a person here only when the current seat is this peer's own, within 1
    // to Seats, and a Person; the range checks run before PlayerKind is indexed. Every other seat
    // is held.
    const bool here = peer_ && seat == peer_->seat() && seat >= 1 && seat <= Seats && g.PlayerKind[seat] == Person;
    program_.table().Hand_over(seat, here ? HandOver::Person : HandOver::HeldAtTimeUp);
}

// ---- both ----

void NetworkGame::Chat(const QString& text) {
    // The host sends chat under its own name, and a peer sends only the text; blank lines are not
    // sent at all.
    const std::string line = text.trimmed().toStdString();
    if (line.empty()) return;
    if (host_) host_->Chat(my_name_, line);
    else if (peer_) peer_->Chat(line);
}

void NetworkGame::Leave() {
    Engine& e = program_.engine();
    // Leaving is refused while a turn is being played; the player is told to leave once it has
    // ended.
    if (e.session && e.session->busy()) {
        Line(QStringLiteral("A turn is being played: leave when it has ended."));
        return;
    }
    // Whether the board is in use is worked out before anything is shut down, because
    // Release_table below can clear table_set_.
    const bool on_board = program_.board() && program_.board()->isVisible() && table_set_ && e.session;
    if (host_) host_->Shut_down("The host has closed the game.");
    if (peer_) peer_->Leave();
    // Stops any LAN announcement, so the game is no longer offered on the local network.
    announcer_.reset();
    ended_ = true;
    Hide_chat();
    if (on_board) program_.Back_to_menu();
    // Runs after returning to the menu; the table comes back here only if no session remains, and
    // otherwise it is left to the timer.
    Release_table();
    Changed();
}

}  // namespace vm::gui
