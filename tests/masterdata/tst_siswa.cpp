/*
 * Drives TFrmSiswa, the student window. It lists the students placed through tblmutasi in the
 * chosen class during the active year, adds and edits tblsiswa rows with their photos, deletes
 * them with their placements, and prints student cards through TDMReport. AddStudents builds one
 * shared scene, and the Students struct hands its generated ids to the tests, which compare them
 * with the window's SelectedClassId, ActiveYearId and SelectedMutasiId. Each test shows the
 * window, runs Driver steps against the grid named grData, and compares the recorded dialogs,
 * fields, focus, the rows read back by SQL and, at times, the DM->ASiswa dataset.
 */
#include "TestMasterData.h"

#include "Driver.h"
#include "PictureFiles.h"
#include "Pictures.h"
#include "TestSupport.h"
#include "UDMReport.h"
#include "USiswa.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

// Holds the ids returned by AddYear, AddClass and AddPlacement for comparison with the window's
// selections and stored rows, plus the exact photo bytes stored for Budi.
struct Students
{
    QString ganjil;
    QString genap;
    QString kelas7;
    QString kelas8;
    QString adiPlacement;
    QString budiPlacement;
    QByteArray budiPhoto;
};

// The active year is 2026/2027 GENAP. In VII-A: Adi on the GENAP row; Budi,
// promoted onto the GANJIL row of the same year, with telephone, guardian and
// photo; Citra, whose placement is no longer active; Dedi, placed in the year
// before. Eka is in VIII-A.
Students AddStudents(TestWorld &world)
{
    Students s;
    // Only GENAP is active; GANJIL of the same year and the earlier year stay inactive.
    s.ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"));
    s.genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"), true);
    const QString before = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GENAP"));
    s.kelas8 = world.AddClass(QStringLiteral("VIII-A"), 8);
    s.kelas7 = world.AddClass(QStringLiteral("VII-A"), 7);
    world.AddStudent(QStringLiteral("1002"), QStringLiteral("Budi"));
    s.budiPlacement = world.AddPlacement(QStringLiteral("1002"), s.kelas7, s.ganjil);
    world.AddStudent(QStringLiteral("1001"), QStringLiteral("Adi"));
    s.adiPlacement = world.AddPlacement(QStringLiteral("1001"), s.kelas7, s.genap);
    world.AddStudent(QStringLiteral("1003"), QStringLiteral("Citra"), QStringLiteral("P"));
    // Citra's placement is created and then marked inactive; the id returned by AddPlacement is
    // the second query parameter.
    world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif=? WHERE idmutasi=?"),
               {false, world.AddPlacement(QStringLiteral("1003"), s.kelas7, s.genap)});
    world.AddStudent(QStringLiteral("1004"), QStringLiteral("Dedi"));
    world.AddPlacement(QStringLiteral("1004"), s.kelas7, before);
    world.AddStudent(QStringLiteral("1005"), QStringLiteral("Eka"), QStringLiteral("P"));
    world.AddPlacement(QStringLiteral("1005"), s.kelas8, s.genap);
    // Budi's photo is a blue picture encoded as JPEG; the bytes are kept so later checks can prove
    // an edit left them untouched.
    s.budiPhoto = Encoded(Picture(Qt::blue), "JPG");
    world.Exec(QStringLiteral("UPDATE tblsiswa SET TELP='0812', wali='Bu Sari', Agama='Kristen Protestan',"
                              " AlamatSiswa='Jl. Melati 2', Foto=? WHERE Noinduk='1002'"),
               {s.budiPhoto});
    return s;
}

// Ordered as text, so a lower-case number such as x-9 comes after the digits.
QStringList StoredStudents(TestWorld &world)
{
    return Column(world, QStringLiteral("SELECT Noinduk FROM tblsiswa ORDER BY Noinduk"));
}

QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// A pick step chooses the grid row whose No Induk, name and NISN columns match these values.
const QString Budi = QStringLiteral("pick 1002|Budi|001002");
const QString Adi = QStringLiteral("pick 1001|Adi|001001");
const QString Saved = QStringLiteral("message: Data Sudah Disimpan!");
const QString Changed = QStringLiteral("message: Data Sudah Diubah !");

}  // namespace

