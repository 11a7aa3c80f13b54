#pragma once

#include "Desk.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// A correction of one placement's payments of one day, as it reaches the database.
// Only the rows the cashier chose go, and only while they are still paid on that
// day. A bill that bill generation would write again is deleted, so that the office
// bills it again; one it would not (its year is no longer the active year, or its
// placement is no longer active) is set back to open instead, so that no debt is
// lost. An installment row is deleted and taken off its installment bill. Every
// row is written to the audit trail before it changes.
class PaymentCorrection
{
public:
    struct Counts
    {
        int rebill = 0;        // bills deleted, to be billed again
        int installments = 0;  // installment rows deleted
        int reopened = 0;      // bills set back to open
        int skipped = 0;       // chosen rows no longer paid on the day

        int Deleted() const { return rebill + installments; }
        int Changed() const { return Deleted() + reopened; }
        bool operator==(const Counts &other) const;
    };

    PaymentCorrection(const Desk &desk, const QString &placementId, const QDate &day);

    // What Apply would do with these rows now; writes nothing.
    Counts Plan(const QStringList &rowIds) const;
    // One transaction (the caller's, when one is open): takes the student's row,
    // reads the rows again and corrects those still paid.
    Counts Apply(const QStringList &rowIds);

private:
    enum class Fate { Rebill, Installment, Reopen };
    struct Row
    {
        QString id;
        Fate fate;
    };
    QVector<Row> PaidRows(const QStringList &rowIds) const;
    static Counts CountOf(const QVector<Row> &rows, int chosen);
    QString Reason() const;

    Desk desk_;
    QString placementId_;
    QDate day_;
};
