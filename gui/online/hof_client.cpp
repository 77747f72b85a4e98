/*
 * Sends one request at a time to the Hall of Fame server and hands its result, as an Outcome, to
 * the owner's finished callback. The request is either the form as a POST or the list as a GET.
 * Read_online_settings and Hall_of_fame_url decide where a request may go. Post_form and Get_list
 * build the request, and Start arms one deadline for it and waits for the reply's finished signal.
 * reply_ and the flags describe the request in flight, and Start resets them, so each new request
 * starts from a clean state after the previous one ended or was cancelled.
 */
#include "online/hof_client.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "online/url_encode.h"
#include "state/settings_store.h"

namespace vm::gui {

namespace {

// The path of the form, Url_encode of "/vellmark2/reghof.asp": "/vellmark2/reghof%2Easp".
// The dot is an unreserved character, which Qt's URL writes as itself, so the
// request line carries "/vellmark2/reghof.asp"; the server takes both spellings.
QString Form_path() { return QString::fromStdString(Url_encode("/vellmark2/reghof.asp")); }

// Built from the version macros, so major 2 and minor 1 give ".../2.1 (Hall of Fame)".
QByteArray Agent() {
    return "Vellmark II/" + QByteArray::number(VELLMARK_VERSION_MAJOR) + '.' + QByteArray::number(VELLMARK_VERSION_MINOR) +
           " (Hall of Fame)";
}

// True for "localhost" in any case or a literal loopback address such as "::1". Any other host
// name fails because QHostAddress cannot parse it and stays null.
bool Loopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The form's body as the network layer reads it: once. A request the
// connection lost after the body went out is never sent again by itself
// (the network layer, finding it cannot read the body a second time, ends
// the request with an error), so a result cannot arrive twice.
class OnceBody : public QIODevice {
public:
    explicit OnceBody(const QByteArray& body, QObject* parent) : QIODevice(parent), body_(body) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return body_.size() - at_ + QIODevice::bytesAvailable(); }
    // Rewinding succeeds only before the first read. Once bytes have gone out, reset reports
    // failure, so a resend cannot start over.
    bool reset() override { return at_ == 0; }

protected:
    // Copies at most max bytes from the current position. A 300-byte body read with max 256 yields
    // 256, then 44, and the next call returns -1, which ends the stream.
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min<qint64>(max, body_.size() - at_);
        if (n <= 0) return -1;
        std::memcpy(data, body_.constData() + at_, std::size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray body_;
    qint64 at_ = 0;
};

}  // namespace

// A null store or a missing entry keeps the defaults, and an empty server or e-mail is ignored.
// The timeout, given in seconds, counts only as an integer from 1 to 300: "30" gives 30000 ms,
// while "0", "600" or "abc" keep 15000.
OnlineSettings Read_online_settings(const SettingsStore* store) {
    OnlineSettings s;
    if (!store) return s;
    if (auto v = store->get(OnlineSection, "Hall of Fame server"); v && !v->empty()) s.server = QString::fromStdString(*v);
    if (auto v = store->get(OnlineSection, "Hall of Fame e-mail"); v && !v->empty()) s.email = QString::fromStdString(*v);
    if (auto v = store->get(OnlineSection, "Allow plain HTTP")) s.allow_plain_http = *v == "1" || *v == "true";
    if (auto v = store->get(OnlineSection, "Hall of Fame timeout")) {
        bool ok = false;
        const int seconds = QString::fromStdString(*v).toInt(&ok);
        if (ok && seconds >= 1 && seconds <= 300) s.timeout_ms = seconds * 1000;
    }
    return s;
}

QString Hall_of_fame_url(const OnlineSettings& settings, const QString& path, QUrl& url) {
    const QUrl base(settings.server.trimmed(), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty()) return QStringLiteral("the Hall of Fame's address is not a full web address");
    const QString scheme = base.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return QStringLiteral("the Hall of Fame's address is neither https nor http");
    if (scheme == QLatin1String("http") && !settings.allow_plain_http && !Loopback(base.host()))
        return QStringLiteral("the Hall of Fame's address must begin with https://");
    if (!base.userInfo().isEmpty()) return QStringLiteral("the Hall of Fame's address must not hold a user or password");
    QString prefix = base.path(QUrl::FullyEncoded);
    while (prefix.endsWith(QLatin1Char('/'))) prefix.chop(1);
    url = base;
    url.setQuery(QString());
    url.setFragment(QString());
    url.setPath(prefix + path, QUrl::StrictMode);
    return {};
}

// The proxy choice is process-wide, not per manager. With manual redirects, a 3xx reply ends the
// request with that status and falls into the "server answered" error.
HofClient::HofClient(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    deadline_.setSingleShot(true);
    // The time-out is marked before the abort so the finished handler can tell it from a cancel.
    QObject::connect(&deadline_, &QTimer::timeout, this, [this] {
        if (!reply_) return;
        timed_out_ = true;
        reply_->abort();
    });
}

// The callback is cleared first, so a finished signal caused by the abort has nothing to call.
HofClient::~HofClient() {
    finished = nullptr;
    if (reply_) reply_->abort();
}

// A refused address gives an Outcome holding only the error. It goes through a zero-delay timer,
// so finished still comes after Post_form returns, and running_ stays false.
void HofClient::Post_form(const OnlineSettings& settings, const QByteArray& body) {
    QUrl url;
    if (const QString why = Hall_of_fame_url(settings, Form_path(), url); !why.isEmpty()) {
        Outcome o;
        o.error = why;
        // Reported from the event loop, as an answer would be.
        QTimer::singleShot(0, this, [this, o] { Finish(o); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      Agent());
    // The length is given because the body device is sequential and, with upload buffering off, is
    // read once rather than copied for a resend.
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setTransferTimeout(settings.timeout_ms);
    // The device is created before the reply exists, then parented to it so both are deleted
    // together.
    auto* device = new OnceBody(body, nullptr);
    QNetworkReply* reply = network_->post(request, device);
    device->setParent(reply);
    Start(reply, true, settings.timeout_ms);
}

void HofClient::Get_list(const OnlineSettings& settings) {
    QUrl url;
    if (const QString why = Hall_of_fame_url(settings, QStringLiteral("/halloffame.json"), url); !why.isEmpty()) {
        Outcome o;
        o.error = why;
        QTimer::singleShot(0, this, [this, o] { Finish(o); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      Agent());
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(settings.timeout_ms);
    Start(network_->get(request), false, settings.timeout_ms);
}

void HofClient::Start(QNetworkReply* reply, bool post, int timeout_ms) {
    reply_ = reply;
    running_ = true;
    post_ = post;
    cancelled_ = false;
    timed_out_ = false;
    timeout_ms_ = timeout_ms;
    // The whole request, not only each wait, ends within its deadline.
    deadline_.start(timeout_ms);
    // A reply growing past MaxReply is aborted and then ends through the finished handler.
    QObject::connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > MaxReply) reply->abort();
    });
    // Every reply is deleted later, but only the current one is reported; a reply replaced by a
    // later Start is dropped. The error is chosen in this order: cancel, time-out or abort, no
    // HTTP status, 409 on a post, then any status but 200. A post answered 200 also needs
    // "succeded" in the lowercased body, so "OK" becomes "the server did not take the result".
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply != reply_) return;
        reply_ = nullptr;
        running_ = false;
        deadline_.stop();
        Outcome o;
        o.cancelled = cancelled_;
        o.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isOpen()) o.reply = reply->read(MaxReply);
        if (cancelled_) {
            o.error = QStringLiteral("cancelled");
        } else if (timed_out_ || reply->error() == QNetworkReply::OperationCanceledError) {
            // Whole seconds: 15000 ms reads "no answer within 15 seconds".
            o.error = QStringLiteral("no answer within %1 seconds").arg(timeout_ms_ / 1000);
        } else if (o.status == 0) {
            o.error = reply->errorString();
        } else if (o.status == 409 && post_) {
            o.error = QStringLiteral("the result is already in the Hall of Fame");
            o.already = true;
        } else if (o.status != 200) {
            o.error = QStringLiteral("the server answered %1").arg(o.status);
        }
        o.succeeded = o.error.isEmpty() && o.status == 200 && (!post_ || o.reply.toLower().contains("succeded"));
        if (post_ && o.error.isEmpty() && !o.succeeded) o.error = QStringLiteral("the server did not take the result");
        Finish(o);
    });
}

// Acts only while a request runs. The reply's finished handler then reports the Outcome with
// cancelled set.
void HofClient::Cancel() {
    if (!reply_) return;
    cancelled_ = true;
    reply_->abort();
}

void HofClient::Finish(Outcome outcome) {
    if (finished) finished(outcome);
}

}  // namespace vm::gui
