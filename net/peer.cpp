/*
 * Runs the joining side of a network game: it connects to the host, answers its challenge with
 * name, kept seat token and password proof, then feeds the host's order into the local session.
 * Received sorts incoming messages; those that carry the game (Sync, Ordered, Signature, Bye) are
 * queued in stream_ and applied by Pump only while the session is idle, while Await takes answers
 * from the same queue as the engine waits in a dialog. A lost connection starts timed reconnect
 * attempts; when these run out, a closed marker is queued, the game becomes orphaned and Host_gone
 * saves it. A disagreement with the host calls Desync, which writes a report and tells the host,
 * after which ordered inputs are dropped until a Sync arrives.
 */
#include "net/peer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <system_error>

#include "engine.h"
#include "core/random.h"
#include "journal/session.h"
#include "net/password.h"
#include "records/log_file.h"
#include "state/file_io.h"
#include "state/saved_game.h"

namespace vm::net {

namespace {

// Keeps ASCII letters, digits, '-' and '_' and turns every other byte into '_' (each byte of a
// multi-byte character separately), so "Ann B." becomes "Ann_B_"; an empty result becomes
// "player".
std::string Safe_file_name(const std::string& name) {
    std::string out;
    for (unsigned char c : name) out += ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_') ? static_cast<char>(c) : '_';
    return out.empty() ? "player" : out;
}

}  // namespace

Peer::Peer(Engine& e, SeededRandom& random, Table& shown, PeerConfig config)
    : e_(e), random_(random), config_(std::move(config)), table_(shown, *this) {
    // Read at call time, so the table always gets the engine's player of the moment.
    table_.current_seat = [this] { return e_.game.CurrentPlayer; };
}

// Notices that the engine now runs another session: the pointer is dropped and both end reports
// are marked as done, so Pump neither saves nor announces a game that is no longer this one.
Session* Peer::Live() {
    if (session_ && e_.session != session_) {
        session_ = nullptr;
        gone_reported_ = over_reported_ = true;  // its game is over here
    }
    return session_;
}

// Clears every callback that captures this, so the session or connection cannot call into the peer
// while or after it is destroyed.
Peer::~Peer() {
    if (Live()) {
        session_->forward = nullptr;
        session_->turn_signed = nullptr;
    }
    if (conn_) {
        conn_->on_message = nullptr;
        conn_->on_closed = nullptr;
        conn_->on_bad = nullptr;
    }
}

void Peer::Say(const std::string& line) {
    if (on_log) on_log(line);
}

// Clears the old connection's callbacks before handing it to deleteLater, so a late signal from it
// cannot reach this peer or start another reconnect.
void Peer::Connect() {
    if (conn_) {
        // A connection lost (its figures were kept when it closed): the object
        // goes later.
        Connection* old = conn_.release();
        old->on_message = nullptr;
        old->on_bad = nullptr;
        old->on_closed = nullptr;
        old->on_silent = nullptr;
        old->deleteLater();
    }
    // The new connection's byte counts are not yet folded into the closed totals; Closed sets the
    // flag when it adds them, so no connection is counted twice.
    conn_counted_ = false;
    auto* socket = new QTcpSocket;
    // Small frames only until the host has welcomed this player.
    conn_ = std::make_unique<Connection>(socket, MaxPeerFrame);
    conn_->on_message = [this](const Message& m) { Received(m); };
    conn_->on_bad = [this](const std::string& why) { Say("the host sent a malformed message: " + why); };
    conn_->on_closed = [this] { Closed(); };
    // Only marks the silence and logs it; (ms + 500) / 1000 rounds, e.g. 14600 ms shows as 15 s.
    // silent_ later picks the wording in Closed and Host_gone.
    conn_->on_silent = [this](qint64 ms) {
        silent_ = true;
        Say("the host has not been heard from for " + std::to_string((ms + 500) / 1000) + " s: taken as gone");
    };
    conn_->Keep_alive(config_.silence_ms);
    // The Hello goes only once TCP is connected; the host answers with a Challenge, handled in
    // Received.
    QObject::connect(socket, &QTcpSocket::connected, this, [this] {
        Message hello;
        hello.type = Type::Hello;
        hello.program = std::string(Program_version());
        Send(hello);
    });
    socket->connectToHost(config_.host, config_.port);
}

void Peer::Send(const Message& m) {
    // While coming back nothing but the greeting goes: the host takes nothing
    // else before it has welcomed this program again.
    if (reconnecting_ && m.type != Type::Hello && m.type != Type::Join) return;
    if (conn_) conn_->Send(m);
}

// Closed connections' totals plus the live one's, unless Closed has already added the live one.
std::uint64_t Peer::bytes_received() const { return closed_received_ + (conn_ && !conn_counted_ ? conn_->bytes_received() : 0); }
std::uint64_t Peer::bytes_sent() const { return closed_sent_ + (conn_ && !conn_counted_ ? conn_->bytes_sent() : 0); }

void Peer::Ready(bool ready) {
    Message m;
    m.type = Type::Ready;
    m.ready = ready;
    Send(m);
}

void Peer::Chat(const std::string& text) {
    Message m;
    m.type = Type::Chat;
    m.text = Chat_text(text);
    // Empty or unclean text after Chat_text is dropped without sending anything.
    if (m.text.empty() || !Is_clean_text(m.text, false)) return;
    Send(m);
}

// leaving_ keeps Closed from starting a reconnect and a pending retry timer from calling Connect.
void Peer::Leave() {
    leaving_ = true;
    reconnecting_ = false;
    if (conn_) conn_->Close("goodbye");
}

// The silence time, raised to at least Connection::MinSilenceMs.
int Peer::Reconnect_window_ms() const { return std::max(config_.silence_ms, Connection::MinSilenceMs); }

// The first call starts the lost_ clock and tells the screen; later calls, one per failed attempt
// via Closed, check the window. Attempts are spaced at one eighth of the window, at least 50 ms: a
// 20000 ms window retries every 2500 ms.
void Peer::Reconnect() {
    if (!reconnecting_) {
        reconnecting_ = true;
        lost_.start();
        Say("the connection to the host was lost: reconnecting...");
        if (on_reconnecting) on_reconnecting(true);
    }
    if (lost_.elapsed() > Reconnect_window_ms()) {
        // The host is really gone: the game is kept as far as its order reached.
        reconnecting_ = false;
        // A closed marker rather than a direct Host_gone: Pump takes it only while the session is
        // idle, and Await turns it into orphaned_ if a dialog is waiting.
        stream_.push_back({Message{}, true});
        Schedule_pump();
        return;
    }
    QTimer::singleShot(std::max(50, Reconnect_window_ms() / 8), this, [this] {
        if (reconnecting_ && !leaving_) Connect();
    });
}

void Peer::Received(const Message& m) {
    switch (m.type) {
        case Type::Challenge: {
            // A protocol mismatch aborts the connection at once and marks it refused, so Closed
            // does not reconnect.
            if (m.version != ProtocolVersion) {
                refused_ = true;
                if (on_refused) on_refused("The host plays another version of network games.");
                conn_->Abort();
                return;
            }
            if (m.password && config_.password.isEmpty()) {
                refused_ = true;
                if (on_refused) on_refused("This game asks a password.");
                conn_->Close("no password");
                return;
            }
            // On coming back the host must show the salt seen before; with no hash yet or a
            // different salt the attempt is aborted and Closed retries until the window ends.
            if (reconnecting_ && (!hashed_ || m.salt != salt_)) {
                // Another host listens there now: this game's host is gone.
                Say("another game is hosted there now");
                conn_->Abort();
                return;
            }
            // The hash is made once, from the first salt, and the typed password is overwritten
            // and emptied; later challenges reuse password_hash_ with their own fresh nonce.
            if (!hashed_ && m.password) {
                password_hash_ = Password_hash(config_.password, m.salt);
                config_.password.fill(QLatin1Char('\0'));
                config_.password.clear();
            }
            hashed_ = true;
            salt_ = m.salt;
            Message join;
            join.type = Type::Join;
            join.name = config_.name;
            // The seat's token kept from this player's last Welcome, if any:
            // it takes the seat back in a game already begun.
            {
                std::string kept;
                // At most 200 bytes are read; the token is copied only if its hex decodes to
                // exactly the token's size, otherwise the Join carries none from the file.
                if (Read_whole_file(Token_file(), 200, kept) == FileRead::Ok) {
                    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(kept).trimmed());
                    if (bytes.size() == static_cast<qsizetype>(join.token.size()))
                        std::copy(bytes.begin(), bytes.end(), join.token.begin());
                }
            }
            // Only the salted hash is kept, for coming back after a lost connection.
            if (m.password) join.proof = Password_proof(password_hash_, m.nonce, config_.name);
            // Send lets Join through even while reconnecting_.
            Send(join);
            return;
        }
        case Type::Welcome: {
            // A Welcome ends a reconnection: silence is forgotten and the screen told.
            if (reconnecting_) {
                reconnecting_ = false;
                silent_ = false;
                Say("back in the game at seat " + std::to_string(m.seat));
                if (on_reconnecting) on_reconnecting(false);
            }
            seat_ = m.seat;
            conn_->Set_limit(MaxHostFrame);  // the game itself comes next
            // Kept for this player alone, with the game they keep.
            std::error_code ec;
            std::filesystem::create_directories(config_.report_dir, ec);
            const QByteArray hex = QByteArray(reinterpret_cast<const char*>(m.token.data()), static_cast<qsizetype>(m.token.size())).toHex();
            // Written as hex plus a newline, matching the trimmed hex read in the Challenge case;
            // permissions are narrowed only after a successful write, and errors are ignored
            // through ec.
            if (Write_file_safely(Token_file(), hex.toStdString() + "\n"))
                std::filesystem::permissions(Token_file(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::replace, ec);
            Say("joined for seat " + std::to_string(seat_));
            if (on_joined) on_joined();
            return;
        }
        case Type::Refused:
            // Refused while coming back ends the game like a lapsed window: a closed marker is
            // queued.
            if (reconnecting_) {
                Say("refused on coming back: " + m.text);
                reconnecting_ = false;
                stream_.push_back({Message{}, true});
                Schedule_pump();
                return;
            }
            // refused_ keeps Closed from reconnecting and from reporting a second reason.
            refused_ = true;
            Say("refused: " + m.text);
            if (on_refused) on_refused(m.text);
            return;
        case Type::Lobby:
            lobby_ = m.seats;
            if (on_lobby) on_lobby(lobby_);
            return;
        case Type::Chat:
            if (on_chat) on_chat(m.name, m.text);
            return;
        case Type::Notice:
            Say((m.notice == NoticeKind::Refusal ? "the host refused: " : "the host: ") + m.text);
            if (on_notice) on_notice(m.notice, m.text);
            return;
        case Type::Question:
            // Only questions for this seat are kept, the newest replacing any earlier one; Pump
            // later checks whether this game asked it too.
            if (m.seat == seat_) {
                question_ = m;
                Schedule_pump();
            }
            return;
        case Type::Sync:
        case Type::Ordered:
        case Type::Signature:
        case Type::Bye:
            // These must be taken in the host's order and only between inputs, so they wait in the
            // queue for Pump or Await.
            stream_.push_back({m, false});
            Schedule_pump();
            return;
        default: Say("ignored a message the host should not send"); return;
    }
}

void Peer::Closed() {
    // The connection's byte counts are folded into the totals once, however often this runs.
    if (conn_ && !conn_counted_) {
        conn_counted_ = true;
        closed_received_ += conn_->bytes_received();
        closed_sent_ += conn_->bytes_sent();
    }
    if (reconnecting_) {  // an attempt failed: another follows, or the host is gone
        Reconnect();
        return;
    }
    // Comes back by itself only with a game running, not ended, left or refused, a seat given and
    // a challenge answered, so a hash and token exist; singleShot(0) runs Reconnect after this
    // callback returns.
    if (session_ && !ended_ && !leaving_ && !refused_ && seat_ != 0 && hashed_) {
        // Lost in the middle of the game: this program comes back by itself
        // with its seat's token.
        QTimer::singleShot(0, this, [this] { Reconnect(); });
        return;
    }
    // No game yet: the reason shown depends on silence and on whether a Welcome gave a seat.
    if (!session_) {
        if (!refused_ && on_refused)
            on_refused(silent_ ? "The host has stopped answering."
                               : seat_ ? "The host has closed the game." : "No game could be joined there.");
        return;
    }
    // Any other end during a game queues the closed marker for Pump.
    stream_.push_back({Message{}, true});
    Schedule_pump();
}

void Peer::Schedule_pump() {
    // Many arrivals lead to one Pump on the next pass of the event loop.
    if (pump_scheduled_) return;
    pump_scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        pump_scheduled_ = false;
        Pump();
    });
}

