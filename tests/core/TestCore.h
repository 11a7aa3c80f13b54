#pragma once

#include "DatabaseError.h"

#include <QObject>

Q_DECLARE_METATYPE(DatabaseError::Kind)

class TestCore : public QObject
{
    Q_OBJECT

private slots:
    // schema
    void viewsHaveTheirColumnsInOrder_data();
    void viewsHaveTheirColumnsInOrder();
    void uniqueIndexesRefuseDuplicates_data();
    void uniqueIndexesRefuseDuplicates();
    void relationshipsRefuseOrphansAndDeletesInUse_data();
    void relationshipsRefuseOrphansAndDeletesInUse();
    void columnsHaveTheirDefaults();
    void initialContentHasAdministratorWithEveryRight();
    void textComparisonsIgnoreLetterCase();
    void creatingOverAnExistingFileIsRefused();
    void olderDatabaseIsUpgradedWhenOpened();

    // connection
    void connectRefusesWhatIsNotOurDatabase_data();
    void connectRefusesWhatIsNotOurDatabase();
    void connectOpensOurDatabaseAndClosesTheOldOne();
    void startupPathFollowsMainIni();
    void connectRefusesServersThatCannotServe_data();
    void connectRefusesServersThatCannotServe();
    void connectTakesThePasswordFromThePasswordFile();

    // money helpers
    void parseMoney_data();
    void parseMoney();
    void moneyArithmeticRefusesToWrap();
    void formatMoney_data();
    void formatMoney();
    void numberToWords_data();
    void numberToWords();

    // data sets and grids
    void dataSetBindsParametersByName();
    void dataSetWalksRecordsLikeACursor();
    void dataSetReportsErrors();
    void transactionGuardRollsBackUnlessCommitted();
    void drawgridNumbersAndColours_data();
    void drawgridNumbersAndColours();
    void gridAndDataSetKeepTheSameRow();
    void gridShowsAktifCaptions();

    // entry control
    void apEditKeyRules_data();
    void apEditKeyRules();
    void apEditShiftEnterMovesBack();
    void apEditRestoresColoursOnExit();

    // start-up
    void splashGaugeTicks();
    void idsAreUniqueInATightLoop();
    void koneksiWindowConnectsAndRemembersThePath();
    void koneksiWindowConnectsToAServer();
    void koneksiWindowTellsAFailedSave();
    void koneksiWindowTellsWhyItFailed();
    void mainWindowReportsAFailedConnection();

    // main window, login and rights
    void loggedOutStateLeavesOnlyTheLoginCommands();
    void rightsDecideMenusAndButtons_data();
    void rightsDecideMenusAndButtons();
    void loginIsRefused_data();
    void loginIsRefused();
    void loginShowsTheUserAndLogoutRestartsIt();
    void batalInTheLoginEndsTheProgram();
    void deniedCommandsOpenNoWindow();
    void windowErrorsReachTheErrorBox();
    void closingAndExitAskFirst();
    void documentsThatDoNotOpenAreReported();
    void clockPanelShowsDayAndTime();

    // users and groups
    void newGroupGetsEveryMenuRow();
    void duplicateGroupWritesNothing();
    void renamedGroupKeepsItsRightsAndUsers();
    void administratorGroupCannotBeChanged();
    void rightsListShowsAndSavesTheStoredRights();
    void userWindowAddsChangesAndDeletes();
    void userWindowRefusesBadInput_data();
    void userWindowRefusesBadInput();
    void userWindowDeletesOnlyWhenAllowed();
    void theLastUserManagerStays();
    void rightsAreListedInMenuOrderAndSavedToTheirGroup();

    // failures: transactions, partial reads, the log, the active year, lists without photos
    void nestedTransactionsCommitOnceAndFailWhole();
    void aReadThatFailsPartWayIsAnError();
    void logHoldsCaughtFailuresAndNoSecret();
    void activeYearTakesBothSemestersOfItsText();
    void listsLeaveThePhotosBehind();
    void keysStayUniqueAcrossDesks();

    // causes of database failures, told in the program's words
    void databaseCausesAreToldInTheProgramsWords_data();
    void databaseCausesAreToldInTheProgramsWords();
    void driverCodesAreClassified_data();
    void driverCodesAreClassified();
};
