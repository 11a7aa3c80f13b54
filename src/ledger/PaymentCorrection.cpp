/*
 * Carries out a cashier's correction of one placement's payments on one day. Plan and Apply both
 * read the chosen rows through PaidRows, which gives each still-paid row a fate, and both count
 * them with CountOf. Apply first takes every chosen row's student lock, then audits each row and
 * deletes or reopens it. It recomputes each installment bill it touched once all of that bill's
 * rows are gone. Plan reads without locks or writes.
 */
#include "PaymentCorrection.h"

#include "ActiveYear.h"
#include "BillRecords.h"
#include "StudentLock.h"
#include "Vocabulary.h"

using namespace Bills;

bool PaymentCorrection::Counts::operator==(const Counts &other) const
{
    return rebill == other.rebill && installments == other.installments && reopened == other.reopened
           && skipped == other.skipped;
}

PaymentCorrection::PaymentCorrection(const Desk &desk, const QString &placementId, const QDate &day)
    : desk_(desk), placementId_(placementId), day_(day)
{
}

PaymentCorrection::Counts PaymentCorrection::Plan(const QStringList &rowIds) const
{
    return CountOf(PaidRows(rowIds), rowIds.size());
}

PaymentCorrection::Counts PaymentCorrection::Apply(const QStringList &rowIds)
{
    TransactionGuard transaction(desk_.Database());
    // The locks are taken before the rows are read again, so a payment or cancellation at another
    // desk is either seen or waits.
    for (const QString &id : rowIds)
        LockStudentOfBill(desk_, id);
    const QVector<Row> rows = PaidRows(rowIds);
    QStringList installmentBills;
    for (const Row &row : rows) {
        switch (row.fate) {
        case Fate::Installment: {
            // The installment bill is found while the row still exists. Bills are collected
            // without duplicates, so a bill that loses several rows is recomputed once, after the
            // loop.
            const QString bill = FindInstallmentBill(desk_, ReadBill(desk_, row.id));
            if (!bill.isEmpty() && !installmentBills.contains(bill))
                installmentBills.append(bill);
            Audit(desk_, row.id, AuditAction::InstallmentDeleted, Reason());
            DeleteBillRow(desk_, row.id);
            break;
        }
        case Fate::Rebill:
            Audit(desk_, row.id, AuditAction::CorrectionDeleted, Reason());
            DeleteBillRow(desk_, row.id);
            break;
        case Fate::Reopen:
            Audit(desk_, row.id, AuditAction::CorrectionReopened, Reason());
            ReopenBill(desk_, row.id);
            break;
        }
    }
    // Recomputing after all deletions makes each installment bill equal to the paid rows that are
    // left.
    for (const QString &bill : installmentBills) {
        Audit(desk_, bill, AuditAction::InstallmentRecomputed, Reason());
        RecomputeInstallmentBill(desk_, bill);
    }
    transaction.Commit();
    return CountOf(rows, rowIds.size());
}

// The chosen rows that are still paid on the day in the placement, with what becomes of each.
// Bill generation writes a bill again for an active placement in the active year only.
QVector<PaymentCorrection::Row> PaymentCorrection::PaidRows(const QStringList &rowIds) const
{
    LedgerQuery q(desk_, QStringLiteral("Koreksi"));
    q.Add(QStringLiteral("SELECT b.idBilling, j.JenisPembayaran,"));
    q.Add(QStringLiteral(" CASE WHEN m.flagaktif=:aktif AND ")
          + ActiveYearLookup::BillCondition(QStringLiteral("b.BillingTahunAjaran"))
          + QStringLiteral(" THEN 1 ELSE 0 END AS BisaDibillingUlang"));
    q.Add(QStringLiteral("FROM tblbilling b"));
    q.Add(QStringLiteral("JOIN tblJenisPembayaran j ON j.idJenisPembayaran = b.idJenisPembayaran"));
    q.Add(QStringLiteral("JOIN tblmutasi m ON m.idmutasi = b.idMutasi"));
    // A row counts as paid when its receipt number is neither null nor equal to the kosong
    // parameter.
    q.Add(QStringLiteral("WHERE b.idMutasi=:m AND b.tglBayar=:t AND COALESCE(b.FakturBayar, :kosong) <> :kosong"));
    q.Add(QStringLiteral("ORDER BY b.idBilling"));
    q.ParamByName(QStringLiteral("aktif"), true);
    q.ParamByName(QStringLiteral("m"), placementId_);
    q.ParamByName(QStringLiteral("t"), day_);
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.Open();
    QVector<Row> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString id = q.FieldByName(QStringLiteral("idBilling")).AsString();
        // Rows paid that day but not chosen are left alone; chosen ids that no longer match count
        // as skipped.
        if (!rowIds.contains(id))
            continue;
        Fate fate = Fate::Reopen;
        // The kind is checked first, so an installment row is always deleted and taken off its
        // bill, whatever BisaDibillingUlang says.
        if (KindOf(q.FieldByName(QStringLiteral("JenisPembayaran")).AsString()) == Kind::Installment)
            fate = Fate::Installment;
        else if (q.FieldByName(QStringLiteral("BisaDibillingUlang")).AsInteger() == 1)
            fate = Fate::Rebill;
        rows.append({id, fate});
    }
    return rows;
}

PaymentCorrection::Counts PaymentCorrection::CountOf(const QVector<Row> &rows, int chosen)
{
    Counts counts;
    for (const Row &row : rows) {
        switch (row.fate) {
        case Fate::Rebill:
            ++counts.rebill;
            break;
        case Fate::Installment:
            ++counts.installments;
            break;
        case Fate::Reopen:
            ++counts.reopened;
            break;
        }
    }
    // Example: five rows chosen with three still paid gives skipped 2.
    counts.skipped = chosen - rows.size();
    return counts;
}

QString PaymentCorrection::Reason() const
{
    // The day, in ISO form, names the correction in each audit entry.
    return QStringLiteral("Koreksi pembayaran tanggal %1").arg(day_.toString(Qt::ISODate));
}
