#pragma once

#include "ActiveYear.h"

#include <QMainWindow>

#include <functional>

class QAbstractButton;
class QAction;
class QLabel;
class QTabWidget;
class QTimer;

// The main window: the menu, the command bar and the status bar. Every other
// window is opened from here, and the user's group decides which commands work.
class TFrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFrmMain(QWidget *parent = nullptr);

    QTabWidget *MenuBar;
    QTimer *Timer1;

    // The menu items (top-level menus first, then their items) and the command
    // buttons, each in order of creation; every one carries its right number as "Tag".
    const QList<QAction *> &MenuItems() const { return menuItems_; }
    const QList<QAbstractButton *> &CommandButtons() const { return buttons_; }
    QAction *MenuItem(const QString &name) const;
    QAbstractButton *CommandButton(const QString &name) const;
    QLabel *StatusPanel(int index) const { return panels_.at(index); }

    void FormShow();
    void ApplyLoggedOutMenu();
    void ApplyMenuRights();
    void ShowActiveYear();
    void ActiveYearChanged(const ActiveYearLookup::Year &year);
    void Login1Click();
    void Exit1Click();
    void ManualProgram1Click();
    void SpeedButton16Click();
    void Timer1Timer();
    // Runs what the menu item with this Tag does.
    void RunCommand(int tag);

    // Ends the program; tests replace it.
    std::function<void()> QuitApplication;

private slots:
    // Logs out now; the login follows once the window that asked for it has closed.
    void LogOut();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildMenu();
    void BuildCommandBar();
    void BuildStatusBar();
    void CenterImage();
    void SetLoginCaptions(const QString &caption);
    void MenuItemTriggered(QAction *item);
    void OpenWindow(int tag);
    void OpenDocument(const QString &path);

    QLabel *Image1;
    QList<QAction *> menuItems_;
    QList<QAbstractButton *> buttons_;
    QList<QLabel *> panels_;
    bool shown_ = false;
    bool loginAgain_ = false;
};

// The main window while the program runs (null before it exists).
extern TFrmMain *FrmMain;
