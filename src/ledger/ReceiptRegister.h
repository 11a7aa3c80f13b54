#pragma once

#include <QString>

struct Desk;

// The register of receipt numbers: a number is reserved for one desk when its
// receipt is opened, so that no two desks ever write on the same receipt.
namespace ReceiptRegister {

// Draws a receipt number and reserves it for the desk's user; a number another
// desk holds already is passed over for the next.
QString Open(const Desk &desk);
// Notes when the receipt was closed.
void Close(const Desk &desk, const QString &receipt);
// Closes the receipts the desk's user opened and never wrote a line on (a payment
// window that was killed, a connection lost before the first payment), each with an
// audit row, so that the register tells why the number holds nothing. Receipts of
// other users are left alone: they may be at their desk right now. How many were closed.
int CloseAbandoned(const Desk &desk);

}  // namespace ReceiptRegister
