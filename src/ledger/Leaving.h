#pragma once

#include "Desk.h"

#include <QString>

// A student leaving the school (moved, expelled, withdrawn): a last placement with
// the reason and a remark, every placement of the student inactive, and the
// student marked non-active, in one transaction.
struct LeavingOrder
{
    QString noInduk;
    QString classId;  // the class and year row the last placement lies in
    QString yearId;
    QString reason;  // KeteranganMutasi: "Pindah Sekolah", "Dikeluarkan", ...
    QString remark;  // keterangantambahan
};

struct Leaving
{
    enum class Result {
        Left,
        NoLongerActive,  // no active placement in the active year (left or moved meanwhile)
        OpenBill,        // a bill of any year is still open
    };
    Result result = Result::Left;
    QString placementId;  // the last placement, when the student left
};

// Whether any bill of any of the student's placements, of any year, is still open.
bool HasOpenBill(const Desk &desk, const QString &noInduk);

// The checks are made again inside the transaction, after the student's row is
// taken, so that a bill or a leaving written at another desk meanwhile is seen.
Leaving LeaveSchool(const Desk &desk, const LeavingOrder &order);
