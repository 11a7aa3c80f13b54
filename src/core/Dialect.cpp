#include "Dialect.h"

#include <QDateTime>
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

}  // namespace

bool Dialect::IsPostgres(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String(PostgresDriver);
}

QVariant Dialect::ToDatabase(const QSqlDatabase &db, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? QVariant(value.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid()
                   ? QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                   : QVariant();
    case QMetaType::Bool:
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

QSqlQuery Dialect::Run(const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QString &dataSet)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else if (query.prepare(sql)) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, ToDatabase(db, values.at(i)));
        done = query.exec();
    }
    if (!done)
        throw DatabaseError::FromDriver(query.lastError(), db, dataSet, sql);
    return query;
}

QSqlError Dialect::StartSession(QSqlDatabase &db, int busyTimeoutMs)
{
    QSqlQuery setting(db);
    const QString sql = IsPostgres(db) ? QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMs)
                                       : QStringLiteral("PRAGMA foreign_keys=ON");
    return setting.exec(sql) ? QSqlError() : setting.lastError();
}

QSqlError Dialect::BeginWrite(QSqlDatabase &db)
{
    if (!IsPostgres(db)) {
        QSqlQuery begin(db);
        return begin.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QSqlError() : begin.lastError();
    }
    return db.transaction() ? QSqlError() : db.lastError();
}
