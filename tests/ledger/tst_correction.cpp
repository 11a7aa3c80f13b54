/*
 * Tests PaymentCorrection, which takes one placement's payments of one day back out of the ledger,
 * against a LedgerSchool world. Payments are first made through PaymentPosting on a receipt from
 * ReceiptRegister::Open. A correction for the placement and Today is then asked to Plan and then
 * Apply the chosen bill ids. The tests check the Counts each call returns, through CountsOf, the
 * bills' state afterwards and the audit rows Apply writes. They also check that rows paid on
 * another day, by another placement or cancelled in between are skipped, and that the work joins a
 * transaction the caller already holds.
 */
#include "LedgerFixture.h"
#include "PaymentCorrection.h"
#include "ReceiptRegister.h"

#include <QtTest>

using namespace Bills;

namespace {

// The day being corrected. The audit reason checked in eachRowMeetsItsFate names this date,
// 2026-12-12.
const QDate Today(2026, 12, 12);

QString CountsOf(const PaymentCorrection::Counts &counts)
{
    return QStringLiteral("rebill %1, installments %2, reopened %3, skipped %4")
        .arg(counts.rebill)
        .arg(counts.installments)
        .arg(counts.reopened)
        .arg(counts.skipped);
}

}  // namespace

// Correcting a placement's payments of one day without any window.
class TestCorrection : public QObject
{
    Q_OBJECT

private slots:
    void eachRowMeetsItsFate_data();
    void eachRowMeetsItsFate();
    void rowsCancelledElsewhereAreSkipped();
    void onlyTheChosenRowsOfTheDayAndPlacementGo();
    void runsInsideTheCallersTransaction();
};

void TestCorrection::eachRowMeetsItsFate_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("after");  // the bill afterwards, "-" once it is deleted
    QTest::addColumn<QStringList>("actions");
    // A bill of this year on an active placement is deleted, so that it can be billed again.
    QTest::newRow("this year's bill is deleted to be billed again") << "this year"
                                                                    << "rebill 1, installments 0, reopened 0, skipped 0"
                                                                    << "-" << QStringList{"KOREKSI HAPUS"};
    // A bill of last year, or of an inactive placement, is kept and reopened, with paid and
    // discount set back to 0.
    QTest::newRow("last year's bill is set back to open") << "last year"
                                                          << "rebill 0, installments 0, reopened 1, skipped 0"
                                                          << "BELUM LUNAS 0 0" << QStringList{"KOREKSI BUKA"};
    QTest::newRow("a bill of a placement no longer active is set back to open")
        << "left class"
        << "rebill 0, installments 0, reopened 1, skipped 0"
        << "BELUM LUNAS 0 0" << QStringList{"KOREKSI BUKA"};
    // An installment row is deleted and its bill is recounted, which writes one audit row for each
    // of the two actions.
    QTest::newRow("an installment row is deleted and taken off its bill")
        << "installment"
        << "rebill 0, installments 1, reopened 0, skipped 0"
        << "-" << QStringList{"HAPUS ANGSURAN", "HITUNG ULANG ANGSURAN"};
}

