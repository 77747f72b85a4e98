/*
 * Owns a QTcpSocket and turns its byte stream into Messages through FrameReader and Decode. Ping
 * and Pong are handled here; every other message goes to on_message. closing_ (set by Close or a
 * full backlog) and closed_ (set once, by Closed, which fires on_closed) stop further reading and
 * sending. Since any callback may delete the Connection, each call to one is followed by a
 * QPointer check before members are touched. Keep_alive starts a timer that pings a quiet link and
 * aborts one that has gone silent.
 */
#include "net/connection.h"

#include <QHostAddress>
#include <algorithm>
#include <vector>

namespace vm::net {

Connection::Connection(QTcpSocket* socket, std::uint32_t limit, QObject* parent)
    : QObject(parent), socket_(socket), reader_(limit) {
    // Parented to this so the socket is deleted with the connection; LowDelayOption sends small
    // frames without waiting to batch them.
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { Read(); });
    QObject::connect(&keep_alive_, &QTimer::timeout, this, [this] { Keep_alive_due(); });
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { Closed(); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // An error while the socket is still connected does not end the connection.
        if (socket_ && socket_->state() != QAbstractSocket::ConnectedState) Closed();
    });
}

void Connection::Keep_alive(int silence_ms) {
    // Never under 2000 ms, and the timer ticks at a fifth of it: 500 asked gives 2000, and a tick
    // of 400 ms.
    silence_ms_ = std::max(silence_ms, MinSilenceMs);
    heard_.start();
    since_sent_.start();
    keep_alive_.setInterval(std::max(1, silence_ms_ / 5));
    keep_alive_.start();
}

void Connection::Keep_alive_due() {
    if (closed_ || !socket_) {
        keep_alive_.stop();
        return;
    }
    // Bytes may wait unread while a handler runs its own loop: they count as heard.
    if (socket_->bytesAvailable() > 0) heard_.start();
    // on_silent may delete this object, so Abort is called only if it still exists; Abort then
    // fires on_closed.
    if (heard_.elapsed() > silence_ms_) {
        keep_alive_.stop();
        const qint64 silent = heard_.elapsed();
        QPointer<Connection> self(this);
        if (on_silent) on_silent(silent);
        if (self) Abort();
        return;
    }
    // Any Send restarts since_sent_, so a connection that keeps sending never pings. Each Ping
    // carries a new token so that a late Pong to an older one is ignored.
    if (since_sent_.elapsed() >= keep_alive_.interval()) {
        Message ping;
        ping.type = Type::Ping;
        ping.value = ++ping_token_;
        ping_sent_.start();
        Send(ping);
    }
}

Connection::~Connection() {
    if (socket_) {
        // Disconnected first so the abort's signals do not reach this object while it is being
        // destroyed; on_closed is not called.
        socket_->disconnect(this);
        socket_->abort();
    }
}

bool Connection::open() const { return !closed_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

QString Connection::Address() const {
    if (!socket_) return {};
    // An IPv4 peer of a host listening on every address shows as IPv4.
    const QHostAddress a = socket_->peerAddress();
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return (v4 ? QHostAddress(ip4).toString() : a.toString()) + QLatin1Char(':') + QString::number(socket_->peerPort());
}

void Connection::Send(const Message& m) {
    if (closed_ || closing_ || !socket_) return;
    const std::vector<std::uint8_t> frame = Frame(m);
    socket_->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    since_sent_.start();
    sent_ += frame.size();
    ++frames_;
    // Qt keeps the bytes that are not yet written, and bytesToWrite reports how many.
    if (backlog_limit_ > 0 && socket_->bytesToWrite() > backlog_limit_) {
        // Let go outside the sender's loop (it may be going through every connection).
        closing_ = true;
        // closing_ is set at once, so further Sends and Reads stop even before the queued call
        // runs.
        const qint64 held = socket_->bytesToWrite();
        QMetaObject::invokeMethod(
            this,
            [this, held] {
                QPointer<Connection> self(this);
                if (on_backlog) on_backlog(held);
                if (self) Abort();
            },
            Qt::QueuedConnection);
    }
}

void Connection::Close(const std::string& reason) {
    if (closed_ || closing_ || !socket_) return;
    Message bye;
    bye.type = Type::Bye;
    bye.text = reason.substr(0, MaxNoticeBytes);
    // Sent before closing_ is set, because Send refuses once closing_ is true.
    Send(bye);
    // Nothing more of the other end's is read: what it sent after is not
    // answered, and is left in the system's buffers, not this program's.
    closing_ = true;
    socket_->setReadBufferSize(1);
    socket_->disconnectFromHost();
}

void Connection::Abort() {
    if (!socket_) return;
    socket_->abort();
    // A later disconnected signal calls Closed again, which does nothing the second time.
    Closed();
}

void Connection::Read() {
    // reading_ stops a nested Read when a handler runs its own event loop; the queued re-read at
    // the end takes the bytes that were left.
    if (closed_ || closing_ || !socket_ || reading_) return;
    reading_ = true;
    const QByteArray bytes = socket_->readAll();
    received_ += static_cast<std::uint64_t>(bytes.size());
    if (!bytes.isEmpty()) heard_.start();
    reader_.Add(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    std::vector<std::uint8_t> body;
    QPointer<Connection> self(this);
    while (self && !closed_ && !closing_ && reader_.Next(body)) {
        const Decoded d = Decode(body.data(), body.size());
        if (!d.ok) {
            // Cleared before the callback so nothing is left blocked if the handler goes on using
            // this object.
            reading_ = false;
            if (on_bad) on_bad(d.error);
            if (self) Abort();
            return;
        }
        // Pings are answered here whether or not this end keeps alive, and are never passed on.
        if (d.message.type == Type::Ping) {
            Message pong;
            pong.type = Type::Pong;
            pong.value = d.message.value;
            Send(pong);
            continue;
        }
        if (d.message.type == Type::Pong) {
            // Only the Pong to the latest Ping sets the round trip.
            if (d.message.value == ping_token_ && ping_sent_.isValid())
                round_trip_ms_ = static_cast<double>(ping_sent_.nsecsElapsed()) / 1e6;
            continue;
        }
        if (on_message) on_message(d.message);
    }
    // The handler deleted the connection: no member may be touched.
    if (!self) return;
    reading_ = false;
    // The reader's own error comes after the messages that read before it have been handed on.
    if (reader_.bad() && !closed_) {
        if (on_bad) on_bad(reader_.error());
        if (self) Abort();
        return;
    }
    // More may have come while a handler ran.
    if (socket_ && socket_->bytesAvailable() > 0) QMetaObject::invokeMethod(this, [this] { Read(); }, Qt::QueuedConnection);
}

void Connection::Closed() {
    // Safe to call more than once: on_closed fires once only.
    if (closed_) return;
    closed_ = true;
    keep_alive_.stop();
    if (on_closed) on_closed();
}

}  // namespace vm::net
