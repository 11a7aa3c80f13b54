#pragma once

#include <QObject>

// The screens as a user meets them: Qt's own texts in Indonesian, and work by keyboard.
class TestUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt's own texts, with the program's translation installed
    void windowsShowNoEnglish_data();
    void windowsShowNoEnglish();
    void questionsAnswerYaOrTidak_data();
    void questionsAnswerYaOrTidak();
    void fileDialogsShowNoEnglish_data();
    void fileDialogsShowNoEnglish();
    void contextMenusShowNoEnglish_data();
    void contextMenusShowNoEnglish();
    void printDialogsShowNoEnglish_data();
    void printDialogsShowNoEnglish();

    // keyboard
    void bankEntryByKeyboardAlone();
    void enterOnAButton_data();
    void enterOnAButton();
    void focusedButtonShowsAFrame_data();
    void focusedButtonShowsAFrame();
    void escapeInANumericEditClosesTheDialog_data();
    void escapeInANumericEditClosesTheDialog();
    void deleteWorksInANumericEdit();
    void escapeDoesNotEndTheSplash();
};
