#include "DatabaseCopy.h"

#include "DataSet.h"
#include "DatabaseError.h"
#include "DatabaseLocation.h"
#include "Dialect.h"
#include "Schema.h"
#include "UDM.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Parents before children, so that every reference finds its row.
const QStringList Tables{QStringLiteral("tblidentitas"), QStringLiteral("tbltahunajaran"),
                         QStringLiteral("tblkelas"),     QStringLiteral("tblsiswa"),
                         QStringLiteral("tblmutasi"),    QStringLiteral("tblJenisPembayaran"),
                         QStringLiteral("tblbilling"),   QStringLiteral("tblBank"),
                         QStringLiteral("tblgroup"),     QStringLiteral("tbluser"),
                         QStringLiteral("tblmenu"),      QStringLiteral("tblfaktur"),
                         QStringLiteral("tblaudit")};

// What must be equal on both sides: the rows of every table and the money of the bills.
const QStringList Checks{
    QStringLiteral("SELECT COUNT(*) FROM %1"),
    QStringLiteral("SELECT COALESCE(SUM(BesarPembayaran), 0) FROM tblbilling"),
    QStringLiteral("SELECT COALESCE(SUM(jumlahBayar), 0) FROM tblbilling"),
    QStringLiteral("SELECT COALESCE(SUM(Diskon), 0) FROM tblbilling"),
};

QSqlQuery Run(const QSqlDatabase &db, const QString &sql)
{
    return Dialect::Run(db, sql, {}, QStringLiteral("Salin"));
}

qint64 Number(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = Run(db, sql);
    if (!query.next())
        throw DatabaseError::FromDriver(query.lastError(), db, QStringLiteral("Salin"), sql);
    return query.value(0).toLongLong();
}

// A value of the source as the target's column takes it: flags and dates change form between engines.
QVariant ForTarget(const QSqlDatabase &target, QMetaType::Type column, const QVariant &value)
{
    if (value.isNull())
        return value;
    if (column == QMetaType::Bool)
        return Dialect::ToDatabase(target,
                                   QVariant(value.typeId() == QMetaType::QString
                                                ? value.toString() == QLatin1String("true") || value.toLongLong() != 0
                                                : value.toBool()));
    if (column == QMetaType::QDate && value.toString().trimmed().isEmpty())
        return QVariant();
    return Dialect::ToDatabase(target, value);
}

void CopyTable(const QSqlDatabase &source, QSqlDatabase &target, const QString &table)
{
    const QSqlRecord targetColumns = Run(target, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table)).record();
    QSqlQuery rows = Run(source, QStringLiteral("SELECT * FROM %1").arg(table));
    const QSqlRecord sourceColumns = rows.record();
    QStringList names;
    QList<QMetaType::Type> types;
    for (int i = 0; i < sourceColumns.count(); ++i) {
        names.append(sourceColumns.fieldName(i));
        const int targetIndex = targetColumns.indexOf(sourceColumns.fieldName(i));
        if (targetIndex < 0)
            throw DatabaseError(QStringLiteral("Kolom %1.%2 tidak ada pada database tujuan.").arg(table, names.last()));
        types.append(static_cast<QMetaType::Type>(targetColumns.field(targetIndex).metaType().id()));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QSqlQuery insert(target);
    if (!insert.prepare(sql))
        throw DatabaseError::FromDriver(insert.lastError(), target, QStringLiteral("Salin"), sql);
    while (rows.next()) {
        for (int i = 0; i < names.size(); ++i)
            insert.bindValue(i, ForTarget(target, types.at(i), rows.value(i)));
        if (!insert.exec())
            throw DatabaseError::FromDriver(insert.lastError(), target, QStringLiteral("Salin"), sql);
    }
    if (rows.lastError().isValid())
        throw DatabaseError::FromDriver(rows.lastError(), source, QStringLiteral("Salin"), table);
}

void CheckSame(const QSqlDatabase &source, const QSqlDatabase &target)
{
    for (const QString &table : Tables) {
        for (const QString &check : Checks) {
            if (!check.contains(QLatin1String("%1")) && table != QLatin1String("tblbilling"))
                continue;
            const QString sql = check.contains(QLatin1String("%1")) ? check.arg(table) : check;
            const qint64 there = Number(source, sql);
            const qint64 here = Number(target, sql);
            if (there != here)
                throw DatabaseError(
                    QStringLiteral("Salinan tidak sama dengan sumbernya (%1: %2 di sumber, %3 di tujuan);"
                                   " tidak ada yang disimpan.")
                        .arg(sql)
                        .arg(there)
                        .arg(here));
        }
    }
}

// Holds one read transaction on the source for the whole copy, so that every table
// and every check sees the same moment while other desks go on writing.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(const QSqlDatabase &db) : db_(db)
    {
        Run(db_, Dialect::IsPostgres(db_) ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                          : QStringLiteral("BEGIN"));
    }
    ~ReadSnapshot() { QSqlQuery(db_).exec(QStringLiteral("ROLLBACK")); }

    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    QSqlDatabase db_;
};

void Connect(TDM &dm, const QString &location, const QString &role)
{
    if (!dm.ConnectDatabase(location))
        throw DatabaseError(QStringLiteral("Database %1 tidak bisa dibuka: ").arg(role) + dm.ConnectionFailure());
}

// A server plans its statements by statistics, which rows copied in lack until
// its next automatic analysis: without them a billing run on a fresh copy takes
// several times as long. Gathered at once.
void GatherStatistics(QSqlDatabase &db)
{
    if (Dialect::IsPostgres(db))
        Run(db, QStringLiteral("ANALYZE"));
}

}  // namespace

void DatabaseCopy::Copy(const QString &from, const QString &to)
{
    TDM source;
    Connect(source, from, QStringLiteral("sumber"));
    const QSqlDatabase sourceDb = source.Koneksi();
    const ReadSnapshot snapshot(sourceDb);
    Schema::CreateFilledDatabase(to, [&sourceDb](QSqlDatabase &target) {
        for (const QString &table : Tables)
            CopyTable(sourceDb, target, table);
        CheckSame(sourceDb, target);
    });
    if (DatabaseLocation::IsServer(to)) {
        TDM copy;
        Connect(copy, to, QStringLiteral("tujuan"));
        QSqlDatabase copyDb = copy.Koneksi();
        GatherStatistics(copyDb);
    }
}

// The audit table refuses to lose rows, by triggers; a restore is the one place where
// its rows are replaced as well, so the tables' own triggers are off inside the
// transaction (the keys between tables stay checked).
void DatabaseCopy::ReplaceServerContents(const QString &from, const QString &to)
{
    if (!DatabaseLocation::IsServer(to))
        throw DatabaseError(QStringLiteral("Isi database hanya bisa diganti di server: ") + to);
    TDM source;
    Connect(source, from, QStringLiteral("sumber"));
    TDM target;
    Connect(target, to, QStringLiteral("tujuan"));
    const QSqlDatabase sourceDb = source.Koneksi();
    QSqlDatabase targetDb = target.Koneksi();
    const ReadSnapshot snapshot(sourceDb);
    TransactionGuard transaction(targetDb);
    for (const QString &table : Tables)
        Run(targetDb, QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(table));
    Run(targetDb, QStringLiteral("TRUNCATE ") + Tables.join(QStringLiteral(", ")));
    for (const QString &table : Tables)
        CopyTable(sourceDb, targetDb, table);
    for (const QString &table : Tables)
        Run(targetDb, QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(table));
    CheckSame(sourceDb, targetDb);
    transaction.Commit();
    GatherStatistics(targetDb);
}
