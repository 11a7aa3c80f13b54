/*
 * Posts and cancels payments on one receipt and one channel. Each public call opens a transaction,
 * takes the student's lock through the bill, and reads the bill again to check it against what the
 * cashier saw. When anything no longer fits, it returns a Result before Commit. A one-off bill is
 * paid in full less a discount, and a month's bills for one student are paid together with
 * SpreadDiscount sharing out the discount. An installment adds a paid row and recomputes its bill.
 * Cancelling reopens or deletes only rows of this receipt, auditing each one first.
 */
#include "PaymentPosting.h"

#include "BillRecords.h"
#include "Owed.h"
#include "StudentLock.h"

using namespace Bills;

namespace {

// One bill's part of a month payment: what it pays and the discount it takes, which together add
// up to what it owed.
struct Share
{
    Money pay = 0;
    Money discount = 0;
};

// A month's discount used up once, from the first (largest) bill down; each bill
// pays what is left of it.
QVector<Share> SpreadDiscount(const QVector<PaymentPosting::MonthBill> &largestFirst, Money discount)
{
    // Example: owed 300000, 150000 and 50000 with a discount of 350000. The first takes 300000 and
    // pays 0, the second takes 50000 and pays 100000, and the third pays 50000. Shares follow the
    // input order, index for index.
    QVector<Share> shares;
    shares.reserve(largestFirst.size());
    for (const PaymentPosting::MonthBill &bill : largestFirst) {
        // qMin caps each take at the bill's owed amount, so no pay goes below 0 for a non-negative
        // discount.
        const Money taken = qMin(bill.owed, discount);
        discount -= taken;
        shares.append({bill.owed - taken, taken});
    }
    return shares;
}

Money TotalOwed(const QVector<PaymentPosting::MonthBill> &month)
{
    Money total = 0;
    for (const PaymentPosting::MonthBill &bill : month)
        total = AddMoney(total, bill.owed);
    return total;
}

}  // namespace

PaymentPosting::PaymentPosting(const Desk &desk, const QString &receipt, const QString &via)
    : desk_(desk), receipt_(receipt), via_(via)
{
}

PaymentPosting::Result PaymentPosting::PayOneOff(const QString &billId, Money discount)
{
    TransactionGuard transaction(desk_.Database());
    LockStudentOfBill(desk_, billId);
    const Bill bill = ReadBill(desk_, billId);
    if (!bill.IsOpen())
        return Result::NoLongerOpen;
    const Money owed = Owed(bill.amount, bill.paid, bill.discount, billId);
    if (discount > owed)
        return Result::DiscountTooLarge;
    // Example: amount 500000 with nothing paid and a discount of 50000 writes paid 450000 and
    // discount 50000, which together equal the amount.
    MarkPaid(billId, bill.paid + owed - discount, bill.discount + discount);
    transaction.Commit();
    return Result::Done;
}

PaymentPosting::Result PaymentPosting::PayMonth(const QString &billId, Money discount, int shownBills, Money shownTotal)
{
    TransactionGuard transaction(desk_.Database());
    LockStudentOfBill(desk_, billId);
    // Only the bill the cashier clicked is checked for being open. MonthOf then gathers every open
    // monthly bill of the same student, name and year.
    if (!ReadBill(desk_, billId).IsOpen())
        return Result::NoLongerOpen;
    const QVector<MonthBill> month = MonthOf(desk_, billId, Status::Open);
    const Money total = TotalOwed(month);
    // If another desk paid, added or changed a bill of the month since it was shown, the count or
    // the total differs and nothing is paid.
    if (month.size() != shownBills || total != shownTotal)
        return Result::Changed;
    if (discount > total)
        return Result::DiscountTooLarge;
    const QVector<Share> shares = SpreadDiscount(month, discount);
    for (int i = 0; i < month.size(); ++i)
        MarkPaid(month.at(i).id, month.at(i).paid + shares.at(i).pay, month.at(i).discount + shares.at(i).discount);
    transaction.Commit();
    return Result::Done;
}

PaymentPosting::Result PaymentPosting::PayInstallment(const QString &billId, Money amount, Money discount,
                                                      int shownNumber)
{
    TransactionGuard transaction(desk_.Database());
    LockStudentOfBill(desk_, billId);
    const Bill bill = ReadBill(desk_, billId);
    if (!bill.IsOpen())
        return Result::NoLongerOpen;
    const Installments rows = ReadInstallments(desk_, bill);
    // Example: two paid rows mean the cashier must have been shown installment 3; any other number
    // means another desk posted one meanwhile.
    if (rows.rows + 1 != shownNumber)
        return Result::Changed;
    if (amount == 0 && discount == 0)
        return Result::NothingToPay;
    // Example: amount 1200000 with 800000 paid and no discounts leaves 400000, so paying 350000
    // with a discount of 100000 is refused.
    if (AddMoney(amount, discount) > Owed(bill.amount, rows.paid, rows.discounts, billId))
        return Result::AboveRemainder;
    InsertInstallment(billId, shownNumber, amount, discount);
    // The new row carries a receipt, so the recompute counts it among the installment bill's paid
    // rows.
    RecomputeInstallmentBill(desk_, billId);
    transaction.Commit();
    return Result::Done;
}

