#pragma once

#include "DataSet.h"

#include <QObject>
#include <QString>

// The active academic year, read in one place. Every window and the status bar
// ask it; the year window tells it when the active row changes, and it tells
// whoever listens (the main window's status bar), so no window reaches into another.
//
// A school year has two rows, GANJIL and GENAP, with the same TahunAjaran text.
// Placements belong to the active year when their year row carries the active
// row's text, whichever semester it is: a promotion places students on the GANJIL
// row, while other windows place them on the active row.
class ActiveYearLookup : public QObject
{
    Q_OBJECT

public:
    struct Year
    {
        QString id;
        QString tahunAjaran;
        QString semester;
        bool IsValid() const { return !id.isEmpty(); }
        bool operator==(const Year &other) const
        {
            return id == other.id && tahunAjaran == other.tahunAjaran && semester == other.semester;
        }
    };

    explicit ActiveYearLookup(QObject *parent = nullptr);
    void SetConnectionName(const QString &connectionName);

    // The active row now (an invalid year when there is none). Throws DatabaseError.
    Year Read();
    // Reads the active row again and tells the listeners (after the active row was set, changed or deleted).
    Year Refresh();

    // A condition on a placement's year column: the placement lies in the active year.
    static QString PlacementCondition(const QString &yearIdColumn);
    // A condition on a bill's BillingTahunAjaran column: the bill belongs to the active year.
    static QString BillCondition(const QString &billYearColumn);
    // Each school year's text once (not once per semester row), the active year first.
    static QString SchoolYearsActiveFirst();

signals:
    void Changed(const ActiveYearLookup::Year &year);

private:
    DataSet query_;
};
