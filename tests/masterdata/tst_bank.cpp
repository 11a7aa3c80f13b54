/*
 * Exercises the bank form TFrmBank against a TestWorld database. Each test seeds tblBank, shows
 * the form and drives it with Driver::Run step strings such as "Ebank=..." and "BtnSimpan". It
 * then compares the recorded dialogs, the form's mode and the tblBank rows that StoredBanks reads
 * back. Refusals are provoked by duplicate names, by a delete failure injected into the database
 * and by payments that name a bank.
 */
#include "TestMasterData.h"

#include "Driver.h"
#include "TestSupport.h"
#include "UBank.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns each bank as name|account|note, with nulls shown as empty, sorted by name. For example,
// `BANK BNI|0099-01|` is a bank that has an account and no note.
QStringList StoredBanks(TestWorld &world)
{
    return Column(
        world,
        QStringLiteral(
            "SELECT NamaBank || '|' || COALESCE(NoRekening, '') || '|' || COALESCE(KeteranganBank, '') FROM tblBank"
            " ORDER BY NamaBank"));
}

}  // namespace

void TestMasterData::bankAddChangeDelete()
{
    TestWorld world;
    world.AddBank(QStringLiteral("BANK MANDIRI"));
    world.AddBank(QStringLiteral("BANK BRI"));
    TFrmBank window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // The grid lists banks by name, not in insertion order: MANDIRI was added first yet comes
    // second.
    QCOMPARE(ui.GridColumn(1), (QStringList{"BANK BRI", "BANK MANDIRI"}));
    // The search ignores case, since lowercase `mandi` still finds BANK MANDIRI. The count label
    // follows the filtered grid.
    ui.Run({"ESearch=mandi"});
    QCOMPARE(ui.GridColumn(1), QStringList{"BANK MANDIRI"});
    QCOMPARE(ui.Find<QLabel>(QStringLiteral("lbjml"))->text(), QStringLiteral("Jumlah Data : 1"));

    // Tambah empties the fields of the bank shown before.
    ui.Run({"row 0", "BtnTambah"});
    QCOMPARE(window.Ebank->text(), QString());
    // Clearing ESearch before the save brings back the full list, so the later `row 0` selects
    // BANK BNI, the first by name.
    ui.Run({"Ebank=BANK BNI", "ERekening=0099-01", "ESearch=", "BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Sudah Disimpan"});
    QCOMPARE(window.focusWidget(), window.BtnTambah);
    QCOMPARE(StoredBanks(world), (QStringList{"BANK BNI|0099-01|", "BANK BRI||", "BANK MANDIRI||"}));

    // Reset drops the dialogs recorded so far, so each comparison sees only the messages of its
    // own steps.
    world.dialogs.Reset();
    ui.Run({"row 0", "BtnUbah", "Eketerangan=Rekening komite", "BtnSimpan"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Sudah diubah !"});
    QCOMPARE(StoredBanks(world).first(), QStringLiteral("BANK BNI|0099-01|Rekening komite"));

    world.dialogs.Reset();
    // The delete asks for a confirmation that names the bank. The row is gone afterwards, so the
    // recorded confirm let the delete go ahead, and the form returns to view mode with empty
    // fields.
    ui.Run({"row 0", "BtnHapus"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"confirm: apakah anda akan menghapusa data ?\n\nBANK BNI"});
    QCOMPARE(StoredBanks(world), (QStringList{"BANK BRI||", "BANK MANDIRI||"}));
    QCOMPARE(window.Ebank->text(), QString());
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
}

// Each row gives the steps, the dialogs expected as `kind: text`, and the mode the form must end
// in. bankRefusals also checks that tblBank is untouched in every case.
void TestMasterData::bankRefusals_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("mode");

    // Row 0 is BANK BRI, which the database will not let go; row 1 is BANK MANDIRI.
    QTest::newRow("duplicate insert") << QStringList{"BtnTambah", "Ebank=bank bri", "BtnSimpan"}
                                      << QStringList{"message: Data Sudah Ada"} << "view";
    // A duplicate is caught on insert even in another case (`bank bri`), while renaming MANDIRI
    // onto BRI is refused with a different message.
    QTest::newRow("duplicate update") << QStringList{"row 1", "BtnUbah", "Ebank=BANK BRI", "BtnSimpan"}
                                      << QStringList{"message: Ada Data yang salah !"} << "view";
    QTest::newRow("delete refused") << QStringList{"row 0", "BtnHapus"}
                                    << QStringList{"confirm: apakah anda akan menghapusa data ?\n\nBANK BRI",
                                                   "message: Data Tidak Bisa Dihapus!"}
                                    << "view";
    // A missing name keeps the form in add mode, so the entry can still be completed.
    QTest::newRow("empty name") << QStringList{"BtnTambah", "ERekening=123", "BtnSimpan"}
                                << QStringList{"message: Silahkan Lengkapi data !"} << "add";
    // Without a row click, Ubah edits the highlighted row and shows no dialog.
    QTest::newRow("Ubah before any click takes the highlighted row")
        << QStringList{"BtnUbah"} << QStringList{} << "edit";
    // Searching for `zzz` empties the grid, which leaves Ubah and Hapus with no row to act on.
    QTest::newRow("Ubah on an empty list")
        << QStringList{"ESearch=zzz", "BtnUbah"} << QStringList{"message: Tidak Ada Data Yang Diubah"} << "view";
    QTest::newRow("Hapus on an empty list")
        << QStringList{"ESearch=zzz", "BtnHapus"} << QStringList{"message: Belum ada data yang dipilih"} << "view";
}

void TestMasterData::bankRefusals()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, mode);

    TestWorld world;
    world.AddBank(QStringLiteral("BANK BRI"));
    world.AddBank(QStringLiteral("BANK MANDIRI"));
    // Makes the database refuse to delete the BANK BRI row, which gives the delete-refused case
    // its failure.
    world.InjectFault(QStringLiteral("bank_locked"), QStringLiteral("tblBank"), QStringLiteral("DELETE"),
                      QStringLiteral("OLD.NamaBank='BANK BRI'"));
    TFrmBank window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    ui.Run(steps);
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(ui.Mode(), mode);
    QCOMPARE(StoredBanks(world), (QStringList{"BANK BRI||", "BANK MANDIRI||"}));
}

