/*
 * Drives the cashier window through CashierDesk on a new TestWorld in each test. It checks both
 * what the window shows and what lands in tblbilling, tblfaktur and the dialogs. Each case follows
 * the same path: BtnBaru opens a receipt, a student is fixed by number, a bill is picked from the
 * open-bills grid, discount and amount are set, and BtnBayar posts the payment. Data-driven tests
 * cover how a month's discount is spread and how installments close a bill exactly. Others cover
 * refused input, a bill changed at another desk, a locked or lost database, 64-bit overflow in
 * totals, and a receipt that stays open until BtnSelesai.
 */
#include "TestPayments.h"

#include "PaymentFixtures.h"
#include "PaymentWindows.h"
#include "TestSupport.h"
#include "UPembayaranSiswa.h"
#include "U_ApEdit.h"
#include "UDMReport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Payment date expected in BillState for bills paid in these tests.
const QString Today = QStringLiteral("2026-12-12");

// Every bill row as it stands, to show that nothing was written.
QStringList AllBills(TestWorld &world)
{
    // COALESCE shows a NULL receipt as '-', so a NULL receipt and an empty one stay distinct in
    // the snapshot.
    return Column(world,
                  QStringLiteral("SELECT idBilling || ' ' || StatusBilling || ' ' || jumlahBayar || ' ' || Diskon"
                                 " || ' ' || COALESCE(FakturBayar, '-') FROM tblbilling ORDER BY idBilling"));
}

}  // namespace

void TestPayments::windowIsRegisteredByTag()
{
    TestWorld world;
    RegisterPaymentWindows();
    // The window is made from its registered tag and owned by the unique_ptr, which deletes it
    // when the test ends.
    const std::unique_ptr<QDialog> window(CreateWindow(55, nullptr));
    QVERIFY(qobject_cast<TFrmPembayaranSiswa *>(window.get()));
    QCOMPARE(window->objectName(), QStringLiteral("FrmPembayaranSiswa"));
}

void TestPayments::oneOffPaysItsAmountLessTheDiscount()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString bill = world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 500000);
    world.AddBill(school.monthly, placement, QStringLiteral("JULI"), 150000);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    // The arrears add both open bills: 500.000 + 150.000 = 650.000.
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  650.000"));
    QCOMPARE(desk.Shown(QStringLiteral("ENama")), QStringLiteral("Adi"));
    QCOMPARE(desk.Shown(QStringLiteral("EKelas")), QStringLiteral("VII-A"));

    desk.PickBill(QStringLiteral("Seragam"));
    QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), QStringLiteral("500.000"));
    // For a one-off bill the amount cannot be edited and no installment number is shown.
    QVERIFY(desk.window.EJumlah->isReadOnly());
    QVERIFY(desk.window.EAngsuran->isHidden());
    desk.ui.Set(QStringLiteral("EDiskon"), QStringLiteral("50.000"));
    // The discount lowers the amount at once: 500.000 - 50.000 = 450.000.
    QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), QStringLiteral("450.000"));
    // Whatever the amount field says, a one-off bill pays its amount less the discount.
    desk.Pay(QString(), QStringLiteral("1"));

    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    const QString receipt = desk.window.ReceiptNo;
    // 17 characters is the yyyyMMddhhmmsszzz form, the same form receiptIsOpenUntilSelesai parses
    // back.
    QCOMPARE(receipt.size(), 17);
    // Paid in full as 450000 plus a 50000 discount, with no installment number, on this receipt
    // and date, channel TUNAI.
    QCOMPARE(BillState(world, bill), QStringLiteral("LUNAS 450000 50000 - %1 %2 TUNAI").arg(receipt, Today));
    QCOMPARE(world.Scalar(QStringLiteral("SELECT BillingAddBy FROM tblbilling WHERE idBilling = ?"), {bill}).toString(),
             QStringLiteral("Kasir Satu"));
    // The bill moves from the open list to the receipt's lines, leaving JULI and its 150.000 in
    // arrears.
    QCOMPARE(desk.lines.GridColumn(2), QStringList{QStringLiteral("Seragam")});
    QCOMPARE(desk.bills.GridColumn(1), QStringList{QStringLiteral("JULI")});
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  150.000"));
    QCOMPARE(desk.ui.Text(QStringLiteral("lblLeft")), QStringLiteral("Jumlah Data : 1"));
    QVERIFY(desk.ui.Enabled(QStringLiteral("BtnCetak")));
    // After paying, Cetak is available and Bayar waits until another bill is picked.
    QVERIFY(!desk.ui.Enabled(QStringLiteral("BtnBayar")));
    QVERIFY(desk.Shown(QStringLiteral("EJenis")).isEmpty());
    // The receipt number is held in the register for the cashier who opened it.
    QCOMPARE(Count(world,
                   QStringLiteral("SELECT COUNT(*) FROM tblfaktur WHERE FakturBayar = ? AND FakturUser = 'kasir'"
                                  " AND FakturAddBy = 'Kasir Satu' AND tglTutup IS NULL"),
                   {receipt}),
             1);
}

