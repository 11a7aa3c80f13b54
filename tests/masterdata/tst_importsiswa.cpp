/*
 * Drives the student import window through a Driver over a TestWorld database and scripted
 * dialogs, and checks what reaches the database and what the user is told. Each test seeds a
 * school with AddSchool, queues a workbook path, picks a sheet and presses Import. It then reads
 * results back through the SQL helpers below and the skipped-row memo. The shared lists hold the
 * expected students, skip reasons and notes of the siswa workbooks, which carry the same rows in
 * xls, xlsx and ods. Answers and file paths must be queued in world.dialogs before the click that
 * uses them.
 */
#include "TestMasterData.h"

#include "Driver.h"
#include "MasterDataWindows.h"
#include "TestSupport.h"
#include "UImportSiswa.h"
#include "WindowRegistry.h"
#include "WorkbookFiles.h"
#include "WorkbookReader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

// The workbooks under workbooks/ were made by LibreOffice Calc from the .fods
// beside them (soffice --headless --convert-to xls|xlsx|ods); rusak.* are the
// first 3000 bytes of siswa.xls and siswa.xlsx.
namespace {

// Joins the workbook folder that the build defines as DORVANA_WORKBOOKS with a file name and a
// slash, so each test names only the file.
QString WorkbookPath(const QString &name)
{
    return QStringLiteral(DORVANA_WORKBOOKS) + QLatin1Char('/') + name;
}

// Holds the ids TestWorld hands back for the active year and for class VIII-A, so tests can
// compare them with the window's ActiveYearId and with the stored placements.
struct School
{
    // Id of the GENAP year, the one AddSchool makes active.
    QString year;
    // Id of class VIII-A, the class the first test imports into.
    QString kelas8;
};

// The active year 2026/2027 GENAP, the classes VII-A and VIII-A, and student 1001 already there.
School AddSchool(TestWorld &world)
{
    School school;
    // The inactive GANJIL year of the same name goes in first, so the window must pick the year by
    // its active flag and not by order.
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"));
    school.year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"), true);
    world.AddClass(QStringLiteral("VII-A"), 7);
    school.kelas8 = world.AddClass(QStringLiteral("VIII-A"), 8);
    // Student 1001 exists before any import. A sheet row with that number is therefore skipped as
    // already in the database, and tblsiswa starts with a count of 1.
    world.AddStudent(QStringLiteral("1001"), QStringLiteral("Lama"));
    return school;
}

// Opens a workbook through "Cari File" and shows one of its sheets.
void ShowSheet(Driver &ui, TestWorld &world, const QString &file, const QString &sheet)
{
    // The path is queued before the click because the "Cari File" dialog takes its answer from
    // this queue.
    world.dialogs.files.enqueue(file);
    ui.Click(QStringLiteral("BtnCariExcel"));
    ui.Set(QStringLiteral("CBSheet"), sheet);
    ui.Click(QStringLiteral("BtnPilih"));
}

QStringList Items(const QComboBox *combo)
{
    // Item texts in index order, so a whole combo can be compared with one list.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

QStringList ImportedStudents(TestWorld &world)
{
    // One pipe-joined line per student with flagImport, with NULLs as empty fields, ordered by
    // Noinduk; student 1001 drops out because it is not flagged. For example, a row with only a
    // number, name and birth date reads "26011|Joko||||2014-01-01||||".
    return Column(world,
                  QStringLiteral(
                      "SELECT Noinduk || '|' || Nama || '|' || COALESCE(NISN, '') || '|' || COALESCE(JenisKelamin, '')"
                      " || '|' || COALESCE(TempatLahir, '') || '|' || COALESCE(CAST(TanggalLahir AS VARCHAR(10)), '')"
                      " || '|' || COALESCE(Agama, '') || '|' || COALESCE(AlamatSiswa, '') || '|' || COALESCE(TELP, '')"
                      " || '|' || COALESCE(wali, '') FROM tblsiswa WHERE flagImport ORDER BY Noinduk"));
}

QStringList Placements(TestWorld &world)
{
    // One line per placement of an imported student: number, class id, year id, date, note, and
    // "aktif" or "-". The join on flagImport leaves out placements of students that were already
    // there.
    return Column(world, QStringLiteral(
                             "SELECT m.Noinduk || '|' || m.idkelas || '|' || m.idtahunajaran || '|' || m.tglmutasiKelas"
                             " || '|' || m.KeteranganMutasi || '|' || CASE WHEN m.flagaktif THEN 'aktif' ELSE '-' END"
                             " FROM tblmutasi m JOIN tblsiswa s ON s.Noinduk = m.Noinduk"
                             " WHERE s.flagImport ORDER BY m.Noinduk"));
}

int Count(TestWorld &world, const QString &table)
{
    // The table name is pasted into the SQL, so it is only called with fixed table names.
    return world.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Ordered by Noinduk as text, so "26A03" comes after "26011" because 'A' sorts after '1'. The grid
// shows the cell as "26a03", but it is stored in upper case.
const QStringList SiswaImported = {
    "26001|Adi Saputra|0012345678|L|Bandung|2013-05-01|Islam|Jl. Melati 1|081234567|Pak Budi",
    "26002|Bunga Lestari|0012345679|P|Garut|2014-02-03|Kristen Protestan|Jl. Mawar 2|0813-2222|Bu Sari",
    "26011|Joko||||2014-01-01||||",
    "26A03|Candra||L||||||",
};

// Row numbers count the header as row 1. Row 6, for example, repeats 26001 of row 2. There is one
// reason line per skipped row, in sheet order.
const QStringList SiswaSkipped = {
    "Baris 6: No Induk 26001 sudah ada di baris 2",
    "Baris 7: No Induk 1001 sudah ada di database",
    "Baris 8: Nama kosong",
    "Baris 9: No Induk kosong",
    "Baris 10: No Induk hanya boleh berisi angka, huruf A-Z, spasi dan tanda - . $ / + %",
    "Baris 11: TanggalLahir \"31/02/2014\" tidak bisa dibaca (tulis dd/mm/yyyy)",
    "Baris 12: Nama lebih dari 50 karakter",
    "Baris 13: JenisKelamin \"X\" bukan L atau P",
};

// A phone and a NISN the spreadsheet keeps as numbers get back the zeros it dropped.
const QStringList SiswaNotes = {
    "Baris 2, catatan: TELP 81234567 dibaca 081234567 (angka 0 di depan yang dihapus program spreadsheet "
    "dikembalikan)",
    "Baris 3, catatan: NISN 12345679 dibaca 0012345679 (angka 0 di depan yang dihapus program spreadsheet "
    "dikembalikan)",
};

// The sheet's column "Catatan" is no field of a student.
const QString SiswaUnread = QStringLiteral("confirm: Kolom tidak dibaca: Catatan (kolom K).\n"
                                           "Isi kolom itu tidak ikut diimport. Lanjutkan import?");

// The counts agree with the lists above: 4 lines in SiswaImported, 8 in SiswaSkipped and 2 in
// SiswaNotes.
const QString SiswaDone =
    QStringLiteral("message: 4 siswa diimport ke kelas VIII-A tahun ajaran 2026/2027.\n"
                   "8 baris dilewati; alasannya ada di daftar Baris yang dilewati dan catatan.\n"
                   "2 nilai dibaca lain dari yang tertulis di sel; catatannya ada di daftar yang sama.");

QString Unreadable(const QString &path)
{
    // The path appears in the message exactly as it was chosen, so it can be compared for a
    // missing file as well as a damaged one.
    return QStringLiteral("message: Tidak dapat membuka ") + path
           + QStringLiteral(".\nKemungkinan file rusak atau bukan Excel Workbook.");
}

}  // namespace

void TestMasterData::importEachFormatImportsTheSameStudents_data()
{
    QTest::addColumn<QString>("file");
    // The same students in three formats, so every reader has to give identical results.
    QTest::newRow("xls") << "siswa.xls";
    QTest::newRow("xlsx") << "siswa.xlsx";
    QTest::newRow("ods") << "siswa.ods";
}

// Header names in any letter case and order; numbers kept as numbers, a date
// cell, a "dd/mm/yyyy" text and a bare serial; empty rows in the middle and at
// the end pass unmentioned.
void TestMasterData::importEachFormatImportsTheSameStudents()
{
    QFETCH(QString, file);
    TestWorld world;
    // The ids are kept to check the active year and the placements below.
    const School school = AddSchool(world);
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));

