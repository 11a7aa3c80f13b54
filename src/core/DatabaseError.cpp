#include "DatabaseError.h"

#include "Dialect.h"

#include <QSqlDatabase>
#include <QSqlError>

DatabaseError::DatabaseError(const QString &message, Kind kind, const QString &dataSet, const QString &statement)
    : std::runtime_error(message.toStdString()), kind_(kind), dataSet_(dataSet), statement_(statement)
{
}

DatabaseError DatabaseError::FromDriver(const QSqlError &error, const QSqlDatabase &db, const QString &dataSet,
                                        const QString &statement)
{
    const QString text =
        error.text().trimmed().isEmpty() ? QStringLiteral("Kesalahan database tanpa keterangan.") : error.text();
    return DatabaseError(text, Dialect::Classify(db.driverName(), error.nativeErrorCode()), dataSet, statement);
}

QString KindName(DatabaseError::Kind kind)
{
    switch (kind) {
    case DatabaseError::Kind::Constraint:
        return QStringLiteral("constraint");
    case DatabaseError::Kind::Busy:
        return QStringLiteral("busy");
    case DatabaseError::Kind::ReadOnly:
        return QStringLiteral("read-only");
    case DatabaseError::Kind::Other:
        break;
    }
    return QStringLiteral("other");
}