void Peer::Pump() {
    // A nested call, from a timer firing while events are processed during an applied input, would
    // take items out of order; it returns and the outer loop carries on.
    if (pumping_) return;
    if (session_ && !Live()) {
        stream_.clear();
        return;
    }
    pumping_ = true;
    while (!stream_.empty()) {
        // While the engine is inside a turn, the closed marker, a Sync and ordered inputs stay at
        // the front and the loop stops, keeping the host's order.
        const bool idle = !session_ || !session_->busy();
        Item& item = stream_.front();
        if (item.closed) {
            if (!idle) break;
            stream_.pop_front();
            if (!ended_) orphaned_ = true;
            continue;
        }
        const Message m = item.m;
        if (m.type == Type::Bye) {
            stream_.pop_front();
            Say("the host says goodbye" + (m.text.empty() ? std::string() : ": " + m.text));
            continue;
        }
        // A Sync is taken even while parted or orphaned, since it replaces this game with the
        // host's.
        if (m.type == Type::Sync) {
            if (!idle) break;
            stream_.pop_front();
            Take_sync(m);
            continue;
        }
        // While parted, orphaned or waiting for a Sync, every other message is dropped until the
        // host's Sync arrives.
        if (desynced_ || orphaned_ || awaiting_sync_ || !session_) {
            stream_.pop_front();  // the host's game comes next
            continue;
        }
        if (!idle) break;
        stream_.pop_front();
        // The host's value for a turn is compared with the one turn_signed recorded here; an
        // unknown turn and a different value both part the games.
        if (m.type == Type::Signature) {
            const auto it = signatures_.find(m.at.turn);
            if (it == signatures_.end()) Desync("the host signed turn " + std::to_string(m.at.turn) + ", which this game has not played");
            else if (it->second != m.value) Desync("the state after turn " + std::to_string(m.at.turn) + " differs from the host´s");
            continue;
        }
        // Answers are taken only inside Await while a dialog waits; one arriving between inputs
        // means the host's engine asked a question this one did not.
        if (Input_kind_info(m.input.kind).answer) {
            Desync("the host took the answer " + Describe(m.input) + " where this game asks none");
            continue;
        }
        const InputResult r = session_->Apply_ordered(m.input, m.at);
        if (!r.accepted) Desync(r.text);
    }
    pumping_ = false;
    // The end checks run only with the engine idle, in this order: host gone, game over, unasked
    // question, idle.
    if (!session_ || session_->busy()) return;
    if (orphaned_ && !gone_reported_) {
        Host_gone();
        return;
    }
    if (ended_ && !over_reported_) {
        over_reported_ = true;
        if (on_game_over) on_game_over();
        return;
    }
    // The host waits for an answer this game, between inputs with all of the
    // host's order taken, has not been asked: the games have parted.
    if (question_ && stream_.empty() && !desynced_ && !orphaned_) {
        const Message q = *question_;
        question_.reset();
        Desync("the host asks a \"" + std::string(Input_kind_info(q.asked).name) + "\" answer of seat " +
               std::to_string(q.seat) + " at " + To_string(q.at) + ", which this game has not asked");
        return;
    }
    if (stream_.empty() && on_idle) on_idle();
}

