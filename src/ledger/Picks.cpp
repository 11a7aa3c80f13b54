/*
 * Writes whether placements are picked to tblmutasi, storing the inverse of picked in flagKelas;
 * Mark sets one placement by its id, and MarkWhere sets every placement that a Qmutasi condition
 * selects, in one UPDATE.
 */
#include "Picks.h"

#include "Desk.h"

namespace Picks {

void Mark(const Desk &desk, const QString &placementId, bool picked)
{
    LedgerQuery update(desk, QStringLiteral("Pilihan"));
    update.Add(QStringLiteral("UPDATE tblmutasi"));
    update.Add(QStringLiteral("SET flagKelas=:flagkelas"));
    update.Add(QStringLiteral("WHERE idmutasi=:idmutasi"));
    // Inverted: picked true stores flagKelas false.
    update.ParamByName(QStringLiteral("flagkelas"), !picked);
    update.ParamByName(QStringLiteral("idmutasi"), placementId);
    update.ExecSQL();
}

// One statement, so that ">>" and "<<" over a whole class take no longer than one row.
void MarkWhere(const Desk &desk, const QString &condition, const QVariantMap &parameters, bool picked)
{
    LedgerQuery update(desk, QStringLiteral("Pilihan"));
    update.Add(QStringLiteral("UPDATE tblmutasi"));
    update.Add(QStringLiteral("SET flagKelas=:flagkelas"));
    // Rows already holding the wanted value are left out, so a repeated pick rewrites nothing.
    update.Add(QStringLiteral("WHERE flagKelas<>:flagkelas AND idmutasi IN"));
    update.Add(QStringLiteral("(SELECT idmutasi FROM Qmutasi WHERE ") + condition + QStringLiteral(")"));
    for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter)
        update.ParamByName(parameter.key(), parameter.value());
    update.ParamByName(QStringLiteral("flagkelas"), !picked);
    update.ExecSQL();
}

}  // namespace Picks
