/*
 * Checks that cancelling a paid line in the cashier window puts the bill back to unpaid, keeps an
 * audit row of what was undone, and that the database refuses to change or delete that row. Each
 * test builds a TestWorld, pays through a CashierDesk, picks the paid line and clicks BtnHapus,
 * answering the confirmation through world.dialogs. The installment and month cases check that
 * only the chosen line's bill is reset. Other bills, last year's bill of the same name and an
 * earlier receipt stay as they were. The last test covers answering no and a line already
 * cancelled at another desk.
 */
#include "TestPayments.h"

#include "PaymentFixtures.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// ShownWithKinds prefixes each dialog text with its kind, so the question is expected as a
// confirmation.
const QString CancelQuestion = QStringLiteral("confirm: Anda Yakin akan membatalkan Pembayaran?");

// The audit trail as "action bill paid discount receipt by reason", oldest first.
QStringList AuditTrail(TestWorld &world)
{
    return Column(world,
                  QStringLiteral("SELECT Aksi || ' ' || idBilling || ' ' || jumlahBayar || ' ' || Diskon || ' '"
                                 " || FakturBayar || ' ' || AuditBy || ' ' || Alasan FROM tblaudit ORDER BY idAudit"));
}

}  // namespace

void TestPayments::cancellingResetsTheBillAndKeepsARecord()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString bill = world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 500000);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("Seragam"));
    // Pays with a 50.000 discount, which leaves 450.000 paid and nothing in arrears.
    desk.Pay(QStringLiteral("50.000"));
    const QString receipt = desk.window.ReceiptNo;
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  0"));

    desk.PickLine(QStringLiteral("Seragam"));
    QCOMPARE(desk.Shown(QStringLiteral("EJumlah")), QStringLiteral("450.000"));
    QCOMPARE(desk.Shown(QStringLiteral("EDiskon")), QStringLiteral("50.000"));
    QVERIFY(desk.ui.Enabled(QStringLiteral("BtnHapus")));
    QVERIFY(!desk.ui.Enabled(QStringLiteral("BtnBayar")));
    // No answer is queued and the cancellation below goes ahead, so an empty queue answers the
    // confirmation with yes.
    desk.ui.Click(QStringLiteral("BtnHapus"));

    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{CancelQuestion});
    // The expected strings list status, paid, discount, installment number, receipt, date and
    // channel, with a dash for an empty field. So the bill is fully back to unpaid.
    QCOMPARE(BillState(world, bill), QStringLiteral("BELUM LUNAS 0 0 - - - -"));
    QCOMPARE(world.Scalar(QStringLiteral("SELECT FakturBayar FROM tblbilling WHERE idBilling = ?"), {bill}).toString(),
             QString());
    // The bill is back in the open list, the receipt's lines are empty and the arrears are 500.000
    // again.
    QCOMPARE(desk.bills.GridColumn(1), QStringList{QStringLiteral("Seragam")});
    QVERIFY(desk.lines.GridColumn(0).isEmpty());
    QCOMPARE(desk.ui.Text(QStringLiteral("LTunggakan")), QStringLiteral("Rp  500.000"));
    QVERIFY(!desk.ui.Enabled(QStringLiteral("BtnHapus")));
    QVERIFY(!desk.ui.Enabled(QStringLiteral("BtnCetak")));
    // What was reset is kept as it was, with who, when and why; no window may change that record.
    QCOMPARE(AuditTrail(world), QStringList{QStringLiteral("BATAL BAYAR %1 450000 50000 %2 Kasir Satu Pembatalan"
                                                           " pembayaran pada faktur %2")
                                                .arg(bill, receipt)});
    // left(25) keeps 'kasir' (5 characters), a space and the 19-character audit time. tglBayar
    // lies past that point and is not compared.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT AuditUser || ' ' || tglAudit || ' ' || tglBayar FROM tblaudit"))
                 .toString()
                 .left(25),
             QStringLiteral("kasir 2026-12-12 09:30:00"));
    // Each change must fail with a constraint error. Success, or any other kind of error, leaves
    // refused false and fails the check.
    for (const QString &change :
         {QStringLiteral("UPDATE tblaudit SET jumlahBayar = 0"), QStringLiteral("DELETE FROM tblaudit")}) {
        bool refused = false;
        try {
            world.Exec(change);
        } catch (const DatabaseError &e) {
            refused = e.IsConstraint();
        }
        QVERIFY2(refused, qPrintable(change));
    }
    // The refused statements left the single audit row in place.
    QCOMPARE(AuditTrail(world).size(), 1);
}

