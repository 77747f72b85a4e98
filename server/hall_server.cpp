#include "hall_server.h"

#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <memory>

#include "online/contest_check.h"
#include "online/submission.h"
#include "page.h"

namespace vm::hof {

namespace {

constexpr qint64 WindowMs = 60'000;
constexpr qsizetype MaxTrackedAddresses = 100'000;

bool Is_form_path(const QByteArray& path) {
    return path == "/vellmark2/reghof.asp" || path == "/vellmark2/reghof%2Easp" || path == "/vellmark2/reghof%2easp";
}

// Never "Succeded" in a refusal: the game takes that word for success.
HttpResponse Refusal(int status, const std::string& why) {
    QByteArray text = QByteArray("Refused: ") + QByteArray::fromStdString(why);
    for (;;) {
        const qsizetype at = text.toLower().indexOf("succeded");
        if (at < 0) break;
        text.replace(at, 8, "(...)");
    }
    return HttpResponse::Text(status, text);
}

struct Checked {
    std::string refusal;  // "" when it passed
    int status = 422;
    QByteArray key;
};

// The journal field: base64 of four bytes of length (big-endian) and the zlib stream.
bool Unpack_journal(const std::string& field, QByteArray& text) {
    const QByteArray packed = QByteArray::fromBase64(QByteArray::fromStdString(field));
    if (packed.size() < 4) return false;
    const quint32 declared = qFromBigEndian<quint32>(packed.constData());
    if (declared == 0 || declared > MaxOnlineJournal) return false;
    text = qUncompress(packed);
    return !text.isEmpty() && quint32(text.size()) == declared;
}

Checked Check(const HallOfFameForm& form, const std::string& company_text) {
    Checked c;
    QByteArray journal;
    if (!Unpack_journal(form.journal, journal)) {
        c.status = 400;
        c.refusal = "the journal cannot be unpacked";
        return c;
    }
    const std::string_view text(journal.constData(), std::size_t(journal.size()));
    c.refusal = Check_submission(form, text, company_text);
    c.key = "journal:" + QCryptographicHash::hash(journal, QCryptographicHash::Sha256).toHex();
    return c;
}

}  // namespace

HallServer::HallServer(Store& store, ServerConfig config, QObject* parent)
    : QObject(parent), store_(store), config_(std::move(config)) {
    clock_.start();
}

QHostAddress HallServer::Client(const HttpRequest& request) const {
    if (config_.behind_proxy && request.peer.isLoopback()) {
        const QByteArray forwarded = request.header("x-forwarded-for");
        const QHostAddress last(QString::fromLatin1(forwarded.split(',').last().trimmed()));
        if (!last.isNull()) return last;
    }
    return request.peer;
}

bool HallServer::Over_limit(const QHostAddress& address) {
    if (config_.rate_limit <= 0) return false;
    const qint64 now = clock_.elapsed();
    if (recent_.size() > MaxTrackedAddresses) {
        for (auto it = recent_.begin(); it != recent_.end();) {
            if (it->empty() || now - it->back() > WindowMs) it = recent_.erase(it);
            else ++it;
        }
    }
    std::deque<qint64>& times = recent_[address];
    while (!times.empty() && now - times.front() > WindowMs) times.pop_front();
    if (times.size() >= std::size_t(config_.rate_limit)) return true;
    times.push_back(now);
    return false;
}

void HallServer::Handle(const HttpRequest& request, const HttpFront::Reply& reply) {
    const QByteArray path = request.path();
    if (Is_form_path(path)) {
        if (request.method != "POST") {
            HttpResponse r = HttpResponse::Text(405, "Refused: send the form with POST");
            r.headers.emplaceBack("Allow", "POST");
            return reply(r);
        }
        return Submit(request, reply);
    }
    if (path == "/" || path == "/halloffame.json") {
        if (request.method != "GET" && request.method != "HEAD") {
            HttpResponse r = HttpResponse::Text(405, "Refused: only GET");
            r.headers.emplaceBack("Allow", "GET, HEAD");
            return reply(r);
        }
        HttpResponse r = path == "/" ? Page() : Json();
        if (request.method == "HEAD") r.body.clear();
        return reply(r);
    }
    reply(HttpResponse::Text(404, "Not found"));
}

HttpResponse HallServer::Page() {
    bool ok = false;
    const QList<StoredResult> best = store_.Best(config_.listed, &ok);
    HttpResponse r;
    r.status = ok ? 200 : 503;
    r.type = "text/html; charset=utf-8";
    r.body = Hall_page(best, ok);
    r.headers.emplaceBack("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");
    r.headers.emplaceBack("Referrer-Policy", "no-referrer");
    r.headers.emplaceBack("Cache-Control", "no-cache");
    return r;
}

HttpResponse HallServer::Json() {
    bool ok = false;
    const QList<StoredResult> best = store_.Best(config_.listed, &ok);
    if (!ok) return HttpResponse::Text(503, "The results cannot be read just now");
    HttpResponse r;
    r.type = "application/json";
    r.body = Hall_json(best, store_.Count());
    r.headers.emplaceBack("Cache-Control", "no-cache");
    r.headers.emplaceBack("Access-Control-Allow-Origin", "*");
    return r;
}

void HallServer::Submit(const HttpRequest& request, const HttpFront::Reply& reply) {
    const QByteArray type = request.header("content-type").split(';').first().trimmed().toLower();
    if (type != "application/x-www-form-urlencoded")
        return reply(Refusal(415, "the form must be application/x-www-form-urlencoded"));
    if (Over_limit(Client(request))) {
        HttpResponse r = Refusal(429, "too many results from this address; try again in a minute");
        r.headers.emplaceBack("Retry-After", "60");
        return reply(r);
    }
    const FormRead read = Read_hall_of_fame_form(std::string_view(request.body.constData(), std::size_t(request.body.size())));
    if (!read) return reply(Refusal(400, read.error));
    const HallOfFameForm form = read.form;

    auto store = [this, reply](const HallOfFameForm& f, bool verified, const QByteArray& key, const QByteArray& journal) {
        QString error;
        switch (store_.Add(QString::fromStdString(f.name), f.fortune, QString::fromStdString(f.code), verified, key, journal, &error)) {
            case Store::Added::Stored:
                reply(HttpResponse::Text(200, verified ? "Succeded: the result is in the Hall of Fame, verified."
                                                      : "Succeded: the result is in the Hall of Fame, unverified (no journal came with it)."));
                return;
            case Store::Added::Duplicate:
                reply(Refusal(409, verified ? "this game's journal is in the Hall of Fame already"
                                            : "this result is in the Hall of Fame already"));
                return;
            case Store::Added::Failed:
                reply(Refusal(503, "the result cannot be kept just now; try again later"));
                return;
        }
    };

    if (form.journal.empty()) {
        const QByteArray fields = QByteArray::fromStdString(form.name) + '\n' + QByteArray::number(form.fortune) + '\n' +
                                  QByteArray::fromStdString(form.code);
        store(form, false, "unverified:" + QCryptographicHash::hash(fields, QCryptographicHash::Sha256).toHex(), {});
        return;
    }
    if (checks_ >= config_.max_checks) {
        HttpResponse r = Refusal(503, "the server is busy checking games; try again in a minute");
        r.headers.emplaceBack("Retry-After", "60");
        return reply(r);
    }
    ++checks_;
    auto* watcher = new QFutureWatcher<Checked>(this);
    QPointer<HallServer> self(this);
    QObject::connect(watcher, &QFutureWatcher<Checked>::finished, this, [self, watcher, form, reply, store] {
        watcher->deleteLater();
        if (!self) return;
        --self->checks_;
        const Checked c = watcher->result();
        if (!c.refusal.empty()) return reply(Refusal(c.status, c.refusal));
        store(form, true, c.key, QByteArray::fromBase64(QByteArray::fromStdString(form.journal)));
    });
    const std::string company = config_.company_text;
    watcher->setFuture(QtConcurrent::run([form, company] { return Check(form, company); }));
}

}  // namespace vm::hof