    // The active year is shown and stored by id, even though an inactive year of the same name
    // exists.
    QCOMPARE(window.etahunajaran->text(), QStringLiteral("2026/2027"));
    QCOMPARE(window.ActiveYearId, school.year);
    QCOMPARE(Items(window.Cbkelas), (QStringList{"VII-A", "VIII-A"}));
    // With no workbook chosen there is nothing to import, and no sheet to pick.
    QVERIFY(!ui.Enabled(QStringLiteral("BtnImport")));
    QVERIFY(!ui.Enabled(QStringLiteral("CBSheet")));

    world.dialogs.files.enqueue(WorkbookPath(file));
    ui.Click(QStringLiteral("BtnCariExcel"));
    QCOMPARE(window.ECariExcel->text(), WorkbookPath(file));
    QCOMPARE(Items(window.CBSheet), (QStringList{"Data Siswa", "Lama"}));
    // No sheet is picked on its own: the user must choose one and press Pilih. Once a workbook is
    // chosen, the template button BtnExcel is off as well.
    QCOMPARE(window.CBSheet->currentIndex(), -1);
    QVERIFY(ui.Enabled(QStringLiteral("CBSheet")));
    QVERIFY(!ui.Enabled(QStringLiteral("BtnExcel")));
    QVERIFY(!ui.Enabled(QStringLiteral("BtnImport")));

