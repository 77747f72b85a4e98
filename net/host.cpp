/*
 * Runs the host of a network game over TCP: each connection goes from Greeting (Hello, answered by
 * a Challenge with salt and nonce) through Challenged (a Join with password proof and name,
 * answered by Welcome with seat and token) to Joined. Joined players' inputs are queued in inbox_
 * and applied one at a time by Pump whenever the session is idle. Answers to the game's questions
 * are collected by Await, which spins the event loop until one comes. The session's taken and
 * turn_signed hooks broadcast every applied input and turn signature. A dropped player's seat
 * passes to the computer after drop_ms and back when their program returns with its token. The
 * expected order is Attach and Set_seats, Listen, then Start, or auto start, once every seat is
 * connected and ready.
 */
#include "net/host.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

#include "engine.h"
#include "journal/session.h"

namespace vm::net {

namespace {

// Besides the calls from Schedule_pump, tick_ runs Pump at this interval, which also wakes Await's
// event loop.
constexpr int TickMs = 50;
// Connections that have not joined yet: at most this many in all and from
// one address (the joined players do not count: the seats bound them).
constexpr int MaxGreeting = 24;
constexpr int MaxGreetingPerAddress = 4;
// Wrong passwords from one address: this many are free, then each waits
// twice as long as the one before, up to a minute.
constexpr int FreeFailures = 3;
constexpr int MaxFailurePauseMs = 60000;
// Bounds the failures_ map; when full, expired entries are erased first, and if it is still full a
// new address's failures are not counted.
constexpr std::size_t MaxFailureAddresses = 1024;
// A seated player's floods: more than this in the time is cut off.
constexpr int MaxRefusedChat = 10;         // chat lines refused in the chat's window
constexpr int MaxReady = 20;               // Ready messages in 10 s
constexpr int MaxResyncs = 3;              // desyncs (each sends the whole game) in a minute
// Bytes waiting to go to a program before it counts as not reading them.
constexpr qint64 GreetingBacklog = 256 * 1024;
// A joined player may fall behind by one biggest host frame plus 8 MiB before the connection
// counts it as not reading.
constexpr qint64 PlayerBacklog = static_cast<qint64>(MaxHostFrame) + 8 * 1024 * 1024;

QString Ip_of(const QHostAddress& a) {
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : a.toString();
}

// A Refused message written straight to a socket no Connection has taken.
void Refuse_socket(QTcpSocket* socket, const std::string& why) {
    Message r;
    r.type = Type::Refused;
    r.text = why;
    const std::vector<std::uint8_t> frame = Frame(r);
    socket->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    // Keeps the socket from buffering what the peer still sends while the Refused frame goes out.
    socket->setReadBufferSize(1);
    // The socket deletes itself once the disconnect, which follows the pending write, completes.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

// Winner is left out because Asks_here always asks it on the host, so no player may send it.
bool Is_person_answer(InputKind k) { return Input_kind_info(k).answer && k != InputKind::Winner; }

// A name as compared with the others: its compatibility form, case folded
// ("Ａnn", "ANN" and "ann" are one name).
QString Name_key(const std::string& name) {
    return QString::fromStdString(name).normalized(QString::NormalizationForm_KC).toCaseFolded();
}

}  // namespace

// With a password, only a fresh salt and the salted hash are kept; Join checks each player's proof
// against that hash and the connection's nonce.
Host::Host(Engine& e, Table& shown, HostConfig config) : e_(e), config_(std::move(config)), table_(shown, *this) {
    table_.current_seat = [this] { return e_.game.CurrentPlayer; };
    if (!config_.password.isEmpty()) {
        salt_ = New_salt();
        password_hash_ = Password_hash(config_.password, salt_);
        // Only the salted hash stays.
        config_.password.fill(QLatin1Char('\0'));
        config_.password.clear();
    }
    tick_.setInterval(TickMs);
    QObject::connect(&tick_, &QTimer::timeout, this, [this] { Pump(); });
    tick_.start();
    computer_timer_.setSingleShot(true);
    QObject::connect(&computer_timer_, &QTimer::timeout, this, [this] { Computer_due(); });
    // Each tick applies one Clock input from seat 0, only while the game runs, the session is live
    // and the game's type is 3.
    QObject::connect(&clock_timer_, &QTimer::timeout, this, [this] {
        if (!started_ || ended_ || !Live() || e_.game.GameType != 3) return;
        Apply_input(e_, Input{0, InputKind::Clock, {1}, {}});
    });
}

// Notices that the engine's session is no longer the attached one. The host then counts the game
// as ended and runs on_game_over once: it is moved out and nulled, and runs from the event loop
// rather than inside the caller.
Session* Host::Live() {
    if (session_ && e_.session != session_) {
        session_ = nullptr;
        ended_ = true;  // the program has ended the game
        if (auto done = std::move(on_game_over)) {
            on_game_over = nullptr;
            QTimer::singleShot(0, this, done);
        }
    }
    return session_;
}

// Unhooks the session's callbacks so a session that outlives the host never calls into it.
Host::~Host() {
    tick_.stop();
    computer_timer_.stop();
    clock_timer_.stop();
    if (Live()) {
        session_->taken = nullptr;
        session_->turn_signed = nullptr;
    }
    clients_.clear();
}

// Answers "" or an error text. Pending connections are capped at MaxGreeting; with port 0 the
// system picks one, which port() then reports.
std::string Host::Listen() {
    server_ = new QTcpServer(this);
    server_->setMaxPendingConnections(MaxGreeting);
    if (!server_->listen(config_.address, config_.port))
        return "cannot listen on port " + std::to_string(config_.port) + ": " + server_->errorString().toStdString();
    QObject::connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
    Say("listening on " + server_->serverAddress().toString().toStdString() + " port " + std::to_string(server_->serverPort()));
    return {};
}

quint16 Host::port() const { return server_ ? server_->serverPort() : 0; }

// Slot 0 is unused: seats are numbered from 1.
void Host::Set_seats(const std::array<HostSeat, 5>& seats) {
    for (int s = 1; s <= Seats; ++s) seats_[static_cast<std::size_t>(s)].setup = seats[static_cast<std::size_t>(s)];
    Lobby_changed();
}

// Every input the session takes goes out as Ordered and every turn signature as Signature, but
// only to synced players; the others get the whole game in their next Sync.
void Host::Attach(Session& session) {
    session_ = &session;
    session.taken = [this](SyncPoint at, const Input& in) {
        Message m;
        m.type = Type::Ordered;
        m.at = at;
        m.input = in;
        Broadcast(m);
    };
    session.turn_signed = [this](SyncPoint at, std::uint64_t value) {
        Message m;
        m.type = Type::Signature;
        m.at = at;
        m.value = value;
        Broadcast(m);
    };
}

// ---- the lobby ----

std::vector<LobbySeat> Host::Lobby() const {
    // Seats of kind None are left out; seats that are not remote persons always count as connected
    // and ready, and a remote seat is ready only while its client says so.
    std::vector<LobbySeat> out;
    for (int s = 1; s <= Seats; ++s) {
        const SeatState& st = seats_[static_cast<std::size_t>(s)];
        if (st.setup.kind == SeatKind::None) continue;
        LobbySeat l;
        l.seat = s;
        l.kind = st.setup.kind;
        l.name = st.setup.name;
        l.player = st.holder;
        const bool remote = st.setup.kind == SeatKind::RemotePerson;
        l.connected = !remote || st.client != 0;
        bool ready = !remote;
        if (remote && st.client != 0)
            if (auto it = clients_.find(st.client); it != clients_.end()) ready = it->second->ready;
        l.ready = ready;
        out.push_back(std::move(l));
    }
    return out;
}

// True only if at least one seat is listed and every listed seat is connected and ready.
bool Host::Can_start() const {
    bool any = false;
    for (const LobbySeat& l : Lobby()) {
        any = true;
        if (!l.connected || !l.ready) return false;
    }
    return any;
}

// Start calls this again, but started_ is already set by then, so auto start runs only once.
void Host::Lobby_changed() {
    Message m;
    m.type = Type::Lobby;
    m.seats = Lobby();
    for (auto& [id, c] : clients_)
        if (c->stage == Stage::Joined) c->conn->Send(m);
    if (on_lobby) on_lobby();
    if (config_.auto_start && !started_ && session_ && Can_start()) Start();
}

// Each joined client gets a Start sync; later joiners get a Return sync in Join. The computer
// timer runs only for computer_ms of 0 or more.
bool Host::Start() {
    if (started_ || !session_ || !Can_start()) return false;
    started_ = true;
    Say("the game begins");
    for (auto& [id, c] : clients_)
        if (c->stage == Stage::Joined) Send_sync(*c, SyncReason::Start);
    if (config_.clock_ms > 0 && e_.game.GameType == 3) clock_timer_.start(config_.clock_ms);
    if (config_.computer_ms >= 0) computer_timer_.start(config_.computer_ms);
    Lobby_changed();
    return true;
}

// ---- connections ----

Host::Client* Host::Find(int id) {
    const auto it = clients_.find(id);
    return it == clients_.end() ? nullptr : it->second.get();
}

Host::Client* Host::Holder(int seat) {
    if (seat < 1 || seat > Seats) return nullptr;
    return Find(seats_[static_cast<std::size_t>(seat)].client);
}

// A sliding window: stamps older than window are dropped, and the call answers true when most are
// still inside; a refused call adds no stamp. With most 3 and 60 s, a fourth desync within a
// minute is cut off.
bool Host::Too_often(std::deque<Clock::time_point>& times, int most, std::chrono::milliseconds window) {
    const auto now = Clock::now();
    while (!times.empty() && now - times.front() > window) times.pop_front();
    if (static_cast<int>(times.size()) >= most) return true;
    times.push_back(now);
    return false;
}

void Host::Cut_off(Client& c, const std::string& why) {
    Say("closed the connection of " + c.name + ": " + why);
    Message r;
    r.type = Type::Refused;
    r.text = why;
    // The Refused message is sent before the close, so the peer learns why.
    c.conn->Send(r);
    c.conn->Close(why);
}

// Counts the connections still greeting, in all and from this address, to apply MaxGreeting and
// MaxGreetingPerAddress.
void Host::Accept() {
    while (server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        const QString ip = Ip_of(socket->peerAddress());
        int greeting = 0, from_there = 0;
        for (const auto& [id, other] : clients_) {
            if (other->stage == Stage::Joined) continue;
            ++greeting;
            from_there += other->ip == ip ? 1 : 0;
        }
        if (greeting >= MaxGreeting || from_there >= MaxGreetingPerAddress) {
            const std::string why = from_there >= MaxGreetingPerAddress
                                        ? "Too many connections from your address are joining this game at once: try again in a moment."
                                        : "Too many programs are joining this game at once: try again in a moment.";
            Say("refused a connection from " + ip.toStdString() + ": " + why);
            Refuse_socket(socket, why);
            continue;
        }
        auto c = std::make_unique<Client>();
        c->id = next_id_++;
        c->ip = ip;
        c->conn = std::make_unique<Connection>(socket, MaxPeerFrame);
        c->conn->Limit_backlog(GreetingBacklog);
        // Only logs; the connection itself handles the over-full backlog.
        c->conn->on_backlog = [this, id = c->id](qint64 held) {
            if (Client* cl = Find(id))
                Say("closed the connection of " + (cl->name.empty() ? cl->ip.toStdString() : cl->name) + ": " +
                    std::to_string(held) + " bytes sent to it wait unread");
        };
        const int id = c->id;
        c->conn->on_message = [this, id](const Message& m) { Received(id, m); };
        c->conn->on_bad = [this, id](const std::string& why) {
            Client* cl = Find(id);
            Say("refused a malformed message from " + (cl && !cl->name.empty() ? cl->name + " at " : std::string()) +
                (cl ? cl->conn->Address().toStdString() : std::string("?")) + ": " + why + "; connection closed");
        };
        // Remembers how long the peer was silent so on_closed can report it and Lost can date the
        // drop.
        c->conn->on_silent = [this, id](qint64 ms) {
            if (Client* cl = Find(id)) cl->silent_ms = ms;
        };
        c->conn->on_closed = [this, id] {
            const Client* cl = Find(id);
            // Rounds to the nearest second: 14600 ms reads as 15 s.
            Lost(id, cl && cl->silent_ms >= 0 ? "not heard from for " + std::to_string((cl->silent_ms + 500) / 1000) + " s"
                                             : std::string("the connection closed"));
        };
        c->conn->Keep_alive(config_.silence_ms);
        // A program that does not join in time is let go.
        QTimer::singleShot(config_.greeting_ms, this, [this, id] {
            Client* cl = Find(id);
            if (cl && cl->stage != Stage::Joined) {
                Say("closed a connection from " + cl->conn->Address().toStdString() + " that did not join in time");
                cl->conn->Abort();
            }
        });
        clients_.emplace(id, std::move(c));
    }
}

void Host::Received(int id, const Message& m) {
    Client* c = Find(id);
    if (!c) return;
    switch (c->stage) {
        // Before joining, every message goes to the stage's own handler, so no play message is
        // taken from a client that has not joined.
        case Stage::Greeting: return Greet(*c, m);
        case Stage::Challenged: return Join(*c, m);
        case Stage::Joined: break;
    }
    switch (m.type) {
        case Type::Ready:
            if (Too_often(c->ready_times, MaxReady, std::chrono::seconds(10)))
                return Cut_off(*c, "Too many Ready messages: the connection is closed.");
            // Ready messages after the start are counted against the flood limit but otherwise
            // ignored.
            if (started_) return;
            c->ready = m.ready;
            Lobby_changed();
            return;
        case Type::Input: return Take_input(*c, m.input);
        case Type::Desync:
            if (c->sync_wanted) return;  // the host's game is on its way already
            if (Too_often(c->desync_times, MaxResyncs, std::chrono::seconds(60)))
                return Cut_off(*c, "Your game keeps parting from the host´s: the connection is closed.");
            ++desyncs_;
            Say(c->name + "´s game differs from the host´s after turn " + std::to_string(m.at.turn) +
                ": the host´s game goes to it");
            // Pump sends the Sync on its next round; until then further Desync messages from this
            // client are ignored.
            c->sync_wanted = SyncReason::Resync;
            // Its game gives no more answers until it has the host's: a question
            // open to it now takes the plain answer.
            if (awaited_ && awaited_->second == c->seat) abandoned_ = true;
            // Answers sent ahead by the parted game no longer fit the host's game.
            seats_[static_cast<std::size_t>(c->seat)].early.clear();
            Schedule_pump();
            return;
        case Type::Chat: {
            const auto now = Clock::now();
            // Two limits: more than chat_lines in the window are refused with a notice, and more
            // than MaxRefusedChat refusals in the window close the connection.
            while (!c->chat_times.empty() && now - c->chat_times.front() > std::chrono::milliseconds(config_.chat_window_ms))
                c->chat_times.pop_front();
            if (static_cast<int>(c->chat_times.size()) >= config_.chat_lines) {
                if (Too_often(c->refused_chat_times, MaxRefusedChat, std::chrono::milliseconds(config_.chat_window_ms)))
                    return Cut_off(*c, "Too many chat lines: the connection is closed.");
                Refuse(*c, "Not so fast: at most " + std::to_string(config_.chat_lines) + " chat lines in " +
                               std::to_string(config_.chat_window_ms / 1000) + " seconds.");
                return;
            }
            // An empty line is neither counted nor passed on.
            if (m.text.empty()) return;
            c->chat_times.push_back(now);
            Chat(c->name, m.text);
            return;
        }
        case Type::Bye:
            Say(c->name + " says goodbye" + (m.text.empty() ? std::string() : ": " + m.text));
            c->conn->Abort();
            return;
        // Any other message is refused with a notice, and the connection stays open.
        default: Refuse(*c, "a message the host does not take from a player"); return;
    }
}

void Host::Greet(Client& c, const Message& m) {
    if (m.type != Type::Hello) {
        Say("closed a connection from " + c.conn->Address().toStdString() + ": it did not greet");
        c.conn->Abort();
        return;
    }
    // A version mismatch is answered with Refused and closed; a non-Hello message is simply
    // aborted.
    if (m.version != ProtocolVersion) {
        Message r;
        r.type = Type::Refused;
        r.text = "This host plays network games of version " + std::to_string(ProtocolVersion) + ", your program version " +
                 std::to_string(m.version) + ".";
        c.conn->Send(r);
        Say("refused " + c.conn->Address().toStdString() + ": " + r.text);
        c.conn->Close(r.text);
        return;
    }
    // A fresh nonce per connection means a proof made for one connection is useless on another.
    c.nonce = New_nonce();
    Message ch;
    ch.type = Type::Challenge;
    ch.password = !password_hash_.isEmpty();
    ch.salt = salt_;
    ch.nonce = c.nonce;
    ch.program = config_.game_name;
    c.conn->Send(ch);
    c.stage = Stage::Challenged;
}

void Host::Join(Client& c, const Message& m) {
    auto refuse = [&](const std::string& why) {
        Message r;
        r.type = Type::Refused;
        r.text = why;
        c.conn->Send(r);
        Say("refused " + (m.type == Type::Join ? m.name + " at " : std::string()) + c.conn->Address().toStdString() + ": " + why);
        c.conn->Close(why);
    };
    if (m.type != Type::Join) return refuse("The program must join first.");
    const auto now = Clock::now();
    // The pause is checked before the password, so during it even the right password is refused.
    if (const auto f = failures_.find(c.ip); f != failures_.end() && now < f->second.until) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(f->second.until - now).count();
        return refuse("Too many wrong passwords from your address: try again in " + std::to_string((wait + 999) / 1000) +
                      " seconds.");
    }
    // The proof binds the hash to this connection's nonce and the joining name.
    if (!password_hash_.isEmpty() && !Same_proof(m.proof, Password_proof(password_hash_, c.nonce, m.name))) {
        if (failures_.size() >= MaxFailureAddresses)
            std::erase_if(failures_, [&](const auto& entry) { return entry.second.until < now; });
        if (failures_.size() < MaxFailureAddresses) {
            // The count grows with each wrong password: failures 1 to 3 are free; the 4th waits 1
            // s, the 5th 2 s, the 6th 4 s, and from the 10th on, 1000 << 6 = 64 s is cut to 60 s.
            Failures& f = failures_[c.ip];
            ++f.count;
            if (f.count > FreeFailures) {
                const int doublings = std::min(f.count - FreeFailures - 1, 16);
                f.until = now + std::chrono::milliseconds(std::min(MaxFailurePauseMs, 1000 << std::min(doublings, 6)));
            }
        }
        return refuse("Wrong password.");
    }
    // A right password clears the address's record.
    failures_.erase(c.ip);
    // No name that reads as another player's (or the host's persons' and
    // computers'): only the very name of a seat's own player comes back.
    const QString key = Name_key(m.name);
    for (int s = 1; s <= Seats; ++s) {
        const SeatState& st = seats_[static_cast<std::size_t>(s)];
        const bool remote = st.setup.kind == SeatKind::RemotePerson;
        const std::string other = remote ? st.holder : st.setup.name;
        if (other.empty() || Name_key(other) != key) continue;
        // The only allowed match is a remote seat whose player has exactly this name: "ANN" is
        // refused where Ann holds a seat, while "Ann" goes on to the seat search.
        if (!remote || other != m.name)
            return refuse("The name " + m.name + " is too like that of " + other + " in this game: choose another.");
    }
    int seat = 0;
    bool returning = false;
    // Before the start, a seat's holder is cleared when its player leaves, so a held name here
    // means its program is still connected.
    for (int s = 1; s <= Seats; ++s) {
        SeatState& st = seats_[static_cast<std::size_t>(s)];
        if (st.setup.kind != SeatKind::RemotePerson || st.holder != m.name) continue;
        // Once the game has begun the seat is its player's: only the token
        // given to them takes it back (the name alone is anyone's to type).
        const bool proven = started_ && Same_proof(m.token, st.token);
        if (started_ && !proven)
            return refuse("The seat of " + m.name + " is kept for the player who had it: only their own program can take it "
                          "back, or the host hands it to you.");
        if (st.client != 0) {
            if (!proven) return refuse("Somebody called " + m.name + " is already in this game.");
            // The player's program is back while its old connection is not yet
            // found gone: the new one replaces it at once.
            Say(m.name + " is back on a new connection: the old one is closed");
            if (Client* old = Find(st.client)) old->conn->Abort();
            // Abort may already have run Lost through on_closed, emptying st.client; the check
            // keeps Lost from being called for a client that is gone.
            if (st.client != 0) Lost(st.client, "replaced by a new connection");
        }
        if (started_) {
            seat = s;
            returning = true;
        }
    }
    if (!returning && started_) {
        // A seat the host's person handed on goes to this newcomer.
        for (int s = 1; s <= Seats && seat == 0; ++s) {
            const SeatState& st = seats_[static_cast<std::size_t>(s)];
            // The first handed seat without a connection goes to this player and gets a new token,
            // so the old player's token no longer takes it back.
            if (st.setup.kind == SeatKind::RemotePerson && st.handed && st.client == 0) seat = s;
        }
        if (seat != 0) {
            seats_[static_cast<std::size_t>(seat)].handed = false;
            seats_[static_cast<std::size_t>(seat)].token = New_nonce();
            returning = true;
        }
    }
    if (!returning) {
        if (started_) return refuse("The game has begun; only its players can come back to it.");
        for (int s = 1; s <= Seats && seat == 0; ++s) {
            const SeatState& st = seats_[static_cast<std::size_t>(s)];
            // A free seat whose set-up name is the joining name comes first, then the first free
            // remote seat.
            if (st.setup.kind == SeatKind::RemotePerson && st.client == 0 && st.setup.name == m.name) seat = s;
        }
        for (int s = 1; s <= Seats && seat == 0; ++s) {
            const SeatState& st = seats_[static_cast<std::size_t>(s)];
            if (st.setup.kind == SeatKind::RemotePerson && st.client == 0) seat = s;
        }
        if (seat == 0) return refuse("Every seat of this game is taken.");
        seats_[static_cast<std::size_t>(seat)].token = New_nonce();
    }
    SeatState& st = seats_[static_cast<std::size_t>(seat)];
    st.client = c.id;
    st.holder = m.name;
    c.name = m.name;
    c.seat = seat;
    c.stage = Stage::Joined;
    // A joined player gets the larger backlog room, since Sync and game frames are big.
    c.conn->Limit_backlog(PlayerBacklog);
    Message w;
    w.type = Type::Welcome;
    w.seat = seat;
    w.token = st.token;
    c.conn->Send(w);
    if (returning) {
        st.away = false;
        c.ready = true;
        // Pump sends the whole game as a Return sync; until then Broadcast skips this client only
        // if it was never synced, and Take_input refuses its inputs only if it was never synced.
        c.sync_wanted = SyncReason::Return;
        // A question the game put to the seat's old program is not answered
        // by the new one, which has not the game yet (it gets it between
        // inputs): it takes the plain answer, and the game goes on to that point.
        if (awaited_ && awaited_->second == seat) abandoned_ = true;
        st.early.clear();
        // The seat is handed back in Due_seat_changes once this client is synced.
        if (st.computer_plays) st.give_back = true;
        Say(m.name + " is back from " + c.conn->Address().toStdString() + " for seat " + std::to_string(seat));
        Notice_all(m.name + " is back.");
        Schedule_pump();
    } else {
        Say(m.name + " joined from " + c.conn->Address().toStdString() + " for seat " + std::to_string(seat));
    }
    Lobby_changed();
}

void Host::Lost(int id, const std::string& why) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    // The client leaves clients_ before anything else, so callbacks that run meanwhile no longer
    // find it.
    std::unique_ptr<Client> c = std::move(it->second);
    clients_.erase(it);
    closed_bytes_ += c->conn->bytes_sent();
    closed_frames_ += c->conn->frames_sent();
    if (c->stage == Stage::Joined && c->seat != 0) {
        SeatState& st = seats_[static_cast<std::size_t>(c->seat)];
        st.client = 0;
        st.early.clear();
        if (!started_) {
            st.holder.clear();
            Say(c->name + " left the lobby (" + why + ")");
        } else if (!ended_) {
            st.away = true;
            // away_since is dated from when the peer was last heard: silent for 20 s with drop_ms
            // 30 s, the computer takes the seat 10 s later.
            st.away_since = Clock::now() - std::chrono::milliseconds(std::max<qint64>(0, c->silent_ms));
            Say(c->name + " dropped (" + why + "); the computer takes seat " + std::to_string(c->seat) + " in " +
                std::to_string(config_.drop_ms / 1000.0).substr(0, 4) + " s unless they come back");
            Notice_all(c->name + " has left the game. The computer player takes the seat in " +
                       std::to_string((config_.drop_ms + 999) / 1000) + " seconds unless " + c->name + " comes back.");
        }
        // Inputs the gone client left in the queue are dropped.
        inbox_.erase(std::remove_if(inbox_.begin(), inbox_.end(), [&](const Pending& p) { return p.client == id; }),
                     inbox_.end());
        Lobby_changed();
    }
    // The connection may be inside its own signal: it goes later.
    Connection* conn = c->conn.release();
    conn->on_message = nullptr;
    conn->on_bad = nullptr;
    conn->on_closed = nullptr;
    conn->deleteLater();
}