void TestPayments::monthSpreadsTheDiscountLargestFirst_data()
{
    QTest::addColumn<QList<qint64>>("amounts");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("written");  // "paid discount" per bill, largest first
    // 350000 in total with 250000 off. The 200000 bill takes 200000 of the discount, the 100000
    // bill takes the other 50000, and the 50000 bill is paid in full, so 100.000 is shown to pay.
    QTest::newRow("three bills") << QList<qint64>{50000, 200000, 100000} << "250.000"
                                 << "100.000" << QStringList{"0 200000", "50000 50000", "50000 0"};
    // With equal amounts, the whole discount falls on the bill listed first by idBilling.
    QTest::newRow("two equal bills") << QList<qint64>{200000, 200000} << "200.000"
                                     << "200.000" << QStringList{"0 200000", "200000 0"};
    QTest::newRow("no discount") << QList<qint64>{200000, 100000} << "0"
                                 << "300.000" << QStringList{"200000 0", "100000 0"};
}

void TestPayments::monthSpreadsTheDiscountLargestFirst()
{
    QFETCH(QList<qint64>, amounts);
    QFETCH(QString, discount);
    QFETCH(QString, shown);
    QFETCH(QStringList, written);
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    for (int i = 0; i < amounts.size(); ++i) {
        // Each bill gets its own BULANAN item, so they are separate bills of the same JULI month.
        const QString item = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("Iuran %1").arg(i));
        world.AddBill(item, placement, QStringLiteral("JULI"), amounts.at(i));
    }
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    // Row 0 is the month, and its EBesar must show the total of every bill in it.
    desk.ui.ClickRow(0);
    Money total = 0;
    for (const qint64 amount : amounts)
        total += amount;
    QCOMPARE(desk.Shown(QStringLiteral("EBesar")), FormatMoney(total));
    desk.ui.Set(QStringLiteral("EDiskon"), discount);
    QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), shown);
    desk.ui.Click(QStringLiteral("BtnBayar"));
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    // Rows are read largest amount first, with idBilling breaking ties, to line up with written.
    QCOMPARE(Column(world,
                    QStringLiteral("SELECT jumlahBayar || ' ' || Diskon FROM tblbilling WHERE StatusBilling = 'LUNAS'"
                                   " ORDER BY BesarPembayaran DESC, idBilling")),
             written);
    // Every bill of the month went onto this receipt, one line each.
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE FakturBayar = ?"),
                   {desk.window.ReceiptNo}),
             amounts.size());
    QCOMPARE(desk.lines.GridColumn(0).size(), amounts.size());
}

// The month of a bill is its own year: last year's JULI stays open, and a
// discount above this month's total is refused and gives the full amount back.
void TestPayments::monthIsTheBillsYear()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString thisYear = world.AddBill(school.monthly, placement, QStringLiteral("JULI"), 150000);
    // Same item and month as thisYear. It is moved to the previous year below, so only this year's
    // JULI belongs to the month that is picked.
    const QString lastYear = world.AddBill(school.monthly, placement, QStringLiteral("JULI"), 120000);
    world.Exec(QStringLiteral("UPDATE tblbilling SET BillingTahunAjaran = '2025/2026', KeteranganBilling = 'JULI lalu'"
                              " WHERE idBilling = ?"),
               {lastYear});
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("JULI"));
    QCOMPARE(desk.Shown(QStringLiteral("EBesar")), QStringLiteral("150.000"));
    QCOMPARE(desk.Shown(QStringLiteral("Etahun")), QStringLiteral("2026/2027"));
    // One more than the month's 150.000 total. The discount is refused, reset to 0, and the amount
    // goes back to the full 150.000.
    desk.ui.Set(QStringLiteral("EDiskon"), QStringLiteral("150.001"));
    QCOMPARE(world.dialogs.Texts(), QStringList{QStringLiteral("Diskon Berlebih!")});
    QCOMPARE(desk.Shown(QStringLiteral("EDiskon")), QStringLiteral("0"));
    QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), QStringLiteral("150.000"));
    desk.ui.Click(QStringLiteral("BtnBayar"));
    QCOMPARE(BillState(world, thisYear).section(QLatin1Char(' '), 0, 2), QStringLiteral("LUNAS 150000 0"));
    // Last year's JULI stays fully unpaid.
    QCOMPARE(BillState(world, lastYear), QStringLiteral("BELUM LUNAS 0 0 - - - -"));
}

