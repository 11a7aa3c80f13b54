/*
 * Drives the payment report window against a database seeded with payments over three days and
 * checks four things: which payments each filter lists, which report and title printing produces,
 * how a clicked row's receipt is reprinted, and what the window does when reads fail or a
 * receipt's rows disappear. Each test builds a TestWorld and TDMReport, seeds them with
 * PaymentsOfThreeDays and shows TFrmLapPembayaran. It then works the window through a Driver bound
 * to the GridPembayaran grid. Printed reports are caught through world.dialogs.onReport, which is
 * set before the click that prints. Every test moves DTMulai back to 10 Dec, because until then
 * only the payments of 12 Dec are listed.
 */
#include "TestReports.h"

#include "Driver.h"
#include "PageModel.h"
#include "ReportFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"
#include "ULapPembayaran.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Payments of three days in two classes, two items and three channels; one payment
// was cancelled (its receipt number emptied); an installment bill carries no receipt
// while its two paid rows do.
void PaymentsOfThreeDays(TestWorld &world)
{
    Fixture::AddIdentity(world);
    // The row given true is the active one; every placement below is made on it.
    const QString year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    const QString seventh = world.AddClass(QStringLiteral("VII-A"), 7);
    const QString eighth = world.AddClass(QStringLiteral("VIII-A"), 8);
    const QString spp = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    const QString seragam = world.AddItem(QStringLiteral("INSIDENTIL"), QStringLiteral("SERAGAM"));
    const QString gedung = world.AddItem(QStringLiteral("ANGSURAN"), QStringLiteral("UANG GEDUNG"));
    world.AddBank(QStringLiteral("BANK BRI"));
    world.AddBank(QStringLiteral("BANK MANDIRI"));
    world.AddStudent(QStringLiteral("001"), QStringLiteral("Budi"));
    world.AddStudent(QStringLiteral("002"), QStringLiteral("Budiman"));
    world.AddStudent(QStringLiteral("003"), QStringLiteral("Citra"), QStringLiteral("P"));
    const QString budi = world.AddPlacement(QStringLiteral("001"), seventh, year);
    const QString budiman = world.AddPlacement(QStringLiteral("002"), seventh, year);
    const QString citra = world.AddPlacement(QStringLiteral("003"), eighth, year);

    using Fixture::Pay;
    // Pay takes the bill, payment date, amount, discount, channel and receipt number; R1 is the
    // only payment of 10 Dec, so it is the last row of every newest-first list.
    Pay(world, world.AddBill(spp, budi, QStringLiteral("JULI"), 150000), QDate(2026, 12, 10), 150000, 0,
        QStringLiteral("TUNAI"), QStringLiteral("R1"));
    Pay(world, world.AddBill(spp, budiman, QStringLiteral("JULI"), 150000), QDate(2026, 12, 11), 150000, 0,
        QStringLiteral("BANK BRI"), QStringLiteral("R2"));
    Pay(world, world.AddBill(seragam, citra, QStringLiteral("SERAGAM"), 300000), QDate(2026, 12, 12), 300000, 0,
        QStringLiteral("TUNAI"), QStringLiteral("R3"));
    Pay(world, world.AddBill(spp, budi, QStringLiteral("AGUSTUS"), 150000), QDate(2026, 12, 12), 150000, 0,
        QStringLiteral("BANK MANDIRI"), QStringLiteral("R4"));
    const QString cancelled = world.AddBill(spp, budiman, QStringLiteral("AGUSTUS"), 150000);
    // A cancellation is imitated by giving the bill a date and channel but an empty receipt
    // number; no expected list holds Budiman AGUSTUS, even under the TUNAI filter or the budim
    // search, so rows without a receipt must stay out.
    world.Exec(QStringLiteral("UPDATE tblbilling SET tglBayar = '2026-12-12', PembayaranVia = 'TUNAI', FakturBayar = ''"
                              " WHERE idBilling = ?"),
               {cancelled});
    const QString fee = world.AddBill(gedung, citra, QStringLiteral("UANG GEDUNG"), 1000000);
    // The installment bill gets its paid amount, discount and date written directly but no
    // receipt, so it is never listed; only the two receipted rows below show as Citra UANG GEDUNG.
    world.Exec(QStringLiteral("UPDATE tblbilling SET jumlahBayar = 500000, Diskon = 50000, tglBayar = '2026-12-11'"
                              " WHERE idBilling = ?"),
               {fee});
    // Each tuple is receipt, amount, discount; R5 and R6 are separate bills of the same item and
    // day, which is why the lists hold Citra UANG GEDUNG twice.
    for (const auto &[receipt, amount, discount] :
         {std::tuple{QStringLiteral("R5"), 250000, 50000}, std::tuple{QStringLiteral("R6"), 250000, 0}}) {
        const QString row = world.AddBill(gedung, citra, QStringLiteral("UANG GEDUNG"), 1000000);
        Pay(world, row, QDate(2026, 12, 11), amount, discount, QStringLiteral("TUNAI"), receipt);
    }
}

