#pragma once

#include <QObject>

class TestMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // printer test
    void testPrintWindowShowsItsAdvice();
    void testPrintShowsTheSamplePageEachTime();
    void testPrintSwallowsAFaultyTemplate();
    void testPrintOpensFromTheMenuTag();

    // backup and restore
    void backupWindowsShowTheirControlsAndOpenFromTheirTags();
    void backupProposesATimedNameAndACancelKeepsTheField();
    void backupRefusesWhatItCannotWrite_data();
    void backupRefusesWhatItCannotWrite();
    void backupWhileAnotherDeskWritesIsConsistent();
    void restoreRefusesWhatItCannotUse_data();
    void restoreRefusesWhatItCannotUse();
    void restoreConnectsTheProgramToTheRestoredData();
    void restoreWaitsForAnotherDeskToLetGo();
    void backupAndRestoreRoundTripTheDemoDatabase();
};