void TestPayments::installmentsCloseTheBillExactly_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<int>("count");
    // Per installment: "number remainder suggested [discount]", as the window shows it when the bill is picked.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("closed");  // the bill at the end: "paid discount installments"
    // 250.000 each, so the remainder shown drops by that much at every step.
    QTest::newRow("1,000,000 in 4") << qint64(1000000) << 4
                                    << QStringList{"1 1.000.000 250.000", "2 750.000 250.000", "3 500.000 250.000",
                                                   "4 250.000 250.000"}
                                    << "1000000 0 4";
    // The first two are rounded up to 333.334, and the third suggests the 333.332 that is left
    // (1000000 - 2 * 333334).
    QTest::newRow("1,000,000 in 3") << qint64(1000000) << 3
                                    << QStringList{"1 1.000.000 333.334", "2 666.666 333.334", "3 333.332 333.332"}
                                    << "1000000 0 3";
    // A 50.000 discount on the second installment leaves 450.000 after two steps. The fourth is
    // capped at the 200.000 left, so the bill ends with 950000 paid and a 50000 discount.
    QTest::newRow("a discount on the second of 4")
        << qint64(1000000) << 4
        << QStringList{"1 1.000.000 250.000", "2 750.000 250.000 50.000", "3 450.000 250.000", "4 200.000 200.000"}
        << "950000 50000 4";
    // A count of 0 is taken as one installment of the whole amount.
    QTest::newRow("count 0 is one installment")
        << qint64(750000) << 0 << QStringList{"1 750.000 750.000"} << "750000 0 1";
}

void TestPayments::installmentsCloseTheBillExactly()
{
    QFETCH(qint64, amount);
    QFETCH(int, count);
    QFETCH(QStringList, steps);
    QFETCH(QString, closed);
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString bill = AddInstallmentBill(world, school, placement, QStringLiteral("Uang Gedung"), amount, count);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // The bill must still be open before each step.
        QVERIFY2(!desk.bills.GridColumn(1).isEmpty(), qPrintable(step));
        desk.PickBill(QStringLiteral("Uang Gedung"));
        QCOMPARE(desk.Shown(QStringLiteral("EAngsuran")), parts.at(0));
        QCOMPARE(desk.Shown(QStringLiteral("ESisa")), parts.at(1));
        QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), parts.at(2));
        // Unlike a one-off bill, an installment's amount can be edited.
        QVERIFY(!desk.window.EJumlah->isReadOnly());
        if (parts.size() > 3) {
            desk.ui.Set(QStringLiteral("EDiskon"), parts.at(3));
            // A discount on an installment leaves the suggested amount unchanged.
            QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), parts.at(2));
        }
        desk.ui.Click(QStringLiteral("BtnBayar"));
        QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
        const QString number = parts.at(0);
        // The newest installment row holds this number, the amount paid and the discount, written
        // as plain digits.
        QCOMPARE(InstallmentRows(world).last(),
                 QStringLiteral("Uang Gedung ANGSURAN KE  %1 %2 %3")
                     .arg(number, QString::number(ParseMoney(parts.at(2)).amount),
                          QString::number(parts.size() > 3 ? ParseMoney(parts.at(3)).amount : 0)));
        // The bill must still be BELUM LUNAS at every step except the last.
        if (number.toInt() < steps.size())
            QCOMPARE(BillState(world, bill).section(QLatin1Char(' '), 0, 1), QStringLiteral("BELUM LUNAS"));
    }
    // Closed exactly: paid, without a receipt of its own, and gone from the arrears.
    const QStringList state = BillState(world, bill).split(QLatin1Char(' '));
    QCOMPARE(state.at(0), QStringLiteral("LUNAS"));
    QCOMPARE(state.mid(1, 3).join(QLatin1Char(' ')), closed);
    // Field 4 is the receipt, and the closed parent bill holds none.
    QCOMPARE(state.at(4), QStringLiteral("-"));
    QVERIFY(desk.bills.GridColumn(1).isEmpty());
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  0"));
    // One receipt line for each installment paid.
    QCOMPARE(desk.lines.GridColumn(0).size(), steps.size());
}

