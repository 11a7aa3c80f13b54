#include "DatabaseLocation.h"

#include "DatabaseError.h"
#include "Dialect.h"
#include "Log.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

namespace {

const QStringList Schemes{QStringLiteral("postgresql://"), QStringLiteral("postgres://")};
// How long a desk waits for a server that does not answer.
constexpr int ConnectTimeoutSeconds = 5;

// Reuses a registered connection of this name only when its driver matches; otherwise the old one
// is dropped and a new one of the wanted driver is added under the same name.
QSqlDatabase ConnectionFor(const QString &connectionName, const QString &driver)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase existing = QSqlDatabase::database(connectionName, false);
        if (existing.driverName() == driver)
            return existing;
        // The local handle is released before removeDatabase, because Qt warns that a connection
        // is still in use while any QSqlDatabase refers to it.
        existing = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    return QSqlDatabase::addDatabase(driver, connectionName);
}

}  // namespace

bool DatabaseLocation::IsServer(const QString &location)
{
    for (const QString &scheme : Schemes) {
        if (location.trimmed().startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString DatabaseLocation::ParseServer(const QString &location, Server *server)
{
    QString rest = location.trimmed();
    for (const QString &scheme : Schemes) {
        if (rest.startsWith(scheme, Qt::CaseInsensitive))
            rest = rest.mid(scheme.size());
    }
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0 || slash == rest.size() - 1)
        return QStringLiteral("Alamat server harus menyebut nama database: postgresql://user@host:port/nama.");
    QString authority = rest.left(slash);
    server->name = QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8());
    // The last '@' ends the user part, so an '@' inside the user name may stay unencoded.
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userPart = authority.left(at);
        if (userPart.contains(QLatin1Char(':')))
            return QStringLiteral("Password tidak boleh ditulis di alamat server; simpan di file password PostgreSQL"
                                  " (PGPASSFILE atau ~/.pgpass).");
        server->user = QUrl::fromPercentEncoding(userPart.toUtf8());
        authority = authority.mid(at + 1);
    }
    // Example: "guru@srv:5433/sekolah" leaves the authority "srv:5433" here, which gives port 5433
    // and host "srv"; without a colon the port keeps the caller's value.
    const int colon = authority.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool number = false;
        server->port = authority.mid(colon + 1).toInt(&number);
        if (!number || server->port <= 0 || server->port > 65535)
            return QStringLiteral("Nomor port server tidak sah.");
        authority = authority.left(colon);
    }
    server->host = QUrl::fromPercentEncoding(authority.toUtf8());
    return QString();
}

QString DatabaseLocation::ServerUrl(const Server &server)
{
    QString url = QStringLiteral("postgresql://");
    if (!server.user.isEmpty())
        url += QString::fromUtf8(QUrl::toPercentEncoding(server.user)) + QLatin1Char('@');
    url += QString::fromUtf8(QUrl::toPercentEncoding(server.host));
    if (server.port > 0)
        url += QLatin1Char(':') + QString::number(server.port);
    return url + QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(server.name));
}

QSqlDatabase DatabaseLocation::Prepare(const QString &connectionName, const QString &location, int busyTimeoutMs)
{
    if (!IsServer(location)) {
        QSqlDatabase db = ConnectionFor(connectionName, QLatin1String(Dialect::SqliteDriver));
        // An absolute path keeps the connection on the same file even if the working folder
        // changes later.
        db.setDatabaseName(QFileInfo(location).absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        return db;
    }
    Server server;
    const QString refusal = ParseServer(location, &server);
    // A malformed address is thrown as a DatabaseError of kind Other that carries the refusal
    // text.
    if (!refusal.isEmpty())
        throw DatabaseError(refusal);
    QSqlDatabase db = ConnectionFor(connectionName, QLatin1String(Dialect::PostgresDriver));
    db.setHostName(server.host);
    db.setPort(server.port > 0 ? server.port : -1);
    db.setDatabaseName(server.name);
    db.setUserName(server.user);
    // The password is cleared even on a reused connection, so any password can come only from
    // libpq's own files.
    db.setPassword(QString());
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(ConnectTimeoutSeconds));
    return db;
}

QString DatabaseLocation::ServerOpenFailure(const QString &driverText)
{
    // The driver's full text goes to the log; the user sees only one of the fixed texts below.
    qCWarning(lcDatabase).noquote() << "server connection failed:" << driverText.trimmed();
    const QString text = driverText.toLower();
    // Matching uses the lowercased text in this order, so a text that mentions a password and also
    // something that does not exist reads as a refused login.
    if (text.contains(QLatin1String("password")) || text.contains(QLatin1String("authentication")))
        return QStringLiteral("Server menolak nama user atau password (periksa file password PostgreSQL).");
    if (text.contains(QLatin1String("does not exist")))
        return QStringLiteral("Database atau user itu tidak ada di server.");
    if (text.contains(QLatin1String("timeout")) || text.contains(QLatin1String("could not connect"))
        || text.contains(QLatin1String("connection refused")) || text.contains(QLatin1String("no such file"))
        || text.contains(QLatin1String("could not translate host")))
        return QStringLiteral("Server database tidak menjawab: periksa alamat dan port server, dan bahwa server "
                              "dan jaringannya menyala.");
    return QStringLiteral("Koneksi ke server gagal; keterangannya ada di file log.");
}
