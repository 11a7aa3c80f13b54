#include "TestCore.h"

#include "Dialect.h"
#include "Dialogs.h"
#include "Ids.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

void InsertBank(TestWorld &world, const QString &id, const QString &name)
{
    DataSet &q = world.Dm().Ainsert;
    q.SetSQL(QStringLiteral("INSERT INTO tblBank (idBank, NamaBank) VALUES (:id, :nama)"));
    q.ParamByName(QStringLiteral("id"), id).ParamByName(QStringLiteral("nama"), name);
    q.ExecSQL();
}

// Brings the cause about on the world's backend; false where the backend cannot be made to show it.
bool MakeCause(TestWorld &world, const QString &cause)
{
    if (cause == QLatin1String("constraint")) {
        InsertBank(world, QStringLiteral("B1"), QStringLiteral("BANK A"));
    } else if (cause == QLatin1String("busy")) {
        world.UseBusyTimeout(50);
    } else if (cause == QLatin1String("read-only")) {
        world.Exec(TestWorld::OnServer() ? QStringLiteral("SET default_transaction_read_only = on")
                                         : QStringLiteral("PRAGMA query_only = ON"));
    } else if (cause == QLatin1String("disk full")) {
        if (TestWorld::OnServer())
            return false;
        world.Exec(QStringLiteral("PRAGMA max_page_count = ")
                   + world.Scalar(QStringLiteral("PRAGMA page_count")).toString());
    }
    return true;
}

void WriteThroughTheCause(TestWorld &world, const QString &cause)
{
    std::unique_ptr<OtherDeskLock> lock;
    if (cause == QLatin1String("busy"))
        lock = std::make_unique<OtherDeskLock>(world.DatabasePath());
    // Lost in the middle of an action: a statement outside one would just run again on a new connection.
    std::unique_ptr<TransactionGuard> action;
    if (cause == QLatin1String("connection lost")) {
        action = std::make_unique<TransactionGuard>(world.Dm().Koneksi());
        world.DropDeskConnection();
    }
    const QString filler(2000, QLatin1Char('x'));
    for (int i = 0; i < 200; ++i)
        InsertBank(world, cause == QLatin1String("constraint") ? QStringLiteral("B1") : Ids::NewId(),
                   QStringLiteral("BANK %1 ").arg(i) + filler);
}

}  // namespace

void TestCore::databaseCausesAreToldInTheProgramsWords_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<DatabaseError::Kind>("kind");
    QTest::newRow("constraint") << "constraint" << DatabaseError::Kind::Constraint;
    QTest::newRow("busy") << "busy" << DatabaseError::Kind::Busy;
    QTest::newRow("read-only") << "read-only" << DatabaseError::Kind::ReadOnly;
    QTest::newRow("disk full") << "disk full" << DatabaseError::Kind::DiskFull;
    QTest::newRow("connection lost") << "connection lost" << DatabaseError::Kind::ConnectionLost;
}

// The driver's words reach the log only; the box says what happened, and only damage says "rusak".
void TestCore::databaseCausesAreToldInTheProgramsWords()
{
    QFETCH(QString, cause);
    QFETCH(DatabaseError::Kind, kind);
    TestWorld world;
    if (!MakeCause(world, cause))
        QSKIP("the server cannot be made to show this cause");
    try {
        WriteThroughTheCause(world, cause);
        QFAIL("the write went through");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.kind() == kind, qPrintable(KindName(e.kind()) + QLatin1Char(' ') + e.DriverText()));
        if (kind != DatabaseError::Kind::ConnectionLost)
            QCOMPARE(e.Message(), KindText(kind));
        if (kind != DatabaseError::Kind::Corrupt)
            QVERIFY(!e.Message().contains(QLatin1String("rusak")));
        if (!e.DriverText().isEmpty())
            QVERIFY2(!e.Message().contains(e.DriverText()), qPrintable(e.Message()));
        ShowFailure(e);
    }
    QCOMPARE(world.dialogs.shown.size(), 1);
    const QString shown = world.dialogs.shown.first().text;
    for (const char *driverWord : {"QPSQL", "QSQLITE", "ERROR", "FATAL", "constraint", "database or disk", "Unable"})
        QVERIFY2(!shown.contains(QLatin1String(driverWord)), qPrintable(shown));
    if (kind == DatabaseError::Kind::ConnectionLost)
        QVERIFY(shown.startsWith(QStringLiteral("Koneksi ke database terputus")));
}

void TestCore::driverCodesAreClassified_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("code");
    QTest::addColumn<DatabaseError::Kind>("kind");
    const QString sqlite = QLatin1String(Dialect::SqliteDriver);
    const QString postgres = QLatin1String(Dialect::PostgresDriver);
    // Codes no test can bring about on a healthy disk and server.
    QTest::newRow("SQLITE_IOERR_WRITE") << sqlite << "778" << DatabaseError::Kind::Unwritable;
    QTest::newRow("SQLITE_IOERR_SHMOPEN") << sqlite << "4618" << DatabaseError::Kind::Unwritable;
    QTest::newRow("SQLITE_CANTOPEN") << sqlite << "14" << DatabaseError::Kind::Unwritable;
    QTest::newRow("SQLITE_FULL") << sqlite << "13" << DatabaseError::Kind::DiskFull;
    QTest::newRow("SQLITE_LOCKED") << sqlite << "6" << DatabaseError::Kind::Busy;
    QTest::newRow("SQLITE_CORRUPT") << sqlite << "11" << DatabaseError::Kind::Corrupt;
    QTest::newRow("SQLITE_NOTADB") << sqlite << "26" << DatabaseError::Kind::Corrupt;
    QTest::newRow("disk full") << postgres << "53100" << DatabaseError::Kind::DiskFull;
    QTest::newRow("io error") << postgres << "58030" << DatabaseError::Kind::Unwritable;
    QTest::newRow("deadlock") << postgres << "40P01" << DatabaseError::Kind::Busy;
    QTest::newRow("serialization") << postgres << "40001" << DatabaseError::Kind::Busy;
    QTest::newRow("data corrupted") << postgres << "XX001" << DatabaseError::Kind::Corrupt;
    QTest::newRow("crash shutdown") << postgres << "57P02" << DatabaseError::Kind::ConnectionLost;
    QTest::newRow("cannot connect now") << postgres << "57P03" << DatabaseError::Kind::ConnectionLost;
    QTest::newRow("connection failure") << postgres << "08006" << DatabaseError::Kind::ConnectionLost;
    QTest::newRow("foreign key") << postgres << "23503" << DatabaseError::Kind::Constraint;
    QTest::newRow("syntax") << postgres << "42601" << DatabaseError::Kind::Other;
}

void TestCore::driverCodesAreClassified()
{
    QFETCH(QString, driver);
    QFETCH(QString, code);
    QFETCH(DatabaseError::Kind, kind);
    QCOMPARE(KindName(Dialect::Classify(driver, code)), KindName(kind));
}