    ui.Set(QStringLiteral("CBSheet"), QStringLiteral("Data Siswa"));
    ui.Click(QStringLiteral("BtnPilih"));
    // 12 counts every non-empty data row, skipped ones included: 4 imported plus 8 skipped. Empty
    // rows are not counted.
    QCOMPARE(ui.Text(QStringLiteral("Label3")), QStringLiteral("Jumlah Data : 12"));
    // The grid shows cells as written, so the lower-case "26a03" and the duplicate 26001 are still
    // visible before import.
    QCOMPARE(ui.GridColumn(1).mid(0, 4), (QStringList{"26001", "26002", "26a03", "26001"}));
    // Birth dates are shown as dd/mm/yyyy whether the cell held a date, a text or a bare serial.
    QCOMPARE(ui.GridColumn(5).mid(0, 2), (QStringList{"01/05/2013", "03/02/2014"}));
    // The vertical header carries the sheet row number, so it matches the "Baris" numbers in the
    // report. Grid row 3 is sheet row 6 because an empty row was passed over.
    QCOMPARE(window.DBGExcelSiswa->model()->headerData(3, Qt::Vertical).toInt(), 6);
    QVERIFY(ui.Enabled(QStringLiteral("BtnImport")));

    // Told of the column it will not read, the user may stop before anything is written.
    ui.Set(QStringLiteral("Cbkelas"), QStringLiteral("VIII-A"));
    // A false answer to the unread-column question cancels the import: nothing is stored and
    // Import stays enabled.
    world.dialogs.answers.enqueue(false);
    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{SiswaUnread});
    QVERIFY(ImportedStudents(world).isEmpty());
    QVERIFY(ui.Enabled(QStringLiteral("BtnImport")));

    // The shown list is cleared so the check below sees only this second run. No false answer is
    // queued this time, and the import goes through.
    world.dialogs.shown.clear();
    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{SiswaUnread, SiswaDone}));
    QCOMPARE(ImportedStudents(world), SiswaImported);
    // The expected tail of every placement: class VIII-A, the active year, date 2026-12-12, note
    // "Siswa Baru", and active.
    const QString placed =
        QLatin1Char('|') + school.kelas8 + QLatin1Char('|') + school.year + "|2026-12-12|Siswa Baru|aktif";
    QCOMPARE(Placements(world), (QStringList{"26001" + placed, "26002" + placed, "26011" + placed, "26A03" + placed}));
    // The existing student 1001 is still there once and was not marked as imported.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsiswa WHERE Noinduk='1001' AND NOT flagImport"))
                 .toInt(),
             1);

    // The memo lists the skip reasons first, then the notes about values read differently from the
    // cell.
    QCOMPARE(window.MemoLewati->toPlainText().split(QLatin1Char('\n')), SiswaSkipped + SiswaNotes);
    QVERIFY(window.GBLewati->isVisible());
    // A successful run leaves the progress bar full and Import disabled.
    QCOMPARE(window.ProgressImport->value(), window.ProgressImport->maximum());
    QVERIFY(!ui.Enabled(QStringLiteral("BtnImport")));
}

