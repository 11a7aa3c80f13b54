#pragma once

#include <QObject>

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    // expressions and formats
    void expressions_data();
    void expressions();
    void badExpressions_data();
    void badExpressions();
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
    void receiptListsEachBillWithTotals();
    void cardsFillTwoColumnsPerPage();
    void preparingTwiceGivesTheSamePages();
    void faultsInATemplateAreReported_data();
    void faultsInATemplateAreReported();
    void reportObjectsAreFoundIgnoringCase();
    void templateBesideTheDatabaseOverridesTheBuiltIn();
    void everyBuiltInTemplateReadsAndPrepares();

    // export and preview
    void spreadsheetKeepsTextsAndNumbers();
    void pdfAndPrinterGetTheirPages();
    void paintedPageShowsStripesAndText();
    void previewNavigatesFindsAndExports();
};
