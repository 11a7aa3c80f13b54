#include "Schema.h"

#include "DataSet.h"
#include "DatabaseLocation.h"
#include "Dialect.h"
#include "Ids.h"
#include "MenuItems.h"
#include "Password.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

// The schema is a resource of this static library; referencing it keeps it linked in.
static void InitCoreResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper is a file-level
    // static function.
    Q_INIT_RESOURCE(core);
}

namespace {

// The name of the group created with the first database; its tblmenu rows and the first user refer
// to it by this text.
const QString AdministratorGroup = QStringLiteral("Administrator");

// The tables and views a database of this program holds (PostgreSQL folds the names to lower case).
const QStringList ProgramObjects{QStringLiteral("tblidentitas"), QStringLiteral("tbltahunajaran"),
                                 QStringLiteral("tblkelas"),     QStringLiteral("tblsiswa"),
                                 QStringLiteral("tblmutasi"),    QStringLiteral("tbljenispembayaran"),
                                 QStringLiteral("tblbilling"),   QStringLiteral("tblbank"),
                                 QStringLiteral("tblgroup"),     QStringLiteral("tbluser"),
                                 QStringLiteral("tblmenu"),      QStringLiteral("qmutasi"),
                                 QStringLiteral("qbilling"),     QStringLiteral("qmenu")};
// The tables that came with later schema versions, by version.
const QList<QPair<int, QStringList>> LaterObjects{{2, {QStringLiteral("tblfaktur"), QStringLiteral("tblaudit")}}};

// What a database of the version holds.
QStringList ObjectsOfVersion(int version)
{
    // Version 1 yields the 14 base names, and version 2 adds tblfaktur and tblaudit for 16.
    QStringList objects = ProgramObjects;
    for (const auto &[since, names] : LaterObjects) {
        if (since <= version)
            objects += names;
    }
    return objects;
}

// The schema script marks where the statements of a later version begin.
const QRegularExpression VersionMark(QStringLiteral("^--\\s*Since schema version (\\d+)"));

struct SchemaStatement
{
    int since;  // the schema version that brought it
    QString sql;
};

// A statement ends with the line that ends in ";", so that a trigger's body may hold
// semicolons inside its lines.
QList<SchemaStatement> SchemaStatements(const QSqlDatabase &db)
{
    // The resource must be registered before QFile can open its path.
    InitCoreResources();
    QFile file(Dialect::SchemaResource(db));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Skema database tidak ditemukan."));
    QList<SchemaStatement> statements;
    // Statements before the first version mark belong to version 1, and each mark sets the version
    // for every statement after it.
    int since = 1;
    QString statement;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Every line that starts with "--" is dropped, mark or not, even in the middle of a
        // statement. Text after "--" on a line that begins with SQL is kept.
        if (trimmed.startsWith(QLatin1String("--"))) {
            const QRegularExpressionMatch mark = VersionMark.match(trimmed);
            if (mark.hasMatch())
                since = mark.captured(1).toInt();
            continue;
        }
        statement += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            statement = statement.trimmed();
            // chop removes the final ';', which trimming has made the last character. A line
            // holding only ';' leaves an empty statement, which is skipped.
            statement.chop(1);
            if (!statement.trimmed().isEmpty())
                statements.append({since, statement.trimmed()});
            statement.clear();
        }
    }
    // Text after the last ';' still becomes a statement, so a script without a final semicolon
    // loses nothing.
    if (!statement.trimmed().isEmpty())
        statements.append({since, statement.trimmed()});
    return statements;
}

void Run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    Dialect::Run(db, sql, values, QStringLiteral("Schema"));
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
        // With no row the result is an invalid QVariant, which callers treat as absent; its toInt
        // gives 0.
        return {};
    }
    return query.value(0);
}

void WriteInitialContent(QSqlDatabase &db, const Schema::FirstUser &user)
{
    Run(db, QStringLiteral("INSERT INTO tblgroup (dgroup, Keterangan) VALUES (?, ?)"),
        {AdministratorGroup, QStringLiteral("Semua hak akses")});
    for (const MenuItemInfo &item : MainMenuItems) {
        // The caption gets four blanks per level, so Login at level 1 is stored as "    Login".
        // Every row is written with flag true for the administrator group.
        const QString caption = QString(4 * item.level, QLatin1Char(' ')) + QString::fromUtf8(item.caption);
        Run(db,
            QStringLiteral(
                "INSERT INTO tblmenu (dgroup, menucaption, menutag, menulevel, flag) VALUES (?, ?, ?, ?, ?)"),
            {AdministratorGroup, caption, item.tag, item.level, true});
    }
    // The first user gets a fresh id and only the hash of the password. A DatabaseError thrown by
    // Password::Hash fails the whole creation through CreateAt.
    Run(db,
        QStringLiteral("INSERT INTO tbluser (iduser, duser, dpassword, NamaLengkap, dgroup) VALUES (?, ?, ?, ?, ?)"),
        {Ids::NewId(), user.name, Password::Hash(user.password), user.fullName, AdministratorGroup});
}

