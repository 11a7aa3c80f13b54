/*
 * Checks the arrears window over a small ledger. It covers which open bills each filter lists, how
 * letters go to one picked student or to every family, and how the printed list totals what is
 * owed. It also covers bills credited beyond their amount, totals past 64 bits and failed reads.
 * Each test seeds the database and shows TFrmLapTunggakan, which loads the open bills as soon as
 * it is shown, then drives it through a Driver bound to GridPembayaran. Reports shown are caught
 * through world.dialogs.onReport. Steps starting with RB are clicked as radio buttons; every other
 * step goes to Driver::Run.
 */
#include "TestReports.h"

#include "Driver.h"
#include "PageModel.h"
#include "ReportFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"
#include "ULapTunggakan.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A small ledger in the GENAP semester of 2026/2027: the students were placed on the
// GANJIL row; Budiman still owes a bill of the year before; Budi's building fee is
// half paid with a discount; one month is paid and so no longer owed.
void Ledger(TestWorld &world)
{
    Fixture::AddIdentity(world);
    const QString earlier = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
    const QString ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"));
    // The GENAP row is the active one, while every placement below is on the GANJIL row or on the
    // year before.
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"), true);
    const QString seventh = world.AddClass(QStringLiteral("VII-A"), 7);
    const QString eighth = world.AddClass(QStringLiteral("VIII-A"), 8);
    const QString spp = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    const QString gedung = world.AddItem(QStringLiteral("ANGSURAN"), QStringLiteral("UANG GEDUNG"));
    world.AddStudent(QStringLiteral("001"), QStringLiteral("Budi"));
    world.AddStudent(QStringLiteral("002"), QStringLiteral("Budiman"), QStringLiteral("L"));
    world.AddStudent(QStringLiteral("003"), QStringLiteral("Citra"), QStringLiteral("P"));
    const QString budi = world.AddPlacement(QStringLiteral("001"), seventh, ganjil);
    const QString budimanBefore = world.AddPlacement(QStringLiteral("002"), seventh, earlier);
    // Budiman's earlier placement is made inactive, yet his old bill below is still listed under
    // semua.
    world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"), {false, budimanBefore});
    const QString budiman = world.AddPlacement(QStringLiteral("002"), seventh, ganjil);
    const QString citra = world.AddPlacement(QStringLiteral("003"), eighth, ganjil);

    world.AddBill(spp, budi, QStringLiteral("JULI"), 150000);
    const QString paid = world.AddBill(spp, budi, QStringLiteral("AGUSTUS"), 150000);
    // The AGUSTUS bill is paid in full, so it is never listed.
    Fixture::Pay(world, paid, QDate(2026, 8, 3), 150000);
    const QString fee = world.AddBill(gedung, budi, QStringLiteral("UANG GEDUNG"), 1000000);
    // 1.000.000 less 450.000 paid and 50.000 discount leaves 500.000, the figure the lists show
    // for UANG GEDUNG.
    world.Exec(QStringLiteral(
                   "UPDATE tblbilling SET jumlahBayar = 450000, Diskon = 50000, LamaAngsuran = 4 WHERE idBilling = ?"),
               {fee});
    world.AddBill(spp, budiman, QStringLiteral("JULI"), 150000);
    const QString old = world.AddBill(spp, budimanBefore, QStringLiteral("MARET"), 140000);
    // Dating the bill to 2025/2026 makes it the only one the 2025/2026 filter lists and one the
    // per-class filter leaves out.
    world.Exec(QStringLiteral("UPDATE tblbilling SET BillingTahunAjaran = '2025/2026' WHERE idBilling = ?"), {old});
    world.AddBill(spp, citra, QStringLiteral("MARET"), 150000);
}

// Builds one string per row from column 8 (student number), column 6 (month or item) and column 5
// (amount owed, with dots for thousands), such as 001 UANG GEDUNG 500.000.
QStringList Listed(const Driver &ui)
{
    QStringList rows;
    const QStringList numbers = ui.GridColumn(8);
    const QStringList names = ui.GridColumn(6);
    const QStringList owed = ui.GridColumn(5);
    for (int i = 0; i < numbers.size(); ++i)
        rows.append(numbers.at(i) + QLatin1Char(' ') + names.at(i) + QLatin1Char(' ') + owed.at(i));
    return rows;
}

}  // namespace

