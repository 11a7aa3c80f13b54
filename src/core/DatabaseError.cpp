/*
 * Turns a driver's refusal into the program's DatabaseError. FromDriver takes the kind from
 * Dialect::Classify and picks the message the user sees. It also keeps the driver's own text with
 * its code for the log. A PostgreSQL error without a code is tested with a trivial statement, to
 * tell a lost connection from another refusal. A lost connection is marked so that the next action
 * opens it again. Words a schema trigger raised replace the kind's fixed text.
 */
#include "DatabaseError.h"

#include "DataSet.h"
#include "Dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

DatabaseError::DatabaseError(const QString &message, Kind kind, const QString &dataSet, const QString &statement)
    : std::runtime_error(message.toStdString()), kind_(kind), dataSet_(dataSet), statement_(statement)
{
}

namespace {

// A PostgreSQL error without a SQLSTATE comes from the client library: the connection is
// gone when the driver closed it or not even a trivial statement goes through any more.
bool ServerGone(const QSqlDatabase &db)
{
    // The probe runs on the connection that failed; if it succeeds, the server is still reachable
    // and the first error was not a lost connection.
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // Lost when the probe's own code is classified as a lost connection, or when the probe also
    // fails with no code at all.
    return Dialect::Classify(db.driverName(), probe.lastError().nativeErrorCode())
               == DatabaseError::Kind::ConnectionLost
           || probe.lastError().nativeErrorCode().isEmpty();
}

// A trigger of the schema refuses in the program's own words (RAISE on SQLite, RAISE
// EXCEPTION without a constraint's own SQLSTATE on PostgreSQL): those words are shown.
QString RaisedByTrigger(const QSqlError &error, const QSqlDatabase &db)
{
    const QString code = error.nativeErrorCode();
    constexpr int SqliteConstraintTrigger = 1811;
    const bool raised = Dialect::IsPostgres(db) ? code == QLatin1String("23000") || code == QLatin1String("P0001")
                                                : code.toInt() == SqliteConstraintTrigger;
    if (!raised)
        return QString();
    // Only the first line of the server text is kept, and an "ERROR:" prefix is cut, so "ERROR:
    // words\nCONTEXT: ..." becomes "words".
    QString text = error.databaseText().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (text.startsWith(QLatin1String("ERROR:")))
        text = text.mid(6).trimmed();
    return text;
}

QString MessageOf(DatabaseError::Kind kind, const QSqlDatabase &db, const QString &code)
{
    // The dialect adds a cause to the lost-connection text when it can name one from the code.
    if (kind == DatabaseError::Kind::ConnectionLost)
        return ConnectionLostText(Dialect::LostConnectionCause(db.driverName(), code));
    return KindText(kind);
}

}  // namespace

DatabaseError DatabaseError::FromDriver(const QSqlError &error, const QSqlDatabase &db, const QString &dataSet,
                                        const QString &statement)
{
    const QString code = error.nativeErrorCode();
    Kind kind = Dialect::Classify(db.driverName(), code);
    // Only an unclassified PostgreSQL error with an empty code is checked further. A connection
    // that is already closed counts as lost without the probe.
    if (kind == Kind::Other && code.isEmpty() && Dialect::IsPostgres(db) && (!db.isOpen() || ServerGone(db)))
        kind = Kind::ConnectionLost;
    // Marked before the error is built, so the connection is reopened on the next action even if
    // the caller swallows the exception.
    if (kind == Kind::ConnectionLost)
        Connections::MarkLost(db.connectionName());
    const QString raised = RaisedByTrigger(error, db);
    // A trigger's words win over the kind's fixed text, but the kind stays as classified.
    DatabaseError failure(raised.isEmpty() ? MessageOf(kind, db, code) : raised, kind, dataSet, statement);
    // Kept for the log: the driver text, then the code in brackets (empty brackets when the driver
    // gave none).
    failure.driverText_ = error.text().trimmed() + QStringLiteral(" [") + code + QStringLiteral("]");
    return failure;
}

// Short labels for logs. Other, or any value the switch lacks, ends as "other".
QString KindName(DatabaseError::Kind kind)
{
    switch (kind) {
    case DatabaseError::Kind::Constraint:
        return QStringLiteral("constraint");
    case DatabaseError::Kind::Busy:
        return QStringLiteral("busy");
    case DatabaseError::Kind::ReadOnly:
        return QStringLiteral("read-only");
    case DatabaseError::Kind::DiskFull:
        return QStringLiteral("disk-full");
    case DatabaseError::Kind::Unwritable:
        return QStringLiteral("unwritable");
    case DatabaseError::Kind::Corrupt:
        return QStringLiteral("corrupt");
    case DatabaseError::Kind::ConnectionLost:
        return QStringLiteral("connection-lost");
    case DatabaseError::Kind::Other:
        break;
    }
    return QStringLiteral("other");
}

// ConnectionLost gets the text without a cause here. Other, or any unlisted kind, falls through to
// a generic refusal that points to the log file.
QString KindText(DatabaseError::Kind kind)
{
    switch (kind) {
    case DatabaseError::Kind::Constraint:
        return QStringLiteral("Database menolak data ini karena bentrok dengan data yang sudah ada atau masih"
                              " dipakai. Tidak ada data yang disimpan.");
    case DatabaseError::Kind::Busy:
        return QStringLiteral("Database sedang dipakai oleh komputer lain. Tidak ada data yang disimpan; silakan"
                              " ulangi sebentar lagi.");
    case DatabaseError::Kind::ReadOnly:
        return QStringLiteral("Database hanya bisa dibaca, tidak bisa ditulis. Tidak ada data yang disimpan.");
    case DatabaseError::Kind::DiskFull:
        return QStringLiteral("Disk tempat database penuh. Tidak ada data yang disimpan; kosongkan sebagian"
                              " ruang disk lalu ulangi.");
    case DatabaseError::Kind::Unwritable:
        return QStringLiteral("Disk tempat database tidak bisa ditulis (disk penuh, dilepas, atau tanpa izin"
                              " tulis). Tidak ada data yang disimpan.");
    case DatabaseError::Kind::Corrupt:
        return QStringLiteral("File database rusak.");
    case DatabaseError::Kind::ConnectionLost:
        return ConnectionLostText(QString());
    case DatabaseError::Kind::Other:
        break;
    }
    return QStringLiteral("Database menolak perintah ini. Tidak ada data yang disimpan; keterangannya ada di"
                          " file log.");
}

QString ConnectionLostText(const QString &cause)
{
    QString text = QStringLiteral("Koneksi ke database terputus");
    // The cause is added in parentheses only when it is not empty.
    if (!cause.isEmpty())
        text += QStringLiteral(" (") + cause + QStringLiteral(")");
    return text + QStringLiteral(". Tindakan ini dibatalkan, tidak ada data yang disimpan. Tindakan berikutnya"
                                 " menyambung kembali dengan sendirinya.");
}
