/*
 * Accepts TCP or TLS sockets, refuses any over the connection limits, and gives each accepted one
 * a Connection. A Connection reads a head, checks it and reserves the body's size against the
 * front's body budget. It then reads the body, passes the request to handler, and writes the one
 * answer that reply delivers. The front's counters connections_, per_address_, in_flight_ and
 * reserved_ are shared by all connections. Each is raised in incomingConnection or Read_head and
 * lowered in Release or the Connection's destructor. A connection handles one request at a time,
 * and requests pipelined behind it wait in buffer_ until the answer has been written.
 */
#include "http_front.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace vm::hof {

// A linear search in which the first header with this name wins. The name must already be lower
// case, and a missing header gives an empty array.
QByteArray HttpRequest::header(const QByteArray& lower_name) const {
    for (const auto& [name, value] : headers)
        if (name == lower_name) return value;
    return {};
}

QByteArray HttpRequest::path() const {
    // Only the first '?' counts, so "/a?b?c" gives "/a".
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

HttpResponse HttpResponse::Text(int status, const QByteArray& text) {
    HttpResponse r;
    r.status = status;
    // A newline is appended, so Text(404, "Not found") sends "Not found\n".
    r.body = text + '\n';
    return r;
}

const char* Reason_phrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 415: return "Unsupported Media Type";
        case 422: return "Unprocessable Content";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        // A status missing from this table is still sent, with the reason "Unknown".
        default: return "Unknown";
    }
}

// One connection: reads a request, hands it over, writes the answer, and
// reads the next (keep-alive) or closes.
class HttpFront::Connection : public QObject {
public:
    // The socket becomes this object's child, so deleting the Connection deletes it. Whether the
    // peer is trusted is fixed once, from the peer address.
    Connection(HttpFront& front, QTcpSocket* socket) : QObject(&front), front_(front), socket_(socket) {
        socket_->setParent(this);
        // Qt reads no more from the network than the part of the request being read.
        socket_->setReadBufferSize(HeadBuffer);
        peer_ = socket_->peerAddress();
        trusted_ = front_.trusted_proxies.contains(peer_);
        idle_.setSingleShot(true);
        idle_.setInterval(IdleMs);
        // The idle timer closes only a connection with no request in progress and nothing
        // buffered.
        QObject::connect(&idle_, &QTimer::timeout, this, [this] {
            if (!busy_ && buffer_.isEmpty()) Close();
        });
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, this, [this] {
            if (busy_ || closing_) return;
            if (body_needed_ >= 0) {
                // The body comes at MinBodyRate at least, after BodyMs of grace, and whole in time.
                const qint64 ms = body_clock_.elapsed();
                // For a 1 MiB body, body_ms_ is 5000 + 1048576·1000/65536 = 21000 ms. At 7000 ms,
                // 2000·65536/1000 = 131072 bytes are owed, so the check passes again in a second
                // only if that many bytes have come and 21 s have not passed. While a head is
                // being read, the deadline timing out means 408.
                const qint64 owed = std::max<qint64>(0, ms - BodyMs) * MinBodyRate / 1000;
                if (buffer_.size() + socket_->bytesAvailable() >= owed && ms < body_ms_) return deadline_.start(RateCheckMs);
            }
            Fail(408, "the request did not come in time");
        });
        QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] { Read(); });
        QObject::connect(socket_, &QTcpSocket::disconnected, this, [this] { Gone(); });
        QObject::connect(socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            // An error on a socket that is still connected does not end the connection.
            if (socket_->state() != QAbstractSocket::ConnectedState) Gone();
        });
        idle_.start();
    }
    // The destructor returns whatever the request still holds, and the connection's own count. A
    // trusted peer was never counted per address in incomingConnection, so it is not subtracted
    // here.
    ~Connection() override {
        Release();
        --front_.connections_;
        if (!trusted_ && --front_.per_address_[peer_] <= 0) front_.per_address_.remove(peer_);
    }

