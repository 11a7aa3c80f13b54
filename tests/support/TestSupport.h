#pragma once

#include "Clock.h"
#include "DataSet.h"
#include "FakeDialogs.h"
#include "UDM.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

// A test's world: Indonesian regional settings, the fake dialogs, a fixed clock,
// and a fresh database of the real schema, connected through a data module that
// is the program's DM. The database is a file in a temporary folder, or, when
// DORVANA_TEST_BACKEND is QPSQL, a database of its own on the test server that
// scripts/pg-test-server.sh started (DORVANA_TEST_PGHOST, _PGPORT, _PGUSER).
class TestWorld
{
public:
    explicit TestWorld(const QDateTime &now = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0)));
    ~TestWorld();

    // The location TDM::ConnectDatabase takes: the file's path or the server address.
    QString DatabasePath() const { return location_; }
    QString FolderPath() const { return dir_.path(); }
    TDM &Dm() { return *dm_; }

    FakeDialogs dialogs;
    FixedClock clock;

    // Builders for the rows a test needs; each returns the new row's key.
    QString AddYear(const QString &year, const QString &semester, bool active = false);
    QString AddClass(const QString &name, int level);
    QString AddStudent(const QString &noInduk, const QString &name, const QString &sex = QStringLiteral("L"));
    QString AddPlacement(const QString &noInduk, const QString &classId, const QString &yearId);
    QString AddItem(const QString &kind, const QString &name);
    QString AddBank(const QString &name);
    QString AddBill(const QString &itemId, const QString &placementId, const QString &name, Money amount);
    // A group with one rights row per menu item, every right given except the denied Tags.
    void AddGroup(const QString &group, const QList<int> &deniedTags = {});
    QString AddUser(const QString &user, const QString &password, const QString &fullName, const QString &group);

    // Whether the tests run on the PostgreSQL server, and a database's address there.
    static bool OnServer();
    static QString ServerLocation(const QString &database);
    // A new database on the test server without any table, and its address.
    static QString EmptyServerDatabase();

    // The folder whose templates override the built-in ones for this world's database:
    // "Laporan" beside the file, or on the server the folder main.ini names, which
    // this sets to one in the world's temporary folder (and clears at the end).
    QString TemplateFolder();

    // Ends the data module's connection under it, as a server restart or a lost file
    // would: on the server another connection terminates the desk's session; on
    // SQLite the connection is closed. The data module is not told.
    void DropDeskConnection();

    // Closes the data module's connection for good: every try to open it again fails,
    // as when the file or the server is gone.
    void TakeDatabaseAway();

    // Connects the data module again, waiting at most this long for another desk's lock.
    void UseBusyTimeout(int milliseconds);

    // Makes the database refuse a row, as a constraint would: a trigger named name
    // before event ("DELETE", "UPDATE OF Aktif") on table, where the condition on
    // OLD/NEW holds. Written in each database's own dialect.
    void InjectFault(const QString &name, const QString &table, const QString &event, const QString &condition);
    void RemoveFault(const QString &name, const QString &table);

    // Runs a statement with positional values; for checks and setup only.
    void Exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row (an invalid value when there is none).
    QVariant Scalar(const QString &sql, const QVariantList &values = {});

private:
    QSqlQuery Run(const QString &sql, const QVariantList &values);

    QTemporaryDir dir_;
    QString location_;
    QString serverDatabase_;
    bool namedTemplateFolder_ = false;
    std::unique_ptr<TDM> dm_;
};

// Another desk's connection to a database that holds its write lock (BEGIN
// IMMEDIATE; on the server, tables locked against writing) until it is released
// or goes away.
class OtherDeskLock
{
public:
    explicit OtherDeskLock(const QString &location);
    ~OtherDeskLock();
    void Release();

    OtherDeskLock(const OtherDeskLock &) = delete;
    OtherDeskLock &operator=(const OtherDeskLock &) = delete;

private:
    QString connectionName_;
};

// The first user of every test database.
inline const QString TestAdminUser = QStringLiteral("admin");
inline const QString TestAdminPassword = QStringLiteral("rahasia");
