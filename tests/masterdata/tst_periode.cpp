/*
 * Drives TFrmPeriode, the window over tbltahunajaran, in which each row is a year text plus a
 * semester and one row carries Aktif. Each test uses a fresh TestWorld, runs steps through Driver,
 * and compares the dialogs recorded in world.dialogs, the window mode, the enabled buttons and the
 * rows read back by SQL. The refusal rows share a seed of two semesters of one year, the active
 * one used by a placement, and each must leave that seed and its single active row unchanged.
 * Further tests switch the active row through SET AKTIF, with a TFrmMain alive for its status
 * panel and with an injected trigger that makes the switch fail, and move through the grid with
 * arrow keys.
 */
#include "TestMasterData.h"

#include "Driver.h"
#include "TestSupport.h"
#include "UMain.h"
#include "UPeriode.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// Semesters sort as text inside each year, so GANJIL comes before GENAP.
QStringList StoredYears(TestWorld &world)
{
    return Column(world, QStringLiteral("SELECT TahunAjaran || ' ' || semester FROM tbltahunajaran"
                                        " ORDER BY TahunAjaran, semester"));
}

// Lists every row with Aktif true; the tests expect exactly one entry, which shows that no switch
// left two active rows.
QStringList ActiveYears(TestWorld &world)
{
    return Column(world, QStringLiteral("SELECT TahunAjaran || ' ' || semester FROM tbltahunajaran WHERE Aktif=true"));
}

}  // namespace

