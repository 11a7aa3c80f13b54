/*
 * Holds a database connection with its shared data sets, and reads and writes where the program's
 * database is configured. TDM registers a uniquely named connection and points every data set at
 * it. ConnectDatabase then runs a chain of checks: Refusal on the file, opening, the Schema
 * verdict, starting the session with WAL, and an upgrade of an older database. On success the
 * location is kept and a reopen hook is registered with Connections, so that Reopen can restore a
 * lost connection. The free functions read and save main.ini, which sits beside the program or in
 * the user's configuration folder.
 */
#include "UDM.h"

#include "DatabaseLocation.h"
#include "Dialect.h"
#include "Log.h"
#include "Password.h"
#include "Schema.h"
#include "ViewColumns.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// The destructor clears DM only when it points to the object being destroyed.
TDM *DM = nullptr;
// Changed only by the TDM that DM points to: set on a successful connect and cleared on
// disconnect.
QString CurrentDatabasePath;

namespace {
const QString ReportFolderKey = QStringLiteral("Laporan/Folder");
const QString NotOurDatabaseText = QStringLiteral("File ini bukan database Aplikasi Pembayaran Sekolah Dorvana.");
}

TDM::TDM(QObject *parent)
    : QObject(parent), connectionName_(QStringLiteral("Koneksi-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Registered once here, so Koneksi finds a handle under this name even before any database is
    // chosen.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    for (DataSet *dataSet : DataSets())
        dataSet->SetConnectionName(connectionName_);
    // ActiveYear is not in DataSets, so it gets the connection name separately.
    ActiveYear.SetConnectionName(connectionName_);
    ADOQIDENTITAS.SetSQL(QStringLiteral("select * from tblidentitas"));
    ASiswa.SetSQL(QStringLiteral("select ") + ViewColumns::Qmutasi() + QStringLiteral(" from Qmutasi"));
    AJenisPembayaran.SetSQL(QStringLiteral("select * from tblJenisPembayaran"));
    const QString bills = QStringLiteral("select ") + ViewColumns::Qbilling() + QStringLiteral(" from Qbilling");
    // Four data sets share the same billing query text.
    for (DataSet *dataSet : {&ABilling, &ABilling2, &APembayaran, &ATunggakan})
        dataSet->SetSQL(bills);
    ABank.SetSQL(QStringLiteral("select * from tblBank"));
    // dpassword is left out, so password hashes are not loaded with the user list.
    AUser.SetSQL(QStringLiteral("select iduser, duser, NamaLengkap, dgroup from tbluser"));
    AGroup.SetSQL(QStringLiteral("select * from tblgroup"));
}

TDM::~TDM()
{
    // Disconnect runs first so that the connection is closed before removeDatabase, and so that
    // Connections no longer holds a reopen hook that captures this object.
    Disconnect();
    QSqlDatabase::removeDatabase(connectionName_);
    if (DM == this)
        DM = nullptr;
}

QList<DataSet *> TDM::DataSets()
{
    // Lists 22 data sets; ActiveYear is not among them.
    return {&Aselect,     &Ainsert,       &Aupdate,      &Adelete,     &ATampil,
            &AMenu,       &ADOQIDENTITAS, &APeriode,     &AKelas,      &ASiswa,
            &AKelasRight, &AkelasLeft,    &ASelectRight, &AselectLeft, &AJenisPembayaran,
            &ABilling,    &ABilling2,     &APembayaran,  &ATunggakan,  &ABank,
            &AUser,       &AGroup};
}

bool TDM::CheckLogin()
{
    // LoggedIn is reset first, so a failed attempt also ends the previous login.
    LoggedIn = false;
    ATampil.Clear();
    ATampil.Add(QStringLiteral("SELECT * FROM Qmenu"));
    ATampil.Add(QStringLiteral("WHERE duser=:du"));
    ATampil.ParamByName(QStringLiteral("du"), LoginUser);
    ATampil.Open();
    // An unknown user and a wrong password both give false and close ATampil. Only the first row's
    // dpassword is checked, and on success ATampil stays open with the rows found for that user.
    if (ATampil.IsEmpty()
        || !Password::Verify(ATampil.FieldByName(QStringLiteral("dpassword")).AsString(), LoginPassword)) {
        ATampil.Close();
        return false;
    }
    LoggedIn = true;
    return true;
}

QSqlDatabase TDM::Koneksi() const
{
    // false returns the handle without trying to open it.
    return QSqlDatabase::database(connectionName_, false);
}

bool TDM::Connected() const
{
    return Koneksi().isOpen();
}

void TDM::Disconnect()
{
    // Clearing the reopen hook first keeps a connection closed on purpose from being brought back.
    Connections::SetReopen(connectionName_, {});
    location_.clear();
    QSqlDatabase db = Koneksi();
    if (db.isOpen())
        db.close();
    if (this == DM)
        CurrentDatabasePath.clear();
}

namespace {

QString VerdictText(Schema::Verdict verdict)
{
    // Ours and Older give empty text; OpenChecked asks for the text only for the other verdicts.
    switch (verdict) {
    case Schema::Verdict::Ours:
    case Schema::Verdict::Older:
        break;
    case Schema::Verdict::NotOurs:
        return NotOurDatabaseText;
    case Schema::Verdict::TooNew:
        return QStringLiteral("Database ini dibuat oleh versi program yang lebih baru.");
    case Schema::Verdict::Locked:
        return QStringLiteral("Database sedang dikunci oleh program lain.");
    case Schema::Verdict::Damaged:
        return KindText(DatabaseError::Kind::Corrupt);
    case Schema::Verdict::Unwritable:
        return KindText(DatabaseError::Kind::Unwritable);
    }
    return QString();
}

// The cause in the program's words; the driver's own go to the log.
QString OpenFailure(const QSqlDatabase &db, const QSqlError &error)
{
    // FromDriver classifies the driver's error; the raw driver text goes only to the log, and the
    // user sees the program's message.
    const DatabaseError failure = DatabaseError::FromDriver(error, db, QStringLiteral("Koneksi"), QString());
    qCWarning(lcDatabase).noquote() << "open failed:" << failure.DriverText();
    return QStringLiteral("Database tidak bisa dibuka: ") + failure.Message();
}

}  // namespace

// Why the file cannot serve as the program's database, told before SQLite touches it.
QString TDM::Refusal(const QString &path) const
{
    const QFileInfo file(path);
    // The checks run in order, and the header test comes before the write tests. A read-only file
    // of another kind is therefore reported as not the program's database rather than as
    // read-only.
    if (path.trimmed().isEmpty())
        return QStringLiteral("Lokasi database belum diisi.");
    if (!file.exists())
        return QStringLiteral("File database tidak ditemukan.");
    if (file.isDir())
        return QStringLiteral("Lokasi ini sebuah folder, bukan file database.");
    if (!file.isReadable())
        return QStringLiteral("File database tidak bisa dibaca (tidak ada izin baca).");
    if (!Schema::LooksLikeSQLite(path))
        return NotOurDatabaseText;
    if (!file.isWritable())
        return QStringLiteral("File database hanya bisa dibaca (read-only); tidak ada data yang bisa disimpan.");
    if (!QFileInfo(file.absolutePath()).isWritable())
        return QStringLiteral("Folder database hanya bisa dibaca. Database memerlukan izin tulis pada foldernya"
                              " untuk membuat file pendampingnya (-wal, -shm).");
    return QString();
}

bool TDM::OpenChecked(const QString &location)
{
    const bool server = DatabaseLocation::IsServer(location);
    QSqlDatabase db;
    try {
        // Prepare may throw for a location it cannot use, and its message becomes the failure.
        db = DatabaseLocation::Prepare(connectionName_, location, BusyTimeoutMs);
    } catch (const DatabaseError &e) {
        connectionFailure_ = e.Message();
        return false;
    }
    if (!db.open()) {
        const QString text = db.lastError().text();
        connectionFailure_ = server ? DatabaseLocation::ServerOpenFailure(text) : OpenFailure(db, db.lastError());
        return false;
    }
    const Schema::Verdict verdict = Schema::Examine(db);
    // Any verdict other than Ours or Older closes the connection and keeps the reason in the
    // user's words.
    if (verdict != Schema::Verdict::Ours && verdict != Schema::Verdict::Older) {
        connectionFailure_ = VerdictText(verdict);
        db.close();
        return false;
    }
    // StartSession returns its error rather than throwing, and the switch to WAL runs only on a
    // file whose session started.
    QSqlError session = Dialect::StartSession(db, BusyTimeoutMs);
    // Every desk in WAL mode holds a shared lock on the file while it is open, which is
    // what a restore tests; a restored or copied file comes in the rollback-journal mode.
    if (!server && !session.isValid()) {
        QSqlQuery walMode(db);
        if (!walMode.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            session = walMode.lastError();
    }
    if (session.isValid()) {
        connectionFailure_ = OpenFailure(db, session);
        db.close();
        return false;
    }
    // A failed upgrade closes the connection, and Upgrade has already rolled the database back to
    // what it was.
    if (verdict == Schema::Verdict::Older) {
        try {
            Schema::Upgrade(db);
        } catch (const DatabaseError &e) {
            connectionFailure_ = QStringLiteral("Database dari versi program yang lebih lama tidak bisa diperbarui;"
                                                " tidak ada yang diubah: ")
                                 + e.Message();
            db.close();
            return false;
        }
    }
    return true;
}

QString TDM::ConnectionFailureMessage(const QString &path) const
{
    return QStringLiteral("Koneksi database GAGAL ATUR Koneksi database\n\n") + path + QStringLiteral("\n")
           + connectionFailure_;
}

// The location is taken by value: the caller may pass CurrentDatabasePath itself,
// which Disconnect clears.
bool TDM::ConnectDatabase(QString location)
{
    Disconnect();
    const bool server = DatabaseLocation::IsServer(location);
    // A server location skips Refusal, which tests only files.
    connectionFailure_ = server ? QString() : Refusal(location);
    if (!connectionFailure_.isEmpty())
        return false;
    // A file is kept by its absolute path, so it still names the same file after the working
    // folder changes; a server location is only trimmed.
    const QString target = server ? location.trimmed() : QFileInfo(location).absoluteFilePath();
    if (!OpenChecked(target))
        return false;
    connectionFailure_.clear();
    if (this == DM)
        CurrentDatabasePath = target;
    location_ = target;
    // The hook is set only after a successful open, so Reopen always finds location_ filled.
    Connections::SetReopen(connectionName_, [this] { return Reopen(); });
    return true;
}

// The database connected last, opened again after its connection was lost; windows
// hear of it once the action that found it back is over.
bool TDM::Reopen()
{
    // The lost connection is closed first so that OpenChecked can prepare the same name again.
    Koneksi().close();
    const bool server = DatabaseLocation::IsServer(location_);
    // The file is checked again because it may have been moved or made read-only since it was
    // connected.
    connectionFailure_ = server ? QString() : Refusal(location_);
    if (!connectionFailure_.isEmpty() || !OpenChecked(location_))
        return false;
    connectionFailure_.clear();
    QMetaObject::invokeMethod(this, &TDM::Reconnected, Qt::QueuedConnection);
    return true;
}

// Beside the program where that folder can be written (or an administrator put one
// there); otherwise, as for a program installed read-only, in the user's configuration folder.
QString ConfigFilePath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString besideProgram = QDir(programFolder).filePath(QStringLiteral("main.ini"));
    if (QFileInfo(programFolder).isWritable() || QFileInfo::exists(besideProgram))
        return besideProgram;
    // AppConfigLocation depends on the application and organisation names set on QCoreApplication.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("main.ini"));
}

QString ConfiguredDatabasePath()
{
    QSettings settings(ConfigFilePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Database"));
    // Any Driver value other than PostgreSQL's, including none, means a file path under Path. An
    // empty Path gives empty text, which StartupDatabasePath replaces.
    if (settings.value(QStringLiteral("Driver"))
            .toString()
            .compare(QLatin1String(Dialect::PostgresDriver), Qt::CaseInsensitive)
        != 0)
        return settings.value(QStringLiteral("Path")).toString();
    return DatabaseLocation::ServerUrl(
        {settings.value(QStringLiteral("Host")).toString(), settings.value(QStringLiteral("Port")).toInt(),
         settings.value(QStringLiteral("Name")).toString(), settings.value(QStringLiteral("User")).toString()});
}

// A server is written as its parts, never with a password.
bool SaveConfiguredDatabasePath(const QString &location)
{
    // The folder is created first, since the user's configuration folder may not exist yet.
    QDir().mkpath(QFileInfo(ConfigFilePath()).absolutePath());
    QSettings settings(ConfigFilePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Database"));
    // All six keys are removed before writing, so a switch between a file and a server leaves no
    // stale keys behind.
    for (const char *key : {"Driver", "Path", "Host", "Port", "Name", "User"})
        settings.remove(QLatin1String(key));
    DatabaseLocation::Server server;
    // A server location that ParseServer cannot read is saved as a file path under the SQLite
    // driver.
    if (DatabaseLocation::IsServer(location) && DatabaseLocation::ParseServer(location, &server).isEmpty()) {
        settings.setValue(QStringLiteral("Driver"), QLatin1String(Dialect::PostgresDriver));
        settings.setValue(QStringLiteral("Host"), server.host);
        // A port of 0 or less is not written, and ConfiguredDatabasePath then reads it as 0.
        if (server.port > 0)
            settings.setValue(QStringLiteral("Port"), server.port);
        settings.setValue(QStringLiteral("Name"), server.name);
        settings.setValue(QStringLiteral("User"), server.user);
    } else {
        settings.setValue(QStringLiteral("Driver"), QLatin1String(Dialect::SqliteDriver));
        settings.setValue(QStringLiteral("Path"), location);
    }
    settings.endGroup();
    settings.sync();
    // sync writes the file now, so the status tells whether it could be saved.
    return settings.status() == QSettings::NoError;
}

QString ConfiguredReportFolder()
{
    return QSettings(ConfigFilePath(), QSettings::IniFormat).value(ReportFolderKey).toString();
}

bool SaveConfiguredReportFolder(const QString &folder)
{
    QSettings settings(ConfigFilePath(), QSettings::IniFormat);
    // An empty folder removes the key rather than storing an empty value.
    if (folder.isEmpty())
        settings.remove(ReportFolderKey);
    else
        settings.setValue(ReportFolderKey, folder);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString StartupDatabasePath()
{
    const QString configured = ConfiguredDatabasePath();
    if (!configured.isEmpty())
        return configured;
    // Without a configured location, the demo database under the current working folder is used;
    // whether it exists is left to ConnectDatabase's checks.
    return QDir::current().filePath(QStringLiteral("Database/DEMODorvana.db"));
}
