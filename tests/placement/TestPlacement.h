#pragma once

#include "OtherDesk.h"

#include <QObject>

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void windowIsRegisteredByTag();

    // class placement
    void mutasiRunsEachOutcome_data();
    void mutasiRunsEachOutcome();
    void mutasiRefusesWithoutWriting_data();
    void mutasiRefusesWithoutWriting();
    void mutasiHighestClassNeedsNoTarget();
    void mutasiPicksAreSharedAndNeverLeftBehind();
    void mutasiStaleListMovesNobodyTwice();
    void mutasiFailureStopsTheRunCleanly_data();
    void mutasiFailureStopsTheRunCleanly();
    void mutasiTwoDesksPromoteEachStudentOnce();

    // a student leaving the school
    void leavingWritesTheLastPlacementAndDeactivates_data();
    void leavingWritesTheLastPlacementAndDeactivates();
    void leavingRefusals_data();
    void leavingRefusals();
    void leavingChecksAgainAndIsAllOrNothing();
    void leavingWithoutAnActiveYear();
};

// The second desk of a test, run as a process of its own: it opens the placement
// window on the database given, says "siap", and on the next line of its input
// promotes the students the first desk picked, then prints what it was shown.
int RunOtherDesk(int argc, char **argv);
