// What a bill run costs through the bill window (">>", then "Proses BILLING": one
// transaction, and per student a row lock, a check and an insert) against the bare
// inserts of the same rows in one transaction, with keys from Ids::NewId as the run
// draws them, and with keys made up in advance. Ids::NewId hands out one key per
// millisecond, so 1,000 keys take about a second whatever the database does.
// Run by hand:
//   billing-bench [STUDENTS]   (default 2,000 students in two classes of half each,
//   with 50 bills each for this year; the first class is billed SPP for June)
// With DORVANA_TEST_BACKEND=QPSQL and the DORVANA_TEST_PG* variables of
// scripts/pg-test-server.sh, it runs on that PostgreSQL server instead of SQLite files.

#include "BenchSupport.h"
#include "BillChoices.h"
#include "DatabaseLocation.h"
#include "Dialogs.h"
#include "Ids.h"
#include "Schema.h"
#include "UBilling.h"
#include "UDM.h"
#include "U_ApEdit.h"
#include "Vocabulary.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QStringList Months = Bills::MonthTexts();
const QString June = Bills::Text(Bills::Month::June);
const QString OpenStatus = Bills::Text(Bills::Status::Open);
// This year's bills of every student: SPP for every month but June, three other
// monthly items for every month, and three others: 11 + 36 + 3 = 50.
const QStringList OtherMonthlyItems = {"DANA SPP", "KOMPUTER", "EKSKUL"};
const QStringList OtherItems = {"SERAGAM", "BUKU", "GEDUNG"};
constexpr int BillsPerStudent = 50;

bool OnServer()
{
    return qEnvironmentVariable("DORVANA_TEST_BACKEND") == QLatin1String("QPSQL");
}

// On the server: a connection to its maintenance database, for making and dropping the bench's databases.
QSqlDatabase ServerAdmin()
{
    const QString name = QStringLiteral("bench-admin");
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(qEnvironmentVariable("DORVANA_TEST_PGHOST"));
        db.setPort(qEnvironmentVariableIntValue("DORVANA_TEST_PGPORT"));
        db.setUserName(qEnvironmentVariable("DORVANA_TEST_PGUSER"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            throw DatabaseError(db.lastError().text());
    }
    return QSqlDatabase::database(name);
}

// A new empty database: a file in the folder, or a database on the server.
QString NewLocation(const QTemporaryDir &dir, const QString &name)
{
    if (!OnServer())
        return dir.filePath(name + QStringLiteral(".db"));
    const QString database = QStringLiteral("billing_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(name);
    Exec(ServerAdmin(), QStringLiteral("CREATE DATABASE %1").arg(database));
    return DatabaseLocation::ServerUrl({qEnvironmentVariable("DORVANA_TEST_PGHOST"),
                                        qEnvironmentVariableIntValue("DORVANA_TEST_PGPORT"), database,
                                        qEnvironmentVariable("DORVANA_TEST_PGUSER")});
}

void DropServerDatabases()
{
    if (!OnServer())
        return;
    for (const char *name : {"window", "bare", "bare_ids"})
        Exec(ServerAdmin(), QStringLiteral("DROP DATABASE IF EXISTS billing_bench_%1_%2 WITH (FORCE)")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QLatin1String(name)));
}

// This year active, every student placed this year, half in VII-A and half in VII-B, with a year of bills.
void Fill(TDM &dm, int students)
{
    QSqlDatabase db = dm.Koneksi();
    TransactionGuard transaction(db);
    QSqlQuery year(db);
    year.prepare(
        QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Aktif) VALUES (?, ?, ?, ?)"));
    Exec(year, {Key(1, 0), QStringLiteral("2025/2026"), QStringLiteral("GANJIL"), false});
    Exec(year, {Key(1, 1), QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true});
    Exec(db,
         QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas) VALUES ('%1', 7, 'VII-A'), ('%2', 7, 'VII-B')")
             .arg(Key(2, 0), Key(2, 1)));
    QSqlQuery item(db);
    item.prepare(QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran)"
                                " VALUES (?, ?, ?)"));
    const QStringList monthly = QStringList{QStringLiteral("SPP")} + OtherMonthlyItems;
    for (int i = 0; i < monthly.size(); ++i)
        Exec(item, {Key(3, i), Bills::Text(Bills::Kind::Monthly), monthly.at(i)});
    for (int i = 0; i < OtherItems.size(); ++i)
        Exec(item, {Key(3, 10 + i), Bills::Text(Bills::Kind::OneOff), OtherItems.at(i)});

    QSqlQuery student(db);
    student.prepare(QStringLiteral("INSERT INTO tblsiswa (Noinduk, NISN, Nama, JenisKelamin) VALUES (?, ?, ?, 'L')"));
    QSqlQuery placement(db);
    placement.prepare(QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas,"
                                     " KeteranganMutasi) VALUES (?, ?, ?, ?, '2026-07-13', 'Siswa Baru')"));
    QSqlQuery bill(db);
    bill.prepare(QStringLiteral("INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling,"
                                " KeteranganBilling, BesarPembayaran, StatusBilling, tglBilling, BillingTahunAjaran)"
                                " VALUES (?, ?, ?, ?, ?, 150000, ?, '2026-07-13', '2026/2027')"));
    int billNo = 0;
    for (int s = 0; s < students; ++s) {
        Exec(student, {StudentNo(s), QStringLiteral("00%1").arg(s), QStringLiteral("Siswa Nomor %1").arg(s + 1)});
        Exec(placement, {Key(4, s), StudentNo(s), Key(2, s % 2), Key(1, 1)});
        for (int i = 0; i < monthly.size(); ++i)
            for (const QString &month : Months)
                if (i > 0 || month != June)
                    Exec(bill,
                         {Key(5, ++billNo), Key(3, i), Key(4, s), month, month + '-' + monthly.at(i), OpenStatus});
        for (int i = 0; i < OtherItems.size(); ++i)
            Exec(bill, {Key(5, ++billNo), Key(3, 10 + i), Key(4, s), OtherItems.at(i), OtherItems.at(i), OpenStatus});
    }
    transaction.Commit();
}

