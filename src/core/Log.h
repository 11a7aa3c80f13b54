#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

// The program's log file: every message of Qt's logging goes there, and every
// caught error with the user, the window, the data set and the statement behind it.
// Bound values are never written, so no password or hash reaches the file.
namespace Log {

// The log in the user's application-data folder.
QString DefaultPath();
// Sends Qt's messages to the file at path as well; the file is renamed to
// path + ".1" when it grows beyond limitBytes, so at most two files are kept.
void Install(const QString &path, qint64 limitBytes = 2 * 1024 * 1024);
// Stops writing to the file (the earlier message handler stays).
void Uninstall();
// The file being written, or an empty text when none.
QString FilePath();

// How the window in front is named in the log; set by the window layer.
void SetWindowNamer(std::function<QString()> namer);

// Writes a caught error; a DatabaseError with its kind, data set and statement.
void Caught(const std::exception &error);

}
