#pragma once

#include <QString>

// A search on a name as the user types it. Nothing typed adds no condition at all:
// "Nama LIKE '%%'" passes every row yet is still evaluated on each, and a server's
// planner, unable to see through it, starts from the students and walks every
// placement and bill.
namespace NameSearch {

// " AND <column> LIKE :<parameter>" for a typed text; empty when nothing is typed.
QString AndLike(const QString &typed, const QString &parameter, const QString &column = QStringLiteral("Nama"));
// The typed text as a pattern that finds it anywhere in a name.
QString Pattern(const QString &typed);

}
