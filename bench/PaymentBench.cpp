// The cashier's two steps that must not slow down as a school's history grows:
// opening a student's open bills (No Induk and Enter) and paying a month. Measured
// through the payment window on a database of 10,000 bills and on one of 1,000,000;
// the indexes should keep the two near each other.

#include "BenchSupport.h"
#include "Dialogs.h"
#include "Schema.h"
#include "UDM.h"
#include "UDMReport.h"
#include "UPembayaranSiswa.h"
#include "Vocabulary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Years 0 and 1 hold twelve months and one SERAGAM bill, years 2 and 3 twelve months: 13 + 13 + 12
// + 12 = 50, so 10,000 bills mean 200 students.
constexpr int BillsPerStudent = 50;  // four years of months and two one-off bills
// Each database is sampled on this many students and the median of each step is reported.
constexpr int Samples = 20;
using Bills::Text;

// The months of a school year, from July.
QStringList SchoolMonths()
{
    const QStringList calendar = Bills::MonthTexts();
    // Moves the seventh entry to the front, so a calendar from January comes out July to June.
    return calendar.mid(6) + calendar.mid(0, 6);
}

// Four school years: the older three paid, the active one open from January on.
void Fill(TDM &dm, int students)
{
    const QStringList months = SchoolMonths();
    QSqlDatabase db = dm.Koneksi();
    TransactionGuard transaction(db);
    QSqlQuery year =
        Prepared(db, QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Aktif)"
                                    " VALUES (?, ?, 'GANJIL', ?)"));
    QStringList years;
    // Years run 2023/2024 to 2026/2027; only the last (y == 3) is active, and it is the year the
    // count in ThroughTheWindow checks.
    for (int y = 0; y < 4; ++y) {
        years.append(QStringLiteral("%1/%2").arg(2023 + y).arg(2024 + y));
        Exec(year, {Key(1, y), years.last(), y == 3});
    }
    QSqlQuery kelas =
        Prepared(db, QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas) VALUES (?, 7, 'VII-A')"));
    Exec(kelas, {Key(2, 0)});
    QSqlQuery item = Prepared(db, QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran,"
                                                 " itemPembayaran) VALUES (?, ?, ?)"));
    Exec(item, {Key(3, 0), Text(Bills::Kind::Monthly), QStringLiteral("SPP")});
    Exec(item, {Key(3, 1), Text(Bills::Kind::OneOff), QStringLiteral("SERAGAM")});
    QSqlQuery student =
        Prepared(db, QStringLiteral("INSERT INTO tblsiswa (Noinduk, Nama, JenisKelamin) VALUES (?, ?, 'L')"));
    QSqlQuery placement =
        Prepared(db, QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran,"
                                    " flagaktif) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery bill =
        Prepared(db,
                 QStringLiteral(
                     "INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling, KeteranganBilling,"
                     " BesarPembayaran, StatusBilling, jumlahBayar, FakturBayar, tglBayar, PembayaranVia,"
                     " BillingTahunAjaran) VALUES (?, ?, ?, ?, ?, 150000, ?, ?, ?, ?, ?, ?)"));
    // Counts across all students, so every bill key is distinct.
    qint64 billNo = 0;
    for (int s = 0; s < students; ++s) {
        Exec(student, {StudentNo(s), QStringLiteral("Siswa %1").arg(s)});
        for (int y = 0; y < 4; ++y) {
            // Four placements per student, one per year: student 5 in year 2 gets Key(4, 22).
            const QString placementId = Key(4, qint64(s) * 4 + y);
            Exec(placement, {placementId, StudentNo(s), Key(2, 0), Key(1, y), y == 3});
            const int bills = y < 2 ? 13 : 12;
            for (int b = 0; b < bills; ++b) {
                const bool monthly = b < 12;
                // Years 0 to 2 are fully paid; in the active year the first six school months are
                // paid, so January, months.at(6), is the first open bill.
                const bool paid = y < 3 || b < 6;
                const QString id = Key(5, billNo++);
                const QString name = monthly ? months.at(b) : QStringLiteral("SERAGAM");
                Exec(bill,
                     {id, Key(3, monthly ? 0 : 1), placementId, name, monthly ? name + QStringLiteral("-SPP") : name,
                      Text(paid ? Bills::Status::Paid : Bills::Status::Open), paid ? 150000 : 0, paid ? id : QString(),
                      paid ? QVariant(QDate(2024 + y, 1, 10)) : QVariant(),
                      paid ? Text(Bills::Channel::Cash) : QString(), years.at(y)});
            }
        }
    }
    transaction.Commit();
    // Gathers table statistics for the query planner once the rows are committed.
    QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
}

