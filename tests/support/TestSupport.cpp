/*
 * Builds and tears down a TestWorld: either an SQLite file in the world's own folder or a
 * PostgreSQL database copied from a template built once per run, with fake dialogs and a fixed
 * clock installed and the global data module pointing at the world's connection. Seeding helpers
 * insert rows under fresh ids and return the key, fault injection adds triggers that abort chosen
 * writes, and OtherDeskLock and the connection helpers imitate another desk holding or the server
 * dropping the database.
 */
#include "TestSupport.h"

#include "DatabaseLocation.h"
#include "Dialect.h"
#include "Ids.h"
#include "MenuItems.h"
#include "Password.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

const Schema::FirstUser TestAdmin{TestAdminUser, TestAdminPassword, QStringLiteral("Admin Sekolah")};
const QString TemplateDatabase = QStringLiteral("dorvana_template");

// A connection to the test server's maintenance database, for creating and dropping worlds.
QSqlDatabase ServerAdmin()
{
    const QString name = QStringLiteral("test-server-admin");
    // The named connection is added and opened only once and then reused; if it cannot open, the
    // test program aborts.
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(qEnvironmentVariable("DORVANA_TEST_PGHOST"));
        db.setPort(qEnvironmentVariableIntValue("DORVANA_TEST_PGPORT"));
        db.setUserName(qEnvironmentVariable("DORVANA_TEST_PGUSER"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            qFatal("the test server does not answer: %s", qPrintable(db.lastError().text()));
    }
    return QSqlDatabase::database(name);
}

void RunOnServer(const QString &sql)
{
    QSqlQuery query(ServerAdmin());
    // Any failure aborts the program, printing the statement and the server's error.
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

// The database every world on the server is copied from, built once per test run.
void EnsureTemplate()
{
    // Checked only within this process; other processes learn whether the template exists from the
    // query below.
    static bool ready = false;
    if (ready)
        return;
    // The advisory lock serialises template creation between processes taking the same lock, so
    // the check and the creation below happen as one step.
    RunOnServer(QStringLiteral("SELECT pg_advisory_lock(8421)"));
    QSqlQuery exists(ServerAdmin());
    exists.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(TemplateDatabase));
    if (!exists.next()) {
        RunOnServer(QStringLiteral("CREATE DATABASE %1").arg(TemplateDatabase));
        Schema::CreateDatabase(TestWorld::ServerLocation(TemplateDatabase), TestAdmin);
    }
    RunOnServer(QStringLiteral("SELECT pg_advisory_unlock(8421)"));
    ready = true;
}

QString NewServerDatabase()
{
    static int worlds = 0;
    EnsureTemplate();
    // Names join the process id and a counter, e.g. process 4120's third world is "w_4120_3", so
    // concurrent test processes do not collide.
    const QString name = QStringLiteral("w_%1_%2").arg(QCoreApplication::applicationPid()).arg(++worlds);
    RunOnServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, TemplateDatabase));
    return name;
}

}  // namespace

bool TestWorld::OnServer()
{
    // Only the exact value "QPSQL" selects the server; anything else, unset included, gives SQLite
    // files.
    return qEnvironmentVariable("DORVANA_TEST_BACKEND") == QLatin1String("QPSQL");
}

QString TestWorld::ServerLocation(const QString &database)
{
    return DatabaseLocation::ServerUrl({qEnvironmentVariable("DORVANA_TEST_PGHOST"),
                                        qEnvironmentVariableIntValue("DORVANA_TEST_PGPORT"), database,
                                        qEnvironmentVariable("DORVANA_TEST_PGUSER")});
}

QString TestWorld::EmptyServerDatabase()
{
    static int databases = 0;
    // Made with no template, so the database has no schema at all.
    const QString name = QStringLiteral("e_%1_%2").arg(QCoreApplication::applicationPid()).arg(++databases);
    RunOnServer(QStringLiteral("CREATE DATABASE %1").arg(name));
    return ServerLocation(name);
}

// Locale, dialogs and clock are installed before the database is created and connected; a failed
// connection throws DatabaseError with the data module's reason.
TestWorld::TestWorld(const QDateTime &now) : clock(now)
{
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    Dialogs::Install(&dialogs);
    Clock::Install(&clock);
    if (OnServer()) {
        serverDatabase_ = NewServerDatabase();
        location_ = ServerLocation(serverDatabase_);
    } else {
        location_ = dir_.filePath(QStringLiteral("test.db"));
        Schema::CreateDatabase(location_, TestAdmin);
    }
    dm_ = std::make_unique<TDM>();
    DM = dm_.get();
    if (!dm_->ConnectDatabase(location_))
        throw DatabaseError(QStringLiteral("test database did not open: ") + dm_->ConnectionFailure());
}

TestWorld::~TestWorld()
{
    // The stored report folder is cleared only when TemplateFolder set it on the server.
    if (namedTemplateFolder_)
        SaveConfiguredReportFolder(QString());
    // The world's connection is closed before the drop; WITH (FORCE) also ends any other sessions
    // still using the database.
    dm_.reset();
    if (!serverDatabase_.isEmpty())
        RunOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(serverDatabase_));
    Dialogs::Install(nullptr);
    Clock::Install(nullptr);
}

