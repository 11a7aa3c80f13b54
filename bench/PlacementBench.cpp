// What promoting a class costs through the placement window (">>", then
// "Proses Mutasi": a transaction and its checks per student) against the bare
// writes of the same rows in one transaction, once with keys made up in advance
// and once with keys from Ids::NewId, which hands out one key per millisecond.
// Run by hand:
//   placement-bench [STUDENTS]   (default 2,000 students in two classes of half each,
//   with 12 monthly bills each; the first class is promoted)

#include "BenchSupport.h"
#include "Dialogs.h"
#include "Ids.h"
#include "Schema.h"
#include "UDM.h"
#include "UMutasiSiswa.h"
#include "Vocabulary.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Each student gets this many open bills, and Fill numbers their keys s * BillsPerStudent + month,
// so students never share a key: student 0 takes 1 to 12 and student 1 takes 13 to 24. main also
// multiplies by it for the bill count it prints.
constexpr int BillsPerStudent = 12;

// Last year's placements of every student, half in VII-A and half in VII-B, and this year active.
void Fill(TDM &dm, int students)
{
    QSqlDatabase db = dm.Koneksi();
    // All of Fill's rows go into one transaction, committed only at the end, so the cost of
    // setting up stays out of every measurement.
    TransactionGuard transaction(db);
    // The first year is inactive and holds last year's placements. The second is active and is
    // where BareWrites puts the new placements.
    Exec(db, QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Aktif)"
                            " VALUES ('%1', '2025/2026', 'GANJIL', 0), ('%2', '2026/2027', 'GANJIL', 1)")
                 .arg(Key(1, 0), Key(1, 1)));
    // Key(2, 0) and Key(2, 1) are the two seventh-grade classes the students are split between.
    // Key(2, 2) is the eighth-grade class that both promotion paths move VII-A into.
    Exec(db, QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas) VALUES ('%1', 7, 'VII-A'),"
                            " ('%2', 7, 'VII-B'), ('%3', 8, 'VIII-A')")
                 .arg(Key(2, 0), Key(2, 1), Key(2, 2)));
    Exec(db,
         QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran)"
                        " VALUES (?, ?, 'SPP')"),
         {Key(3, 0), Bills::Text(Bills::Kind::Monthly)});
    // The three inserts are prepared once and only rebound per row. Filling 2,000 students runs
    // 2,000 + 2,000 + 24,000 executions of just these three statements.
    QSqlQuery student(db);
    student.prepare(QStringLiteral("INSERT INTO tblsiswa (Noinduk, NISN, Nama, JenisKelamin) VALUES (?, ?, ?, 'L')"));
    QSqlQuery placement(db);
    placement.prepare(QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas,"
                                     " KeteranganMutasi) VALUES (?, ?, ?, ?, '2025-07-14', 'Siswa Baru')"));
    QSqlQuery bill(db);
    bill.prepare(QStringLiteral("INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling,"
                                " KeteranganBilling, BesarPembayaran, StatusBilling, tglBilling, BillingTahunAjaran)"
                                " VALUES (?, ?, ?, ?, ?, 150000, ?, '2025-07-14', '2025/2026')"));
    for (int s = 0; s < students; ++s) {
        Exec(student, {StudentNo(s), QStringLiteral("00%1").arg(s), QStringLiteral("Siswa Nomor %1").arg(s + 1)});
        // s % 2 alternates the class, so even students land in VII-A and odd ones in VII-B.
        // BareWrites relies on this by promoting only even s.
        Exec(placement, {Key(4, s), StudentNo(s), Key(2, s % 2), Key(1, 0)});
        for (int month = 1; month <= BillsPerStudent; ++month) {
            const QString name = QStringLiteral("BULAN-%1").arg(month);
            // Every bill belongs to the placement just inserted (Key(4, s)) and starts open. For
            // example, student 3 in month 5 gets key number 3 * 12 + 5 = 41.
            Exec(bill, {Key(5, s * BillsPerStudent + month), Key(3, 0), Key(4, s), name, name,
                        Bills::Text(Bills::Status::Open)});
        }
    }
    transaction.Commit();
}

// ">>" and "Proses Mutasi" in the window, as a user promotes VII-A into VIII-A.
qint64 ThroughTheWindow(TDM &dm)
{
    // Dialogs the window raises are answered by these YesDialogs, installed before the window
    // exists and uninstalled at the end. answers.last is what the printed "last message" shows.
    YesDialogs answers;
    Dialogs::Install(&answers);
    // DM is pointed at this database before the window is constructed, so anything the window
    // reads through DM comes from windowDm.
    DM = &dm;
    TFrmMutasiSiswa window;
    window.resize(1000, 620);
    window.show();
    window.Cbkelas->setCurrentText(QStringLiteral("VII-A"));
    QElapsedTimer clock;
    clock.start();
    // The ">>" button is looked up by object name. picked is the time of that step alone, and ms -
    // picked below is the time of "Proses Mutasi".
    window.findChild<QPushButton *>(QStringLiteral("btnleftall"))->click();
    const qint64 picked = clock.elapsed();
    window.BtnProses->click();
    const qint64 ms = clock.elapsed();
    QTextStream(stdout) << "  \">>\" " << picked << " ms, run " << ms - picked << " ms, last message: " << answers.last
                        << Qt::endl;
    window.hide();
    Dialogs::Install(nullptr);
    // The returned time covers both clicks, matching BareWrites, which also times the picks
    // together with the promotion.
    return ms;
}

