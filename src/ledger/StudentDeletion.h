#pragma once

#include "Desk.h"

#include <QString>

// Removing a student who was entered by mistake: the placements and the student
// together. A student with any bill stays, placements and all; a reference that the
// database refuses to lose is the same refusal.
enum class StudentDeletion {
    Deleted,
    HasBills,
    NotFound,  // no such student (deleted meanwhile)
};

StudentDeletion DeleteStudent(const Desk &desk, const QString &noInduk);
