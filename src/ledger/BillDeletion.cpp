#include "BillDeletion.h"

#include "StudentLock.h"
#include "Vocabulary.h"

QString DeletableBillSql()
{
    return QStringLiteral("StatusBilling=:s AND jumlahBayar=0 AND Diskon=0");
}

// Each bill's student is taken first, so that a payment under way at another desk
// ends before the bill is looked at.
BillDeletion DeleteOpenBills(const Desk &desk, const QStringList &billIds)
{
    TransactionGuard transaction(desk.Database());
    LedgerQuery q(desk, QStringLiteral("HapusBilling"));
    q.Add(QStringLiteral("DELETE FROM tblBilling"));
    q.Add(QStringLiteral("WHERE idBilling=:id AND ") + DeletableBillSql());
    BillDeletion result;
    for (const QString &id : billIds) {
        LockStudentOfBill(desk, id);
        q.ParamByName(QStringLiteral("id"), id);
        q.ParamByName(QStringLiteral("s"), Bills::Text(Bills::Status::Open));
        result.deleted += q.ExecSQL();
    }
    transaction.Commit();
    result.kept = billIds.size() - result.deleted;
    return result;
}