// ---- inputs ----

void Host::Refuse(Client& c, const std::string& what) {
    Say("refused from " + c.name + ": " + what);
    Message n;
    n.type = Type::Notice;
    n.notice = NoticeKind::Refusal;
    n.text = what.substr(0, MaxNoticeBytes);
    c.conn->Send(n);
}

void Host::Take_input(Client& c, const Input& in) {
    if (!started_ || !c.synced) return Refuse(c, "the game has not begun: " + Describe(in));
    if (ended_) return Refuse(c, "the game has ended: " + Describe(in));
    if (!Is_person_door_input(in.kind) && !Is_person_answer(in.kind))
        return Refuse(c, Describe(in) + ": the host decides that, not a player");
    if (in.seat != c.seat)
        return Refuse(c, Describe(in) + ": an input for seat " + std::to_string(in.seat) + ", which " + c.name +
                             " does not hold");
    // Bets come in pairs per seat, seat s at 2*(s-1) and 2*(s-1)+1; a nonzero pair for any other
    // seat refuses the whole input.
    if (in.kind == InputKind::Race_bets)  // each person bets for their own seat alone
        for (int s = 1; s <= Seats; ++s) {
            const auto i = static_cast<std::size_t>(2 * (s - 1));
            if (s == c.seat || i + 1 >= in.numbers.size() || (in.numbers[i] == 0 && in.numbers[i + 1] == 0)) continue;
            return Refuse(c, Describe(in) + ": a bet for seat " + std::to_string(s) + ", which " + c.name + " does not hold");
        }
    const SeatState& st = seats_[static_cast<std::size_t>(c.seat)];
    if (st.computer_plays) return Refuse(c, Describe(in) + ": the computer plays the seat until it is handed back");
    if (Is_person_answer(in.kind)) {
        // An answer to the open question is kept for Await; only the first one counts.
        if (awaited_ && awaited_->first == in.kind && awaited_->second == in.seat && !answer_) {
            answer_ = in;
            return;
        }
        // The peer's game may be ahead of the host's: the answer waits for its question.
        SeatState& holder = seats_[static_cast<std::size_t>(c.seat)];
        // At most 16 answers wait per seat.
        if (holder.early.size() >= 16)
            return Refuse(c, Describe(in) + ": more answers than the game has asked of seat " + std::to_string(in.seat));
        holder.early.push_back(in);
        return;
    }
    // Other inputs wait for Pump, which applies them only when the session is idle.
    inbox_.push_back({c.id, in});
    Schedule_pump();
}

