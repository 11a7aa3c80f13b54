/*
 * Routes Qt's messages into a log file. Install records the path and size limit and puts Handler
 * in front of the earlier handler, which still receives every message. Each message becomes one
 * tab-separated line of time, level, category and text, appended under a mutex after a size check
 * that may set the file aside. Caught writes an exception through lcDatabase. After Uninstall,
 * lines are dropped.
 */
#include "Log.h"

#include "DatabaseError.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDatabase, "dorvana.database")

namespace {

// Guards logPath and sizeLimit, and keeps appends and renames from different threads apart.
QMutex mutex;
QString logPath;
qint64 sizeLimit = 0;
QtMessageHandler previousHandler = nullptr;

const char *LevelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "";
}

// The log names students and users. On Windows only the read-only flag follows; there
// the file is private by the user's own application-data folder.
void MakePrivate(QFile &file)
{
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Sets the file aside before a line would take it past its limit.
void RotateIfFull(qint64 comingBytes)
{
    const qint64 size = QFileInfo(logPath).size();
    // An empty or missing file is never rotated, so a single line longer than the limit still gets
    // written; with the 2 MiB default, a 2,097,000-byte file and a 200-byte line total 2,097,200,
    // which is over 2,097,152, so the file is set aside.
    if (size == 0 || size + comingBytes <= sizeLimit)
        return;
    const QString older = logPath + QStringLiteral(".1");
    // The old copy is removed first because QFile::rename does not replace an existing file.
    QFile::remove(older);
    QFile::rename(logPath, older);
}

void WriteLine(const QString &line)
{
    const QMutexLocker lock(&mutex);
    if (logPath.isEmpty())
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    RotateIfFull(bytes.size());
    QFile file(logPath);
    if (!file.open(QIODevice::Append))
        return;
    // Position 0 in append mode means a new or just-rotated file, which gets owner-only
    // permissions once.
    if (file.pos() == 0)
        MakePrivate(file);
    file.write(bytes);
}

void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    WriteLine(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char('\t')
              + QLatin1String(LevelName(type)) + QLatin1Char('\t')
              + QLatin1String(context.category ? context.category : "") + QLatin1Char('\t') + message);
    // Passing the message on keeps the earlier output, such as the console, working.
    if (previousHandler)
        previousHandler(type, context, message);
}

QString OneLine(QString text)
{
    // Newlines and tabs would break the one-line, tab-separated entry.
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified();
}

// The window layer names the window in front; the log itself knows no window.
std::function<QString()> &WindowNamer()
{
    static std::function<QString()> namer;
    return namer;
}

QString CurrentWindow()
{
    const std::function<QString()> &namer = WindowNamer();
    return namer ? namer() : QString();
}

}  // namespace

QString Log::DefaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("dorvana.log"));
}

void Log::Install(const QString &path, qint64 limitBytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path)) {
        QFile existing(path);
        MakePrivate(existing);
    }
    {
        const QMutexLocker lock(&mutex);
        logPath = path;
        sizeLimit = limitBytes;
    }
    const QtMessageHandler previous = qInstallMessageHandler(Handler);
    // Skipping Handler itself keeps a second Install from making Handler call itself without end.
    if (previous != Handler)
        previousHandler = previous;
}

void Log::Uninstall()
{
    const QMutexLocker lock(&mutex);
    logPath.clear();
}

QString Log::FilePath()
{
    const QMutexLocker lock(&mutex);
    return logPath;
}

void Log::SetWindowNamer(std::function<QString()> namer)
{
    WindowNamer() = std::move(namer);
}

void Log::Caught(const std::exception &error)
{
    // DM may not exist yet, and then the user field stays empty.
    const QString user = DM ? DM->LoginUser : QString();
    const auto *database = dynamic_cast<const DatabaseError *>(&error);
    QStringList parts{QStringLiteral("user=") + user, QStringLiteral("window=") + CurrentWindow()};
    if (database) {
        parts << QStringLiteral("dataset=") + database->DataSetName()
              << QStringLiteral("kind=") + KindName(database->kind())
              << QStringLiteral("statement=") + OneLine(database->Statement())
              << QStringLiteral("driver=") + OneLine(database->DriverText());
    }
    parts << QStringLiteral("message=") + OneLine(QString::fromUtf8(error.what()));
    // The line is written through Handler like any other message, so it reaches the file only
    // while a path is installed.
    qCWarning(lcDatabase).noquote() << parts.join(QLatin1Char('\t'));
}
