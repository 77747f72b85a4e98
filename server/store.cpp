#include "store.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vm::hof {

namespace {

// Qt keeps connections in a process-wide table by name, so each Store takes the next number
// ("vellmark-hof-0", "vellmark-hof-1", ...); a relaxed increment suffices because only uniqueness
// matters.
QAtomicInt next_connection;

// The same step written for each back end, which differ in column types such as AUTOINCREMENT and
// BIGSERIAL or BLOB and BYTEA.
struct Migration {
    const char* sqlite;
    const char* postgres;
};

// Version n is reached by running migration n − 1.
const Migration Migrations[] = {
    {"CREATE TABLE results ("
     " id INTEGER PRIMARY KEY AUTOINCREMENT,"
     " name TEXT NOT NULL,"
     " fortune INTEGER NOT NULL,"
     " code TEXT NOT NULL,"
     " verified INTEGER NOT NULL,"
     " submission_key TEXT NOT NULL UNIQUE,"
     " journal BLOB,"
     " received_at TEXT NOT NULL)",
     "CREATE TABLE results ("
     " id BIGSERIAL PRIMARY KEY,"
     " name TEXT NOT NULL,"
     " fortune BIGINT NOT NULL,"
     " code TEXT NOT NULL,"
     " verified SMALLINT NOT NULL,"
     " submission_key TEXT NOT NULL UNIQUE,"
     " journal BYTEA,"
     " received_at TEXT NOT NULL)"},
};
// Indexes[v] runs right after Migrations[v], so both arrays need an entry for every version below
// SchemaVersion; this index matches the ORDER BY fortune DESC, id of Best.
const Migration Indexes[] = {
    {"CREATE INDEX results_by_fortune ON results (fortune DESC, id)",
     "CREATE INDEX results_by_fortune ON results (fortune DESC, id)"},
};

}  // namespace

Store::Store() : connection_(QStringLiteral("vellmark-hof-%1").arg(next_connection.fetchAndAddRelaxed(1))) {}

// The inner scope destroys the local QSqlDatabase handle before removeDatabase, which warns while
// copies of the connection are still alive; passing false fetches the handle without trying to
// open it.
Store::~Store() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool Store::Open(const StoreConfig& config, QString& error) {
    postgres_ = config.driver == QLatin1String("postgres");
    const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    // Checked before addDatabase so a missing driver plugin gives a message naming the package to
    // install instead of a failed open.
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        error = QStringLiteral("the Qt SQL driver %1 is not installed (Debian: %2)")
                    .arg(driver, postgres_ ? QStringLiteral("libqt6sql6-psql") : QStringLiteral("libqt6sql6-sqlite"));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
    if (postgres_) {
        db.setHostName(config.host);
        db.setPort(config.port);
        db.setDatabaseName(config.database);
        db.setUserName(config.user);
        // An empty password is left unset so libpq can fall back to its own sources.
        if (!config.password.isEmpty()) db.setPassword(config.password);
        if (!config.options.isEmpty()) db.setConnectOptions(config.options);
    } else {
        db.setDatabaseName(config.sqlite_file);
        // SQLite waits up to 5000 ms for a lock held by another connection instead of failing at
        // once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!db.open()) {
        // The driver's text names the server and the user, never the password.
        error = QStringLiteral("cannot open the database: ") + db.lastError().text();
        return false;
    }
    if (!postgres_) {
        QSqlQuery q(db);
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
            if (!q.exec(QString::fromLatin1(pragma))) {
                error = QStringLiteral("cannot set up the SQLite file: ") + q.lastError().text();
                return false;
            }
        }
    }
    return Migrate(error);
}

