#pragma once

#include "OtherDesk.h"

#include <QObject>

class TestPayments : public QObject
{
    Q_OBJECT

private slots:
    void windowIsRegisteredByTag();

    // paying
    void oneOffPaysItsAmountLessTheDiscount();
    void monthSpreadsTheDiscountLargestFirst_data();
    void monthSpreadsTheDiscountLargestFirst();
    void monthIsTheBillsYear();
    void installmentsCloseTheBillExactly_data();
    void installmentsCloseTheBillExactly();
    void badInputIsRefusedAndLosesNothing_data();
    void badInputIsRefusedAndLosesNothing();
    void bayarPaysTheChosenBillAsItIsNow();
    void busyDatabaseLosesNothing();
    void studentIsFixedOnEnterNotWhileTyping();
    void failedReadLeavesTheWindowAsItWas();
    void totalsTooLargeAreErrorsNotWrappedFigures();
    void receiptIsOpenUntilSelesai();

    // cancelling
    void cancellingResetsTheBillAndKeepsARecord();
    void installmentCancellationRecomputesOnlyItsBill();
    void monthCancellationStaysOnItsReceipt();
    void answeringNoChangesNothing();

    // correcting a day's payments
    void correctionWindowStartsOnTodayAndNeedsAClickedRow();
    void correctionDeletesTheClickedStudentsPaymentsOfTheListedDay();
    void billsThatCannotBeBilledAgainAreSetBackToOpen_data();
    void billsThatCannotBeBilledAgainAreSetBackToOpen();
    void correctedInstallmentIsTakenOffItsBill();
    void rowsCancelledElsewhereAreSkipped_data();
    void rowsCancelledElsewhereAreSkipped();
    void failedCorrectionChangesNothing_data();
    void failedCorrectionChangesNothing();

    // the printed receipt
    void receiptTotalsEveryLine_data();
    void receiptTotalsEveryLine();
    void receiptFailureIsShown();

    // several desks
    void desksPayEachBillOnce();

    // a whole day on the demo school
    void aDayAtTheDeskAgreesEverywhere();

    // a lost connection and receipts left open
    void aDroppedConnectionComesBackForTheNextPayment_data();
    void aDroppedConnectionComesBackForTheNextPayment();
    void receiptsLeftWithoutLinesAreClosedWhenTheWindowOpens();
};

// A desk of the several-desks test, run as a process of its own: it pays, says
// "selesai" and prints what it counted.
int RunOtherDesk(int argc, char **argv);
