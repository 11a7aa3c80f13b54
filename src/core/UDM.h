#pragma once

#include "ActiveYear.h"
#include "DataSet.h"

#include <QObject>
#include <QSqlDatabase>

// The one data module: the connection, the shared queries every window fills and
// opens, and the login state of the running program.
class TDM : public QObject
{
    Q_OBJECT

public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Closes the connection, then opens the database at the location: a file path, or
    // a server database "postgresql://user@host:port/name" (see DatabaseLocation).
    // True only for a database of this program that can be read and written;
    // otherwise the connection stays closed, the file untouched, and
    // ConnectionFailure() says why.
    bool ConnectDatabase(QString location);
    QString ConnectionFailure() const { return connectionFailure_; }
    // The message for a failed ConnectDatabase: the failure, the path and why.
    QString ConnectionFailureMessage(const QString &path) const;
    // How long a statement waits for another desk's write lock before it gives up as busy.
    int BusyTimeoutMs = 5000;
    void Disconnect();
    bool Connected() const;
    QSqlDatabase Koneksi() const;
    QString ConnectionName() const { return connectionName_; }

    // General-purpose queries.
    DataSet Aselect{QStringLiteral("Aselect")};
    DataSet Ainsert{QStringLiteral("Ainsert")};
    DataSet Aupdate{QStringLiteral("Aupdate")};
    DataSet Adelete{QStringLiteral("Adelete")};
    DataSet ATampil{QStringLiteral("ATampil")};
    DataSet AMenu{QStringLiteral("AMenu")};
    // Queries per subject; grids are bound to them.
    DataSet ADOQIDENTITAS{QStringLiteral("ADOQIDENTITAS")};
    DataSet APeriode{QStringLiteral("APeriode")};
    DataSet AKelas{QStringLiteral("AKelas")};
    DataSet ASiswa{QStringLiteral("ASiswa")};
    DataSet AKelasRight{QStringLiteral("AKelasRight")};
    DataSet AkelasLeft{QStringLiteral("AkelasLeft")};
    DataSet ASelectRight{QStringLiteral("ASelectRight")};
    DataSet AselectLeft{QStringLiteral("AselectLeft")};
    DataSet AJenisPembayaran{QStringLiteral("AJenisPembayaran")};
    DataSet ABilling{QStringLiteral("ABilling")};
    DataSet ABilling2{QStringLiteral("ABilling2")};
    DataSet APembayaran{QStringLiteral("APembayaran")};
    DataSet ATunggakan{QStringLiteral("ATunggakan")};
    DataSet ABank{QStringLiteral("ABank")};
    DataSet AUser{QStringLiteral("AUser")};
    DataSet AGroup{QStringLiteral("AGroup")};

    QList<DataSet *> DataSets();

    // The active academic year, for every window and the status bar.
    ActiveYearLookup ActiveYear;

    // Looks the typed user up in Qmenu (on ATampil) and checks the typed password
    // against the stored hash. A user whose group has no rights rows finds no row.
    bool CheckLogin();

signals:
    // The connection was lost and has been opened again: windows read again what they show.
    void Reconnected();

public:

    // Login state.
    QString LoginUser;
    QString LoginPassword;
    QString LoginFullName;
    bool LoggedIn = false;

private:
    QString Refusal(const QString &path) const;
    bool OpenChecked(const QString &location);
    bool Reopen();

    QString location_;

    QString connectionName_;
    QString connectionFailure_;
};

// The data module of the running program.
extern TDM *DM;

// The database file the program is connected to (empty when none).
extern QString CurrentDatabasePath;

// main.ini beside the executable (or, where that folder cannot be written, in the
// user's configuration folder), section [Database]: Driver QSQLITE (the default)
// with Path, or Driver QPSQL with Host, Port, Name and User. Read and written as a
// location (a path or a server address); the password never goes there.
QString ConfigFilePath();
QString ConfiguredDatabasePath();
bool SaveConfiguredDatabasePath(const QString &location);
// main.ini, section [Laporan], key Folder: the folder of the school's own report
// templates, for desks that share one on the network (empty when not set).
QString ConfiguredReportFolder();
bool SaveConfiguredReportFolder(const QString &folder);
// The file opened at start: the one main.ini names, whatever state it is in, and
// only when it names none, Database/DEMODorvana.db under the working directory.
QString StartupDatabasePath();
