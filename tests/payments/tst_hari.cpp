#include "TestPayments.h"

#include "DemoDatabase.h"
#include "Money.h"
#include "PageModel.h"
#include "PaymentFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"
#include "UKoreksi.h"
#include "ULapPembayaran.h"
#include "ULapTunggakan.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// What the school is still owed, worked from the bills themselves.
Money OwedBySchool(TestWorld &world)
{
    return world
        .Scalar(QStringLiteral("SELECT COALESCE(SUM(BesarPembayaran - jumlahBayar - Diskon), 0) FROM tblbilling"
                               " WHERE StatusBilling = 'BELUM LUNAS'"))
        .toLongLong();
}

Money PaidOnReceipt(TestWorld &world, const QString &receipt)
{
    return world
        .Scalar(QStringLiteral("SELECT COALESCE(SUM(jumlahBayar), 0) FROM tblbilling WHERE FakturBayar = ?"), {receipt})
        .toLongLong();
}

QString Printed(TestWorld &world, const std::function<void()> &print)
{
    QString dump;
    world.dialogs.onReport = [&dump](const PreparedReport &report) { dump = report.TextDump(); };
    print();
    world.dialogs.onReport = nullptr;
    return dump;
}

}  // namespace

// A cashier's day on the demo school: a month and a one-off in cash, an installment
// by bank, a month paid and cancelled, and the office correcting one payment. Every
// receipt, the payment list, the arrears and the audit trail agree with the bills.
void TestPayments::aDayAtTheDeskAgreesEverywhere()
{
    TestWorld world(QDateTime(QDate(2026, 10, 20), QTime(8, 0)));
    TDMReport reports;
    FillDemoData(world.Dm());
    const Money owedBefore = OwedBySchool(world);
    CashierDesk desk(world);

    desk.Open(QStringLiteral("26009"));
    const QString cash = desk.window.ReceiptNo;
    desk.PickBill(QStringLiteral("OKTOBER-SPP"));
    desk.Pay();
    desk.PickBill(QStringLiteral("SERAGAM"));
    desk.Pay();
    const QString cashPrinted = Printed(world, [&desk] { desk.ui.Click(QStringLiteral("BtnCetak")); });
    desk.ui.Click(QStringLiteral("BtnSelesai"));

    desk.Open(QStringLiteral("26002"));
    const QString bank = desk.window.ReceiptNo;
    QTest::mouseClick(desk.window.RBBank, Qt::LeftButton);
    desk.PickBill(QStringLiteral("UANG GEDUNG"));
    desk.Pay();
    desk.ui.Click(QStringLiteral("BtnSelesai"));

    desk.Open(QStringLiteral("26002"));
    const QString cancelled = desk.window.ReceiptNo;
    desk.PickBill(QStringLiteral("SEPTEMBER-SPP"));
    desk.Pay();
    desk.PickLine(QStringLiteral("SEPTEMBER-SPP"));
    desk.ui.Click(QStringLiteral("BtnHapus"));
    desk.ui.Click(QStringLiteral("BtnSelesai"));
    QVERIFY2(world.dialogs.Texts().filter(QStringLiteral("rror")).isEmpty(),
             qPrintable(world.dialogs.Texts().join('\n')));

    const Money cashPaid = PaidOnReceipt(world, cash);
    const Money bankPaid = PaidOnReceipt(world, bank);
    QCOMPARE(cashPaid, Money(150000 + 350000));
    QCOMPARE(bankPaid, Money(200000));
    QCOMPARE(PaidOnReceipt(world, cancelled), Money(0));
    QVERIFY2(cashPrinted.contains(QStringLiteral("Rp 500.000")), qPrintable(cashPrinted));
    QCOMPARE(OwedBySchool(world), owedBefore - cashPaid - bankPaid);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblaudit")).toInt(), 1);

    // The office corrects Gilang's payments of the day: his bills of the active year go,
    // to be billed again, each written whole into the trail first; nothing owed changes.
    const Money owedAfterDesk = OwedBySchool(world);
    {
        TFrmKoreksi office;
        ShowActive(&office);
        Driver ui(&office, world.dialogs, QStringLiteral("GrData"));
        ui.PickRow({QStringLiteral("Gilang Ramadhan"), QStringLiteral("SERAGAM")});
        ui.Click(QStringLiteral("BtnHapus"));
    }
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE FakturBayar = ?"), {cash}).toInt(), 0);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblaudit")).toInt(), 3);
    QCOMPARE(OwedBySchool(world), owedAfterDesk);

    // The payment list of the day and the arrears total say the same.
    TFrmLapPembayaran payments;
    ShowActive(&payments);
    const QString list = Printed(world, [&payments] { payments.BitBtn1->click(); });
    QVERIFY2(list.contains(QStringLiteral("Ayu Lestari")) && !list.contains(QStringLiteral("Gilang Ramadhan"))
                 && list.contains(FormatMoney(bankPaid)),
             qPrintable(list));
    TFrmLapTunggakan arrears;
    ShowActive(&arrears);
    const QString owedList = Printed(world, [&arrears] { arrears.BitBtn1->click(); });
    QVERIFY2(owedList.contains(QStringLiteral("Total Tunggakan :      ") + FormatMoney(OwedBySchool(world))),
             qPrintable(owedList));
}