void TestMasterData::importReadsTheSheetAsItShows_data()
{
    // Both zero notes belong to row 2, NISN before TELP, matching the field order of the template
    // headers.
    const QString zeroNotes = QStringLiteral(
        "Baris 2, catatan: NISN 12345678 dibaca 0012345678 (angka 0 di depan yang dihapus program spreadsheet "
        "dikembalikan)\n"
        "Baris 2, catatan: TELP 81234567890 dibaca 081234567890 (angka 0 di depan yang dihapus program spreadsheet "
        "dikembalikan)");
    // Formula results are stored as the sheet shows them, such as the proper-cased name and the
    // trimmed address.
    const QStringList students = {
        "27001|Siti Aminah|0012345678|P|Bogor|2013-03-15|Islam|Jl. Kenanga 5|081234567890|Pak Umar",
        "27002|Nama Dua Puluh||L|Depok|2014-02-03|Islam|Jl. Anggrek 07|0811-222|Bu Rina",
        "27003|Budi|9876543210|L||2013-03-15||||",
        "27004|Tono||L||2013-03-12||||",
    };
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("done");
    const QString allDone =
        QStringLiteral("message: 4 siswa diimport ke kelas VII-A tahun ajaran 2026/2027.\n"
                       "2 nilai dibaca lain dari yang tertulis di sel; catatannya ada di daftar yang sama.");
    QTest::newRow("xlsx") << "label-headers.xlsx" << QStringList{"Siti Aminah", "Nama Dua Puluh", "Budi", "Tono"}
                          << students << zeroNotes << allDone;
    QTest::newRow("ods") << "label-headers.ods" << QStringList{"Siti Aminah", "Nama Dua Puluh", "Budi", "Tono"}
                         << students << zeroNotes << allDone;
    // LibreOffice keeps no text result of a formula in an .xls: those cells read as
    // empty, which is said, and the row without a name is skipped.
    QTest::newRow("xls")
        << "label-headers.xls" << QStringList{"Siti Aminah", "", "Budi", "Tono"}
        << QStringList{students.at(0), students.at(2), students.at(3)}
        << "Baris 3: Nama kosong; Nama berisi rumus yang disimpan tanpa hasilnya, dibaca kosong; "
           "TempatLahir berisi rumus yang disimpan tanpa hasilnya, dibaca kosong; AlamatSiswa berisi "
           "rumus yang disimpan tanpa hasilnya, dibaca kosong; JenisKelamin berisi rumus yang disimpan "
           "tanpa hasilnya, dibaca kosong\n"
               + zeroNotes
        << "message: 3 siswa diimport ke kelas VII-A tahun ajaran 2026/2027.\n"
           "1 baris dilewati; alasannya ada di daftar Baris yang dilewati dan catatan.\n"
           "2 nilai dibaca lain dari yang tertulis di sel; catatannya ada di daftar yang sama.";
}

// A sheet as a school types it in LibreOffice: headed with the student window's
// labels, a NISN and a mobile number that became numbers, formulas (PROPER,
// UPPER, TRIM, DATE, TEXT) saved with their results, a date typed as a text and
// one as a bare serial, and a column that is no field of a student.
void TestMasterData::importReadsTheSheetAsItShows()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QStringList, stored);
    QFETCH(QString, report);
    QFETCH(QString, done);
    TestWorld world;
    AddSchool(world);
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));
    // The sheet here is headed with window labels rather than field names; being shown raises no
    // dialog.
    ShowSheet(ui, world, WorkbookPath(file), QStringLiteral("Data Siswa"));
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(ui.GridColumn(1), names);
    // Dates from formulas, from text and from a serial all come out as the same dd/mm/yyyy.
    QCOMPARE(ui.GridColumn(5), (QStringList{"15/03/2013", "03/02/2014", "15/03/2013", "12/03/2013"}));

    ui.Click(QStringLiteral("BtnImport"));
    // Column K, "Kelas", is no student field, so the import first asks about it. Nothing is queued
    // to refuse, and the import proceeds.
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{"confirm: Kolom tidak dibaca: Kelas (kolom K).\n"
                                                         "Isi kolom itu tidak ikut diimport. Lanjutkan import?",
                                                         done}));
    QCOMPARE(ImportedStudents(world), stored);
    QCOMPARE(window.MemoLewati->toPlainText(), report);
}