void TestReports::lapTunggakanFiltersTheOpenBills_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("listed");
    // With no step, the list is the one loaded when the window showed: all five open bills, with
    // Budiman's bill of 2025/2026 first.
    QTest::newRow("semua") << QStringList{}
                           << QStringList{"002 MARET 140.000", "001 JULI 150.000", "001 UANG GEDUNG 500.000",
                                          "002 JULI 150.000", "003 MARET 150.000"};
    // Per class takes only the bills of the active year 2026/2027 as written on the bill, so
    // Budiman's 2025/2026 bill drops out although he is in VII-A.
    QTest::newRow("perkelas: the active year by the bill's year")
        << QStringList{"RBPerkelas", "CBKelas=VII-A", "BtnRefresh"}
        << QStringList{"001 JULI 150.000", "001 UANG GEDUNG 500.000", "002 JULI 150.000"};
    // A month item matches bills of any year, so both MARET bills are listed.
    QTest::newRow("per item: a month") << QStringList{"RBPeritem", "CBItem=MARET", "BtnRefresh"}
                                       << QStringList{"002 MARET 140.000", "003 MARET 150.000"};
    // An installment item is reached only after the kind combo is switched to ANGSURAN.
    QTest::newRow("per item: an installment item")
        << QStringList{"RBPeritem", "CBJenis=ANGSURAN", "CBItem=UANG GEDUNG", "BtnRefresh"}
        << QStringList{"001 UANG GEDUNG 500.000"};
    QTest::newRow("per tahun") << QStringList{"RBPerTahun", "CBTahun=2025/2026", "BtnRefresh"}
                               << QStringList{"002 MARET 140.000"};
    // The search filters without any refresh: budim matches both of Budiman's bills and none of
    // Budi's.
    QTest::newRow("by name") << QStringList{"eSearch=budim"} << QStringList{"002 MARET 140.000", "002 JULI 150.000"};
}

void TestReports::lapTunggakanFiltersTheOpenBills()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, listed);
    TestWorld world;
    TDMReport reports;
    Ledger(world);
    TFrmLapTunggakan window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));

    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("RB")))
            ui.Find<QRadioButton>(step)->click();
        else
            ui.Run({step});
    }
    QCOMPARE(Listed(ui), listed);
    QCOMPARE(ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : %1").arg(listed.size()));
}

// A letter goes to the clicked student by his number, even when another name
// contains his; without a chosen student every family gets a letter of its own.
void TestReports::lapTunggakanLettersGoToEachStudent()
{
    TestWorld world;
    TDMReport reports;
    Ledger(world);
    TFrmLapTunggakan window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    QList<PreparedReport> shown;
    world.dialogs.onReport = [&shown](const PreparedReport &report) { shown.append(report); };

    // Picking Budi sets LetterStudentNo to 001 and narrows the list by that number, so Budiman's
    // bills stay out although his name contains Budi.
    ui.PickRow({"Budi"});
    QCOMPARE(window.LetterStudentNo, QStringLiteral("001"));
    QCOMPARE(Listed(ui), (QStringList{"001 JULI 150.000", "001 UANG GEDUNG 500.000"}));
    // The first click writes the letter for 001 alone and clears the pick, so the second click
    // writes letters for every student.
    ui.Click(QStringLiteral("BtnSurat"));
    ui.Click(QStringLiteral("BtnSurat"));

    QCOMPARE(shown.size(), 2);
    const QString letter = shown.at(0).TextDump();
    // 650.000 is 150.000 for JULI plus the 500.000 left on UANG GEDUNG.
    QVERIFY2(letter.contains(QStringLiteral("Budi")) && !letter.contains(QStringLiteral("Budiman"))
                 && letter.contains(QStringLiteral("650.000")),
             qPrintable(letter));
    const PreparedReport &letters = shown.at(1);
    // There is one page per student, in number order, and each page names only its own No Induk.
    QCOMPARE(letters.PageCount(), 3);
    const QStringList students = {"001", "002", "003"};
    for (int page = 0; page < 3; ++page) {
        const QString text = letters.PageText(page);
        for (const QString &student : students)
            QCOMPARE(text.contains(QStringLiteral("No Induk : ") + student), student == students.at(page));
    }
    // Budiman's page totals 140.000 from 2025/2026 plus 150.000 from JULI, giving 290.000.
    QVERIFY(letters.PageText(1).contains(QStringLiteral("290.000")));
    QCOMPARE(window.eSearch->text(), QString());
    QCOMPARE(window.LetterStudentNo, QString());
}

