#pragma once

#include <QString>

#include <stdexcept>

class QSqlDatabase;
class QSqlError;

// A failed statement or a misused data set. Event handlers catch it where their
// window shows or swallows errors (see RunGuarded and RunSwallowed); windows tell
// the kinds apart, so that a refusal text answers a refused row only.
class DatabaseError : public std::runtime_error
{
public:
    enum class Kind {
        Constraint,      // a unique key, foreign key, not-null or check refused the row
        Busy,            // another desk holds the database; the action can be repeated
        ReadOnly,        // the file, its folder or the server allows no writing
        DiskFull,        // the disk under the database has no room left
        Unwritable,      // the disk or a file beside the database cannot be written or read
        Corrupt,         // the file's content is damaged or is no database at all
        ConnectionLost,  // the server or the file went away; the next action connects again
        Other,
    };

    explicit DatabaseError(const QString &message, Kind kind = Kind::Other, const QString &dataSet = {},
                           const QString &statement = {});

    // The driver's error, classified by the dialect of the connection it came from and
    // told in the program's words; the driver's own words are kept for the log only.
    static DatabaseError FromDriver(const QSqlError &error, const QSqlDatabase &db, const QString &dataSet,
                                    const QString &statement);

    Kind kind() const { return kind_; }
    QString Message() const { return QString::fromUtf8(what()); }
    QString DataSetName() const { return dataSet_; }
    QString Statement() const { return statement_; }
    QString DriverText() const { return driverText_; }
    bool IsConstraint() const { return kind_ == Kind::Constraint; }
    bool IsBusy() const { return kind_ == Kind::Busy; }

private:
    Kind kind_;
    QString dataSet_;
    QString statement_;
    QString driverText_;
};

QString KindName(DatabaseError::Kind kind);
// What the user is told for a driver error of the kind.
QString KindText(DatabaseError::Kind kind);
// A lost connection, with its cause.
QString ConnectionLostText(const QString &cause);