// Several requests before the event loop runs again make one Pump call.
void Host::Schedule_pump() {
    if (pump_scheduled_) return;
    pump_scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        pump_scheduled_ = false;
        Pump();
    });
}

bool Host::Session_idle() { return Live() && !session_->busy(); }

void Host::Pump() {
    // pumping_ stops re-entry, since an applied input can reach Await, which runs the event loop
    // and with it the timers and signals that call Pump.
    if (pumping_ || !Live() || !started_) return;
    pumping_ = true;
    // Each round sends pending syncs, then makes at most one seat change or applies one queued
    // input, and checks for idle again before the next.
    while (!ended_ && Session_idle()) {
        bool did = false;
        for (auto& [id, c] : clients_) {
            if (c->stage != Stage::Joined || !c->sync_wanted) continue;
            const SyncReason reason = *c->sync_wanted;
            c->sync_wanted.reset();
            Send_sync(*c, reason);
            did = true;
        }
        if (Due_seat_changes()) continue;
        if (inbox_.empty()) {
            if (!did) break;
            continue;
        }
        const Pending p = inbox_.front();
        inbox_.pop_front();
        Client* c = Find(p.client);
        // An input is dropped if its client has gone or no longer holds the seat it was queued
        // for.
        if (!c || c->seat != p.input.seat) continue;
        const InputResult r = Apply_input(e_, p.input);
        if (!r.accepted) {
            if (Client* again = Find(p.client))
                Refuse(*again, "the game refused " + Describe(p.input) + ": " + r.text);
        }
    }
    pumping_ = false;
    // on_game_over waits until the session is idle, and runs at most once.
    if (ended_ && Session_idle() && on_game_over) {
        auto done = std::move(on_game_over);
        on_game_over = nullptr;
        done();
    }
}