// Joins grid column 1, the student's name, with column 3, the month or item, into one string per
// row, such as Budi JULI; the loop runs over the name column, so both columns must be the same
// length.
QStringList Receipts(const Driver &ui)
{
    const QStringList names = ui.GridColumn(1);
    const QStringList rows = ui.GridColumn(3);
    QStringList receipts;
    for (int i = 0; i < names.size(); ++i)
        receipts.append(names.at(i) + QLatin1Char(' ') + rows.at(i));
    return receipts;
}

}  // namespace

void TestReports::lapPembayaranFiltersThePayments_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("title");
    // The period ends on 12 Dec 2026 although no test sets the end date; it starts on the 10th
    // only because each test moves DTMulai there.
    const QString period = QStringLiteral("Mulai Tanggal   10 Des 2026   Sampai   12 Des 2026");
    // Six of the eight dated bills are listed: the cancelled bill and the installment bill, both
    // without a receipt, are missing.
    QTest::newRow("semua, newest first") << "RBSemua" << QStringList{}
                                         << QStringList{"Budi AGUSTUS",      "Citra SERAGAM", "Citra UANG GEDUNG",
                                                        "Citra UANG GEDUNG", "Budiman JULI",  "Budi JULI"}
                                         << "LapPembayaran"
                                         << "Laporan Pembayaran " + period;
    // Only the receipted TUNAI payments are listed: R3, R5, R6 and R1.
    QTest::newRow("tunai") << "RBTunai" << QStringList{}
                           << QStringList{"Citra SERAGAM", "Citra UANG GEDUNG", "Citra UANG GEDUNG", "Budi JULI"}
                           << "LapPembTunai"
                           << "Laporan Pembayaran Tunai " + period;
    // Both bank payments are listed, BANK BRI's before BANK MANDIRI's, although R4 is newer than
    // R2.
    QTest::newRow("every bank, by bank") << "RBBank" << QStringList{} << QStringList{"Budiman JULI", "Budi AGUSTUS"}
                                         << "LapPembPerbank"
                                         << "Laporan Pembayaran Melalui Bank " + period;
    QTest::newRow("one bank") << "RBBank" << QStringList{"CBBank=BANK BRI"} << QStringList{"Budiman JULI"}
                              << "LapPembPerbank"
                              << "Laporan Pembayaran Melalui Bank " + period;
    // Only Citra is in VIII-A; here the two UANG GEDUNG rows come before SERAGAM, unlike in the
    // newest-first list.
    QTest::newRow("one class") << "RBPerkelas" << QStringList{"Cbkelas=VIII-A"}
                               << QStringList{"Citra UANG GEDUNG", "Citra UANG GEDUNG", "Citra SERAGAM"}
                               << "LapPembPerkelas"
                               << "Laporan Pembayaran Per Kelas " + period;
    // The chosen item's name becomes part of the printed title.
    QTest::newRow("one item") << "RBJenis" << QStringList{"CBJenis=SERAGAM"} << QStringList{"Citra SERAGAM"}
                              << "LapPembJenis"
                              << "Laporan per Jenis Pembayaran : SERAGAM " + period;
    // Names match regardless of case: budim finds Budiman but not Budi, and Budiman's cancelled
    // AGUSTUS bill stays out.
    QTest::newRow("by name") << "RBSemua" << QStringList{"eSearch=budim"} << QStringList{"Budiman JULI"}
                             << "LapPembayaran"
                             << "Laporan Pembayaran " + period;
}

void TestReports::lapPembayaranFiltersThePayments()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, listed);
    QFETCH(QString, report);
    QFETCH(QString, title);
    TestWorld world;
    TDMReport reports;
    PaymentsOfThreeDays(world);
    TFrmLapPembayaran window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    // Before the start date changes, only the receipted payments of 12 Dec are listed; the
    // cancelled one of that day is not.
    QCOMPARE(Receipts(ui), (QStringList{"Budi AGUSTUS", "Citra SERAGAM"}));

    window.DTMulai->setDate(QDate(2026, 12, 10));
    ui.Find<QRadioButton>(choice)->click();
    ui.Run(steps);
    QString printed;
    // The hook keeps the text of the last report shown, so the title check below reads what
    // BitBtn1 printed.
    world.dialogs.onReport = [&printed](const PreparedReport &page) { printed = page.TextDump(); };
    ui.Click(QStringLiteral("BitBtn1"));

    // No refresh button is clicked here, so the grid and count compared are what the choice, the
    // steps and the print click left behind.
    QCOMPARE(Receipts(ui), listed);
    QCOMPARE(ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : %1").arg(listed.size()));
    QCOMPARE(window.ReportName(), report);
    QVERIFY2(printed.contains(title), qPrintable(printed));
}

