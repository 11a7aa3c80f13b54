/*
 * Tests PaymentPosting and ReceiptRegister against a LedgerSchool fixture built on a fresh
 * TestWorld in each test. A receipt number is opened with ReceiptRegister::Open, then a
 * PaymentPosting is made for that receipt and a channel text. Its PayOneOff, PayMonth,
 * PayInstallment and CancelLine calls are checked through ResultName and through
 * LedgerSchool::State. State renders a bill as "status paid discount", for example "LUNAS 450000
 * 50000", or as "-" once the row is gone. Refused calls must leave the bills as they were,
 * cancellations must record the audit row before changing anything, and a posting cancels only
 * lines on its own receipt. InstallmentUnit is tested alone as a division that rounds up.
 */
#include "BillRecords.h"
#include "LedgerFixture.h"
#include "PaymentPosting.h"
#include "ReceiptRegister.h"

#include <QtTest>

#include <algorithm>

using namespace Bills;

// Taking and cancelling payments without any window: what each rule writes, and
// what it refuses without writing anything.
class TestPosting : public QObject
{
    Q_OBJECT

private slots:
    void installmentUnitRoundsUp_data();
    void installmentUnitRoundsUp();
    void oneOffPaysWhatIsOwedLessTheDiscount_data();
    void oneOffPaysWhatIsOwedLessTheDiscount();
    void monthSpreadsTheDiscountLargestFirst_data();
    void monthSpreadsTheDiscountLargestFirst();
    void monthIsTheBillsYearAsTheCashierSawIt_data();
    void monthIsTheBillsYearAsTheCashierSawIt();
    void installmentsCloseTheBillExactly_data();
    void installmentsCloseTheBillExactly();
    void cancellingAOneOffReopensItAfterRecordingIt();
    void cancellingAMonthStaysOnItsReceipt();
    void cancellingAnInstallmentRecomputesOnlyItsBill();
    void noResetWithoutItsRecord();
    void receiptNumbersAreReservedInTheRegister();
};

// unit is amount divided by count, rounded up, with a count of 0 or less taken as one installment.
void TestPosting::installmentUnitRoundsUp_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("unit");
    QTest::newRow("divides") << qint64(1000000) << 4 << qint64(250000);
    // Trace: 1000000 / 3 = 333333.33..., rounded up to 333334; 1 / 3 rounds up to 1.
    QTest::newRow("rounded up") << qint64(1000000) << 3 << qint64(333334);
    QTest::newRow("less than a rupiah each") << qint64(1) << 3 << qint64(1);
    QTest::newRow("count 0 is one installment") << qint64(750000) << 0 << qint64(750000);
    QTest::newRow("negative count is one installment") << qint64(750000) << -2 << qint64(750000);
    // 9000000000 / 7 = 1285714285.7..., so 1285714286; the amount does not fit in 32 bits.
    QTest::newRow("beyond 32 bits") << qint64(9000000000) << 7 << qint64(1285714286);
    // The maximum qint64 is odd, so the rounded-up half is max / 2 + 1, and InstallmentUnit must
    // reach it without overflowing.
    QTest::newRow("the largest amount a bill holds")
        << std::numeric_limits<qint64>::max() << 2 << std::numeric_limits<qint64>::max() / 2 + 1;
}

void TestPosting::installmentUnitRoundsUp()
{
    QFETCH(qint64, amount);
    QFETCH(int, count);
    QFETCH(qint64, unit);
    QCOMPARE(InstallmentUnit(amount, count), unit);
}

