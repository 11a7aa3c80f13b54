#pragma once

#include "Desk.h"
#include "Money.h"
#include "Vocabulary.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// What one run bills: one payment item, in the active year, for a monthly item in one month.
struct BillOrder
{
    QString itemId;
    QString itemName;
    Bills::Kind kind = Bills::Kind::Monthly;
    std::optional<Bills::Month> month;  // monthly items only
    Money amount = 0;
    int installments = 0;  // installment items only
    QString year;          // the active year's text

    bool IsMonthly() const { return kind == Bills::Kind::Monthly; }
    bool IsInstallment() const { return kind == Bills::Kind::Installment; }
    // NamaBilling: the month of a monthly bill, otherwise the item.
    QString BillName() const;
    // KeteranganBilling: "JULI-SPP" for a monthly bill, otherwise the item.
    QString Remark() const;
};

// One run over the picked placements, in one transaction: every bill it writes is
// kept, or none. A student is billed once per item and year (and month, for a
// monthly item), whichever of the student's placements the earlier bill belongs to.
// Each student's row is taken before the check, so that a second desk billing the
// same student waits here and then finds this run's bill.
class BillingRun
{
public:
    struct Placement
    {
        QString idMutasi;
        QString noInduk;
    };
    struct Counts
    {
        int written = 0;
        int existing = 0;
        int moved = 0;  // placements no longer active, left without a bill
    };

    BillingRun(const Desk &desk, BillOrder order);
    // progress is told the number of students done after each one. A failure
    // raises DatabaseError with nothing of the run written.
    Counts Run(QVector<Placement> placements, const std::function<void(int)> &progress);

private:
    enum class Check { Due, Exists, Moved };
    Check FindExistingBill(const Placement &placement);
    void InsertBill(const QString &idMutasi);

    Desk desk_;
    BillOrder order_;
};
