/*
 * Declares the master-data test suite as private Qt Test slots, grouped by window: academic years,
 * classes, banks, payment types, school identity, students, student import, and failures shared by
 * the windows that write. Qt Test runs the slots in declaration order. A slot whose name ends in
 * _data supplies rows, and the slot with the same name minus that suffix runs once for each row.
 */
#pragma once

#include <QObject>

// Q_OBJECT lets moc expose the private slots, so the test runner finds and calls them at run time
// rather than through direct calls.
class TestMasterData : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with its test by name, so renaming either one alone leaves the test
    // without rows.
    void windowsAreRegisteredByTag_data();
    void windowsAreRegisteredByTag();

    // academic years
    void periodeAddChangeDelete();
    void periodeRefusals_data();
    void periodeRefusals();
    void periodeSetAktifLeavesOneActiveRow();
    void periodeArrowKeysFillTheFields();

    // classes
    void kelasAddChangeDelete();
    void kelasRefusals_data();
    void kelasRefusals();
    void kelasEnterMovesTheFocus();
    void viewModeFieldsStayLegible();

    // banks
    void bankAddChangeDelete();
    void bankRefusals_data();
    void bankRefusals();
    void bankEnterMovesThroughTheButtons();
    void bankNamedByPaymentsKeepsItsName();

    // payment types
    void jenisAddChangeDelete();
    void jenisRefusals_data();
    void jenisRefusals();
    void jenisItemKeepsToItsColumn();

    // school identity
    void identitasShowsTheFirstSchoolByName();
    void identitasSavesTheShownRowOrTheFirstOne();
    void identitasRequiresFiveFields_data();
    void identitasRequiresFiveFields();
    void identitasLogoLimitAndForm_data();
    void identitasLogoLimitAndForm();
    void identitasLogoWithTransparencyOrNoPicture();
    void identitasStoredLogos_data();
    void identitasStoredLogos();
    void identitasBatalShowsTheStoredRecord();

    // students
    void siswaListsTheActiveYearsStudents();
    void siswaStartRefusals_data();
    void siswaStartRefusals();
    void siswaShowsTheClickedStudent();
    void siswaAddsWithItsPlacement();
    void siswaSaveRefusals_data();
    void siswaSaveRefusals();
    void siswaNewStudentIsOneTransaction();
    void siswaEditKeepsKeyAndPlacement();
    void siswaPhotoChoices_data();
    void siswaPhotoChoices();
    void siswaDelete_data();
    void siswaDelete();
    void siswaCloseGuard();
    void siswaCardsPrintTheShownStudent();
    void siswaEnterFollowsTheEntryOrder();

    // student import
    void importEachFormatImportsTheSameStudents_data();
    void importEachFormatImportsTheSameStudents();
    void importReadsTheSheetAsItShows_data();
    void importReadsTheSheetAsItShows();
    void importStoresWhatAnotherWriterSaved();
    void importReadsDatesOfBothSystems_data();
    void importReadsDatesOfBothSystems();
    void importRefusesASheetWithoutTheRequiredColumns();
    void importFailureLeavesNothingImported_data();
    void importFailureLeavesNothingImported();
    void importSavesTheSkippedRows();
    void importUnreadableFileKeepsTheSheetList_data();
    void importUnreadableFileKeepsTheSheetList();
    void importTemplateReadsBack();
    void importStartRefusals_data();
    void importStartRefusals();

    // failures every window that writes tells apart
    void busyDatabaseIsToldAndNothingWritten_data();
    void busyDatabaseIsToldAndNothingWritten();
    void otherFailuresShowTheirReason();
    void failedWritesKeepGridAndCountInStep();
};
