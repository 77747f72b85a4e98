/*
 * Serves the Hall of Fame over HttpFront: Handle routes each request to the form submission, the
 * HTML page or the JSON list, and every other path gets 404. A form without a journal is stored at
 * once as unverified. A form with a journal goes through two worker-thread steps. Key_of unpacks
 * and reads the journal and derives the game's key, and the key is looked up on the main thread
 * before anything is replayed. Check then replays the journal, and only on success is the result
 * stored as verified. Over_limit and checks_ are the shared state that bounds submissions per
 * address and checks in progress.
 */
#include "hall_server.h"

#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <zlib.h>

#include "journal/journal_file.h"
#include "online/contest_check.h"
#include "online/submission.h"
#include "page.h"

namespace vm::hof {

namespace {

// The rate limiter's sliding window: one minute, which matches the "Retry-After: 60" sent with a
// 429.
constexpr qint64 WindowMs = 60'000;
// Above this many tracked addresses, Over_limit sweeps out every address with no time inside the
// window before it counts the current one.
constexpr qsizetype MaxTrackedAddresses = 100'000;

// The path is compared as sent, so only these three spellings match; any other percent-encoding of
// it falls through to 404.
bool Is_form_path(const QByteArray& path) {
    return path == "/vellmark2/reghof.asp" || path == "/vellmark2/reghof%2Easp" || path == "/vellmark2/reghof%2easp";
}

// Never "Succeded" in a refusal: the game takes that word for success.
HttpResponse Refusal(int status, const std::string& why) {
    // QByteArray::toLower changes no byte's position, so an index found in the lower-case copy
    // also fits the original. The loop runs until no spelling in any case is left, so "SUCCEDED x"
    // becomes "(...) x".
    QByteArray text = QByteArray("Refused: ") + QByteArray::fromStdString(why);
    for (;;) {
        const qsizetype at = text.toLower().indexOf("succeded");
        if (at < 0) break;
        text.replace(at, 8, "(...)");
    }
    return HttpResponse::Text(status, text);
}

// The result of both steps. An empty refusal means the form passed; status is the HTTP code used
// when it did not.
struct Checked {
    std::string refusal;  // "" when it passed
    int status = 422;
    QByteArray key;
    // The journal as it came (packed), and read: both steps share them.
    std::shared_ptr<const QByteArray> packed;
    std::shared_ptr<const Journal> journal;
};

// The journal field: base64 of four bytes of length (big-endian) and the zlib
// stream. Inflated piece by piece: never more than the length it declares nor
// MaxOnlineJournal, refused at the first byte beyond.
bool Unpack_journal(const QByteArray& packed, std::string& text) {
    // Four bytes of length come first. A declared length of 0, or one over MaxOnlineJournal, is
    // refused before zlib is set up.
    if (packed.size() < 4) return false;
    const quint32 declared = qFromBigEndian<quint32>(packed.constData());
    if (declared == 0 || declared > MaxOnlineJournal) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData() + 4));
    z.avail_in = uInt(packed.size() - 4);
    text.clear();
    // The reservation is capped at 4 MiB, so a large declared length does not allocate memory
    // before any output exists.
    text.reserve(std::min<quint32>(declared, 4u * 1024u * 1024u));
    char piece[64 * 1024];
    int status = Z_OK;
    bool fits = true;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = sizeof piece - z.avail_out;
        // The check runs before the append, so text never grows past the declared length. For
        // example, with 4096 declared, a piece that would bring the total to 4097 stops the loop.
        if (quint64(text.size()) + quint64(got) > declared) {
            fits = false;
            break;
        }
        text.append(piece, got);
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the stream is cut short
    }
    inflateEnd(&z);
    // Success needs all four: no overrun, the zlib stream's end, no input left after it, and
    // exactly the declared length. A stream that inflates to 4000 of 4096 declared bytes fails.
    return fits && status == Z_STREAM_END && z.avail_in == 0 && quint32(text.size()) == declared;
}

// The key a verified result is kept under: the game itself (Contest_game_identity).
QByteArray Game_key(const std::string& identity) {
    // The "game:" prefix keeps these keys apart from the "unverified:" keys built in Submit, so a
    // verified and an unverified result never share a key.
    return "game:" + QCryptographicHash::hash(QByteArray::fromStdString(identity), QCryptographicHash::Sha256).toHex();
}

// What is cheap: the journal decoded, unpacked and read, and the key of its game.
Checked Key_of(const HallOfFameForm& form) {
    // A failed unpack is answered 400, while a journal that unpacks but does not read keeps the
    // default 422. On either failure, packed and journal stay null.
    Checked c;
    auto packed = std::make_shared<QByteArray>(QByteArray::fromBase64(QByteArray::fromStdString(form.journal)));
    std::string text;  // unpacked once, read in place
    if (!Unpack_journal(*packed, text)) {
        c.status = 400;
        c.refusal = "the journal cannot be unpacked";
        return c;
    }
    auto read = std::make_shared<Journal>();
    if (const JournalRead r = Read_journal(std::move(text), *read); !r) {
        c.refusal = "the journal cannot be read: " + r.message;
        return c;
    }
    c.key = Game_key(Contest_game_identity(*read));
    c.packed = std::move(packed);
    c.journal = std::move(read);
    return c;
}