QString TestWorld::TemplateFolder()
{
    // The "Laporan" subfolder is created if needed; only on the server is it also saved as the
    // configured report folder, and marked so the destructor clears it.
    const QString folder = QDir(FolderPath()).filePath(QStringLiteral("Laporan"));
    QDir().mkpath(folder);
    if (OnServer()) {
        SaveConfiguredReportFolder(folder);
        namedTemplateFolder_ = true;
    }
    return folder;
}

void TestWorld::UseBusyTimeout(int milliseconds)
{
    dm_->BusyTimeoutMs = milliseconds;
    // Connecting again makes the data module open its connection with the new timeout value.
    if (!dm_->ConnectDatabase(DatabasePath()))
        throw DatabaseError(QStringLiteral("test database did not open"));
}

void TestWorld::TakeDatabaseAway()
{
    // The reopen hook is replaced before closing, so later attempts by the data module to reopen
    // fail instead of restoring the connection.
    Connections::SetReopen(dm_->ConnectionName(), [] { return false; });
    dm_->Koneksi().close();
}

void TestWorld::DropDeskConnection()
{
    QSqlDatabase desk = dm_->Koneksi();
    // On SQLite closing the connection is enough; on PostgreSQL the session is ended from a second
    // connection so the desk's handle is left broken.
    if (!Dialect::IsPostgres(desk)) {
        desk.close();
        return;
    }
    const QString name = QStringLiteral("terminator-") + Ids::NewId();
    {
        QSqlQuery pid(desk);
        if (!pid.exec(QStringLiteral("SELECT pg_backend_pid()")) || !pid.next())
            throw DatabaseError(QStringLiteral("the desk's session could not be found"));
        QSqlDatabase other = DatabaseLocation::Prepare(name, location_, 5000);
        if (!other.open())
            throw DatabaseError(QStringLiteral("the terminating connection did not open"));
        QSqlQuery end(other);
        end.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"));
        end.bindValue(0, pid.value(0));
        if (!end.exec())
            throw DatabaseError(QStringLiteral("the desk's session was not ended"));
        QSqlQuery gone(other);
        gone.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"));
        gone.bindValue(0, pid.value(0));
        // Polls up to 100 times at 20 ms, about 2 seconds, until the session is gone, stopping
        // early if the query fails.
        for (int tries = 0; tries < 100 && gone.exec() && gone.next() && gone.value(0).toInt() > 0; ++tries)
            QThread::msleep(20);
    }
    // The inner scope destroys every query and handle on the connection first, as Qt expects
    // before removeDatabase.
    QSqlDatabase::removeDatabase(name);
}

// On the server the other desk locks every table against writing; reading stays possible, as on SQLite.
OtherDeskLock::OtherDeskLock(const QString &location) : connectionName_(QStringLiteral("other-desk-") + Ids::NewId())
{
    QSqlDatabase db = DatabaseLocation::Prepare(connectionName_, location, 5000);
    bool locked = db.open();
    // All tables of the current schema are locked in one statement, e.g. "LOCK TABLE tblbank,
    // tblkelas IN EXCLUSIVE MODE"; that mode still admits plain reads. The lock lasts until
    // Release.
    if (locked && Dialect::IsPostgres(db)) {
        QSqlQuery tables(db);
        tables.exec(
            QStringLiteral("SELECT string_agg(tablename, ', ') FROM pg_tables WHERE schemaname = current_schema()"));
        tables.next();
        const QString all = tables.value(0).toString();
        // Finishing the listing query frees the connection for the BEGIN and LOCK that follow.
        tables.finish();
        locked = QSqlQuery(db).exec(QStringLiteral("BEGIN"))
                 && QSqlQuery(db).exec(QStringLiteral("LOCK TABLE ") + all + QStringLiteral(" IN EXCLUSIVE MODE"));
    } else if (locked) {
        // On SQLite, BEGIN IMMEDIATE takes the write lock at once while readers go on.
        locked = QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    if (!locked)
        throw DatabaseError(QStringLiteral("the other desk could not lock the database"));
}

OtherDeskLock::~OtherDeskLock()
{
    Release();
}

void OtherDeskLock::Release()
{
    // The name is cleared after releasing, so a Release followed by the destructor does the work
    // only once.
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        // Rolling back ends the transaction, which gives up the locks taken in the constructor.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

void TestWorld::InjectFault(const QString &name, const QString &table, const QString &event, const QString &condition)
{
    // The arguments are spliced into the SQL, so name must be a plain identifier, event e.g.
    // "INSERT", and condition an SQL expression over NEW or OLD. On the server the error carries
    // SQLSTATE 23000, an integrity constraint class, and the name as its message.
    if (OnServer()) {
        Exec(QStringLiteral(
                 "CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1' USING ERRCODE = '23000';"
                 " END $$ LANGUAGE plpgsql")
                 .arg(name));
        Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE FUNCTION %1()")
                 .arg(name, event, table, condition));
        return;
    }
    // On SQLite the trigger aborts the statement with the name as its message.
    Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, '%1'); END")
             .arg(name, event, table, condition));
}