void TestMasterData::siswaListsTheActiveYearsStudents()
{
    TestWorld world;
    const Students s = AddStudents(world);
    TFrmSiswa window;
    ShowActive(&window);
    // The third argument names the student grid that steps such as pick and row act on.
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    QCOMPARE(window.etahunajaran->text(), QStringLiteral("2026/2027"));
    QCOMPARE(window.ActiveYearId, s.genap);
    QCOMPARE(Items(window.Cbkelas), (QStringList{"VII-A", "VIII-A"}));
    // The first class in the combo, VII-A, is selected on opening, and the entry controls show
    // their defaults: P, Islam, the default date and the single-card choice.
    QCOMPARE(window.SelectedClassId, s.kelas7);
    QCOMPARE(window.CBJenisKelamin->currentText(), QStringLiteral("P"));
    QCOMPARE(window.CbAgama->currentText(), QStringLiteral("Islam"));
    QCOMPARE(window.Dtptgl->date(), QDate(2026, 12, 12));
    QVERIFY(window.RBsatu->isChecked());

    // Budi's placement is on the GANJIL row: the year is the active one all the same.
    QCOMPARE(ui.GridColumn(1), (QStringList{"1001", "1002"}));
    // Of five students only Adi and Budi are listed: Citra's placement is inactive, Dedi's is in
    // the earlier year, and Eka is in VIII-A.
    QCOMPARE(ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : 2"));
    // The list dataset has no Foto field, so photos are not loaded with the list.
    QCOMPARE(DM->ASiswa.FieldIndex(QStringLiteral("Foto")), -1);

    // The search finds any part of the name, never the number.
    ui.Run({"eSearch=UD"});
    QCOMPARE(ui.GridColumn(1), QStringList{"1002"});
    ui.Run({"eSearch=1001"});
    QCOMPARE(ui.GridColumn(1), QStringList());
    QCOMPARE(ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : 0"));

    // The search is cleared first so it cannot filter the VIII-A list.
    ui.Run({"eSearch=", "Cbkelas=VIII-A"});
    QCOMPARE(window.SelectedClassId, s.kelas8);
    QCOMPARE(ui.GridColumn(1), QStringList{"1005"});
}

void TestMasterData::siswaStartRefusals_data()
{
    // The flags decide whether the seed has a year, whether that year is active, and whether there
    // is a class.
    QTest::addColumn<bool>("year");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("kelas");
    QTest::newRow("no academic year") << false << false << true;
    QTest::newRow("no active year") << true << false << true;
    QTest::newRow("no class") << true << true << false;
}

// The window closes as the main window opens it, modally.
void TestMasterData::siswaStartRefusals()
{
    QFETCH(bool, year);
    QFETCH(bool, active);
    QFETCH(bool, kelas);
    TestWorld world;
    if (year)
        world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), active);
    if (kelas)
        world.AddClass(QStringLiteral("VII-A"), 7);
    TFrmSiswa window;
    bool stuck = false;
    // If the window never closed itself, exec would block forever; the five-second timer closes it
    // instead and sets stuck, which turns a hang into a failure.
    QTimer::singleShot(5000, &window, [&] {
        stuck = true;
        window.done(QDialog::Rejected);
    });
    // exec runs the modal loop, the way the main window opens it; the refusal message must be
    // shown and the window closed before it returns.
    window.exec();
    QVERIFY(!stuck);
    QVERIFY(!window.isVisible());
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{"message: Data Kelas atau Tahun ajaran kosong atau tahun ajaran belum diaktifkan !"});
}

