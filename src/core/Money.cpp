#include "Money.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

const std::array<const char *, 12> UnitWords = {"",     "satu",  "dua",     "tiga",     "empat",   "lima",
                                                "enam", "tujuh", "delapan", "sembilan", "sepuluh", "sebelas"};

QString WithoutSeparators(QString text)
{
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char(','));
    return text;
}

// Converts the digits left after the separators were dropped; false when they do not convert.
bool ToAmount(const QString &text, Money &amount)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return false;
    amount = static_cast<Money>(std::llround(value));
    return true;
}

QString Words(quint64 n)
{
    if (n <= 11)
        return QLatin1Char(' ') + QLatin1String(UnitWords[n]);
    if (n <= 19)
        return Words(n - 10) + QLatin1String(" belas");
    if (n <= 99)
        return Words(n / 10) + QLatin1String(" puluh") + Words(n % 10);
    if (n <= 199)
        return QLatin1String(" seratus") + Words(n - 100);
    if (n <= 999)
        return Words(n / 100) + QLatin1String(" ratus") + Words(n % 100);
    if (n <= 1999)
        return QLatin1String(" seribu") + Words(n - 1000);
    if (n <= 999999ULL)
        return Words(n / 1000) + QLatin1String(" ribu") + Words(n % 1000);
    if (n <= 999999999ULL)
        return Words(n / 1000000) + QLatin1String(" juta") + Words(n % 1000000);
    if (n <= 999999999999ULL)
        return Words(n / 1000000000ULL) + QLatin1String(" milyar") + Words(n % 1000000000ULL);
    return Words(n / 1000000000000ULL) + QLatin1String(" triliun") + Words(n % 1000000000000ULL);
}

} // namespace

Money ParseMoney(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1String("%"), Qt::CaseInsensitive);
    cleaned.remove(QLatin1String("Rp"), Qt::CaseInsensitive);
    cleaned.remove(QLatin1String(" "));
    Money amount = 0;
    return ToAmount(WithoutSeparators(cleaned), amount) ? amount : 0;
}

QString FormatMoney(const QString &text)
{
    if (text == QLatin1String("0"))
        return text;
    Money amount = 0;
    if (!ToAmount(WithoutSeparators(text), amount) || amount == 0)
        return QString();
    return QLocale().toString(amount);
}

QString FormatMoney(Money amount)
{
    return FormatMoney(QString::number(amount));
}

QString NumberToWords(qint64 n)
{
    if (n < 0)
        return QLatin1String(" minus") + Words(0ULL - static_cast<quint64>(n));
    return Words(static_cast<quint64>(n));
}
