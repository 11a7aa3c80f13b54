#pragma once

#include "Money.h"

#include "OtherDesk.h"

#include <QObject>
#include <QStringList>

class QWidget;
class TestWorld;

class TestBilling : public QObject
{
    Q_OBJECT

private slots:
    void windowIsRegisteredByTag();

    // bill generation
    void billingRunsEachKind_data();
    void billingRunsEachKind();
    void billingCountsAStudentOncePerYearWhateverThePlacement();
    void billingRefusesIncompleteOrders_data();
    void billingRefusesIncompleteOrders();
    void billingReadsTheAmountWhole();
    void billingFailureLeavesNoBillOfTheRun();
    void billingKindFieldsAndPicks();
    void billingTwoDesksBillEachStudentOnce();

    // bill viewer
    void viewerListsOneItemOfTheYear_data();
    void viewerListsOneItemOfTheYear();
    void viewerDeletesExactlyTheListedOpenBills();
    void viewerDeletionIsAllOrNothing();
    void viewerFailedReadKeepsTheList_data();
    void viewerFailedReadKeepsTheList();

    // bill search
    void searchListsStudentsWithOpenBills_data();
    void searchListsStudentsWithOpenBills();
    void searchHandsTheStudentNumberOn();
};

// Last year, this year (2026/2027) active in its GANJIL row, two classes and four
// payment items: SPP and DANA SPP monthly, SERAGAM occasional, GEDUNG in installments.
struct School
{
    QString lastYear;
    QString ganjil;
    QString genap;
    QString viiA;
    QString viiB;
    QString spp;
    QString danaSpp;
    QString seragam;
    QString gedung;
};
School MakeSchool(TestWorld &world);

// A student with a placement in the class and year; the placement's id.
QString AddStudentIn(TestWorld &world, const QString &noInduk, const QString &name, const QString &classId,
                     const QString &yearId);

// A bill as a run writes it, with what has been paid on it; its id.
struct BillRow
{
    QString item;
    QString placement;
    QString name;
    QString remark;
    QString year = QStringLiteral("2026/2027");
    QString status = QStringLiteral("BELUM LUNAS");
    Money paid = 0;
};
QString AddBillRow(TestWorld &world, const BillRow &bill);

// Every bill as "Noinduk NamaBilling KeteranganBilling amount count status date year", by student and name.
QStringList BillRows(TestWorld &world);

// The texts of one column of a grid of the window.
QStringList Listed(QWidget *window, const QString &grid, int column = 1);

// The second desk of a test, run as a process of its own: it opens the bill window
// on the database given, chooses SPP for JULI, says "siap", and on the next line of
// its input bills the students the first desk picked, then prints what it was shown.
int RunOtherDesk(int argc, char **argv);