// The same rows written bare: the picks, then each student's old placement retired and the new one inserted.
qint64 BareWrites(TDM &dm, int students, bool keysFromIds)
{
    QSqlDatabase db = dm.Koneksi();
    QElapsedTimer clock;
    // The clock starts before the transaction opens, so beginning and committing it are part of
    // the measured time.
    clock.start();
    TransactionGuard transaction(db);
    // This is the bare counterpart of the ">>" picks: one statement that clears flagKelas on every
    // placement in VII-A.
    Exec(db, QStringLiteral("UPDATE tblmutasi SET flagKelas = 0 WHERE idkelas = '%1'").arg(Key(2, 0)));
    QSqlQuery retire(db);
    retire.prepare(QStringLiteral("UPDATE tblmutasi SET flagaktif = 0, flagKelas = 1 WHERE Noinduk = ?"));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas,"
                                  " KeteranganMutasi) VALUES (?, ?, ?, ?, '2026-07-13', 'Naik Kelas')"));
    // Stepping by two visits exactly the even students that Fill put in VII-A. With 2,000 students
    // this gives 1,000 retire-and-insert pairs.
    for (int s = 0; s < students; s += 2) {
        Exec(retire, {StudentNo(s)});
        // With keys from Ids::NewId at one per millisecond, 1,000 inserts cannot finish in much
        // under a second, and the third output line shows that cost. Key(6, s) uses a kind that no
        // row from Fill has.
        Exec(insert, {keysFromIds ? Ids::NewId() : Key(6, s), StudentNo(s), Key(2, 2), Key(1, 1)});
    }
    transaction.Commit();
    return clock.elapsed();
}

// Creates a fresh database file at path, connects dm to it and fills it. On a failed connection it
// prints the reason and returns false without filling.
bool Open(TDM &dm, const QString &path, int students)
{
    Schema::CreateDatabase(path, {QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("Admin")});
    if (!dm.ConnectDatabase(path)) {
        QTextStream(stderr) << dm.ConnectionFailureMessage(path) << Qt::endl;
        return false;
    }
    Fill(dm, students);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // An already set QT_QPA_PLATFORM is kept. Otherwise the offscreen platform lets the window be
    // built and clicked without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument converts to 0, giving a run with no students.
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    QTemporaryDir dir;
    QTextStream out(stdout);

    TDM windowDm;
    TDM bareDm;
    TDM bareIdsDm;
    // Each measurement gets its own identically filled database, so none sees another's writes.
    // The || chain stops opening at the first failure, and the program exits with 1.
    if (!Open(windowDm, dir.filePath(QStringLiteral("window.db")), students)
        || !Open(bareDm, dir.filePath(QStringLiteral("bare.db")), students)
        || !Open(bareIdsDm, dir.filePath(QStringLiteral("bare-ids.db")), students))
        return 1;
    out << students << " students, " << students * BillsPerStudent << " bills; promoting " << students / 2 << " of them"
        << Qt::endl;

    const qint64 window = ThroughTheWindow(windowDm);
    const qint64 bare = BareWrites(bareDm, students, false);
    const qint64 bareIds = BareWrites(bareIdsDm, students, true);
    // Counting rows with the remark "Naik Kelas" shows how many promotions each path really wrote,
    // so a fast line that promoted nobody stands out.
    const QString promoted = QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE KeteranganMutasi = 'Naik Kelas'");
    // The divisor is floored at 1 ms to avoid dividing by zero. For example, 5,400 ms through the
    // window against 120 ms bare prints "45.00".
    const auto ratio = [window](qint64 base) {
        return QString::number(double(window) / qMax<qint64>(base, 1), 'f', 2);
    };
    out << "through the window:            " << window << " ms (" << Count(windowDm, promoted) << " promoted)"
        << Qt::endl;
    out << "bare writes, keys in advance:  " << bare << " ms (" << Count(bareDm, promoted) << " promoted), ratio "
        << ratio(bare) << Qt::endl;
    out << "bare writes, keys from Ids:    " << bareIds << " ms (" << Count(bareIdsDm, promoted) << " promoted), ratio "
        << ratio(bareIds) << Qt::endl;
    return 0;
}
