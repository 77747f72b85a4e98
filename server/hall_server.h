// The Hall of Fame server: what each request gets.
//
//   POST /vellmark2/reghof.asp (also spelled /vellmark2/reghof%2Easp):
//        the form of online/submission.h. With a journal: the journal is
//        unpacked (at most MaxOnlineJournal), checked by replaying it
//        (online/contest_check.h) on a worker thread, and kept as verified;
//        without one the three fields are kept as unverified. Answers 200
//        "Succeded ..." when kept; 400 for a form that does not read, 409
//        for a result kept before, 413 for a body over 2 MB, 415 for another
//        content type, 422 for a journal that does not pass, 429 when the
//        address has sent too many forms, 503 when too many checks wait. An
//        answer that refuses never holds "Succeded", nor anything that was
//        sent.
//   GET /                 the best 100 results as a web page
//   GET /halloffame.json  the same as JSON
#pragma once

#include <deque>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <string>

#include "http_front.h"
#include "store.h"

namespace vm::hof {

struct ServerConfig {
    std::string company_text;  // the city the games must have been played with
    int rate_limit = 20;       // forms per address and minute; 0: no limit
    int max_checks = 64;       // checks waiting or running at once
    int listed = 100;
};

class HallServer : public QObject {
public:
    HallServer(Store& store, ServerConfig config, QObject* parent = nullptr);
    void Handle(const HttpRequest& request, const HttpFront::Reply& reply);

private:
    void Submit(const HttpRequest& request, const HttpFront::Reply& reply);
    bool Over_limit(const QHostAddress& address);
    QHostAddress Client(const HttpRequest& request) const;
    HttpResponse Page();
    HttpResponse Json();

    Store& store_;
    ServerConfig config_;
    int checks_ = 0;
    QElapsedTimer clock_;
    QHash<QHostAddress, std::deque<qint64>> recent_;
};

}  // namespace vm::hof