// The list report titled by the choice, with the choice's rows and what is owed as its totals.
void TestReports::lapTunggakanPrintsWhatIsOwed()
{
    TestWorld world;
    TDMReport reports;
    Ledger(world);
    TFrmLapTunggakan window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    QStringList dumps;
    world.dialogs.onReport = [&dumps](const PreparedReport &report) { dumps.append(report.TextDump()); };

    ui.Find<QRadioButton>(QStringLiteral("RBPerkelas"))->click();
    ui.Run({"CBKelas=VII-A", "BitBtn1"});
    QCOMPARE(dumps.size(), 1);
    QString missing;
    // The UANG GEDUNG line shows the amount, the paid sum with its discount (450.000 + 50.000) and
    // what is owed; the totals are 150.000 + 1.000.000 + 150.000 = 1.300.000 billed, 500.000 paid
    // and 800.000 owed.
    QVERIFY2(Fixture::LinesInOrder(dumps.at(0),
                                   {"Laporan Tunggakan Kelas: VII-A", "Kelas :  VII-A ",
                                    "2 | 001 | Budi | UANG GEDUNG | 1.000.000 | 500.000 | 500.000 | 2026/2027",
                                    "1.300.000 | 500.000 | 800.000"},
                                   &missing),
             qPrintable(missing + "\n" + dumps.at(0)));
    QVERIFY(dumps.at(0).contains(QStringLiteral("Total Tunggakan :      800.000")));
    // Printing leaves the three filtered rows in the grid.
    QCOMPARE(ui.GridColumn(8).size(), 3);
}

// A bill paid and discounted beyond its amount but still open owes nothing: the list,
// the printed list and the letter show 0 and leave it out of their totals, and the bill
// is written to the log each time the list is read.
void TestReports::lapTunggakanOwesNothingOnABillCreditedBeyondItsAmount()
{
    TestWorld world;
    TDMReport reports;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {QStringLiteral("L")});
    world.AddBill(school.itemId, school.placements.first(), QStringLiteral("JULI"), 150000);
    // This bill is credited 120.000 paid plus 50.000 discount, which makes 170.000 against its
    // amount of 150.000.
    const QString credited = world.AddBill(school.itemId, school.placements.first(), QStringLiteral("AGUSTUS"), 150000);
    world.Exec(QStringLiteral("UPDATE tblbilling SET jumlahBayar = 120000, Diskon = 50000 WHERE idBilling = ?"),
               {credited});
    const QRegularExpression logged(QStringLiteral("Tagihan %1 terbayar melebihi besarnya").arg(credited));
    TFrmLapTunggakan window;
    QStringList dumps;
    world.dialogs.onReport = [&dumps](const PreparedReport &report) { dumps.append(report.TextDump()); };

    // The list is read once as the window shows, so one warning is expected before that.
    QTest::ignoreMessage(QtWarningMsg, logged);
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    // SchoolWithStudents gives the single student the number 26001; the over-credited bill owes 0
    // rather than -20.000.
    QCOMPARE(Listed(ui), (QStringList{"26001 JULI 150.000", "26001 AGUSTUS 0"}));

    // Each button reads the list for its report and then again for the window.
    for (int i = 0; i < 4; ++i)
        QTest::ignoreMessage(QtWarningMsg, logged);
    // Two buttons reading twice each make four expected warnings; QTest fails the test if an
    // expected warning is never logged.
    ui.Run({"BitBtn1", "BtnSurat"});
    QCOMPARE(dumps.size(), 2);
    QString missing;
    // The billed and paid totals include the over-credited bill, but the owed total is JULI's
    // 150.000 alone, not 300.000 - 170.000 = 130.000.
    QVERIFY2(Fixture::LinesInOrder(dumps.at(0),
                                   {"2 | 26001 | Siswa 1 | AGUSTUS | 150.000 | 170.000 | 0 | 2026/2027",
                                    "300.000 | 170.000 | 150.000"},
                                   &missing),
             qPrintable(missing + "\n" + dumps.at(0)));
    QVERIFY2(dumps.at(0).contains(QStringLiteral("Total Tunggakan :      150.000")), qPrintable(dumps.at(0)));
    QVERIFY2(Fixture::LinesInOrder(dumps.at(1),
                                   {"2 | AGUSTUS | 150.000 | 170.000 | 0 | 2026/2027",
                                    "Total : 300.000 | 170.000 | 150.000"},
                                   &missing),
             qPrintable(missing + "\n" + dumps.at(1)));
    // No dialog appears; the over-credit only goes to the log.
    QVERIFY(world.dialogs.shown.isEmpty());
}