// Installments of two bills on one receipt; the first bill's line is cancelled.
void TestPayments::installmentCancellationRecomputesOnlyItsBill()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString gedung = AddInstallmentBill(world, school, placement, QStringLiteral("Uang Gedung"), 1000000, 4);
    const QString lab = AddInstallmentBill(world, school, placement, QStringLiteral("Uang Lab"), 400000, 2);
    // Last year's bill of the same name is another bill.
    const QString lastYear = AddInstallmentBill(world, school, placement, QStringLiteral("Uang Gedung"), 900000, 3);
    // Gives the copy another year and a description of its own, so PickBill can choose it by that
    // text.
    world.Exec(QStringLiteral(
                   "UPDATE tblbilling SET BillingTahunAjaran = '2025/2026', KeteranganBilling = 'Gedung lalu'"
                   " WHERE idBilling = ?"),
               {lastYear});
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    // One installment of last year's bill is paid on a receipt that BtnSelesai then closes, so it
    // stays on a receipt of its own.
    desk.PickBill(QStringLiteral("Gedung lalu"));
    desk.Pay();
    desk.ui.Click(QStringLiteral("BtnSelesai"));
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("Uang Gedung"));
    // Last year's paid installment does not count toward this bill, so the next number is still 1.
    QCOMPARE(desk.Shown(QStringLiteral("EAngsuran")), QStringLiteral("1"));
    desk.Pay(QStringLiteral("50.000"));
    desk.PickBill(QStringLiteral("Uang Lab"));
    desk.Pay();
    desk.PickBill(QStringLiteral("Uang Lab"));
    desk.Pay();
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));
    // Installment 1 paid 250000 with a 50000 discount. section(0, 4) keeps the two-word status,
    // paid, discount and installment number.
    QCOMPARE(BillState(world, gedung).section(QLatin1Char(' '), 0, 4), QStringLiteral("BELUM LUNAS 250000 50000 1"));
    // Two payments close the 400000 bill. Its status is one word, so section(0, 3) covers status,
    // paid, discount and installment count.
    QCOMPARE(BillState(world, lab).section(QLatin1Char(' '), 0, 3), QStringLiteral("LUNAS 400000 0 2"));
    const QString labBefore = BillState(world, lab);
    const QString lastYearBefore = BillState(world, lastYear);

    desk.PickLine(QStringLiteral("Uang Gedung ANGSURAN KE  1"));
    QCOMPARE(desk.Shown(QStringLiteral("EAngsuran")), QStringLiteral("1"));
    // Remainder shown for the line: 1000000 - 250000 paid - 50000 discount = 700000.
    QCOMPARE(desk.Shown(QStringLiteral("ESisa")), QStringLiteral("700.000"));
    desk.ui.Click(QStringLiteral("BtnHapus"));
    // The discount is taken back with the installment.
    QCOMPARE(BillState(world, gedung), QStringLiteral("BELUM LUNAS 0 0 0 - - -"));
    QCOMPARE(BillState(world, lab), labBefore);
    QCOMPARE(BillState(world, lastYear), lastYearBefore);
    // The remaining Uang Gedung row is last year's installment of 300000 (900000 in 3). The
    // cancelled row is gone.
    QCOMPARE(InstallmentRows(world),
             (QStringList{"Uang Gedung ANGSURAN KE  1 300000 0", "Uang Lab ANGSURAN KE  1 200000 0",
                          "Uang Lab ANGSURAN KE  2 200000 0"}));
    // Two audit rows, one for the deleted installment row and one for the recomputed parent bill.
    // Each records the 250000 paid and the 50000 discount that were taken back.
    QCOMPARE(Column(world, QStringLiteral("SELECT Aksi || ' ' || jumlahBayar || ' ' || Diskon FROM tblaudit"
                                          " ORDER BY idAudit")),
             (QStringList{"HAPUS ANGSURAN 250000 50000", "HITUNG ULANG ANGSURAN 250000 50000"}));

    // Cancelling the installment that closed a bill opens it again.
    desk.PickLine(QStringLiteral("Uang Lab ANGSURAN KE  2"));
    // Cancelling installment 2 of the closed bill leaves installment 1 of 200000 and puts the bill
    // back in the open list.
    desk.ui.Click(QStringLiteral("BtnHapus"));
    QCOMPARE(BillState(world, lab).section(QLatin1Char(' '), 0, 4), QStringLiteral("BELUM LUNAS 200000 0 1"));
    QVERIFY(desk.bills.GridColumn(1).contains(QStringLiteral("Uang Lab")));
}

