// How long the payment list takes to lay out and to write as PDF for 1,000 and
// 10,000 payments. Layout and pagination must grow in step with the rows: the
// ratio of the two times should stay near 10.

#include "ReportExport.h"
#include "Schema.h"
#include "UDM.h"
#include "UDMReport.h"
#include "ViewColumns.h"
#include "Vocabulary.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <limits>

namespace {

// 250 students share the bills round-robin, so at MaxRows = 10,000 each student has 40 paid bills.
constexpr int Students = 250;
// FillPayments writes MaxRows bills once. The largest case Measure asks for must not exceed it, or
// LIMIT returns fewer rows than the printed row count says.
constexpr int MaxRows = 10000;

// Keys of the generated rows: 17 digits like the program's own, without waiting for the clock.
QString Key(int kind, int number)
{
    // The key is the kind followed by the number zero-padded to 16 digits. Key(5, 42) gives "5"
    // then "0000000000000042", 17 characters for any one-digit kind.
    return QStringLiteral("%1%2").arg(kind).arg(number, 16, 10, QLatin1Char('0'));
}

// Binds values by position in list order, so the list must follow the ?s of the prepared
// statement. A failed exec throws DatabaseError with the driver's message.
void Run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

// Throws at prepare time with the driver's message, rather than handing back a query that would
// only fail on its first exec.
QSqlQuery Prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    return query;
}

// A school with Students students, each with bills paid over December.
void FillPayments(TDM &dm)
{
    QSqlDatabase db = dm.Koneksi();
    TransactionGuard transaction(db);
    // These three setup inserts use a plain exec whose result is not checked, unlike the inserts
    // made through Run.
    QSqlQuery(db).exec(QStringLiteral(
        "INSERT INTO tblidentitas (namasekolah, alamat, kecamatan, kota, notelp, website, Noregistrasisekolah, namaTu)"
        " VALUES ('SMP Uji Kecepatan', 'Jl. Contoh 1', 'Coblong', 'Bandung', '022-1', 'www.contoh.sch.id', 'REG', "
        "'TU')"));
    const QString year = Key(1, 0);
    QSqlQuery(db).exec(QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Aktif)"
                                      " VALUES ('%1', '2026/2027', 'GANJIL', 1)")
                           .arg(year));
    const QString kelas = Key(2, 0);
    QSqlQuery(db).exec(
        QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas) VALUES ('%1', 7, 'VII-A')").arg(kelas));
    const QString item = Key(3, 0);
    QSqlQuery kind = Prepared(db, QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran,"
                                                 " itemPembayaran) VALUES (?, ?, 'SPP')"));
    Run(kind, {item, Bills::Text(Bills::Kind::Monthly)});
    QSqlQuery student =
        Prepared(db, QStringLiteral("INSERT INTO tblsiswa (Noinduk, Nama, JenisKelamin) VALUES (?, ?, 'L')"));
    QSqlQuery placement =
        Prepared(db, QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran)"
                                    " VALUES (?, ?, ?, ?)"));
    QSqlQuery bill =
        Prepared(db,
                 QStringLiteral(
                     "INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling, "
                     "KeteranganBilling, BesarPembayaran,"
                     " StatusBilling, tglBayar, jumlahBayar, Diskon, PembayaranVia, FakturBayar, BillingTahunAjaran)"
                     " VALUES (?, ?, ?, ?, ?, 150000, ?, ?, ?, ?, ?, ?, '2026/2027')"));
    QStringList placements;
    for (int s = 0; s < Students; ++s) {
        // Noinduk is "26" followed by the index padded to four digits, so student 7 gets "260007".
        const QString no = QStringLiteral("26%1").arg(s, 4, 10, QLatin1Char('0'));
        Run(student, {no, QStringLiteral("Siswa Nomor %1").arg(s + 1)});
        placements.append(Key(4, s));
        Run(placement, {placements.last(), no, kelas, year});
    }
    for (int row = 0; row < MaxRows; ++row) {
        const QString id = Key(5, row);
        // The month number goes up every 250 rows: rows 0 to 249 are BULAN-1, rows 250 to 499 are
        // BULAN-2, and row 9,999 is BULAN-40.
        const QString name = QStringLiteral("BULAN-%1-SPP").arg(row / Students + 1);
        // Every seventh row carries a 25,000 discount, so its paid amount is 125,000 instead of
        // 150,000.
        const int discount = row % 7 == 0 ? 25000 : 0;
        // row % Students cycles through the placements, and tglBayar falls on December 1 to 28.
        // FakturBayar is the bill's own id, which keeps it non-empty for the FakturBayar <> ''
        // filter in Measure.
        Run(bill, {id, item, placements.at(row % Students), name, name, Bills::Text(Bills::Status::Paid),
                   QDate(2026, 12, 1 + row % 28), 150000 - discount, discount, Bills::Text(Bills::Channel::Cash), id});
    }
    transaction.Commit();
}