// Every change is limited to rows of this receipt.
PaymentPosting::Result PaymentPosting::CancelLine(const QString &lineId)
{
    TransactionGuard transaction(desk_.Database());
    LockStudentOfBill(desk_, lineId);
    const Bill line = ReadBill(desk_, lineId);
    // A line that is no longer paid, or that was paid on another receipt, is refused with
    // NoLongerOpen.
    if (!line.IsPaid() || line.receipt != receipt_)
        return Result::NoLongerOpen;
    // A line with no kind, or one that is neither installment nor monthly, falls to the last
    // branch and reopens only itself.
    if (line.kind == Kind::Installment) {
        CancelInstallmentRow(line);
    } else if (line.kind == Kind::Monthly) {
        // A monthly line cancels every bill of that month paid on this receipt, just as PayMonth
        // paid them together.
        CancelMonth(lineId);
    } else {
        Audit(desk_, lineId, AuditAction::Cancelled, Reason());
        ReopenBill(desk_, lineId, receipt_);
    }
    transaction.Commit();
    return Result::Done;
}

void PaymentPosting::CancelInstallmentRow(const Bills::Bill &line)
{
    Audit(desk_, line.id, AuditAction::InstallmentDeleted, Reason());
    // The line was read before deletion, so FindInstallmentBill can still use its placement, item,
    // name and year.
    DeleteBillRow(desk_, line.id, receipt_);
    const QString billId = FindInstallmentBill(desk_, line);
    // When no installment bill is found, only the row is deleted.
    if (billId.isEmpty())
        return;
    Audit(desk_, billId, AuditAction::InstallmentRecomputed, Reason());
    RecomputeInstallmentBill(desk_, billId);
}

void PaymentPosting::CancelMonth(const QString &lineId)
{
    // Only paid bills of this receipt are matched, and each is audited before it is reopened.
    for (const MonthBill &bill : MonthOf(desk_, lineId, Status::Paid, receipt_)) {
        Audit(desk_, bill.id, AuditAction::Cancelled, Reason());
        ReopenBill(desk_, bill.id, receipt_);
    }
}

QVector<PaymentPosting::MonthBill> PaymentPosting::MonthOf(const Desk &desk, const QString &billId, Status status,
                                                           const QString &receipt)
{
    LedgerQuery q(desk, QStringLiteral("Bulan"));
    q.Add(QStringLiteral("SELECT b.idBilling, b.BesarPembayaran, b.jumlahBayar, b.Diskon"));
    q.Add(QStringLiteral("FROM tblbilling b"));
    q.Add(QStringLiteral("JOIN tblJenisPembayaran j ON j.idJenisPembayaran = b.idJenisPembayaran"));
    q.Add(QStringLiteral("JOIN tblmutasi m ON m.idmutasi = b.idMutasi"));
    // The clicked bill c and its placement cm supply the student, name and year; the match spans
    // all of the student's placements.
    q.Add(QStringLiteral("JOIN tblbilling c ON c.idBilling = :id"));
    q.Add(QStringLiteral("JOIN tblmutasi cm ON cm.idmutasi = c.idMutasi"));
    q.Add(QStringLiteral("WHERE m.Noinduk = cm.Noinduk AND b.NamaBilling = c.NamaBilling"));
    q.Add(QStringLiteral("AND b.BillingTahunAjaran = c.BillingTahunAjaran"));
    q.Add(QStringLiteral("AND j.JenisPembayaran = :jenis AND b.StatusBilling = :s"));
    if (!receipt.isEmpty())
        q.Add(QStringLiteral("AND b.FakturBayar = :faktur"));
    // Ordering by the largest amount first, then by id, makes the order the same on every call,
    // and with it how SpreadDiscount shares out a discount.
    q.Add(QStringLiteral("ORDER BY b.BesarPembayaran DESC, b.idBilling"));
    if (!receipt.isEmpty())
        q.ParamByName(QStringLiteral("faktur"), receipt);
    q.ParamByName(QStringLiteral("id"), billId);
    q.ParamByName(QStringLiteral("jenis"), Text(Kind::Monthly));
    q.ParamByName(QStringLiteral("s"), Text(status));
    q.Open();
    QVector<MonthBill> month;
    for (q.First(); !q.Eof(); q.Next()) {
        MonthBill bill;
        bill.id = q.FieldByName(QStringLiteral("idBilling")).AsString();
        bill.amount = q.FieldByName(QStringLiteral("BesarPembayaran")).AsMoney();
        bill.paid = q.FieldByName(QStringLiteral("jumlahBayar")).AsMoney();
        bill.discount = q.FieldByName(QStringLiteral("Diskon")).AsMoney();
        // Owed logs a bill credited beyond its amount and counts it as 0, so the month total never
        // includes a negative.
        bill.owed = Owed(bill.amount, bill.paid, bill.discount, bill.id);
        month.append(bill);
    }
    return month;
}