// An .xlsx of another writer: texts inline, an empty shared text between two
// others, a formula with its saved result and one saved without, and a stray
// value in the sheet's last cell.
void TestMasterData::importStoresWhatAnotherWriterSaved()
{
    TestWorld world;
    AddSchool(world);
    // The workbook is written into the test's own folder, so the XML below is all it holds.
    const QString path = world.FolderPath() + QStringLiteral("/lain.xlsx");
    // Shared strings are 0 "NISN", 1 empty and 2 "0812-1", so C1 is the NISN header, C2 is the
    // empty one and D2 reads "0812-1". B1 splits "Nama" into two runs, B3 has a formula with a
    // saved result, and D3 has one without. The lone cell XFD1048576 makes both an unread column
    // and a row with neither number nor name.
    WriteZip(path,
             XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>No Induk</t></is></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><r><t>Na</t></r><r><t>ma</t></r></is></c>"
                       "<c r=\"C1\" t=\"s\"><v>0</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>Telp / HP</t></is></c></row>"
                       "<row r=\"2\"><c r=\"A2\"><v>28001</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>Dedi</t></is></c>"
                       "<c r=\"C2\" t=\"s\"><v>1</v></c><c r=\"D2\" t=\"s\"><v>2</v></c></row>"
                       "<row r=\"3\"><c r=\"A3\"><v>28002</v></c>"
                       "<c r=\"B3\" t=\"str\"><f>PROPER(\"eka\")</f><v>Eka</v></c>"
                       "<c r=\"C3\" t=\"inlineStr\"><is><t>0099887766</t></is></c><c r=\"D3\"><f>A1</f></c></row>"
                       "<row r=\"1048576\"><c r=\"XFD1048576\"><v>3</v></c></row>",
                       "<si><t>NISN</t></si><si><t/></si><si><t>0812-1</t></si>"));
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));
    world.dialogs.files.enqueue(path);
    ui.Click(QStringLiteral("BtnCariExcel"));
    ui.Set(QStringLiteral("CBSheet"), QStringLiteral("Data"));
    ui.Click(QStringLiteral("BtnPilih"));
    // 3 rows: 2, 3 and the stray row 1048576.
    QCOMPARE(ui.Text(QStringLiteral("Label3")), QStringLiteral("Jumlah Data : 3"));

    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             (QStringList{"confirm: Kolom tidak dibaca: kolom XFD (tanpa judul).\n"
                          "Isi kolom itu tidak ikut diimport. Lanjutkan import?",
                          "message: 2 siswa diimport ke kelas VII-A tahun ajaran 2026/2027.\n"
                          "1 baris dilewati; alasannya ada di daftar Baris yang dilewati dan catatan.\n"
                          "1 nilai dibaca lain dari yang tertulis di sel; catatannya ada di daftar yang sama."}));
    // The empty shared text leaves 28001 without a NISN. The "Telp / HP" header maps to TELP, and
    // the unsaved formula in D3 leaves it empty for 28002.
    QCOMPARE(ImportedStudents(world), (QStringList{"28001|Dedi|||||||0812-1|", "28002|Eka|0099887766|||||||"}));
    QCOMPARE(window.MemoLewati->toPlainText().split(QLatin1Char('\n')),
             (QStringList{"Baris 1048576: No Induk kosong; Nama kosong",
                          "Baris 3, catatan: TELP berisi rumus yang disimpan tanpa hasilnya, dibaca kosong"}));
}

// The 1904 date system counts serials from 1904-01-01: a date cell and a bare
// serial both land on the day the spreadsheet shows.
void TestMasterData::importReadsDatesOfBothSystems_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDate>("origin");
    QTest::newRow("xlsx 1904") << "siswa-1904.xlsx" << QDate(1904, 1, 1);
    QTest::newRow("xls 1904") << "siswa-1904.xls" << QDate(1904, 1, 1);
    QTest::newRow("ods 1904") << "siswa-1904.ods" << QDate(1904, 1, 1);
    QTest::newRow("xlsx 1900") << "siswa.xlsx" << QDate(1899, 12, 30);
    QTest::newRow("xls 1900") << "siswa.xls" << QDate(1899, 12, 30);
    QTest::newRow("ods 1900") << "siswa.ods" << QDate(1899, 12, 30);
}

void TestMasterData::importReadsDatesOfBothSystems()
{
    QFETCH(QString, file);
    QFETCH(QDate, origin);
    // SerialOrigin is the date that serial 0 stands for: 1904-01-01 in the 1904 system and
    // 1899-12-30 in the 1900 system. A serial n is read as origin plus n days.
    QCOMPARE(Workbook(WorkbookPath(file)).SerialOrigin(), origin);
    // The 1900 workbooks go through the window in the other tests, so here only their origin is
    // checked.
    if (!file.contains(QLatin1String("1904")))
        return;

    TestWorld world;
    AddSchool(world);
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));
    ShowSheet(ui, world, WorkbookPath(file), QStringLiteral("Siswa 1904"));
    // Both a date cell and a bare serial land on the day the spreadsheet shows.
    QCOMPARE(ui.GridColumn(2), (QStringList{"01/05/2013", "02/01/2014"}));
    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(ImportedStudents(world), (QStringList{"27001|Kiki||||2013-05-01||||", "27002|Lusi||||2014-01-02||||"}));
}