// Makes at most one change per call and answers true after it, so Pump checks for idle before the
// next.
bool Host::Due_seat_changes() {
    const auto now = Clock::now();
    for (int s = 1; s <= Seats; ++s) {
        SeatState& st = seats_[static_cast<std::size_t>(s)];
        if (st.setup.kind != SeatKind::RemotePerson) continue;
        if (st.away && !st.computer_plays && now - st.away_since >= std::chrono::milliseconds(config_.drop_ms)) {
            st.computer_plays = true;
            const InputResult r = Apply_input(e_, Input{s, InputKind::Seat_player, {2}, {}});
            Say(st.holder + " has not come back: " +
                (r.accepted ? "the computer plays seat " + std::to_string(s) : "seat " + std::to_string(s) + " stays (" + r.text + ")"));
            return true;
        }
        if (st.give_back) {
            Client* c = Holder(s);
            // The seat goes back only once the returning client has the host's game and no sync is
            // pending for it.
            if (!c || !c->synced || c->sync_wanted) continue;
            st.give_back = false;
            st.computer_plays = false;
            const InputResult r = Apply_input(e_, Input{s, InputKind::Seat_player, {1}, {}});
            Say("seat " + std::to_string(s) + " goes back to " + st.holder + (r.accepted ? std::string() : " (" + r.text + ")"));
            return true;
        }
    }
    return false;
}