void Peer::Take_sync(const Message& m) {
    Journal state;
    // Both the state and the journal must read before anything changes; either failing leaves the
    // game.
    if (const JournalRead read = Read_journal(m.state, state); !read) {
        Say("the host´s game does not read: " + read.message);
        Leave();
        return;
    }
    Journal check;
    if (const JournalRead read = Read_journal(m.journal, check); !read) {
        Say("the host´s journal does not read: " + read.message);
        Leave();
        return;
    }
    // First Sync: a scratch Session over the same engine checks that the host's state can be
    // followed before on_start is asked for the real one.
    if (!session_) {
        // The program sets its game up over the host's state.
        {
            Session scratch(e_, random_);
            if (std::string why = scratch.Follow(state, m.journal, m.at); !why.empty()) {
                Say("the host´s game cannot be taken over: " + why);
                Leave();
                return;
            }
            if (!m.log.empty()) e_.log.Read_rtf(m.log);
        }
        session_ = on_start ? on_start() : nullptr;
        if (!session_) {
            Say("no game could be set up here");
            Leave();
            return;
        }
        session_->forward = [this](const Input& in) { return Forward(in); };
        session_->turn_signed = [this](SyncPoint at, std::uint64_t value) {
            // Only recent turns are kept: entries are erased from the front until 64 remain.
            signatures_[at.turn] = value;
            while (signatures_.size() > 64) signatures_.erase(signatures_.begin());
        };
    }
    // Every Sync, first or later, puts the host's state and journal in place at m.at.
    if (std::string why = session_->Follow(state, m.journal, m.at); !why.empty()) {
        Say("the host´s game cannot be taken over: " + why);
        Leave();
        return;
    }
    if (!m.log.empty()) e_.log.Read_rtf(m.log);
    // The takeover makes old signatures, a kept question and the parted, orphaned and ended flags
    // stale; only syncs not for the start count as resyncs.
    signatures_.clear();
    question_.reset();
    awaiting_sync_ = false;
    orphaned_ = false;
    if (m.reason != SyncReason::Start) ++resyncs_;
    if (desynced_) Say("this game is in step with the host´s again");
    desynced_ = false;
    ended_ = false;
    if (on_synced) on_synced(m.reason);
}