// A month paid on two receipts (a bill of it generated after the first payment):
// cancelling a line of the second receipt leaves the first receipt's bills paid.
void TestPayments::monthCancellationStaysOnItsReceipt()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString komputer = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("Komputer"));
    const QString spp = world.AddBill(school.monthly, placement, QStringLiteral("JULI"), 200000);
    const QString lab = world.AddBill(komputer, placement, QStringLiteral("JULI"), 100000);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    // Both JULI bills are paid on the first receipt, which BtnSelesai then closes.
    desk.PickBill(QStringLiteral("JULI"));
    desk.Pay();
    const QString first = desk.window.ReceiptNo;
    desk.ui.Click(QStringLiteral("BtnSelesai"));
    // This bill of the same month is created only after the first receipt was closed.
    const QString extra = world.AddBill(world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("Ekskul")), placement,
                                        QStringLiteral("JULI"), 50000);
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("JULI"));
    // Only the new 50.000 bill is still open for JULI.
    QCOMPARE(desk.Shown(QStringLiteral("EBesar")), QStringLiteral("50.000"));
    desk.Pay();
    const QString second = desk.window.ReceiptNo;
    QVERIFY(first != second);
    QVERIFY2(world.dialogs.shown.isEmpty(), qPrintable(world.dialogs.LastText()));

    // Cancelling the JULI line of the second receipt resets only the bill on that receipt, and the
    // audit names only that bill.
    desk.PickLine(QStringLiteral("JULI"));
    desk.ui.Click(QStringLiteral("BtnHapus"));
    QCOMPARE(BillState(world, extra), QStringLiteral("BELUM LUNAS 0 0 - - - -"));
    QCOMPARE(BillState(world, spp).section(QLatin1Char(' '), 0, 4), QStringLiteral("LUNAS 200000 0 - ") + first);
    QCOMPARE(BillState(world, lab).section(QLatin1Char(' '), 0, 4), QStringLiteral("LUNAS 100000 0 - ") + first);
    QCOMPARE(Column(world, QStringLiteral("SELECT idBilling FROM tblaudit")), QStringList{extra});
}

void TestPayments::answeringNoChangesNothing()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString placement = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString bill = world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 500000);
    CashierDesk desk(world);
    desk.Open(QStringLiteral("1001"));
    desk.PickBill(QStringLiteral("Seragam"));
    desk.Pay();
    const QString paid = BillState(world, bill);
    desk.PickLine(QStringLiteral("Seragam"));
    // A queued false answers the confirmation no. Nothing is written, and the picked line is
    // cleared from the fields.
    world.dialogs.answers.enqueue(false);
    desk.ui.Click(QStringLiteral("BtnHapus"));
    QCOMPARE(BillState(world, bill), paid);
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblaudit")), 0);
    QVERIFY(desk.Shown(QStringLiteral("EJenis")).isEmpty());
    QVERIFY(desk.Shown(QStringLiteral("EJumlah")).isEmpty());
    QVERIFY(!desk.ui.Enabled(QStringLiteral("BtnHapus")));

    // A line cancelled at another desk meanwhile is not cancelled twice.
    desk.PickLine(QStringLiteral("Seragam"));
    // Resets the bill directly, as a cancellation at another desk would leave it, while the line
    // is still picked in this window.
    world.Exec(QStringLiteral(
                   "UPDATE tblbilling SET StatusBilling = 'BELUM LUNAS', FakturBayar = '' WHERE idBilling = ?"),
               {bill});
    world.dialogs.Reset();
    desk.ui.Click(QStringLiteral("BtnHapus"));
    // Yes is answered, then the window reports the earlier cancellation, writes no audit row and
    // reloads the lines, which are now empty.
    QCOMPARE(world.dialogs.Texts(),
             (QStringList{"Anda Yakin akan membatalkan Pembayaran?",
                          "Pembayaran ini sudah dibatalkan dari komputer lain. Tidak ada yang diubah; daftar sudah"
                          " diperbarui."}));
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblaudit")), 0);
    QVERIFY(desk.lines.GridColumn(0).isEmpty());
}
