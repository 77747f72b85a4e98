// One connection of a network game: frames over a TCP socket (net/protocol.h).
//
// Why TCP with length-prefixed frames rather than WebSockets: both ends are
// our own programs, so the WebSocket handshake and masking buy nothing; the
// frame's length is read before its body, so a frame over the receiver's
// limit is refused before any of it is held; and QtNetwork alone is enough.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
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
    // Sends a Bye and closes once it is written.
    void Close(const std::string& reason);
    // Closes at once without a word (a peer that broke the protocol).
    void Abort();
    bool open() const;
    QString Address() const;

    // A whole valid message.
    std::function<void(const Message&)> on_message;
    // A frame or message that does not read: what was wrong. The connection
    // is closed after it.
    std::function<void(const std::string&)> on_bad;
    // The connection has closed (either end, or the network).
    std::function<void()> on_closed;

    std::uint64_t bytes_sent() const { return sent_; }
    std::uint64_t bytes_received() const { return received_; }
    std::uint64_t frames_sent() const { return frames_; }
    QTcpSocket* socket() const { return socket_; }

private:
    void Read();
    void Closed();

    QPointer<QTcpSocket> socket_;
    FrameReader reader_;
    std::uint64_t sent_ = 0, received_ = 0, frames_ = 0;
    bool closed_ = false;
    bool reading_ = false;
};

}  // namespace vm::net
