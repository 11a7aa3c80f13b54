#include "TestCore.h"

#include "Schema.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <unistd.h>

namespace {

// Every file of a folder with its bytes, to see that nothing was created or changed.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), f.readAll());
    }
    return files;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void MakeForeignDatabase(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE catatan (isi TEXT)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO catatan VALUES ('punya program lain')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

} // namespace

void TestCore::connectRefusesWhatIsNotOurDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("empty path") << "empty";
    QTest::newRow("folder") << "folder";
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "zero";
    QTest::newRow("database of another program") << "foreign";
    QTest::newRow("damaged database") << "damaged";
    QTest::newRow("unreadable file") << "unreadable";
}

void TestCore::connectRefusesWhatIsNotOurDatabase()
{
    QFETCH(QString, kind);
    TestWorld world;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("DEMODorvana.db"));
    if (kind == QLatin1String("empty")) {
        path.clear();
    } else if (kind == QLatin1String("folder")) {
        QDir(dir.path()).mkdir(QStringLiteral("DEMODorvana.db"));
    } else if (kind == QLatin1String("text")) {
        WriteFile(path, "Ini bukan database, hanya catatan.\n");
    } else if (kind == QLatin1String("zero")) {
        WriteFile(path, QByteArray());
    } else if (kind == QLatin1String("foreign")) {
        MakeForeignDatabase(path);
    } else if (kind == QLatin1String("damaged")) {
        QFile own(world.DatabasePath());
        QVERIFY(own.open(QIODevice::ReadOnly));
        WriteFile(path, own.read(100) + QByteArray(4096, '\xAB'));
    } else if (kind == QLatin1String("unreadable")) {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        WriteFile(path, "SQLite format 3");
        QFile::setPermissions(path, QFileDevice::WriteOwner);
    }
    const auto before = Snapshot(dir.path());

    QVERIFY(world.Dm().Connected());
    QVERIFY(!world.Dm().ConnectDatabase(path));
    QVERIFY(!world.Dm().Connected());
    QVERIFY(CurrentDatabasePath.isEmpty());
    QCOMPARE(Snapshot(dir.path()), before);
}

void TestCore::connectOpensOurDatabaseAndClosesTheOldOne()
{
    TestWorld world;
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("sekolah2.db"));
    Schema::CreateDatabase(other, {"kasir", "x", "Kasir"});
    world.AddClass("VII-A", 7);

    QVERIFY(world.Dm().ConnectDatabase(other));
    QCOMPARE(CurrentDatabasePath, QFileInfo(other).absoluteFilePath());
    DataSet &q = world.Dm().Aselect;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM tblkelas"));
    q.Open();
    QCOMPARE(q.FieldByName(QStringLiteral("N")).AsInteger(), 0);
    q.SetSQL(QStringLiteral("SELECT duser FROM tbluser"));
    q.Open();
    QCOMPARE(q.FieldByName(QStringLiteral("duser")).AsString(), QStringLiteral("kasir"));

    QVERIFY(world.Dm().ConnectDatabase(world.DatabasePath()));
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM tblkelas"));
    q.Open();
    QCOMPARE(q.FieldByName(QStringLiteral("n")).AsInteger(), 1);
}

void TestCore::startupPathFollowsMainIni()
{
    TestWorld world;
    const QString ini = ConfigFilePath();
    QCOMPARE(QFileInfo(ini).absolutePath(), QCoreApplication::applicationDirPath());
    QFile::remove(ini);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(world.FolderPath());
    QCOMPARE(StartupDatabasePath(), QDir(world.FolderPath()).filePath(QStringLiteral("Database/DEMODorvana.db")));

    // A named database that is missing (an unmounted share) is still the one to open: never the demo.
    QVERIFY(SaveConfiguredDatabasePath(world.FolderPath() + QStringLiteral("/tidak-ada.db")));
    QCOMPARE(StartupDatabasePath(), world.FolderPath() + QStringLiteral("/tidak-ada.db"));

    QVERIFY(SaveConfiguredDatabasePath(world.DatabasePath()));
    QCOMPARE(StartupDatabasePath(), world.DatabasePath());
    QFile::remove(ini);
    QDir::setCurrent(previous);
}
