#pragma once

#include "Money.h"

#include <QString>

// What is still owed on a bill, defined once: its amount less what was paid and the
// discounts given, never below 0. Every list, letter and report shows this.
namespace Bills {

// A bill credited beyond its amount owes 0; such a bill is written to the log,
// named by billId when one is given.
Money Owed(Money amount, Money paid, Money discount, const QString &billId = QString());

// The same as an SQL expression over a bill row, for statements that compute the
// owed column themselves. prefix is the row's alias with its dot ("b.") or empty.
QString OwedSql(const QString &prefix = QString());
// True in SQL where a bill was credited beyond its amount, for the log.
QString OvercreditedSql(const QString &prefix = QString());

}  // namespace Bills