void Peer::Desync(const std::string& why) {
    // One report per parting: later calls while desynced_ return at once.
    if (desynced_ || !Live()) return;
    desynced_ = true;
    ++desyncs_;
    const std::int64_t turn = session_->at().turn;
    // The report: this program's game and journal as they stand.
    const std::filesystem::path base =
        config_.report_dir / ("desync-" + Safe_file_name(config_.name) + "-turn-" + std::to_string(turn));
    std::error_code ec;
    std::filesystem::create_directories(config_.report_dir, ec);
    std::filesystem::path saved = base;
    saved += ".sav";
    std::filesystem::path journal = base;
    journal += ".vmr";
    Write_file_safely(saved, Write_saved_game(e_.game));
    Write_file_safely(journal, session_->journal_text());
    Say("this game parted from the host´s at turn " + std::to_string(turn) + ": " + why + "; report " + saved.string() +
        "; taking over the host´s game");
    Message d;
    d.type = Type::Desync;
    d.at = session_->at();
    const auto it = signatures_.find(turn);
    // Tells the host this game's position and its signature for that turn, 0 when none was
    // recorded.
    d.value = it == signatures_.end() ? 0 : it->second;
    Send(d);
    if (on_desync) on_desync(saved);
}

bool Peer::Forward(const Input& in) {
    // False keeps the input out of the host's order: no live game, parted, orphaned, waiting for a
    // Sync, coming back, ended or without a seat.
    if (!Live() || desynced_ || orphaned_ || awaiting_sync_ || reconnecting_ || ended_ || seat_ == 0) return false;
    // Only this seat's own inputs of person-door kinds are sent.
    if (in.seat != seat_ || !Is_person_door_input(in.kind)) return false;
    Message m;
    m.type = Type::Input;
    m.input = in;
    Send(m);
    return true;
}