void TestPosting::oneOffPaysWhatIsOwedLessTheDiscount_data()
{
    QTest::addColumn<QString>("before");  // "paid discount status" written on the bill of 500.000 first
    QTest::addColumn<qint64>("discount");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("after");
    // Trace "part credited before": 100000 paid and 20000 discount on 500000, then a further 30000
    // discount, gives paid 450000 and discount 50000, together the full 500000.
    QTest::newRow("no discount") << "0 0 open" << qint64(0) << "Done"
                                 << "LUNAS 500000 0";
    QTest::newRow("with a discount") << "0 0 open" << qint64(50000) << "Done"
                                     << "LUNAS 450000 50000";
    QTest::newRow("a discount of all of it") << "0 0 open" << qint64(500000) << "Done"
                                             << "LUNAS 0 500000";
    QTest::newRow("part credited before") << "100000 20000 open" << qint64(30000) << "Done"
                                          << "LUNAS 450000 50000";
    QTest::newRow("discount too large") << "0 0 open" << qint64(500001) << "DiscountTooLarge"
                                        << "BELUM LUNAS 0 0";
    // After 100000 paid and 20000 discount, 380000 is left, so a discount of 380001 is refused and
    // the earlier amounts stay.
    QTest::newRow("discount above what is left") << "100000 20000 open" << qint64(380001) << "DiscountTooLarge"
                                                 << "BELUM LUNAS 100000 20000";
    QTest::newRow("paid at another desk meanwhile") << "500000 0 paid" << qint64(0) << "NoLongerOpen"
                                                    << "LUNAS 500000 0";
}

void TestPosting::oneOffPaysWhatIsOwedLessTheDiscount()
{
    QFETCH(QString, before);
    QFETCH(qint64, discount);
    QFETCH(QString, result);
    QFETCH(QString, after);
    TestWorld world;
    const LedgerSchool school(world);
    const QString bill = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000);
    const QStringList was = before.split(QLatin1Char(' '));
    school.Write(bill, was.at(0).toLongLong(), was.at(1).toLongLong(),
                 was.at(2) == QLatin1String("paid") ? Status::Paid : Status::Open,
                 was.at(2) == QLatin1String("paid") ? QStringLiteral("LAIN") : QString());
    // The receipt is opened first because the posting writes its number onto each bill it pays.
    const QString receipt = ReceiptRegister::Open(school.desk);
    PaymentPosting posting(school.desk, receipt, Text(Channel::Bank, QStringLiteral("BANK BRI")));

    QCOMPARE(ResultName(posting.PayOneOff(bill, discount)), result);
    QCOMPARE(school.State(bill), after);
    // A paid bill's payment line is the receipt, the date, the channel text and the cashier; a
    // refused payment must not put this receipt on it.
    if (result == QLatin1String("Done"))
        QCOMPARE(school.Payment(bill), receipt + QStringLiteral(" 2026-12-12 BANK BRI Kasir Satu"));
    else
        QVERIFY(!school.Payment(bill).startsWith(receipt));
}

void TestPosting::monthSpreadsTheDiscountLargestFirst_data()
{
    QTest::addColumn<QList<qint64>>("amounts");
    QTest::addColumn<qint64>("discount");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("written");  // "status paid discount" per bill, largest first
    // Trace "three bills": largest first, 200000 takes 200000 of the 250000 discount and is paid
    // 0, 100000 takes the remaining 50000 and is paid 50000, and 50000 takes none.
    QTest::newRow("three bills") << QList<qint64>{50000, 200000, 100000} << qint64(250000) << "Done"
                                 << QStringList{"LUNAS 0 200000", "LUNAS 50000 50000", "LUNAS 50000 0"};
    QTest::newRow("two equal bills") << QList<qint64>{200000, 200000} << qint64(200000) << "Done"
                                     << QStringList{"LUNAS 0 200000", "LUNAS 200000 0"};
    QTest::newRow("no discount") << QList<qint64>{200000, 100000} << qint64(0) << "Done"
                                 << QStringList{"LUNAS 200000 0", "LUNAS 100000 0"};
    QTest::newRow("a discount of the whole month")
        << QList<qint64>{200000, 100000} << qint64(300000) << "Done" << QStringList{"LUNAS 0 200000", "LUNAS 0 100000"};
    QTest::newRow("discount above the month") << QList<qint64>{200000, 100000} << qint64(300001) << "DiscountTooLarge"
                                              << QStringList{"BELUM LUNAS 0 0", "BELUM LUNAS 0 0"};
}

