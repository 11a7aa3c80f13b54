/*
 * Declares the one QtTest class whose slots are defined across the report test files, such as
 * tst_emptylists.cpp and tst_exports.cpp, and run by main.cpp. Each slot ending in _data fills the
 * rows that QtTest feeds, one run per row, to the slot of the same name without the suffix. The
 * class has no initTestCase or cleanup slots, so each test builds its own world, as the shown
 * tests do.
 */
#pragma once

#include <QObject>

// Slots are grouped by the window or part of the report code they exercise. The group comments
// only sort them, and QtTest runs the slots in the order they are declared.
class TestReports : public QObject
{
    Q_OBJECT

private slots:
    // the student report window
    void lapSiswaListsActiveStudentsOrThoseWhoLeft_data();
    void lapSiswaListsActiveStudentsOrThoseWhoLeft();
    void lapSiswaPrintsTheChoicesShown();

    // the arrears report window
    void lapTunggakanFiltersTheOpenBills_data();
    void lapTunggakanFiltersTheOpenBills();
    void lapTunggakanLettersGoToEachStudent();
    void lapTunggakanPrintsWhatIsOwed();
    void lapTunggakanOwesNothingOnABillCreditedBeyondItsAmount();
    void lapTunggakanRefusesTotalsBeyond64Bits();
    void lapTunggakanShowsAFailedReadAndKeepsTheList_data();
    void lapTunggakanShowsAFailedReadAndKeepsTheList();

    // the payment report window
    void lapPembayaranFiltersThePayments_data();
    void lapPembayaranFiltersThePayments();
    void lapPembayaranReprintsTheClickedReceipt();
    void lapPembayaranPrintsNoReceiptWithoutLines();
    // Sits with the payment report, but its rows run both the payment and the arrears windows.
    void aClickOnAnEmptyListSaysSo_data();
    void aClickOnAnEmptyListSaysSo();
    void lapPembayaranShowsAFailedReadAndKeepsTheList_data();
    void lapPembayaranShowsAFailedReadAndKeepsTheList();

    // expressions and formats
    void expressions_data();
    void expressions();
    void badExpressions_data();
    void badExpressions();
    void arithmeticBeyond64BitsIsAnError_data();
    void arithmeticBeyond64BitsIsAnError();
    void textTemplates_data();
    void textTemplates();
    void displayFormats_data();
    void displayFormats();

    // layout of the templates
    void paymentListGroupsByDateWithHeadsAndSums();
    void stripesFollowTheRunningNumber();
    void longListNumbersItsPagesAndRepeatsHeads();
    void studentListCountsBoysAndGirls();
    void reminderLettersStartEachOnANewPage();
    void lettersNumberTheirPagesEachOnTheirOwn();
    void aStudentsBillsStayTogetherInTheLetter();
    void lettersRepeatTheirColumnHeadsOnAContinuedPage_data();
    void lettersRepeatTheirColumnHeadsOnAContinuedPage();
    void receiptListsEachBillWithTotals();
    void cardsFillTwoColumnsPerPage();
    // Paired with the xlsx and PDF checks in tst_exports.cpp, which prepare a report once and
    // export that one prepared result.
    void preparingTwiceGivesTheSamePages();
    void faultsInATemplateAreReported_data();
    void faultsInATemplateAreReported();
    void reportObjectsAreFoundIgnoringCase();
    void templateBesideTheDatabaseOverridesTheBuiltIn();
    void everyBuiltInTemplateReadsAndPrepares();
    void sumsBeyond64BitsAreReported();

    // texts and amounts that do not fit their boxes; bar codes; searchable PDF text
    void textsAndAmountsAreNeverCut_data();
    void textsAndAmountsAreNeverCut();
    void aTextBeyondTheFloorEndsInAnEllipsis();
    void barcodeBarsStayReadable_data();
    void barcodeBarsStayReadable();
    void cardBarcodeReadsBackAt300Dpi_data();
    void cardBarcodeReadsBackAt300Dpi();
    void pdfTextHasNoLigatures();
    void aCardWithoutABarcodeDoesNotStopTheClass();
    void aSummaryIsNeverAloneOnAPage();

    // export and preview
    void spreadsheetIsOneTableOfTheRecords();
    void spreadsheetTakesColumnHeadsFromThePageHeader();
    void pdfAndPrinterGetTheirPages();
    void paintedPageShowsStripesAndText();
    void previewNavigatesFindsAndExports();

    // printing and the preview's paper
    void printedPagesKeepTheirPaperAndSize_data();
    void printedPagesKeepTheirPaperAndSize();
    void printsThroughACupsQueueOnItsOwnPaper_data();
    void printsThroughACupsQueueOnItsOwnPaper();
    void printingToAMissingPrinterIsRefused();
    void pickedPaperFitsThePage();
    void previewZoomFitsThePaper_data();
    void previewZoomFitsThePaper();
    void pageKeysTurnPagesWhereverTheFocusIs();
    void previewPrintsOnThePaperLeftOrPicked();
};
