#include "TestPayments.h"

#include "Desk.h"
#include "PaymentFixtures.h"
#include "ReceiptRegister.h"
#include "TestSupport.h"

#include <QtTest>

#include <functional>

namespace {

// The world's clock, which ends the desk's connection the first time the time is asked
// for inside a transaction: in the middle of a payment, after its first statements.
class DroppingClock : public Clock
{
public:
    explicit DroppingClock(TestWorld &world) : world_(world) { Clock::Install(this); }
    ~DroppingClock() override { Clock::Install(&world_.clock); }
    QDateTime Now() const override
    {
        if (armed_ && TransactionGuard::IsOpen(world_.Dm().Koneksi())) {
            armed_ = false;
            world_.DropDeskConnection();
        }
        return world_.clock.Now();
    }
    void Arm() { armed_ = true; }
    bool Fired() const { return !armed_; }

private:
    TestWorld &world_;
    mutable bool armed_ = false;
};

}  // namespace

void TestPayments::aDroppedConnectionComesBackForTheNextPayment_data()
{
    QTest::addColumn<bool>("duringPayment");
    QTest::newRow("between two payments") << false;
    QTest::newRow("in the middle of a payment") << true;
}

// The payment in progress rolls back and says why; the next one reconnects and goes through once.
void TestPayments::aDroppedConnectionComesBackForTheNextPayment()
{
    QFETCH(bool, duringPayment);
    TestWorld world;
    DroppingClock clock(world);
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString uniform = world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 500000);
    const QString books = world.AddBill(school.oneOff, placement, QStringLiteral("Buku"), 200000);
    world.AddBill(school.monthly, placement, QStringLiteral("JULI"), 150000);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("Seragam"));
    desk.Pay();
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    const QString receipt = desk.window.ReceiptNo;
    const int rows = Count(world, QStringLiteral("SELECT COUNT(*) FROM tblbilling"));

    desk.PickBill(QStringLiteral("Buku"));
    if (duringPayment) {
        clock.Arm();
        desk.Pay();
        QVERIFY(clock.Fired());
        QCOMPARE(world.dialogs.shown.size(), 1);
        QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
        QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("Koneksi ke database terputus (")),
                 qPrintable(world.dialogs.LastText()));
        world.dialogs.Reset();
        // The bill stays chosen, so that Bayar can be pressed again.
        QVERIFY(desk.ui.Enabled(QStringLiteral("BtnBayar")));
    } else {
        world.DropDeskConnection();
    }
    desk.ui.Click(QStringLiteral("BtnBayar"));
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    QVERIFY(world.Dm().Connected());

    QCOMPARE(BillState(world, books), QStringLiteral("LUNAS 200000 0 - %1 2026-12-12 TUNAI").arg(receipt));
    QCOMPARE(BillState(world, uniform), QStringLiteral("LUNAS 500000 0 - %1 2026-12-12 TUNAI").arg(receipt));
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblbilling")), rows);
    // Once the action is over, the window shows what the database holds.
    QTRY_COMPARE(desk.bills.GridColumn(1), QStringList{QStringLiteral("JULI")});
    QCOMPARE(desk.lines.GridColumn(2), (QStringList{QStringLiteral("Seragam"), QStringLiteral("Buku")}));
}

// Only the desk user's own receipts without a line are closed, each told in the audit trail.
void TestPayments::receiptsLeftWithoutLinesAreClosedWhenTheWindowOpens()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString bill = world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 500000);
    const QString abandoned = ReceiptRegister::Open(Desk::Of(world.Dm()));
    world.clock.SleepMs(5);
    Till used(world);
    used.Pay(bill);
    world.Exec(QStringLiteral("INSERT INTO tblfaktur (FakturBayar, FakturUser, FakturAddBy, tglBuka)"
                              " VALUES ('20261212000000000', 'lain', 'Kasir Lain', '2026-12-12 08:00:00')"));

    CashierDesk desk(world);
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    QCOMPARE(Column(world, QStringLiteral("SELECT FakturBayar FROM tblfaktur WHERE tglTutup IS NULL ORDER BY 1")),
             (QStringList{QStringLiteral("20261212000000000"), used.receipt}));
    QCOMPARE(Column(world, QStringLiteral("SELECT Aksi || ' ' || FakturBayar || ' ' || AuditUser FROM tblaudit")),
             QStringList{QStringLiteral("FAKTUR KOSONG DITUTUP %1 kasir").arg(abandoned)});
    // The number stays in the register: no other receipt ever takes it.
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblfaktur WHERE FakturBayar = ?"), {abandoned}), 1);
}
