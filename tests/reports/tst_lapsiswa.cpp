/*
 * Checks the student list window: which students the year and active-state combos list, and that
 * printing follows the combos as they currently stand. Both tests seed StudentsOfTwoYears, show
 * TFrmLapSiswa and drive it through a Driver bound to the grData grid. Printed reports are caught
 * as text through world.dialogs.onReport.
 */
#include "TestReports.h"

#include "Driver.h"
#include "PageModel.h"
#include "ReportFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"
#include "ULapSiswa.h"

#include <QComboBox>
#include <QtTest>

namespace {

// Returns a combo's entries in display order, so a test can compare the whole list at once.
QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Two school years, two classes, and students who stayed, left, or left and came back.
void StudentsOfTwoYears(TestWorld &world)
{
    const QString earlier = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
    const QString ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    const QString genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"));
    const QString seventh = world.AddClass(QStringLiteral("VII-A"), 7);
    const QString eighth = world.AddClass(QStringLiteral("VIII-A"), 8);
    // Each placement is created and then has its flagaktif written directly; false marks a student
    // who left and true one who is still there.
    const auto place = [&world](const QString &noInduk, const QString &classId, const QString &yearId, bool active) {
        const QString id = world.AddPlacement(noInduk, classId, yearId);
        world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"), {active, id});
    };
    for (const QString &name : {QStringLiteral("Ani"), QStringLiteral("Budi"), QStringLiteral("Citra"),
                                QStringLiteral("Dedi"), QStringLiteral("Eka"), QStringLiteral("Fajar")})
        world.AddStudent(QStringLiteral("00%1").arg(name.at(0).unicode() - 'A' + 1), name);
    // Ani and Budi stay in VII-A, one in each semester; Citra left in both semesters; Dedi left in
    // GANJIL and is active again in GENAP; Eka is in VIII-A; Fajar appears only in the earlier
    // year.
    place(QStringLiteral("001"), seventh, ganjil, true);
    place(QStringLiteral("002"), seventh, genap, true);
    place(QStringLiteral("003"), seventh, ganjil, false);
    place(QStringLiteral("003"), seventh, genap, false);
    place(QStringLiteral("004"), seventh, ganjil, false);
    place(QStringLiteral("004"), seventh, genap, true);
    place(QStringLiteral("005"), eighth, ganjil, true);
    place(QStringLiteral("006"), seventh, earlier, true);
}

}  // namespace

void TestReports::lapSiswaListsActiveStudentsOrThoseWhoLeft_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("listed");
    // Both semesters of 2026/2027 count: Ani from GANJIL, Budi and Dedi from GENAP; Eka is absent
    // because the class combo stays on its first entry, VII-A.
    QTest::newRow("aktif, both semesters") << "AKTIF"
                                           << "2026/2027" << QStringList{"001", "002", "004"};
    // Citra's two inactive rows give one entry; Dedi also has an inactive row but is left out
    // because he is active again in GENAP.
    QTest::newRow("left twice, listed once; back again, not listed") << "NON AKTIF"
                                                                     << "2026/2027" << QStringList{"003"};
    QTest::newRow("earlier year") << "AKTIF"
                                  << "2025/2026" << QStringList{"006"};
}

void TestReports::lapSiswaListsActiveStudentsOrThoseWhoLeft()
{
    QFETCH(QString, choice);
    QFETCH(QString, year);
    QFETCH(QStringList, listed);
    TestWorld world;
    TDMReport reports;
    StudentsOfTwoYears(world);
    TFrmLapSiswa window;
    window.show();
    Driver driver(&window, world.dialogs, QStringLiteral("grData"));

    // Each year appears once, newest first, although 2026/2027 has two semester rows; the active
    // state starts on AKTIF.
    QCOMPARE(Items(window.CBTahun), (QStringList{"2026/2027", "2025/2026"}));
    QCOMPARE(Items(window.Cbkelas), (QStringList{"VII-A", "VIII-A"}));
    QCOMPARE(window.CBAktif->currentText(), QStringLiteral("AKTIF"));
    driver.Set(QStringLiteral("CBTahun"), year);
    driver.Set(QStringLiteral("CBAktif"), choice);
    driver.Click(QStringLiteral("BtnRefresh"));

    QCOMPARE(driver.GridColumn(1), listed);
    QCOMPARE(driver.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : %1").arg(listed.size()));
}

// Cetak prints what the combos show, even when the list was not refreshed after a change.
void TestReports::lapSiswaPrintsTheChoicesShown()
{
    TestWorld world;
    TDMReport reports;
    Fixture::AddIdentity(world);
    StudentsOfTwoYears(world);
    TFrmLapSiswa window;
    window.show();
    Driver driver(&window, world.dialogs, QStringLiteral("grData"));
    QStringList dumps;
    world.dialogs.onReport = [&dumps](const PreparedReport &report) { dumps.append(report.TextDump()); };

    // No refresh is clicked between the three prints, so each report must take its class and state
    // from the combos, not from the grid.
    driver.Set(QStringLiteral("Cbkelas"), QStringLiteral("VIII-A"));
    driver.Click(QStringLiteral("BitBtn1"));
    driver.Set(QStringLiteral("Cbkelas"), QStringLiteral("VII-A"));
    driver.Set(QStringLiteral("CBAktif"), QStringLiteral("NON AKTIF"));
    driver.Click(QStringLiteral("BitBtn1"));
    driver.Set(QStringLiteral("Cbkelas"), QStringLiteral("VIII-A"));
    driver.Click(QStringLiteral("BitBtn1"));

    QCOMPARE(dumps.size(), 3);
    QString missing;
    // The first print keeps the default year and AKTIF, so VIII-A gives only Eka.
    QVERIFY2(Fixture::LinesInOrder(dumps.at(0), {"LAPORAN SISWA KELAS VIII-A", "TAHUN AJARAN 2026/2027"}, &missing),
             qPrintable(missing + "\n" + dumps.at(0)));
    QVERIFY(dumps.at(0).contains(QStringLiteral("| 005 | Eka")));
    QVERIFY(!dumps.at(0).contains(QStringLiteral("Ani")));
    QVERIFY2(Fixture::LinesInOrder(dumps.at(1), {"LAPORAN SISWA NON AKTIF KELAS VII-A", "TAHUN AJARAN 2026/2027"},
                                   &missing),
             qPrintable(missing + "\n" + dumps.at(1)));
    // Citra is printed once despite her two inactive rows, and Dedi, who is active again, is not
    // printed.
    QCOMPARE(dumps.at(1).count(QStringLiteral("Citra")), 1);
    QVERIFY(!dumps.at(1).contains(QStringLiteral("Dedi")));
    // Nobody left VIII-A: the report still opens, with an empty body.
    QVERIFY(dumps.at(2).contains(QStringLiteral("LAPORAN SISWA NON AKTIF KELAS VIII-A")));
    QVERIFY(!dumps.at(2).contains(QStringLiteral("Eka")));
}
