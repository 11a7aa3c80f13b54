/*
 * Runs SQL built line by line with named parameters through Qt's SQL module, holding each whole
 * result in memory as QVariant cells with a current-row cursor. Prepare turns :names into
 * positional markers and ExecuteOnce binds them, while Execute retries once after a lost
 * connection when that cannot write twice. Connections keeps, per connection name, a reopen
 * function and a lost flag. TransactionGuard tracks nested guards per connection, so only the
 * outermost begins, commits or rolls back. ExecInsertWithNewKey retries inserts whose fresh key is
 * already taken.
 */
#include "DataSet.h"

#include "Dialect.h"
#include "Ids.h"

#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <cmath>
#include <utility>

namespace {

// Text dates are read from their first ten characters in this form, so a timestamp string yields
// its date part.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

bool Field::IsNull() const
{
    return value_.isNull();
}

QString Field::AsString() const
{
    return value_.isNull() ? QString() : value_.toString();
}

int Field::AsInteger() const
{
    return static_cast<int>(AsLargeInt());
}

qint64 Field::AsLargeInt() const
{
    // Doubles are rounded half away from zero, so 2.5 gives 3 and -2.5 gives -3; other types
    // convert with toLongLong.
    if (value_.typeId() == QMetaType::Double)
        return static_cast<qint64>(std::llround(value_.toDouble()));
    return value_.toLongLong();
}

Money Field::AsMoney() const
{
    return AsLargeInt();
}

bool Field::AsBoolean() const
{
    // Text is true when it reads true in any case or is a nonzero number, so " 1 " is true and
    // "yes" is false.
    if (value_.typeId() == QMetaType::QString) {
        const QString text = value_.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (text.toLongLong() != 0);
    }
    // Other types are true when numerically nonzero or when QVariant's toBool says so.
    return value_.toLongLong() != 0 || value_.toBool();
}

QDate Field::AsDate() const
{
    if (value_.typeId() == QMetaType::QDate || value_.typeId() == QMetaType::QDateTime)
        return value_.toDate();
    return QDate::fromString(value_.toString().left(10), DateFormat);
}

QByteArray Field::AsBytes() const
{
    return value_.toByteArray();
}

DataSet::DataSet(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

QSqlDatabase DataSet::Connection() const
{
    // The connection is looked up without being opened; ExecuteOnce opens it through
    // Connections::EnsureOpen.
    return QSqlDatabase::database(connectionName_, false);
}

void DataSet::Clear()
{
    lines_.clear();
    StatementChanged();
}

DataSet &DataSet::Add(const QString &line)
{
    lines_.append(line);
    StatementChanged();
    return *this;
}

void DataSet::SetSQL(const QString &text)
{
    lines_ = QStringList{text};
    StatementChanged();
}

// Any change of the text drops the parameters set so far and closes an open result, so parameters
// must be set after the last Add or SetSQL.
void DataSet::StatementChanged()
{
    params_.clear();
    if (active_)
        Close();
}

DataSet &DataSet::ParamByName(const QString &name, const QVariant &value)
{
    // Stored lower-cased, matching the lower-cased names Prepare records.
    params_.insert(name.toLower(), value);
    return *this;
}

// Replaces ":name" outside quotes with positional markers, so that one name may
// stand several times and names match whatever their letter case.
DataSet::Statement DataSet::Prepare() const
{
    const QString text = SQLText();
    Statement statement;
    statement.sql.reserve(text.size());
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes each character is copied until the same quote closes them, so ':x' in a
        // literal is not taken for a parameter.
        if (!quote.isNull()) {
            statement.sql.append(c);
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            statement.sql.append(c);
            continue;
        }
        // A double colon is copied whole, so a PostgreSQL cast such as ::text is not read as a
        // parameter.
        if (c == QLatin1Char(':') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char(':')) {
            statement.sql.append(QLatin1String("::"));
            ++i;
            continue;
        }
        // For example "a=:k AND b=:K" becomes "a=? AND b=?" with parameterOrder [k, k], and both
        // markers get the one value set for k.
        if (c == QLatin1Char(':') && i + 1 < text.size() && IsNameStart(text.at(i + 1))) {
            int end = i + 1;
            while (end < text.size() && IsNameChar(text.at(end)))
                ++end;
            statement.parameterOrder.append(text.mid(i + 1, end - i - 1).toLower());
            // "like:p" must not become "like$1", which PostgreSQL reads as one name.
            if (!statement.sql.isEmpty() && IsNameChar(statement.sql.back()))
                statement.sql.append(QLatin1Char(' '));
            statement.sql.append(QLatin1Char('?'));
            // Set to the name's last character, so the loop's increment resumes just after the
            // name.
            i = end - 1;
            continue;
        }
        statement.sql.append(c);
    }
    return statement;
}

// A statement that finds the connection lost is run once more on a connection opened
// again, when that cannot write twice: nothing of the action came before it, and it
// never reached the server or only reads.
QSqlQuery DataSet::Execute() const
{
    // sent records whether exec was reached, that is whether the statement may have reached the
    // server.
    bool sent = false;
    try {
        return ExecuteOnce(sent);
    } catch (const DatabaseError &e) {
        // Only text beginning with select counts as a read; any other statement already sent is
        // never sent again.
        const bool reads = SQLText().trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
        // Inside an open transaction the earlier steps were lost with the connection, so a retry
        // would run this step alone.
        if (e.kind() != DatabaseError::Kind::ConnectionLost || TransactionGuard::IsOpen(Connection())
            || (sent && !reads))
            throw;
    }
    // The second attempt has no retry of its own; its failure goes to the caller.
    return ExecuteOnce(sent);
}

QSqlQuery DataSet::ExecuteOnce(bool &sent) const
{
    // A connection marked lost or found closed is reopened here before the statement is prepared.
    Connections::EnsureOpen(Connection());
    QSqlDatabase db = Connection();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("Koneksi database belum terbuka."), DatabaseError::Kind::Other, objectName(),
                            SQLText());
    const Statement statement = Prepare();
    QSqlQuery query(db);
    // Forward-only suits Open, which copies every row once in order.
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        Raise(query.lastError());
    for (int i = 0; i < statement.parameterOrder.size(); ++i) {
        const QString &name = statement.parameterOrder.at(i);
        const auto value = params_.constFind(name);
        // A name used in the text but never set fails here, rather than being bound as an empty
        // value.
        if (value == params_.constEnd())
            throw DatabaseError(QStringLiteral("Parameter :%1 belum diisi pada %2.").arg(name, objectName()),
                                DatabaseError::Kind::Other, objectName(), SQLText());
        query.bindValue(i, Dialect::ToDatabase(db, *value));
    }
    // Set only after prepare and binding succeed, so a failure before this point still allows a
    // retry even for a write.
    sent = true;
    if (!query.exec())
        Raise(query.lastError());
    return query;
}