void TestPayments::badInputIsRefusedAndLosesNothing_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    // One text serves both fields, with %1 taking the field's label.
    const QString notAmount = QStringLiteral("%1 harus berisi angka rupiah saja, tanpa huruf atau tanda minus.");
    QTest::newRow("letters in the discount")
        << "Seragam" << QStringList{"EDiskon=lima ribu"} << notAmount.arg("Bantuan (Rp)");
    QTest::newRow("minus in the discount")
        << "Seragam" << QStringList{"EDiskon=-50.000"} << notAmount.arg("Bantuan (Rp)");
    QTest::newRow("letters in the installment")
        << "Uang Gedung" << QStringList{"EJumlah=250rb"} << notAmount.arg("Jumlah Yang Dibayar");
    QTest::newRow("minus installment") << "Uang Gedung" << QStringList{"EJumlah=-1"}
                                       << notAmount.arg("Jumlah Yang Dibayar");
    // One rupiah above the 1.000.000 still owed.
    QTest::newRow("installment above the remainder")
        << "Uang Gedung" << QStringList{"EJumlah=1.000.001"} << "Jumlah Bayar Melebihi Sisa Pembayaran";
    // The discount counts against the remainder too: 100.000 + 950.000 = 1.050.000, which is above
    // 1.000.000.
    QTest::newRow("installment and discount above the remainder")
        << "Uang Gedung" << QStringList{"EDiskon=100.000", "EJumlah=950.000"}
        << "Jumlah Bayar Melebihi Sisa Pembayaran";
    QTest::newRow("installment of 0 without a discount")
        << "Uang Gedung" << QStringList{"EJumlah=0"}
        << "Jumlah Yang Dibayar masih 0. Isi jumlah angsuran yang dibayar, atau bantuannya.";
    // With no bank to choose from, paying by bank is refused with this text.
    QTest::newRow("bank without banks")
        << "Seragam" << QStringList{"bank"}
        << "Belum ada bank yang bisa dipilih. Isi daftar bank di menu Pembayaran > Data Bank, atau pilih TUNAI.";
}

void TestPayments::badInputIsRefusedAndLosesNothing()
{
    QFETCH(QString, bill);
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 500000);
    AddInstallmentBill(world, school, placement, QStringLiteral("Uang Gedung"), 1000000, 4);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(bill);
    for (const QString &step : steps) {
        // "bank" clicks the bank radio button. Every other step is a Field=value line handed to
        // ui.Run.
        if (step == QLatin1String("bank"))
            QTest::mouseClick(desk.window.RBBank, Qt::LeftButton);
        else
            desk.ui.Run({step});
    }
    // The snapshot is taken after the input, so only BtnBayar could change a row.
    const QStringList before = AllBills(world);
    const QString amount = desk.Shown(QStringLiteral("EJumlah"));
    desk.ui.Click(QStringLiteral("BtnBayar"));
    // Exactly one message is shown, and it is the expected one.
    QCOMPARE(world.dialogs.Texts(), QStringList{message});
    QCOMPARE(AllBills(world), before);
    // The cashier mends the input and pays again without choosing the bill anew.
    QVERIFY(desk.ui.Enabled(QStringLiteral("BtnBayar")));
    QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), amount);
}

