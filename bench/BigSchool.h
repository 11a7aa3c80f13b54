#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

// A school's history for benchmarks and plan checks, grown in one transaction.
namespace BigSchool {

// Fills an empty database of this program (made by Schema::CreateDatabase) with
// `years` school years of a school of about `students` students over those years:
// classes VII-IX A-E, a cohort entering each year and leaving after three, one
// placement a year, four monthly items and a few one-off and installment bills a
// year, about 70% of them paid on receipts as the cashier's desk writes them. The
// last year's odd semester is the active one. The same seed grows the same school.
// Throws DatabaseError and leaves the database as it was on failure.
void Grow(const QSqlDatabase &db, int students, int years, quint32 seed = 1);

}
