#pragma once

#include <QSqlDatabase>
#include <QString>

// Where the school's database lives: an SQLite file on this computer, written as
// its path, or a PostgreSQL server database for several desks, written as
// "postgresql://user@host:port/name". A host may be a socket folder ("%2Frun%2Fpg").
// The password never appears here: libpq finds it in its password file
// (PGPASSFILE, ~/.pgpass) or service file (PGSERVICE), as PostgreSQL users expect.
namespace DatabaseLocation {

struct Server
{
    QString host;
    int port = 0;  // 0: libpq's default
    QString name;
    QString user;
};

bool IsServer(const QString &location);
// The parts of a server address; an empty text when they make sense, else why not.
QString ParseServer(const QString &location, Server *server);
QString ServerUrl(const Server &server);

// A closed connection of the right driver under connectionName, set up for the location
// (replacing a connection of another driver of that name). Throws DatabaseError on a bad address.
QSqlDatabase Prepare(const QString &connectionName, const QString &location, int busyTimeoutMs);

// Why an attempt to open a server database failed, in Indonesian.
QString ServerOpenFailure(const QString &driverText);

}