// Saves the game under the player's name with its log and closed journal beside it; the message
// tells how to play on only if the game file was written.
void Peer::Host_gone() {
    gone_reported_ = true;
    std::error_code ec;
    std::filesystem::create_directories(config_.report_dir, ec);
    const std::filesystem::path saved = config_.report_dir / (Safe_file_name(config_.name) + "-network-game.sav");
    std::filesystem::path journal = saved;
    journal.replace_extension(".vmr");
    session_->Saved();
    const bool ok = Write_file_safely(saved, Write_saved_game(e_.game));
    Save_log_file(e_.log, std::filesystem::path(Log_file_name(saved.string())));
    session_->Close_journal();
    Write_file_safely(journal, session_->journal_text());
    const std::string message =
        ok ? std::string(silent_ ? "The host has stopped answering." : "The host has left the game.") + " It is saved as " +
                 saved.string() +
                 " with its journal; to play on, one of you hosts it again from that file: Network game..., Host, "
                 "\"Host a saved game...\" (or vellmark-sim host --load " + saved.string() + ")."
           : "The host has left the game, and it could not be saved as " + saved.string() + ".";
    Say(message);
    if (on_host_gone) on_host_gone(saved, message);
}

std::filesystem::path Peer::Token_file() const {
    // Named after the player, so several players using one folder keep their own tokens.
    return config_.report_dir / (Safe_file_name(config_.name) + "-seat.token");
}

