#include "Schema.h"

#include "DataSet.h"
#include "Ids.h"
#include "MenuItems.h"
#include "Password.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

// The schema is a resource of this static library; referencing it keeps it linked in.
static void InitCoreResources()
{
    Q_INIT_RESOURCE(core);
}

namespace {

const QString AdministratorGroup = QStringLiteral("Administrator");

QStringList SchemaStatements()
{
    InitCoreResources();
    QFile file(QStringLiteral(":/schema/sqlite.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Skema database tidak ditemukan."));
    QString text;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    QStringList statements;
    for (const QString &statement : text.split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty())
            statements.append(statement.trimmed());
    }
    return statements;
}

void Run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(query.lastError().text() + QStringLiteral("\n") + sql);
}

// The first column of the first row; a failed read raises DatabaseError.
QVariant Scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError::FromDriver(query.lastError(), db, QStringLiteral("Schema"), sql);
    if (!query.next()) {
        if (query.lastError().isValid())
            throw DatabaseError::FromDriver(query.lastError(), db, QStringLiteral("Schema"), sql);
        return {};
    }
    return query.value(0);
}

void WriteInitialContent(QSqlDatabase &db, const Schema::FirstUser &user)
{
    Run(db, QStringLiteral("INSERT INTO tblgroup (dgroup, Keterangan) VALUES (?, ?)"),
        {AdministratorGroup, QStringLiteral("Semua hak akses")});
    for (const MenuItemInfo &item : MainMenuItems) {
        const QString caption = QString(4 * item.level, QLatin1Char(' ')) + QString::fromUtf8(item.caption);
        Run(db,
            QStringLiteral("INSERT INTO tblmenu (dgroup, menucaption, menutag, menulevel, flag) VALUES (?, ?, ?, ?, 1)"),
            {AdministratorGroup, caption, item.tag, item.level});
    }
    Run(db,
        QStringLiteral("INSERT INTO tbluser (iduser, duser, dpassword, NamaLengkap, dgroup) VALUES (?, ?, ?, ?, ?)"),
        {Ids::NewId(), user.name, Password::Hash(user.password), user.fullName, AdministratorGroup});
}

void Build(QSqlDatabase &db, const Schema::FirstUser &user)
{
    Run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    Run(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    Run(db, QStringLiteral("BEGIN"));
    for (const QString &statement : SchemaStatements())
        Run(db, statement);
    WriteInitialContent(db, user);
    Run(db, QStringLiteral("PRAGMA application_id=%1").arg(Schema::ApplicationId));
    Run(db, QStringLiteral("PRAGMA user_version=%1").arg(Schema::Version));
    Run(db, QStringLiteral("COMMIT"));
}

} // namespace

void Schema::CreateDatabase(const QString &path, const FirstUser &user)
{
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("File %1 sudah ada.").arg(path));
    if (user.name.trimmed().isEmpty() || user.password.isEmpty())
        throw DatabaseError(QStringLiteral("Nama dan password user pertama harus diisi."));
    const QString connectionName = QStringLiteral("create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            try {
                Build(db, user);
            } catch (const DatabaseError &e) {
                failure = QString::fromUtf8(e.what());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!failure.isEmpty()) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        throw DatabaseError(failure);
    }
}

Schema::Verdict Schema::Examine(QSqlDatabase db)
{
    try {
        const QVariant applicationId = Scalar(db, QStringLiteral("PRAGMA application_id"));
        const QVariant version = Scalar(db, QStringLiteral("PRAGMA user_version"));
        if (!applicationId.isValid() || applicationId.toInt() != ApplicationId || !version.isValid()
            || version.toInt() < 1)
            return Verdict::NotOurs;
        if (version.toInt() > Version)
            return Verdict::TooNew;
        // The marks sit in the file's header; reading the catalogue also proves the pages behind it.
        const QVariant objects = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN"
                                                           " ('tblidentitas', 'tbltahunajaran', 'tblkelas', 'tblsiswa',"
                                                           " 'tblmutasi', 'tblJenisPembayaran', 'tblbilling', 'tblBank',"
                                                           " 'tblgroup', 'tbluser', 'tblmenu', 'Qmutasi', 'Qbilling',"
                                                           " 'Qmenu')"));
        return objects.toInt() == 14 ? Verdict::Ours : Verdict::Damaged;
    } catch (const DatabaseError &e) {
        return e.IsBusy() ? Verdict::Locked : Verdict::Damaged;
    }
}

bool Schema::IsProgramDatabase(QSqlDatabase db)
{
    return Examine(db) == Verdict::Ours;
}

bool Schema::LooksLikeSQLite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}