void TestPosting::monthSpreadsTheDiscountLargestFirst()
{
    QFETCH(QList<qint64>, amounts);
    QFETCH(qint64, discount);
    QFETCH(QString, result);
    QFETCH(QStringList, written);
    TestWorld world;
    const LedgerSchool school(world);
    QVector<std::pair<qint64, QString>> largestFirst;
    for (int i = 0; i < amounts.size(); ++i) {
        const QString item = world.AddItem(Text(Kind::Monthly), QStringLiteral("Iuran %1").arg(i));
        largestFirst.append({amounts.at(i), school.Bill(item, Text(Month::July), amounts.at(i))});
    }
    // stable_sort keeps bills of equal amount in creation order, so the expected strings of "two
    // equal bills" line up with the bills they describe.
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    // The smallest bill is the one passed in, so the whole month must be found from any of its
    // bills.
    const QString chosen = largestFirst.last().second;
    // MonthOf lists the month's open bills as the cashier saw them; their count and total owed go
    // to PayMonth unchanged.
    const QVector<PaymentPosting::MonthBill> month = PaymentPosting::MonthOf(school.desk, chosen, Status::Open);
    QCOMPARE(month.size(), amounts.size());
    Money total = 0;
    for (const PaymentPosting::MonthBill &bill : month)
        total += bill.owed;
    PaymentPosting posting(school.desk, ReceiptRegister::Open(school.desk), Text(Channel::Cash));

    QCOMPARE(ResultName(posting.PayMonth(chosen, discount, month.size(), total)), result);
    QStringList states;
    for (const auto &bill : largestFirst)
        states.append(school.State(bill.second));
    QCOMPARE(states, written);
}

void TestPosting::monthIsTheBillsYearAsTheCashierSawIt_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("chosenAfter");
    // meanwhile is applied between MonthOf and PayMonth, which still receives the count and total
    // that were shown.
    QTest::newRow("as it was shown") << ""
                                     << "Done"
                                     << "LUNAS 150000 0";
    QTest::newRow("a bill of the month added") << "added"
                                               << "Changed"
                                               << "BELUM LUNAS 0 0";
    QTest::newRow("the other bill of the month paid") << "sibling paid"
                                                      << "Changed"
                                                      << "BELUM LUNAS 0 0";
    QTest::newRow("the chosen bill paid") << "chosen paid"
                                          << "NoLongerOpen"
                                          << "LUNAS 150000 0";
    // The 20000 discount is written directly, not by the posting; the month no longer totals what
    // was shown, so nothing is paid and the credit stays.
    QTest::newRow("a discount given meanwhile") << "credited"
                                                << "Changed"
                                                << "BELUM LUNAS 0 20000";
}

// Adi's JULI of this year is SPP and Komputer; last year's JULI and Budi's JULI are other months.
void TestPosting::monthIsTheBillsYearAsTheCashierSawIt()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, result);
    QFETCH(QString, chosenAfter);
    TestWorld world;
    const LedgerSchool school(world);
    const QString komputer = world.AddItem(Text(Kind::Monthly), QStringLiteral("Komputer"));
    const QString chosen = school.Bill(school.monthly, Text(Month::July), 150000);
    const QString sibling = school.Bill(komputer, Text(Month::July), 50000);
    // Same item and month as the chosen bill but moved to last year, and the next bill belongs to
    // another student; neither counts in the month, so shown has 2 entries.
    const QString lastYear = school.Bill(school.monthly, Text(Month::July), 120000);
    school.LastYear(lastYear);
    const QString budi = school.Bill(school.monthly, Text(Month::July), 150000,
                                     school.Enrol(QStringLiteral("1002"), QStringLiteral("Budi")));
    const QVector<PaymentPosting::MonthBill> shown = PaymentPosting::MonthOf(school.desk, chosen, Status::Open);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first().id, chosen);

    if (meanwhile == QLatin1String("added"))
        school.Bill(world.AddItem(Text(Kind::Monthly), QStringLiteral("Ekskul")), Text(Month::July), 25000);
    else if (meanwhile == QLatin1String("sibling paid"))
        school.Write(sibling, 50000, 0, Status::Paid, QStringLiteral("LAIN"));
    else if (meanwhile == QLatin1String("chosen paid"))
        school.Write(chosen, 150000, 0, Status::Paid, QStringLiteral("LAIN"));
    else if (meanwhile == QLatin1String("credited"))
        school.Write(chosen, 0, 20000);
    PaymentPosting posting(school.desk, ReceiptRegister::Open(school.desk), Text(Channel::Cash));

    // 200000 is the total shown: 150000 for the chosen bill plus 50000 for its sibling.
    QCOMPARE(ResultName(posting.PayMonth(chosen, 0, shown.size(), 200000)), result);
    QCOMPARE(school.State(chosen), chosenAfter);
    if (result == QLatin1String("Done"))
        QCOMPARE(school.State(sibling), QStringLiteral("LUNAS 50000 0"));
    // Last year's bill and the other student's bill stay open whatever happens.
    QCOMPARE(school.State(lastYear), QStringLiteral("BELUM LUNAS 0 0"));
    QCOMPARE(school.State(budi), QStringLiteral("BELUM LUNAS 0 0"));
}

