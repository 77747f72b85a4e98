// One connection of a network game: frames over a TCP socket (net/protocol.h).
//
// Why TCP with length-prefixed frames rather than WebSockets: both ends are
// our own programs, so the WebSocket handshake and masking buy nothing; the
// frame's length is read before its body, so a frame over the receiver's
// limit is refused before any of it is held; and QtNetwork alone is enough.
//
// Keep-alive: a TCP connection whose other end has stopped (a program hung
// or stopped, a machine gone without closing) can stay open for hours with
// nothing on it. Once Keep_alive is on, a connection with nothing else to
// send for a fifth of the silence time sends a Ping, every Ping is answered
// with a Pong (whether or not this end keeps alive), and a connection that
// has heard nothing at all for the silence time is closed as lost.
#pragma once

#include <QObject>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "net/protocol.h"

namespace vm::net {

class Connection : public QObject {
public:
    // Takes the socket over (a connected one, or one still connecting).
    Connection(QTcpSocket* socket, std::uint32_t limit, QObject* parent = nullptr);
    ~Connection() override;

    void Send(const Message& m);
    // Pings when quiet; closes (on_silent, then on_closed) after `silence_ms`
    // without a byte from the other end (never less than MinSilenceMs).
    static constexpr int MinSilenceMs = 2000;
    void Keep_alive(int silence_ms);
    // Milliseconds since the other end was last heard.
    qint64 heard_ms() const { return heard_.isValid() ? heard_.elapsed() : 0; }
    // The last Ping's round trip in ms (-1: none yet).
    double round_trip_ms() const { return round_trip_ms_; }

    // Sends a Bye and closes once it is written.
    void Close(const std::string& reason);
    // Closes at once without a word (a peer that broke the protocol).
    void Abort();
    // The largest frame taken from now on.
    void Set_limit(std::uint32_t limit) { reader_.set_limit(limit); }
    // Bytes sent but not yet taken by the other end beyond which the
    // connection is let go (on_backlog, then closed): a program that does not
    // read what it is sent holds no more of this one's memory. 0: no limit.
    void Limit_backlog(qint64 bytes) { backlog_limit_ = bytes; }
    bool open() const;
    QString Address() const;

    // A whole valid message.
    std::function<void(const Message&)> on_message;
    // A frame or message that does not read: what was wrong. The connection
    // is closed after it.
    std::function<void(const std::string&)> on_bad;
    // Nothing heard for the silence time (ms): the connection closes after it.
    std::function<void(qint64)> on_silent;
    // The connection has closed (either end, or the network).
    std::function<void()> on_closed;
    // Its unsent bytes passed the backlog limit (it closes right after).
    std::function<void(qint64)> on_backlog;

    std::uint64_t bytes_sent() const { return sent_; }
    std::uint64_t bytes_received() const { return received_; }
    std::uint64_t frames_sent() const { return frames_; }
    QTcpSocket* socket() const { return socket_; }

private:
    void Read();
    void Closed();
    void Keep_alive_due();

    QPointer<QTcpSocket> socket_;
    FrameReader reader_;
    std::uint64_t sent_ = 0, received_ = 0, frames_ = 0;
    bool closed_ = false;
    bool closing_ = false;  // Close or a backlog: nothing more is read or sent
    qint64 backlog_limit_ = 0;
    bool reading_ = false;
    QTimer keep_alive_;
    int silence_ms_ = 0;
    QElapsedTimer heard_, since_sent_, ping_sent_;
    std::uint64_t ping_token_ = 0;
    double round_trip_ms_ = -1;
};

}  // namespace vm::net