void TestMasterData::siswaShowsTheClickedStudent()
{
    TestWorld world;
    const Students s = AddStudents(world);
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    // Birthplace, birth date, gender and NISN come from AddStudent; telephone, guardian, religion,
    // address and photo come from the scene's update.
    ui.Run({Budi});
    QCOMPARE(window.ENoinduk->text(), QStringLiteral("1002"));
    QCOMPARE(window.Enama->text(), QStringLiteral("Budi"));
    QCOMPARE(window.Enisn->text(), QStringLiteral("001002"));
    QCOMPARE(window.CBJenisKelamin->currentText(), QStringLiteral("L"));
    QCOMPARE(window.Etempat->text(), QStringLiteral("Bandung"));
    QCOMPARE(window.Dtptgl->date(), QDate(2013, 5, 1));
    QCOMPARE(window.CbAgama->currentText(), QStringLiteral("Kristen Protestan"));
    QCOMPARE(window.Ealamat->toPlainText(), QStringLiteral("Jl. Melati 2"));
    QCOMPARE(window.Ewali->text(), QStringLiteral("Bu Sari"));
    QCOMPARE(window.ETelp->text(), QStringLiteral("0812"));
    QVERIFY(!window.Foto->pixmap().isNull());
    // Showing a student records its No Induk and the id of the placement listed in the grid.
    QCOMPARE(window.SelectedNoInduk, QStringLiteral("1002"));
    QCOMPARE(window.SelectedMutasiId, s.budiPlacement);

    // A student without a photo does not keep the one shown before.
    ui.Run({Adi});
    // Adi has no photo and no telephone, so both must be cleared rather than kept from Budi.
    QVERIFY(window.Foto->pixmap().isNull());
    QCOMPARE(window.ETelp->text(), QString());
    QCOMPARE(window.SelectedMutasiId, s.adiPlacement);
    QVERIFY(world.dialogs.shown.isEmpty());
}

// Tambah starts from empty fields, the telephone too; the student and the
// placement are written, No Induk trimmed and in capitals.
void TestMasterData::siswaAddsWithItsPlacement()
{
    TestWorld world;
    const Students s = AddStudents(world);
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    // Budi is shown first, so Tambah has to clear his values rather than find empty fields by
    // chance.
    ui.Run({Budi, "Btntambah"});
    QCOMPARE(ui.Mode(), QStringLiteral("add"));
    for (const QLineEdit *edit :
         {window.ENoinduk, window.Enama, window.Enisn, window.Etempat, window.Ewali, window.ETelp})
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    QCOMPARE(window.Ealamat->toPlainText(), QString());
    QCOMPARE(window.CBJenisKelamin->currentText(), QStringLiteral("P"));
    QCOMPARE(window.CbAgama->currentText(), QStringLiteral("Islam"));
    QCOMPARE(window.Dtptgl->date(), QDate(2026, 12, 12));
    QVERIFY(window.Foto->pixmap().isNull());
    QVERIFY(!window.ENoinduk->isReadOnly());
    QCOMPARE(window.focusWidget(), window.ENoinduk);

    // A picture exactly at the file size limit must still be accepted; the queued file is what the
    // file choice made by SpeedButton1 returns.
    const QByteArray photo = JpegOfSize(int(Pictures::FileSizeLimit));
    world.dialogs.files.enqueue(WriteFile(world, QStringLiteral("foto.jpg"), photo));
    // The blanks around No Induk and its lower-case a come out as 2026-A7 in the stored row.
    ui.Run({"ENoinduk= 2026-a7 ", "Enama=Fajar Nugraha", "Enisn=0099", "CBJenisKelamin=L", "Etempat=Garut",
            "CbAgama=Kristen Katolik", "Ealamat=Jl. Merdeka 1", "Ewali=Pak Nugraha", "ETelp=0813", "SpeedButton1"});
    window.Dtptgl->setDate(QDate(2014, 2, 3));
    ui.Run({"btnSimpan"});

    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{Saved});
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    QCOMPARE(window.focusWidget(), window.BtnTambah);
    // One row string checks every field typed, the birth date set on the widget, and that neither
    // the import flag nor the non-active flag is set.
    QCOMPARE(Column(world,
                    "SELECT NISN || '|' || Nama || '|' || JenisKelamin || '|' || TempatLahir || '|' || TanggalLahir"
                    " || '|' || Agama || '|' || AlamatSiswa || '|' || wali || '|' || TELP || '|'"
                    " || CASE WHEN flagImport OR FlagNonAktif THEN 'ya' ELSE 'tidak' END"
                    " FROM tblsiswa WHERE Noinduk='2026-A7'"),
             QStringList{"0099|Fajar Nugraha|L|Garut|2014-02-03|Kristen Katolik|Jl. Merdeka 1|Pak Nugraha|0813|tidak"});
    // The accepted JPEG is stored byte for byte.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT Foto FROM tblsiswa WHERE Noinduk='2026-A7'")).toByteArray(), photo);
    // The new placement is in the selected class and the active year, dated the same day the date
    // fields default to, marked Siswa Baru and active.
    QCOMPARE(Column(world, "SELECT Noinduk || '|' || tglmutasiKelas || '|' || KeteranganMutasi || '|'"
                           " || CASE WHEN flagaktif THEN 'aktif' ELSE 'tidak' END FROM tblmutasi"
                           " WHERE idkelas='"
                               + s.kelas7 + "' AND idtahunajaran='" + s.genap + "' AND Noinduk LIKE '2026%'"),
             QStringList{"2026-A7|2026-12-12|Siswa Baru|aktif"});
    QCOMPARE(ui.GridColumn(1), (QStringList{"1001", "1002", "2026-A7"}));
}