// Tables, views, marks and the rows the filler writes, all or nothing.
void Build(QSqlDatabase &db, const std::function<void(QSqlDatabase &)> &fill)
{
    const bool server = Dialect::IsPostgres(db);
    if (!server) {
        Run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        Run(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    // The server's DDL is transactional, so a failure before COMMIT leaves no tables there. A file
    // is deleted by CreateAt instead.
    Run(db, QStringLiteral("BEGIN"));
    for (const SchemaStatement &statement : SchemaStatements(db))
        Run(db, statement.sql);
    fill(db);
    // The marks are written last, inside the transaction, so a database that lacks them was never
    // finished, and Examine reports it as NotOurs.
    if (server) {
        Run(db, QStringLiteral("INSERT INTO tblaplikasi (idaplikasi, versiskema) VALUES (?, ?)"),
            {Schema::ApplicationId, Schema::Version});
    } else {
        Run(db, QStringLiteral("PRAGMA application_id=%1").arg(Schema::ApplicationId));
        Run(db, QStringLiteral("PRAGMA user_version=%1").arg(Schema::Version));
    }
    Run(db, QStringLiteral("COMMIT"));
}

void RefuseOccupied(const QString &location, QSqlDatabase &db)
{
    // Only a server database is checked here, since CreateAt refuses an existing file before this
    // point. Any table or view in the current schema, even another program's, blocks creation.
    if (!DatabaseLocation::IsServer(location))
        return;
    const QVariant tables = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables"
                                                      " WHERE table_schema = current_schema()"));
    if (tables.toInt() > 0)
        throw DatabaseError(QStringLiteral("Database %1 di server tidak kosong.").arg(location));
}

// Opens the new database, builds it, and leaves nothing behind when that fails
// (a file is removed; on the server the transaction takes the tables back).
void CreateAt(const QString &location, const std::function<void(QSqlDatabase &)> &fill)
{
    const bool server = DatabaseLocation::IsServer(location);
    // An existing file is never built into.
    if (!server && QFileInfo::exists(location))
        throw DatabaseError(QStringLiteral("File %1 sudah ada.").arg(location));
    // The unique name keeps this short-lived connection apart from any other connection the
    // program holds.
    const QString connectionName = QStringLiteral("create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    {
        // Made empty and private first: SQLite gives its side files the rights of the file.
        if (!server) {
            // QIODevice::NewOnly creates the file only when nothing exists at that path yet.
            QFile file(location);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QSqlDatabase db = DatabaseLocation::Prepare(connectionName, location, 5000);
        if (!db.open()) {
            // A server's error is reworded by ServerOpenFailure, while a file's driver text is
            // kept as it is.
            failure = server ? DatabaseLocation::ServerOpenFailure(db.lastError().text()) : db.lastError().text();
        } else {
            try {
                // Only DatabaseError is caught. Its message is kept so that the connection can be
                // closed and removed before the error is thrown again.
                RefuseOccupied(location, db);
                Build(db, fill);
            } catch (const DatabaseError &e) {
                failure = e.Message();
            }
            db.close();
        }
    }
    // removeDatabase needs every QSqlDatabase handle to be gone, which is why db lives in the
    // inner block that ends above.
    QSqlDatabase::removeDatabase(connectionName);
    if (failure.isEmpty())
        return;
    if (!server) {
        // The file and both SQLite side files are removed, so a failed creation leaves no file
        // behind.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(location + suffix);
    }
    throw DatabaseError(failure);
}

Schema::Verdict ExamineServer(QSqlDatabase db)
{
    QSqlQuery marks(db);
    // A missing tblaplikasi, an empty one or a failed read all mean NotOurs.
    if (!marks.exec(QStringLiteral("SELECT idaplikasi, versiskema FROM tblaplikasi")) || !marks.next())
        return Schema::Verdict::NotOurs;
    if (marks.value(0).toInt() != Schema::ApplicationId || marks.value(1).toInt() < 1)
        return Schema::Verdict::NotOurs;
    const int version = marks.value(1).toInt();
    if (version > Schema::Version)
        return Schema::Verdict::TooNew;
    // finish releases the first result before the second query runs on the same connection.
    marks.finish();
    const QStringList expected = ObjectsOfVersion(version);
    QSqlQuery objects(db);
    objects.prepare(
        QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()"
                       " AND lower(table_name) = ANY (string_to_array(?, ','))"));
    // The names travel as one comma-joined parameter that string_to_array splits on the server.
    // The count of matching tables and views must equal the list's size, so a single missing one
    // gives Damaged.
    objects.bindValue(0, expected.join(QLatin1Char(',')));
    if (!objects.exec() || !objects.next() || objects.value(0).toInt() != expected.size())
        return Schema::Verdict::Damaged;
    return version < Schema::Version ? Schema::Verdict::Older : Schema::Verdict::Ours;
}

