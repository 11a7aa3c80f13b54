#include "BackupRestore.h"

#include "DatabaseCopy.h"
#include "DatabaseError.h"
#include "DatabaseLocation.h"
#include "Dialect.h"
#include "UDM.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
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

// Backups hold every student and the password hashes. On Windows only the read-only
// flag follows; there the files are private by the user's own folders.
void MakePrivate(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// An empty file readable by its owner only, for SQLite to fill (VACUUM INTO accepts an empty file).
void CreatePrivate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DatabaseError(
            QStringLiteral("File %1 tidak bisa dibuat: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    file.close();
    MakePrivate(path);
}

QByteArray Sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw DatabaseError(
            QStringLiteral("File %1 tidak bisa dibaca: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return hash.result().toHex();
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

// In the form sha256sum writes and checks: "<hex>  <file name>".
void WriteChecksum(const QString &path, const QByteArray &sum, const QString &backupName)
{
    const QString temporary = TemporaryIn(QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    QFile file(temporary);
    const QByteArray line = sum + "  " + backupName.toUtf8() + '\n';
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(line) == line.size() && file.flush();
    file.close();
    MakePrivate(temporary);
    if (!written) {
        QFile::remove(temporary);
        throw DatabaseError(QStringLiteral("Checksum backup tidak bisa ditulis ke %1: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    MoveOnto(temporary, path);
}

// The SHA-256 recorded beside a backup in lower-case hex; empty when there is none.
QByteArray RecordedChecksum(const QString &backup)
{
    QFile file(BackupRestore::ChecksumPath(backup));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray sum = file.readLine().left(64).toLower();
    // A file that is not a checksum at all counts as a wrong one, not as a missing one.
    return sum.size() == 64 ? sum : QByteArray("-");
}

// A copy of file at path that this program may write, whatever the rights of the original.
void CopyFile(const QString &file, const QString &path)
{
    QFile source(file);
    if (!source.copy(path))
        throw DatabaseError(
            QStringLiteral("File %1 tidak bisa disalin ke %2: %3")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(path), source.errorString()));
    MakePrivate(path);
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

// The file locked for this program alone while it is swapped. A program that has the
// database open keeps a shared lock on it (every desk works in WAL mode), so the lock
// is refused while one does, whatever the journal mode of the file itself.
class ExclusiveHold
{
public:
    explicit ExclusiveHold(const QString &file)
        : name_(QStringLiteral("restore-hold-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = DatabaseLocation::Prepare(name_, file, WaitMs);
        held_ = db.open() && QSqlQuery(db).exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
                && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~ExclusiveHold() { Release(); }

    bool Held() const { return held_; }
    void Release()
    {
        if (name_.isEmpty())
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
    }

    ExclusiveHold(const ExclusiveHold &) = delete;
    ExclusiveHold &operator=(const ExclusiveHold &) = delete;

private:
    // Long enough for another desk's write in progress to end.
    static constexpr int WaitMs = 2000;
    QString name_;
    bool held_ = false;
};

// Sets replaced once the file in use is no longer what it was.
void ReplaceFile(TDM &dm, const QString &file, BackupRestore::RestoreCandidate &candidate, const QString &safetyPath,
                 bool &replaced)
{
    QFile::setPermissions(candidate.Path(), QFile::permissions(file));
    dm.Disconnect();
    ExclusiveHold hold(file);
    if (!hold.Held()) {
        hold.Release();
        Reconnect(dm, file);
        throw DatabaseError(QStringLiteral("Database %1 sedang dibuka oleh program lain.")
                                .arg(QDir::toNativeSeparators(file)),
                            DatabaseError::Kind::Busy);
    }
#ifdef Q_OS_WIN
    // Windows renames nothing over an open file; there the open file itself refuses the swap.
    hold.Release();
#endif
    // A journal left by a rollback-journal session would otherwise be played into the new file.
    QFile::remove(file + QStringLiteral("-journal"));
    try {
        MoveOnto(candidate.Path(), file);
    } catch (const DatabaseError &) {
        hold.Release();
        Reconnect(dm, file);
        throw;
    }
    candidate.Release();
    // Before the restored file is opened: the hold's own side files go with it.
    hold.Release();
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
    const QString checksum = ChecksumPath(target.absoluteFilePath());
    try {
        if (DatabaseLocation::IsServer(location)) {
            // A new database file is made private by the schema from the start.
            DatabaseCopy::Copy(location, temporary);
        } else {
            CreatePrivate(temporary);
            Dialect::Run(dm.Koneksi(), QStringLiteral("VACUUM INTO ?"), {temporary}, QStringLiteral("Backup"));
        }
        const QByteArray sum = Sha256Of(temporary);
        // Side files of the file being replaced would be read into the new one; a checksum
        // of the file replaced would refuse the new one.
        for (const QString &suffix : SideSuffixes)
            QFile::remove(target.absoluteFilePath() + suffix);
        QFile::remove(checksum);
        MoveOnto(temporary, target.absoluteFilePath());
        WriteChecksum(checksum, sum, target.fileName());
    } catch (...) {
        RemoveWithSideFiles(temporary);
        throw;
    }
}

QString BackupRestore::ChecksumPath(const QString &backup)
{
    return backup + QStringLiteral(".sha256");
}

BackupRestore::RestoreCandidate::RestoreCandidate(const QString &file, const QString &folder)
    : path_(TemporaryIn(folder, QStringLiteral("restore")))
{
    try {
        CopyFile(file, path_);
        const QByteArray recorded = RecordedChecksum(file);
        verified_ = !recorded.isEmpty();
        if (verified_ && recorded != Sha256Of(path_)) {
            refusal_ = ChangedBackup;
            return;
        }
    } catch (...) {
        RemoveWithSideFiles(path_);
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

namespace {

const QString SafetyMark = QStringLiteral("_sebelum_restore_");

struct SafetyPlace
{
    QString folder;
    QString base;
};

SafetyPlace SafetyPlaceOf(const QString &location)
{
    DatabaseLocation::Server server;
    if (DatabaseLocation::IsServer(location) && DatabaseLocation::ParseServer(location, &server).isEmpty())
        return {QFileInfo(ConfigFilePath()).absolutePath(), server.name};
    return {QFileInfo(location).absolutePath(), QFileInfo(location).completeBaseName()};
}

}  // namespace

QFileInfoList BackupRestore::SafetyCopies(const QString &location)
{
    if (location.trimmed().isEmpty())
        return {};
    const SafetyPlace place = SafetyPlaceOf(location);
    return QDir(place.folder).entryInfoList({place.base + SafetyMark + QStringLiteral("*.db")}, QDir::Files, QDir::Time);
}

bool BackupRestore::DeleteSafetyCopy(const QString &path)
{
    if (!QFile::remove(path))
        return false;
    QFile::remove(ChecksumPath(path));
    return true;
}

QString BackupRestore::SafetyCopyPath(const QString &location, const QDateTime &now)
{
    const SafetyPlace place = SafetyPlaceOf(location);
    const QString &folder = place.folder;
    const QString name = place.base + SafetyMark + Stamp(now);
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
        if (!replaced) {
            RemoveWithSideFiles(safetyPath);
            QFile::remove(ChecksumPath(safetyPath));
        }
        throw;
    }
}

QStringList BackupRestore::RemoveLeftOvers(const QString &location, const QDateTime &now)
{
    if (location.trimmed().isEmpty())
        return {};
    // TemporaryIn's names and SQLite's side files of them; nothing else is touched.
    static const QRegularExpression ours(QStringLiteral("^~.+\\.[0-9a-f]{12}\\.tmp(-wal|-shm|-journal)?$"));
    // Another desk's restore may be waiting at its question with its copy beside a shared database.
    const QDateTime settled = now.addSecs(-LeftOverAgeSeconds);
    QStringList removed;
    for (const QFileInfo &file :
         QDir(SafetyPlaceOf(location).folder).entryInfoList({QStringLiteral("~*.tmp*")}, QDir::Files | QDir::Hidden)) {
        if (ours.match(file.fileName()).hasMatch() && file.lastModified() < settled
            && QFile::remove(file.absoluteFilePath()))
            removed.append(file.fileName());
    }
    return removed;
}