void DataSet::Raise(const QSqlError &error) const
{
    throw DatabaseError::FromDriver(error, Connection(), objectName(), SQLText());
}

void DataSet::Open()
{
    if (active_)
        Close();
    QSqlQuery query = Execute();
    const QSqlRecord record = query.record();
    fieldNames_.clear();
    fieldIndex_.clear();
    for (int i = 0; i < record.count(); ++i) {
        fieldNames_.append(record.fieldName(i));
        // Keys are lower-cased, so FieldByName finds a column in any case; with two columns of the
        // same name the later one wins.
        fieldIndex_.insert(record.fieldName(i).toLower(), i);
    }
    const int columns = record.count();
    cells_.clear();
    rowCount_ = 0;
    // Cells are stored row after row: row r, column c sits at r * columns + c, which is how Value
    // reads them.
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            cells_.append(query.value(c));
        ++rowCount_;
    }
    // next() is false at the end and on a failed read alike; a partial list is never shown.
    if (query.lastError().isValid()) {
        cells_.clear();
        rowCount_ = 0;
        Raise(query.lastError());
    }
    active_ = true;
    current_ = 0;
    // The cursor starts on the first row, and eof_ is true only for an empty result.
    eof_ = rowCount_ == 0;
    emit RowsReset();
    emit CurrentChanged(RecNo());
}

