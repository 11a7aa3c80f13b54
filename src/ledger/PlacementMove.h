#pragma once

#include "Desk.h"

#include <QString>

// One student's move into the active year, as every placement run makes it: the
// new placement and the retirement of the earlier ones in one transaction. The
// transaction first takes the student's row, so that two desks moving the same
// student take turns, and then checks again that the move is still due.
class PlacementMove
{
public:
    enum class Kind { Promotion, KeptBack, Graduation };
    enum class Result {
        Moved,
        SecondMoveInYear,  // the student already has a placement in the active year
        MovedElsewhere,    // the picked placement is no longer the student's active one
    };

    // The new placements go into the class given, on the year row given (the
    // active year's GANJIL row).
    PlacementMove(const Desk &desk, Kind kind, const QString &classId, const QString &yearId);

    // A move that is no longer due leaves the picked placement unpicked and nothing else changed.
    Result Move(const QString &idMutasi, const QString &noInduk);
    // KeteranganMutasi of the new placement.
    QString Remark() const;

private:
    bool StillActive(const QString &idMutasi);
    bool FindPlacementInYear(const QString &noInduk);
    void DeactivateAllPlacements(const QString &noInduk);

    Desk desk_;
    Kind kind_;
    QString classId_;
    QString yearId_;
};