// The replay.
Checked Check(const HallOfFameForm& form, const Checked& keyed, const std::string& company_text) {
    // This step is only called after Key_of passed, so keyed.journal is set. The key, packed bytes
    // and journal carry over unchanged, and any replay refusal is answered 422.
    Checked c = keyed;
    c.refusal = Check_submission(form, *keyed.journal, company_text);
    c.status = 422;
    return c;
}

}  // namespace

HallServer::HallServer(Store& store, ServerConfig config, QObject* parent)
    : QObject(parent), store_(store), config_(std::move(config)) {
    // The timer gives monotonic milliseconds for the rate limiter's timestamps.
    clock_.start();
}

QHostAddress HallServer::Client(const HttpRequest& request) const {
    // The front names the client: the peer, or behind a trusted proxy the address it forwards.
    return request.client.isNull() ? request.peer : request.client;
}

// Each address keeps the times of its accepted forms from the last WindowMs. With rate_limit 20, a
// 21st form within one minute is refused. Refused forms are not recorded, so the address is let in
// again once its oldest time is over a minute old.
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

// The form path takes POST only. "/" and "/halloffame.json" take GET or HEAD, and HEAD builds the
// same response and then drops its body.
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

// When the store cannot be read, the page is still sent, with status 503 and ok passed to
// Hall_page.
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

// Unlike Page, a failed read returns plain text 503 instead of a partial JSON list.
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

// The checks run in order: content type, rate limit, then parsing. A malformed form therefore
// still counts against its address.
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

    // Maps the store's three outcomes to 200, 409 and 503. It captures this, so each asynchronous
    // path checks that the server is still alive before calling it.
    auto store = [this, reply](const HallOfFameForm& f, bool verified, const QByteArray& key, const QByteArray& journal) {
        QString error;
        switch (store_.Add(QString::fromStdString(f.name), f.fortune, QString::fromStdString(f.code), verified, key, journal, &error)) {
            case Store::Added::Stored:
                reply(HttpResponse::Text(200, verified ? "Succeded: the result is in the Hall of Fame, verified."
                                                      : "Succeded: the result is in the Hall of Fame, unverified (no journal came with it)."));
                return;
            case Store::Added::Duplicate:
                reply(Refusal(409, verified ? "this game is in the Hall of Fame already"
                                            : "this result is in the Hall of Fame already"));
                return;
            case Store::Added::Failed:
                reply(Refusal(503, "the result cannot be kept just now; try again later"));
                return;
        }
    };

    // The key of an unverified result is the SHA-256 of name, fortune and code joined by newlines,
    // so sending the same three fields again gives 409.
    if (form.journal.empty()) {
        const QByteArray fields = QByteArray::fromStdString(form.name) + '\n' + QByteArray::number(form.fortune) + '\n' +
                                  QByteArray::fromStdString(form.code);
        store(form, false, "unverified:" + QCryptographicHash::hash(fields, QCryptographicHash::Sha256).toHex(), {});
        return;
    }
    // checks_ counts journals from here until either the first step refuses or the replay
    // finishes. Every such path decrements it once.
    if (checks_ >= config_.max_checks) {
        HttpResponse r = Refusal(503, "the server is busy checking games; try again in a minute");
        r.headers.emplaceBack("Retry-After", "60");
        return reply(r);
    }
    // First what is cheap: the key of the game, looked up before anything is replayed.
    ++checks_;
    // The watcher is parented to the server, and each finished handler calls deleteLater on its
    // own watcher.
    auto* keyed = new QFutureWatcher<Checked>(this);
    QPointer<HallServer> self(this);
    const std::string company = config_.company_text;
    // Everything is captured by value, including the company text, so the workers never read
    // config_ from another thread.
    QObject::connect(keyed, &QFutureWatcher<Checked>::finished, this, [self, keyed, form, reply, store, company] {
        keyed->deleteLater();
        // If the server is gone, no reply is sent and checks_ is not touched.
        if (!self) return;
        const Checked k = keyed->result();
        if (!k.refusal.empty()) {
            --self->checks_;
            return reply(Refusal(k.status, k.refusal));
        }
        // A game that is already stored is refused here, so a duplicate costs only the unpacking
        // and never a replay.
        if (self->store_.Has_key(k.key)) {
            --self->checks_;
            return reply(Refusal(409, "this game is in the Hall of Fame already"));
        }
        auto* watcher = new QFutureWatcher<Checked>(self);
        QObject::connect(watcher, &QFutureWatcher<Checked>::finished, self, [self, watcher, form, reply, store] {
            watcher->deleteLater();
            if (!self) return;
            --self->checks_;
            const Checked c = watcher->result();
            if (!c.refusal.empty()) return reply(Refusal(c.status, c.refusal));
            // What is stored is the journal field as decoded from base64: the length prefix and
            // the zlib stream, not the unpacked text.
            store(form, true, c.key, *c.packed);
        });
        // The Checked copy shares the journal through shared_ptr, so the replay reads the same
        // Journal that Key_of built.
        watcher->setFuture(QtConcurrent::run([form, k, company] { return Check(form, k, company); }));
    });
    keyed->setFuture(QtConcurrent::run([form] { return Key_of(form); }));
}

}  // namespace vm::hof
