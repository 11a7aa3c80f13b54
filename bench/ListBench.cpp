// What a bill list costs when it reads every column of Qbilling, the students'
// photographs included, against the columns a list needs. Run by hand:
//   list-bench [BILLS]   (default 100000 bills over 1,200 students with 30 KB photos;
//   every bill row carries its own copy of the photo under SELECT *, about 30 KB a row)

#include "DataSet.h"
#include "Schema.h"
#include "UDM.h"
#include "ViewColumns.h"
#include "Vocabulary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Bills share these placements through row % Students: 100,000 bills give the first 400 students
// 84 bills each and the others 83.
constexpr int Students = 1200;
constexpr int PhotoBytes = 30 * 1024;

// The kind digit followed by the number padded to sixteen digits, e.g. Key(4, 7) is "4" then
// fifteen zeros and "7", seventeen characters in all.
QString Key(int kind, int number)
{
    return QStringLiteral("%1%2").arg(kind).arg(number, 16, 10, QLatin1Char('0'));
}

// Binds the values to the prepared placeholders in order and throws DatabaseError if the statement
// fails.
void Exec(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

// All rows go in under one transaction, committed once at the end.
void Fill(TDM &dm, int bills)
{
    QSqlDatabase db = dm.Koneksi();
    TransactionGuard transaction(db);
    // The year and class keys are put straight into the SQL text; the rows below refer to them as
    // Key(1, 0) and Key(2, 0).
    QSqlQuery(db).exec(QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Aktif)"
                                      " VALUES ('%1', '2026/2027', 'GANJIL', 1)")
                           .arg(Key(1, 0)));
    QSqlQuery(db).exec(
        QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas) VALUES ('%1', 7, 'VII-A')").arg(Key(2, 0)));
    QSqlQuery kind(db);
    kind.prepare(QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran)"
                                " VALUES (?, ?, 'SPP')"));
    Exec(kind, {Key(3, 0), Bills::Text(Bills::Kind::Monthly)});
    QSqlQuery student(db);
    student.prepare(QStringLiteral("INSERT INTO tblsiswa (Noinduk, Nama, JenisKelamin, Foto) VALUES (?, ?, 'L', ?)"));
    QSqlQuery placement(db);
    placement.prepare(QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran)"
                                     " VALUES (?, ?, ?, ?)"));
    QSqlQuery bill(db);
    bill.prepare(QStringLiteral("INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling,"
                                " BesarPembayaran, StatusBilling, BillingTahunAjaran)"
                                " VALUES (?, ?, ?, ?, 150000, ?, '2026/2027')"));
    // Every student gets the same 30 KB photo, so each joined bill row under SELECT * carries a
    // full copy of it.
    const QByteArray photo(PhotoBytes, '\x5A');
    for (int s = 0; s < Students; ++s) {
        // Student numbers are "26" and the index padded to five digits, e.g. s = 42 gives
        // "2600042".
        const QString no = QStringLiteral("26%1").arg(s, 5, 10, QLatin1Char('0'));
        Exec(student, {no, QStringLiteral("Siswa Nomor %1").arg(s + 1), photo});
        Exec(placement, {Key(4, s), no, Key(2, 0), Key(1, 0)});
    }
    // Bill names cycle BULAN-1 to BULAN-12, and every bill is left open so the StatusBilling
    // filter in Measure returns all of them.
    for (int row = 0; row < bills; ++row)
        Exec(bill, {Key(5, row), Key(3, 0), Key(4, row % Students), QStringLiteral("BULAN-%1").arg(row % 12 + 1),
                    Bills::Text(Bills::Status::Open)});
    transaction.Commit();
}

// The resident memory of this process in MB, from /proc.
qint64 ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096 / (1024 * 1024);
}

// Times only Open, and reports the growth in resident memory across it; the list is closed before
// the next measurement reuses it.
void Measure(DataSet &list, const QString &label, const QString &columns)
{
    list.SetSQL(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Qbilling WHERE StatusBilling = :sb"));
    list.ParamByName(QStringLiteral("sb"), Bills::Text(Bills::Status::Open));
    const qint64 before = ResidentMb();
    QElapsedTimer clock;
    clock.start();
    list.Open();
    const qint64 ms = clock.elapsed();
    QTextStream(stdout) << label << ": " << list.RecordCount() << " rows, " << ms << " ms, +" << ResidentMb() - before
                        << " MB held" << Qt::endl;
    list.Close();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int bills = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list-bench.db"));
    Schema::CreateDatabase(path, {QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("Admin")});
    TDM dm;
    if (!dm.ConnectDatabase(path)) {
        QTextStream(stderr) << dm.ConnectionFailureMessage(path) << Qt::endl;
        return 1;
    }
    Fill(dm, bills);
    // Both runs go through the same DataSet, named columns first, so the SELECT * figure comes
    // second on the same database.
    Measure(dm.ATunggakan, QStringLiteral("named columns"), ViewColumns::Qbilling());
    Measure(dm.ATunggakan, QStringLiteral("SELECT *     "), QStringLiteral("*"));
    return 0;
}
