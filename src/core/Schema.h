#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// The database file of this program: its schema, its marks and its initial content.
namespace Schema {

// Marks written into every database this program creates, so that it knows its own
// (SQLite: the file header's application id and user version; PostgreSQL: the table tblaplikasi).
constexpr int ApplicationId = 0x44525641;  // "DRVA"
constexpr int Version = 2;

struct FirstUser
{
    QString name;
    QString password;
    QString fullName;
};

// Writes a new database at the location (a file path, or a server database as
// "postgresql://user@host:port/name"): tables, views, indexes, the group
// "Administrator" with every right, and the first user of that group. Refuses an
// existing file or a server database that holds tables. Throws DatabaseError on
// failure and leaves nothing behind.
void CreateDatabase(const QString &location, const FirstUser &user);
// The same, with the rows that fill writes in place of the initial content, in the
// same transaction: the target of a copy, which holds everything or nothing.
void CreateFilledDatabase(const QString &location, const std::function<void(QSqlDatabase &)> &fill);

// What an open connection holds.
enum class Verdict {
    Ours,     // a database of this program in a version it can use
    Older,    // ours, from an older version of the program: Upgrade brings it up to date
    NotOurs,  // another program's database
    TooNew,   // ours, from a newer version of the program
    Locked,   // another program holds a lock that keeps us from reading
    Damaged,  // its header or catalogue cannot be read
    Unwritable,  // the disk under it is full or cannot be written (a side file cannot be made)
};
Verdict Examine(QSqlDatabase db);
// True when the open connection holds a database of this program in a version it can use.
bool IsProgramDatabase(QSqlDatabase db);
// Adds what later versions of the schema brought to an older database of this
// program, in one transaction. Throws DatabaseError and leaves it as it was on failure.
void Upgrade(QSqlDatabase db);

// True when the file starts like an SQLite database (checked before opening, so that
// nothing is ever written to a file of another kind).
bool LooksLikeSQLite(const QString &path);

}
