#pragma once

#include <QString>
#include <QVariantMap>

struct Desk;

// The students picked for a run (a billing run, a promotion) are marked on their
// placements, flagKelas false while picked, so that every desk sees who is picked.
namespace Picks {

void Mark(const Desk &desk, const QString &placementId, bool picked);
// Every placement of Qmutasi that meets condition, its parameters bound by name.
void MarkWhere(const Desk &desk, const QString &condition, const QVariantMap &parameters, bool picked);

}  // namespace Picks