// What is pasted goes through the same filter as what is typed: no letters, no minus.
// And "Bayar" pays the bill that was clicked, read again as it is now.
void TestPayments::bayarPaysTheChosenBillAsItIsNow()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString seragam = world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 500000);
    const QString buku = world.AddBill(school.oneOff, placement, QStringLiteral("Buku"), 300000);
    const QString gedung = AddInstallmentBill(world, school, placement, QStringLiteral("Uang Gedung"), 1000000, 4);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));

    desk.PickBill(QStringLiteral("Seragam"));
    // Pasted text goes through the filter: neither the minus nor the letters survive, and the
    // field shows 0.
    desk.window.EDiskon->selectAll();
    desk.window.EDiskon->insert(QStringLiteral("-5000"));
    desk.window.EDiskon->insert(QStringLiteral("abc"));
    QCOMPARE(desk.Shown(QStringLiteral("EDiskon")), QStringLiteral("0"));
    // The arrow keys move the grid's row; the bill clicked is the one paid.
    desk.window.GridTunggakan->setFocus();
    QTest::keyClick(desk.window.GridTunggakan, Qt::Key_Down);
    // DM->ABilling no longer points at Seragam, yet BtnBayar must still pay it.
    QVERIFY(DM->ABilling.FieldByName(QStringLiteral("idBilling")).AsString() != seragam);
    desk.ui.Click(QStringLiteral("BtnBayar"));
    QCOMPARE(BillState(world, seragam).section(QLatin1Char(' '), 0, 0), QStringLiteral("LUNAS"));
    QCOMPARE(BillState(world, buku).section(QLatin1Char(' '), 0, 1), QStringLiteral("BELUM LUNAS"));

    // Paid at another desk after it was clicked: refused, nothing written, the list shows the truth.
    desk.PickBill(QStringLiteral("Buku"));
    // Marks Buku paid with receipt X directly, as another desk would, after this window picked it.
    world.Exec(QStringLiteral("UPDATE tblbilling SET StatusBilling = 'LUNAS', jumlahBayar = 300000, FakturBayar = 'X'"
                              " WHERE idBilling = ?"),
               {buku});
    desk.ui.Click(QStringLiteral("BtnBayar"));
    QCOMPARE(world.dialogs.LastText(),
             QStringLiteral("Tagihan ini sudah dibayar dari komputer lain. Tidak ada yang disimpan; daftar tagihan"
                            " sudah diperbarui."));
    // The row keeps the other desk's values, so nothing from this window was written over them.
    QCOMPARE(BillState(world, buku).section(QLatin1Char(' '), 0, 4), QStringLiteral("LUNAS 300000 0 - X"));
    QVERIFY(!desk.bills.GridColumn(1).contains(QStringLiteral("Buku")));

    // An installment paid at another desk meanwhile: the number shown is no longer the next one.
    desk.PickBill(QStringLiteral("Uang Gedung"));
    // A second desk on the same world pays installment 1 of the bill this desk has picked.
    CashierDesk other(world);
    other.Open(QStringLiteral("1001"));
    other.PickBill(QStringLiteral("Uang Gedung"));
    other.ui.Click(QStringLiteral("BtnBayar"));
    // Both desks share world.dialogs, so it is cleared to see only this desk's message.
    world.dialogs.Reset();
    desk.ui.Click(QStringLiteral("BtnBayar"));
    QCOMPARE(world.dialogs.Texts(),
             QStringList{QStringLiteral("Tagihan ini sudah berubah dari komputer lain sejak dipilih. Tidak ada yang"
                                        " disimpan; daftar tagihan sudah diperbarui, silakan klik lagi pada grid.")});
    // Only the other desk's installment was written.
    QCOMPARE(InstallmentRows(world).size(), 1);
    QCOMPARE(BillState(world, gedung).section(QLatin1Char(' '), 0, 4), QStringLiteral("BELUM LUNAS 250000 0 1"));
    // Closes the other desk's receipt.
    other.ui.Click(QStringLiteral("BtnSelesai"));
}

