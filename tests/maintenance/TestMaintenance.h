/*
 * Declares the maintenance test slots that QtTest runs: the printer-test window, then backup and
 * restore of the database. The backup and restore slots cover refusals, concurrent writers,
 * checksums, the copies kept before a restore, removal of leftovers and file permissions. Each
 * _data slot supplies rows to the slot of the same name without the suffix.
 */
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
    // Runs a writer thread against the live database while the backup is taken.
    void backupWhileAnotherDeskWritesIsConsistent();
    void restoreRefusesWhatItCannotUse_data();
    void restoreRefusesWhatItCannotUse();
    void restoreConnectsTheProgramToTheRestoredData();
    void restoreWaitsForAnotherDeskToLetGo();
    void backupAndRestoreRoundTripTheDemoDatabase();
    void secondRestoreIsRefusedWhileAnotherProgramHoldsTheDatabase();
    void restoreRefusesABackupWithOneByteChanged_data();
    void restoreRefusesABackupWithOneByteChanged();
    void restoreOfABackupWithoutChecksumAsksFirst_data();
    void restoreOfABackupWithoutChecksumAsksFirst();
    void restoreEndsWithALoginAgainstTheRestoredUsers();
    void restoreWindowListsAndDeletesSafetyCopies();
    void leftOversBesideTheDatabaseAreRemovedAtStart();
    void privateFilesAreReadableByTheirOwnerOnly();
};