void TestPosting::installmentsCloseTheBillExactly_data()
{
    QTest::addColumn<qint64>("amount");
    // Per payment: "amount discount number result".
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QString>("bill");  // the installment bill at the end: "status paid discount"
    QTest::addColumn<int>("rows");
    // Trace "four equal installments": each 250000 on a 1000000 bill; after the fourth, paid
    // reaches the amount and the bill turns LUNAS.
    QTest::newRow("four equal installments")
        << qint64(1000000) << QStringList{"250000 0 1 Done", "250000 0 2 Done", "250000 0 3 Done", "250000 0 4 Done"}
        << "LUNAS 1000000 0" << 4;
    QTest::newRow("a discount closes it")
        << qint64(600000) << QStringList{"300000 0 1 Done", "250000 50000 2 Done"} << "LUNAS 550000 50000" << 2;
    // 100000 of discount against 600000 leaves the bill open, yet one installment row is still
    // written.
    QTest::newRow("a discount alone") << qint64(600000) << QStringList{"0 100000 1 Done"} << "BELUM LUNAS 0 100000"
                                      << 1;
    // After 300000 the remainder is 300000, so 300001 is refused and only the first row exists.
    QTest::newRow("above the remainder") << qint64(600000)
                                         << QStringList{"300000 0 1 Done", "300001 0 2 AboveRemainder"}
                                         << "BELUM LUNAS 300000 0" << 1;
    // 550000 paid plus 50001 discount is 600001, one more than the bill.
    QTest::newRow("with its discount above the remainder")
        << qint64(600000) << QStringList{"550000 50001 1 AboveRemainder"} << "BELUM LUNAS 0 0" << 0;
    QTest::newRow("nothing to pay") << qint64(600000) << QStringList{"0 0 1 NothingToPay"} << "BELUM LUNAS 0 0" << 0;
    // The second call passes installment number 1 again, which the bill has already passed, so it
    // reports Changed and writes no second row.
    QTest::newRow("paid at another desk since it was shown")
        << qint64(600000) << QStringList{"100000 0 1 Done", "100000 0 1 Changed"} << "BELUM LUNAS 100000 0" << 1;
    QTest::newRow("closed, then one more")
        << qint64(600000) << QStringList{"600000 0 1 Done", "1 0 2 NoLongerOpen"} << "LUNAS 600000 0" << 1;
}

