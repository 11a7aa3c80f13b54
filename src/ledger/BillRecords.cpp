/*
 * Reads and rewrites tblbilling rows for the ledger: reading one bill with its item kind, summing
 * the receipted rows of an installment bill, finding its unreceipted row, recomputing its totals,
 * reopening or deleting a bill, and copying a bill row into tblaudit. Installment rows are tied
 * together by placement, item, name and year, which BindInstallmentKey binds. Every function runs
 * its statements through LedgerQuery on the desk it is given, and none of them starts a
 * transaction itself.
 */
#include "BillRecords.h"

#include "Desk.h"
#include "Owed.h"

namespace Bills {

namespace {

const QString BillColumns = QStringLiteral(
    "idBilling, idJenisPembayaran, idMutasi, NamaBilling, BesarPembayaran, LamaAngsuran, AngsuranKe, tglBilling,"
    " Posting, tglBayar, jumlahBayar, KeteranganBilling, BillingTahunAjaran, Diskon, StatusBilling, FlagAngsuran,"
    " BillingAddBy, BillingDateAdd, PembayaranVia, FakturBayar");

// The rows of an installment bill share its placement, item, name and year.
const QString InstallmentKeyCondition =
    QStringLiteral("WHERE idMutasi=:m AND idJenisPembayaran=:j AND NamaBilling=:n AND BillingTahunAjaran=:t");

void BindInstallmentKey(DataSet &q, const Bill &bill)
{
    q.ParamByName(QStringLiteral("m"), bill.placementId);
    q.ParamByName(QStringLiteral("j"), bill.itemId);
    q.ParamByName(QStringLiteral("n"), bill.name);
    q.ParamByName(QStringLiteral("t"), bill.year);
}

}  // namespace

// Rounds the share of each installment up, so the installments never total less than the amount.
// For example, 100000 over 3 gives 33333 + 1 = 33334. A count below 1 is treated as 1, and an
// amount of zero or less gives 0.
Money InstallmentUnit(Money amount, int count)
{
    const Money parts = qMax(1, count);
    if (amount <= 0)
        return 0;
    return amount / parts + (amount % parts != 0 ? 1 : 0);
}

// A bill that was not found is neither open nor paid, whatever its default status.
bool Bill::IsOpen() const
{
    return found && status == Status::Open;
}

bool Bill::IsPaid() const
{
    return found && status == Status::Paid;
}

Bill ReadBill(const Desk &desk, const QString &billId)
{
    LedgerQuery q(desk);
    q.Add(QStringLiteral("SELECT b.idBilling, b.idJenisPembayaran, b.idMutasi, b.NamaBilling, b.BillingTahunAjaran,"
                         " j.JenisPembayaran, b.StatusBilling, b.FakturBayar, b.BesarPembayaran, b.jumlahBayar,"
                         " b.Diskon, b.LamaAngsuran, b.AngsuranKe"));
    q.Add(QStringLiteral("FROM tblbilling b JOIN tblJenisPembayaran j ON j.idJenisPembayaran = b.idJenisPembayaran"));
    q.Add(QStringLiteral("WHERE b.idBilling=:id"));
    q.ParamByName(QStringLiteral("id"), billId);
    q.Open();
    Bill bill;
    // With no row, the bill is returned with found false and default fields. Because of the JOIN,
    // a bill whose item row is missing also reads as not found.
    if (q.IsEmpty())
        return bill;
    bill.found = true;
    bill.id = q.FieldByName(QStringLiteral("idBilling")).AsString();
    bill.itemId = q.FieldByName(QStringLiteral("idJenisPembayaran")).AsString();
    bill.placementId = q.FieldByName(QStringLiteral("idMutasi")).AsString();
    bill.name = q.FieldByName(QStringLiteral("NamaBilling")).AsString();
    bill.year = q.FieldByName(QStringLiteral("BillingTahunAjaran")).AsString();
    bill.kind = KindOf(q.FieldByName(QStringLiteral("JenisPembayaran")).AsString());
    bill.status = StatusOf(q.FieldByName(QStringLiteral("StatusBilling")).AsString());
    bill.receipt = q.FieldByName(QStringLiteral("FakturBayar")).AsString();
    bill.amount = q.FieldByName(QStringLiteral("BesarPembayaran")).AsMoney();
    bill.paid = q.FieldByName(QStringLiteral("jumlahBayar")).AsMoney();
    bill.discount = q.FieldByName(QStringLiteral("Diskon")).AsMoney();
    bill.installments = q.FieldByName(QStringLiteral("LamaAngsuran")).AsInteger();
    bill.number = q.FieldByName(QStringLiteral("AngsuranKe")).AsInteger();
    return bill;
}

Installments ReadInstallments(const Desk &desk, const Bill &installmentBill)
{
    LedgerQuery q(desk);
    q.Add(QStringLiteral("SELECT COUNT(*) AS Baris, COALESCE(SUM(jumlahBayar), 0) AS Bayar,"
                         " COALESCE(SUM(Diskon), 0) AS Bantuan FROM tblbilling"));
    q.Add(InstallmentKeyCondition);
    // Only rows carrying a non-empty receipt are counted, and the installment bill's own row is
    // left out. A NULL FakturBayar also fails the <> test, so rows without a receipt are never
    // counted.
    q.Add(QStringLiteral("AND FakturBayar <> :kosong AND idBilling <> :id"));
    BindInstallmentKey(q, installmentBill);
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.ParamByName(QStringLiteral("id"), installmentBill.id);
    q.Open();
    // COALESCE makes both sums 0 when no receipted rows exist, so the result never holds NULL.
    return {q.FieldByName(QStringLiteral("Baris")).AsInteger(), q.FieldByName(QStringLiteral("Bayar")).AsMoney(),
            q.FieldByName(QStringLiteral("Bantuan")).AsMoney()};
}

QString FindInstallmentBill(const Desk &desk, const Bill &installmentRow)
{
    LedgerQuery q(desk);
    q.Add(QStringLiteral("SELECT idBilling FROM tblbilling"));
    q.Add(InstallmentKeyCondition);
    // NULL and empty receipts both count as no receipt. ORDER BY makes the first row read the
    // lowest idBilling among them.
    q.Add(QStringLiteral("AND COALESCE(FakturBayar, :kosong) = :kosong"));
    q.Add(QStringLiteral("ORDER BY idBilling"));
    BindInstallmentKey(q, installmentRow);
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.Open();
    return q.FieldByName(QStringLiteral("idBilling")).AsString();
}

void RecomputeInstallmentBill(const Desk &desk, const QString &billId)
{
    const Bill bill = ReadBill(desk, billId);
    if (!bill.found)
        return;
    const Installments rows = ReadInstallments(desk, bill);
    // The bill is settled once payments plus discounts reach its amount. For example, an amount of
    // 300000 with 200000 paid and 100000 discounted gives Paid. Anything less leaves it Open.
    const bool settled = AddMoney(rows.paid, rows.discounts) >= bill.amount;
    LedgerQuery q(desk);
    q.Add(QStringLiteral("UPDATE tblbilling"));
    q.Add(QStringLiteral(
        "SET StatusBilling=:status, BillingAddBy=:oleh, AngsuranKe=:ke, jumlahBayar=:bayar, Diskon=:diskon"));
    q.Add(QStringLiteral("WHERE idBilling=:id"));
    q.ParamByName(QStringLiteral("status"), Text(settled ? Status::Paid : Status::Open));
    q.ParamByName(QStringLiteral("oleh"), desk.userName);
    // AngsuranKe becomes the number of receipted installment rows.
    q.ParamByName(QStringLiteral("ke"), rows.rows);
    q.ParamByName(QStringLiteral("bayar"), rows.paid);
    q.ParamByName(QStringLiteral("diskon"), rows.discounts);
    q.ParamByName(QStringLiteral("id"), billId);
    q.ExecSQL();
}

void ReopenBill(const Desk &desk, const QString &billId, const QString &onReceipt)
{
    LedgerQuery q(desk);
    q.Add(QStringLiteral("UPDATE tblbilling"));
    // Receipt and channel are reset to empty strings rather than NULL, while the payment date
    // becomes NULL.
    q.Add(QStringLiteral("SET StatusBilling=:status, jumlahBayar=:nol, Diskon=:nol, tglBayar=NULL,"
                         " PembayaranVia=:kosong, FakturBayar=:kosong, BillingAddBy=:oleh"));
    q.Add(QStringLiteral("WHERE idBilling=:id"));
    // With a receipt given, the bill is reset only if it still carries that receipt, so a bill
    // paid again on a different receipt is left alone.
    if (!onReceipt.isEmpty()) {
        q.Add(QStringLiteral("AND FakturBayar=:faktur"));
        q.ParamByName(QStringLiteral("faktur"), onReceipt);
    }
    q.ParamByName(QStringLiteral("status"), Text(Status::Open));
    q.ParamByName(QStringLiteral("nol"), Money(0));
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.ParamByName(QStringLiteral("oleh"), desk.userName);
    q.ParamByName(QStringLiteral("id"), billId);
    q.ExecSQL();
}

// The row is read and written back by value, so that every column keeps its type on both engines.
void Audit(const Desk &desk, const QString &billId, AuditAction action, const QString &reason)
{
    LedgerQuery row(desk);
    row.Add(QStringLiteral("SELECT ") + BillColumns + QStringLiteral(" FROM tblbilling WHERE idBilling=:id"));
    row.ParamByName(QStringLiteral("id"), billId);
    row.Open();
    // A bill that is already gone leaves no audit row.
    if (row.IsEmpty())
        return;
    LedgerQuery q(desk, QStringLiteral("Audit"));
    QStringList values;
    // The placeholders are named after the fields the select returned, so they line up with
    // BillColumns in the column list.
    for (const QString &column : row.FieldNames())
        values.append(QLatin1Char(':') + column);
    q.Add(QStringLiteral("INSERT INTO tblaudit (idAudit, Aksi, Alasan, AuditUser, AuditBy, tglAudit, ") + BillColumns
          + QStringLiteral(")"));
    q.Add(QStringLiteral("VALUES (:idAudit, :aksi, :alasan, :user, :oleh, :waktu, ") + values.join(QStringLiteral(", "))
          + QStringLiteral(")"));
    for (const QString &column : row.FieldNames())
        q.ParamByName(column, row.FieldByName(column).Value());
    q.ParamByName(QStringLiteral("aksi"), Text(action));
    q.ParamByName(QStringLiteral("alasan"), reason);
    q.ParamByName(QStringLiteral("user"), desk.user);
    q.ParamByName(QStringLiteral("oleh"), desk.userName);
    // The audit time comes from the desk, not from the database server.
    q.ParamByName(QStringLiteral("waktu"), desk.Now());
    ExecInsertWithNewKey(q, QStringLiteral("idAudit"), QStringLiteral("tblaudit"), QStringLiteral("idAudit"));
}

void DeleteBillRow(const Desk &desk, const QString &billId, const QString &onReceipt)
{
    LedgerQuery q(desk);
    q.Add(QStringLiteral("DELETE FROM tblBilling WHERE idBilling=:id"));
    // As in ReopenBill, a given receipt restricts the delete to a row still on that receipt.
    if (!onReceipt.isEmpty()) {
        q.Add(QStringLiteral("AND FakturBayar=:faktur"));
        q.ParamByName(QStringLiteral("faktur"), onReceipt);
    }
    q.ParamByName(QStringLiteral("id"), billId);
    q.ExecSQL();
}

}  // namespace Bills