// The receipt printed again is the clicked payment's, even when the list narrowed to
// its name still holds another student whose name contains it.
void TestReports::lapPembayaranReprintsTheClickedReceipt()
{
    TestWorld world;
    TDMReport reports;
    PaymentsOfThreeDays(world);
    TFrmLapPembayaran window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    window.DTMulai->setDate(QDate(2026, 12, 10));
    ui.Click(QStringLiteral("BtnRefresh"));
    QString printed;
    world.dialogs.onReport = [&printed](const PreparedReport &page) { printed = page.TextDump(); };

    // The reprint button stays disabled until a row is picked.
    QVERIFY(!window.BtnStruk->isEnabled());
    // Picking Budi's row of 10 Dec selects receipt R1 and puts the name into the search box, which
    // narrows the list to names containing Budi, Budiman included.
    ui.PickRow({"Budi", "10/12/2026"});
    QCOMPARE(window.ReprintReceiptNo, QStringLiteral("R1"));
    QCOMPARE(window.eSearch->text(), QStringLiteral("Budi"));
    QCOMPARE(Receipts(ui), (QStringList{"Budi AGUSTUS", "Budiman JULI", "Budi JULI"}));
    ui.Click(QStringLiteral("BtnStruk"));

    // The receipt carries R1's amount and nothing of Budi's AGUSTUS payment, so it is looked up by
    // receipt number, not by the name in the search box.
    QVERIFY2(printed.contains(QStringLiteral("R1")) && printed.contains(QStringLiteral("Rp 150.000"))
                 && !printed.contains(QStringLiteral("AGUSTUS")),
             qPrintable(printed));
    // After the reprint the search is cleared, the button is disabled again and all six rows are
    // back.
    QCOMPARE(window.eSearch->text(), QString());
    QVERIFY(!window.BtnStruk->isEnabled());
    QCOMPARE(ui.GridColumn(1).size(), 6);
}

void TestReports::lapPembayaranShowsAFailedReadAndKeepsTheList_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("refresh") << QStringList{"BtnRefresh"};
    QTest::newRow("search by name") << QStringList{"eSearch=budim"};
    QTest::newRow("print") << QStringList{"BitBtn1"};
}

// The database cannot be read: the failure is told once, the payments listed and their
// count stay, and no report is shown.
void TestReports::lapPembayaranShowsAFailedReadAndKeepsTheList()
{
    QFETCH(QStringList, steps);
    TestWorld world;
    TDMReport reports;
    PaymentsOfThreeDays(world);
    TFrmLapPembayaran window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    window.DTMulai->setDate(QDate(2026, 12, 10));
    ui.Click(QStringLiteral("BtnRefresh"));
    // The six rows read while the database was there are the baseline that every step must leave
    // unchanged.
    const QStringList before = Receipts(ui);
    QCOMPARE(before.size(), 6);

    world.TakeDatabaseAway();
    ui.Run(steps);
    // Whichever step meets the failure, exactly one dialog appears, it is an error, and no report
    // opens.
    QCOMPARE(ShownWithKinds(world.dialogs).size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
    QCOMPARE(world.dialogs.reportsShown, 0);
    QCOMPARE(Receipts(ui), before);
    QCOMPARE(ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : 6"));
}

// Its lines were cancelled at another desk after the click: nothing that looks like a receipt comes out.
void TestReports::lapPembayaranPrintsNoReceiptWithoutLines()
{
    TestWorld world;
    TDMReport reports;
    PaymentsOfThreeDays(world);
    TFrmLapPembayaran window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("GridPembayaran"));
    window.DTMulai->setDate(QDate(2026, 12, 10));
    ui.Click(QStringLiteral("BtnRefresh"));
    bool printed = false;
    world.dialogs.onReport = [&printed](const PreparedReport &) { printed = true; };
    ui.PickRow({"Budi", "10/12/2026"});
    QCOMPARE(window.ReprintReceiptNo, QStringLiteral("R1"));

    // Blanking the receipt after the pick leaves ReprintReceiptNo naming a receipt with no rows;
    // the click must then show only the Data Kosong message and no report.
    world.Exec(QStringLiteral("UPDATE tblbilling SET FakturBayar = '' WHERE FakturBayar = 'R1'"));
    ui.Click(QStringLiteral("BtnStruk"));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{QStringLiteral("message: Data Kosong")});
    QVERIFY(!printed);
}
