#pragma once

#include <QString>
#include <QtGlobal>

// Amounts are whole rupiah.
using Money = qint64;

// Reads a typed amount: "%", "Rp", blanks, "." and "," are dropped (so decimals
// are not kept); anything that does not convert gives 0.
Money ParseMoney(const QString &text);

// Shows an amount with digit grouping in the regional format. "0" stays "0";
// anything else that amounts to zero or does not convert gives an empty text.
QString FormatMoney(const QString &text);
QString FormatMoney(Money amount);

// Spells an amount in Indonesian words; every piece starts with a blank
// (2500 gives " dua ribu lima ratus ").
QString NumberToWords(qint64 n);
