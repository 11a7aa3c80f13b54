/*
 * Reads and shows whole-rupiah amounts typed into fields, and spells amounts in Indonesian words.
 * Split removes a leading "Rp" and minus sign, cuts the text at the regional decimal sign and
 * keeps only ASCII digits, dropping grouping signs. ParseMoney and FormatMoney both build on
 * Split: the first ranks what is wrong into a MoneyProblem, and the second regroups the digits in
 * the regional format while the user types. AddMoney and MultiplyMoney use the GCC/Clang overflow
 * builtins and throw MoneyOverflow instead of wrapping.
 */
#include "Money.h"

#include <QLocale>

#include <array>

namespace {

// Words indexes this table for 0 to 11, so 10 and 11 need their own words, while 12 to 19 are
// built as the unit plus belas, as in " dua belas".
const std::array<const char *, 12> UnitWords = {"",     "satu",  "dua",     "tiga",     "empat",   "lima",
                                                "enam", "tujuh", "delapan", "sembilan", "sepuluh", "sebelas"};

// The regional decimal sign, and the signs that group digits: the regional one and,
// where the comma is the decimal sign, the Indonesian dot as well.
QString DecimalSign()
{
    return QLocale().decimalPoint();
}

// Plain, no-break and narrow no-break spaces count as grouping in every locale, so "1 500 000"
// reads as 1500000.
bool IsGroupSign(const QString &sign)
{
    const QLocale locale;
    return sign == locale.groupSeparator() || (DecimalSign() != QLatin1String(".") && sign == QLatin1String("."))
           || sign == QLatin1String(" ") || sign == QStringLiteral("\u00A0") || sign == QStringLiteral("\u202F");
}

struct Parts
{
    QString sign;      // "-" or empty
    QString digits;    // the whole part, without grouping
    QString fraction;  // what follows the decimal sign, as typed (empty when none)
    // Set whenever the decimal sign was found, even with nothing after it, so that "1500," can be
    // told apart from "1500".
    bool hasFraction = false;
    bool clean = true;  // false when anything but digits and grouping was found
};

// Splits a typed amount into its whole digits and its decimal part.
Parts Split(QString text)
{
    Parts parts;
    text = text.trimmed();
    // Only a leading "Rp", in any case, is removed, and this happens before the sign. "Rp -5"
    // therefore yields a minus sign, while in "-Rp5" the R and p make the text unclean.
    if (text.startsWith(QLatin1String("Rp"), Qt::CaseInsensitive))
        text = text.mid(2).trimmed();
    if (text.startsWith(QLatin1Char('-'))) {
        parts.sign = QStringLiteral("-");
        text = text.mid(1).trimmed();
    }
    const QString decimal = DecimalSign();
    // Only the first decimal sign splits the text. A later one stays in the fraction, where it is
    // not a digit and so marks the text unclean, as with "1,2,3" under a comma decimal sign.
    const int point = text.indexOf(decimal);
    if (point >= 0) {
        parts.hasFraction = true;
        parts.fraction = text.mid(point + decimal.size());
        text = text.left(point);
    }
    for (const QChar c : text) {
        // Only ASCII digits are taken, because ToAmount turns each character into its value by
        // subtracting '0'.
        if (c.isDigit() && c.unicode() < 128)
            parts.digits.append(c);
        else if (!IsGroupSign(QString(c)))
            parts.clean = false;
    }
    for (const QChar c : parts.fraction) {
        if (!(c.isDigit() && c.unicode() < 128))
            parts.clean = false;
    }
    return parts;
}

// The digits as an amount; false when there are none or they exceed the limit.
bool ToAmount(const QString &digits, Money &amount, Money limit = MaxMoney)
{
    if (digits.isEmpty())
        return false;
    Money value = 0;
    for (const QChar c : digits) {
        value = value * 10 + (c.unicode() - '0');
        // The check runs after every digit, so the value never exceeds 10 × limit + 9 before it is
        // refused. That keeps even a very long run of digits far inside 64 bits, for MaxMoney and
        // for the typing limit alike.
        if (value > limit)
            return false;
    }
    amount = value;
    return true;
}

// Spells the number recursively from the largest scale down, using seratus and seribu in place of
// satu ratus and satu ribu. For 2500: Words(2) + " ribu" + Words(500), where Words(500) is
// Words(5) + " ratus" + Words(0), which gives " dua ribu lima ratus ". Above 999999999999 it
// recurses on the triliun part, so that part may itself hold ribu or juta.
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

}  // namespace