void Host::Send_sync(Client& c, SyncReason reason) {
    Message m;
    m.type = Type::Sync;
    m.reason = reason;
    m.at = session_->at();
    m.journal = session_->journal_text();
    m.state = session_->State_text();
    m.log = e_.log.Write_rtf();
    // A log over MaxLogText is left out of the Sync, while the game itself is sent.
    if (m.log.size() > MaxLogText) m.log.clear();
    const std::uint64_t before = c.conn->bytes_sent();
    c.conn->Send(m);
    sync_bytes_ += c.conn->bytes_sent() - before;
    // Start syncs are not counted as resyncs.
    if (reason != SyncReason::Start) ++resyncs_;
    // From here on Broadcast sends this client every Ordered and Signature message.
    c.synced = true;
}

void Host::Say(const std::string& line) {
    if (on_log) on_log(line);
}

void Host::Notice_all(const std::string& text) {
    Message n;
    n.type = Type::Notice;
    n.notice = NoticeKind::Info;
    n.text = text.substr(0, MaxNoticeBytes);
    for (auto& [id, c] : clients_)
        if (c->stage == Stage::Joined) c->conn->Send(n);
    if (on_notice) on_notice(n.text);
}

void Host::Broadcast(const Message& m) {
    for (auto& [id, c] : clients_)
        if (c->stage == Stage::Joined && c->synced) c->conn->Send(m);
}

