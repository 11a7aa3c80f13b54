/*
 * Tests the bill viewer TFrmLihatBilling. The checks cover which unpaid bills of the active year
 * it lists for the chosen item, month, class and name, and that deleting removes exactly the
 * listed bills still without a payment. They also check that a failed deletion removes none, and
 * that a failed read leaves the earlier list and count in place. Rows reads the grid's model
 * directly, and AskDelete is the confirmation expected before any deletion.
 */
#include "TestBilling.h"

#include "BillChoices.h"
#include "Driver.h"
#include "TestSupport.h"
#include "ULihatBilling.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// %1 is the number of rows listed when BitBtn1 is clicked.
const QString AskDelete =
    QStringLiteral("confirm: Apakah Anda Yakin akan Menghapus Billing ?\n\n%1 billing yang tampil akan dihapus.");

// The rows of the viewer's grid, from the name to the amount, as "Nama|Rincian|NamaBilling|Keterangan|Besar".
QStringList Rows(TFrmLihatBilling &viewer)
{
    // The columns are read in the order 1, 2, 4, 5, 3 so the amount, held in column 3, comes last;
    // it reads back formatted, as in "150.000".
    const QAbstractItemModel *model = viewer.grData->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (const int column : {1, 2, 4, 5, 3})
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

}  // namespace

void TestBilling::viewerListsOneItemOfTheYear_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("listed");

    // Each row expects at most one of Adi's five bills, since the item, the month and the year
    // must all match.
    QTest::newRow("SPP for JULI") << QStringList{"CBRincian=SPP", "CBBulan=JULI"}
                                  << QStringList{"Adi|SPP|JULI|JULI-SPP|150.000"};
    QTest::newRow("DANA SPP for JULI, apart from SPP")
        << QStringList{"CBRincian=DANA SPP", "CBBulan=JULI"} << QStringList{"Adi|DANA SPP|JULI|JULI-DANA SPP|150.000"};
    QTest::newRow("SPP for AGUSTUS") << QStringList{"CBRincian=SPP", "CBBulan=AGUSTUS"}
                                     << QStringList{"Adi|SPP|AGUSTUS|AGUSTUS-SPP|150.000"};
    QTest::newRow("an occasional item") << QStringList{"CBJenis=INSIDENTIL", "CBRincian=SERAGAM"}
                                        << QStringList{"Adi|SERAGAM|SERAGAM|SERAGAM|150.000"};
    QTest::newRow("another class") << QStringList{"Cbkelas=VII-B", "CBRincian=SPP", "CBBulan=JULI"}
                                   << QStringList{"Dewi|SPP|JULI|JULI-SPP|150.000"};
    QTest::newRow("a name searched") << QStringList{"CBRincian=SPP", "CBBulan=JULI", "ECari=ad"}
                                     << QStringList{"Adi|SPP|JULI|JULI-SPP|150.000"};
    // Budi has paid 50000 and Citra has paid in full, so "bud" lists nothing. A bill with any
    // payment recorded stays off the list even while still BELUM LUNAS.
    QTest::newRow("a paid bill is never listed")
        << QStringList{"CBRincian=SPP", "CBBulan=JULI", "ECari=bud"} << QStringList();
}

void TestBilling::viewerListsOneItemOfTheYear()
{
    QFETCH(QStringList, choices);
    QFETCH(QStringList, listed);

    TestWorld world;
    const School school = MakeSchool(world);
    const QString adi = AddStudentIn(world, QStringLiteral("1001"), QStringLiteral("Adi"), school.viiA, school.ganjil);
    const QString budi =
        AddStudentIn(world, QStringLiteral("1002"), QStringLiteral("Budi"), school.viiA, school.ganjil);
    const QString citra =
        AddStudentIn(world, QStringLiteral("1003"), QStringLiteral("Citra"), school.viiA, school.ganjil);
    const QString dewi =
        AddStudentIn(world, QStringLiteral("1004"), QStringLiteral("Dewi"), school.viiB, school.ganjil);
    AddBillRow(world, {school.spp, adi, "JULI", "JULI-SPP"});
    AddBillRow(world, {school.danaSpp, adi, "JULI", "JULI-DANA SPP"});
    AddBillRow(world, {school.spp, adi, "AGUSTUS", "AGUSTUS-SPP"});
    AddBillRow(world, {school.seragam, adi, "SERAGAM", "SERAGAM"});
    // A JULI-SPP bill for 2025/2026 is never listed, because only the active year's bills are.
    AddBillRow(world, {school.spp, adi, "JULI", "JULI-SPP", "2025/2026"});
    AddBillRow(world, {school.spp, budi, "JULI", "JULI-SPP", "2026/2027", "BELUM LUNAS", 50000});
    AddBillRow(world, {school.spp, citra, "JULI", "JULI-SPP", "2026/2027", "LUNAS", 150000});
    AddBillRow(world, {school.spp, dewi, "JULI", "JULI-SPP"});

    TFrmLihatBilling viewer;
    ShowActive(&viewer);
    Driver ui(&viewer, world.dialogs, QStringLiteral("grData"));
    QCOMPARE(viewer.Choices->etahunajaran->text(), QStringLiteral("2026/2027"));
    ui.Run(choices);
    QCOMPARE(Rows(viewer), listed);
    QCOMPARE(ui.Text(QStringLiteral("lblLeft")), QStringLiteral("Jumlah Data : %1").arg(listed.size()));
    QVERIFY(!DM->ABilling.FieldNames().contains(QStringLiteral("Foto"), Qt::CaseInsensitive));
    QVERIFY(world.dialogs.shown.isEmpty());
}