void TestPayments::busyDatabaseLosesNothing()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString bill = AddInstallmentBill(world, school, placement, QStringLiteral("Uang Gedung"), 1000000, 4);
    // A 100 ms busy timeout makes each refused write return quickly while the lock is held.
    world.UseBusyTimeout(100);
    CashierDesk desk(world);
    {
        // The lock lasts as long as this block, and leaving the block releases it.
        OtherDeskLock lock(world.DatabasePath());
        desk.ui.Click(QStringLiteral("BtnBaru"));
        QCOMPARE(ShownWithKinds(world.dialogs), QStringList{QStringLiteral("warning: ") + BusyDatabaseText});
        // No receipt number is taken, and Keluar stays enabled so the cashier can still leave.
        QVERIFY(desk.window.ReceiptNo.isEmpty());
        QVERIFY(desk.ui.Enabled(QStringLiteral("BtnKeluar")));
    }
    world.dialogs.Reset();
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("Uang Gedung"));
    const QStringList before = AllBills(world);
    {
        OtherDeskLock lock(world.DatabasePath());
        desk.ui.Click(QStringLiteral("BtnBayar"));
        QCOMPARE(ShownWithKinds(world.dialogs), QStringList{QStringLiteral("warning: ") + BusyDatabaseText});
    }
    // No bill changed and no line was added.
    QCOMPARE(AllBills(world), before);
    QVERIFY(desk.lines.GridColumn(0).isEmpty());
    // Once the other desk is done, the same payment goes through, once.
    world.dialogs.Reset();
    // The fields are still filled, so clicking again pays the same installment, and only once.
    desk.ui.Click(QStringLiteral("BtnBayar"));
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    QCOMPARE(InstallmentRows(world), QStringList{QStringLiteral("Uang Gedung ANGSURAN KE  1 250000 0")});
    QCOMPARE(BillState(world, bill).section(QLatin1Char(' '), 0, 4), QStringLiteral("BELUM LUNAS 250000 0 1"));
}

// Student 12 has bills too: typing 123 must not stop at 12. A card reader types the number and Enter.
void TestPayments::studentIsFixedOnEnterNotWhileTyping()
{
    TestWorld world;
    const School school = MakeSchool(world);
    world.AddBill(school.oneOff, Enrol(world, school, QStringLiteral("12"), QStringLiteral("Dua Belas")),
                  QStringLiteral("Seragam"), 100000);
    world.AddBill(school.oneOff, Enrol(world, school, QStringLiteral("123"), QStringLiteral("Seratus")),
                  QStringLiteral("Buku"), 300000);
    CashierDesk desk(world);
    desk.ui.Click(QStringLiteral("BtnBaru"));
    // Typing alone shows the matching student's bills, first 12's and then 123's, without fixing
    // either number.
    QTest::keyClicks(desk.window.ENoInduk, QStringLiteral("12"));
    QCOMPARE(desk.bills.GridColumn(1), QStringList{QStringLiteral("Seragam")});
    QVERIFY(!desk.window.ENoInduk->isReadOnly());
    QTest::keyClicks(desk.window.ENoInduk, QStringLiteral("3"));
    QCOMPARE(desk.bills.GridColumn(1), QStringList{QStringLiteral("Buku")});
    // Enter fixes the student: the number turns read-only, Cari is disabled and focus goes to the
    // bills grid.
    QTest::keyClick(desk.window.ENoInduk, Qt::Key_Return);
    QVERIFY(desk.window.ENoInduk->isReadOnly());
    QVERIFY(!desk.ui.Enabled(QStringLiteral("BtnCari")));
    QCOMPARE(desk.Shown(QStringLiteral("ENama")), QStringLiteral("Seratus"));
    QCOMPARE(QApplication::focusWidget(), desk.window.GridTunggakan);
    // Keys typed into a fixed number are ignored.
    QTest::keyClicks(desk.window.ENoInduk, QStringLiteral("4"));
    QCOMPARE(desk.Shown(QStringLiteral("ENoInduk")), QStringLiteral("123"));

    // A number without open bills is told, stays editable, and the total shows nothing owed.
    desk.ui.Click(QStringLiteral("BtnSelesai"));
    desk.ui.Click(QStringLiteral("BtnBaru"));
    // No enrolled student has the number 999.
    QTest::keyClicks(desk.window.ENoInduk, QStringLiteral("999"));
    world.dialogs.Reset();
    QTest::keyClick(desk.window.ENoInduk, Qt::Key_Return);
    QVERIFY2(world.dialogs.LastText().startsWith(
                 QStringLiteral("Tidak ada tagihan yang belum lunas untuk No Induk 999.")),
             qPrintable(world.dialogs.LastText()));
    QVERIFY(!desk.window.ENoInduk->isReadOnly());
    QVERIFY(desk.ui.Enabled(QStringLiteral("BtnCari")));
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  0"));
    QVERIFY(desk.Shown(QStringLiteral("ENama")).isEmpty());
}