// The sheet is shown, so that the user sees what it holds, but nothing can be imported from it.
void TestMasterData::importRefusesASheetWithoutTheRequiredColumns()
{
    TestWorld world;
    AddSchool(world);
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));

    // Sheet "Lama" has neither Noinduk nor Nama in its first row. It is still loaded into the
    // grid, but the window refuses it.
    ShowSheet(ui, world, WorkbookPath(QStringLiteral("siswa.xlsx")), QStringLiteral("Lama"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{"message: Sheet Lama tidak bisa diimport: kolom Noinduk, Nama tidak ada di baris pertama.\n"
                         "Kolom Noinduk dan Nama wajib ada; lihat Template Excel."});
    QCOMPARE(ui.GridColumn(1), QStringList{"Lina"});
    QVERIFY(!ui.Enabled(QStringLiteral("BtnImport")));
    // Clicking the disabled button writes nothing: tblsiswa keeps only student 1001 and tblmutasi
    // stays empty.
    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(Count(world, QStringLiteral("tblsiswa")), 1);
    QCOMPARE(Count(world, QStringLiteral("tblmutasi")), 0);

    // Another sheet of the same workbook can still be chosen.
    world.dialogs.shown.clear();
    // After a refused sheet, the same workbook's good sheet loads without a message.
    ui.Set(QStringLiteral("CBSheet"), QStringLiteral("Data Siswa"));
    ui.Click(QStringLiteral("BtnPilih"));
    QVERIFY(world.dialogs.shown.isEmpty());
    QVERIFY(ui.Enabled(QStringLiteral("BtnImport")));
}

void TestMasterData::importFailureLeavesNothingImported_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("noInduk");
    QTest::addColumn<QString>("row");
    // Each fault is placed at a different point of the import. The placement of 26002 on sheet row
    // 3 fails after its student row went in. The student row of 26011 on sheet row 14 fails after
    // earlier students and placements were stored.
    QTest::newRow("placement refused") << "tblmutasi"
                                       << "26002"
                                       << "3";
    QTest::newRow("student refused") << "tblsiswa"
                                     << "26011"
                                     << "14";
}

// A row the database refuses half-way undoes the rows before it; once the cause
// is gone, Import can be pressed again.
void TestMasterData::importFailureLeavesNothingImported()
{
    QFETCH(QString, table);
    QFETCH(QString, noInduk);
    QFETCH(QString, row);
    TestWorld world;
    AddSchool(world);
    // Makes the database refuse inserts into the given table whose new Noinduk equals the one
    // under test.
    world.InjectFault(QStringLiteral("import_refused"), table, QStringLiteral("INSERT"),
                      QStringLiteral("NEW.Noinduk = '") + noInduk + QLatin1Char('\''));
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));
    ShowSheet(ui, world, WorkbookPath(QStringLiteral("siswa.ods")), QStringLiteral("Data Siswa"));

    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             (QStringList{SiswaUnread,
                          QStringLiteral("message: Import gagal: database menolak baris %1 (No Induk %2).\n"
                                         "Tidak ada data siswa yang diimport.")
                              .arg(row, noInduk)}));
    // Nothing of the failed run remains: the counts are back to 1 and 0, the progress bar is at 0
    // and the report is hidden.
    QCOMPARE(Count(world, QStringLiteral("tblsiswa")), 1);
    QCOMPARE(Count(world, QStringLiteral("tblmutasi")), 0);
    QCOMPARE(window.ProgressImport->value(), 0);
    QVERIFY(!window.GBLewati->isVisible());

    // Once the fault is removed, the same sheet imports in full: 4 students and 4 placements.
    world.RemoveFault(QStringLiteral("import_refused"), table);
    world.dialogs.shown.clear();
    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(ImportedStudents(world).size(), 4);
    QCOMPARE(Count(world, QStringLiteral("tblmutasi")), 4);
}

