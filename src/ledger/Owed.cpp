/*
 * Computes what a bill still owes, both in C++ and as SQL text: the amount less what was paid and
 * less the discount, with anything below zero reported as zero.
 */
#include "Owed.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLedger, "dorvana.ledger")

namespace Bills {

namespace {

QString Remainder(const QString &prefix)
{
    return QStringLiteral("(%1BesarPembayaran - COALESCE(%1jumlahBayar, 0) - COALESCE(%1Diskon, 0))").arg(prefix);
}

}  // namespace

Money Owed(Money amount, Money paid, Money discount, const QString &billId)
{
    const Money credited = AddMoney(paid, discount);
    Money rest = 0;
    // Example: amount 500000, paid 300000 and discount 50000 give 150000. Paid 500000 with
    // discount 20000 gives -20000, which is logged and owes 0.
    if (__builtin_sub_overflow(amount, credited, &rest))
        throw MoneyOverflow();
    if (rest < 0) {
        qCWarning(lcLedger).noquote() << QStringLiteral(
                                             "Tagihan %1 terbayar melebihi besarnya: besar %2, bayar %3, diskon %4")
                                             .arg(billId.isEmpty() ? QStringLiteral("?") : billId)
                                             .arg(amount)
                                             .arg(paid)
                                             .arg(discount);
        return 0;
    }
    return rest;
}

QString OwedSql(const QString &prefix)
{
    const QString rest = Remainder(prefix);
    // With prefix "b." the remainder uses b.BesarPembayaran, b.jumlahBayar and b.Diskon, with
    // nulls read as 0. The remainder appears twice in the CASE.
    return QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0 END").arg(rest);
}

QString OvercreditedSql(const QString &prefix)
{
    return Remainder(prefix) + QStringLiteral(" < 0");
}

}  // namespace Bills