void Host::Chat(const std::string& from, const std::string& text) {
    Message m;
    m.type = Type::Chat;
    m.name = from.substr(0, MaxNameBytes);
    std::string line = Chat_text(text);
    // Chat_text's line goes out only if it is non-empty and passes Is_clean_text; the sender's
    // name is cut to MaxNameBytes.
    if (line.empty() || !Is_clean_text(line, false)) return;
    m.text = line;
    for (auto& [id, c] : clients_)
        if (c->stage == Stage::Joined) c->conn->Send(m);
    if (on_chat) on_chat(m.name, m.text);
}

bool Host::Hand_seat(int seat) {
    if (seat < 1 || seat > Seats) return false;
    SeatState& st = seats_[static_cast<std::size_t>(seat)];
    // Only a started game's remote seat whose player is away and has no connection can be handed
    // on.
    if (!started_ || st.setup.kind != SeatKind::RemotePerson || st.client != 0 || !st.away) return false;
    st.handed = true;
    Say("seat " + std::to_string(seat) + " of " + st.holder + " goes to the next player who joins");
    return true;
}

void Host::Shut_down(const std::string& reason) {
    for (auto& [id, c] : clients_) c->conn->Close(reason);
    if (server_) server_->close();
}

// Counts from closed connections are included, so the totals keep growing after players leave.
std::uint64_t Host::bytes_sent() const {
    std::uint64_t n = closed_bytes_;
    for (const auto& [id, c] : clients_) n += c->conn->bytes_sent();
    return n;
}