// The database goes away while the cashier is at another student: Enter tells the
// failure, the number is not fixed, and the list, the total and the name stay as
// they were. Nothing says the student owes nothing.
void TestPayments::failedReadLeavesTheWindowAsItWas()
{
    TestWorld world;
    const School school = MakeSchool(world);
    world.AddBill(school.oneOff, Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi")),
                  QStringLiteral("Seragam"), 500000);
    world.AddBill(school.oneOff, Enrol(world, school, QStringLiteral("1002"), QStringLiteral("Budi")),
                  QStringLiteral("Buku"), 300000);
    CashierDesk desk(world);
    desk.ui.Click(QStringLiteral("BtnBaru"));
    QTest::keyClicks(desk.window.ENoInduk, QStringLiteral("1001"));
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  500.000"));

    // From here reads fail until the connection is opened again below.
    world.TakeDatabaseAway();
    desk.window.ENoInduk->clear();
    QTest::keyClicks(desk.window.ENoInduk, QStringLiteral("1002"));
    QTest::keyClick(desk.window.ENoInduk, Qt::Key_Return);
    // Exactly one dialog is shown, and it is of the error kind.
    const QStringList shown = ShownWithKinds(world.dialogs);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("error: ")), qPrintable(shown.first()));
    // The list, total, count and name still show student 1001 as before.
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  500.000"));
    QCOMPARE(desk.bills.GridColumn(1), QStringList{QStringLiteral("Seragam")});
    QCOMPARE(desk.ui.Text(QStringLiteral("LJml")), QStringLiteral("Jumlah Data : 1"));
    QCOMPARE(desk.Shown(QStringLiteral("ENama")), QStringLiteral("Adi"));
    QVERIFY(!desk.window.ENoInduk->isReadOnly());
    QVERIFY(desk.ui.Enabled(QStringLiteral("BtnCari")));

    // Back again, Enter fixes the student as always.
    QVERIFY(QSqlDatabase::database(world.Dm().ConnectionName(), false).open());
    world.dialogs.Reset();
    // 1002 is still in the field, so Enter now fixes that student.
    QTest::keyClick(desk.window.ENoInduk, Qt::Key_Return);
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    QVERIFY(desk.window.ENoInduk->isReadOnly());
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  300.000"));
    QCOMPARE(desk.bills.GridColumn(1), QStringList{QStringLiteral("Buku")});
}