// ">>" and "Proses BILLING" in the window, as a finance officer bills VII-A its SPP for June.
qint64 ThroughTheWindow(TDM &dm)
{
    YesDialogs answers;
    Dialogs::Install(&answers);
    DM = &dm;
    TFrmBilling window;
    window.show();
    window.Choices->Cbkelas->setCurrentText(QStringLiteral("VII-A"));
    window.Choices->CBRincian->setCurrentText(QStringLiteral("SPP"));
    window.Choices->CBBulan->setCurrentText(June);
    window.EBesarPembayaran->setText(QStringLiteral("150.000"));
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton *>(QStringLiteral("btnleftall"))->click();
    const qint64 picked = clock.elapsed();
    clock.restart();
    window.BtnProses->click();
    const qint64 ms = clock.elapsed();
    QTextStream(stdout) << "  \">>\" " << picked << " ms; last message: " << QString(answers.last).replace('\n', ' ')
                        << Qt::endl;
    window.hide();
    Dialogs::Install(nullptr);
    return ms;
}

// The same 1,000 bills written bare in one transaction.
qint64 BareInserts(TDM &dm, int students, bool keysFromIds)
{
    QSqlDatabase db = dm.Koneksi();
    QElapsedTimer clock;
    clock.start();
    TransactionGuard transaction(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling,"
                                  " KeteranganBilling, BesarPembayaran, StatusBilling, tglBilling, BillingTahunAjaran)"
                                  " VALUES (?, ?, ?, ?, ?, 150000, ?, '2026-12-12', '2026/2027')"));
    for (int s = 0; s < students; s += 2)
        Exec(insert, {keysFromIds ? Ids::NewId() : Key(6, s), Key(3, 0), Key(4, s), June, June + QStringLiteral("-SPP"),
                      OpenStatus});
    transaction.Commit();
    return clock.elapsed();
}

// What drawing the run's keys alone costs on this computer's clock.
qint64 KeysAlone(int keys)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < keys; ++i)
        Ids::NewId();
    return clock.elapsed();
}

bool Open(TDM &dm, const QString &location, int students)
{
    Schema::CreateDatabase(location, {QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("Admin")});
    if (!dm.ConnectDatabase(location)) {
        QTextStream(stderr) << dm.ConnectionFailureMessage(location) << Qt::endl;
        return false;
    }
    Fill(dm, students);
    // A server database in service has the statistics its autovacuum gathers; a
    // freshly filled one has none yet, and its plans would be a stranger's.
    if (OnServer())
        Exec(dm.Koneksi(), QStringLiteral("ANALYZE"));
    return true;
}

int Run(int students)
{
    QTemporaryDir dir;
    QTextStream out(stdout);
    TDM windowDm;
    TDM bareDm;
    TDM bareIdsDm;
    QElapsedTimer filling;
    filling.start();
    if (!Open(windowDm, NewLocation(dir, QStringLiteral("window")), students)
        || !Open(bareDm, NewLocation(dir, QStringLiteral("bare")), students)
        || !Open(bareIdsDm, NewLocation(dir, QStringLiteral("bare_ids")), students))
        return 1;
    out << (OnServer() ? "PostgreSQL" : "SQLite") << ": " << students << " students, " << students * BillsPerStudent
        << " bills (filled in " << filling.elapsed() << " ms); billing " << students / 2 << " of them" << Qt::endl;

    const qint64 window = ThroughTheWindow(windowDm);
    const qint64 bareIds = BareInserts(bareIdsDm, students, true);
    const qint64 bare = BareInserts(bareDm, students, false);
    // The filled bills are all dated 2026-07-13; the billed ones are not.
    const QString june = QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE tglBilling <> '2026-07-13'");
    const auto ratio = [window](qint64 base) {
        return QString::number(double(window) / qMax<qint64>(base, 1), 'f', 2);
    };
    out << "run through the window:        " << window << " ms (" << Count(windowDm, june) << " bills)" << Qt::endl;
    out << "bare inserts, keys from Ids:   " << bareIds << " ms (" << Count(bareIdsDm, june) << " bills), ratio "
        << ratio(bareIds) << Qt::endl;
    out << "bare inserts, keys in advance: " << bare << " ms (" << Count(bareDm, june) << " bills), ratio "
        << ratio(bare) << Qt::endl;
    out << "1,000 keys from Ids::NewId alone: " << KeysAlone(students / 2) << " ms" << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    int result = 1;
    try {
        result = Run(students);
    } catch (const std::exception &e) {
        QTextStream(stderr) << e.what() << Qt::endl;
    }
    try {
        DropServerDatabases();
    } catch (const std::exception &e) {
        QTextStream(stderr) << e.what() << Qt::endl;
    }
    return result;
}