struct Timing
{
    int pages = 0;
    qint64 layoutMs = 0;
    qint64 pdfMs = 0;
};

Timing Measure(TDMReport &reports, int rows, const QString &pdf)
{
    // The query takes the first rows of the paid bills in date and Noinduk order, so both sizes
    // come from the same filled data.
    DM->APembayaran.SetSQL(
        QStringLiteral("SELECT %1 FROM Qbilling WHERE FakturBayar <> '' ORDER BY tglBayar, Noinduk LIMIT %2")
            .arg(ViewColumns::Qbilling())
            .arg(rows));
    // Opening the dataset before the clock starts keeps the query time out of the layout figure.
    DM->APembayaran.Open();
    // Both times start at the largest qint64, so the first round always replaces them.
    Timing best{0, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()};
    // Runs three rounds, keeping the smallest layout time and the smallest PDF time separately, so
    // the two may come from different rounds.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        const PreparedReport report = reports.Prepare(QStringLiteral("LapPembayaran"));
        best.layoutMs = qMin(best.layoutMs, clock.elapsed());
        clock.restart();
        ExportPdf(report, pdf);
        best.pdfMs = qMin(best.pdfMs, clock.elapsed());
        // The page count is taken from the last round.
        best.pages = report.PageCount();
    }
    return best;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Set before any report is prepared, so text formatted through the default QLocale follows
    // Indonesian conventions.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("bench.db"));
    Schema::CreateDatabase(database, {QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("Admin")});
    TDMReport reports;
    TDM dm;
    // DM must point at this database before Measure runs, since Measure reads DM->APembayaran.
    DM = &dm;
    if (!dm.ConnectDatabase(database)) {
        out << "database tidak dapat dibuka\n";
        return 1;
    }
    FillPayments(dm);

    const Timing small = Measure(reports, 1000, dir.filePath(QStringLiteral("1000.pdf")));
    const Timing large = Measure(reports, 10000, dir.filePath(QStringLiteral("10000.pdf")));
    out << "LapPembayaran     rows   pages   layout ms   pdf ms\n";
    for (const auto &[rows, t] : {std::pair<int, Timing>{1000, small}, std::pair<int, Timing>{10000, large}})
        out << QStringLiteral("              %1  %2  %3  %4\n")
                   .arg(rows, 7)
                   .arg(t.pages, 6)
                   .arg(t.layoutMs, 10)
                   .arg(t.pdfMs, 7);
    // The smaller time is floored at 1 ms so a zero measurement cannot divide by zero. For
    // example, 4,200 ms against 410 ms prints 10.2.
    auto ratio = [](qint64 big, qint64 little) { return double(big) / double(qMax<qint64>(little, 1)); };
    out << QStringLiteral("ratio 10000/1000: layout %1, pdf %2 (linear: about 10)\n")
               .arg(ratio(large.layoutMs, small.layoutMs), 0, 'f', 1)
               .arg(ratio(large.pdfMs, small.pdfMs), 0, 'f', 1);
    return 0;
}
