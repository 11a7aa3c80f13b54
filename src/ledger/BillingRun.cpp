#include "BillingRun.h"

#include "StudentLock.h"

#include <algorithm>

QString BillOrder::BillName() const
{
    return IsMonthly() && month ? Bills::Text(*month) : itemName;
}

QString BillOrder::Remark() const
{
    return IsMonthly() && month ? Bills::Text(*month) + QLatin1Char('-') + itemName : itemName;
}

BillingRun::BillingRun(const Desk &desk, BillOrder order) : desk_(desk), order_(std::move(order))
{
}

// Students are taken in the order of their numbers, the same on every desk, so
// that two runs over overlapping groups never wait on each other in a circle.
BillingRun::Counts BillingRun::Run(QVector<Placement> placements, const std::function<void(int)> &progress)
{
    std::sort(placements.begin(), placements.end(),
              [](const Placement &a, const Placement &b) { return a.noInduk < b.noInduk; });
    TransactionGuard transaction(desk_.Database());
    Counts counts;
    for (int i = 0; i < placements.size(); ++i) {
        const Placement &placement = placements.at(i);
        LockStudent(desk_, placement.noInduk);
        switch (FindExistingBill(placement)) {
        case Check::Due:
            InsertBill(placement.idMutasi);
            ++counts.written;
            break;
        case Check::Exists:
            ++counts.existing;
            break;
        case Check::Moved:
            ++counts.moved;
            break;
        }
        progress(i + 1);
    }
    transaction.Commit();
    return counts;
}

// One statement: whether the placement is still active, and whether any placement
// of the student already carries this bill in the active year. The item is compared
// as an expression, so that the bills are looked up by the student's placements (a
// few dozen) rather than by the item (one per student and month of the school).
BillingRun::Check BillingRun::FindExistingBill(const Placement &placement)
{
    LedgerQuery q(desk_, QStringLiteral("CekBilling"));
    q.Add(QStringLiteral("SELECT (SELECT COUNT(*) FROM tblmutasi WHERE idmutasi=:im AND flagaktif=:aktif) AS aktif,"));
    q.Add(QStringLiteral("(SELECT COUNT(*) FROM tblbilling b JOIN tblmutasi m ON m.idmutasi=b.idMutasi"));
    q.Add(QStringLiteral(" WHERE m.Noinduk=:n AND b.idJenisPembayaran || '' = :idjp AND b.BillingTahunAjaran=:ta"));
    if (order_.IsMonthly())
        q.Add(QStringLiteral(" AND b.NamaBilling=:nb"));
    q.Add(QStringLiteral(") AS ada"));
    q.ParamByName(QStringLiteral("im"), placement.idMutasi);
    q.ParamByName(QStringLiteral("aktif"), true);
    q.ParamByName(QStringLiteral("n"), placement.noInduk);
    q.ParamByName(QStringLiteral("idjp"), order_.itemId);
    q.ParamByName(QStringLiteral("ta"), order_.year);
    if (order_.IsMonthly())
        q.ParamByName(QStringLiteral("nb"), order_.BillName());
    q.Open();
    const bool active = q.FieldByName(QStringLiteral("aktif")).AsInteger() > 0;
    const bool exists = q.FieldByName(QStringLiteral("ada")).AsInteger() > 0;
    if (exists)
        return Check::Exists;
    return active ? Check::Due : Check::Moved;
}

void BillingRun::InsertBill(const QString &idMutasi)
{
    const bool installment = order_.IsInstallment();
    LedgerQuery q(desk_, QStringLiteral("TulisBilling"));
    q.Add(QStringLiteral("INSERT INTO tblBilling"));
    q.Add(QStringLiteral("(idBilling,idJenisPembayaran,idMutasi,"));
    q.Add(QStringLiteral(" NamaBilling,KeteranganBilling,"));
    if (installment)
        q.Add(QStringLiteral("LamaAngsuran,"));
    q.Add(QStringLiteral("BesarPembayaran,StatusBilling,tglBilling,BillingTahunAjaran)"));
    q.Add(QStringLiteral("VALUES(:idBilling,:idJenisPembayaran,:idMutasi,:NamaBilling,:KeteranganBilling,"));
    if (installment)
        q.Add(QStringLiteral(":LamaAngsuran,"));
    q.Add(QStringLiteral(":BesarPembayaran,:StatusBilling,:tglBilling,:BillingTahunAjaran)"));
    q.ParamByName(QStringLiteral("idJenisPembayaran"), order_.itemId);
    q.ParamByName(QStringLiteral("idMutasi"), idMutasi);
    q.ParamByName(QStringLiteral("NamaBilling"), order_.BillName());
    q.ParamByName(QStringLiteral("KeteranganBilling"), order_.Remark());
    if (installment)
        q.ParamByName(QStringLiteral("LamaAngsuran"), order_.installments);
    q.ParamByName(QStringLiteral("BesarPembayaran"), order_.amount);
    q.ParamByName(QStringLiteral("StatusBilling"), Bills::Text(Bills::Status::Open));
    q.ParamByName(QStringLiteral("tglBilling"), desk_.Today());
    q.ParamByName(QStringLiteral("BillingTahunAjaran"), order_.year);
    ExecInsertWithNewKey(q, QStringLiteral("idBilling"), QStringLiteral("tblbilling"), QStringLiteral("idBilling"));
}