bool Store::Migrate(QString& error) {
    QSqlDatabase db = QSqlDatabase::database(connection_);
    QSqlQuery q(db);
    // Records the driver's error text, rolls the transaction back and, on PostgreSQL, releases the
    // advisory lock, so every early exit leaves the database unchanged and unlocked.
    auto fail = [&](const QString& what) {
        error = what + QStringLiteral(": ") + q.lastError().text();
        db.rollback();
        if (postgres_) q.exec(QStringLiteral("SELECT pg_advisory_unlock(72711)"));
        return false;
    };
    // Every server takes the same session lock key 72711, so a second server starting at the same
    // time waits here until the first has committed its migration.
    if (postgres_ && !q.exec(QStringLiteral("SELECT pg_advisory_lock(72711)")))
        return fail(QStringLiteral("cannot lock the schema"));
    if (!db.transaction()) return fail(QStringLiteral("cannot begin the schema's transaction"));
    if (!postgres_ && !q.exec(QStringLiteral("SELECT 1"))) return fail(QStringLiteral("cannot read the database"));
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")))
        return fail(QStringLiteral("cannot create the schema's version"));
    int version = 0;
    if (!q.exec(QStringLiteral("SELECT version FROM schema_version"))) return fail(QStringLiteral("cannot read the schema's version"));
    // No row means a fresh database at version 0; `has_row` later picks UPDATE or INSERT.
    bool has_row = q.next();
    if (has_row) version = q.value(0).toInt();
    // A database written by a newer server is refused; the exit path matches `fail` but reports
    // the two versions instead of a driver error.
    if (version > SchemaVersion) {
        error = QStringLiteral("the database's schema (version %1) is newer than this server's (%2)")
                    .arg(version)
                    .arg(SchemaVersion);
        db.rollback();
        if (postgres_) q.exec(QStringLiteral("SELECT pg_advisory_unlock(72711)"));
        return false;
    }
    // Runs each missing step in order: at version 0 with SchemaVersion 1 it runs Migrations[0] and
    // Indexes[0]; at version 1 the loop does nothing.
    for (int v = version; v < SchemaVersion; ++v) {
        const Migration& m = Migrations[v];
        if (!q.exec(QString::fromLatin1(postgres_ ? m.postgres : m.sqlite)))
            return fail(QStringLiteral("migration to schema %1 failed").arg(v + 1));
        const Migration& index = Indexes[v];
        if (!q.exec(QString::fromLatin1(postgres_ ? index.postgres : index.sqlite)))
            return fail(QStringLiteral("migration to schema %1 failed").arg(v + 1));
    }
    // The version row is written only when something was migrated.
    if (version < SchemaVersion) {
        q.prepare(has_row ? QStringLiteral("UPDATE schema_version SET version = ?")
                          : QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
        q.addBindValue(SchemaVersion);
        if (!q.exec()) return fail(QStringLiteral("cannot write the schema's version"));
    }
    if (!db.commit()) return fail(QStringLiteral("cannot commit the schema"));
    // Released only after the commit, so a waiting server reads the finished schema.
    if (postgres_) q.exec(QStringLiteral("SELECT pg_advisory_unlock(72711)"));
    return true;
}

// 0 when the table or its row is missing or the query fails.
int Store::schema_version() {
    QSqlQuery q(QSqlDatabase::database(connection_));
    if (!q.exec(QStringLiteral("SELECT version FROM schema_version")) || !q.next()) return 0;
    return q.value(0).toInt();
}

Store::Added Store::Add(const QString& name, qint64 fortune, const QString& code, bool verified, const QByteArray& key,
                        const QByteArray& journal, QString* error) {
    QSqlDatabase db = QSqlDatabase::database(connection_);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO results (name, fortune, code, verified, submission_key, journal, received_at) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(name);
    q.addBindValue(fortune);
    q.addBindValue(code);
    q.addBindValue(verified ? 1 : 0);
    q.addBindValue(QString::fromLatin1(key));
    // An empty journal is bound as a typed null byte array, so the column holds NULL rather than
    // an empty blob.
    q.addBindValue(journal.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(journal));
    // UTC with milliseconds in ISO form, the format Best parses back.
    q.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    if (q.exec()) return Added::Stored;
    // Saved before the second query, which would otherwise replace the error text.
    const QString why = q.lastError().text();
    // The insert failed: a duplicate when the key is there already.
    QSqlQuery seen(db);
    // A repeat of a kept game fails on the UNIQUE key and is found here as Duplicate, also when
    // another server stored it first; a failure with no such row is reported as Failed with the
    // insert's error.
    seen.prepare(QStringLiteral("SELECT 1 FROM results WHERE submission_key = ?"));
    seen.addBindValue(QString::fromLatin1(key));
    if (seen.exec() && seen.next()) return Added::Duplicate;
    if (error) *error = why;
    return Added::Failed;
}

// Rows come largest fortune first, and among equal fortunes the lower id, inserted earlier, comes
// first. On a failed query the list is empty and `ok` is false, which lets a caller tell this
// apart from an empty hall.
QList<StoredResult> Store::Best(int count, bool* ok) {
    QList<StoredResult> out;
    QSqlQuery q(QSqlDatabase::database(connection_));
    // Only verified results rank: a form without a journal is kept apart.
    q.prepare(QStringLiteral("SELECT id, name, fortune, code, verified, received_at FROM results "
                             "WHERE verified = 1 ORDER BY fortune DESC, id ASC LIMIT ?"));
    q.addBindValue(count);
    const bool done = q.exec();
    if (ok) *ok = done;
    while (done && q.next()) {
        StoredResult r;
        r.id = q.value(0).toLongLong();
        r.name = q.value(1).toString();
        r.fortune = q.value(2).toLongLong();
        r.code = q.value(3).toString();
        r.verified = q.value(4).toInt() != 0;
        // The text is parsed as ISO with milliseconds and marked UTC; text that does not parse
        // gives an invalid QDateTime.
        r.received = QDateTime::fromString(q.value(5).toString(), Qt::ISODateWithMs).toUTC();
        r.received.setTimeSpec(Qt::UTC);
        out.append(r);
    }
    return out;
}

// Counts the same verified rows Best ranks; -1 when the query fails.
qint64 Store::Count() {
    QSqlQuery q(QSqlDatabase::database(connection_));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM results WHERE verified = 1")) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

// Only a hint: between this check and Add another request may store the same key, which Add then
// reports as Duplicate.
bool Store::Has_key(const QByteArray& key) {
    QSqlQuery q(QSqlDatabase::database(connection_));
    q.prepare(QStringLiteral("SELECT 1 FROM results WHERE submission_key = ?"));
    q.addBindValue(QString::fromLatin1(key));
    return q.exec() && q.next();
}

}  // namespace vm::hof
