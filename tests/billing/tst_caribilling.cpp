/*
 * Tests the search dialog TFrmCariBilling over the debtors seeded by MakeDebtors. The checks cover
 * which students with unpaid bills it lists for a class filter and search text, the count label,
 * and how the dialog closes. StandInTarget takes the place of the window that receives the chosen
 * student number, recording each number instead of acting on it. Rows flattens the grid so a whole
 * listing compares as one list.
 */
#include "TestBilling.h"

#include "Driver.h"
#include "StudentNumberTarget.h"
#include "TestSupport.h"
#include "UCariBilling.h"

#include <QComboBox>
#include <QtTest>

namespace {

// Stands in for the payment window.
class StandInTarget : public StudentNumberTarget
{
public:
    // An empty taken list means the dialog handed nothing on; numbers are appended in the order
    // they arrive.
    void TakeStudentNumber(const QString &noInduk) override { taken.append(noInduk); }
    QStringList taken;
};

// Adi has an open bill in VII-A; Budi has paid everything; Citra owes in VII-B;
// Dewi owes from last year's VII-A and from this year's VII-B; Eko has no bill.
void MakeDebtors(TestWorld &world)
{
    const School school = MakeSchool(world);
    const QString adi = AddStudentIn(world, QStringLiteral("1001"), QStringLiteral("Adi"), school.viiA, school.ganjil);
    AddBillRow(world, {school.spp, adi, "JULI", "JULI-SPP"});
    // A paid AGUSTUS bill beside the open JULI bill still leaves Adi listed.
    AddBillRow(world, {school.spp, adi, "AGUSTUS", "AGUSTUS-SPP", "2026/2027", "LUNAS", 150000});
    const QString budi =
        AddStudentIn(world, QStringLiteral("1002"), QStringLiteral("Budi"), school.viiA, school.ganjil);
    AddBillRow(world, {school.spp, budi, "JULI", "JULI-SPP", "2026/2027", "LUNAS", 150000});
    const QString citra =
        AddStudentIn(world, QStringLiteral("1003"), QStringLiteral("Citra"), school.viiB, school.ganjil);
    AddBillRow(world, {school.seragam, citra, "SERAGAM", "SERAGAM"});
    const QString dewiBefore =
        AddStudentIn(world, QStringLiteral("1004"), QStringLiteral("Dewi"), school.viiA, school.lastYear);
    AddBillRow(world, {school.spp, dewiBefore, "MEI", "MEI-SPP", "2025/2026"});
    // Dewi's last-year placement is made inactive, yet its open MEI bill still lists her under
    // VII-A alongside her VII-B row.
    world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"), {false, dewiBefore});
    AddBillRow(world, {school.spp, world.AddPlacement(QStringLiteral("1004"), school.viiB, school.ganjil), "JULI",
                       "JULI-SPP"});
    AddStudentIn(world, QStringLiteral("1005"), QStringLiteral("Eko"), school.viiA, school.ganjil);
}

QStringList Rows(QWidget *dialog)
{
    // Columns 1 to 3 of GrData are read separately and zipped by index, giving rows such as
    // "Adi|1001|VII-A".
    const QStringList names = Listed(dialog, "GrData", 1);
    const QStringList numbers = Listed(dialog, "GrData", 2);
    const QStringList classes = Listed(dialog, "GrData", 3);
    QStringList rows;
    for (int i = 0; i < names.size(); ++i)
        rows.append(names.at(i) + QLatin1Char('|') + numbers.at(i) + QLatin1Char('|') + classes.at(i));
    return rows;
}

}  // namespace

void TestBilling::searchListsStudentsWithOpenBills_data()
{
    QTest::addColumn<QString>("kelas");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");

    // Budi (all paid) and Eko (no bill) never appear. Dewi appears once for each class she owes
    // in.
    QTest::newRow("every class") << "SEMUA"
                                 << ""
                                 << QStringList{"Adi|1001|VII-A", "Citra|1003|VII-B", "Dewi|1004|VII-A",
                                                "Dewi|1004|VII-B"};
    QTest::newRow("one class") << "VII-A"
                               << "" << QStringList{"Adi|1001|VII-A", "Dewi|1004|VII-A"};
    QTest::newRow("a class and a name") << "VII-B"
                                        << "dew" << QStringList{"Dewi|1004|VII-B"};
    // "tr" matches inside "Citra", so the search is not limited to the start of a name.
    QTest::newRow("a name in every class") << "SEMUA"
                                           << "tr" << QStringList{"Citra|1003|VII-B"};
    QTest::newRow("a student who paid everything") << "SEMUA"
                                                   << "bud" << QStringList();
}

void TestBilling::searchListsStudentsWithOpenBills()
{
    QFETCH(QString, kelas);
    QFETCH(QString, search);
    QFETCH(QStringList, listed);

    TestWorld world;
    MakeDebtors(world);
    StandInTarget target;
    TFrmCariBilling dialog(&target);
    ShowActive(&dialog);
    Driver ui(&dialog, world.dialogs);
    QCOMPARE(dialog.CBKelas->currentText(), QStringLiteral("SEMUA"));
    // SEMUA plus the two classes makes 3 entries.
    QCOMPARE(dialog.CBKelas->count(), 3);

    ui.Run({"CBKelas=" + kelas, "ESearch=" + search});
    QCOMPARE(Rows(&dialog), listed);
    QCOMPARE(ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : %1").arg(listed.size()));
    QVERIFY(target.taken.isEmpty());
}

void TestBilling::searchHandsTheStudentNumberOn()
{
    TestWorld world;
    MakeDebtors(world);
    StandInTarget target;
    {
        // The block destroys this dialog before the second opens. Closing with BtnKeluar rejects
        // the dialog and hands no number on.
        TFrmCariBilling dialog(&target);
        ShowActive(&dialog);
        Driver(&dialog, world.dialogs).Click(QStringLiteral("BtnKeluar"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QVERIFY(target.taken.isEmpty());

    TFrmCariBilling dialog(&target);
    ShowActive(&dialog);
    Driver ui(&dialog, world.dialogs);
    // Searching "i" lists Adi, Citra and Dewi; "row 1" selects the second row, Citra, so rows
    // count from 0. Choosing hands her number on and accepts the dialog.
    ui.Run({"ESearch=i", "row 1"});
    QCOMPARE(target.taken, QStringList{"1003"});
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(world.dialogs.shown.isEmpty());
}
