#include "BackupRestore.h"

#include "DatabaseCopy.h"
#include "DatabaseError.h"
#include "DatabaseLocation.h"
#include "Dialect.h"
#include "UDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

const QStringList SideSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

QString Stamp(const QDateTime &now)
{
    return now.toString(QStringLiteral("dd-MM-yyyy hh-mm-ss"));
}

// A path as the file system knows it, also for a file that does not exist yet.
QString Normalised(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
}

// A new name in folder for a file that is written in full before it takes its place.
QString TemporaryIn(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(
        QStringLiteral("~%1.%2.tmp").arg(name, QUuid::createUuid().toString(QUuid::Id128).left(12)));
}

void RemoveWithSideFiles(const QString &path)
{
    QFile::remove(path);
    for (const QString &suffix : SideSuffixes)
        QFile::remove(path + suffix);
}

// Puts from in to's place in one step, replacing to (QFile::rename never replaces).
void MoveOnto(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::u8path(from.toStdString()), std::filesystem::u8path(to.toStdString()),
                            error);
    if (error)
        throw DatabaseError(QStringLiteral("File %1 tidak bisa diganti: %2")
                                .arg(QDir::toNativeSeparators(to), QString::fromStdString(error.message())));
}

// A copy of file at path that this program may write, whatever the rights of the original.
void CopyFile(const QString &file, const QString &path)
{
    QFile source(file);
    if (!source.copy(path))
        throw DatabaseError(
            QStringLiteral("File %1 tidak bisa disalin ke %2: %3")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(path), source.errorString()));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Opens the copy as the program would, which brings an older database up to date,
// and reads every page of it.
QString CheckCopy(const QString &path)
{
    TDM check;
    if (!check.ConnectDatabase(path))
        return check.ConnectionFailure();
    QStringList problems;
    try {
        QSqlQuery result =
            Dialect::Run(check.Koneksi(), QStringLiteral("PRAGMA integrity_check"), {}, QStringLiteral("Restore"));
        while (result.next()) {
            // A report begins with a line naming the schema ("*** in database main ***").
            for (const QString &line : result.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("***")))
                    problems.append(line.trimmed());
            }
        }
    } catch (const DatabaseError &e) {
        return QStringLiteral("File database rusak: ") + e.Message();
    }
    if (problems.isEmpty())
        return QString();
    return QStringLiteral("File database rusak; pemeriksaan integritas menemukan %1 kesalahan, yang pertama: %2")
        .arg(problems.size())
        .arg(problems.first());
}

void Reconnect(TDM &dm, const QString &location)
{
    if (!dm.ConnectDatabase(location))
        throw DatabaseError(QStringLiteral("Database %1 tidak bisa dibuka kembali: %2")
                                .arg(QDir::toNativeSeparators(location), dm.ConnectionFailure()));
}

// Another desk that has the file open keeps its side files after this program closed its connection.
bool OpenElsewhere(const QString &file)
{
    return QFileInfo::exists(file + QStringLiteral("-wal")) || QFileInfo::exists(file + QStringLiteral("-shm"));
}

// Sets replaced once the file in use is no longer what it was.
void ReplaceFile(TDM &dm, const QString &file, BackupRestore::RestoreCandidate &candidate, const QString &safetyPath,
                 bool &replaced)
{
    QFile::setPermissions(candidate.Path(), QFile::permissions(file));
    dm.Disconnect();
    if (OpenElsewhere(file)) {
        Reconnect(dm, file);
        throw DatabaseError(QStringLiteral("Database %1 sedang dibuka oleh program lain.")
                                .arg(QDir::toNativeSeparators(file)),
                            DatabaseError::Kind::Busy);
    }
    // A journal left by a rollback-journal session would otherwise be played into the new file.
    QFile::remove(file + QStringLiteral("-journal"));
    try {
        MoveOnto(candidate.Path(), file);
    } catch (const DatabaseError &) {
        Reconnect(dm, file);
        throw;
    }
    candidate.Release();
    replaced = true;
    if (dm.ConnectDatabase(file))
        return;
    const QString failure = dm.ConnectionFailure();
    const QString putBack = TemporaryIn(QFileInfo(file).absolutePath(), QFileInfo(file).fileName());
    CopyFile(safetyPath, putBack);
    MoveOnto(putBack, file);
    Reconnect(dm, file);
    throw DatabaseError(
        QStringLiteral("Database hasil restore tidak bisa dibuka (%1); database sebelumnya dikembalikan.").arg(failure));
}

}  // namespace

