/*
 * Both locks are one UPDATE of tblsiswa that changes nothing, matched either by a bound student
 * number or by a subquery from a bill id.
 */
#include "StudentLock.h"

#include "Desk.h"

namespace {

void Lock(const Desk &desk, const QString &condition, const QString &name, const QString &value)
{
    LedgerQuery q(desk, QStringLiteral("KunciSiswa"));
    q.Add(QStringLiteral("UPDATE tblsiswa SET Noinduk=Noinduk"));
    q.Add(QStringLiteral("WHERE Noinduk=") + condition);
    q.ParamByName(name, value);
    q.ExecSQL();
}

}  // namespace

void LockStudent(const Desk &desk, const QString &noInduk)
{
    Lock(desk, QStringLiteral(":n"), QStringLiteral("n"), noInduk);
}

void LockStudentOfBill(const Desk &desk, const QString &billId)
{
    // A bill id with no row makes the subquery yield NULL, which matches no student, so nothing is
    // locked and no error is raised.
    Lock(desk,
         QStringLiteral("(SELECT m.Noinduk FROM tblmutasi m JOIN tblbilling b ON b.idMutasi = m.idmutasi"
                        " WHERE b.idBilling=:id)"),
         QStringLiteral("id"), billId);
}
