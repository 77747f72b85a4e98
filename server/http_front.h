// The server's HTTP/1.1 front: connections, requests and responses, with
// every size and time bounded, over TCP or TLS.
//
// A request's head (request line and headers) may take MaxHead bytes, read
// strictly (every line ended by CR LF, no blank before a header's colon, no
// folded line: 400); a body needs a Content-Length of at most `max_body`
// bytes (no chunked bodies: 411); a longer one is answered 413 before it is
// read. One request at a time per connection (the next is read when the
// answer has gone).
//
// Time: a connection waits IdleMs for a request to begin; from its first byte
// the head must have come within HeadMs and then the body within BodyMs plus
// a second for every MinBodyRate bytes, at MinBodyRate at least after the
// first BodyMs (408 otherwise): deadlines that the bytes trickling in do not
// put off.
//
// Memory: the bodies being read together may reserve at most `body_budget`
// bytes (a body beyond it is answered 503 at once); Qt's buffer of a socket
// holds no more than the part of the request being read.
//
// At most `max_connections` connections, and at most `max_per_address` from
// one address. A connection from one of `trusted_proxies` is not counted for
// its address: each of its requests counts for the last address of its
// X-Forwarded-For (HttpRequest::client), at most `max_per_address` in flight
// at once (429). With a certificate and key every connection is TLS.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QTcpServer>
#include <functional>

namespace vm::hof {

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // as sent: path and query, percent-encoding kept
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case
    QByteArray body;
    QHostAddress peer;
    // Who sent it: the peer, or behind a trusted proxy the last address of its X-Forwarded-For.
    QHostAddress client;
    QByteArray header(const QByteArray& lower_name) const;
    QByteArray path() const;  // the target without its query
};

struct HttpResponse {
    int status = 200;
    QByteArray type = "text/plain; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    static HttpResponse Text(int status, const QByteArray& text);
};

const char* Reason_phrase(int status);

class HttpFront : public QTcpServer {
public:
    static constexpr qsizetype MaxHead = 16 * 1024;
    static constexpr int IdleMs = 15000;
    static constexpr int HeadMs = 5000;
    static constexpr int BodyMs = 5000;
    static constexpr qint64 MinBodyRate = 64 * 1024;  // bytes a second

    using Reply = std::function<void(const HttpResponse&)>;
    // Gets every request; answers through `reply`, at once or later, once.
    std::function<void(const HttpRequest&, Reply)> handler;
    // One line per answer: peer, method, path, status, milliseconds.
    std::function<void(const QString&)> log;

    qsizetype max_body = 2 * 1024 * 1024;
    int max_connections = 512;
    int max_per_address = 32;
    qint64 body_budget = 64 * 1024 * 1024;
    QList<QHostAddress> trusted_proxies;

    explicit HttpFront(QObject* parent = nullptr) : QTcpServer(parent) {}
    // TLS for every connection from now on.
    void Use_tls(const QSslConfiguration& config);
    bool tls() const { return tls_; }
    int connections() const { return connections_; }
    qint64 bodies_reserved() const { return reserved_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class Connection;
    friend class Connection;
    bool tls_ = false;
    QSslConfiguration ssl_;
    int connections_ = 0;
    QHash<QHostAddress, int> per_address_;
    QHash<QHostAddress, int> in_flight_;  // requests behind a trusted proxy, by client
    qint64 reserved_ = 0;
};

}  // namespace vm::hof