void TestMasterData::siswaSaveRefusals_data()
{
    // focus names the widget that must hold the focus after the refusal; an empty name skips the
    // focus and name checks.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("focus");

    const QString missing = QStringLiteral("message: No Induk dan Nama wajib diisi !");
    const QString duplicate = QStringLiteral("message: No Induk Sudah Ada !");
    // The allowed characters are the Code 39 barcode set: digits, A to Z, space and - . $ / + %.
    // Underscore and É fall outside it.
    const QString notCode39 = QStringLiteral("message: No Induk hanya boleh berisi angka, huruf A-Z, spasi dan tanda"
                                             " - . $ / + % agar bisa dicetak sebagai barcode pada kartu siswa.");
    QTest::newRow("No Induk of blanks") << QStringList{"Btntambah", "ENoinduk=   ", "Enama=Fajar", "btnSimpan"}
                                        << missing << "add"
                                        << "ENoinduk";
    QTest::newRow("no name") << QStringList{"Btntambah", "ENoinduk=2001", "btnSimpan"} << missing << "add"
                             << "Enama";
    QTest::newRow("No Induk of a listed student")
        << QStringList{"Btntambah", "ENoinduk=1001", "Enama=Fajar", "btnSimpan"} << duplicate << "add"
        << "ENoinduk";
    // Xena is stored as x-9 with no placement, so she is not listed; the duplicate check still
    // finds her and ignores letter case.
    QTest::newRow("No Induk of an unplaced student, in other letters")
        << QStringList{"Btntambah", "ENoinduk=X-9", "Enama=Fajar", "btnSimpan"} << duplicate << "add"
        << "ENoinduk";
    QTest::newRow("underscore") << QStringList{"Btntambah", "ENoinduk=2026_01", "Enama=Fajar", "btnSimpan"} << notCode39
                                << "add"
                                << "ENoinduk";
    QTest::newRow("letter outside A-Z") << QStringList{"Btntambah", "ENoinduk=É2026", "Enama=Fajar", "btnSimpan"}
                                        << notCode39 << "add"
                                        << "ENoinduk";
    // Ubah with an empty list shows its message and stays in view mode.
    QTest::newRow("Ubah with nothing shown")
        << QStringList{"eSearch=zzz", "BtnUbah"} << "message: Tidak Ada Data Yang Diubah"
        << "view"
        << "";
}

void TestMasterData::siswaSaveRefusals()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(QString, mode);
    QFETCH(QString, focus);

    TestWorld world;
    AddStudents(world);
    world.AddStudent(QStringLiteral("x-9"), QStringLiteral("Xena"));
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    ui.Run(steps);
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{shown});
    QCOMPARE(ui.Mode(), mode);
    if (!focus.isEmpty()) {
        QCOMPARE(window.focusWidget(), ui.Find(focus));
        // A refused save keeps the typed name, so the entry can be corrected and saved again.
        QCOMPARE(window.Enama->text(), steps.contains("Enama=Fajar") ? QStringLiteral("Fajar") : QString());
    }
    QCOMPARE(StoredStudents(world), (QStringList{"1001", "1002", "1003", "1004", "1005", "x-9"}));
}

