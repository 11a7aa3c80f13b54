// What importing a workbook of new students costs through the import window
// (reading the workbook, then "Import": the checks and, per row, the student and
// its placement with a fresh key) against the bare inserts of the same rows in
// one transaction, once with keys from Ids::NewId, which after a burst of a
// second's worth hands out one key per millisecond, and once with keys made up
// in advance. The window runs a second time on a clock that stands still, where
// waiting for a key moves the clock instead, to show its own work apart from the
// pace of the keys. Run by hand:
//   import-bench [STUDENTS]   (default 5,000 rows)

#include "Clock.h"
#include "Dialogs.h"
#include "Ids.h"
#include "Schema.h"
#include "UDM.h"
#include "UImportSiswa.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <xlsxwriter.h>

namespace {

const QString YearId = QStringLiteral("10000000000000001");
const QString ClassId = QStringLiteral("20000000000000001");

struct Row
{
    QString noInduk;
    QString nama;
    QString nisn;
    QString jenisKelamin;
    QDate tanggalLahir;
};

Row StudentRow(int i)
{
    return {QString::number(30000 + i), QStringLiteral("Siswa Nomor %1").arg(i + 1),
            QStringLiteral("00%1").arg(70000000 + i), i % 2 ? QStringLiteral("L") : QStringLiteral("P"),
            QDate(2012, 1, 1).addDays(i % 1500)};
}

// No Induk as numbers and birth dates as date cells, as a school's own sheet would have them.
bool WriteWorkbook(const QString &path, int students)
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Data Siswa");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    const char *headers[] = {"Noinduk",      "Nama",  "NISN",        "JenisKelamin", "TempatLahir",
                             "TanggalLahir", "Agama", "AlamatSiswa", "TELP",         "wali"};
    for (lxw_col_t c = 0; c < 10; ++c)
        worksheet_write_string(sheet, 0, c, headers[c], nullptr);
    for (int i = 0; i < students; ++i) {
        const Row row = StudentRow(i);
        const lxw_row_t r = lxw_row_t(i + 1);
        lxw_datetime born = {row.tanggalLahir.year(), row.tanggalLahir.month(), row.tanggalLahir.day(), 0, 0, 0};
        worksheet_write_number(sheet, r, 0, row.noInduk.toDouble(), nullptr);
        worksheet_write_string(sheet, r, 1, row.nama.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 2, row.nisn.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 3, row.jenisKelamin.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 4, "Bandung", nullptr);
        worksheet_write_datetime(sheet, r, 5, &born, date);
        worksheet_write_string(sheet, r, 6, "Islam", nullptr);
        worksheet_write_string(sheet, r, 7, "Jl. Merdeka No. 1", nullptr);
        worksheet_write_string(sheet, r, 8, "081234567890", nullptr);
        worksheet_write_string(sheet, r, 9, "Budi Santoso", nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

void Exec(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

bool Open(TDM &dm, const QString &path)
{
    Schema::CreateDatabase(path, {QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("Admin")});
    if (!dm.ConnectDatabase(path)) {
        QTextStream(stderr) << dm.ConnectionFailureMessage(path) << Qt::endl;
        return false;
    }
    QSqlQuery query(dm.Koneksi());
    query.prepare(QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Aktif)"
                                 " VALUES (?, '2026/2027', 'GANJIL', 1)"));
    Exec(query, {YearId});
    query.prepare(QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas) VALUES (?, 7, 'VII-A')"));
    Exec(query, {ClassId});
    return true;
}

int Count(TDM &dm, const QString &table)
{
    QSqlQuery query(dm.Koneksi());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        throw DatabaseError(query.lastError().text());
    return query.value(0).toInt();
}

// Picks the workbook and lets every message pass.
class BenchDialogs : public Dialogs
{
public:
    explicit BenchDialogs(QString workbook) : workbook_(std::move(workbook)) { }
    void Message(const QString &text) override { last = text; }
    void Information(const QString &text) override { last = text; }
    void Warning(const QString &text) override { last = text; }
    void Error(const QString &text) override { last = text; }
    bool Confirm(const QString &) override { return true; }
    QString OpenFile(const QString &, const QString &, const QString &) override { return workbook_; }
    QString SaveFile(const QString &, const QString &, const QString &) override { return {}; }
    bool OpenDocument(const QString &) override { return false; }
    void ShowReport(const PreparedReport &) override { }

    QString last;

private:
    QString workbook_;
};

struct WindowTimes
{
    qint64 read = 0;
    qint64 import = 0;
};

// "Cari File" and "Pilih", then "Import", as a user imports the workbook into VII-A.
WindowTimes ThroughTheWindow(TDM &dm, const QString &workbook)
{
    BenchDialogs answers(workbook);
    Dialogs::Install(&answers);
    DM = &dm;
    TFrmImportSiswa window;
    window.show();
    WindowTimes times;
    QElapsedTimer clock;
    clock.start();
    window.BtnCariExcel->click();
    window.CBSheet->setCurrentIndex(0);
    window.BtnPilih->click();
    times.read = clock.restart();
    window.BtnImport->click();
    times.import = clock.elapsed();
    QTextStream(stdout) << "  last message: " << answers.last << Qt::endl;
    window.hide();
    Dialogs::Install(nullptr);
    return times;
}

QString Key(int number)
{
    return QStringLiteral("4%1").arg(number, 16, 10, QLatin1Char('0'));
}

qint64 BareInserts(TDM &dm, int students, bool keysFromIds)
{
    QSqlDatabase db = dm.Koneksi();
    QElapsedTimer clock;
    clock.start();
    TransactionGuard transaction(db);
    QSqlQuery student(db);
    student.prepare(QStringLiteral("INSERT INTO tblsiswa (Noinduk, NISN, Nama, JenisKelamin, TempatLahir, TanggalLahir,"
                                   " Agama, AlamatSiswa, TELP, wali, flagImport, FlagNonAktif)"
                                   " VALUES (?, ?, ?, ?, 'Bandung', ?, 'Islam', 'Jl. Merdeka No. 1', '081234567890',"
                                   " 'Budi Santoso', 1, 0)"));
    QSqlQuery placement(db);
    placement.prepare(QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas,"
                                     " KeteranganMutasi, flagaktif) VALUES (?, ?, ?, ?, ?, 'Siswa Baru', 1)"));
    const QDate today = QDate::currentDate();
    for (int i = 0; i < students; ++i) {
        const Row row = StudentRow(i);
        Exec(student, {row.noInduk, row.nisn, row.nama, row.jenisKelamin, row.tanggalLahir});
        Exec(placement, {keysFromIds ? Ids::NewId() : Key(i), row.noInduk, ClassId, YearId, today});
    }
    transaction.Commit();
    return clock.elapsed();
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int students = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir dir;
    QTextStream out(stdout);

    const QString workbook = dir.filePath(QStringLiteral("siswa.xlsx"));
    TDM windowDm;
    TDM bareDm;
    TDM bareIdsDm;
    TDM stillDm;
    if (!WriteWorkbook(workbook, students) || !Open(windowDm, dir.filePath(QStringLiteral("window.db")))
        || !Open(bareDm, dir.filePath(QStringLiteral("bare.db")))
        || !Open(bareIdsDm, dir.filePath(QStringLiteral("bare-ids.db")))
        || !Open(stillDm, dir.filePath(QStringLiteral("still.db"))))
        return 1;
    out << students << " students in " << QFile(workbook).size() / 1024 << " KB of .xlsx" << Qt::endl;

    // Each run on the real clock starts with the key generator back at it. The still
    // clock runs last: its keys run on from the last real one, far ahead of the clock.
    const WindowTimes window = ThroughTheWindow(windowDm, workbook);
    QThread::msleep(1200);
    const qint64 bareIds = BareInserts(bareIdsDm, students, true);
    const qint64 bare = BareInserts(bareDm, students, false);
    FixedClock still(QDateTime::currentDateTime());
    Clock::Install(&still);
    const WindowTimes windowStill = ThroughTheWindow(stillDm, workbook);
    Clock::Install(nullptr);
    const auto rows = [](TDM &dm) {
        return QStringLiteral("%1 students, %2 placements")
            .arg(Count(dm, QStringLiteral("tblsiswa")))
            .arg(Count(dm, QStringLiteral("tblmutasi")));
    };
    const auto ratio = [](qint64 ms, qint64 base) {
        return QString::number(double(ms) / qMax<qint64>(base, 1), 'f', 2);
    };
    out << "reading and showing the sheet:  " << window.read << " ms" << Qt::endl;
    out << "import through the window:      " << window.import << " ms (" << rows(windowDm) << ")" << Qt::endl;
    out << "the same, key waits left out:   " << windowStill.import << " ms (" << rows(stillDm) << ")" << Qt::endl;
    out << "bare inserts, keys from Ids:    " << bareIds << " ms (" << rows(bareIdsDm) << "), ratio "
        << ratio(window.import, bareIds) << ", with the reading " << ratio(window.read + window.import, bareIds)
        << Qt::endl;
    out << "bare inserts, keys in advance:  " << bare << " ms (" << rows(bareDm) << "), ratio "
        << ratio(window.import, bare) << "; without the key waits " << ratio(windowStill.import, bare) << Qt::endl;
    return 0;
}
