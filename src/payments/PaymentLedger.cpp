/*
 * Holds the shared bill arithmetic and the statements that read and rewrite bills, installment
 * totals, the receipt register and the audit table. Each database function except ReopenBill
 * builds a fresh Query on the data module's connection, binds named parameters and either opens it
 * for one row or executes it. ReopenBill instead reuses the module's Aupdate statement.
 * Installment rows are tied to their installment bill by the same placement, item, name and year.
 * BindInstallmentKey and InstallmentKeyCondition supply that key together, so the parameter names
 * m, j, n and t must stay in step.
 */
#include "PaymentLedger.h"

#include "Clock.h"
#include "DataSet.h"
#include "UDM.h"

namespace PaymentLedger {

namespace {

// A statement of this unit's own on the data module's connection.
class Query : public DataSet
{
public:
    // Takes the data module's connection name, so each Query opened here uses that same
    // connection.
    explicit Query(TDM &dm) : DataSet(QStringLiteral("Pembukuan")) { SetConnectionName(dm.ConnectionName()); }
};

// The bill columns copied into each audit row; Audit selects exactly these and names its
// parameters after the fields it read.
const QString BillColumns = QStringLiteral(
    "idBilling, idJenisPembayaran, idMutasi, NamaBilling, BesarPembayaran, LamaAngsuran, AngsuranKe, tglBilling,"
    " Posting, tglBayar, jumlahBayar, KeteranganBilling, BillingTahunAjaran, Diskon, StatusBilling, FlagAngsuran,"
    " BillingAddBy, BillingDateAdd, PembayaranVia, FakturBayar");

// The rows of an installment bill share its placement, item, name and year.
void BindInstallmentKey(DataSet &q, const Bill &bill)
{
    // Parameter names m, j, n and t must match InstallmentKeyCondition.
    q.ParamByName(QStringLiteral("m"), bill.placementId);
    q.ParamByName(QStringLiteral("j"), bill.itemId);
    q.ParamByName(QStringLiteral("n"), bill.name);
    q.ParamByName(QStringLiteral("t"), bill.year);
}

const QString InstallmentKeyCondition =
    QStringLiteral("WHERE idMutasi=:m AND idJenisPembayaran=:j AND NamaBilling=:n AND BillingTahunAjaran=:t");

} // namespace

Money InstallmentUnit(Money amount, int count)
{
    // The count is clamped first, so a count of 0 divides by 1. Example: 1000 over 3 gives (1000 +
    // 2) / 3 = 334, and two installments of 334 leave 332 for the last; 1000 over 0 gives 1000.
    const Money parts = qMax(1, count);
    // A zero or negative amount asks for no installment at all.
    if (amount <= 0)
        return 0;
    return (amount + parts - 1) / parts;
}

Money Owed(Money amount, Money paid, Money discount)
{
    // Clamped at 0: an amount of 1000 with 700 paid and 400 discount owes 0, not -100.
    return qMax<Money>(0, amount - paid - discount);
}

QVector<Share> SpreadDiscount(const QVector<Money> &owedLargestFirst, Money discount)
{
    QVector<Share> shares;
    shares.reserve(owedLargestFirst.size());
    // Input order is kept and nothing is sorted here; each bill takes as much of the remaining
    // discount as it owes. Example: owed 500, 300, 200 with discount 600 give (pay 0, discount
    // 500), (200, 100), (200, 0).
    for (const Money owed : owedLargestFirst) {
        const Money taken = qMin(owed, discount);
        discount -= taken;
        shares.append({owed - taken, taken});
    }
    return shares;
}

bool Bill::IsOpen() const
{
    // Status compares case-insensitively, and a bill that was not found is never open.
    return found && status.compare(StatusOpen, Qt::CaseInsensitive) == 0;
}

Bill ReadBill(TDM &dm, const QString &billId)
{
    Query q(dm);
    q.Add(QStringLiteral("SELECT b.idBilling, b.idJenisPembayaran, b.idMutasi, b.NamaBilling, b.BillingTahunAjaran,"
                         " j.JenisPembayaran, b.StatusBilling, b.FakturBayar, b.BesarPembayaran, b.jumlahBayar,"
                         " b.Diskon, b.LamaAngsuran, b.AngsuranKe"));
    q.Add(QStringLiteral("FROM tblbilling b JOIN tblJenisPembayaran j ON j.idJenisPembayaran = b.idJenisPembayaran"));
    q.Add(QStringLiteral("WHERE b.idBilling=:id"));
    q.ParamByName(QStringLiteral("id"), billId);
    q.Open();
    // A missing bill comes back with found false and every other member at its default.
    Bill bill;
    if (q.IsEmpty())
        return bill;
    bill.found = true;
    bill.id = q.FieldByName(QStringLiteral("idBilling")).AsString();
    bill.itemId = q.FieldByName(QStringLiteral("idJenisPembayaran")).AsString();
    bill.placementId = q.FieldByName(QStringLiteral("idMutasi")).AsString();
    bill.name = q.FieldByName(QStringLiteral("NamaBilling")).AsString();
    bill.year = q.FieldByName(QStringLiteral("BillingTahunAjaran")).AsString();
    bill.kind = q.FieldByName(QStringLiteral("JenisPembayaran")).AsString();
    bill.status = q.FieldByName(QStringLiteral("StatusBilling")).AsString();
    bill.receipt = q.FieldByName(QStringLiteral("FakturBayar")).AsString();
    bill.amount = q.FieldByName(QStringLiteral("BesarPembayaran")).AsMoney();
    bill.paid = q.FieldByName(QStringLiteral("jumlahBayar")).AsMoney();
    bill.discount = q.FieldByName(QStringLiteral("Diskon")).AsMoney();
    bill.installments = q.FieldByName(QStringLiteral("LamaAngsuran")).AsInteger();
    bill.number = q.FieldByName(QStringLiteral("AngsuranKe")).AsInteger();
    return bill;
}

void LockStudentOfBill(TDM &dm, const QString &billId)
{
    Query q(dm);
    // Assigning the column to itself changes no value, yet as an UPDATE it makes the database hold
    // a write lock on that student's row until the transaction ends.
    q.Add(QStringLiteral("UPDATE tblsiswa SET Noinduk=Noinduk"));
    q.Add(QStringLiteral("WHERE Noinduk=(SELECT m.Noinduk FROM tblmutasi m JOIN tblbilling b ON b.idMutasi = m.idmutasi"
                         " WHERE b.idBilling=:id)"));
    q.ParamByName(QStringLiteral("id"), billId);
    q.ExecSQL();
}

Installments ReadInstallments(TDM &dm, const Bill &installmentBill)
{
    Query q(dm);
    q.Add(QStringLiteral("SELECT COUNT(*) AS Baris, COALESCE(SUM(jumlahBayar), 0) AS Bayar,"
                         " COALESCE(SUM(Diskon), 0) AS Bantuan FROM tblbilling"));
    q.Add(InstallmentKeyCondition);
    // Counts only rows that carry a receipt number, and leaves out the installment bill itself by
    // its id.
    q.Add(QStringLiteral("AND FakturBayar <> :kosong AND idBilling <> :id"));
    BindInstallmentKey(q, installmentBill);
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.ParamByName(QStringLiteral("id"), installmentBill.id);
    q.Open();
    // COALESCE in the SELECT gives 0 sums when no row matches, so an installment bill with no paid
    // rows reads as 0 rows, 0 paid and 0 discount.
    return {q.FieldByName(QStringLiteral("Baris")).AsInteger(), q.FieldByName(QStringLiteral("Bayar")).AsMoney(),
            q.FieldByName(QStringLiteral("Bantuan")).AsMoney()};
}

QString FindInstallmentBill(TDM &dm, const Bill &installmentRow)
{
    Query q(dm);
    q.Add(QStringLiteral("SELECT idBilling FROM tblbilling"));
    q.Add(InstallmentKeyCondition);
    // A NULL receipt compares as empty, so rows with a NULL or a blank receipt both qualify; ORDER
    // BY idBilling puts the lowest id first when several do.
    q.Add(QStringLiteral("AND COALESCE(FakturBayar, :kosong) = :kosong"));
    q.Add(QStringLiteral("ORDER BY idBilling"));
    BindInstallmentKey(q, installmentRow);
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.Open();
    return q.FieldByName(QStringLiteral("idBilling")).AsString();
}

void RecomputeInstallmentBill(TDM &dm, const QString &billId)
{
    // Nothing is written when the installment bill no longer exists.
    const Bill bill = ReadBill(dm, billId);
    if (!bill.found)
        return;
    const Installments rows = ReadInstallments(dm, bill);
    Query q(dm);
    q.Add(QStringLiteral("UPDATE tblbilling"));
    q.Add(QStringLiteral("SET StatusBilling=:status, BillingAddBy=:oleh, AngsuranKe=:ke, jumlahBayar=:bayar, Diskon=:diskon"));
    q.Add(QStringLiteral("WHERE idBilling=:id"));
    // Example: amount 1200 with rows paying 1000 and discounting 200 reaches 1200 and becomes
    // LUNAS; with a discount of 150 it stays BELUM LUNAS.
    q.ParamByName(QStringLiteral("status"), rows.paid + rows.discounts >= bill.amount ? StatusPaid : StatusOpen);
    q.ParamByName(QStringLiteral("oleh"), dm.LoginFullName);
    // AngsuranKe becomes the count of paid rows, so after one of three paid rows is deleted it
    // reads 2.
    q.ParamByName(QStringLiteral("ke"), rows.rows);
    q.ParamByName(QStringLiteral("bayar"), rows.paid);
    q.ParamByName(QStringLiteral("diskon"), rows.discounts);
    q.ParamByName(QStringLiteral("id"), billId);
    q.ExecSQL();
}

// The row is read and written back by value, so that every column keeps its type on both engines.
void Audit(TDM &dm, const QString &billId, const QString &action, const QString &reason)
{
    // Nothing is audited when the bill row is already gone.
    Query row(dm);
    row.Add(QStringLiteral("SELECT ") + BillColumns + QStringLiteral(" FROM tblbilling WHERE idBilling=:id"));
    row.ParamByName(QStringLiteral("id"), billId);
    row.Open();
    if (row.IsEmpty())
        return;
    Query q(dm);
    QStringList values;
    // Parameters are named after the opened row's fields and filled from the same fields below,
    // one per copied column.
    for (const QString &column : row.FieldNames())
        values.append(QLatin1Char(':') + column);
    q.Add(QStringLiteral("INSERT INTO tblaudit (idAudit, Aksi, Alasan, AuditUser, AuditBy, tglAudit, ") + BillColumns
          + QStringLiteral(")"));
    q.Add(QStringLiteral("VALUES (:idAudit, :aksi, :alasan, :user, :oleh, :waktu, ") + values.join(QStringLiteral(", "))
          + QStringLiteral(")"));
    for (const QString &column : row.FieldNames())
        q.ParamByName(column, row.FieldByName(column).Value());
    q.ParamByName(QStringLiteral("aksi"), action);
    q.ParamByName(QStringLiteral("alasan"), reason);
    q.ParamByName(QStringLiteral("user"), dm.LoginUser);
    q.ParamByName(QStringLiteral("oleh"), dm.LoginFullName);
    q.ParamByName(QStringLiteral("waktu"), Clock::Instance().Now());
    // ExecInsertWithNewKey receives the idAudit parameter together with the table and key column
    // it belongs to.
    ExecInsertWithNewKey(q, QStringLiteral("idAudit"), QStringLiteral("tblaudit"), QStringLiteral("idAudit"));
}

void ReopenBill(TDM &dm, const QString &billId, const QString &onReceipt)
{
    DataSet &q = dm.Aupdate;
    q.Clear();
    q.Add(QStringLiteral("UPDATE tblbilling"));
    q.Add(QStringLiteral("SET StatusBilling=:status, jumlahBayar=:nol, Diskon=:nol, tglBayar=NULL,"
                         " PembayaranVia=:kosong, FakturBayar=:kosong, BillingAddBy=:oleh"));
    q.Add(QStringLiteral("WHERE idBilling=:id"));
    // With a receipt given, the update also requires that receipt, so a bill paid again on another
    // receipt is left as it is.
    if (!onReceipt.isEmpty())
        q.Add(QStringLiteral("AND FakturBayar=:faktur"));
    q.ParamByName(QStringLiteral("status"), StatusOpen);
    // One nol parameter serves both jumlahBayar and Diskon, and one kosong serves both
    // PembayaranVia and FakturBayar.
    q.ParamByName(QStringLiteral("nol"), Money(0));
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.ParamByName(QStringLiteral("oleh"), dm.LoginFullName);
    q.ParamByName(QStringLiteral("id"), billId);
    q.ParamByName(QStringLiteral("faktur"), onReceipt);
    q.ExecSQL();
}

QString OpenReceipt(TDM &dm)
{
    Query q(dm);
    q.Add(QStringLiteral("INSERT INTO tblfaktur (FakturBayar, FakturUser, FakturAddBy, tglBuka)"));
    q.Add(QStringLiteral("VALUES (:faktur, :user, :oleh, :waktu)"));
    q.ParamByName(QStringLiteral("user"), dm.LoginUser);
    q.ParamByName(QStringLiteral("oleh"), dm.LoginFullName);
    q.ParamByName(QStringLiteral("waktu"), Clock::Instance().Now());
    ExecInsertWithNewKey(q, QStringLiteral("faktur"), QStringLiteral("tblfaktur"), QStringLiteral("FakturBayar"));
    // The number is read back from the faktur parameter after the insert.
    return q.Param(QStringLiteral("faktur")).toString();
}

void CloseReceipt(TDM &dm, const QString &receipt)
{
    Query q(dm);
    // Only tglTutup is set; the receipt's opening data stays.
    q.Add(QStringLiteral("UPDATE tblfaktur SET tglTutup=:waktu WHERE FakturBayar=:faktur"));
    q.ParamByName(QStringLiteral("waktu"), Clock::Instance().Now());
    q.ParamByName(QStringLiteral("faktur"), receipt);
    q.ExecSQL();
}

}