// A placement the database refuses leaves no student behind, and the entry stays
// for another Simpan.
void TestMasterData::siswaNewStudentIsOneTransaction()
{
    TestWorld world;
    AddStudents(world);
    // The injected trigger refuses a placement insert for 2001, so the student row written with it
    // must not remain.
    world.InjectFault(QStringLiteral("placement_refused"), QStringLiteral("tblmutasi"), QStringLiteral("INSERT"),
                      QStringLiteral("NEW.Noinduk = '2001'"));
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    ui.Run({"Btntambah", "ENoinduk=2001", "Enama=Fajar", "btnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Siswa Tidak Bisa Disimpan !"});
    QCOMPARE(ui.Mode(), QStringLiteral("add"));
    // No student row remains for 2001, so the student and the placement are written in one
    // transaction.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsiswa WHERE Noinduk='2001'")).toInt(), 0);

    world.RemoveFault(QStringLiteral("placement_refused"), QStringLiteral("tblmutasi"));
    world.dialogs.shown.clear();
    // Once the trigger is gone, the same entry saves without being typed again, because add mode
    // and the fields survived the failure.
    ui.Run({"btnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{Saved});
    // No picture chosen: no photo stored.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsiswa WHERE Noinduk='2001' AND Foto IS NULL")).toInt(),
             1);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE Noinduk='2001'")).toInt(), 1);
}

// Ubah changes the student, never the key, the placement, a birth date left
// empty or the photo it did not touch.
void TestMasterData::siswaEditKeepsKeyAndPlacement()
{
    TestWorld world;
    const Students s = AddStudents(world);
    // Budi's birth date is emptied so the edit can prove that the date shown in the field is not
    // written back.
    world.Exec(QStringLiteral("UPDATE tblsiswa SET TanggalLahir=NULL WHERE Noinduk='1002'"));
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    // Changing the class combo after showing Budi must not move his placement when he is saved.
    ui.Run({Budi, "Cbkelas=VIII-A", "BtnUbah"});
    QCOMPARE(ui.Mode(), QStringLiteral("edit"));
    // No Induk is the key and cannot be typed into in edit mode.
    QVERIFY(window.ENoinduk->isReadOnly());
    ui.Run({"Enama=Budi Santoso", "ETelp=0899", "btnSimpan"});

    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{Changed});
    QCOMPARE(Column(world, "SELECT Nama || '|' || TELP || '|' || CASE WHEN TanggalLahir IS NULL THEN 'kosong' ELSE "
                           "'ada' END FROM tblsiswa"
                           " WHERE Noinduk='1002'"),
             QStringList{"Budi Santoso|0899|kosong"});
    QCOMPARE(world.Scalar(QStringLiteral("SELECT Foto FROM tblsiswa WHERE Noinduk='1002'")).toByteArray(), s.budiPhoto);
    // Budi still has exactly one placement, and it is still in VII-A.
    QCOMPARE(Column(world, "SELECT idkelas FROM tblmutasi WHERE Noinduk='1002'"), QStringList{s.kelas7});
    QCOMPARE(StoredStudents(world), (QStringList{"1001", "1002", "1003", "1004", "1005"}));
}

void TestMasterData::siswaPhotoChoices_data()
{
    // file is what the chooser returns, empty for a cancelled choice; refusal is the extra dialog
    // expected; stored names the photo that must end up in the database.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");

    const QString tooLarge = QStringLiteral("error: Ukuran Terlalu Foto terlalu Besar, maksimal 43kb");
    // A JPEG of 45000 bytes is stored as chosen, while one byte more is refused and the old photo
    // kept; a bitmap is accepted but stored re-encoded as JPEG.
    QTest::newRow("JPEG of 45000 bytes kept as it is") << JpegOfSize(45000) << ""
                                                       << "the file";
    QTest::newRow("JPEG of 45001 bytes refused") << JpegOfSize(45001) << tooLarge << "the old photo";
    QTest::newRow("bitmap stored as JPEG") << Encoded(Picture(Qt::red), "BMP") << ""
                                           << "red JPEG";
    QTest::newRow("no picture") << QByteArray("bukan gambar")
                                << "message: File yang dipilih bukan gambar atau tidak bisa dibaca."
                                << "the old photo";
    QTest::newRow("choice cancelled") << QByteArray() << ""
                                      << "the old photo";
}

