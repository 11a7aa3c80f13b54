#include "UDM.h"

#include "Password.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QUuid>

TDM *DM = nullptr;
QString CurrentDatabasePath;

namespace {
const QString DatabaseKey = QStringLiteral("Database/Path");
}

TDM::TDM(QObject *parent)
    : QObject(parent), connectionName_(QStringLiteral("Koneksi-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    for (DataSet *dataSet : DataSets())
        dataSet->SetConnectionName(connectionName_);
    ADOQIDENTITAS.SetSQL(QStringLiteral("select * from tblidentitas"));
    ASiswa.SetSQL(QStringLiteral("select * from Qmutasi"));
    AJenisPembayaran.SetSQL(QStringLiteral("select * from tblJenisPembayaran"));
    ABilling.SetSQL(QStringLiteral("select * from Qbilling"));
    ABilling2.SetSQL(QStringLiteral("select * from Qbilling"));
    APembayaran.SetSQL(QStringLiteral("select * from Qbilling"));
    ATunggakan.SetSQL(QStringLiteral("select * from Qbilling"));
    ABank.SetSQL(QStringLiteral("select * from tblBank"));
    AUser.SetSQL(QStringLiteral("select * from tbluser"));
    AGroup.SetSQL(QStringLiteral("select * from tblgroup"));
}

TDM::~TDM()
{
    Disconnect();
    QSqlDatabase::removeDatabase(connectionName_);
    if (DM == this)
        DM = nullptr;
}

QList<DataSet *> TDM::DataSets()
{
    return {&Aselect,     &Ainsert,     &Aupdate,      &Adelete,          &ATampil,     &AMenu,
            &ADOQIDENTITAS, &APeriode,  &AKelas,       &ASiswa,           &AKelasRight, &AkelasLeft,
            &ASelectRight, &AselectLeft, &AJenisPembayaran, &ABilling,    &ABilling2,   &APembayaran,
            &ATunggakan,  &ABank,       &AUser,        &AGroup};
}

bool TDM::CheckLogin()
{
    LoggedIn = false;
    ATampil.Clear();
    ATampil.Add(QStringLiteral("SELECT * FROM Qmenu"));
    ATampil.Add(QStringLiteral("WHERE duser=:du"));
    ATampil.ParamByName(QStringLiteral("du"), LoginUser);
    ATampil.Open();
    if (ATampil.IsEmpty() || !Password::Verify(ATampil.FieldByName(QStringLiteral("dpassword")).AsString(), LoginPassword)) {
        ATampil.Close();
        return false;
    }
    LoggedIn = true;
    return true;
}

QSqlDatabase TDM::Koneksi() const
{
    return QSqlDatabase::database(connectionName_, false);
}

bool TDM::Connected() const
{
    return Koneksi().isOpen();
}

void TDM::Disconnect()
{
    QSqlDatabase db = Koneksi();
    if (db.isOpen())
        db.close();
    CurrentDatabasePath.clear();
}

bool TDM::ConnectDatabase(const QString &path)
{
    Disconnect();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable() || !Schema::LooksLikeSQLite(path))
        return false;
    QSqlDatabase db = Koneksi();
    db.setDatabaseName(file.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return false;
    if (!Schema::IsProgramDatabase(db)) {
        db.close();
        return false;
    }
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    CurrentDatabasePath = file.absoluteFilePath();
    return true;
}

QString ConfigFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("main.ini"));
}

QString ConfiguredDatabasePath()
{
    return QSettings(ConfigFilePath(), QSettings::IniFormat).value(DatabaseKey).toString();
}

bool SaveConfiguredDatabasePath(const QString &path)
{
    QSettings settings(ConfigFilePath(), QSettings::IniFormat);
    settings.setValue(DatabaseKey, path);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString StartupDatabasePath()
{
    const QString configured = ConfiguredDatabasePath();
    if (!configured.isEmpty() && QFileInfo(configured).isFile())
        return configured;
    return QDir::current().filePath(QStringLiteral("Database/DEMODorvana.db"));
}
