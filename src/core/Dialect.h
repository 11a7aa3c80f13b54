#pragma once

#include "DatabaseError.h"

#include <QSqlDatabase>
#include <QSqlError>

// What differs between the database engines the program runs on, in one place.
namespace Dialect {

// The kind of a driver error, from the driver's native code (SQLite result codes,
// PostgreSQL SQLSTATE).
DatabaseError::Kind Classify(const QString &driverName, const QString &nativeCode);

// Starts a transaction that writes: on SQLite it takes the write lock at once
// (waiting up to the busy timeout), so that two desks never deadlock part way.
QSqlError BeginWrite(QSqlDatabase &db);

}
