/*
 * Formats report values for display. A format matching the number pattern goes through
 * FormatNumber with the locale's grouping. Any other format is a date pattern, applied to a date
 * value or to a text that starts with an ISO date. A value that fits neither is returned as plain
 * text.
 */
#include "DisplayFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Group 2 holds the decimals and group 3 the kind, so "%.2n" gives 2 decimals of kind n.
const QRegularExpression NumberFormat(QStringLiteral("^%(\\d*)(?:\\.(\\d+))?([nfd])$"));

QString FormatNumber(const ReportValue &value, int decimals, bool grouped)
{
    QLocale locale;
    if (!grouped)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // An integer shown without decimals keeps its full 64-bit precision instead of passing through
    // double.
    if (value.type == ReportValue::Type::Integer && decimals == 0)
        return locale.toString(value.integer);
    const double rounded = value.AsReal();
    // Below 9e15 the rounded real fits a qint64 exactly. Larger magnitudes fall through to the
    // fixed-point form with no decimals.
    if (decimals == 0 && std::fabs(rounded) < 9e15)
        return locale.toString(qint64(std::llround(rounded)));
    return locale.toString(rounded, 'f', decimals);
}

QDate DateOf(const ReportValue &value)
{
    if (value.type == ReportValue::Type::Date)
        return value.date;
    if (value.type != ReportValue::Type::Text || value.text.size() < 10)
        return {};
    return QDate::fromString(value.text.left(10), Qt::ISODate);
}

QTime TimeOf(const ReportValue &value)
{
    // A text of at least 19 characters gives its time from characters 12 to 19 (HH:mm:ss).
    // Anything else gives midnight.
    if (value.type == ReportValue::Type::Text && value.text.size() >= 19)
        return QTime::fromString(value.text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    return QTime(0, 0);
}

int RunLength(const QString &pattern, int i)
{
    int n = 1;
    while (i + n < pattern.size() && pattern.at(i + n).toLower() == pattern.at(i).toLower())
        ++n;
    return n;
}

QString Padded(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

QString DatePiece(QChar letter, int run, const QDate &date, const QTime &time, bool minutes)
{
    const QLocale locale;
    switch (letter.toLower().unicode()) {
    case 'd':
        if (run >= 4)
            return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        if (run == 3)
            return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        return Padded(date.day(), run);
    case 'm':
        // Right after an hour, m or mm means minutes, as in "hh:mm".
        if (minutes)
            return Padded(time.minute(), qMin(run, 2));
        if (run >= 4)
            return locale.monthName(date.month(), QLocale::LongFormat);
        if (run == 3)
            return locale.monthName(date.month(), QLocale::ShortFormat);
        return Padded(date.month(), run);
    case 'y':
        return run <= 2 ? Padded(date.year() % 100, 2) : QString::number(date.year());
    case 'h':
        return Padded(time.hour(), qMin(run, 2));
    case 'n':
        return Padded(time.minute(), qMin(run, 2));
    case 's':
        return Padded(time.second(), qMin(run, 2));
    }
    return QString(run, letter);
}

QString FormatDate(const QDate &date, const QTime &time, const QString &pattern)
{
    QString out;
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // A quoted run is copied without its quotes. An unclosed quote takes the rest of the
        // pattern.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = pattern.indexOf(c, i + 1);
            const int stop = end < 0 ? int(pattern.size()) : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (!QStringLiteral("dmyhns").contains(c.toLower())) {
            out += c;
            ++i;
            continue;
        }
        const int run = RunLength(pattern, i);
        out += DatePiece(c, run, date, time, afterHour && c.toLower() == QLatin1Char('m') && run <= 2);
        // Literal characters leave afterHour as it is, so in "hh:mm" the colon keeps it set and mm
        // prints minutes. Any other letter run clears it.
        afterHour = c.toLower() == QLatin1Char('h');
        i += run;
    }
    return out;
}

}  // namespace

QString FormatValue(const ReportValue &value, const QString &format)
{
    if (format.isEmpty() || value.IsNull())
        return value.AsText();
    const auto number = NumberFormat.match(format);
    if (number.hasMatch()) {
        // A date or text under a number format is shown unformatted, instead of throwing from
        // AsReal.
        if (!value.IsNumber())
            return value.AsText();
        const QChar kind = number.captured(3).at(0);
        // %d always rounds to a whole number. f and n use the given decimals, or 0 when none are
        // given.
        const int decimals = kind == QLatin1Char('d') ? 0 : number.captured(2).toInt();
        return FormatNumber(value, decimals, kind == QLatin1Char('n'));
    }
    const QDate date = DateOf(value);
    if (!date.isValid())
        return value.AsText();
    return FormatDate(date, TimeOf(value), format);
}