void DataSet::Refresh()
{
    const int recNo = RecNo();
    Open();
    // Positions are 1-based; a cursor past the first row comes back clamped to the new count, so
    // row 7 of a list now holding 5 rows lands on row 5.
    if (recNo > 1)
        SetRecNo(qMin(recNo, rowCount_));
}

void DataSet::TakeOver(DataSet &opened)
{
    // Moves the statement, parameters and rows of an already opened dataset into this one without
    // running a query, leaving the other empty.
    lines_ = std::exchange(opened.lines_, {});
    params_ = std::exchange(opened.params_, {});
    fieldNames_ = std::exchange(opened.fieldNames_, {});
    fieldIndex_ = std::exchange(opened.fieldIndex_, {});
    cells_ = std::exchange(opened.cells_, {});
    rowCount_ = opened.rowCount_;
    active_ = opened.active_;
    current_ = 0;
    eof_ = rowCount_ == 0;
    // The other dataset's members are already empty; Close marks it inactive and signals its own
    // views once.
    opened.Close();
    emit RowsReset();
    emit CurrentChanged(RecNo());
}

void ReadListInto(DataSet &shown, const std::function<void(DataSet &statement)> &build,
                  const std::function<void(const DataSet &rows)> &check)
{
    // The side dataset has the shown one's name and connection, so errors carry the same name, and
    // the shown rows change only after Open and check both succeed.
    DataSet side(shown.Name());
    side.SetConnectionName(shown.Connection().connectionName());
    build(side);
    side.Open();
    // check may throw to reject the rows, and shown is then left untouched.
    if (check)
        check(side);
    shown.TakeOver(side);
}

void DataSet::Close()
{
    const bool wasActive = active_;
    active_ = false;
    cells_.clear();
    fieldNames_.clear();
    fieldIndex_.clear();
    rowCount_ = 0;
    current_ = 0;
    eof_ = true;
    // Signals only when the dataset was active, so closing a closed dataset is silent.
    if (wasActive) {
        emit RowsReset();
        emit CurrentChanged(0);
    }
}

int DataSet::ExecSQL()
{
    if (active_)
        Close();
    // Returns the driver's affected-row count; Execute may run the statement a second time as
    // described there.
    return Execute().numRowsAffected();
}

void DataSet::SetCurrent(int index)
{
    // An empty result keeps current_ at 0 and emits nothing.
    if (rowCount_ == 0)
        return;
    // Out-of-range indexes are clamped, so index 9 on 5 rows moves to row index 4.
    index = qBound(0, index, rowCount_ - 1);
    const bool moved = index != current_;
    current_ = index;
    if (moved)
        emit CurrentChanged(RecNo());
}

void DataSet::SetRecNo(int recNo)
{
    eof_ = rowCount_ == 0;
    SetCurrent(recNo - 1);
}

void DataSet::First()
{
    eof_ = rowCount_ == 0;
    SetCurrent(0);
}

void DataSet::Next()
{
    // On the last row Next only sets eof_, so the cursor stays there and a loop testing eof_ ends.
    if (current_ + 1 >= rowCount_) {
        eof_ = true;
        return;
    }
    SetCurrent(current_ + 1);
}

void DataSet::Last()
{
    // eof_ is set before the move, so after Last the dataset counts as at its end.
    eof_ = true;
    SetCurrent(rowCount_ - 1);
}