void TestMasterData::bankEnterMovesThroughTheButtons()
{
    TestWorld world;
    TFrmBank window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // Enter moves focus from each field to the next, and from the last field to Simpan. The loop
    // checks where the focus is before each press.
    ui.Run({"BtnTambah", "Ebank=BANK BNI"});
    const QList<QWidget *> chain{window.Ebank, window.ERekening, window.Eketerangan, window.BtnSimpan};
    for (QWidget *step : chain) {
        QCOMPARE(window.focusWidget(), step);
        QTest::keyClick(step, Qt::Key_Return);
    }
    // Enter on the focused Simpan saves; the focus then rests on Tambah.
    QCOMPARE(world.dialogs.Texts(), QStringList{"Data Sudah Disimpan"});
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    QCOMPARE(StoredBanks(world), QStringList{"BANK BNI||"});
    QCOMPARE(window.focusWidget(), window.BtnTambah);
}

// Payments keep the bank's name as their channel: that bank is neither deleted nor renamed.
void TestMasterData::bankNamedByPaymentsKeepsItsName()
{
    TestWorld world;
    world.AddBank(QStringLiteral("BANK BRI"));
    const QString year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    world.AddStudent(QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString placement =
        world.AddPlacement(QStringLiteral("1001"), world.AddClass(QStringLiteral("VII-A"), 7), year);
    const QString bill = world.AddBill(world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP")), placement,
                                       QStringLiteral("JULI"), 150000);
    // The bill marked as paid via BANK BRI is what ties the bank to a payment.
    world.Exec(QStringLiteral("UPDATE tblbilling SET PembayaranVia='BANK BRI' WHERE idBilling=?"), {bill});
    TFrmBank window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    ui.Run({"row 0", "BtnUbah", "Ebank=BANK BRI SYARIAH", "BtnSimpan"});
    QCOMPARE(world.dialogs.Texts(), QStringList{"Bank ini sudah dipakai pada pembayaran, namanya tidak bisa diubah."});
    // After the refused rename, the form stays in edit mode with the typed entries. These steps
    // restore the old name and change only the account, and that change is saved.
    ui.Run({"Ebank=BANK BRI", "ERekening=0099", "BtnSimpan"});
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Data Sudah diubah !"));
    world.dialogs.Reset();
    // Deletion is refused as well, and the stored row keeps its name along with the new account.
    ui.Run({"row 0", "BtnHapus"});
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Data Tidak Bisa Dihapus!"));
    QCOMPARE(StoredBanks(world), QStringList{"BANK BRI|0099|"});
}
