/*
 * Records a student leaving the school. Under the student's lock it checks that a placement is
 * still active in the active year and that no bill is open. Only then does it write the last
 * placement and mark everything inactive. A refused leaving still commits, having written nothing.
 */
#include "Leaving.h"

#include "ActiveYear.h"
#include "Placements.h"
#include "StudentLock.h"
#include "Vocabulary.h"

namespace {

// Counts the student's active placements whose year passes the active-year placement condition.
bool StillActiveInYear(const Desk &desk, const QString &noInduk)
{
    LedgerQuery q(desk, QStringLiteral("CekSiswaAktif"));
    q.Add(QStringLiteral("SELECT COUNT(*) AS jumlah FROM tblmutasi WHERE Noinduk=:n AND flagaktif=:aktif"));
    q.Add(QStringLiteral("AND ") + ActiveYearLookup::PlacementCondition(QStringLiteral("idtahunajaran")));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.ParamByName(QStringLiteral("aktif"), true);
    q.Open();
    return q.FieldByName(QStringLiteral("jumlah")).AsInteger() > 0;
}

void Deactivate(const Desk &desk, const QString &noInduk)
{
    LedgerQuery q(desk, QStringLiteral("NonAktifkanSiswa"));
    // Every placement of the student goes inactive, including the last one just inserted.
    q.Add(QStringLiteral("UPDATE tblmutasi SET flagaktif=:tidak WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("tidak"), false);
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.ExecSQL();
    q.Clear();
    q.Add(QStringLiteral("UPDATE tblsiswa SET FlagNonAktif=:ya WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("ya"), true);
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.ExecSQL();
}

}  // namespace

bool HasOpenBill(const Desk &desk, const QString &noInduk)
{
    LedgerQuery q(desk, QStringLiteral("CekTunggakan"));
    q.Add(QStringLiteral("SELECT COUNT(*) AS jumlah FROM tblbilling b JOIN tblmutasi m ON m.idmutasi = b.idMutasi"));
    // There is no year filter, so an open bill from any earlier year also blocks leaving.
    q.Add(QStringLiteral("WHERE b.StatusBilling = :s AND m.Noinduk = :no"));
    q.ParamByName(QStringLiteral("s"), Bills::Text(Bills::Status::Open));
    q.ParamByName(QStringLiteral("no"), noInduk);
    q.Open();
    return q.FieldByName(QStringLiteral("jumlah")).AsInteger() > 0;
}

Leaving LeaveSchool(const Desk &desk, const LeavingOrder &order)
{
    TransactionGuard transaction(desk.Database());
    // The lock comes first, so both checks below see what other desks committed before it was
    // taken.
    LockStudent(desk, order.noInduk);
    Leaving leaving;
    if (!StillActiveInYear(desk, order.noInduk)) {
        leaving.result = Leaving::Result::NoLongerActive;
    } else if (HasOpenBill(desk, order.noInduk)) {
        leaving.result = Leaving::Result::OpenBill;
    } else {
        leaving.placementId =
            InsertPlacement(desk, {order.noInduk, order.classId, order.yearId, order.reason, order.remark});
        // Deactivate runs after InsertPlacement, so its update also covers the new placement.
        Deactivate(desk, order.noInduk);
    }
    // A refusal commits nothing but the lock, which changes nothing.
    transaction.Commit();
    return leaving;
}