bool DataSet::Locate(const QString &fieldName, const QVariant &value)
{
    const int column = FieldIndex(fieldName);
    if (column < 0)
        throw DatabaseError(QStringLiteral("Kolom %1 tidak ada pada %2.").arg(fieldName, objectName()));
    // Text is compared case-insensitively with the raw cell; other values are compared as strings
    // after ToDatabase, and a null cell never matches them.
    const bool isText = value.typeId() == QMetaType::QString;
    const QVariant wanted = Dialect::ToDatabase(Connection(), value);
    for (int row = 0; row < rowCount_; ++row) {
        const QVariant &cell = Value(row, column);
        const bool same = isText ? cell.toString().compare(value.toString(), Qt::CaseInsensitive) == 0
                                 : (!cell.isNull() && cell.toString() == wanted.toString());
        if (same) {
            eof_ = false;
            SetCurrent(row);
            return true;
        }
    }
    return false;
}

int DataSet::FieldIndex(const QString &fieldName) const
{
    return fieldIndex_.value(fieldName.toLower(), -1);
}

Field DataSet::FieldByName(const QString &fieldName) const
{
    const int column = FieldIndex(fieldName);
    if (column < 0)
        throw DatabaseError(QStringLiteral("Kolom %1 tidak ada pada %2.").arg(fieldName, objectName()));
    // An unknown column still throws on an empty result, but a known one gives a null Field.
    if (rowCount_ == 0)
        return Field();
    return Field(Value(current_, column));
}

const QVariant &DataSet::Value(int row, int column) const
{
    return cells_.at(row * fieldNames_.size() + column);
}

Field DataSet::FieldAt(int row, const QString &fieldName) const
{
    const int column = FieldIndex(fieldName);
    if (column < 0)
        throw DatabaseError(QStringLiteral("Kolom %1 tidak ada pada %2.").arg(fieldName, objectName()));
    // Reads any row without moving the cursor.
    return Field(Value(row, column));
}

namespace {

struct Reopening
{
    // Per connection name, the function that opens it again and reports success.
    QHash<QString, std::function<bool()>> reopen;
    // Names flagged by MarkLost; EnsureOpen reopens them even when Qt still reports them open.
    QSet<QString> lost;
    // Called with true before reopening and false after, when one is installed.
    std::function<void(bool)> waitIndicator;
};

Reopening &Reopenings()
{
    static Reopening reopening;
    return reopening;
}

// Keeps the wait indicator up for as long as the connection is being opened again.
class Waiting
{
public:
    // Shows the indicator on construction and hides it on destruction, so it comes down on return
    // and on exception alike.
    Waiting() { Show(true); }
    ~Waiting() { Show(false); }
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

private:
    static void Show(bool waiting)
    {
        if (Reopenings().waitIndicator)
            Reopenings().waitIndicator(waiting);
    }
};

bool Reopen(const std::function<bool()> &reopen)
{
    const Waiting waiting;
    // After each failed attempt except the last it sleeps 200 ms times the attempt number, 200 ms
    // and then 400 ms.
    for (int attempt = 1; attempt <= Connections::ReopenAttempts; ++attempt) {
        if (reopen())
            return true;
        if (attempt < Connections::ReopenAttempts)
            QThread::msleep(200 * attempt);
    }
    return false;
}

}  // namespace

void Connections::SetReopen(const QString &connectionName, std::function<bool()> reopen)
{
    // Registering a function clears the lost flag for the name, and an empty function removes the
    // entry.
    Reopenings().lost.remove(connectionName);
    if (reopen)
        Reopenings().reopen.insert(connectionName, std::move(reopen));
    else
        Reopenings().reopen.remove(connectionName);
}

void Connections::MarkLost(const QString &connectionName)
{
    Reopenings().lost.insert(connectionName);
}

void Connections::SetWaitIndicator(std::function<void(bool)> indicator)
{
    Reopenings().waitIndicator = std::move(indicator);
}