std::uint64_t Host::frames_sent() const {
    std::uint64_t n = closed_frames_;
    for (const auto& [id, c] : clients_) n += c->conn->frames_sent();
    return n;
}

int Host::peers() const {
    int n = 0;
    for (const auto& [id, c] : clients_) n += c->stage == Stage::Joined ? 1 : 0;
    return n;
}

// ---- the answers and the game's own timers ----

bool Host::Asks_here(InputKind kind, int seat) {
    // The answer is asked here for Winner, for out-of-range seats and for every seat that is not a
    // remote person.
    if (kind == InputKind::Winner) return true;
    if (seat < 1 || seat > Seats) return true;
    const SeatKind k = seats_[static_cast<std::size_t>(seat)].setup.kind;
    if (k == SeatKind::RemotePerson) return false;
    return true;
}

// Answers false when the seat is not a remote person's or no answer comes before the game ends,
// the question is abandoned or the seat's player is gone too long.
bool Host::Await(InputKind kind, int seat, const Input* mine, Input& out) {
    if (mine) {
        out = *mine;
        return true;
    }
    if (seat < 1 || seat > Seats || seats_[static_cast<std::size_t>(seat)].setup.kind != SeatKind::RemotePerson) return false;
    awaited_ = std::make_pair(kind, seat);
    answer_.reset();
    // abandoned_ is set from outside, by a Desync or a return, while the loop below waits.
    abandoned_ = false;
    if (Client* holder = Holder(seat)) {
        Message q;
        q.type = Type::Question;
        q.at = session_->at();
        q.seat = seat;
        q.asked = kind;
        holder->conn->Send(q);
    }
    bool got = false;
    while (!ended_ && !abandoned_) {
        SeatState& waiting = seats_[static_cast<std::size_t>(seat)];
        // Answers that came early are used first; an early answer of another kind is refused and
        // dropped.
        if (!answer_ && !waiting.early.empty()) {
            const Input early = waiting.early.front();
            waiting.early.pop_front();
            if (early.kind == kind) answer_ = early;
            else if (Client* c = Holder(seat))
                Refuse(*c, Describe(early) + ": the game asks a \"" + Input_kind_info(kind).name + "\" answer of seat " +
                               std::to_string(seat) + " now");
            continue;
        }
        if (answer_) {
            out = *answer_;
            got = true;
            break;
        }
        // The insider window's desk deals come meanwhile.
        if (session_ && session_->insider_seat() == seat) {
            bool applied = false;
            for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
                Client* c = Find(it->client);
                if (!c || c->seat != seat || !Is_desk_deal(it->input.kind)) continue;
                const Input in = it->input;
                const int id = it->client;
                inbox_.erase(it);
                const InputResult r = Apply_input(e_, in);
                if (!r.accepted)
                    if (Client* again = Find(id)) Refuse(*again, "the game refused " + Describe(in) + ": " + r.text);
                applied = true;
                break;
            }
            if (applied) continue;
        }
        const SeatState& st = seats_[static_cast<std::size_t>(seat)];
        // Gives up once the computer plays the seat, or once the player has been away drop_ms,
        // even before Due_seat_changes has run.
        if (st.computer_plays || (st.away && Clock::now() - st.away_since >= std::chrono::milliseconds(config_.drop_ms))) {
            Say("no answer from seat " + std::to_string(seat) + " (" + st.holder + " has gone): the dialog takes its plain answer");
            break;
        }
        // Blocks until some event comes; tick_ makes one at least every TickMs.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    awaited_.reset();
    answer_.reset();
    return got;
}