void TestWorld::RemoveFault(const QString &name, const QString &table)
{
    if (OnServer()) {
        // The trigger is dropped before its function because the function cannot be dropped while
        // a trigger uses it.
        Exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
        Exec(QStringLiteral("DROP FUNCTION %1()").arg(name));
        return;
    }
    Exec(QStringLiteral("DROP TRIGGER %1").arg(name));
}

// Statements without values run unprepared: PostgreSQL prepares no definitions (CREATE, ALTER).
QSqlQuery TestWorld::Run(const QString &sql, const QVariantList &values)
{
    return Dialect::Run(dm_->Koneksi(), sql, values, QStringLiteral("TestWorld"));
}

void TestWorld::Exec(const QString &sql, const QVariantList &values)
{
    Run(sql, values);
}

QVariant TestWorld::Scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = Run(sql, values);
    // Gives the first column of the first row, or an invalid QVariant when no row comes back.
    return query.next() ? query.value(0) : QVariant();
}

QString TestWorld::AddYear(const QString &year, const QString &semester, bool active)
{
    const QString id = Ids::NewId();
    // The term dates are fixed, so every year added shares them.
    Exec(QStringLiteral(
             "INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Mulai, Akhir, DateAdd, Aktif)"
             " VALUES (?, ?, ?, '2026-07-13', '2026-12-19', '2026-06-20', ?)"),
         {id, year, semester, active});
    return id;
}

QString TestWorld::AddClass(const QString &name, int level)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas, keteranganKelas) VALUES (?, ?, ?, '')"),
         {id, level, name});
    return id;
}

QString TestWorld::AddStudent(const QString &noInduk, const QString &name, const QString &sex)
{
    // NISN is the number with "00" in front, e.g. "1234" gives "001234"; the number itself is the
    // key returned.
    Exec(QStringLiteral("INSERT INTO tblsiswa (Noinduk, NISN, Nama, JenisKelamin, TempatLahir, TanggalLahir)"
                        " VALUES (?, ?, ?, ?, 'Bandung', '2013-05-01')"),
         {noInduk, QStringLiteral("00") + noInduk, name, sex});
    return noInduk;
}

QString TestWorld::AddPlacement(const QString &noInduk, const QString &classId, const QString &yearId)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas,"
                        " KeteranganMutasi) VALUES (?, ?, ?, ?, '2026-07-13', 'Siswa Baru')"),
         {id, noInduk, classId, yearId});
    return id;
}

QString TestWorld::AddItem(const QString &kind, const QString &name)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran)"
                        " VALUES (?, ?, ?)"),
         {id, kind, name});
    return id;
}

QString TestWorld::AddBank(const QString &name)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblBank (idBank, NamaBank, NoRekening, KeteranganBank) VALUES (?, ?, '', '')"),
         {id, name});
    return id;
}

QString TestWorld::AddBill(const QString &itemId, const QString &placementId, const QString &name, Money amount)
{
    const QString id = Ids::NewId();
    // The name fills both the bill's name and its description; status, date and the year text are
    // fixed, whatever year the placement belongs to.
    Exec(QStringLiteral(
             "INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling, KeteranganBilling,"
             " BesarPembayaran, StatusBilling, tglBilling, BillingTahunAjaran)"
             " VALUES (?, ?, ?, ?, ?, ?, 'BELUM LUNAS', '2026-07-13', '2026/2027')"),
         {id, itemId, placementId, name, name, amount});
    return id;
}

void TestWorld::AddGroup(const QString &group, const QList<int> &deniedTags)
{
    Exec(QStringLiteral("INSERT INTO tblgroup (dgroup, Keterangan) VALUES (?, '')"), {group});
    // One menu row is written per main menu item; captions are indented four spaces per level,
    // e.g. level 2 gets eight, and flag is false only for tags in deniedTags.
    for (const MenuItemInfo &item : MainMenuItems) {
        Exec(QStringLiteral(
                 "INSERT INTO tblmenu (dgroup, menucaption, menutag, menulevel, flag) VALUES (?, ?, ?, ?, ?)"),
             {group, QString(4 * item.level, QLatin1Char(' ')) + QString::fromUtf8(item.caption), item.tag, item.level,
              !deniedTags.contains(item.tag)});
    }
}

QString TestWorld::AddUser(const QString &user, const QString &password, const QString &fullName, const QString &group)
{
    const QString id = Ids::NewId();
    // Only the hash from Password::Hash is stored, never the password itself.
    Exec(QStringLiteral("INSERT INTO tbluser (iduser, duser, dpassword, NamaLengkap, dgroup) VALUES (?, ?, ?, ?, ?)"),
         {id, user, Password::Hash(password), fullName, group});
    return id;
}