private:
    void Read() {
        if (closing_) {
            // A closing connection discards whatever still comes in.
            socket_->readAll();
            return;
        }
        // The first byte of a request starts its deadline; later bytes do not put it off.
        if (!busy_ && !deadline_.isActive() && socket_->bytesAvailable() > 0) {
            idle_.stop();
            deadline_.start(HeadMs);
        }
        // Nothing beyond one request's bound is held while an answer is pending.
        const qsizetype room = MaxHead + front_.max_body + 4 - buffer_.size();
        if (room > 0) buffer_ += socket_->read(room);
        if (socket_->bytesAvailable() > 0 && busy_) return;  // read again when the answer has gone
        if (!busy_) Parse();
    }

    void Parse() {
        // The loop also handles requests pipelined behind the one just answered, if they are
        // already in buffer_.
        while (!busy_ && !closing_) {
            if (body_needed_ < 0) {
                if (buffer_.isEmpty()) return;
                if (!deadline_.isActive()) {
                    idle_.stop();
                    deadline_.start(HeadMs);
                }
                const qsizetype end = buffer_.indexOf("\r\n\r\n");
                // A head is ended by CR LF CR LF only; a bare LF anywhere in it is refused.
                const qsizetype scanned = end < 0 ? buffer_.size() : end;
                for (qsizetype i = 0; i < scanned; ++i)
                    if (buffer_[i] == '\n' && (i == 0 || buffer_[i - 1] != '\r'))
                        return Fail(400, "a line of the request's head does not end with CR LF");
                if (end < 0) {
                    // Without a terminator, the head may keep growing only up to MaxHead; Fail
                    // closes the connection.
                    if (buffer_.size() > MaxHead) Fail(431, "the request's head is too large");
                    return;
                }
                if (end > MaxHead) return Fail(431, "the request's head is too large");
                if (!Read_head(buffer_.left(end))) return;
                buffer_.remove(0, end + 4);
                // The head's deadline is replaced by the body's total allowance and a rate check
                // every second.
                body_ms_ = BodyMs + body_needed_ * 1000 / MinBodyRate;
                body_clock_.start();
                deadline_.start(RateCheckMs);
            }
            if (buffer_.size() < body_needed_) {
                // Reads exactly what the body still lacks, so no byte of a following request is
                // taken with it.
                if (socket_->bytesAvailable() > 0) buffer_ += socket_->read(body_needed_ - buffer_.size());
                if (buffer_.size() < body_needed_) return;
            }
            request_.body = buffer_.left(body_needed_);
            buffer_.remove(0, body_needed_);
            body_needed_ = -1;
            deadline_.stop();
            // Once the body is taken, Qt's buffer goes back to head size for the next request.
            socket_->setReadBufferSize(HeadBuffer);
            Dispatch();
        }
    }

    bool Read_head(const QByteArray& head) {
        request_ = HttpRequest();
        request_.peer = peer_;
        request_.client = peer_;
        const QList<QByteArray> lines = head.split('\n');
        // Every line but the last still ends with CR, because bare LFs were refused in Parse, so
        // the request line drops its last byte only when headers follow. Its three parts must be
        // separated by single spaces.
        const QList<QByteArray> first = lines.value(0).chopped(lines.size() > 1 ? 1 : 0).split(' ');
        if (first.size() != 3 || first[0].isEmpty() || !first[1].startsWith('/')) {
            Fail(400, "the request line is not understood");
            return false;
        }
        request_.method = first[0];
        request_.target = first[1];
        request_.version = first[2];
        if (request_.version != "HTTP/1.1" && request_.version != "HTTP/1.0") {
            Fail(505, "only HTTP/1.0 and HTTP/1.1 are spoken here");
            return false;
        }
        // The request line plus at most 100 header lines.
        if (lines.size() > 101) {
            Fail(431, "the request has too many headers");
            return false;
        }
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Every line but the last ends with the CR of its CR LF (the head was cut before the last).
            const QByteArray line = i + 1 < lines.size() ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            // A field name is a token: no blank before the colon, no line folded onto the one before.
            bool token = colon > 0;
            for (qsizetype k = 0; token && k < colon; ++k) {
                const char c = line[k];
                token = c > 0x20 && c < 0x7F && c != '(' && c != ')' && c != ',' && c != '/' && c != ';' &&
                        c != '<' && c != '=' && c != '>' && c != '?' && c != '@' && c != '[' && c != '\\' &&
                        c != ']' && c != '{' && c != '}' && c != '"';
            }
            if (!token || line.contains('\r') || line.contains('\0')) {
                Fail(400, "a header is not understood");
                return false;
            }
            // The name is stored lower-cased and the value trimmed, to match what header()
            // expects.
            request_.headers.emplaceBack(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        if (trusted_) {
            const QByteArray forwarded = request_.header("x-forwarded-for");
            // Only the last X-Forwarded-For entry is used. If it is absent or unparsable, the
            // client stays the proxy's own address.
            const QHostAddress last(QString::fromLatin1(forwarded.split(',').last().trimmed()));
            if (!last.isNull()) request_.client = last;
            if (front_.in_flight_.value(request_.client) >= front_.max_per_address) {
                Fail(429, "too many requests from this address at once");
                return false;
            }
            // The in-flight count is held per client until Release, so at most max_per_address
            // requests from one client behind the proxy run at once.
            ++front_.in_flight_[request_.client];
            counted_ = request_.client;
            counted_in_flight_ = true;
        }
        // HTTP/1.1 keeps the connection by default and HTTP/1.0 does not. A Connection header
        // overrides this, and "close" wins over "keep-alive".
        keep_alive_ = request_.version == "HTTP/1.1";
        const QByteArray connection = request_.header("connection").toLower();
        if (connection.contains("close")) keep_alive_ = false;
        else if (connection.contains("keep-alive")) keep_alive_ = true;

        // Any Transfer-Encoding is refused, whatever its value.
        if (!request_.header("transfer-encoding").isEmpty()) {
            Fail(411, "send the body with a Content-Length");
            return false;
        }
        int lengths = 0;
        QByteArray length;
        for (const auto& [name, value] : request_.headers)
            if (name == "content-length") ++lengths, length = value;
        body_needed_ = 0;
        if (lengths > 1) {
            Fail(400, "the request has more than one Content-Length");
            return false;
        }
        if (lengths == 1) {
            // Digits only and at most 12 of them: "+5" or a 13-digit length is answered 400.
            bool ok = length.size() <= 12 && !length.isEmpty();
            for (char c : length) ok = ok && c >= '0' && c <= '9';
            const qint64 n = ok ? length.toLongLong(&ok) : -1;
            if (!ok) {
                Fail(400, "the Content-Length is not a number");
                return false;
            }
            if (n > front_.max_body) {
                Fail(413, "the body is larger than this server takes");
                return false;
            }
            // Reserving the size before any byte of the body arrives keeps all bodies being read
            // within body_budget.
            if (front_.reserved_ + n > front_.body_budget) {
                Fail(503, "the server is reading too many bodies at once; try again in a minute");
                return false;
            }
            front_.reserved_ += n;
            reserved_ = n;
            body_needed_ = n;
            // The socket buffer is raised so that it can hold the whole body plus the head of a
            // following request.
            socket_->setReadBufferSize(n + HeadBuffer);
        } else if (request_.method == "POST") {
            Fail(411, "send the body with a Content-Length");
            return false;
        }
        // "100 Continue" is written only after every check has passed and a body is expected.
        if (body_needed_ > 0 && request_.header("expect").toLower() == "100-continue")
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        return true;
    }

    void Dispatch() {
        busy_ = true;
        timer_.start();
        QPointer<Connection> self(this);
        // The answered flag makes a second reply a no-op, and the QPointer drops a reply that
        // comes after the connection is deleted.
        auto answered = std::make_shared<bool>(false);
        const QByteArray method = request_.method, path = request_.path();
        front_.handler(request_, [self, answered, method, path](const HttpResponse& r) {
            if (*answered || !self) return;
            *answered = true;
            self->Answer(r, method, path);
        });
    }

    void Answer(const HttpResponse& r, const QByteArray& method, const QByteArray& path) {
        if (front_.log)
            front_.log(QStringLiteral("%1 %2 %3 %4 %5 ms")
                           .arg(peer_.toString(), Printable(method.left(16)), Printable(path),
                                QString::number(r.status), QString::number(timer_.elapsed())));
        // The response is written before state is reset, so the Connection header sent matches
        // whether the connection stays open.
        Write(r, keep_alive_);
        busy_ = false;
        request_ = HttpRequest();
        Release();
        if (!keep_alive_) {
            Close();
            return;
        }
        idle_.start();
        // Bytes already waiting from the client go through Read, which starts the next deadline;
        // otherwise whatever is in buffer_ is parsed.
        if (socket_->bytesAvailable() > 0) Read();
        else Parse();
    }

    // What the request held of the front's budgets.
    void Release() {
        // Release can be called more than once: reserved_ is zeroed and the flag cleared, so
        // Answer, Close and the destructor never release twice.
        front_.reserved_ -= reserved_;
        reserved_ = 0;
        if (counted_in_flight_) {
            counted_in_flight_ = false;
            if (--front_.in_flight_[counted_] <= 0) front_.in_flight_.remove(counted_);
        }
    }

    void Write(const HttpResponse& r, bool keep) {
        // The status line always says HTTP/1.1, even to an HTTP/1.0 client.
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + Reason_phrase(r.status) + "\r\n";
        out += "Content-Type: " + r.type + "\r\n";
        out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        out += keep ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
        out += "X-Content-Type-Options: nosniff\r\n";
        for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
        out += "\r\n";
        out += r.body;
        socket_->write(out);
    }

    // A request that cannot go on: its answer, and the connection closes.
    void Fail(int status, const char* why) {
        if (front_.log)
            front_.log(QStringLiteral("%1 - - %2 (%3)").arg(peer_.toString(), QString::number(status), QLatin1String(why)));
        // Every failure is answered as text beginning "Refused: ", and the connection then closes.
        Write(HttpResponse::Text(status, QByteArray("Refused: ") + why), false);
        Close();
    }

    void Close() {
        // Close runs only once. While the handler still holds a request, its budgets are left to
        // Answer or the destructor.
        if (closing_) return;
        closing_ = true;
        buffer_.clear();
        deadline_.stop();
        idle_.stop();
        if (!busy_) Release();
        // disconnectFromHost waits for written data to go out first.
        socket_->disconnectFromHost();
        // A peer that never reads its answer is cut off.
        QTimer::singleShot(IdleMs, this, [this] { Gone(); });
        if (socket_->state() == QAbstractSocket::UnconnectedState) Gone();
    }

    void Gone() {
        if (gone_) return;
        gone_ = true;
        // abort drops any unsent data. deleteLater avoids deleting the object inside one of its
        // own slots.
        socket_->abort();
        deleteLater();
    }

    // A path for the log: printable ASCII only, at most 200 bytes.
    static QString Printable(const QByteArray& path) {
        // Each byte outside 0x20–0x7E is logged as '?'.
        QString s;
        for (char c : path.left(200)) s += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar(u'?');
        return s;
    }

    HttpFront& front_;
    QTcpSocket* socket_;
    QHostAddress peer_;
    QByteArray buffer_;
    qsizetype body_needed_ = -1;  // -1: reading a head
    HttpRequest request_;
    bool busy_ = false;
    bool keep_alive_ = true;
    bool closing_ = false;
    bool gone_ = false;
    QTimer idle_;
    QTimer deadline_;  // the request being read: its head, then its body (checked every RateCheckMs)
    QElapsedTimer body_clock_;
    qint64 body_ms_ = 0;
    static constexpr int RateCheckMs = 1000;
    QElapsedTimer timer_;
    bool trusted_ = false;  // a trusted proxy's connection
    qint64 reserved_ = 0;   // of the front's body budget
    // The client whose in_flight_ count this request holds; it is only meaningful while
    // counted_in_flight_ is set.
    QHostAddress counted_;
    bool counted_in_flight_ = false;
    // A head of at most MaxHead, plus 4 KiB of slack.
    static constexpr qint64 HeadBuffer = MaxHead + 4 * 1024;
};

void HttpFront::Use_tls(const QSslConfiguration& config) {
    // Applies to connections accepted after this call.
    ssl_ = config;
    tls_ = true;
}

void HttpFront::incomingConnection(qintptr descriptor) {
    QTcpSocket* socket = nullptr;
    if (tls_) {
        auto* ssl = new QSslSocket;
        if (!ssl->setSocketDescriptor(descriptor)) {
            delete ssl;
            return;
        }
        ssl->setSslConfiguration(ssl_);
        // The handshake starts before the limits below are checked. A socket refused by them is
        // aborted without any answer.
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket;
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
    }
    const QHostAddress peer = socket->peerAddress();
    const bool trusted = trusted_proxies.contains(peer);
    // Trusted proxies count only toward max_connections; their clients are limited per request in
    // Read_head.
    if (connections_ >= max_connections || (!trusted && per_address_.value(peer) >= max_per_address)) {
        socket->abort();
        delete socket;
        return;
    }
    ++connections_;
    if (!trusted) ++per_address_[peer];
    // The Connection is parented to the front and deletes itself through Gone.
    new Connection(*this, socket);
}

}  // namespace vm::hof
