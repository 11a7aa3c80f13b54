#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

// Amounts are whole rupiah.
using Money = qint64;

// The largest amount a field takes: 999.999.999.999 rupiah. Every sum of such
// amounts that a school can reach fits comfortably in 64 bits.
inline constexpr Money MaxMoney = 999'999'999'999LL;

// Why a typed amount was refused.
enum class MoneyProblem {
    None,
    NotANumber,  // letters or other signs
    Negative,    // a minus sign
    Fraction,    // a decimal part other than zeros
    TooLarge,    // above MaxMoney
};

struct MoneyInput
{
    Money amount = 0;
    MoneyProblem problem = MoneyProblem::None;
    bool Ok() const { return problem == MoneyProblem::None; }
};

// The one reader of typed amounts. Takes digits, straight into a 64-bit integer,
// with "Rp" and blanks before them, the regional grouping ("1.500.000") and a
// decimal part of zeros only ("1.500.000,00" is 1.500.000). Refuses letters, a
// minus sign, any other decimal part and anything above MaxMoney. Empty text is 0.
MoneyInput ParseMoney(const QString &text);

// The message for a refused amount of the field named ("Jumlah Yang Dibayar").
QString MoneyProblemText(MoneyProblem problem, const QString &field);

// A sum or product of amounts that would not fit in 64 bits.
class MoneyOverflow : public std::overflow_error
{
public:
    MoneyOverflow();
};
// a + b and a * b, throwing MoneyOverflow instead of wrapping.
Money AddMoney(Money a, Money b);
Money MultiplyMoney(Money a, qint64 b);

// Shows an amount with digit grouping in the regional format, for a field while it
// is typed in. "0" stays "0"; a decimal part stays as typed, so that the reader
// can refuse it; anything else that amounts to zero or has no digits gives an
// empty text.
QString FormatMoney(const QString &text);
QString FormatMoney(Money amount);

// Spells an amount in Indonesian words; every piece starts with a blank
// (2500 gives " dua ribu lima ratus ").
QString NumberToWords(qint64 n);
