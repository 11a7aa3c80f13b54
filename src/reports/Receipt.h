#pragma once

#include "Money.h"

#include <QString>

// The printed receipt: the bill rows of one receipt number on the template STRUK.
namespace Receipt {

// The two texts of the receipt the template cannot compute itself.
QString Amount(Money total);
QString Words(Money total);

// Prints the receipt whose lines the data module's APembayaran holds: the total of
// every line, in figures and in words, shown in the preview. Throws on failure,
// MoneyOverflow for a total too large to hold.
void Print();

// Reads every line of an earlier receipt into APembayaran and prints it.
void PrintAgain(const QString &receiptNo);

}