void Connections::EnsureOpen(const QSqlDatabase &db)
{
    const QString name = db.connectionName();
    const bool lost = Reopenings().lost.contains(name) || !db.isOpen();
    if (!lost)
        return;
    const auto reopen = Reopenings().reopen.constFind(name);
    // Without a registered reopen function nothing is done, and ExecuteOnce's isOpen check raises
    // the error.
    if (reopen == Reopenings().reopen.constEnd())
        return;
    const QString cause = Dialect::LostConnectionCause(db.driverName(), QString());
    // Within a transaction the earlier statements are gone with the connection, so the action
    // fails rather than carrying on with only its remaining steps.
    if (TransactionGuard::IsOpen(db))
        throw DatabaseError(ConnectionLostText(cause), DatabaseError::Kind::ConnectionLost, QStringLiteral("Koneksi"));
    // Copied before the attempts, so a SetReopen made while they run cannot pull the function from
    // under the call.
    const std::function<bool()> again = *reopen;
    if (!Reopen(again))
        throw DatabaseError(QStringLiteral("Koneksi ke database terputus dan belum bisa disambung kembali (")
                                + cause
                                + QStringLiteral("). Tidak ada data yang disimpan; periksa jaringan atau server,"
                                                 " lalu ulangi."),
                            DatabaseError::Kind::ConnectionLost, QStringLiteral("Koneksi"));
    Reopenings().lost.remove(name);
}

namespace {

// The state of the one transaction open on each connection.
struct OpenTransaction
{
    // Number of guards alive on the connection; only the first one begins the transaction.
    int depth = 0;
    // Set when any guard ends without Commit, so the outermost Commit refuses.
    bool failed = false;
};

QHash<QString, OpenTransaction> &OpenTransactions()
{
    static QHash<QString, OpenTransaction> open;
    return open;
}

}  // namespace

TransactionGuard::TransactionGuard(QSqlDatabase db) : db_(std::move(db))
{
    // Only an outermost guard checks the connection; EnsureOpen would throw inside a transaction
    // whose connection was lost.
    if (!IsOpen(db_))
        Connections::EnsureOpen(db_);
    // operator[] creates a zeroed entry on first use.
    OpenTransaction &state = OpenTransactions()[db_.connectionName()];
    if (state.depth == 0) {
        const QSqlError error = Begin();
        if (error.isValid()) {
            // The entry is removed here because the constructor throws and no destructor will run
            // for this guard.
            OpenTransactions().remove(db_.connectionName());
            throw DatabaseError::FromDriver(error, db_, QStringLiteral("Transaksi"), QStringLiteral("BEGIN"));
        }
        state.failed = false;
        outermost_ = true;
    }
    ++state.depth;
}

// A connection found lost at the start of the action is opened again, and the action starts on it.
QSqlError TransactionGuard::Begin()
{
    const QSqlError error = Dialect::BeginWrite(db_);
    // Only a lost-connection error gets one retry after EnsureOpen; success and any other error
    // return as they are.
    if (!error.isValid()
        || DatabaseError::FromDriver(error, db_, QStringLiteral("Transaksi"), QStringLiteral("BEGIN")).kind()
               != DatabaseError::Kind::ConnectionLost)
        return error;
    Connections::EnsureOpen(db_);
    return Dialect::BeginWrite(db_);
}

TransactionGuard::~TransactionGuard()
{
    OpenTransaction &state = OpenTransactions()[db_.connectionName()];
    --state.depth;
    // A guard leaving scope uncommitted, by exception or early return, marks the whole transaction
    // failed.
    if (!done_)
        state.failed = true;
    // For example, when an inner guard ends without Commit, the outer Commit throws and the outer
    // destructor then rolls back and removes the entry.
    if (outermost_) {
        if (!done_)
            db_.rollback();
        OpenTransactions().remove(db_.connectionName());
    }
}

