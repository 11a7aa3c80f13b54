#pragma once

#include "Money.h"

#include <QString>
#include <QVector>

class TDM;

// What every window that takes, cancels or corrects a payment shares: the rules of
// money on a bill, the installment bill kept equal to its paid rows, the receipt
// register and the audit trail of what was reset or deleted. Everything here runs
// on statements of its own, so that the data module's shared queries (which the
// windows' grids show) stay as they are; writes belong inside the caller's
// transaction.
namespace PaymentLedger {

inline const QString StatusOpen = QStringLiteral("BELUM LUNAS");
inline const QString StatusPaid = QStringLiteral("LUNAS");
inline const QString KindMonthly = QStringLiteral("BULANAN");
inline const QString KindOneOff = QStringLiteral("INSIDENTIL");
inline const QString KindInstallment = QStringLiteral("ANGSURAN");
inline const QString Cash = QStringLiteral("TUNAI");

// One installment: the amount divided by the count, rounded up to the rupiah, so
// that the last installment pays the rest. A count of 0 or less counts as 1.
Money InstallmentUnit(Money amount, int count);

// What is still owed on a bill: its amount less what was paid and the discounts given.
Money Owed(Money amount, Money paid, Money discount);

struct Share
{
    Money pay = 0;
    Money discount = 0;
};
// A month's discount used up once, from the first (largest) bill down; each bill
// pays what is left of it.
QVector<Share> SpreadDiscount(const QVector<Money> &owedLargestFirst, Money discount);

// A bill row as it is in the database now, with its item's kind.
struct Bill
{
    QString id;
    QString itemId;
    QString placementId;
    QString name;
    QString year;  // BillingTahunAjaran
    QString kind;  // JenisPembayaran of the item
    QString status;
    QString receipt;
    Money amount = 0;
    Money paid = 0;
    Money discount = 0;
    int installments = 0;  // LamaAngsuran
    int number = 0;        // AngsuranKe
    bool found = false;

    bool IsOpen() const;
};
Bill ReadBill(TDM &dm, const QString &billId);

// Takes the row of the bill's student for the rest of the transaction, so that two
// desks working on one student take turns and each reads what the other wrote.
void LockStudentOfBill(TDM &dm, const QString &billId);

// The paid rows of an installment bill: those of its placement, item, name and
// year that carry a receipt number.
struct Installments
{
    int rows = 0;
    Money paid = 0;
    Money discounts = 0;
};
Installments ReadInstallments(TDM &dm, const Bill &installmentBill);
// The installment bill a paid installment row belongs to (the row of the same
// placement, item, name and year without a receipt number); empty when there is none.
QString FindInstallmentBill(TDM &dm, const Bill &installmentRow);
// Writes the installment bill from its paid rows: what was paid, the discounts,
// the number of installments, and LUNAS exactly when paid plus discounts reach the amount.
void RecomputeInstallmentBill(TDM &dm, const QString &billId);

// Sets a paid bill back to open: nothing paid, no discount, no payment date, channel
// or receipt. With a receipt given, only when the bill is paid on that receipt.
void ReopenBill(TDM &dm, const QString &billId, const QString &onReceipt = QString());

// Records the bill row as it is now, before it is reset or deleted, with the
// logged-in user, the time, the action and why.
void Audit(TDM &dm, const QString &billId, const QString &action, const QString &reason);
inline const QString AuditCancelled = QStringLiteral("BATAL BAYAR");
inline const QString AuditInstallmentDeleted = QStringLiteral("HAPUS ANGSURAN");
inline const QString AuditInstallmentRecomputed = QStringLiteral("HITUNG ULANG ANGSURAN");
inline const QString AuditCorrectionDeleted = QStringLiteral("KOREKSI HAPUS");
inline const QString AuditCorrectionReopened = QStringLiteral("KOREKSI BUKA");

// Draws a receipt number and reserves it in the receipt register for the logged-in
// user; a number another desk holds already is passed over for the next.
QString OpenReceipt(TDM &dm);
// Notes when the receipt was closed.
void CloseReceipt(TDM &dm, const QString &receipt);


}