// ---- the answers ----

bool Peer::Asks_here(InputKind kind, int seat) { return kind != InputKind::Winner && seat == seat_ && seat_ != 0; }

// Sends this person's answer, if any, then processes events until the queue's front decides: an
// ordered answer matching kind, seat and position is returned; the insider seat's desk deals are
// applied and waiting goes on; a closed marker orphans the game; a Sync for a return stops
// waiting; anything else parts the games. False means the table uses the plain answer.
bool Peer::Await(InputKind kind, int seat, const Input* mine, Input& out) {
    if (!Live() || desynced_ || orphaned_ || awaiting_sync_) return false;
    if (mine) {
        Message m;
        m.type = Type::Input;
        m.input = *mine;
        Send(m);
    }
    for (;;) {
        if (desynced_ || orphaned_) return false;
        if (!stream_.empty()) {
            Item& item = stream_.front();
            if (item.closed) {
                orphaned_ = true;  // the item stays: the game is saved once the turn has ended
                stream_.pop_front();
                return false;
            }
            const Message m = item.m;
            if (m.type == Type::Bye) {
                stream_.pop_front();
                continue;
            }
            // The Sync is left in the queue for Pump to take once the turn is idle.
            if (m.type == Type::Sync && m.reason == SyncReason::Return) {
                // Back after a lost connection: the host's game replaces this
                // turn's at the next point between inputs.
                awaiting_sync_ = true;
                return false;
            }
            if (m.type == Type::Ordered && Input_kind_info(m.input.kind).answer) {
                stream_.pop_front();
                // The answer must be for the kind and seat asked and for the position this session
                // stands at.
                if (m.input.kind != kind || m.input.seat != seat || m.at != session_->at()) {
                    Desync("the host took " + Describe(m.input) + " at " + To_string(m.at) + " where this game asks a \"" +
                           Input_kind_info(kind).name + "\" answer of seat " + std::to_string(seat) + " at " +
                           To_string(session_->at()));
                    return false;
                }
                // The answered question is forgotten, so Pump's unasked-question check does not
                // fire.
                if (question_ && question_->at == m.at) question_.reset();
                out = m.input;
                return true;
            }
            // While the insider tip of this seat is open, the host's desk deals for it are applied
            // in place.
            if (m.type == Type::Ordered && session_->insider_seat() == seat && Is_desk_deal(m.input.kind)) {
                stream_.pop_front();
                const InputResult r = session_->Apply_ordered(m.input, m.at);
                if (!r.accepted) {
                    Desync(r.text);
                    return false;
                }
                continue;
            }
            stream_.pop_front();
            Desync(m.type == Type::Ordered ? "the host went on with " + Describe(m.input) + " where this game asks an answer"
                                           : "the host went on where this game asks an answer");
            return false;
        }
        // Blocks until an event comes, so waiting does not spin; Received fills the queue
        // meanwhile.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace vm::net
