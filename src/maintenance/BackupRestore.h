#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

class TDM;

// Backup and restore of the database the program uses, on either backend. A backup
// is always an SQLite file of this program, so a server's backup can be opened,
// checked and restored like any other.
namespace BackupRestore {

// The name proposed for a backup taken at the moment.
QString BackupFileName(const QDateTime &now);
// The folder a file dialog starts in: that of the file in the field, else the user's documents.
QString DialogFolder(const QString &fieldText);
// "Database yang dipakai: ..." for the windows, or that none is connected.
QString DatabaseInUseText();

// Whether path is the database file at location or one of its side files
// (-wal, -shm, -journal). A server location has no files.
bool IsFileOf(const QString &path, const QString &location);

// The refusal of a backup whose content no longer matches its checksum.
inline const QString ChangedBackup = QStringLiteral("File backup rusak atau berubah");

// Where the SHA-256 of a backup is kept: beside it, as "<backup>.sha256".
QString ChecksumPath(const QString &backup);

// Writes a consistent snapshot of the database dm uses (at location) to path,
// replacing a file of that name: SQLite VACUUM INTO, a server through
// DatabaseCopy::Copy, each into a temporary file beside path that is then renamed
// onto it; then its SHA-256 at ChecksumPath(path). Both are readable by their owner
// only. Throws DatabaseError with the cause; path is then left as it was.
void WriteSnapshot(TDM &dm, const QString &location, const QString &path);

// A file chosen to restore from, copied where the restore needs it and checked
// there, so that the chosen file itself is never changed: a database of this
// program in a version it can use (an older one is brought up to date in the copy)
// whose every page passes the integrity check.
class RestoreCandidate
{
public:
    // Copies file into folder (beside the database it replaces, for an atomic rename)
    // and compares the copy with the checksum beside file, before anything else reads it.
    // Throws DatabaseError when the copy cannot be made.
    RestoreCandidate(const QString &file, const QString &folder);
    ~RestoreCandidate();

    // Why the copy cannot be restored, in Indonesian; empty when it can.
    QString Refusal() const { return refusal_; }
    // The file had a checksum and the copy matches it; false for a file without one.
    bool Verified() const { return verified_; }
    QString Path() const { return path_; }
    // The copy is gone (moved into place): nothing to remove.
    void Release() { path_.clear(); }

    RestoreCandidate(const RestoreCandidate &) = delete;
    RestoreCandidate &operator=(const RestoreCandidate &) = delete;

private:
    QString path_;
    QString refusal_;
    bool verified_ = false;
};

// Where the restore keeps the database in use before replacing it: beside the file,
// or for a server in the folder of main.ini; never an existing file.
QString SafetyCopyPath(const QString &location, const QDateTime &now);
// The safety copies kept for the database at location, the newest first.
QFileInfoList SafetyCopies(const QString &location);
// Removes a safety copy and its checksum; false when the copy cannot be removed.
bool DeleteSafetyCopy(const QString &path);

// How old a temporary file of this program must be before it counts as left behind.
constexpr int LeftOverAgeSeconds = 60 * 60;
// Removes what a restore, backup or safety copy killed part way left in the folder of
// the database at location (or of main.ini for a server): only this program's own
// temporary files, and only those untouched for LeftOverAgeSeconds. Returns their names.
QStringList RemoveLeftOvers(const QString &location, const QDateTime &now);

// Replaces the database dm uses (at location) by the checked candidate: first a
// snapshot of it at safetyPath, then SQLite renames the candidate onto the file
// (refusing while another program holds it), a server takes the candidate's rows
// in one transaction; then dm is connected to the restored database. Throws
// DatabaseError with the cause; the database in use is then as it was and dm connected to it.
void Restore(TDM &dm, const QString &location, RestoreCandidate &candidate, const QString &safetyPath);

}
