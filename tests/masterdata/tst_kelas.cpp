/*
 * Drives the class window TFrmKelas against a fresh TestWorld database in each test. Each test
 * seeds tblkelas rows, and for the refusals also a year, a student and a placement. It then shows
 * the window, feeds Driver a list of steps, and checks the dialogs recorded in world.dialogs, the
 * window mode, fields and focus, and the rows read back by SQL. Every refusal row starts from the
 * same two classes and must leave both stored. The last two tests cover Enter moving the focus
 * through the entry fields, and the contrast of disabled fields in view mode.
 */
#include "TestMasterData.h"

#include "Driver.h"
#include "Legibility.h"
#include "TestSupport.h"
#include "UKelas.h"
#include "U_ApEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Rows come out as "grade name", ordered by the name text and not by grade: IX-A sorts before
// VII-A and X-B because I < V < X, so after the rename the list reads 9 IX-A, 7 VII-A, 10 X-B.
QStringList StoredClasses(TestWorld &world)
{
    return Column(world, QStringLiteral("SELECT tingkat || ' ' || kelas FROM tblkelas ORDER BY kelas"));
}

}  // namespace

void TestMasterData::kelasAddChangeDelete()
{
    TestWorld world;
    // Grade 9 is inserted first, so a grid that lists VII-A first cannot be showing insertion
    // order or name order.
    world.AddClass(QStringLiteral("IX-A"), 9);
    world.AddClass(QStringLiteral("VII-A"), 7);
    TFrmKelas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    QCOMPARE(ui.GridColumn(2), (QStringList{"VII-A", "IX-A"}));
    QCOMPARE(ui.Find<QLabel>(QStringLiteral("lbjml"))->text(), QStringLiteral("Jumlah Data : 2"));

    // A successful add shows no dialog at all, returns to view mode, moves the focus to BtnTambah
    // and clears EKelas.
    ui.Run({"BtnTambah", "ETingkat=10", "EKelas=X-A", "EKeterangan=Kelas 10 A", "BtnSimpan"});
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    QCOMPARE(window.focusWidget(), window.BtnTambah);
    QCOMPARE(window.EKelas->text(), QString());
    QCOMPARE(Column(world, "SELECT tingkat || ' ' || keteranganKelas FROM tblkelas WHERE kelas='X-A'"),
             QStringList{"10 Kelas 10 A"});
    // Grade 10 comes after grade 9: the list sorts by the number.
    QCOMPARE(ui.GridColumn(2), (QStringList{"VII-A", "IX-A", "X-A"}));

    // Row 2 is the X-A row just added, third in grade order; choosing it fills ETingkat and
    // EKeterangan from the stored row.
    ui.Run({"row 2"});
    QCOMPARE(window.ETingkat->text(), QStringLiteral("10"));
    QCOMPARE(window.EKeterangan->text(), QStringLiteral("Kelas 10 A"));
    // Only the name changes; the stored grade stays 10, and no dialog confirms the save.
    ui.Run({"BtnUbah", "EKelas=X-B", "BtnSimpan"});
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(StoredClasses(world), (QStringList{"9 IX-A", "7 VII-A", "10 X-B"}));

    // With no "answer no" step the confirmation is taken as yes; its text ends with the chosen
    // class name after a blank line.
    ui.Run({"row 2", "BtnHapus"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"confirm: apakah anda akan menghapusa data ?\n\nX-B"});
    QCOMPARE(StoredClasses(world), (QStringList{"9 IX-A", "7 VII-A"}));
    QCOMPARE(window.EKelas->text(), QString());
    QCOMPARE(ui.GridColumn(2), (QStringList{"VII-A", "IX-A"}));
}