// The list of skipped rows goes into a text file of the user's choice.
void TestMasterData::importSavesTheSkippedRows()
{
    TestWorld world;
    AddSchool(world);
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));
    ShowSheet(ui, world, WorkbookPath(QStringLiteral("siswa.xls")), QStringLiteral("Data Siswa"));
    ui.Click(QStringLiteral("BtnImport"));

    const QString path = world.FolderPath() + QStringLiteral("/dilewati.txt");
    world.dialogs.shown.clear();
    world.dialogs.files.enqueue(path);
    ui.Click(QStringLiteral("BtnSimpanDaftar"));
    // The suggested file sits beside the workbook, named after it with " - baris dilewati.txt".
    QCOMPARE(world.dialogs.lastFolder, WorkbookPath(QStringLiteral("siswa - baris dilewati.txt")));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Daftar baris yang dilewati sudah disimpan."});
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'));
    // The file opens with the workbook and sheet, then the class and year, then a blank line. The
    // reasons and notes follow in the same order as in the memo.
    QCOMPARE(lines.mid(0, 3),
             (QStringList{"Import Data Siswa dari " + WorkbookPath(QStringLiteral("siswa.xls")) + ", sheet Data Siswa",
                          "Kelas VII-A, tahun ajaran 2026/2027", ""}));
    QCOMPARE(lines.mid(3, SiswaSkipped.size() + SiswaNotes.size()), SiswaSkipped + SiswaNotes);

    // A file that cannot be written is said so.
    world.dialogs.shown.clear();
    // A path inside folders that do not exist cannot be written, and the message names the full
    // path.
    world.dialogs.files.enqueue(world.FolderPath() + QStringLiteral("/tidak/ada/dilewati.txt"));
    ui.Click(QStringLiteral("BtnSimpanDaftar"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{"message: Daftar tidak bisa disimpan ke " + world.FolderPath() + "/tidak/ada/dilewati.txt."});
}

void TestMasterData::importUnreadableFileKeepsTheSheetList_data()
{
    QTest::addColumn<QString>("file");
    // The rusak files are cut off after their first 3000 bytes; a .fods is not one of the accepted
    // formats, and the last path does not exist.
    QTest::newRow("damaged xls") << WorkbookPath(QStringLiteral("rusak.xls"));
    QTest::newRow("damaged xlsx") << WorkbookPath(QStringLiteral("rusak.xlsx"));
    QTest::newRow("a fods is no workbook of ours") << WorkbookPath(QStringLiteral("siswa.fods"));
    QTest::newRow("no such file") << WorkbookPath(QStringLiteral("tidak-ada.xls"));
}

// The path shown stays that of the workbook listed; another good workbook replaces the list.
void TestMasterData::importUnreadableFileKeepsTheSheetList()
{
    QFETCH(QString, file);
    TestWorld world;
    AddSchool(world);
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));
    ShowSheet(ui, world, WorkbookPath(QStringLiteral("siswa.xlsx")), QStringLiteral("Data Siswa"));

    world.dialogs.files.enqueue(file);
    ui.Click(QStringLiteral("BtnCariExcel"));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{Unreadable(file)});
    // The failed choice leaves the earlier workbook's path, sheet list and loaded grid untouched,
    // so Import stays enabled.
    QCOMPARE(window.ECariExcel->text(), WorkbookPath(QStringLiteral("siswa.xlsx")));
    QCOMPARE(Items(window.CBSheet), (QStringList{"Data Siswa", "Lama"}));
    QCOMPARE(ui.Text(QStringLiteral("Label3")), QStringLiteral("Jumlah Data : 12"));
    QVERIFY(ui.Enabled(QStringLiteral("BtnImport")));

    world.dialogs.files.enqueue(WorkbookPath(QStringLiteral("siswa-1904.xls")));
    ui.Click(QStringLiteral("BtnCariExcel"));
    // A readable workbook replaces the list. No sheet is picked yet, so the grid is empty and
    // Import is off.
    QCOMPARE(Items(window.CBSheet), QStringList{"Siswa 1904"});
    QCOMPARE(ui.GridColumn(0), QStringList());
    QVERIFY(!ui.Enabled(QStringLiteral("BtnImport")));
}