int Host::Persons_here() const {
    int n = 0;
    for (int s = 1; s <= Seats; ++s) n += seats_[static_cast<std::size_t>(s)].setup.kind == SeatKind::LocalPerson ? 1 : 0;
    return n;
}

void Host::Handed_over(int, HandOver how) {
    // A computer turn is due computer_ms after the turn is handed to the computer.
    if (config_.computer_ms >= 0 && started_ && how == HandOver::Computer) computer_timer_.start(config_.computer_ms);
}

HandOver Host::Shown(int seat, HandOver how) {
    // A remote person's seat is shown as HeldAtTimeUp instead of Person.
    if (how == HandOver::Person && seat >= 1 && seat <= Seats &&
        seats_[static_cast<std::size_t>(seat)].setup.kind == SeatKind::RemotePerson)
        return HandOver::HeldAtTimeUp;
    return how;
}

void Host::Computer_due() {
    if (!started_ || ended_ || !Live()) return;
    if (!Session_idle()) {
        // While the session is busy, retries after computer_ms, at least 1 ms.
        computer_timer_.start(std::max(1, config_.computer_ms));
        return;
    }
    const int seat = e_.game.CurrentPlayer;
    // Only when the current player is a computer is its turn applied; otherwise the timer simply
    // stops.
    if (seat < 1 || seat > Seats || e_.game.PlayerKind[seat] != Computer) return;
    Apply_input(e_, Input{seat, InputKind::Computer_turn, {}, {}});
    Schedule_pump();
}

void Host::Game_ended() {
    ended_ = true;
    computer_timer_.stop();
    clock_timer_.stop();
    // Pump runs once more to send pending syncs and call on_game_over when the session is idle.
    Schedule_pump();
}

}  // namespace vm::net