// One payment of today, corrected: what Plan foresees is what Apply does, and every
// row went into the audit trail as it was before it changed.
void TestCorrection::eachRowMeetsItsFate()
{
    QFETCH(QString, row);
    QFETCH(QString, counts);
    QFETCH(QString, after);
    QFETCH(QStringList, actions);
    TestWorld world;
    const LedgerSchool school(world);
    const QString receipt = ReceiptRegister::Open(school.desk);
    PaymentPosting posting(school.desk, receipt, Text(Channel::Cash));
    QString paid;
    QString gedung;
    if (row == QLatin1String("installment")) {
        // This bill is 600000 in two installments; the first is paid at 250000 with 50000 off. The
        // row being corrected is the one that carries the receipt, found by receipt, so it is the
        // installment row and not gedung itself.
        gedung = school.InstallmentBill(QStringLiteral("Uang Gedung"), 600000, 2);
        QCOMPARE(ResultName(posting.PayInstallment(gedung, 250000, 50000, 1)), QStringLiteral("Done"));
        paid =
            world.Scalar(QStringLiteral("SELECT idBilling FROM tblbilling WHERE FakturBayar = ?"), {receipt}).toString();
    } else {
        paid = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000);
        if (row == QLatin1String("last year"))
            school.LastYear(paid);
        // 500000 less a 50000 discount leaves 450000 paid, the figure the first audit row must
        // show.
        QCOMPARE(ResultName(posting.PayOneOff(paid, 50000)), QStringLiteral("Done"));
        // The placement is made inactive only after paying, so the payment stands but its
        // placement is no longer active.
        if (row == QLatin1String("left class"))
            world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"),
                       {false, school.placement});
    }

    PaymentCorrection correction(school.desk, school.placement, Today);
    const PaymentCorrection::Counts plan = correction.Plan({paid});
    QCOMPARE(CountsOf(plan), counts);
    // Plan only counts: the trail is still empty after it, and Apply must then report the same
    // counts.
    QVERIFY(school.AuditTrail().isEmpty());
    QCOMPARE(CountsOf(correction.Apply({paid})), counts);

    QCOMPARE(school.State(paid), after);
    const QStringList trail = school.AuditTrail();
    QCOMPARE(trail.size(), actions.size());
    // The first audit row keeps the corrected row as it was before the change: 250000 paid for the
    // installment row or 450000 for the one-off, then the 50000 discount, the receipt and the
    // cashier.
    QVERIFY2(trail.first().startsWith(
                 actions.first()
                 + QStringLiteral(" %1 %2 50000 %3 kasir Kasir Satu")
                       .arg(paid,
                            row == QLatin1String("installment") ? QStringLiteral("250000") : QStringLiteral("450000"),
                            receipt)),
             qPrintable(trail.first()));
    if (!gedung.isEmpty()) {
        // The recount's audit row keeps gedung's totals from before the recount: 250000 paid,
        // 50000 off and no receipt. With its only installment gone, the bill ends open with both
        // values at 0.
        QCOMPARE(trail.last(), actions.last() + QStringLiteral(" %1 250000 50000 - kasir Kasir Satu").arg(gedung));
        QCOMPARE(school.State(gedung), QStringLiteral("BELUM LUNAS 0 0"));
    }
    // Every audit row the correction writes carries the same reason naming the day, so their
    // number equals the number of expected actions.
    QCOMPARE(world
                 .Scalar(QStringLiteral("SELECT COUNT(*) FROM tblaudit WHERE Alasan = ?"),
                         {QStringLiteral("Koreksi pembayaran tanggal 2026-12-12")})
                 .toInt(),
             actions.size());
}

// Rows cancelled at another desk between the question and the answer are passed over.
void TestCorrection::rowsCancelledElsewhereAreSkipped()
{
    TestWorld world;
    const LedgerSchool school(world);
    const QString seragam = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000);
    const QString buku = school.Bill(school.oneOff, QStringLiteral("Buku"), 300000);
    // Both bills go on one receipt with no discount, so each is paid in full.
    PaymentPosting posting(school.desk, ReceiptRegister::Open(school.desk), Text(Channel::Cash));
    for (const QString &bill : {seragam, buku})
        QCOMPARE(ResultName(posting.PayOneOff(bill, 0)), QStringLiteral("Done"));
    PaymentCorrection correction(school.desk, school.placement, Today);
    // Plan sees both as this year's bills to delete.
    QCOMPARE(CountsOf(correction.Plan({seragam, buku})),
             QStringLiteral("rebill 2, installments 0, reopened 0, skipped 0"));

    // Cancelling seragam between Plan and Apply sets it back to open with nothing paid. Apply then
    // skips it and deletes only buku.
    QCOMPARE(ResultName(posting.CancelLine(seragam)), QStringLiteral("Done"));
    QCOMPARE(CountsOf(correction.Apply({seragam, buku})),
             QStringLiteral("rebill 1, installments 0, reopened 0, skipped 1"));
    QCOMPARE(school.State(seragam), QStringLiteral("BELUM LUNAS 0 0"));
    QCOMPARE(school.State(buku), QStringLiteral("-"));
    // A second Apply finds buku deleted and seragam open, so it skips both.
    QCOMPARE(CountsOf(correction.Apply({seragam, buku})),
             QStringLiteral("rebill 0, installments 0, reopened 0, skipped 2"));
    // Payments write no audit row, so these two rows come from the cancel and the two Apply calls.
    QCOMPARE(school.AuditTrail().size(), 2);
}

