#include "Dialect.h"

#include <QSqlQuery>

namespace {

// Primary SQLite result codes; extended codes carry them in their low byte.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteConstraint = 19;

DatabaseError::Kind ClassifySqlite(const QString &nativeCode)
{
    bool number = false;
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
    default:
        return DatabaseError::Kind::Other;
    }
}

DatabaseError::Kind ClassifyPostgres(const QString &sqlState)
{
    if (sqlState.startsWith(QLatin1String("23")))
        return DatabaseError::Kind::Constraint;
    // serialization failure, deadlock, lock not available
    if (sqlState == QLatin1String("40001") || sqlState == QLatin1String("40P01") || sqlState == QLatin1String("55P03"))
        return DatabaseError::Kind::Busy;
    if (sqlState == QLatin1String("25006"))
        return DatabaseError::Kind::ReadOnly;
    return DatabaseError::Kind::Other;
}

} // namespace

DatabaseError::Kind Dialect::Classify(const QString &driverName, const QString &nativeCode)
{
    if (driverName == QLatin1String("QPSQL"))
        return ClassifyPostgres(nativeCode);
    return ClassifySqlite(nativeCode);
}

QSqlError Dialect::BeginWrite(QSqlDatabase &db)
{
    if (db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery begin(db);
        return begin.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QSqlError() : begin.lastError();
    }
    return db.transaction() ? QSqlError() : db.lastError();
}
