/*
 * Builds an optional LIKE condition and a match-anywhere pattern for a name search typed by the
 * user.
 */
#include "NameSearch.h"

namespace NameSearch {

QString AndLike(const QString &typed, const QString &parameter, const QString &column)
{
    if (typed.isEmpty())
        return {};
    return QStringLiteral(" AND %1 LIKE :%2").arg(column, parameter);
}

QString Pattern(const QString &typed)
{
    return QLatin1Char('%') + typed + QLatin1Char('%');
}

}
