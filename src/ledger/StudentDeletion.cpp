/*
 * Deletes a student and their placements only when no bill hangs on any of them, in one
 * transaction that first takes the student's row; a constraint refusal from the database is
 * reported as HasBills.
 */
#include "StudentDeletion.h"

#include "Log.h"
#include "StudentLock.h"

namespace {

bool HasBills(const Desk &desk, const QString &noInduk)
{
    LedgerQuery q(desk, QStringLiteral("CekBillingSiswa"));
    // Bills reach the student only through placements, so the count joins tblbilling to tblmutasi
    // on idMutasi.
    q.Add(QStringLiteral("SELECT COUNT(*) AS jumlah FROM tblbilling b JOIN tblmutasi m ON m.idmutasi=b.idMutasi"
                         " WHERE m.Noinduk=:n"));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.Open();
    return q.FieldByName(QStringLiteral("jumlah")).AsInteger() > 0;
}

// Checked after the student's row is taken, so that a bill written at another desk meanwhile is seen.
StudentDeletion DeleteInTransaction(const Desk &desk, const QString &noInduk)
{
    TransactionGuard transaction(desk.Database());
    LockStudent(desk, noInduk);
    StudentDeletion result = StudentDeletion::HasBills;
    if (!HasBills(desk, noInduk)) {
        LedgerQuery q(desk, QStringLiteral("HapusSiswa"));
        // Placements go first, so that none is left naming a student who is already gone.
        q.Add(QStringLiteral("DELETE FROM tblmutasi WHERE Noinduk=:n"));
        q.ParamByName(QStringLiteral("n"), noInduk);
        q.ExecSQL();
        q.Clear();
        q.Add(QStringLiteral("DELETE FROM tblsiswa WHERE Noinduk=:n"));
        q.ParamByName(QStringLiteral("n"), noInduk);
        // NotFound when no tblsiswa row was removed.
        result = q.ExecSQL() > 0 ? StudentDeletion::Deleted : StudentDeletion::NotFound;
    }
    // Committed on every path, also when bills were found and nothing was deleted.
    transaction.Commit();
    return result;
}

}  // namespace

StudentDeletion DeleteStudent(const Desk &desk, const QString &noInduk)
{
    try {
        return DeleteInTransaction(desk, noInduk);
    } catch (const DatabaseError &error) {
        if (!error.IsConstraint())
            throw;
        Log::Caught(error);
        return StudentDeletion::HasBills;
    }
}
