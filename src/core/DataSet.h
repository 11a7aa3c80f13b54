#pragma once

#include "DatabaseError.h"
#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

// One value of a record, read in the type the caller needs.
class Field
{
public:
    Field() = default;
    explicit Field(QVariant value) : value_(std::move(value)) { }

    const QVariant &Value() const { return value_; }
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    Money AsMoney() const;
    bool AsBoolean() const;
    // Dates are kept as "yyyy-MM-dd" texts.
    QDate AsDate() const;
    QByteArray AsBytes() const;

private:
    QVariant value_;
};

// A named query with its SQL text, its parameters and, once opened, all its rows
// (a static cursor). Windows fill a data set with their statement, bind named
// parameters (":name", case-insensitive) and open or execute it; grids and reports
// read the rows and follow the current record.
class DataSet : public QObject
{
    Q_OBJECT

public:
    explicit DataSet(const QString &name, QObject *parent = nullptr);

    QString Name() const { return objectName(); }
    void SetConnectionName(const QString &connectionName) { connectionName_ = connectionName; }
    QSqlDatabase Connection() const;

    // Building the statement. Changing it closes the data set and forgets the parameters.
    void Clear();
    DataSet &Add(const QString &line);
    void SetSQL(const QString &text);
    QString SQLText() const { return lines_.join(QLatin1Char('\n')); }
    DataSet &ParamByName(const QString &name, const QVariant &value);
    // The value bound to a parameter (an invalid value when none is).
    QVariant Param(const QString &name) const { return params_.value(name.toLower()); }

    // Runs the statement and fetches every row; the first row becomes current.
    void Open();
    // Runs the statement again with the same parameters, keeping the current record number where it can.
    void Refresh();
    void Close();
    // Takes another data set's statement, parameters and rows, as if this one had been
    // opened with them; the other is left closed. A list read on the side replaces
    // the shown rows this way only once every row was read.
    void TakeOver(DataSet &opened);
    // Runs a statement that returns no rows; the number of rows it changed.
    int ExecSQL();
    bool Active() const { return active_; }

    int RecordCount() const { return rowCount_; }
    bool IsEmpty() const { return rowCount_ == 0; }
    // 1 for the first record; 0 when there is none.
    int RecNo() const { return rowCount_ == 0 ? 0 : current_ + 1; }
    void SetRecNo(int recNo);
    bool Eof() const { return eof_; }
    void First();
    void Next();
    void Last();
    // Moves to the first record whose field equals the value (texts ignore letter case).
    bool Locate(const QString &fieldName, const QVariant &value);

    int FieldCount() const { return fieldNames_.size(); }
    const QStringList &FieldNames() const { return fieldNames_; }
    // -1 when there is no such field.
    int FieldIndex(const QString &fieldName) const;
    // A field of the current record; throws when the field does not exist.
    Field FieldByName(const QString &fieldName) const;
    const QVariant &Value(int row, int column) const;
    Field FieldAt(int row, const QString &fieldName) const;

signals:
    // The rows were replaced (opened, refreshed or closed).
    void RowsReset();
    // The current record moved; the argument is the new RecNo.
    void CurrentChanged(int recNo);

private:
    struct Statement
    {
        QString sql;
        QStringList parameterOrder;
    };
    Statement Prepare() const;
    QSqlQuery Execute() const;
    QSqlQuery ExecuteOnce(bool &sent) const;
    [[noreturn]] void Raise(const QSqlError &error) const;
    void SetCurrent(int index);
    void StatementChanged();

    QString connectionName_;
    QStringList lines_;
    QHash<QString, QVariant> params_;
    QStringList fieldNames_;
    QHash<QString, int> fieldIndex_;
    QVector<QVariant> cells_;
    int rowCount_ = 0;
    int current_ = 0;
    bool eof_ = true;
    bool active_ = false;
};

// Connections that went away and come back. Whoever opens a connection says how it is
// opened again; an error that tells of a lost connection marks it, and the next action
// on it (never a statement inside an open transaction) reopens it before it starts.
namespace Connections {

constexpr int ReopenAttempts = 3;
// How the named connection is opened again; true when it is open and ready. An empty
// function forgets the connection (closed on purpose: nothing reopens it).
void SetReopen(const QString &connectionName, std::function<bool()> reopen);
void MarkLost(const QString &connectionName);
// Opens a lost or closed connection again, with a few tries; throws ConnectionLost
// when it stays away, or when it went away inside the action's own transaction.
void EnsureOpen(const QSqlDatabase &db);
// Shown while the connection is being opened again (a wait cursor in the program).
void SetWaitIndicator(std::function<void(bool waiting)> indicator);

}  // namespace Connections

// One action's transaction. A guard opened while another is open on the same
// connection joins it: only the outermost one commits. A guard that ends without
// Commit() rolls the whole action back: the outermost at once, an inner one by
// marking the action failed, so that the outer guard cannot commit it by mistake.
// Reads a list's new rows on the side, from the statement build writes into the data
// set it is given, and puts them into shown only when every row was read and check
// (when given) accepted them. A failed read, or rows check throws on, leave shown,
// its grid and what a report prints of it as they were. The statement runs once.
void ReadListInto(DataSet &shown, const std::function<void(DataSet &statement)> &build,
                  const std::function<void(const DataSet &rows)> &check = {});

class TransactionGuard
{
public:
    explicit TransactionGuard(QSqlDatabase db);
    ~TransactionGuard();
    void Commit();
    bool Outermost() const { return outermost_; }
    // Whether an action's transaction is open on the connection.
    static bool IsOpen(const QSqlDatabase &db);

    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

private:
    QSqlError Begin();

    QSqlDatabase db_;
    bool outermost_ = false;
    bool done_ = false;
};

// Runs an insert whose key parameter takes a fresh Ids::NewId(). Keys come from each
// desk's clock, so two desks can draw the same one in the same millisecond; when the
// key turns out to be taken, the insert runs again with a new one. Any other refusal
// is raised as it came. The rows it changed.
int ExecInsertWithNewKey(DataSet &insert, const QString &keyParameter, const QString &table, const QString &keyColumn);