// Sorts its own copy; with 20 samples it returns index 10, the upper of the two middle values.
qint64 Median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Timing
{
    // Both times are in microseconds.
    qint64 openUs = 0;
    qint64 payUs = 0;
    int paidBills = 0;
};

// A receipt per student: No Induk and Enter, then the first open month paid.
Timing ThroughTheWindow(TDM &dm, int students)
{
    YesDialogs answers;
    Dialogs::Install(&answers);
    DM = &dm;
    TFrmPembayaranSiswa window;
    window.show();
    QVector<qint64> opens;
    QVector<qint64> pays;
    for (int i = 0; i < Samples; ++i) {
        // Takes the middle of each of 20 equal slices of the students: with 200 students, i = 0
        // gives student 5 and i = 19 gives student 195.
        const QString no = StudentNo(int(qint64(students) * (2 * i + 1) / (2 * Samples)));
        // The form is reset before the timer starts, so clearing it is not measured.
        window.BtnBaru->click();
        QElapsedTimer clock;
        clock.start();
        window.ENoInduk->setText(no);
        window.FixStudent();
        opens.append(clock.nsecsElapsed() / 1000);
        // Selecting the first open bill falls between the two timings, so neither includes it.
        DM->ABilling.First();
        window.GridTunggakanCellClick();
        // Restarted so the pay time covers only the Bayar click.
        clock.restart();
        window.BtnBayar->click();
        pays.append(clock.nsecsElapsed() / 1000);
        window.BtnSelesaiClick();
    }
    window.hide();
    Dialogs::Install(nullptr);
    // Fill leaves every January of 2026/2027 open, so this counts only the months the window paid
    // during the samples.
    QSqlQuery paid(dm.Koneksi());
    paid.prepare(QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE StatusBilling = ? AND tglBayar IS NOT NULL"
                                " AND BillingTahunAjaran = '2026/2027' AND NamaBilling = ?"));
    paid.addBindValue(Text(Bills::Status::Paid));
    paid.addBindValue(Text(Bills::Month::January));
    paid.exec();
    paid.next();
    return {Median(opens), Median(pays), paid.value(0).toInt()};
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    TDMReport reports;
    QTemporaryDir dir;
    QVector<std::pair<int, Timing>> results;
    // A fresh database per size, the small one first, so results.at(0) is 10,000 and results.at(1)
    // is 1,000,000.
    for (const int bills : {10000, 1000000}) {
        const int students = bills / BillsPerStudent;
        const QString path = dir.filePath(QStringLiteral("bench-%1.db").arg(bills));
        Schema::CreateDatabase(path, {QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("Admin")});
        TDM dm;
        // The global DM must point at this size's TDM before the window is built.
        DM = &dm;
        if (!dm.ConnectDatabase(path)) {
            out << dm.ConnectionFailureMessage(path) << Qt::endl;
            return 1;
        }
        QElapsedTimer filling;
        filling.start();
        Fill(dm, students);
        out << bills << " bills of " << students << " students written in " << filling.elapsed() << " ms" << Qt::endl;
        results.append({bills, ThroughTheWindow(dm, students)});
    }
    out << "bills      open bills (median)   pay a month (median)   months paid" << Qt::endl;
    for (const auto &[bills, t] : results)
        out << QStringLiteral("%1   %2 ms   %3 ms   %4\n")
                   .arg(bills, 8)
                   .arg(t.openUs / 1000.0, 18, 'f', 2)
                   .arg(t.payUs / 1000.0, 18, 'f', 2)
                   .arg(t.paidBills, 8);
    // qMax keeps the divisor at least 1, so a zero small time cannot divide by zero.
    const auto ratio = [](qint64 big, qint64 small) { return double(big) / double(qMax<qint64>(small, 1)); };
    out << QStringLiteral("ratio 1,000,000 / 10,000: open %1, pay %2 (aim: under 3)\n")
               .arg(ratio(results.at(1).second.openUs, results.at(0).second.openUs), 0, 'f', 2)
               .arg(ratio(results.at(1).second.payUs, results.at(0).second.payUs), 0, 'f', 2);
    return 0;
}