// Bills of 19 digits written straight into the table (no field takes them): a total
// that does not fit in 64 bits is an error box, never a wrapped or negative figure.
void TestPayments::totalsTooLargeAreErrorsNotWrappedFigures()
{
    TestWorld world;
    TDMReport reports;
    const School school = MakeSchool(world);
    // 5 * 10^18 fits in a qint64, whose maximum is about 9.22 * 10^18, but two of them, 10^19, do
    // not.
    const Money huge = 5'000'000'000'000'000'000LL;
    const Money credited = huge - 100'000'000'000'000'000LL;  // 10^17 still owed
    // Adds a bill for huge and writes the amount already paid on it straight into the table.
    const auto bill = [&world](const QString &item, const QString &placement, const QString &name, Money paid) {
        const QString id = world.AddBill(item, placement, name, huge);
        world.Exec(QStringLiteral("UPDATE tblbilling SET jumlahBayar = ? WHERE idBilling = ?"), {paid, id});
    };
    const QString adi = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    bill(school.oneOff, adi, QStringLiteral("Seragam"), 0);
    bill(school.oneOff, adi, QStringLiteral("Buku"), 0);
    const QString budi = Enrol(world, school, QStringLiteral("1002"), QStringLiteral("Budi"));
    // Each JULI bill leaves 10^17 owed, so the arrears of 2 * 10^17 fit, while the month's
    // combined amount of 10^19 does not.
    bill(school.monthly, budi, QStringLiteral("JULI"), credited);
    bill(world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("Komputer")), budi, QStringLiteral("JULI"), credited);
    const QString citra = Enrol(world, school, QStringLiteral("1003"), QStringLiteral("Citra"));
    world.AddBill(school.oneOff, citra, QStringLiteral("Seragam"), 150000);
    // The expected box carries MoneyOverflow's own text, prefixed with the error kind.
    const QString tooLarge = QStringLiteral("error: ") + QString::fromUtf8(MoneyOverflow().what());
    CashierDesk desk(world);

    // What Adi owes does not fit.
    desk.Open(QStringLiteral("1001"));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{tooLarge});
    // On overflow nothing is shown as owed and the number stays editable.
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  0"));
    QVERIFY(desk.bills.GridColumn(1).isEmpty());
    QVERIFY(!desk.window.ENoInduk->isReadOnly());
    desk.ui.Click(QStringLiteral("BtnSelesai"));

    // Budi owes 2 * 10^17, but his month's amounts do not fit.
    world.dialogs.Reset();
    desk.Open(QStringLiteral("1002"));
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  200.000.000.000.000.000"));
    desk.ui.ClickRow(0);
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{tooLarge});
    // The month cannot be paid once its amount has overflowed.
    QVERIFY(!desk.ui.Enabled(QStringLiteral("BtnBayar")));
    desk.ui.Click(QStringLiteral("BtnSelesai"));

    // Citra pays her bill; two lines of 19 digits land on the same receipt: the total does not fit.
    world.dialogs.Reset();
    desk.Open(QStringLiteral("1003"));
    desk.PickBill(QStringLiteral("Seragam"));
    desk.Pay();
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    for (const QString &name : {QStringLiteral("Buku"), QStringLiteral("Kegiatan")}) {
        const QString id = world.AddBill(school.oneOff, citra, name, huge);
        // Two paid lines for huge go straight onto student 1003's open receipt, so the receipt
        // total of 10^19 + 150000 cannot be summed for printing.
        world.Exec(QStringLiteral("UPDATE tblbilling SET StatusBilling = 'LUNAS', jumlahBayar = ?, FakturBayar = ?"
                                  " WHERE idBilling = ?"),
                   {huge, desk.window.ReceiptNo, id});
    }
    desk.ui.Click(QStringLiteral("BtnCetak"));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{tooLarge});
    // No report is shown when the total overflows.
    QCOMPARE(world.dialogs.reportsShown, 0);
}

void TestPayments::receiptIsOpenUntilSelesai()
{
    TestWorld world;
    MakeSchool(world);
    CashierDesk desk(world);
    // GBData stays disabled until BtnBaru opens a receipt.
    QVERIFY(!desk.ui.Enabled(QStringLiteral("GBData")));
    desk.ui.Click(QStringLiteral("BtnBaru"));
    const QString receipt = desk.window.ReceiptNo;
    QVERIFY(!receipt.isEmpty());
    // Closing the window while a receipt is open is refused with a message, and the window stays
    // up.
    desk.window.reject();
    QCOMPARE(world.dialogs.Texts(), QStringList{QStringLiteral("Tekan Tombol Selesai dahulu untuk keluar ! ")});
    QVERIFY(desk.window.isVisible());
    desk.ui.Click(QStringLiteral("BtnSelesai"));
    QCOMPARE(Count(world,
                   QStringLiteral("SELECT COUNT(*) FROM tblfaktur WHERE FakturBayar = ? AND tglTutup IS NOT NULL"),
                   {receipt}),
             1);
    // The number this desk would draw next is held by another desk already: the register passes it over.
    const QString taken = QDateTime::fromString(receipt, QStringLiteral("yyyyMMddhhmmsszzz"))
                              .addMSecs(1)
                              .toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    // The number one millisecond after the closed receipt, in the same 17-digit form, is
    // registered as held by another user.
    world.Exec(QStringLiteral("INSERT INTO tblfaktur (FakturBayar, FakturUser) VALUES (?, 'meja2')"), {taken});
    desk.ui.Click(QStringLiteral("BtnBaru"));
    QVERIFY(!desk.window.ReceiptNo.isEmpty());
    QVERIFY(desk.window.ReceiptNo != receipt && desk.window.ReceiptNo != taken);
    // This cashier's two receipts are in the register, the closed one and the new one.
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblfaktur WHERE FakturUser = 'kasir'")), 2);
    desk.ui.Click(QStringLiteral("BtnSelesai"));
    desk.ui.Click(QStringLiteral("BtnKeluar"));
    QVERIFY(!desk.window.isVisible());
    // The only dialog in this test is the earlier refusal to close, so Selesai and Keluar raise
    // none.
    QCOMPARE(world.dialogs.shown.size(), 1);
}