void TestMasterData::siswaPhotoChoices()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);

    TestWorld world;
    const Students s = AddStudents(world);
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    // An empty file is not queued, so the chooser gives nothing back, as on a cancelled choice.
    if (!file.isEmpty())
        world.dialogs.files.enqueue(WriteFile(world, QStringLiteral("foto"), file));
    ui.Run({Budi, "BtnUbah"});
    // The pixmap cache key changes whenever a new picture is shown, so equal keys mean the
    // displayed photo was kept.
    const qint64 shownBefore = window.Foto->pixmap().cacheKey();
    ui.Run({"SpeedButton1"});
    QCOMPARE(window.Foto->pixmap().cacheKey() == shownBefore, stored == QLatin1String("the old photo"));
    ui.Run({"btnSimpan"});

    // The save itself succeeds in every row; a refusal from the photo choice comes before its
    // message.
    QStringList shown{Changed};
    if (!refusal.isEmpty())
        shown.prepend(refusal);
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    const QByteArray photo =
        world.Scalar(QStringLiteral("SELECT Foto FROM tblsiswa WHERE Noinduk='1002'")).toByteArray();
    if (stored == QLatin1String("the old photo")) {
        QCOMPARE(photo, s.budiPhoto);
    } else if (stored == QLatin1String("the file")) {
        QCOMPARE(photo, file);
    } else {
        QVERIFY(Pictures::IsJpeg(photo));
        const QImage decoded = QImage::fromData(photo, "JPG");
        // JPEG is lossy, so the colour check allows a margin instead of requiring exact pixel
        // values.
        QVERIFY(qRed(decoded.pixel(12, 12)) > 200 && qBlue(decoded.pixel(12, 12)) < 60);
    }
}

void TestMasterData::siswaDelete_data()
{
    QTest::addColumn<QStringList>("steps");
    // refusedByDatabase adds a trigger that blocks deleting Budi; budiPlacements is how many
    // placements Budi must have afterwards, and his student row must remain exactly when it is not
    // zero.
    QTest::addColumn<bool>("refusedByDatabase");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("budiPlacements");

    const QString askBudi = QStringLiteral("confirm: apakah anda akan menghapusa data ?\n\n1002 - Budi");
    const QString inUse = QStringLiteral("message: Data Sudah Digunakan Tidak Bisa Dihapus");
    // Budi has two placements and no bill, so the student and both placements are deleted.
    QTest::newRow("student without bills, with every placement")
        << QStringList{Budi, "BtnHapus"} << false << QStringList{askBudi} << 0;
    // Adi's placement carries a bill, so his delete is refused after the confirmation.
    QTest::newRow("student with a bill") << QStringList{Adi, "BtnHapus"} << false
                                         << QStringList{"confirm: apakah anda akan menghapusa data ?\n\n1001 - Adi",
                                                        inUse}
                                         << 2;
    QTest::newRow("answered No") << QStringList{Budi, "answer no", "BtnHapus"} << false << QStringList{askBudi} << 2;
    QTest::newRow("refused by the database")
        << QStringList{Budi, "BtnHapus"} << true << QStringList{askBudi, inUse} << 2;
}

void TestMasterData::siswaDelete()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, refusedByDatabase);
    QFETCH(QStringList, shown);
    QFETCH(int, budiPlacements);

    TestWorld world;
    const Students s = AddStudents(world);
    // An extra, inactive placement in an older year gives Budi two placements, one of which the
    // grid does not list.
    const QString older = world.AddYear(QStringLiteral("2024/2025"), QStringLiteral("GENAP"));
    world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif=? WHERE idmutasi=?"),
               {false, world.AddPlacement(QStringLiteral("1002"), s.kelas8, older)});
    world.AddBill(world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP")), s.adiPlacement,
                  QStringLiteral("JULI-SPP"), 150000);
    if (refusedByDatabase)
        world.InjectFault(QStringLiteral("student_kept"), QStringLiteral("tblsiswa"), QStringLiteral("DELETE"),
                          QStringLiteral("OLD.Noinduk = '1002'"));
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    ui.Run(steps);
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    // The fields are cleared after a delete, even a refused one; only answering No keeps Budi
    // shown.
    QCOMPARE(window.ENoinduk->text(), steps.contains("answer no") ? QStringLiteral("1002") : QString());
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE Noinduk='1002'")).toInt(),
             budiPlacements);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsiswa WHERE Noinduk='1002'")).toInt(),
             budiPlacements == 0 ? 0 : 1);
    // Adi's single placement stays untouched in every row.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE Noinduk='1001'")).toInt(), 1);
    QCOMPARE(ui.GridColumn(1), budiPlacements == 0 ? QStringList{"1001"} : (QStringList{"1001", "1002"}));
}