void PaymentPosting::MarkPaid(const QString &billId, Money paid, Money discount)
{
    LedgerQuery q(desk_, QStringLiteral("Bayar"));
    q.Add(QStringLiteral("UPDATE tblbilling"));
    // The paid amount and discount are overwritten, not added to, so callers pass the new totals.
    // The date is today and the user is the desk's full name.
    q.Add(QStringLiteral("SET StatusBilling=:StatusBilling, tglBayar=:tglBayar, BillingAddBy=:BillingAddBy,"
                         " PembayaranVia=:kb, jumlahBayar=:jumlahBayar, Diskon=:Diskon, FakturBayar=:FakturBayar"));
    q.Add(QStringLiteral("WHERE idBilling=:idBilling"));
    q.ParamByName(QStringLiteral("StatusBilling"), Text(Status::Paid));
    q.ParamByName(QStringLiteral("tglBayar"), desk_.Today());
    q.ParamByName(QStringLiteral("BillingAddBy"), desk_.userName);
    q.ParamByName(QStringLiteral("kb"), via_);
    q.ParamByName(QStringLiteral("jumlahBayar"), paid);
    q.ParamByName(QStringLiteral("Diskon"), discount);
    q.ParamByName(QStringLiteral("FakturBayar"), receipt_);
    q.ParamByName(QStringLiteral("idBilling"), billId);
    q.ExecSQL();
}

void PaymentPosting::InsertInstallment(const QString &billId, int number, Money amount, Money discount)
{
    // The installment bill is read again to copy its item, placement, name, installment count,
    // amount and year into the new row.
    const Bill bill = ReadBill(desk_, billId);
    const QDate today = desk_.Today();
    LedgerQuery q(desk_, QStringLiteral("Angsuran"));
    q.Add(QStringLiteral("INSERT INTO tblBilling"));
    q.Add(QStringLiteral("(idBilling,idJenisPembayaran,idMutasi,NamaBilling,KeteranganBilling,fakturBayar,diskon,"
                         "pembayaranVia,LamaAngsuran,BillingAddBy,BesarPembayaran,StatusBilling,tglBayar,JumlahBayar,"
                         "AngsuranKe,tglBilling,BillingTahunAjaran,BillingDateAdd)"));
    q.Add(QStringLiteral("VALUES(:idBilling,:idJenisPembayaran,:idMutasi,:NamaBilling,:KeteranganBilling,:fakturBayar,"
                         ":diskon,:pembayaranVia,:LamaAngsuran,:BillingAddBy,:BesarPembayaran,:StatusBilling,:tglBayar,"
                         ":JumlahBayar,:AngsuranKe,:tglBilling,:BillingTahunAjaran,:BillingDateAdd)"));
    q.ParamByName(QStringLiteral("idJenisPembayaran"), bill.itemId);
    q.ParamByName(QStringLiteral("idMutasi"), bill.placementId);
    q.ParamByName(QStringLiteral("NamaBilling"), bill.name);
    q.ParamByName(QStringLiteral("KeteranganBilling"), bill.name + QLatin1Char(' ') + Text(Kind::Installment)
                                                           + QStringLiteral(" KE  ") + QString::number(number));
    q.ParamByName(QStringLiteral("fakturBayar"), receipt_);
    q.ParamByName(QStringLiteral("diskon"), discount);
    q.ParamByName(QStringLiteral("pembayaranVia"), via_);
    q.ParamByName(QStringLiteral("LamaAngsuran"), bill.installments);
    q.ParamByName(QStringLiteral("BillingAddBy"), desk_.userName);
    // BesarPembayaran copies the whole bill's amount; the installment's own payment goes in
    // JumlahBayar.
    q.ParamByName(QStringLiteral("BesarPembayaran"), bill.amount);
    q.ParamByName(QStringLiteral("StatusBilling"), Text(Status::Paid));
    q.ParamByName(QStringLiteral("tglBayar"), today);
    q.ParamByName(QStringLiteral("JumlahBayar"), amount);
    q.ParamByName(QStringLiteral("AngsuranKe"), number);
    q.ParamByName(QStringLiteral("tglBilling"), today);
    q.ParamByName(QStringLiteral("BillingTahunAjaran"), bill.year);
    q.ParamByName(QStringLiteral("BillingDateAdd"), today);
    ExecInsertWithNewKey(q, QStringLiteral("idBilling"), QStringLiteral("tblbilling"), QStringLiteral("idBilling"));
}

QString PaymentPosting::Reason() const
{
    // The receipt number names every cancellation in the audit trail.
    return QStringLiteral("Pembatalan pembayaran pada faktur %1").arg(receipt_);
}
