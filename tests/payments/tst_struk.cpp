/*
 * Tests the printed payment receipt. Each case sets up a school, an enrolled student and one-off
 * bills in a TestWorld, then pays them through a CashierDesk. One test captures the printed
 * reports through the dialogs' onReport hook and checks the total in figures and in words. The
 * other puts a STRUK template without the Mterbilang memo in the world's template folder and
 * expects an error dialog and no report.
 */
#include "TestPayments.h"

#include "PaymentFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

void TestPayments::receiptTotalsEveryLine_data()
{
    QTest::addColumn<QList<qint64>>("amounts");
    QTest::addColumn<QList<qint64>>("discounts");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    // The total is the sum of amount minus discount per line: (500000 − 50000) + (50000 − 0) =
    // 500000.
    QTest::newRow("450,000 and 50,000") << QList<qint64>{500000, 50000} << QList<qint64>{50000, 0} << "Rp 500.000"
                                        << " lima ratus ribu rupiah";
    // Each discount equals its amount, so every line nets to zero.
    QTest::newRow("all lines 0") << QList<qint64>{100000, 20000} << QList<qint64>{100000, 20000} << "Rp 0"
                                 << " nol rupiah";
    // 2,500,000,001 is above the 32-bit int maximum of 2,147,483,647, so the sum must be kept in
    // 64 bits.
    QTest::newRow("beyond a milyar") << QList<qint64>{2500000000, 1} << QList<qint64>{0, 0} << "Rp 2.500.000.001"
                                     << " dua milyar lima ratus juta satu rupiah";
}

// Printed after a line was clicked, and twice in a row: always the whole receipt.
void TestPayments::receiptTotalsEveryLine()
{
    QFETCH(QList<qint64>, amounts);
    QFETCH(QList<qint64>, discounts);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    TestWorld world;
    TDMReport reports;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    for (int i = 0; i < amounts.size(); ++i)
        world.AddBill(school.oneOff, placement, QStringLiteral("Tagihan %1").arg(i), amounts.at(i));
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    for (int i = 0; i < amounts.size(); ++i) {
        desk.PickBill(QStringLiteral("Tagihan %1").arg(i));
        // Bills are paid one at a time with their own discount, and all the lines land on the
        // desk's single receipt.
        desk.Pay(FormatMoney(discounts.at(i)));
    }
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    QStringList printed;
    world.dialogs.onReport = [&printed](const PreparedReport &report) { printed.append(report.TextDump()); };
    // Choosing a single line first must not narrow the print to that line.
    desk.PickLine(QStringLiteral("Tagihan 1"));
    desk.ui.Click(QStringLiteral("BtnCetak"));
    desk.ui.Click(QStringLiteral("BtnCetak"));
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    QCOMPARE(printed.size(), 2);
    // Printing twice in a row must give the same text, so nothing carries over from the first
    // print.
    QCOMPARE(printed.at(0), printed.at(1));
    QVERIFY2(printed.at(0).contains(figures), qPrintable(printed.at(0)));
    QVERIFY2(printed.at(0).contains(QStringLiteral("No : ") + desk.window.ReceiptNo), qPrintable(printed.at(0)));
    QCOMPARE(FindReportMemo(reports.Report(QStringLiteral("STRUK")), QStringLiteral("Mterbilang"))->text, words);
}

void TestPayments::receiptFailureIsShown()
{
    TestWorld world;
    TDMReport reports;
    const School school = MakeSchool(world);
    world.AddBill(school.oneOff, Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi")),
                  QStringLiteral("Seragam"), 500000);
    QFile builtIn(QStringLiteral(":/reports/STRUK.xml"));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    QFile own(QDir(world.TemplateFolder()).filePath(QStringLiteral("STRUK.xml")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    // Renaming the memo leaves this template copy without Mterbilang, which printing must report
    // instead of filling.
    own.write(builtIn.readAll().replace("name=\"Mterbilang\"", "name=\"Terbilang\""));
    own.close();
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("Seragam"));
    desk.Pay();
    QVERIFY(desk.ui.Enabled(QStringLiteral("BtnCetak")));
    desk.ui.Click(QStringLiteral("BtnCetak"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{QStringLiteral("error: Template STRUK tidak memiliki teks Mterbilang.")});
    // The failure stops the print before any report is shown.
    QCOMPARE(world.dialogs.reportsShown, 0);
}
