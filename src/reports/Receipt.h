#pragma once

#include "Money.h"

#include <QString>

// The printed receipt: the bill rows of one receipt number on the template STRUK.
namespace Receipt {

// The two texts of the receipt the template cannot compute itself.
QString Amount(Money total);
QString Words(Money total);

// Reads every line of a receipt into the data module's APembayaran.
void LoadLines(const QString &receiptNo);
// Writes the total of the lines APembayaran holds into the receipt, in figures and
// in words. Throws when the template lacks them, MoneyOverflow for a total too large.
void FillTotal();

// Prints the receipt whose lines APembayaran holds, shown in the preview.
void Print();

// Reads every line of an earlier receipt and prints it; false, printing nothing, when it has none.
bool PrintAgain(const QString &receiptNo);

}
