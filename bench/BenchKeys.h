#pragma once

// Keys and numbers of generated rows.

#include <QString>

// A key of a generated row: 17 digits like the program's own, without the clock.
inline QString Key(int kind, qint64 number)
{
    return QStringLiteral("%1%2").arg(kind).arg(number, 16, 10, QLatin1Char('0'));
}

inline QString StudentNo(int student)
{
    return QStringLiteral("26%1").arg(student, 5, 10, QLatin1Char('0'));
}