void TestBilling::viewerDeletesExactlyTheListedOpenBills()
{
    TestWorld world;
    const School school = MakeSchool(world);
    // Maps each name to its JULI SPP bill id, so deletions can be checked by id.
    QHash<QString, QString> sppJuli;
    for (const auto &[no, name] : {std::pair{"1001", "Adi"}, {"1002", "Budi"}, {"1003", "Citra"}, {"1005", "Eko"}}) {
        const QString placement =
            AddStudentIn(world, QString::fromLatin1(no), QString::fromLatin1(name), school.viiA, school.ganjil);
        sppJuli.insert(QString::fromLatin1(name), AddBillRow(world, {school.spp, placement, "JULI", "JULI-SPP"}));
        // The map holds one entry only after the first pass, so only Adi gets the extra DANA SPP
        // and AGUSTUS bills, which must survive every deletion.
        if (sppJuli.size() == 1) {
            AddBillRow(world, {school.danaSpp, placement, "JULI", "JULI-DANA SPP"});
            AddBillRow(world, {school.spp, placement, "AGUSTUS", "AGUSTUS-SPP"});
        }
    }
    const QString gita =
        AddStudentIn(world, QStringLiteral("1007"), QStringLiteral("Gita"), school.viiA, school.ganjil);
    // Gita's bill has a payment, so she is not listed even though she is in the same class.
    AddBillRow(world, {school.spp, gita, "JULI", "JULI-SPP", "2026/2027", "BELUM LUNAS", 50000});

    TFrmLihatBilling viewer;
    ShowActive(&viewer);
    Driver ui(&viewer, world.dialogs, QStringLiteral("grData"));
    ui.Run({"CBRincian=SPP", "CBBulan=JULI"});
    QCOMPARE(Listed(&viewer, "grData"), (QStringList{"Adi", "Budi", "Citra", "Eko"}));
    const QStringList before = BillRows(world);

    // "answer no" sets the reply for the next question, so the confirm for 4 bills is refused and
    // every row stays.
    ui.Run({"answer no", "BitBtn1"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{AskDelete.arg(4)});
    QCOMPARE(BillRows(world), before);

    // A search text narrows the list, and so what goes.
    world.dialogs.shown.clear();
    ui.Run({"ECari=Eko", "BitBtn1"});
    QCOMPARE(ShownWithKinds(world.dialogs),
             (QStringList{AskDelete.arg(1), QStringLiteral("message: 1 billing sudah dihapus.")}));
    QCOMPARE(BillRows(world).filter(QStringLiteral("1005 ")), QStringList());

    // The row clicked does not matter; Budi pays at another desk before the deletion and keeps his bill.
    world.dialogs.shown.clear();
    // The search is cleared, which lists Adi, Budi and Citra again. Clicking row 2 has no effect
    // on what is deleted.
    ui.Run({"ECari=", "row 2"});
    // Budi's payment is written after the list was read, so the question still names 3 bills, but
    // only the 2 without a payment are deleted.
    world.Exec(QStringLiteral("UPDATE tblbilling SET jumlahBayar = 50000 WHERE idBilling = ?"),
               {sppJuli.value("Budi")});
    ui.Click(QStringLiteral("BitBtn1"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             (QStringList{AskDelete.arg(3),
                          QStringLiteral("message: 2 billing sudah dihapus.\n1 billing tidak dihapus karena sudah ada"
                                         " pembayaran yang dicatat dari komputer lain.")}));
    QCOMPARE(Column(world, QStringLiteral("SELECT idBilling FROM tblbilling WHERE idBilling IN ('%1', '%2', '%3')")
                               .arg(sppJuli.value("Adi"), sppJuli.value("Citra"), sppJuli.value("Eko"))),
             QStringList());
    QCOMPARE(BillRows(world), (QStringList{"1001 AGUSTUS AGUSTUS-SPP 150000 - BELUM LUNAS 2026-07-13 2026/2027",
                                           "1001 JULI JULI-DANA SPP 150000 - BELUM LUNAS 2026-07-13 2026/2027",
                                           "1002 JULI JULI-SPP 150000 - BELUM LUNAS 2026-07-13 2026/2027",
                                           "1007 JULI JULI-SPP 150000 - BELUM LUNAS 2026-07-13 2026/2027"}));
    // Once the deleted bills are gone and Budi's bill is paid, nothing matches and the list is
    // empty.
    QCOMPARE(Listed(&viewer, "grData"), QStringList());
}

void TestBilling::viewerDeletionIsAllOrNothing()
{
    TestWorld world;
    const School school = MakeSchool(world);
    QString citraBill;
    for (const auto &[no, name] : {std::pair{"1001", "Adi"}, {"1002", "Budi"}, {"1003", "Citra"}}) {
        const QString placement =
            AddStudentIn(world, QString::fromLatin1(no), QString::fromLatin1(name), school.viiA, school.ganjil);
        // The last pass leaves Citra's bill id here, the one the fault targets.
        citraBill = AddBillRow(world, {school.spp, placement, "JULI", "JULI-SPP"});
    }
    TFrmLihatBilling viewer;
    ShowActive(&viewer);
    Driver ui(&viewer, world.dialogs, QStringLiteral("grData"));

    // Nobody has a DANA SPP bill, so only the "nothing to delete" message is shown, without a
    // question.
    ui.Run({"CBRincian=DANA SPP", "CBBulan=JULI", "BitBtn1"});
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Tidak ada billing yang bisa dihapus."});

    world.dialogs.shown.clear();
    // The fault fails the delete of Citra's bill alone. All three bills must remain, and the list
    // must still show all three.
    world.InjectFault(QStringLiteral("gagal_hapus"), QStringLiteral("tblbilling"), QStringLiteral("DELETE"),
                      QStringLiteral("OLD.idBilling = '%1'").arg(citraBill));
    ui.Run({"CBRincian=SPP", "CBBulan=JULI", "BitBtn1"});
    QCOMPARE(world.dialogs.shown.size(), 2);
    QCOMPARE(world.dialogs.shown.at(1).kind, QStringLiteral("error"));
    QVERIFY2(world.dialogs.LastText().contains(QStringLiteral("gagal_hapus")), qPrintable(world.dialogs.LastText()));
    QCOMPARE(BillRows(world).size(), 3);
    QCOMPARE(Listed(&viewer, "grData"), (QStringList{"Adi", "Budi", "Citra"}));
}

void TestBilling::viewerFailedReadKeepsTheList_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("step");

    // 2 failures times 4 steps give 8 rows.
    for (const char *failure : {"connection closed", "view gone"}) {
        QTest::addRow("%s, a name searched", failure) << failure << "ECari=ad";
        QTest::addRow("%s, another month", failure) << failure << "CBBulan=AGUSTUS";
        QTest::addRow("%s, another item", failure) << failure << "CBRincian=DANA SPP";
        QTest::addRow("%s, another class", failure) << failure << "Cbkelas=VII-B";
    }
}

// A list that cannot be read is told as a failure; the list and its count stay
// what they were, never an empty list that says there is nothing to delete.
void TestBilling::viewerFailedReadKeepsTheList()
{
    QFETCH(QString, failure);
    QFETCH(QString, step);

    TestWorld world;
    const School school = MakeSchool(world);
    for (const auto &[no, name] : {std::pair{"1001", "Adi"}, {"1002", "Budi"}}) {
        const QString placement =
            AddStudentIn(world, QString::fromLatin1(no), QString::fromLatin1(name), school.viiA, school.ganjil);
        AddBillRow(world, {school.spp, placement, "JULI", "JULI-SPP"});
    }
    TFrmLihatBilling viewer;
    ShowActive(&viewer);
    Driver ui(&viewer, world.dialogs, QStringLiteral("grData"));
    ui.Run({"CBRincian=SPP", "CBBulan=JULI"});
    const QStringList listed{"Adi|SPP|JULI|JULI-SPP|150.000", "Budi|SPP|JULI|JULI-SPP|150.000"};
    QCOMPARE(Rows(viewer), listed);

    // The read breaks either by taking the database away or by dropping the view Qbilling.
    if (failure == QLatin1String("connection closed"))
        world.TakeDatabaseAway();
    else
        world.Exec(QStringLiteral("DROP VIEW Qbilling"));
    ui.Run({step});
    // At least one dialog must appear, and every dialog shown must be an error.
    QVERIFY(!world.dialogs.shown.isEmpty());
    for (const FakeDialogs::Shown &shown : std::as_const(world.dialogs.shown))
        QCOMPARE(shown.kind, QStringLiteral("error"));
    QCOMPARE(Rows(viewer), listed);
    QCOMPARE(ui.Text(QStringLiteral("lblLeft")), QStringLiteral("Jumlah Data : 2"));
}