// Keluar, the title bar and Escape are refused while adding or editing.
void TestMasterData::siswaCloseGuard()
{
    TestWorld world;
    AddStudents(world);
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    // Keluar while adding, closing the window and Escape are each refused; closing while editing
    // is refused too, which gives four messages in all.
    ui.Run({"Btntambah", "BtnKeluar"});
    window.close();
    QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
    ui.Run({"btnbatal", "row 0", "BtnUbah"});
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList(4, QStringLiteral("message: Simpan Atau Batalkan Proses !")));

    // Once Batal ends editing, Keluar closes the window with no further message.
    ui.Run({"btnbatal", "BtnKeluar"});
    QVERIFY(!window.isVisible());
    QCOMPARE(world.dialogs.shown.size(), 4);
}

// The card is that of the student shown, whatever row a later search left current.
void TestMasterData::siswaCardsPrintTheShownStudent()
{
    TestWorld world;
    AddStudents(world);
    TDMReport reports;
    QStringList printed;
    // Each printed report is recorded as its name followed by its text dump.
    world.dialogs.onReport = [&printed](const PreparedReport &report) {
        printed.append(report.name + QLatin1Char('\n') + report.TextDump());
    };
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    // Cetak with no student shown only shows a message and prints nothing.
    ui.Run({"BtnCetak"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Belum ada data yang anda pilih"});
    QCOMPARE(world.dialogs.reportsShown, 0);

    // The search leaves Adi as the current row, yet the card printed is Budi's; the default
    // single-card choice gives RSatuKartu, and RBPrint then gives RPrintKartu.
    ui.Run({Budi, "eSearch=Adi", "BtnCetak"});
    window.RBPrint->click();
    ui.Run({"BtnCetak"});
    QCOMPARE(printed.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString &card = printed.at(i);
        QVERIFY2(card.startsWith(i == 0 ? "RSatuKartu\n" : "RPrintKartu\n"), qPrintable(card));
        // Each card must carry the name, class, address, a picture and a barcode of No Induk.
        for (const char *text : {"Budi", "Kelas :VII-A", "Jl. Melati 2", "{gambar}", "{barcode 1002}"})
            QVERIFY2(card.contains(QLatin1String(text)), text);
        QVERIFY(!card.contains(QLatin1String("Adi")));
    }
    // The list is back as it was searched, without photos.
    QCOMPARE(ui.GridColumn(1), QStringList{"1001"});
    QCOMPARE(DM->ASiswa.FieldIndex(QStringLiteral("Foto")), -1);

    // RBSemua prints one report with a card for each listed student, and afterwards the dataset's
    // current row is back on Budi, the student shown.
    window.RBSemua->click();
    ui.Run({"eSearch=", Budi, "BtnCetak"});
    QCOMPARE(printed.size(), 3);
    QVERIFY(printed.last().startsWith(QLatin1String("RSemuaKartu\n")));
    for (const char *text : {"{barcode 1001}", "{barcode 1002}", "{gambar}"})
        QVERIFY2(printed.last().contains(QLatin1String(text)), text);
    QCOMPARE(DM->ASiswa.FieldByName(QStringLiteral("Noinduk")).AsString(), QStringLiteral("1002"));

    // Printing all cards over an empty list gives a report without any card and no new dialog; the
    // only dialog recorded is still the first message.
    ui.Run({"eSearch=zzz", "BtnCetak"});
    QCOMPARE(printed.size(), 4);
    QVERIFY(!printed.last().contains(QLatin1String("{barcode")));
    QCOMPARE(world.dialogs.shown.size(), 1);
}

void TestMasterData::siswaEnterFollowsTheEntryOrder()
{
    TestWorld world;
    AddStudents(world);
    TFrmSiswa window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));

    ui.Run({"Btntambah"});
    // The expected entry order: each widget must hand the focus to the next one.
    const QList<QWidget *> order{window.ENoinduk,     window.Enama,  window.Enisn,   window.CBJenisKelamin,
                                 window.Etempat,      window.Dtptgl, window.CbAgama, window.Ealamat,
                                 window.SpeedButton1, window.Ewali,  window.ETelp,   window.BtnSimpan};
    for (int i = 0; i + 1 < order.size(); ++i) {
        QCOMPARE(window.focusWidget(), order.at(i));
        // The ninth widget, SpeedButton1, is left with Tab rather than Return.
        QTest::keyClick(QApplication::focusWidget(), i == 8 ? Qt::Key_Tab : Qt::Key_Return);
    }
    QCOMPARE(window.focusWidget(), window.BtnSimpan);
    // No dialog was recorded, so no key in the chain saved the entry.
    QVERIFY(world.dialogs.shown.isEmpty());
}
