#include "TestCore.h"

#include "DatabaseLocation.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSettings>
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

// Another program that keeps the database to itself (exclusive locking mode) until the test ends.
void LockExclusively(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery lock(db);
    QVERIFY(lock.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QVERIFY(lock.exec(QStringLiteral("UPDATE tblmenu SET flag=flag")));
}

// libpq's password file, as a desk keeps it: readable by its owner only.
void UsePasswordFile(const QTemporaryDir &dir, const QByteArray &line)
{
    const QString passwords = dir.filePath(QStringLiteral("pgpass"));
    QFile file(passwords);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line);
    file.close();
    QFile::setPermissions(passwords, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("PGPASSFILE", passwords.toLocal8Bit());
}

}  // namespace

void TestCore::connectRefusesWhatIsNotOurDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    const QString notOurs = QStringLiteral("File ini bukan database Aplikasi Pembayaran Sekolah Dorvana.");
    QTest::newRow("missing file") << "missing"
                                  << "File database tidak ditemukan.";
    QTest::newRow("empty path") << "empty"
                                << "Lokasi database belum diisi.";
    QTest::newRow("folder") << "folder"
                            << "Lokasi ini sebuah folder, bukan file database.";
    QTest::newRow("text file") << "text" << notOurs;
    QTest::newRow("empty file") << "zero" << notOurs;
    QTest::newRow("database of another program") << "foreign" << notOurs;
    QTest::newRow("damaged database") << "damaged"
                                      << "File database rusak.";
    QTest::newRow("locked by another program") << "locked"
                                               << "Database sedang dikunci oleh program lain.";
    QTest::newRow("unreadable file") << "unreadable"
                                     << "File database tidak bisa dibaca (tidak ada izin baca).";
    QTest::newRow("read-only file")
        << "read-only file"
        << "File database hanya bisa dibaca (read-only); tidak ada data yang bisa disimpan.";
    QTest::newRow("read-only folder")
        << "read-only folder"
        << "Folder database hanya bisa dibaca. Database memerlukan izin tulis pada foldernya"
           " untuk membuat file pendampingnya (-wal, -shm).";
}