void TestPosting::installmentsCloseTheBillExactly()
{
    QFETCH(qint64, amount);
    QFETCH(QStringList, payments);
    QFETCH(QString, bill);
    QFETCH(int, rows);
    TestWorld world;
    const LedgerSchool school(world);
    // The same installment name is used for last year's bill as well, so the checks below also
    // show that a payment reaches only this year's bill.
    const QString gedung = school.InstallmentBill(QStringLiteral("Uang Gedung"), amount, 4);
    // Another bill of the same name, last year's, is another bill.
    const QString lastYear = school.InstallmentBill(QStringLiteral("Uang Gedung"), 900000, 3);
    school.LastYear(lastYear);
    const QString receipt = ReceiptRegister::Open(school.desk);
    PaymentPosting posting(school.desk, receipt, Text(Channel::Cash));
    for (const QString &payment : payments) {
        const QStringList step = payment.split(QLatin1Char(' '));
        QCOMPARE(ResultName(posting.PayInstallment(gedung, step.at(0).toLongLong(), step.at(1).toLongLong(),
                                                   step.at(2).toInt())),
                 step.at(3));
    }
    QCOMPARE(school.State(gedung), bill);
    // AngsuranKe on the main bill equals the number of installment rows written; refused payments
    // do not advance it.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT AngsuranKe FROM tblbilling WHERE idBilling = ?"), {gedung}).toInt(),
             rows);
    const QStringList written = school.InstallmentRows();
    QCOMPARE(written.size(), rows);
    for (int i = 0; i < rows; ++i) {
        const QStringList step = payments.at(i).split(QLatin1Char(' '));
        // Each installment row carries the name, its number, the amount, the discount and the
        // receipt of the step that wrote it.
        QCOMPARE(written.at(i), QStringLiteral("Uang Gedung ANGSURAN KE  %1 %2 %3 %4")
                                    .arg(QString::number(i + 1), step.at(0), step.at(1), receipt));
    }
    QCOMPARE(school.State(lastYear), QStringLiteral("BELUM LUNAS 0 0"));
}

// The bill is set back to open only after the row as it was went into the audit trail.
void TestPosting::cancellingAOneOffReopensItAfterRecordingIt()
{
    TestWorld world;
    const LedgerSchool school(world);
    const QString bill = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000);
    const QString receipt = ReceiptRegister::Open(school.desk);
    PaymentPosting posting(school.desk, receipt, Text(Channel::Cash));
    QCOMPARE(ResultName(posting.PayOneOff(bill, 50000)), QStringLiteral("Done"));

    // A posting of another receipt may not cancel it.
    PaymentPosting other(school.desk, ReceiptRegister::Open(school.desk), QString());
    QCOMPARE(ResultName(other.CancelLine(bill)), QStringLiteral("NoLongerOpen"));
    QCOMPARE(school.State(bill), QStringLiteral("LUNAS 450000 50000"));
    QVERIFY(school.AuditTrail().isEmpty());

    QCOMPARE(ResultName(posting.CancelLine(bill)), QStringLiteral("Done"));
    QCOMPARE(school.State(bill), QStringLiteral("BELUM LUNAS 0 0"));
    // After reopening, the payment line keeps only the cashier; receipt, date and channel show
    // "-".
    QCOMPARE(school.Payment(bill), QStringLiteral("- - - Kasir Satu"));
    // The audit row holds the bill as it was before reopening: paid 450000, discount 50000 and the
    // receipt.
    QCOMPARE(school.AuditTrail(),
             QStringList{QStringLiteral("BATAL BAYAR %1 450000 50000 %2 kasir Kasir Satu").arg(bill, receipt)});
    QCOMPARE(world.Scalar(QStringLiteral("SELECT Alasan FROM tblaudit")).toString(),
             QStringLiteral("Pembatalan pembayaran pada faktur ") + receipt);
    // Cancelled once: a second cancellation finds nothing to cancel and records nothing.
    QCOMPARE(ResultName(posting.CancelLine(bill)), QStringLiteral("NoLongerOpen"));
    QCOMPARE(school.AuditTrail().size(), 1);
}