void TestMasterData::periodeAddChangeDelete()
{
    TestWorld world;
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    TFrmPeriode window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // Unlike the class window's label, this one has no space after the colon.
    QCOMPARE(ui.Find<QLabel>(QStringLiteral("lblSrcRes"))->text(), QStringLiteral("Jumlah Data :1"));
    QCOMPARE(window.lblaktif->text(), QStringLiteral("Tahun Ajaran aktif : 2026/2027 : GANJIL"));
    QCOMPARE(window.EPeriode->text(), QString());
    // Before any row is chosen, the start date shows the same day that is later stored as DateAdd
    // for the new row.
    QCOMPARE(window.DTPTahunMulai->date(), QDate(2026, 12, 12));
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    // In view mode the four action buttons are on and Simpan and Batal are off; add mode below
    // inverts both groups.
    QVERIFY(ui.Enabled("BtnTambah") && ui.Enabled("BtnUbah") && ui.Enabled("BtnSetAktif") && ui.Enabled("BtnHapus"));
    QVERIFY(!ui.Enabled("BtnSimpan") && !ui.Enabled("BtnBatal"));

    ui.Run({"BtnTambah"});
    QCOMPARE(ui.Mode(), QStringLiteral("add"));
    // Hapus rests while adding: it could only delete a row other than the one being typed.
    QVERIFY(!ui.Enabled("BtnTambah") && !ui.Enabled("BtnUbah") && !ui.Enabled("BtnSetAktif")
            && !ui.Enabled("BtnHapus"));
    QVERIFY(ui.Enabled("BtnSimpan") && ui.Enabled("BtnBatal"));
    QCOMPARE(window.focusWidget(), window.EPeriode);
    // The dates are set on the widgets themselves before Simpan, and come back unchanged as Mulai
    // and Akhir.
    window.DTPTahunMulai->setDate(QDate(2027, 7, 12));
    window.DTPTahunAkhir->setDate(QDate(2027, 12, 18));
    ui.Run({"EPeriode=2027/2028", "CBSemester=GENAP", "BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Sudah Disimpan!"});
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    QCOMPARE(window.EPeriode->text(), QStringLiteral("2027/2028"));
    // One query checks the semester, both dates and DateAdd, and that the new row starts inactive.
    QCOMPARE(Column(world, "SELECT semester || ' ' || Mulai || ' ' || Akhir || ' ' || DateAdd || ' '"
                           " || CASE WHEN Aktif THEN 'aktif' ELSE 'tidak' END"
                           " FROM tbltahunajaran WHERE TahunAjaran='2027/2028'"),
             QStringList{"GENAP 2027-07-12 2027-12-18 2026-12-12 tidak"});
    QCOMPARE(ui.GridColumn(1), (QStringList{"2026/2027", "2027/2028"}));
    QCOMPARE(ui.GridColumn(7), (QStringList{"Aktif", "Tidak Aktif"}));

    // Reset drops the save message, so the comparison below counts only the dialogs of the edit.
    world.dialogs.Reset();
    ui.Run({"row 1", "BtnUbah"});
    QCOMPARE(ui.Mode(), QStringLiteral("edit"));
    QCOMPARE(window.CBSemester->currentText(), QStringLiteral("GENAP"));
    QCOMPARE(window.DTPTahunAkhir->date(), QDate(2027, 12, 18));
    // Refusing the change confirmation keeps edit mode and writes nothing; the next Simpan asks
    // again, so the confirmation appears twice before the success message.
    ui.Run({"EPeriode=2028/2029", "answer no", "BtnSimpan"});
    QCOMPARE(ui.Mode(), QStringLiteral("edit"));
    QCOMPARE(StoredYears(world), (QStringList{"2026/2027 GANJIL", "2027/2028 GENAP"}));
    ui.Run({"BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs),
             (QStringList{"confirm: Apakah Data Akan diubah?", "confirm: Apakah Data Akan diubah?",
                          "message: Data Sudah Diubah !"}));
    QCOMPARE(StoredYears(world), (QStringList{"2026/2027 GANJIL", "2028/2029 GENAP"}));

    // A deleted year leaves the list without a word and stays in the fields.
    world.dialogs.Reset();
    // The delete shows only its confirmation, naming the year and semester, and no success message
    // afterwards.
    ui.Run({"row 1", "BtnHapus"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"confirm: Apakah Data Akan Dihapus?\n\n2028/2029 GENAP"});
    QCOMPARE(StoredYears(world), QStringList{"2026/2027 GANJIL"});
    QCOMPARE(window.EPeriode->text(), QStringLiteral("2028/2029"));
    QCOMPARE(ui.Find<QLabel>(QStringLiteral("lblSrcRes"))->text(), QStringLiteral("Jumlah Data :1"));

    ui.Run({"BtnKeluar"});
    QVERIFY(!window.isVisible());
}

// Besides steps, dialogs and final mode, each row states the years that must remain;
// periodeRefusals also checks that GANJIL is still the only active row.
void TestMasterData::periodeRefusals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("stored");

    const QStringList both{"2026/2027 GANJIL", "2026/2027 GENAP"};
    const QString refused = QStringLiteral("message: Tahun Ajaran Sudah ada atau ada data yang salah!");
    const QString deleteGanjil = QStringLiteral("confirm: Apakah Data Akan Dihapus?\n\n2026/2027 GANJIL");
    const QString deleteGenap = QStringLiteral("confirm: Apakah Data Akan Dihapus?\n\n2026/2027 GENAP");
    // Row 0 is the active GANJIL year, which a placement uses; row 1 is GENAP.
    QTest::newRow("duplicate insert") << QStringList{"BtnTambah", "EPeriode=2026/2027", "CBSemester=GENAP", "BtnSimpan"}
                                      << QStringList{refused} << "view" << both;
    // The blanks around the typed year do not get past the duplicate check, and after this refusal
    // the window is back in view mode, not add.
    QTest::newRow("duplicate with blanks around it")
        << QStringList{"BtnTambah", "EPeriode= 2026/2027 ", "CBSemester=GENAP", "BtnSimpan"} << QStringList{refused}
        << "view" << both;
    // Changing GENAP to GANJIL would give the year a second GANJIL row, so the update is refused
    // after its confirmation.
    QTest::newRow("update onto another year")
        << QStringList{"row 1", "BtnUbah", "CBSemester=GANJIL", "BtnSimpan"}
        << QStringList{"confirm: Apakah Data Akan diubah?", refused} << "view" << both;
    // The delete is taken as yes, then Ubah edits the GENAP row still held in the fields; the
    // update reports the same refusal and leaves only GANJIL stored.
    QTest::newRow("update of a year deleted meanwhile")
        << QStringList{"row 1", "BtnHapus", "BtnUbah", "EPeriode=2030/2031", "BtnSimpan"}
        << QStringList{deleteGenap, "confirm: Apakah Data Akan diubah?", refused} << "view"
        << QStringList{"2026/2027 GANJIL"};
    // GANJIL is the year of the seeded placement, so it cannot be deleted.
    QTest::newRow("delete of a year in use")
        << QStringList{"row 0", "BtnHapus"}
        << QStringList{deleteGanjil, "message: Data Sudah Digunakan Tidak Bisa Dihapus"} << "view" << both;
    QTest::newRow("delete answered No") << QStringList{"row 1", "answer no", "BtnHapus"} << QStringList{deleteGenap}
                                        << "view" << both;
    QTest::newRow("Hapus before any click asks about the highlighted row")
        << QStringList{"answer no", "BtnHapus"} << QStringList{deleteGanjil} << "view" << both;
    QTest::newRow("Hapus on an empty list")
        << QStringList{"ESearch=zzz", "BtnHapus"} << QStringList{"message: Tidak Data Yang Dihapus"} << "view" << both;
    // Unlike Hapus, SET AKTIF does not fall back on the highlighted row: a row must be chosen
    // first.
    QTest::newRow("SET AKTIF before any choice")
        << QStringList{"BtnSetAktif"} << QStringList{"message: Belum ada data yang dipilih"} << "view" << both;
    // Blank or empty year text keeps whichever mode the window was in, add or edit.
    QTest::newRow("blank year in add mode") << QStringList{"BtnTambah", "EPeriode=   ", "BtnSimpan"}
                                            << QStringList{"message: Silahkan Lengkapi Data !"} << "add" << both;
    QTest::newRow("empty year in edit mode") << QStringList{"row 1", "BtnUbah", "EPeriode=", "BtnSimpan"}
                                             << QStringList{"message: Silahkan Lengkapi Data !"} << "edit" << both;
    QTest::newRow("Ubah on an empty list")
        << QStringList{"ESearch=zzz", "BtnUbah"} << QStringList{"information: Tidak Ada Data Untuk Diubah !"} << "edit"
        << both;
}