QString BackupRestore::BackupFileName(const QDateTime &now)
{
    return QStringLiteral("Morvik_") + Stamp(now) + QStringLiteral(".db");
}

QString BackupRestore::DialogFolder(const QString &fieldText)
{
    const QFileInfo file(fieldText.trimmed());
    if (!fieldText.trimmed().isEmpty() && QFileInfo(file.absolutePath()).isDir())
        return file.absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString BackupRestore::DatabaseInUseText()
{
    if (CurrentDatabasePath.isEmpty())
        return QStringLiteral("Belum ada database yang terhubung.");
    return QStringLiteral("Database yang dipakai: ")
           + (DatabaseLocation::IsServer(CurrentDatabasePath) ? CurrentDatabasePath
                                                              : QDir::toNativeSeparators(CurrentDatabasePath));
}

bool BackupRestore::IsFileOf(const QString &path, const QString &location)
{
    if (path.trimmed().isEmpty() || location.trimmed().isEmpty() || DatabaseLocation::IsServer(location))
        return false;
    const QString chosen = Normalised(path);
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    for (const QString &suffix : QStringList{QString()} + SideSuffixes) {
        if (chosen.compare(Normalised(location + suffix), sensitivity) == 0)
            return true;
    }
    return false;
}

void BackupRestore::WriteSnapshot(TDM &dm, const QString &location, const QString &path)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        throw DatabaseError(QStringLiteral("Folder %1 tidak ada.").arg(QDir::toNativeSeparators(folder.filePath())));
    if (!folder.isWritable())
        throw DatabaseError(QStringLiteral("Folder %1 tidak bisa ditulisi (tidak ada izin tulis).")
                                .arg(QDir::toNativeSeparators(folder.filePath())));
    if (target.isDir())
        throw DatabaseError(QStringLiteral("%1 adalah sebuah folder, bukan file.")
                                .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    const QString temporary = TemporaryIn(folder.absoluteFilePath(), target.fileName());
    try {
        if (DatabaseLocation::IsServer(location)) {
            DatabaseCopy::Copy(location, temporary);
        } else {
            Dialect::Run(dm.Koneksi(), QStringLiteral("VACUUM INTO ?"), {temporary}, QStringLiteral("Backup"));
        }
        // Side files of the file being replaced would be read into the new one.
        for (const QString &suffix : SideSuffixes)
            QFile::remove(target.absoluteFilePath() + suffix);
        MoveOnto(temporary, target.absoluteFilePath());
    } catch (...) {
        RemoveWithSideFiles(temporary);
        throw;
    }
}

BackupRestore::RestoreCandidate::RestoreCandidate(const QString &file, const QString &folder)
    : path_(TemporaryIn(folder, QStringLiteral("restore")))
{
    try {
        CopyFile(file, path_);
    } catch (...) {
        path_.clear();
        throw;
    }
    refusal_ = CheckCopy(path_);
}

BackupRestore::RestoreCandidate::~RestoreCandidate()
{
    if (!path_.isEmpty())
        RemoveWithSideFiles(path_);
}

QString BackupRestore::SafetyCopyPath(const QString &location, const QDateTime &now)
{
    QString folder;
    QString base;
    DatabaseLocation::Server server;
    if (DatabaseLocation::IsServer(location) && DatabaseLocation::ParseServer(location, &server).isEmpty()) {
        folder = QFileInfo(ConfigFilePath()).absolutePath();
        base = server.name;
    } else {
        folder = QFileInfo(location).absolutePath();
        base = QFileInfo(location).completeBaseName();
    }
    const QString name = base + QStringLiteral("_sebelum_restore_") + Stamp(now);
    QString path = QDir(folder).filePath(name + QStringLiteral(".db"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).db").arg(name).arg(n));
    return path;
}

void BackupRestore::Restore(TDM &dm, const QString &location, RestoreCandidate &candidate, const QString &safetyPath)
{
    if (!candidate.Refusal().isEmpty())
        throw DatabaseError(candidate.Refusal());
    WriteSnapshot(dm, location, safetyPath);
    bool replaced = false;
    try {
        if (DatabaseLocation::IsServer(location)) {
            {
                DatabaseCopy::ReplaceServerContents(candidate.Path(), location);
            }
            replaced = true;
            Reconnect(dm, location);
        } else {
            ReplaceFile(dm, QFileInfo(location).absoluteFilePath(), candidate, safetyPath, replaced);
        }
    } catch (...) {
        // Nothing was replaced: a copy of the database as it still is would only mislead.
        if (!replaced)
            RemoveWithSideFiles(safetyPath);
        throw;
    }
}
