/*
 * Tests TFrmJenisPembayaran by running Driver step lists against a TestWorld and checking
 * tblJenisPembayaran through StoredItems. The combo filters the grid by kind and gives the kind of
 * a new or edited item. Refusals must leave the table as it was and the window in the expected
 * mode.
 */
#include "TestMasterData.h"

#include "Driver.h"
#include "TestSupport.h"
#include "UJenisPembayaran.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QStringList StoredItems(TestWorld &world)
{
    // Kind and name of each item, ordered by name, so items of all kinds are read as one list.
    return Column(world, QStringLiteral("SELECT JenisPembayaran || ' ' || itemPembayaran FROM tblJenisPembayaran"
                                        " ORDER BY itemPembayaran"));
}

}  // namespace

void TestMasterData::jenisAddChangeDelete()
{
    TestWorld world;
    world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    world.AddItem(QStringLiteral("ANGSURAN"), QStringLiteral("Uang Gedung"));
    TFrmJenisPembayaran window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    QCOMPARE(window.CBJenis->currentText(), QStringLiteral("BULANAN"));
    // The combo starts on BULANAN, and the grid lists only that kind's items.
    QCOMPARE(ui.GridColumn(1), QStringList{"SPP"});

    // The combo filters the list and gives the kind of the new item.
    ui.Run({"CBJenis=ANGSURAN"});
    QCOMPARE(ui.GridColumn(1), QStringList{"Uang Gedung"});
    ui.Run({"BtnTambah"});
    // The spaces around the name are trimmed on saving, and Return moves focus to Simpan.
    QTest::keyClicks(window.EKeterangan, QStringLiteral("  Seragam  "));
    QTest::keyClick(window.EKeterangan, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), window.BtnSimpan);
    ui.Run({"BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Sudah Disimpan"});
    // After saving, focus goes back to Tambah, ready for the next item.
    QCOMPARE(window.focusWidget(), window.BtnTambah);
    QCOMPARE(StoredItems(world), (QStringList{"ANGSURAN Seragam", "BULANAN SPP", "ANGSURAN Uang Gedung"}));

    // Switching the combo while editing changes the item's kind.
    world.dialogs.Reset();
    ui.Run({"pick Seragam", "BtnUbah", "CBJenis=INSIDENTIL", "EKeterangan=Seragam Olahraga\n", "BtnSimpan"});
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(StoredItems(world), (QStringList{"INSIDENTIL Seragam Olahraga", "BULANAN SPP", "ANGSURAN Uang Gedung"}));
    // The combo follows the edited item's new kind, so it stays in view, and the editor is
    // emptied.
    QCOMPARE(window.CBJenis->currentText(), QStringLiteral("INSIDENTIL"));
    QCOMPARE(ui.GridColumn(1), QStringList{"Seragam Olahraga"});
    QCOMPARE(window.EKeterangan->toPlainText(), QString());

    ui.Run({"row 0", "BtnHapus"});
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{"confirm: apakah anda akan menghapusa data ?\n\nSeragam Olahraga"});
    QCOMPARE(StoredItems(world), (QStringList{"BULANAN SPP", "ANGSURAN Uang Gedung"}));
    QVERIFY(ui.GridColumn(1).isEmpty());
}

void TestMasterData::jenisRefusals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("mode");

    // A duplicate save returns the window to view mode, while a blank name keeps it in add mode so
    // the user can correct it.
    const QString duplicate = QStringLiteral("message: Data Sudah Ada");
    // SPP is billed, so it cannot go; both items are monthly.
    QTest::newRow("duplicate insert") << QStringList{"BtnTambah", "EKeterangan=spp", "BtnSimpan"}
                                      << QStringList{duplicate} << "view";
    // Names are compared after trimming, ignoring case and kind, so " SPP " under INSIDENTIL
    // clashes with the monthly SPP.
    QTest::newRow("duplicate of another kind")
        << QStringList{"CBJenis=INSIDENTIL", "BtnTambah", "EKeterangan= SPP ", "BtnSimpan"} << QStringList{duplicate}
        << "view";
    QTest::newRow("duplicate update") << QStringList{"pick Uang Buku", "BtnUbah", "EKeterangan=SPP", "BtnSimpan"}
                                      << QStringList{duplicate} << "view";
    QTest::newRow("name of blanks and line breaks") << QStringList{"BtnTambah", "EKeterangan=  \n  ", "BtnSimpan"}
                                                    << QStringList{"message: Silahkan Lengkapi data !"} << "add";
    QTest::newRow("delete of a billed item")
        << QStringList{"pick SPP", "BtnHapus"}
        << QStringList{"confirm: apakah anda akan menghapusa data ?\n\nSPP", "message: Data Tidak Bisa Dihapus!"}
        << "view";
    QTest::newRow("Ubah on an empty list")
        << QStringList{"ESearch=zzz", "BtnUbah"} << QStringList{"message: Tidak Ada Data Yang Diubah"} << "view";
    QTest::newRow("Hapus on an empty list")
        << QStringList{"ESearch=zzz", "BtnHapus"} << QStringList{"message: Belum ada data yang dipilih"} << "view";
}

void TestMasterData::jenisRefusals()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, mode);

    TestWorld world;
    const QString year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    world.AddStudent(QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString placement =
        world.AddPlacement(QStringLiteral("1001"), world.AddClass(QStringLiteral("VII-A"), 7), year);
    const QString spp = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("Uang Buku"));
    // A JULI bill on SPP for student 1001's placement is what makes SPP impossible to delete.
    world.AddBill(spp, placement, QStringLiteral("JULI"), 150000);
    TFrmJenisPembayaran window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    ui.Run(steps);
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(ui.Mode(), mode);
    // Every refusal leaves both items exactly as seeded.
    QCOMPARE(StoredItems(world), (QStringList{"BULANAN SPP", "BULANAN Uang Buku"}));
}

void TestMasterData::jenisItemKeepsToItsColumn()
{
    TestWorld world;
    TFrmJenisPembayaran window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // 60 characters are typed, and only the first 50 are stored.
    ui.Run({"BtnTambah", "EKeterangan=" + QString(60, QLatin1Char('x')), "BtnSimpan"});
    QCOMPARE(world.Scalar(QStringLiteral("SELECT itemPembayaran FROM tblJenisPembayaran")).toString(),
             QString(50, QLatin1Char('x')));
}
