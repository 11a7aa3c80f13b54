#pragma once

#include "Expression.h"

// Shows a value in a text object's display format:
//  - "%W.Dn" a number with thousands separators and D decimals, "%W.Df" without separators;
//  - anything else a date pattern: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss,
//    with month and day names of the regional settings ("dd mmmm yyyy" gives "12 Desember 2026").
// A value the format does not fit (a name under a number format) is shown unformatted;
// texts holding a date ("2026-12-12") take date formats.
QString FormatValue(const ReportValue &value, const QString &format);
