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

}  // namespace ReceiptRegister