// Each row gives the steps, the dialogs expected with their kind prefix, and the mode the window
// must end in; kelasRefusals also requires both seeded classes to survive every row.
void TestMasterData::kelasRefusals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("mode");

    const QString duplicate = QStringLiteral("message: Data Kelas Sudah Ada");
    const QString missing = QStringLiteral("message: Silahkan Lengkapi data !");
    const QString question = QStringLiteral("confirm: apakah anda akan menghapusa data ?\n\n");
    // Row 0 is VII-A, which a placement uses; row 1 is VIII-A.
    QTest::newRow("duplicate name, other letter case")
        << QStringList{"BtnTambah", "ETingkat=7", "EKelas=vii-a", "BtnSimpan"} << QStringList{duplicate} << "view";
    // Tambah right after choosing VIII-A keeps its values in the fields, so Simpan tries to insert
    // the same class again and is refused.
    QTest::newRow("Tambah after a click inserts a copy")
        << QStringList{"row 1", "BtnTambah", "BtnSimpan"} << QStringList{duplicate} << "view";
    QTest::newRow("rename onto another class")
        << QStringList{"row 1", "BtnUbah", "EKelas=VII-A", "BtnSimpan"} << QStringList{duplicate} << "view";
    // A fractional grade gets its own message, and the window stays in add mode so the entry can
    // be corrected.
    QTest::newRow("grade that is no whole number keeps what was typed")
        << QStringList{"BtnTambah", "ETingkat=9.5", "EKelas=IX-A", "BtnSimpan"}
        << QStringList{"message: Tingkat harus diisi dengan angka bulat, misalnya 7."} << "add";
    // An absent grade and a name made only of blanks both count as missing data, and add mode is
    // kept.
    QTest::newRow("grade missing") << QStringList{"BtnTambah", "EKelas=IX-A", "BtnSimpan"} << QStringList{missing}
                                   << "add";
    QTest::newRow("name of blanks") << QStringList{"BtnTambah", "ETingkat=9", "EKelas=   ", "BtnSimpan"}
                                    << QStringList{missing} << "add";
    // VII-A has a placement in the seed, so the delete is refused after the confirmation has been
    // answered yes.
    QTest::newRow("delete of a class in use")
        << QStringList{"row 0", "BtnHapus"} << QStringList{question + "VII-A", "message: Data Tidak Bisa Dihapus!"}
        << "view";
    QTest::newRow("delete answered No") << QStringList{"row 1", "answer no", "BtnHapus"}
                                        << QStringList{question + "VIII-A"} << "view";
    // Without a click, Hapus still acts on the row the grid highlights on opening, VII-A.
    QTest::newRow("Hapus before any click asks about the highlighted row")
        << QStringList{"answer no", "BtnHapus"} << QStringList{question + "VII-A"} << "view";
    // The search text zzz matches no class, so Hapus has nothing to act on and says so without
    // asking.
    QTest::newRow("Hapus on an empty list")
        << QStringList{"ESearch=zzz", "BtnHapus"} << QStringList{"message: Belum ada data yang dipilih"} << "view";
    QTest::newRow("Ubah on an empty list")
        << QStringList{"ESearch=zzz", "BtnUbah"} << QStringList{"information: Tidak Ada Data Untuk Diubah !"} << "edit";
}

void TestMasterData::kelasRefusals()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, mode);

    TestWorld world;
    const QString year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    world.AddStudent(QStringLiteral("1001"), QStringLiteral("Adi"));
    // AddClass returns the new class id, which ties the placement to VII-A; VIII-A stays unused.
    world.AddPlacement(QStringLiteral("1001"), world.AddClass(QStringLiteral("VII-A"), 7), year);
    world.AddClass(QStringLiteral("VIII-A"), 8);
    TFrmKelas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    ui.Run(steps);
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(ui.Mode(), mode);
    QCOMPARE(StoredClasses(world), (QStringList{"7 VII-A", "8 VIII-A"}));
}

void TestMasterData::kelasEnterMovesTheFocus()
{
    TestWorld world;
    TFrmKelas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    ui.Run({"BtnTambah"});
    QCOMPARE(window.focusWidget(), window.ETingkat);
    // The x is not accepted by the grade field, so the three keys leave 12.
    QTest::keyClicks(window.ETingkat, QStringLiteral("1x2"));
    // Each Return moves the focus to the next entry field and finally to BtnSimpan without saving,
    // since no dialog is recorded.
    QTest::keyClick(window.ETingkat, Qt::Key_Return);
    QCOMPARE(window.ETingkat->text(), QStringLiteral("12"));
    QCOMPARE(window.focusWidget(), window.EKelas);
    QTest::keyClick(window.EKelas, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), window.EKeterangan);
    QTest::keyClick(window.EKeterangan, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), window.BtnSimpan);
    QVERIFY(world.dialogs.shown.isEmpty());
}

// View-mode fields are disabled; their texts stay readable, and the numeric field looks like the others.
void TestMasterData::viewModeFieldsStayLegible()
{
    TestWorld world;
    world.AddClass(QStringLiteral("VII-A"), 7);
    // The legible disabled colours are set up before the window is built, and every palette check
    // below relies on them.
    Legibility::UseLegibleDisabledText();
    TFrmKelas window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // The numeric field has had the focus once, which paints it in its own colours.
    ui.Run({"BtnTambah"});
    // Giving ETingkat and then EKelas the focus before Batal reproduces the case named in the
    // comment above.
    window.ETingkat->setFocus();
    window.EKelas->setFocus();
    ui.Run({"BtnBatal", "row 0"});
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    // Both fields are disabled in view mode and must keep a contrast of at least 4.5 between
    // disabled text and disabled background, the usual minimum for normal-sized text.
    for (QWidget *field : {static_cast<QWidget *>(window.ETingkat), static_cast<QWidget *>(window.EKelas)}) {
        QVERIFY(!field->isEnabled());
        const QPalette colours = field->palette();
        QVERIFY(Legibility::ContrastRatio(colours.color(QPalette::Disabled, QPalette::Text),
                                          colours.color(QPalette::Disabled, QPalette::Base))
                >= 4.5);
    }
    // Equal disabled backgrounds mean the numeric field is not painted apart from the name field.
    QCOMPARE(window.ETingkat->palette().color(QPalette::Disabled, QPalette::Base),
             window.EKelas->palette().color(QPalette::Disabled, QPalette::Base));
    const QPalette label = window.gbinfo->palette();
    QVERIFY(Legibility::ContrastRatio(label.color(QPalette::Disabled, QPalette::WindowText),
                                      label.color(QPalette::Disabled, QPalette::Window))
            >= 4.5);
}