// A month paid on two receipts (a bill of it made after the first payment): the
// second receipt's line takes back only the bill paid on it.
void TestPosting::cancellingAMonthStaysOnItsReceipt()
{
    TestWorld world;
    const LedgerSchool school(world);
    const QString komputer = world.AddItem(Text(Kind::Monthly), QStringLiteral("Komputer"));
    const QString spp = school.Bill(school.monthly, Text(Month::July), 200000);
    const QString lab = school.Bill(komputer, Text(Month::July), 100000);
    const QString first = ReceiptRegister::Open(school.desk);
    // The first receipt pays both bills of the month: count 2 and total 300000.
    QCOMPARE(ResultName(PaymentPosting(school.desk, first, Text(Channel::Cash)).PayMonth(spp, 0, 2, 300000)),
             QStringLiteral("Done"));
    // This bill is made after the first payment, so on the second receipt it is the month's only
    // open bill, paid with count 1 and total 50000.
    const QString extra =
        school.Bill(world.AddItem(Text(Kind::Monthly), QStringLiteral("Ekskul")), Text(Month::July), 50000);
    const QString second = ReceiptRegister::Open(school.desk);
    PaymentPosting posting(school.desk, second, Text(Channel::Cash));
    QCOMPARE(ResultName(posting.PayMonth(extra, 0, 1, 50000)), QStringLiteral("Done"));

    QCOMPARE(ResultName(posting.CancelLine(extra)), QStringLiteral("Done"));
    QCOMPARE(school.State(extra), QStringLiteral("BELUM LUNAS 0 0"));
    QCOMPARE(school.State(spp), QStringLiteral("LUNAS 200000 0"));
    QCOMPARE(school.State(lab), QStringLiteral("LUNAS 100000 0"));
    QCOMPARE(school.AuditTrail(),
             QStringList{QStringLiteral("BATAL BAYAR %1 50000 0 %2 kasir Kasir Satu").arg(extra, second)});

    // The first receipt's line takes back both of its bills.
    QCOMPARE(ResultName(PaymentPosting(school.desk, first, QString()).CancelLine(lab)), QStringLiteral("Done"));
    QCOMPARE(school.State(spp), QStringLiteral("BELUM LUNAS 0 0"));
    QCOMPARE(school.State(lab), QStringLiteral("BELUM LUNAS 0 0"));
    QCOMPARE(school.AuditTrail().size(), 3);
}

// Installments of two bills on one receipt, and last year's bill of the same name.
void TestPosting::cancellingAnInstallmentRecomputesOnlyItsBill()
{
    TestWorld world;
    const LedgerSchool school(world);
    const QString gedung = school.InstallmentBill(QStringLiteral("Uang Gedung"), 1000000, 4);
    const QString lab = school.InstallmentBill(QStringLiteral("Uang Lab"), 400000, 2);
    const QString lastYear = school.InstallmentBill(QStringLiteral("Uang Gedung"), 900000, 3);
    school.LastYear(lastYear);
    const QString receipt = ReceiptRegister::Open(school.desk);
    PaymentPosting posting(school.desk, receipt, Text(Channel::Cash));
    // Last year's installment is paid on the same receipt, so the row lookup below must also
    // filter by year.
    QCOMPARE(ResultName(posting.PayInstallment(lastYear, 300000, 0, 1)), QStringLiteral("Done"));
    QCOMPARE(ResultName(posting.PayInstallment(gedung, 250000, 50000, 1)), QStringLiteral("Done"));
    QCOMPARE(ResultName(posting.PayInstallment(lab, 200000, 0, 1)), QStringLiteral("Done"));
    QCOMPARE(ResultName(posting.PayInstallment(lab, 200000, 0, 2)), QStringLiteral("Done"));
    const QString lastYearBefore = school.State(lastYear);
    // Finds an installment row by receipt, name, number and this year; without the year, "Uang
    // Gedung" number 1 would also match last year's row.
    const auto row = [&world, &receipt](const QString &name, int number) {
        return world
            .Scalar(QStringLiteral("SELECT idBilling FROM tblbilling WHERE FakturBayar = ? AND NamaBilling = ?"
                                   " AND AngsuranKe = ? AND BillingTahunAjaran = '2026/2027'"),
                    {receipt, name, number})
            .toString();
    };
    const QString gedungRow = row(QStringLiteral("Uang Gedung"), 1);

    // Cancelling deletes the installment row and recomputes only its own bill, back to 0 paid and
    // 0 discount. The audit logs the deletion and then the recompute, each with the amounts taken
    // back.
    QCOMPARE(ResultName(posting.CancelLine(gedungRow)), QStringLiteral("Done"));
    QCOMPARE(school.State(gedungRow), QStringLiteral("-"));
    QCOMPARE(school.State(gedung), QStringLiteral("BELUM LUNAS 0 0"));
    QCOMPARE(school.State(lab), QStringLiteral("LUNAS 400000 0"));
    QCOMPARE(school.State(lastYear), lastYearBefore);
    QCOMPARE(school.AuditTrail(),
             (QStringList{QStringLiteral("HAPUS ANGSURAN %1 250000 50000 %2 kasir Kasir Satu").arg(gedungRow, receipt),
                          QStringLiteral("HITUNG ULANG ANGSURAN %1 250000 50000 - kasir Kasir Satu").arg(gedung)}));

    // Taking back the installment that closed a bill opens it again.
    QCOMPARE(ResultName(posting.CancelLine(row(QStringLiteral("Uang Lab"), 2))), QStringLiteral("Done"));
    // Cancelling the second lab installment leaves 200000 paid and sets the bill open again.
    QCOMPARE(school.State(lab), QStringLiteral("BELUM LUNAS 200000 0"));
}