// The template is made afresh and opened. Its first sheet holds only the headers,
// the example sits on a sheet of its own; read back by the import itself, every
// header finds its field, and the example, pasted among a school's rows, is not
// taken for a student.
void TestMasterData::importTemplateReadsBack()
{
    TestWorld world;
    AddSchool(world);
    TFrmImportSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("DBGExcelSiswa"));

    // The template is made and handed to the dialogs to open. openedDocuments records the path,
    // and no message is shown when it opens.
    ui.Click(QStringLiteral("BtnExcel"));
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(world.dialogs.openedDocuments.size(), 1);
    const QString path = world.dialogs.openedDocuments.first();
    QVERIFY(path.endsWith(QLatin1String(".xlsx")));
    const Workbook book(path);
    QCOMPARE(book.SheetNames(), (QStringList{"Data Siswa", "Contoh"}));
    const WorkbookSheet sheet = book.ReadSheet(0);
    // The first sheet holds exactly one row, the headers, so a school's rows can go right beneath
    // them.
    QCOMPARE(sheet.RowCount(), 1);
    QStringList headers;
    for (const int column : sheet.Columns())
        headers.append(sheet.Cell(0, column).toString());
    // Each header is a field name in the order of the columns, which is what lets the import find
    // every field again.
    QCOMPARE(headers, (QStringList{"Noinduk", "Nama", "NISN", "JenisKelamin", "TempatLahir", "TanggalLahir", "Agama",
                                   "AlamatSiswa", "TELP", "wali"}));

    ShowSheet(ui, world, path, QStringLiteral("Data Siswa"));
    // A sheet with only headers is refused with its own message instead of showing an empty grid.
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{"message: Sheet Data Siswa belum berisi data siswa di bawah baris judul."});
    QVERIFY(!ui.Enabled(QStringLiteral("BtnImport")));

    world.dialogs.shown.clear();
    ui.Set(QStringLiteral("CBSheet"), QStringLiteral("Contoh"));
    ui.Click(QStringLiteral("BtnPilih"));
    QVERIFY(world.dialogs.shown.isEmpty());
    QStringList example;
    for (int c = 0; c < 10; ++c)
        example.append(ui.GridColumn(c).value(0));
    QCOMPARE(example, (QStringList{"26001", "Ahmad Fauzi", "0123456789", "L", "Bandung", "01/05/2013", "Islam",
                                   "Jl. Merdeka No. 1", "081234567890", "Budi Santoso"}));
    // The example row has valid values, yet it is recognised as the template's example and
    // skipped, so 0 students are imported.
    ui.Click(QStringLiteral("BtnImport"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{"message: 0 siswa diimport ke kelas VII-A tahun ajaran 2026/2027.\n"
                         "1 baris dilewati; alasannya ada di daftar Baris yang dilewati dan catatan."});
    QCOMPARE(window.MemoLewati->toPlainText(), QStringLiteral("Baris 2: baris contoh dari Template Excel"));
    QVERIFY(ImportedStudents(world).isEmpty());

    // Once a workbook is chosen the template stays closed; and where no program opens it, the user learns where it is.
    QVERIFY(!ui.Enabled(QStringLiteral("BtnExcel")));
    TFrmImportSiswa second;
    ShowActive(&second);
    world.dialogs.shown.clear();
    // This simulates a system with no program for .xlsx. The message gives the path with native
    // separators, so the user can find the file.
    world.dialogs.documentOpens = false;
    Driver(&second, world.dialogs).Click(QStringLiteral("BtnExcel"));
    QCOMPARE(world.dialogs.LastText(), "Template Excel sudah dibuat di " + QDir::toNativeSeparators(path)
                                           + ", tetapi tidak ada program yang bisa membukanya.");
}

void TestMasterData::importStartRefusals_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("kelas");
    QTest::newRow("no active year") << false << true;
    QTest::newRow("no class") << true << false;
}

// The main window opens it modally; without a class or an active year it says so and closes.
void TestMasterData::importStartRefusals()
{
    QFETCH(bool, active);
    QFETCH(bool, kelas);
    TestWorld world;
    // The year is added either active or inactive, and the class only when asked, so each data row
    // misses exactly one precondition.
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), active);
    if (kelas)
        world.AddClass(QStringLiteral("VII-A"), 7);
    RegisterMasterDataWindows();
    // The window is built through the registry, as the main window would build it.
    const std::unique_ptr<QDialog> window(CreateWindow(44, nullptr));
    QCOMPARE(QString::fromLatin1(window->metaObject()->className()), QStringLiteral("TFrmImportSiswa"));
    bool stuck = false;
    // If the window does not close on its own within 5 seconds, the timer rejects it and sets
    // stuck. The test then fails instead of hanging in exec.
    QTimer::singleShot(5000, window.get(), [&] {
        stuck = true;
        window->done(QDialog::Rejected);
    });
    window->exec();
    QVERIFY(!stuck);
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{"message: Data Kelas atau Tahun ajaran kosong atau tahun ajaran belum diaktifkan !"});
}