// Two bills of 18 digits (written straight into the table) would wrap their total
// to -1.446.744.073.709.551.616: the window tells the failure and shows no report.
void TestReports::lapTunggakanRefusesTotalsBeyond64Bits()
{
    TestWorld world;
    TDMReport reports;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P")});
    for (const QString &placement : school.placements)
        world.AddBill(school.itemId, placement, QStringLiteral("JULI"), 8'500'000'000'000'000'000);
    TFrmLapTunggakan window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    // Single amounts still list, written out in full.
    QCOMPARE(Listed(ui), (QStringList{"26001 JULI 8.500.000.000.000.000.000", "26002 JULI 8.500.000.000.000.000.000"}));

    ui.Click(QStringLiteral("BitBtn1"));
    QCOMPARE(world.dialogs.reportsShown, 0);
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
    // The error names the report LapTunggakanSemua and says the value is too large.
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("Laporan LapTunggakanSemua, objek "))
                 && world.dialogs.LastText().contains(QStringLiteral("terlalu besar")),
             qPrintable(world.dialogs.LastText()));
}

void TestReports::lapTunggakanShowsAFailedReadAndKeepsTheList_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("refresh") << QStringList{"BtnRefresh"};
    QTest::newRow("search by name") << QStringList{"eSearch=citra"};
    // pick Citra goes to Driver::Run like the other steps; the read behind the pick fails, so
    // LetterStudentNo stays empty.
    QTest::newRow("a student for a letter") << QStringList{"pick Citra"};
    QTest::newRow("print the list") << QStringList{"BitBtn1"};
    QTest::newRow("print the letters") << QStringList{"BtnSurat"};
    // Switching the kind reads that kind's items, and this read fails like the others.
    QTest::newRow("items of a kind") << QStringList{"RBPeritem", "CBJenis=ANGSURAN"};
}

// The database cannot be read while the user works the window: the failure is told in
// an error box, once, and the list, its count and the chosen student stay as they were;
// no report is shown and nothing claims that nothing is owed.
void TestReports::lapTunggakanShowsAFailedReadAndKeepsTheList()
{
    QFETCH(QStringList, steps);
    TestWorld world;
    TDMReport reports;
    Ledger(world);
    TFrmLapTunggakan window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    const QStringList before = Listed(ui);
    // These are the five open bills of the ledger, read before the database is taken away.
    QCOMPARE(before.size(), 5);

    world.TakeDatabaseAway();
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("RB")))
            ui.Find<QRadioButton>(step)->click();
        else
            ui.Run({step});
    }
    // Whatever the step, there is one error dialog and no report, and the grid, its count and the
    // letter student are unchanged.
    QCOMPARE(ShownWithKinds(world.dialogs).size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
    QCOMPARE(world.dialogs.reportsShown, 0);
    QCOMPARE(Listed(ui), before);
    QCOMPARE(ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : 5"));
    QCOMPARE(window.LetterStudentNo, QString());
}