void TestPosting::noResetWithoutItsRecord()
{
    TestWorld world;
    const LedgerSchool school(world);
    const QString bill = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000);
    PaymentPosting posting(school.desk, ReceiptRegister::Open(school.desk), Text(Channel::Cash));
    QCOMPARE(ResultName(posting.PayOneOff(bill, 0)), QStringLiteral("Done"));
    // Every audit insert with a reason is refused, so the cancellation must throw and leave the
    // bill paid and the audit empty.
    world.InjectFault(QStringLiteral("tanpa_jejak"), QStringLiteral("tblaudit"), QStringLiteral("INSERT"),
                      QStringLiteral("NEW.Alasan IS NOT NULL"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, posting.CancelLine(bill));
    world.RemoveFault(QStringLiteral("tanpa_jejak"), QStringLiteral("tblaudit"));
    QCOMPARE(school.State(bill), QStringLiteral("LUNAS 500000 0"));
    QVERIFY(school.AuditTrail().isEmpty());
}

void TestPosting::receiptNumbersAreReservedInTheRegister()
{
    TestWorld world;
    const LedgerSchool school(world);
    const QString first = ReceiptRegister::Open(school.desk);
    // 17 characters is the length of the yyyyMMddhhmmsszzz pattern, which is why the number parses
    // as a date below.
    QCOMPARE(first.size(), 17);
    // The number this desk would draw next is held by another desk already: it is passed over.
    const QString taken = QDateTime::fromString(first, QStringLiteral("yyyyMMddhhmmsszzz"))
                              .addMSecs(1)
                              .toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    world.Exec(QStringLiteral("INSERT INTO tblfaktur (FakturBayar, FakturUser) VALUES (?, 'meja2')"), {taken});
    const QString second = ReceiptRegister::Open(school.desk);
    QVERIFY(second != first && second != taken);
    // Close marks only the first receipt closed; the query keeps only this cashier's rows, so the
    // other desk's number is left out.
    ReceiptRegister::Close(school.desk, first);
    QCOMPARE(Column(world, QStringLiteral("SELECT FakturBayar || ' ' || FakturUser || ' ' || FakturAddBy || ' '"
                                          " || CASE WHEN tglTutup IS NULL THEN 'buka' ELSE 'tutup' END FROM tblfaktur"
                                          " WHERE FakturUser = 'kasir' ORDER BY FakturBayar")),
             (QStringList{first + QStringLiteral(" kasir Kasir Satu tutup"),
                          second + QStringLiteral(" kasir Kasir Satu buka")}));
}

QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
