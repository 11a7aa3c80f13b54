#pragma once

#include "Desk.h"
#include "Money.h"
#include "Vocabulary.h"

#include <QString>
#include <QVector>

namespace Bills {
struct Bill;
}

// The payments of one receipt as they reach the database: each payment and each
// cancellation is one transaction that first takes the student's row, reads the
// bill again and writes only while it is as the cashier saw it.
class PaymentPosting
{
public:
    enum class Result {
        Done,
        NoLongerOpen,      // paid, or for a line cancelled, at another desk meanwhile
        Changed,           // the bill or the month changed at another desk since it was chosen
        AboveRemainder,    // the installment and its discount exceed what is still owed
        DiscountTooLarge,  // the discount exceeds the amount it is taken from
        NothingToPay,      // an installment of 0 without a discount
    };

    // Payments go on the receipt given, through the channel given (Bills::Text of a Channel).
    PaymentPosting(const Desk &desk, const QString &receipt, const QString &via);

    Result PayOneOff(const QString &billId, Money discount);
    // The month of the bill: the student's open monthly bills of its name and year,
    // which must still be those the cashier saw (their count and total).
    Result PayMonth(const QString &billId, Money discount, int shownBills, Money shownTotal);
    // The installment numbered shown, which must still be the next one.
    Result PayInstallment(const QString &billId, Money amount, Money discount, int shownNumber);
    // Cancels a line of the receipt: the line's bill, the month's bills on this
    // receipt, or the installment row with its bill recomputed.
    Result CancelLine(const QString &lineId);

    // The month of a bill (its student, name and year) with the status given, and
    // with a receipt given only those paid on it; largest first. Ids and what is
    // still owed on each.
    struct MonthBill
    {
        QString id;
        Money amount = 0;
        Money paid = 0;
        Money discount = 0;
        Money owed = 0;
    };
    static QVector<MonthBill> MonthOf(const Desk &desk, const QString &billId, Bills::Status status,
                                      const QString &receipt = QString());

private:
    void MarkPaid(const QString &billId, Money paid, Money discount);
    void InsertInstallment(const QString &billId, int number, Money amount, Money discount);
    void CancelInstallmentRow(const Bills::Bill &line);
    void CancelMonth(const QString &lineId);
    QString Reason() const;

    Desk desk_;
    QString receipt_;
    QString via_;
};
