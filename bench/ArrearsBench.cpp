// The arrears list of a whole school through the arrears window: 2,000 students in
// 20 classes with a school year of bills, half of them still open. The list is loaded
// as the window loads it, laid out as LapTunggakanSemua and written as PDF; the time
// is set against the same statement run in the database alone.

#include "BenchSupport.h"
#include "ReportExport.h"
#include "Schema.h"
#include "UDM.h"
#include "UDMReport.h"
#include "ULapTunggakan.h"
#include "Vocabulary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Student s goes into class s % Classes, so each of the 20 classes holds 100 students.
constexpr int Students = 2000;
constexpr int Classes = 20;
// The school year's months, July first.
const QStringList Months = Bills::MonthTexts().mid(6) + Bills::MonthTexts().mid(0, 6);

// Twelve monthly bills per student, the first half of the year paid.
void FillSchool(TDM &dm)
{
    QSqlDatabase db = dm.Koneksi();
    // All rows go in one transaction, committed only after the last bill.
    TransactionGuard transaction(db);
    Exec(db, QStringLiteral("INSERT INTO tblidentitas (namasekolah, alamat, kecamatan, kota, notelp, website,"
                            " Noregistrasisekolah, namaTu) VALUES ('SMP Uji Kecepatan', 'Jl. Contoh 1', 'Coblong',"
                            " 'Bandung', '022-1', 'www.contoh.sch.id', 'REG', 'TU')"));
    // Key(1, 0) is 1 followed by sixteen zeros; the single active year is the one every placement
    // points at.
    const QString year = Key(1, 0);
    Exec(db,
         QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Aktif)"
                        " VALUES (?, '2026/2027', 'GANJIL', ?)"),
         {year, true});
    const QString item = Key(3, 0);
    Exec(db,
         QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran)"
                        " VALUES (?, ?, 'SPP')"),
         {item, Bills::Text(Bills::Kind::Monthly)});
    // Grade is 7 + c / 7: classes 0 to 6 are grade 7, 7 to 13 grade 8, 14 to 19 grade 9.
    for (int c = 0; c < Classes; ++c)
        Exec(db, QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas) VALUES (?, ?, ?)"),
             {Key(2, c), 7 + c / 7, QStringLiteral("KELAS-%1").arg(c + 1, 2, 10, QLatin1Char('0'))});
    QSqlQuery student = Prepared(db, QStringLiteral("INSERT INTO tblsiswa (Noinduk, Nama, JenisKelamin, AlamatSiswa)"
                                                    " VALUES (?, ?, 'L', 'Jl. Contoh')"));
    QSqlQuery placement =
        Prepared(db, QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran)"
                                    " VALUES (?, ?, ?, ?)"));
    QSqlQuery bill =
        Prepared(db,
                 QStringLiteral(
                     "INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling, KeteranganBilling,"
                     " BesarPembayaran, StatusBilling, jumlahBayar, BillingTahunAjaran)"
                     " VALUES (?, ?, ?, ?, ?, 150000, ?, ?, '2026/2027')"));
    // Counts across all students, so the 24,000 bill keys Key(5, 0) to Key(5, 23999) never repeat.
    int billNo = 0;
    for (int s = 0; s < Students; ++s) {
        // The number is 26 and the index padded to four digits: student 7 gets 260007.
        const QString no = QStringLiteral("26%1").arg(s, 4, 10, QLatin1Char('0'));
        Exec(student, {no, QStringLiteral("Siswa Nomor %1").arg(s + 1)});
        Exec(placement, {Key(4, s), no, Key(2, s % Classes), year});
        for (int m = 0; m < Months.size(); ++m) {
            // Months runs July first, so July to December are paid and January to June stay open:
            // 12,000 open bills.
            const bool paid = m < 6;
            Exec(bill, {Key(5, billNo++), item, Key(4, s), Months.at(m), Months.at(m) + QStringLiteral("-SPP"),
                        Bills::Text(paid ? Bills::Status::Paid : Bills::Status::Open), paid ? 150000 : 0});
        }
    }
    transaction.Commit();
}

// The window's own statement, run bare: every row fetched, nothing else.
qint64 StatementAlone(TDM &dm)
{
    // Started before prepare, so the time covers preparing, executing and fetching.
    QElapsedTimer clock;
    clock.start();
    DataSet &list = dm.ATunggakan;
    QSqlQuery query(dm.Koneksi());
    query.setForwardOnly(true);
    QString sql = list.SQLText();
    // The status becomes a positional value bound below; the name is written in as the literal
    // '%%'.
    sql.replace(QStringLiteral(":SB"), QStringLiteral("?")).replace(QStringLiteral(":nama"), QStringLiteral("'%%'"));
    query.prepare(sql);
    query.addBindValue(Bills::Text(Bills::Status::Open));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
    int rows = 0;
    // Every row is stepped through so fetching counts, not only exec.
    while (query.next())
        ++rows;
    return clock.elapsed();
}

}  // namespace

int main(int argc, char **argv)
{
    // Lets the widgets run without a display; a platform set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before any window or report is made, so their numbers and dates use Indonesian formats.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("bench.db"));
    Schema::CreateDatabase(database, {QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("Admin")});
    TDMReport reports;
    TDM dm;
    // The global DM points at this module before the window is constructed.
    DM = &dm;
    if (!dm.ConnectDatabase(database)) {
        out << "database tidak dapat dibuka\n";
        return 1;
    }
    FillSchool(dm);
    TFrmLapTunggakan window;

    QElapsedTimer clock;
    clock.start();
    // restart returns the time since the last start and starts again, timing load, layout and PDF
    // apart.
    window.LoadArrearsList();
    const qint64 loadMs = clock.restart();
    const PreparedReport report = reports.Prepare(QStringLiteral("LapTunggakanSemua"));
    const qint64 layoutMs = clock.restart();
    ExportPdf(report, dir.filePath(QStringLiteral("tunggakan.pdf")));
    const qint64 pdfMs = clock.elapsed();
    const qint64 aloneMs = StatementAlone(dm);

    const qint64 total = loadMs + layoutMs + pdfMs;
    out << QStringLiteral("%1 open bills of %2 students, %3 pages\n")
               .arg(dm.ATunggakan.RecordCount())
               .arg(Students)
               .arg(report.PageCount());
    out << QStringLiteral("window: load %1 ms, layout %2 ms, pdf %3 ms, together %4 ms\n")
               .arg(loadMs)
               .arg(layoutMs)
               .arg(pdfMs)
               .arg(total);
    // qMax keeps the divisor at least 1; 900 ms together against 300 ms alone reads 3.0.
    out << QStringLiteral("the statement alone: %1 ms; ratio %2\n")
               .arg(aloneMs)
               .arg(double(total) / double(qMax<qint64>(aloneMs, 1)), 0, 'f', 1);
    return 0;
}
