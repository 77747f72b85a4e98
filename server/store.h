// Where the Hall of Fame keeps its results: a SQLite file (the default) or a
// PostgreSQL database, through Qt SQL, every statement with bound values.
//
// The schema carries its version (table schema_version); opening a database
// brings it up to date with the migrations in order, each in a transaction
// (on PostgreSQL under an advisory lock, so several servers can start at
// once). SQLite runs with its write-ahead log.
//
// Schema 1: results(id, name, fortune, code, verified, submission_key UNIQUE,
// journal, received_at). The key is "game:" + the SHA-256 of a verified
// result's game (online/contest_check.h: Contest_game_identity: its seed, its
// random source and its inputs, not the journal's text nor the name), or
// "unverified:" + the SHA-256 of its three fields, so the same game (or the
// same three fields) is kept once: the database's unique key decides, also
// between several servers on one database. Only verified results rank.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QSqlDatabase>

namespace vm::hof {

struct StoreConfig {
    // "sqlite" or "postgres"
    QString driver = QStringLiteral("sqlite");
    QString sqlite_file;  // sqlite
    // postgres: host, port, database, user; the password comes from the
    // password file given, else libpq's own (PGPASSWORD, ~/.pgpass).
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString options;
};

struct StoredResult {
    qint64 id = 0;
    QString name;
    qint64 fortune = 0;
    QString code;
    bool verified = false;
    QDateTime received;  // UTC
};

class Store {
public:
    static constexpr int SchemaVersion = 1;

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating a SQLite file on its first start) and migrates. False with `error`.
    bool Open(const StoreConfig& config, QString& error);

    enum class Added { Stored, Duplicate, Failed };
    // `journal`: the journal as it came (compressed), kept for a later check; empty when none.
    Added Add(const QString& name, qint64 fortune, const QString& code, bool verified, const QByteArray& key,
              const QByteArray& journal, QString* error = nullptr);
    // The best `count` verified results: the largest fortunes, the earlier first among equals.
    QList<StoredResult> Best(int count, bool* ok = nullptr);
    // The verified results.
    qint64 Count();
    // A result is kept under `key` (false also when the database cannot tell).
    bool Has_key(const QByteArray& key);
    int schema_version();
    bool postgres() const { return postgres_; }

private:
    bool Migrate(QString& error);
    QString connection_;
    bool postgres_ = false;
};

}  // namespace vm::hof