void TestMasterData::periodeRefusals()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, mode);
    QFETCH(QStringList, stored);

    TestWorld world;
    // AddYear returns the row id, which places student 1001 in GANJIL and so puts that row in use.
    const QString ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"));
    world.AddStudent(QStringLiteral("1001"), QStringLiteral("Adi"));
    world.AddPlacement(QStringLiteral("1001"), world.AddClass(QStringLiteral("VII-A"), 7), ganjil);
    TFrmPeriode window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    ui.Run(steps);
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(ui.Mode(), mode);
    QCOMPARE(StoredYears(world), stored);
    QCOMPARE(ActiveYears(world), QStringList{"2026/2027 GANJIL"});
}

void TestMasterData::periodeSetAktifLeavesOneActiveRow()
{
    TestWorld world;
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"));
    world.AddYear(QStringLiteral("2027/2028"), QStringLiteral("GANJIL"));
    // The main window exists so the status panel text set by SET AKTIF can be read; FrmMain is set
    // to null at the end, as main is a local destroyed when the test returns.
    TFrmMain main;
    TFrmPeriode window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // The search hides the year that was active; the message still names the new one.
    ui.Run({"ESearch=2027/2028", "row 0", "BtnSetAktif"});
    QCOMPARE(ActiveYears(world), QStringList{"2027/2028 GANJIL"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Tahun Aajaran 2027/2028 SUDAH DI AKTIFKAN"});
    QCOMPARE(window.lblaktif->text(), QStringLiteral("Tahun Ajaran aktif : 2027/2028 : GANJIL"));
    // The status panel text has two spaces after the colon, unlike lblaktif.
    QCOMPARE(main.StatusPanel(1)->text(), QStringLiteral("Periode aktif :  2027/2028 : GANJIL"));
    QCOMPARE(ui.Mode(), QStringLiteral("view"));

    // Same year text, other semester: still exactly one active row.
    ui.Run({"ESearch=", "pick 2026/2027|GENAP", "BtnSetAktif"});
    QCOMPARE(ActiveYears(world), QStringList{"2026/2027 GENAP"});
    QCOMPARE(ui.GridColumn(7), (QStringList{"Aktif", "Tidak Aktif", "Tidak Aktif"}));

    // When switching the old year off fails, the new one is not left on beside it.
    world.InjectFault(QStringLiteral("keep_active"), QStringLiteral("tbltahunajaran"),
                      QStringLiteral("UPDATE OF Aktif"), QStringLiteral("OLD.Aktif AND NOT NEW.Aktif"));
    world.dialogs.Reset();
    ui.Run({"ESearch=2027/2028", "row 0", "BtnSetAktif"});
    QCOMPARE(ActiveYears(world), QStringList{"2026/2027 GENAP"});
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
    QCOMPARE(ui.GridColumn(1), QStringList{"2027/2028"});
    // Removing the trigger lets the last part switch rows again.
    world.RemoveFault(QStringLiteral("keep_active"), QStringLiteral("tbltahunajaran"));

    // A year deleted after it was chosen cannot be activated: the active year stays.
    world.dialogs.Reset();
    // The chosen 2027/2028 row is deleted after its confirmation; SET AKTIF then reports that
    // nothing is chosen, and the active year stays.
    ui.Run({"ESearch=2027/2028", "row 0", "BtnHapus", "BtnSetAktif"});
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{"confirm: Apakah Data Akan Dihapus?\n\n2027/2028 GANJIL",
                                                         "message: Belum ada data yang dipilih"}));
    QCOMPARE(ActiveYears(world), QStringList{"2026/2027 GENAP"});
    FrmMain = nullptr;
}

void TestMasterData::periodeArrowKeysFillTheFields()
{
    TestWorld world;
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    const QString genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"));
    TFrmPeriode window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    ui.ClickRow(0);
    QCOMPARE(window.CBSemester->currentText(), QStringLiteral("GANJIL"));
    // The Down key alone must move to the GENAP row and fill both the fields and SelectedId from
    // it.
    QTest::keyClick(window.GrData, Qt::Key_Down);
    QCOMPARE(window.EPeriode->text(), QStringLiteral("2026/2027"));
    QCOMPARE(window.CBSemester->currentText(), QStringLiteral("GENAP"));
    QCOMPARE(window.SelectedId, genap);
}
