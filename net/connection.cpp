#include "net/connection.h"

#include <QHostAddress>
#include <vector>

namespace vm::net {

Connection::Connection(QTcpSocket* socket, std::uint32_t limit, QObject* parent)
    : QObject(parent), socket_(socket), reader_(limit) {
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { Read(); });
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { Closed(); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_ && socket_->state() != QAbstractSocket::ConnectedState) Closed();
    });
}

Connection::~Connection() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

bool Connection::open() const { return !closed_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

QString Connection::Address() const {
    if (!socket_) return {};
    return socket_->peerAddress().toString() + QLatin1Char(':') + QString::number(socket_->peerPort());
}

void Connection::Send(const Message& m) {
    if (closed_ || !socket_) return;
    const std::vector<std::uint8_t> frame = Frame(m);
    socket_->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    sent_ += frame.size();
    ++frames_;
}

void Connection::Close(const std::string& reason) {
    if (closed_ || !socket_) return;
    Message bye;
    bye.type = Type::Bye;
    bye.text = reason.substr(0, MaxNoticeBytes);
    Send(bye);
    socket_->disconnectFromHost();
}

void Connection::Abort() {
    if (!socket_) return;
    socket_->abort();
    Closed();
}

void Connection::Read() {
    if (closed_ || !socket_ || reading_) return;
    reading_ = true;
    const QByteArray bytes = socket_->readAll();
    received_ += static_cast<std::uint64_t>(bytes.size());
    reader_.Add(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    std::vector<std::uint8_t> body;
    QPointer<Connection> self(this);
    while (self && !closed_ && reader_.Next(body)) {
        const Decoded d = Decode(body.data(), body.size());
        if (!d.ok) {
            reading_ = false;
            if (on_bad) on_bad(d.error);
            if (self) Abort();
            return;
        }
        if (on_message) on_message(d.message);
    }
    if (!self) return;
    reading_ = false;
    if (reader_.bad() && !closed_) {
        if (on_bad) on_bad(reader_.error());
        if (self) Abort();
        return;
    }
    // More may have come while a handler ran.
    if (socket_ && socket_->bytesAvailable() > 0) QMetaObject::invokeMethod(this, [this] { Read(); }, Qt::QueuedConnection);
}

void Connection::Closed() {
    if (closed_) return;
    closed_ = true;
    if (on_closed) on_closed();
}

}  // namespace vm::net
