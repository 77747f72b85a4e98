// A load run of the Hall of Fame server over loopback: N genuine contest
// games (each of a seed of its own, so each game is new: the server keeps a
// game once whatever its player's name; seeds whose game does not reach the
// Hall of Fame are passed over) sent by
// C clients at once to a vellmark-hof started here; then the same journals
// again, each of which must be refused as a duplicate. Prints the latency of
// the sends (p50, p99, max), the results kept per second, and whether every
// result was kept exactly once. With VELLMARK_HOF_TEST_PG_HOST set (see
// tests/server/with_postgres.sh) the server keeps them in PostgreSQL.
//
//   vellmark_hof_load [--count 1000] [--clients 8]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "contest_game.h"
#include "online/submission.h"

using namespace vm;

namespace {

struct Send {
    QByteArray body;
    double ms = 0;
    int status = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int count = 1000, clients = 8;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const int v = QString::fromLocal8Bit(argv[i + 1]).toInt();
        if (a == QLatin1String("--count") && v > 0 && v <= 100000) count = v;
        else if (a == QLatin1String("--clients") && v > 0 && v <= 64) clients = v;
        else {
            std::fprintf(stderr, "usage: vellmark_hof_load [--count N] [--clients C]\n");
            return 2;
        }
    }

    // The games, on two threads.
    sim::City city;
    if (!sim::Load_city(VELLMARK_SOURCE_DIR "/data/company.txt", city).empty()) return 2;
    std::vector<Send> sends(static_cast<std::size_t>(count));
    std::atomic<int> next_seed{1}, filled{0};
    const int last_seed = count * 50;
    QElapsedTimer timer;
    timer.start();
    auto play = [&] {
        for (int seed = next_seed++; seed <= last_seed && filled < count; seed = next_seed++) {
            const sim::ContestGame g = sim::Play_contest_game(city, std::uint64_t(seed), "Load " + std::to_string(seed));
            if (!g.offered) continue;
            HallOfFameForm f = Hall_of_fame_form(*g.game, g.journal);
            f.journal = qCompress(QByteArray::fromStdString(g.journal), 9).toBase64().toStdString();
            const int slot = filled++;
            if (slot < count) sends[static_cast<std::size_t>(slot)].body = QByteArray::fromStdString(Form_body(f));
        }
    };
    std::thread other(play);
    play();
    other.join();
    if (filled < count) {
        std::fprintf(stderr, "only %d of the first %d seeds' games reach the Hall of Fame\n", filled.load(), last_seed);
        return 1;
    }
    qint64 bytes = 0;
    for (const Send& s : sends) bytes += s.body.size();
    std::printf("%d games played in %.1f s; forms of %.0f KB on average\n", count, timer.elapsed() / 1000.0,
                double(bytes) / count / 1024.0);

    // The server.
    QTemporaryDir dir;
    QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--rate-limit"), QStringLiteral("0"),
                     QStringLiteral("--company"), QStringLiteral(VELLMARK_SOURCE_DIR "/data/company.txt")};
    const QByteArray pg = qgetenv("VELLMARK_HOF_TEST_PG_HOST");
    if (!pg.isEmpty())
        args << QStringLiteral("--database") << QStringLiteral("postgres") << QStringLiteral("--pg-host") << QString::fromLocal8Bit(pg)
             << QStringLiteral("--pg-port") << QString::fromLocal8Bit(qgetenv("VELLMARK_HOF_TEST_PG_PORT"))
             << QStringLiteral("--pg-database") << QStringLiteral("hof_bench") << QStringLiteral("--pg-user")
             << QString::fromLocal8Bit(qgetenv("VELLMARK_HOF_TEST_PG_USER"));
    else
        args << QStringLiteral("--sqlite-file") << dir.filePath(QStringLiteral("bench.sqlite"));
    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral(VELLMARK_HOF_PROGRAM), args);
    if (!server.waitForStarted(10000)) return 2;
    for (int i = 0; i < 100 && !server.canReadLine(); ++i) server.waitForReadyRead(100);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(http://127\\.0\\.0\\.1:\\d+)")).match(QString::fromUtf8(server.readLine()));
    if (!m.hasMatch()) return 2;
    const QString base = m.captured(1);
    const QUrl form(base + QStringLiteral("/vellmark2/reghof.asp"));

    // C clients, each sending its next form when the last one is answered.
    auto run = [&](std::vector<Send>& work) {
        std::vector<std::unique_ptr<QNetworkAccessManager>> nets;
        std::size_t taken = 0, answered = 0;
        QEventLoop loop;
        std::function<void(QNetworkAccessManager*)> go = [&](QNetworkAccessManager* net) {
            if (taken >= work.size()) return;
            Send& s = work[taken++];
            QNetworkRequest r(form);
            r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
            r.setTransferTimeout(60000);
            auto* t = new QElapsedTimer;
            t->start();
            QNetworkReply* reply = net->post(r, s.body);
            QObject::connect(reply, &QNetworkReply::finished, [&, reply, t, net, &s = s] {
                s.ms = double(t->nsecsElapsed()) / 1e6;
                delete t;
                s.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                reply->deleteLater();
                if (++answered == work.size()) loop.quit();
                go(net);
            });
        };
        for (int c = 0; c < clients; ++c) {
            nets.push_back(std::make_unique<QNetworkAccessManager>());
            go(nets.back().get());
        }
        loop.exec();
    };
    timer.restart();
    run(sends);
    const double seconds = timer.elapsed() / 1000.0;

    std::vector<double> ms;
    int stored = 0;
    for (const Send& s : sends) {
        ms.push_back(s.ms);
        if (s.status == 200) ++stored;
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };

    // Again: every one a duplicate.
    std::vector<Send> again(sends.begin(), sends.begin() + std::min<std::ptrdiff_t>(count, 100));
    run(again);
    int duplicates = 0;
    for (const Send& s : again) duplicates += s.status == 409;

    QNetworkAccessManager net;
    QNetworkReply* reply = net.get(QNetworkRequest(QUrl(base + QStringLiteral("/halloffame.json"))));
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    const qint64 kept = qint64(QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("count")).toDouble());
    server.terminate();
    server.waitForFinished(5000);

    std::printf("%s: %d forms from %d clients in %.2f s: %d kept (%d in the database), %.1f results/s; "
                "latency p50 %.1f ms, p99 %.1f ms, max %.1f ms; %d of %zu sent again refused as duplicates\n",
                pg.isEmpty() ? "SQLite" : "PostgreSQL", count, clients, seconds, stored, int(kept), stored / seconds,
                at(0.50), at(0.99), ms.back(), duplicates, again.size());
    const bool ok = stored == count && kept == count && duplicates == int(again.size());
    std::printf("%s\n", ok ? "none lost, none doubled" : "RESULTS LOST OR DOUBLED");
    return ok ? 0 : 1;
}