// Budi's payment of today and Adi's of yesterday stay, whatever ids are handed in.
void TestCorrection::onlyTheChosenRowsOfTheDayAndPlacementGo()
{
    TestWorld world;
    const LedgerSchool school(world);
    // Budi is placed in the same class and year, so his bill differs from Adi's only by placement.
    const QString budi = school.Enrol(QStringLiteral("1002"), QStringLiteral("Budi"));
    const QString yesterday = school.Bill(school.oneOff, QStringLiteral("Kegiatan"), 100000);
    const QString today = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000);
    const QString notChosen = school.Bill(school.oneOff, QStringLiteral("Buku"), 300000);
    const QString budiToday = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000, budi);
    // The desk holds a pointer to world.clock, so setting it here moves the desk's time.
    // Yesterday's bill is paid at 9:30 on 2026-12-11.
    world.clock = FixedClock(QDateTime(Today.addDays(-1), QTime(9, 30)));
    QCOMPARE(ResultName(PaymentPosting(school.desk, ReceiptRegister::Open(school.desk), Text(Channel::Cash))
                            .PayOneOff(yesterday, 0)),
             QStringLiteral("Done"));
    // The clock goes back to Today for the other three payments, which share a new receipt.
    world.clock = FixedClock(QDateTime(Today, QTime(9, 30)));
    PaymentPosting posting(school.desk, ReceiptRegister::Open(school.desk), Text(Channel::Cash));
    for (const QString &bill : {today, notChosen, budiToday})
        QCOMPARE(ResultName(posting.PayOneOff(bill, 0)), QStringLiteral("Done"));

    // notChosen is paid today on Adi's placement but is not handed in. yesterday and budiToday are
    // handed in but fail on the day or the placement, so they are skipped.
    const PaymentCorrection::Counts done =
        PaymentCorrection(school.desk, school.placement, Today).Apply({yesterday, today, budiToday});
    QCOMPARE(CountsOf(done), QStringLiteral("rebill 1, installments 0, reopened 0, skipped 2"));
    QCOMPARE(school.State(today), QStringLiteral("-"));
    for (const QString &bill : {yesterday, notChosen, budiToday})
        QVERIFY2(school.State(bill).startsWith(Text(Status::Paid) + QLatin1Char(' ')), qPrintable(bill));
}

// Opened inside a transaction of the caller's, the correction is undone with it.
void TestCorrection::runsInsideTheCallersTransaction()
{
    TestWorld world;
    const LedgerSchool school(world);
    const QString seragam = school.Bill(school.oneOff, QStringLiteral("Seragam"), 500000);
    PaymentPosting posting(school.desk, ReceiptRegister::Open(school.desk), Text(Channel::Cash));
    QCOMPARE(ResultName(posting.PayOneOff(seragam, 0)), QStringLiteral("Done"));
    {
        // The guard opens a transaction on the desk's database before the correction, and Apply
        // runs inside it.
        TransactionGuard outer(school.desk.Database());
        QCOMPARE(PaymentCorrection(school.desk, school.placement, Today).Apply({seragam}).rebill, 1);
    }
    // The guard leaves scope without a commit. The bill is back to paid in full, 500000 with no
    // discount, and no audit row is left, so the deletion and the audit write were undone with the
    // outer transaction.
    QCOMPARE(school.State(seragam), QStringLiteral("LUNAS 500000 0"));
    QVERIFY(school.AuditTrail().isEmpty());
}

QTEST_GUILESS_MAIN(TestCorrection)
#include "tst_correction.moc"