MoneyInput ParseMoney(const QString &text)
{
    const Parts parts = Split(text);
    MoneyInput input;
    // The checks run in order and the first match wins. A bare "-" or "," with no digits is
    // NotANumber rather than Negative or Fraction, and "-5" is Negative only because its text is
    // otherwise clean. Empty or blank text passes every check and keeps amount 0.
    if (!parts.clean || (parts.digits.isEmpty() && (parts.hasFraction || !parts.sign.isEmpty())))
        input.problem = MoneyProblem::NotANumber;
    else if (!parts.sign.isEmpty())
        input.problem = MoneyProblem::Negative;
    else if (parts.hasFraction
             && (parts.fraction.isEmpty() || parts.fraction.count(QLatin1Char('0')) != parts.fraction.size()))
        input.problem = MoneyProblem::Fraction;
    else if (!parts.digits.isEmpty() && !ToAmount(parts.digits, input.amount))
        input.problem = MoneyProblem::TooLarge;
    // Callers can rely on amount being 0 whenever problem is set.
    if (!input.Ok())
        input.amount = 0;
    return input;
}

QString MoneyProblemText(MoneyProblem problem, const QString &field)
{
    switch (problem) {
    case MoneyProblem::None:
        return QString();
    case MoneyProblem::NotANumber:
    case MoneyProblem::Negative:
        return QStringLiteral("%1 harus berisi angka rupiah saja, tanpa huruf atau tanda minus.").arg(field);
    case MoneyProblem::Fraction:
        return QStringLiteral("%1 harus dalam rupiah utuh, tanpa angka di belakang koma.").arg(field);
    case MoneyProblem::TooLarge:
        return QStringLiteral("%1 terlalu besar: paling banyak Rp 999.999.999.999.").arg(field);
    }
    // Reached only for a value outside the enumerators, such as one produced by a cast.
    return QString();
}

MoneyOverflow::MoneyOverflow()
    : std::overflow_error("Jumlah uang terlalu besar untuk dihitung (melampaui batas angka).")
{
}

Money AddMoney(Money a, Money b)
{
    Money sum = 0;
    // The builtin returns true when the true sum does not fit in 64 bits; in that case the wrapped
    // value it stored is never returned.
    if (__builtin_add_overflow(a, b, &sum))
        throw MoneyOverflow();
    return sum;
}

Money MultiplyMoney(Money a, qint64 b)
{
    Money product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        throw MoneyOverflow();
    return product;
}

QString FormatMoney(const QString &text)
{
    // "0" is handled before Split because Split would give amount zero with no fraction, which the
    // check below turns into empty text.
    if (text == QLatin1String("0"))
        return text;
    const Parts parts = Split(text);
    Money amount = 0;
    // While typing, an amount too large is still shown grouped; the reader refuses it.
    const Money typingLimit = 99'999'999'999'999'999LL;
    // Empty text results from unclean text, no digits, a value above the typing limit, or a plain
    // zero such as "000". "0,5" is kept, because a fraction was typed.
    if (!parts.clean || !ToAmount(parts.digits, amount, typingLimit) || (amount == 0 && !parts.hasFraction))
        return QString();
    // The sign and the fraction are put back as typed so that ParseMoney can still refuse them,
    // and only the whole part is regrouped. Under an Indonesian locale, "1500000,00" is shown as
    // "1.500.000,00".
    QString shown = parts.sign + QLocale().toString(amount);
    if (parts.hasFraction)
        shown += DecimalSign() + parts.fraction;
    return shown;
}

QString FormatMoney(Money amount)
{
    return QLocale().toString(amount);
}

QString NumberToWords(qint64 n)
{
    // The magnitude is taken in unsigned arithmetic, so the smallest qint64 is spelled without
    // overflowing on negation.
    if (n < 0)
        return QLatin1String(" minus") + Words(0ULL - static_cast<quint64>(n));
    return Words(static_cast<quint64>(n));
}
