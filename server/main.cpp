// vellmark-hof: the Hall of Fame server of Vellmark II. See docs/man/vellmark-hof.8.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <clocale>
#include <cstdio>
#include <csignal>
#include <filesystem>

#include "hall_server.h"
#include "http_front.h"
#include "online/submission.h"
#include "state/data_dir.h"
#include "store.h"

namespace {

void Say(const QString& line) {
    const QByteArray text = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    std::fflush(stderr);
}

// Prints the reason after the program's name and returns 2, so main can write `return Fail(...)`
// and every error found before the event loop starts ends the process with status 2.
int Fail(const QString& why) {
    std::fprintf(stderr, "vellmark-hof: %s\n", why.toUtf8().constData());
    return 2;
}

// Fills `out` only when the file opens and its size is at most `limit` bytes; the size is checked
// before reading, so an oversized file is never loaded and `out` keeps its old contents whenever
// the result is false.
bool Read_file(const QString& name, qint64 limit, QByteArray& out) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly) || f.size() > limit) return false;
    out = f.readAll();
    return true;
}

// Signal handler: asks the Qt event loop to stop, so app.exec() returns and main ends normally,
// destroying its locals in reverse order.
void Quit_on_signal(int) { QCoreApplication::quit(); }

}  // namespace

int main(int argc, char** argv) {
    // Created first because the parser's process(app) and every socket and SQL object below expect
    // an application object to exist.
    QCoreApplication app(argc, argv);
    // Qt takes the locale of the environment; numbers are read and written
    // with a point whatever it is (the game never depends on it).
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("vellmark-hof"));
    // Name and version feed the --version and --help output; the version comes from the build-time
    // macro VELLMARK_PROGRAM_VERSION.
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLMARK_PROGRAM_VERSION));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "The Hall of Fame server of Vellmark II: keeps the results of one-hour contest games sent from the\n"
        "game, checks each by playing its journal again, and lists the best on a web page and as JSON."));
    p.addHelpOption();
    p.addVersionOption();
    // Two names, so names().last() is "config"; the INI lookup in `value` uses that last name,
    // which is also the single long name of every other option.
    const QCommandLineOption config({QStringLiteral("c"), QStringLiteral("config")},
                                    QStringLiteral("Read options from an INI file (keys as the long options; the command line wins)."),
                                    QStringLiteral("file"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (default 8080; 0: any free port, printed)."), QStringLiteral("port"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("sqlite (default) or postgres."), QStringLiteral("kind"));
    const QCommandLineOption sqlite(QStringLiteral("sqlite-file"),
                                    QStringLiteral("The SQLite file (default /var/lib/vellmark-hof/halloffame.sqlite); created on first start."),
                                    QStringLiteral("file"));
    const QCommandLineOption pg_host(QStringLiteral("pg-host"), QStringLiteral("PostgreSQL host or socket folder."), QStringLiteral("host"));
    const QCommandLineOption pg_port(QStringLiteral("pg-port"), QStringLiteral("PostgreSQL port (default 5432)."), QStringLiteral("port"));
    const QCommandLineOption pg_name(QStringLiteral("pg-database"), QStringLiteral("PostgreSQL database."), QStringLiteral("name"));
    const QCommandLineOption pg_user(QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user."), QStringLiteral("user"));
    const QCommandLineOption pg_password(QStringLiteral("pg-password-file"),
                                         QStringLiteral("File holding the PostgreSQL password (else PGPASSWORD or ~/.pgpass)."),
                                         QStringLiteral("file"));
    const QCommandLineOption cert(QStringLiteral("tls-cert"), QStringLiteral("PEM certificate (chain): serve HTTPS."), QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("tls-key"), QStringLiteral("PEM private key of the certificate."), QStringLiteral("file"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("The city file games are checked against (default: the game's company.txt)."),
                                     QStringLiteral("file"));
    const QCommandLineOption rate(QStringLiteral("rate-limit"),
                                  QStringLiteral("Forms per address and minute (default 20; 0: no limit)."), QStringLiteral("n"));
    const QCommandLineOption proxy(QStringLiteral("behind-proxy"),
                                   QStringLiteral("A reverse proxy forwards the requests: count each from the proxy's address\n"
                                                  "(--proxy-address) for the last address of its X-Forwarded-For."));
    const QCommandLineOption proxy_address(QStringLiteral("proxy-address"),
                                           QStringLiteral("The trusted proxy's addresses, separated by commas (default\n"
                                                          "127.0.0.1,::1); only with --behind-proxy."),
                                           QStringLiteral("addresses"));
    const QCommandLineOption per_address(QStringLiteral("per-address"),
                                         QStringLiteral("Connections from one address, and behind the proxy requests in flight\n"
                                                        "from one forwarded address (default 32)."),
                                         QStringLiteral("n"));
    const QCommandLineOption body_budget(QStringLiteral("body-budget"),
                                         QStringLiteral("Kilobytes the bodies being read at once may take together (default\n"
                                                        "65536); a body beyond them is answered 503."),
                                         QStringLiteral("KB"));
    // Options must be registered before process(), or the parser treats them as unknown.
    for (const QCommandLineOption& o : {config, listen, port, database, sqlite, pg_host, pg_port, pg_name, pg_user, pg_password,
                                        cert, key, company, rate, proxy, proxy_address, per_address, body_budget})
        p.addOption(o);
    // process() itself prints help, version or an unknown-option error and exits the program, so
    // control only returns here on a usable command line.
    p.process(app);
    // The server takes no positional arguments; the first stray one is named in the error.
    if (!p.positionalArguments().isEmpty()) return Fail(QStringLiteral("unexpected argument '%1'").arg(p.positionalArguments().first()));

    std::unique_ptr<QSettings> ini;
    // The INI file is optional; its readability is checked here because QSettings reports no error
    // for a missing file, so a wrong path would otherwise just mean an empty configuration.
    if (p.isSet(config)) {
        if (!QFileInfo(p.value(config)).isReadable()) return Fail(QStringLiteral("cannot read the configuration file %1").arg(p.value(config)));
        ini = std::make_unique<QSettings>(p.value(config), QSettings::IniFormat);
    }
    // Precedence is command line, then the INI key with the option's long name, then `fallback`;
    // for example --port 9000 with port=8081 in the INI gives "9000", and neither gives the
    // fallback.
    auto value = [&](const QCommandLineOption& o, const QString& fallback = {}) {
        if (p.isSet(o)) return p.value(o);
        if (ini && ini->contains(o.names().last())) return ini->value(o.names().last()).toString();
        return fallback;
    };
    // The fallback goes through as text, so defaults are validated like user input; the range is
    // inclusive, and `out` holds the parsed value (0 when parsing fails). For example "70000" for
    // --port parses but is above 65535, and "abc" fails to parse; both return false.
    auto number = [&](const QCommandLineOption& o, int fallback, int lo, int hi, int& out) {
        bool ok = true;
        const QString text = value(o, QString::number(fallback));
        out = text.toInt(&ok);
        return ok && out >= lo && out <= hi;
    };

    int port_number = 0, rate_limit = 0, pg_port_number = 0, per_address_number = 0, budget_kb = 0;
    if (!number(port, 8080, 0, 65535, port_number)) return Fail(QStringLiteral("--port needs a number 0..65535"));
    if (!number(rate, 20, 0, 1'000'000, rate_limit)) return Fail(QStringLiteral("--rate-limit needs a number 0..1000000"));
    if (!number(pg_port, 5432, 1, 65535, pg_port_number)) return Fail(QStringLiteral("--pg-port needs a number 1..65535"));
    if (!number(per_address, 32, 1, 4096, per_address_number)) return Fail(QStringLiteral("--per-address needs a number 1..4096"));
    // The budget is in kilobytes: the default 64 * 1024 is 65536 KB (64 MiB), the maximum 16 *
    // 1024 * 1024 KB is 16 GiB.
    if (!number(body_budget, 64 * 1024, 1, 16 * 1024 * 1024, budget_kb))
        return Fail(QStringLiteral("--body-budget needs a number of kilobytes 1..16777216"));
    // QHostAddress parses only an IP literal, so a host name such as "localhost" yields a null
    // address and startup fails.
    const QHostAddress address(value(listen, QStringLiteral("127.0.0.1")));
    if (address.isNull()) return Fail(QStringLiteral("--listen needs an IP address"));

    // The city.
    QString city = value(company);
    // Without --company the city file is company.txt in the data folder that vm::Find_data_dir
    // works out from the executable's folder.
    if (city.isEmpty()) {
        const std::filesystem::path dir = vm::Find_data_dir(QCoreApplication::applicationDirPath().toStdString());
        city = QString::fromStdString((dir / "company.txt").string());
    }
    QByteArray city_text;
    // A city file larger than 16 MiB is refused like an unreadable one.
    if (!Read_file(city, 16 * 1024 * 1024, city_text)) return Fail(QStringLiteral("cannot read the city file %1").arg(city));

    // The database.
    vm::hof::StoreConfig store_config;
    // Any driver string other than "postgres" or "sqlite" falls through to the error below.
    store_config.driver = value(database, QStringLiteral("sqlite"));
    if (store_config.driver == QLatin1String("postgres")) {
        store_config.host = value(pg_host);
        store_config.port = pg_port_number;
        store_config.database = value(pg_name, QStringLiteral("vellmark_hof"));
        store_config.user = value(pg_user);
        // The password file is read only when given; trimming drops a trailing newline. Without it
        // the password stays empty and Store::Open sets none, leaving libpq to find one.
        if (const QString file = value(pg_password); !file.isEmpty()) {
            QByteArray secret;
            if (!Read_file(file, 4096, secret)) return Fail(QStringLiteral("cannot read the password file %1").arg(file));
            store_config.password = QString::fromUtf8(secret.trimmed());
        }
    } else if (store_config.driver == QLatin1String("sqlite")) {
        store_config.sqlite_file = value(sqlite, QStringLiteral("/var/lib/vellmark-hof/halloffame.sqlite"));
    } else {
        return Fail(QStringLiteral("--database is sqlite or postgres"));
    }
    // The store is opened and migrated before anything listens, so a database problem stops
    // startup instead of failing the first request.
    vm::hof::Store store;
    QString error;
    if (!store.Open(store_config, error)) return Fail(error);

    vm::hof::HttpFront front;
    front.max_body = qsizetype(vm::MaxFormBody);
    front.max_per_address = per_address_number;
    // The multiplication runs in qint64: the largest allowed 16777216 KB times 1024 is
    // 17,179,869,184, beyond the range of int.
    front.body_budget = qint64(budget_kb) * 1024;
    const QString cert_file = value(cert), key_file = value(key);
    // True exactly when one of the two files is given without the other.
    if (cert_file.isEmpty() != key_file.isEmpty()) return Fail(QStringLiteral("--tls-cert and --tls-key go together"));
    if (!cert_file.isEmpty()) {
        // Checks at run time that Qt has a TLS back end loaded before any PEM is parsed.
        if (!QSslSocket::supportsSsl()) return Fail(QStringLiteral("this Qt has no TLS back end"));
        QByteArray cert_pem, key_pem;
        if (!Read_file(cert_file, 1024 * 1024, cert_pem)) return Fail(QStringLiteral("cannot read %1").arg(cert_file));
        if (!Read_file(key_file, 1024 * 1024, key_pem)) return Fail(QStringLiteral("cannot read %1").arg(key_file));
        // fromData returns every certificate in the PEM text, so a file holding the server
        // certificate followed by intermediates becomes the whole chain.
        const QList<QSslCertificate> chain = QSslCertificate::fromData(cert_pem, QSsl::Pem);
        // QSslKey needs the key's algorithm, so the PEM is tried as RSA and then as EC; a key of
        // any other kind stays null and is rejected below.
        QSslKey private_key(key_pem, QSsl::Rsa, QSsl::Pem);
        if (private_key.isNull()) private_key = QSslKey(key_pem, QSsl::Ec, QSsl::Pem);
        if (chain.isEmpty() || private_key.isNull()) return Fail(QStringLiteral("the certificate or its key does not read"));
        // Starts from Qt's default configuration, requires TLS 1.2 or later and, with VerifyNone,
        // does not ask clients for a certificate.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificateChain(chain);
        ssl.setPrivateKey(private_key);
        ssl.setProtocol(QSsl::TlsV1_2OrLater);
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        front.Use_tls(ssl);
    }

    vm::hof::ServerConfig server_config;
    server_config.company_text = city_text.toStdString();
    server_config.rate_limit = rate_limit;
    // --behind-proxy takes no value, so the INI entry is read directly as a boolean rather than
    // through `value`, which yields text.
    if (p.isSet(proxy) || (ini && ini->value(QStringLiteral("behind-proxy")).toBool())) {
        for (const QString& text : value(proxy_address, QStringLiteral("127.0.0.1,::1")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QHostAddress trusted(text.trimmed());
            if (trusted.isNull()) return Fail(QStringLiteral("--proxy-address needs IP addresses"));
            front.trusted_proxies.append(trusted);
        }
    } else if (!value(proxy_address).isEmpty()) {
        return Fail(QStringLiteral("--proxy-address goes with --behind-proxy"));
    }
    vm::hof::HallServer server(store, server_config);
    // Captures `server` by reference, so every request is handed to this one HallServer instance
    // together with the reply callback.
    front.handler = [&server](const vm::hof::HttpRequest& r, vm::hof::HttpFront::Reply reply) { server.Handle(r, reply); };
    front.log = Say;

    // With port 0 the system picks a free port; serverPort() below reports the one actually bound.
    if (!front.listen(address, quint16(port_number)))
        return Fail(QStringLiteral("cannot listen on %1 port %2: %3").arg(address.toString()).arg(port_number).arg(front.errorString()));
    // The handlers are installed only once listening has succeeded; before that, errors return
    // from main directly.
    std::signal(SIGTERM, Quit_on_signal);
    std::signal(SIGINT, Quit_on_signal);
    const QString where = QStringLiteral("%1://%2:%3")
                              .arg(front.tls() ? QStringLiteral("https") : QStringLiteral("http"),
                                   address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                                                                                       : address.toString())
                              .arg(front.serverPort());
    // Count() returns -1 when the query fails, which then shows as "-1 results".
    std::printf("vellmark-hof listening on %s (%s, schema %d, %lld results)\n", where.toUtf8().constData(),
                store.postgres() ? "PostgreSQL" : "SQLite", store.schema_version(), static_cast<long long>(store.Count()));
    // Flushed so the line is written at once even when stdout is a pipe, where it would otherwise
    // wait in the buffer while the event loop runs.
    std::fflush(stdout);
    // Runs until a signal handler calls quit(); its return value becomes the exit status.
    return app.exec();
}
