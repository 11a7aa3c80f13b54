/*
 * Keeps the differences between engines behind one set of calls: driver errors are classified from
 * SQLite result codes or PostgreSQL SQLSTATEs, values are converted before binding, and
 * statements, session settings and write transactions are issued in each engine's own form. Any
 * driver other than QPSQL is handled as SQLite throughout. Run is the common path for statements
 * and throws a DatabaseError built by FromDriver when the driver reports a failure.
 */
#include "Dialect.h"

#include "DataSet.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

// Primary SQLite result codes; extended codes carry them in their low byte.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoError = 10;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteConstraint = 19;
constexpr int SqliteNotADatabase = 26;

DatabaseError::Kind ClassifySqlite(const QString &nativeCode)
{
    bool number = false;
    // Only the low byte is compared: a native code of 2067 (8·256 + 19) keeps 19 and reads as
    // Constraint, and an empty or non-numeric code reads as Other.
    const int code = nativeCode.toInt(&number) & 0xff;
    if (!number)
        return DatabaseError::Kind::Other;
    switch (code) {
    case SqliteConstraint:
        return DatabaseError::Kind::Constraint;
    case SqliteBusy:
    case SqliteLocked:
        return DatabaseError::Kind::Busy;
    case SqliteReadOnly:
        return DatabaseError::Kind::ReadOnly;
    case SqliteFull:
        return DatabaseError::Kind::DiskFull;
    // A side file (journal, -wal, -shm) that cannot be made is a disk problem, not damage.
    case SqliteIoError:
    case SqliteCantOpen:
        return DatabaseError::Kind::Unwritable;
    case SqliteCorrupt:
    case SqliteNotADatabase:
        return DatabaseError::Kind::Corrupt;
    default:
        return DatabaseError::Kind::Other;
    }
}

DatabaseError::Kind ClassifyPostgres(const QString &sqlState)
{
    // A SQLSTATE is matched either whole or by its two-character class.
    const auto is = [&sqlState](const char *code) { return sqlState == QLatin1String(code); };
    const auto inClass = [&sqlState](const char *prefix) { return sqlState.startsWith(QLatin1String(prefix)); };
    // Class 23 is checked first, so every code in it means Constraint.
    if (inClass("23"))
        return DatabaseError::Kind::Constraint;
    // serialization failure, deadlock, lock not available, object in use
    if (is("40001") || is("40P01") || is("55P03") || is("55006"))
        return DatabaseError::Kind::Busy;
    if (is("25006"))
        return DatabaseError::Kind::ReadOnly;
    if (is("53100"))
        return DatabaseError::Kind::DiskFull;
    if (is("58030"))
        return DatabaseError::Kind::Unwritable;
    if (is("XX001") || is("XX002"))
        return DatabaseError::Kind::Corrupt;
    // the server ended the session, is shutting down or starting, or the link broke
    if (is("57P01") || is("57P02") || is("57P03") || inClass("08"))
        return DatabaseError::Kind::ConnectionLost;
    return DatabaseError::Kind::Other;
}

}  // namespace

bool Dialect::IsPostgres(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String(PostgresDriver);
}

QVariant Dialect::ToDatabase(const QSqlDatabase &db, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        // An invalid date or time is bound as NULL rather than as an empty text.
        return value.toDate().isValid() ? QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid()
                   ? QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                   : QVariant();
    case QMetaType::Bool:
        // On SQLite, true becomes 1 and false becomes 0.
        return IsPostgres(db) ? value : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

QString Dialect::SchemaResource(const QSqlDatabase &db)
{
    return IsPostgres(db) ? QStringLiteral(":/schema/postgresql.sql") : QStringLiteral(":/schema/sqlite.sql");
}

DatabaseError::Kind Dialect::Classify(const QString &driverName, const QString &nativeCode)
{
    if (driverName == QLatin1String(PostgresDriver))
        return ClassifyPostgres(nativeCode);
    return ClassifySqlite(nativeCode);
}

QString Dialect::LostConnectionCause(const QString &driverName, const QString &nativeCode)
{
    // Any lost SQLite connection is described as the file being out of reach, whatever the code.
    if (driverName != QLatin1String(PostgresDriver))
        return QStringLiteral("file database tidak bisa dijangkau");
    if (nativeCode == QLatin1String("57P01"))
        return QStringLiteral("server menghentikan koneksi komputer ini");
    if (nativeCode == QLatin1String("57P02") || nativeCode == QLatin1String("57P03"))
        return QStringLiteral("server database sedang dimatikan atau dinyalakan ulang");
    return QStringLiteral("server database tidak menjawab atau jaringan terputus");
}

QSqlQuery Dialect::Run(const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QString &dataSet)
{
    Connections::EnsureOpen(db);
    QSqlQuery query(db);
    // Forward-only lets the driver hand rows over without keeping them for scrolling back, so
    // callers can read the result only once, from front to back.
    query.setForwardOnly(true);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else if (query.prepare(sql)) {
        // Values are bound by position, so their order must match the placeholders in sql.
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, ToDatabase(db, values.at(i)));
        done = query.exec();
    }
    // The thrown error carries the data set and the full statement, but not the bound values.
    if (!done)
        throw DatabaseError::FromDriver(query.lastError(), db, dataSet, sql);
    return query;
}

QSqlError Dialect::StartSession(QSqlDatabase &db, int busyTimeoutMs)
{
    QSqlQuery setting(db);
    // With busyTimeoutMs 5000, PostgreSQL gets "SET lock_timeout = 5000", since milliseconds are
    // its unit for a bare number; on SQLite the wait is already set by Prepare's connect option.
    const QString sql = IsPostgres(db) ? QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMs)
                                       : QStringLiteral("PRAGMA foreign_keys=ON");
    // An empty QSqlError means success.
    return setting.exec(sql) ? QSqlError() : setting.lastError();
}

QSqlError Dialect::BeginWrite(QSqlDatabase &db)
{
    if (!IsPostgres(db)) {
        QSqlQuery begin(db);
        // On SQLite the lock is taken by the BEGIN IMMEDIATE statement itself rather than through
        // QSqlDatabase::transaction.
        return begin.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QSqlError() : begin.lastError();
    }
    return db.transaction() ? QSqlError() : db.lastError();
}
