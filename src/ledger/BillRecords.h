#pragma once

#include "Money.h"
#include "Vocabulary.h"

#include <QString>

#include <optional>

struct Desk;

// What every service that takes, cancels or corrects a payment shares: a bill as it
// is now, the installment bill kept equal to its paid rows, reopening a bill and the
// audit trail of what was reset or deleted. Everything runs on statements of its own
// on the desk's connection; writes belong inside the caller's transaction.
namespace Bills {

// One installment: the amount divided by the count, rounded up to the rupiah, so
// that the last installment pays the rest. A count of 0 or less counts as 1.
Money InstallmentUnit(Money amount, int count);

// A bill row as it is in the database now, with its item's kind.
struct Bill
{
    QString id;
    QString itemId;
    QString placementId;
    QString name;
    QString year;  // BillingTahunAjaran
    std::optional<Kind> kind;
    std::optional<Status> status;
    QString receipt;
    Money amount = 0;
    Money paid = 0;
    Money discount = 0;
    int installments = 0;  // LamaAngsuran
    int number = 0;        // AngsuranKe
    bool found = false;

    bool IsOpen() const;
    bool IsPaid() const;
};
Bill ReadBill(const Desk &desk, const QString &billId);

// The paid rows of an installment bill: those of its placement, item, name and
// year that carry a receipt number.
struct Installments
{
    int rows = 0;
    Money paid = 0;
    Money discounts = 0;
};
Installments ReadInstallments(const Desk &desk, const Bill &installmentBill);
// The installment bill a paid installment row belongs to (the row of the same
// placement, item, name and year without a receipt number); empty when there is none.
QString FindInstallmentBill(const Desk &desk, const Bill &installmentRow);
// Writes the installment bill from its paid rows: what was paid, the discounts,
// the number of installments, and paid exactly when paid plus discounts reach the amount.
void RecomputeInstallmentBill(const Desk &desk, const QString &billId);

// Sets a paid bill back to open: nothing paid, no discount, no payment date, channel
// or receipt. With a receipt given, only when the bill is paid on that receipt.
void ReopenBill(const Desk &desk, const QString &billId, const QString &onReceipt = QString());

// Records the bill row as it is now, before it is reset or deleted, with the desk's
// user, the time, the action and why.
void Audit(const Desk &desk, const QString &billId, AuditAction action, const QString &reason);

// Deletes a bill row; with a receipt given, only when the row is paid on that receipt.
void DeleteBillRow(const Desk &desk, const QString &billId, const QString &onReceipt = QString());

}  // namespace Bills