void TransactionGuard::Commit()
{
    if (done_)
        return;
    const OpenTransaction &state = OpenTransactions()[db_.connectionName()];
    if (!outermost_) {
        // An inner Commit only marks this guard done; the database commit waits for the outermost
        // guard.
        done_ = true;
        return;
    }
    if (state.failed)
        throw DatabaseError(QStringLiteral("Sebagian langkah gagal; seluruh tindakan dibatalkan."),
                            DatabaseError::Kind::Other, QStringLiteral("Transaksi"), QStringLiteral("COMMIT"));
    // When the commit fails, done_ stays false, so the destructor rolls back.
    if (!db_.commit())
        throw DatabaseError::FromDriver(db_.lastError(), db_, QStringLiteral("Transaksi"), QStringLiteral("COMMIT"));
    done_ = true;
}

bool TransactionGuard::IsOpen(const QSqlDatabase &db)
{
    // value() reads depth 0 for an unknown name without inserting an entry.
    return OpenTransactions().value(db.connectionName()).depth > 0;
}

namespace {

// When the key is taken, the highest key of the table: the other desks issue theirs
// just below it, so the next key is drawn beyond it rather than among theirs, where
// desks issuing as fast as they can would collide again and again. Empty when the
// key is free (the insert was refused for another reason).
QString HighestKeyWhenTaken(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QString &key)
{
    QSqlQuery query(db);
    // One round trip returns how many rows hold the key and the table's highest key.
    query.prepare(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE %2 = ?), (SELECT MAX(%2) FROM %1)").arg(table, keyColumn));
    query.bindValue(0, key);
    // A failed query or a count of zero gives an empty result, which the caller treats as a
    // refusal for another reason.
    if (!query.exec() || !query.next() || query.value(0).toInt() == 0)
        return QString();
    const QString highest = query.value(1).toString();
    // The maximum is used only when it has the key's length and sorts above it, since the keys are
    // compared as text; otherwise the taken key itself is returned.
    return highest.size() == key.size() && highest > key ? highest : key;
}

// Inside a transaction PostgreSQL refuses every statement after a failed one; a
// savepoint lets the action go on after a taken key.
class KeySavepoint
{
public:
    explicit KeySavepoint(QSqlDatabase db)
        : db_(std::move(db)), used_(Dialect::IsPostgres(db_) && TransactionGuard::IsOpen(db_))
    {
        Run(QStringLiteral("SAVEPOINT new_key"));
    }
    void Release() { Run(QStringLiteral("RELEASE SAVEPOINT new_key")); }
    void RollBack() { Run(QStringLiteral("ROLLBACK TO SAVEPOINT new_key")); }

private:
    void Run(const QString &sql)
    {
        QSqlQuery query(db_);
        if (used_ && !query.exec(sql))
            throw DatabaseError::FromDriver(query.lastError(), db_, QStringLiteral("Transaksi"), sql);
    }

    QSqlDatabase db_;
    bool used_;
};

// After this many taken keys the constraint error goes to the caller.
constexpr int KeyAttempts = 50;

}  // namespace

int ExecInsertWithNewKey(DataSet &insert, const QString &keyParameter, const QString &table, const QString &keyColumn)
{
    const QSqlDatabase db = insert.Connection();
    for (int attempt = 1;; ++attempt) {
        const QString key = Ids::NewId();
        insert.ParamByName(keyParameter, key);
        // A fresh savepoint is made for each attempt, before the insert runs.
        KeySavepoint savepoint(db);
        try {
            const int changed = insert.ExecSQL();
            savepoint.Release();
            return changed;
        } catch (const DatabaseError &e) {
            // Other errors and the last attempt rethrow without releasing or rolling back the
            // savepoint, leaving the transaction to its guard.
            if (!e.IsConstraint() || attempt == KeyAttempts)
                throw;
            // Rolled back before the next query, because until then PostgreSQL refuses every
            // statement after the failed insert.
            savepoint.RollBack();
            const QString highest = HighestKeyWhenTaken(db, table, keyColumn, key);
            if (highest.isEmpty())
                throw;
            // The highest key is passed to Ids::KeyTaken before the next key is drawn at the top
            // of the loop.
            Ids::KeyTaken(highest);
        }
    }
}
