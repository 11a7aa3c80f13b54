#include "PlacementMove.h"

#include "ActiveYear.h"
#include "Picks.h"
#include "Placements.h"
#include "StudentLock.h"

PlacementMove::PlacementMove(const Desk &desk, Kind kind, const QString &classId, const QString &yearId)
    : desk_(desk), kind_(kind), classId_(classId), yearId_(yearId)
{
}

QString PlacementMove::Remark() const
{
    switch (kind_) {
    case Kind::Promotion:
        return QStringLiteral("Naik Kelas");
    case Kind::KeptBack:
        return QStringLiteral("Tidak Naik");
    case Kind::Graduation:
        break;
    }
    return QStringLiteral("ALUMNI");
}

// A promotion and a student kept back are both the one move of the year; a
// graduation only needs the picked placement to be still active.
PlacementMove::Result PlacementMove::Move(const QString &idMutasi, const QString &noInduk)
{
    TransactionGuard transaction(desk_.Database());
    LockStudent(desk_, noInduk);
    Result result = Result::Moved;
    if (kind_ != Kind::Graduation && FindPlacementInYear(noInduk))
        result = Result::SecondMoveInYear;
    else if (!StillActive(idMutasi))
        result = Result::MovedElsewhere;

    if (result != Result::Moved) {
        Picks::Mark(desk_, idMutasi, false);
    } else if (kind_ == Kind::Graduation) {
        InsertPlacement(desk_, {noInduk, classId_, yearId_, Remark(), std::nullopt});
        DeactivateAllPlacements(noInduk);
    } else {
        // Retired before the insert, so that the new placement is the one left active.
        DeactivateAllPlacements(noInduk);
        InsertPlacement(desk_, {noInduk, classId_, yearId_, Remark(), std::nullopt});
    }
    transaction.Commit();
    return result;
}

bool PlacementMove::StillActive(const QString &idMutasi)
{
    LedgerQuery q(desk_, QStringLiteral("CekMutasi"));
    q.Add(QStringLiteral("SELECT flagaktif FROM tblmutasi WHERE idmutasi=:idmutasi"));
    q.ParamByName(QStringLiteral("idmutasi"), idMutasi);
    q.Open();
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("flagaktif")).AsBoolean();
}

bool PlacementMove::FindPlacementInYear(const QString &noInduk)
{
    LedgerQuery q(desk_, QStringLiteral("CekMutasiTahun"));
    q.Add(QStringLiteral("SELECT idmutasi FROM tblMutasi"));
    q.Add(QStringLiteral("WHERE Noinduk=:ni"));
    q.Add(QStringLiteral("AND ") + ActiveYearLookup::PlacementCondition(QStringLiteral("idtahunajaran")));
    q.ParamByName(QStringLiteral("ni"), noInduk);
    q.Open();
    return !q.IsEmpty();
}

// The retired placements lose their pick too, so that none is left behind.
void PlacementMove::DeactivateAllPlacements(const QString &noInduk)
{
    LedgerQuery q(desk_, QStringLiteral("TutupMutasi"));
    q.Add(QStringLiteral("UPDATE tblmutasi"));
    q.Add(QStringLiteral("SET flagaktif=:aktif, flagKelas=:flagkelas"));
    q.Add(QStringLiteral("WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("aktif"), false);
    q.ParamByName(QStringLiteral("flagkelas"), true);
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.ExecSQL();
}