Schema::Verdict ExamineFile(QSqlDatabase db)
{
    try {
        // Both values come from the file's header; a file that cannot be read makes Scalar throw,
        // which is handled below.
        const QVariant applicationId = Scalar(db, QStringLiteral("PRAGMA application_id"));
        const QVariant version = Scalar(db, QStringLiteral("PRAGMA user_version"));
        if (!applicationId.isValid() || applicationId.toInt() != Schema::ApplicationId || !version.isValid()
            || version.toInt() < 1)
            return Schema::Verdict::NotOurs;
        if (version.toInt() > Schema::Version)
            return Schema::Verdict::TooNew;
        // The marks sit in the file's header; reading the catalogue also proves the pages behind it.
        const QStringList expected = ObjectsOfVersion(version.toInt());
        // The fixed names are joined into an IN list such as IN ('tblidentitas', 'tbltahunajaran',
        // …), and a count below the list's size means a table or view is missing.
        const QVariant objects = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE lower(name) IN ('")
                                                + expected.join(QStringLiteral("', '")) + QStringLiteral("')"));
        if (objects.toInt() != expected.size())
            return Schema::Verdict::Damaged;
        return version.toInt() < Schema::Version ? Schema::Verdict::Older : Schema::Verdict::Ours;
    } catch (const DatabaseError &e) {
        // Errors are sorted by kind: a full or unwritable disk gives Unwritable, a busy database
        // gives Locked, and anything else, such as an unreadable page, gives Damaged.
        if (e.kind() == DatabaseError::Kind::DiskFull || e.kind() == DatabaseError::Kind::Unwritable)
            return Schema::Verdict::Unwritable;
        return e.IsBusy() ? Schema::Verdict::Locked : Schema::Verdict::Damaged;
    }
}

}  // namespace

void Schema::CreateDatabase(const QString &location, const FirstUser &user)
{
    // The name is trimmed before the test but the password is not, so a password of blanks only is
    // accepted.
    if (user.name.trimmed().isEmpty() || user.password.isEmpty())
        throw DatabaseError(QStringLiteral("Nama dan password user pertama harus diisi."));
    // The lambda holds user by reference, which is sound because CreateAt runs it before this call
    // returns.
    CreateAt(location, [&user](QSqlDatabase &db) { WriteInitialContent(db, user); });
}

void Schema::CreateFilledDatabase(const QString &location, const std::function<void(QSqlDatabase &)> &fill)
{
    CreateAt(location, fill);
}

Schema::Verdict Schema::Examine(QSqlDatabase db)
{
    return Dialect::IsPostgres(db) ? ExamineServer(db) : ExamineFile(db);
}

bool Schema::IsProgramDatabase(QSqlDatabase db)
{
    const Verdict verdict = Examine(db);
    // Older counts as usable because Upgrade can bring it up to date.
    return verdict == Verdict::Ours || verdict == Verdict::Older;
}

// The version is read again under the write lock: a second desk that opened the
// same older database at the same moment finds it brought up to date already.
void Schema::Upgrade(QSqlDatabase db)
{
    const bool server = Dialect::IsPostgres(db);
    // BeginWrite returns its error rather than throwing, so it is thrown here under the label
    // BEGIN.
    const QSqlError begin = Dialect::BeginWrite(db);
    if (begin.isValid())
        throw DatabaseError::FromDriver(begin, db, QStringLiteral("Schema"), QStringLiteral("BEGIN"));
    try {
        // On the server, EXCLUSIVE mode keeps other writers of tblaplikasi out until commit. A
        // second desk running Upgrade waits here and then reads the new version.
        if (server)
            Run(db, QStringLiteral("LOCK TABLE tblaplikasi IN EXCLUSIVE MODE"));
        const int version = Scalar(db, server ? QStringLiteral("SELECT versiskema FROM tblaplikasi")
                                              : QStringLiteral("PRAGMA user_version"))
                                .toInt();
        // Only statements tagged with a later version run; from version 1 to 2, that means only
        // those after the version-2 mark.
        for (const SchemaStatement &statement : SchemaStatements(db)) {
            if (statement.since > version)
                Run(db, statement.sql);
        }
        if (server)
            Run(db, QStringLiteral("UPDATE tblaplikasi SET versiskema = ?"), {Version});
        else
            Run(db, QStringLiteral("PRAGMA user_version=%1").arg(Version));
        // A failed commit is thrown as well, and the catch below rolls back.
        if (!db.commit())
            throw DatabaseError::FromDriver(db.lastError(), db, QStringLiteral("Schema"), QStringLiteral("COMMIT"));
    } catch (...) {
        // Any exception, not only DatabaseError, rolls back before it is passed on, so the
        // database keeps its old schema and version.
        db.rollback();
        throw;
    }
}

bool Schema::LooksLikeSQLite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Compares the 16-byte SQLite header string, including its closing zero byte. A shorter file
    // yields fewer bytes and does not match.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}
