#pragma once

#include <QString>

struct Desk;

// Takes a student's row for the rest of the caller's transaction, so that two desks
// working on one student (paying, billing, moving, deactivating) take turns, and the
// second reads what the first wrote.
//
// It is a write that changes nothing: on SQLite the first write of a transaction
// takes the database's one write lock, so the other desk waits at its own first
// write (up to the busy timeout) and then starts from the committed state; on
// PostgreSQL it takes the row lock of that one tblsiswa row, so the other desk
// waits on that row only, and under READ COMMITTED its next statements see the
// first desk's rows.
void LockStudent(const Desk &desk, const QString &noInduk);
// The same for the student a bill belongs to.
void LockStudentOfBill(const Desk &desk, const QString &billId);
