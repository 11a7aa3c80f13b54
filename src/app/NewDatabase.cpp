/*
 * Runs the two command-line database commands: creating a new database, optionally filled with
 * demo data, and copying one database into a new location. Both first pass the target through
 * PathRefusal, then write. A file target is written by WriteFileAtomically under PATH.part, opened
 * and closed once more to check it is complete, and only then renamed to PATH. A server target is
 * written directly. Creating also settles the first user's password before any application object
 * exists, and every failure becomes one stderr line and exit code 1 through Refuse.
 */
#include "NewDatabase.h"

#include "DatabaseCopy.h"
#include "DatabaseError.h"
#include "DatabaseLocation.h"
#include "DemoDatabase.h"
#include "Schema.h"
#include "UDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

#include <functional>

namespace {

// Callers check refusal first; password is used only when refusal is empty.
struct PasswordChoice
{
    QString password;
    QString refusal;  // why no password could be taken; empty when there is one
};

// Returns an empty string when the target may be written. For a server location the text from
// ParseServer is passed back as it stands, and no file checks are made.
QString PathRefusal(const QString &path)
{
    if (DatabaseLocation::IsServer(path)) {
        DatabaseLocation::Server server;
        return DatabaseLocation::ParseServer(path, &server);
    }
    if (path.trimmed().isEmpty())
        return QStringLiteral("Path database tidak boleh kosong.");
    if (path == QLatin1String(":memory:"))
        return QStringLiteral("Database harus berupa file; \":memory:\" tidak dapat dipakai.");
    const QFileInfo target(path);
    // A dangling symlink reports exists() as false, so it is tested on its own and never replaced
    // by the rename.
    if (target.exists() || target.isSymLink())
        return QStringLiteral("File %1 sudah ada.").arg(path);
    return {};
}

// On a terminal the typed text is not echoed.
QString ReadSecretLine(QTextStream &in, const QString &prompt)
{
    QTextStream out(stdout);
    out << prompt << Qt::flush;
    termios saved{};
    // The terminal state is saved only when stdin is a terminal, so piped input such as a script's
    // password is read without touching any settings.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        // Only ECHO is cleared; line mode stays, so readLine still gets the whole typed line.
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    const QString line = in.readLine();
    if (terminal) {
        // The saved settings come back before the newline is printed, because the user's own Enter
        // was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        out << Qt::endl;
    }
    return line;
}

PasswordChoice TypedPassword()
{
    // One stream for both lines: a second stream would miss what the first one buffered.
    QTextStream in(stdin);
    const QString first = ReadSecretLine(in, QStringLiteral("Password untuk user pertama (admin): "));
    // A password made only of spaces is refused, but an accepted one is kept exactly as typed,
    // spaces included.
    if (first.trimmed().isEmpty())
        return {{}, QStringLiteral("Password tidak boleh kosong.")};
    const QString second = ReadSecretLine(in, QStringLiteral("Ulangi password: "));
    // The repeat is compared untrimmed, so "abc" and "abc " count as different.
    if (second != first)
        return {{}, QStringLiteral("Kedua password tidak sama.")};
    return {first, {}};
}

PasswordChoice FirstUserPassword(bool demo)
{
    if (demo)
        return {QStringLiteral("admin"), {}};
    // An unset variable leads to the prompt, while a variable set to blank text is refused instead
    // of prompting.
    if (!qEnvironmentVariableIsSet("DORVANA_ADMIN_PASSWORD"))
        return TypedPassword();
    const QString password = qEnvironmentVariable("DORVANA_ADMIN_PASSWORD");
    if (password.trimmed().isEmpty())
        return {{}, QStringLiteral("Password dari DORVANA_ADMIN_PASSWORD tidak boleh kosong.")};
    return {password, {}};
}

void RemoveWithSideFiles(const QString &file)
{
    // The empty suffix removes the database file itself. A file that is absent is simply not
    // removed, and no failure is reported.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

void FillDemoInto(const QString &file)
{
    // The connection closes when dm goes out of scope at return, before CheckComplete opens its
    // own.
    TDM dm;
    if (!dm.ConnectDatabase(file))
        throw DatabaseError(QStringLiteral("Database baru tidak dapat dibuka."));
    FillDemoData(dm);
}

// Only with every connection closed has SQLite merged the write-ahead log into the file.
void CheckComplete(const QString &file)
{
    {
        TDM dm;
        if (!dm.ConnectDatabase(file))
            throw DatabaseError(QStringLiteral("Database baru tidak dapat dibuka."));
    }
    if (QFileInfo::exists(file + QStringLiteral("-wal")))
        throw DatabaseError(QStringLiteral("Database baru belum tertutup sempurna (file -wal masih ada)."));
}

// Writes a database file under a temporary name and renames it, so that path never names a half-written file.
void WriteFileAtomically(const QString &path, const std::function<void(const QString &part)> &write)
{
    // mkpath also succeeds when the folder already exists.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw DatabaseError(QStringLiteral("Folder %1 tidak dapat dibuat.").arg(folder));
    // The part file sits in the same folder as PATH, so the final step is a rename within one
    // folder rather than a copy.
    const QString part = path + QStringLiteral(".part");
    RemoveWithSideFiles(part);  // left behind by a run that was stopped part way
    try {
        write(part);
        CheckComplete(part);
        // QFile::rename does not overwrite, so a file that appeared at path after PathRefusal
        // makes this fail instead of being replaced.
        if (!QFile::rename(part, path))
            throw DatabaseError(QStringLiteral("File %1 tidak dapat dinamai %2.").arg(part, path));
    } catch (...) {
        // The part file and its side files are removed before the original exception is rethrown,
        // so the caller reports the first cause.
        RemoveWithSideFiles(part);
        throw;
    }
}

// A server database is built in one transaction, so it needs no temporary name.
void WriteDatabase(const QString &location, const Schema::FirstUser &user, bool demo)
{
    // user is captured by reference; the lambda runs only within this call.
    const auto write = [&user, demo](const QString &target) {
        Schema::CreateDatabase(target, user);
        if (demo)
            FillDemoInto(target);
    };
    if (DatabaseLocation::IsServer(location))
        write(location);
    else
        WriteFileAtomically(location, write);
}

// what is the verb placed in the message, "dibuat" for creating and "disalin" for copying.
int Refuse(const QString &reason, const char *what = "dibuat")
{
    QTextStream(stderr) << "Database tidak dapat " << what << ": " << reason << Qt::endl;
    return 1;
}

}  // namespace

int CreateDatabaseCommand(int &argc, char **argv, const QString &path, bool demo)
{
    // The path is checked before the password is asked for, so nobody types a password for a
    // target that would be refused.
    const QString pathRefusal = PathRefusal(path);
    if (!pathRefusal.isEmpty())
        return Refuse(pathRefusal);
    const PasswordChoice choice = FirstUserPassword(demo);
    if (!choice.refusal.isEmpty())
        return Refuse(choice.refusal);
    // No display is needed, but drawing the demo logos needs a GUI application and its fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI application is built only after the prompt, and after QT_QPA_PLATFORM has been
    // defaulted.
    QGuiApplication app(argc, argv);
    try {
        WriteDatabase(path, {QStringLiteral("admin"), choice.password, QStringLiteral("Administrator")}, demo);
    } catch (const std::exception &e) {
        // Only exceptions derived from std::exception become a message here.
        return Refuse(QString::fromUtf8(e.what()));
    }
    QTextStream(stdout) << "Database dibuat: "
                        << (DatabaseLocation::IsServer(path) ? path : QFileInfo(path).absoluteFilePath()) << Qt::endl;
    return 0;
}

int CopyDatabaseCommand(int &argc, char **argv, const QString &from, const QString &to)
{
    const QString targetRefusal = PathRefusal(to);
    if (!targetRefusal.isEmpty())
        return Refuse(targetRefusal, "disalin");
    // Copying draws nothing, so a core application is enough and no platform is set.
    QCoreApplication app(argc, argv);
    try {
        if (DatabaseLocation::IsServer(to))
            DatabaseCopy::Copy(from, to);
        else
            WriteFileAtomically(to, [&from](const QString &part) { DatabaseCopy::Copy(from, part); });
    } catch (const std::exception &e) {
        return Refuse(QString::fromUtf8(e.what()), "disalin");
    }
    QTextStream(stdout) << "Database disalin: " << from << " -> " << to << Qt::endl;
    return 0;
}
