#pragma once

#include "DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// What differs between the database engines the program runs on, in one place.
namespace Dialect {

// The kind of a driver error, from the driver's native code (SQLite result codes,
// PostgreSQL SQLSTATE).
DatabaseError::Kind Classify(const QString &driverName, const QString &nativeCode);

// Why a connection was lost, in the user's words.
QString LostConnectionCause(const QString &driverName, const QString &nativeCode);

constexpr const char *SqliteDriver = "QSQLITE";
constexpr const char *PostgresDriver = "QPSQL";

bool IsPostgres(const QSqlDatabase &db);

// A value as the driver takes it: dates as 'yyyy-MM-dd' texts, and flags as 0/1 on
// SQLite but as booleans on PostgreSQL, whose boolean columns refuse integers.
QVariant ToDatabase(const QSqlDatabase &db, const QVariant &value);

// The schema script of the connection's database.
QString SchemaResource(const QSqlDatabase &db);

// Runs a statement; one with values is prepared and bound (ToDatabase), one without
// runs as it is, since PostgreSQL prepares no definitions (CREATE, BEGIN, SET).
// Throws DatabaseError naming the data set given.
QSqlQuery Run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
              const QString &dataSet = QStringLiteral("SQL"));

// Settings of a newly opened connection: foreign keys on SQLite, and on PostgreSQL
// how long a statement waits for another desk's lock before it gives up as busy.
QSqlError StartSession(QSqlDatabase &db, int busyTimeoutMs);

// Starts a transaction that writes: on SQLite it takes the write lock at once
// (waiting up to the busy timeout), so that two desks never deadlock part way.
QSqlError BeginWrite(QSqlDatabase &db);

}