void TestCore::connectRefusesWhatIsNotOurDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    TestWorld world;
    world.UseBusyTimeout(50);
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
        const QString whole = dir.filePath(QStringLiteral("utuh.db"));
        Schema::CreateDatabase(whole, {"kasir", "x", "Kasir"});
        QFile own(whole);
        QVERIFY(own.open(QIODevice::ReadOnly));
        WriteFile(path, own.read(100) + QByteArray(4096, '\xAB'));
    } else if (kind == QLatin1String("locked")) {
        Schema::CreateDatabase(path, {"kasir", "x", "Kasir"});
        LockExclusively(path);
    } else if (kind == QLatin1String("unreadable")) {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        WriteFile(path, "SQLite format 3");
        QFile::setPermissions(path, QFileDevice::WriteOwner);
    } else if (kind.startsWith(QLatin1String("read-only"))) {
        if (geteuid() == 0)
            QSKIP("root writes every file");
        Schema::CreateDatabase(path, {"kasir", "x", "Kasir"});
        if (kind == QLatin1String("read-only file"))
            QFile::setPermissions(path, QFileDevice::ReadOwner);
        else
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const auto before = Snapshot(dir.path());

    QVERIFY(world.Dm().Connected());
    QVERIFY(!world.Dm().ConnectDatabase(path));
    QCOMPARE(world.Dm().ConnectionFailure(), cause);
    QVERIFY(!world.Dm().Connected());
    QVERIFY(CurrentDatabasePath.isEmpty());
    QCOMPARE(Snapshot(dir.path()), before);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QSqlDatabase::contains(QStringLiteral("holder"))) {
        QSqlDatabase::database(QStringLiteral("holder"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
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

    // A server is kept as its parts, and never with a password.
    const QString server = QStringLiteral("postgresql://kasir@db.sekolah:5432/dorvana");
    QVERIFY(SaveConfiguredDatabasePath(server));
    QCOMPARE(StartupDatabasePath(), server);
    QSettings settings(ini, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Database/Driver")).toString(), QStringLiteral("QPSQL"));
    QCOMPARE(settings.value(QStringLiteral("Database/Host")).toString(), QStringLiteral("db.sekolah"));
    QCOMPARE(settings.value(QStringLiteral("Database/Name")).toString(), QStringLiteral("dorvana"));
    QVERIFY(!settings.contains(QStringLiteral("Database/Path")));
    QVERIFY(!settings.contains(QStringLiteral("Database/Password")));
    QFile::remove(ini);
    QDir::setCurrent(previous);
}

void TestCore::connectRefusesServersThatCannotServe_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("cause");
    const QString notOurs = QStringLiteral("File ini bukan database Aplikasi Pembayaran Sekolah Dorvana.");
    QTest::newRow("empty server database") << "empty" << notOurs;
    QTest::newRow("database of another program") << "foreign" << notOurs;
    QTest::newRow("newer schema") << "newer"
                                  << "Database ini dibuat oleh versi program yang lebih baru.";
    QTest::newRow("server that does not answer") << "silent"
                                                 << "Server database tidak menjawab";
    QTest::newRow("wrong password in the password file") << "wrong password"
                                                         << "Server menolak nama user atau password";
    QTest::newRow("password in the address") << "password in address"
                                             << "Password tidak boleh ditulis di alamat";
    QTest::newRow("address without a database") << "no name"
                                                << "Alamat server harus menyebut nama database";
}

// Each failure says why, within a few seconds, and leaves the program without a connection.
void TestCore::connectRefusesServersThatCannotServe()
{
    if (!TestWorld::OnServer())
        QSKIP("the tests run on SQLite");
    QFETCH(QString, situation);
    QFETCH(QString, cause);
    TestWorld world;
    QTemporaryDir dir;
    QString location = TestWorld::EmptyServerDatabase();
    DatabaseLocation::Server server;
    DatabaseLocation::ParseServer(location, &server);
    const auto runThere = [&location](const QString &sql) {
        QSqlDatabase db = DatabaseLocation::Prepare(QStringLiteral("there"), location, 1000);
        QVERIFY(db.open());
        QVERIFY2(QSqlQuery(db).exec(sql), qPrintable(sql));
        db.close();
    };
    if (situation == QLatin1String("foreign")) {
        runThere(QStringLiteral("CREATE TABLE catatan (isi text)"));
    } else if (situation == QLatin1String("newer")) {
        Schema::CreateDatabase(location, {"kasir", "x", "Kasir"});
        runThere(QStringLiteral("UPDATE tblaplikasi SET versiskema = versiskema + 1"));
    } else if (situation == QLatin1String("silent")) {
        location = QStringLiteral("postgresql://kasir@127.0.0.1:1/sekolah");
    } else if (situation == QLatin1String("wrong password")) {
        UsePasswordFile(dir, "*:*:*:kasir_uji:salah-123\n");
        server.user = QStringLiteral("kasir_uji");
        location = DatabaseLocation::ServerUrl(server);
    } else if (situation == QLatin1String("password in address")) {
        location = QStringLiteral("postgresql://kasir:rahasia@localhost/sekolah");
    } else if (situation == QLatin1String("no name")) {
        location = QStringLiteral("postgresql://kasir@localhost/");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("there"));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!world.Dm().ConnectDatabase(location));
    qunsetenv("PGPASSFILE");
    QVERIFY2(world.Dm().ConnectionFailure().startsWith(cause), qPrintable(world.Dm().ConnectionFailure()));
    // The driver's own words go to the log, not to the user.
    static const QRegularExpression driverWords(QStringLiteral("QPSQL|FATAL|could not|connection|refused"));
    QVERIFY2(!world.Dm().ConnectionFailure().contains(driverWords), qPrintable(world.Dm().ConnectionFailure()));
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(!world.Dm().Connected());
    QVERIFY(CurrentDatabasePath.isEmpty());
}

// The password comes from libpq's password file, never from the program.
void TestCore::connectTakesThePasswordFromThePasswordFile()
{
    if (!TestWorld::OnServer())
        QSKIP("the tests run on SQLite");
    TestWorld world;
    world.Exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO kasir_uji"));
    DatabaseLocation::Server server;
    DatabaseLocation::ParseServer(world.DatabasePath(), &server);
    server.user = QStringLiteral("kasir_uji");
    QTemporaryDir dir;
    UsePasswordFile(dir, "*:*:*:kasir_uji:benar-123\n");
    const bool connected = world.Dm().ConnectDatabase(DatabaseLocation::ServerUrl(server));
    qunsetenv("PGPASSFILE");
    QVERIFY2(connected, qPrintable(world.Dm().ConnectionFailure()));
    world.Dm().LoginUser = TestAdminUser;
    world.Dm().LoginPassword = TestAdminPassword;
    QVERIFY(world.Dm().CheckLogin());
}
