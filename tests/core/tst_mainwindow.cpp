/*
 * Tests the main window's login flow and how group rights show or hide menu items and command
 * buttons, using the real login dialog. WhenShown gives a handler for the next dialog of a type,
 * and each test sets it before the call that opens that modal dialog. world.dialogs records every
 * message box and answers questions from a queue, one answer per question. RegisterWindow replaces
 * the factory behind a rights tag, so a test can count the windows opened for that tag or make
 * opening fail. Each test builds its own TestWorld, so the groups, users and rights from one test
 * never carry into the next.
 */
#include "TestCore.h"

#include "ModalDriver.h"
#include "TestSupport.h"
#include "ULogin.h"
#include "UMain.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString KasirPassword = QStringLiteral("Kasir#2026");

// Logs in through the real login dialog; the answer to the dialog comes from act.
void LogIn(TFrmMain &window, const QString &user, const QString &password)
{
    WhenShown<TFrmLogin>([user, password](TFrmLogin *login) {
        login->ELogin->setText(user);
        login->EPassword->setText(password);
        login->BtnLogin->click();
    });
    window.Login1Click();
}

bool Usable(TFrmMain &window, const QString &name)
{
    // A name found among the menu items is judged only by whether it is visible; any other name
    // must be a command button that is enabled and not hidden.
    if (QAction *item = window.MenuItem(name))
        return item->isVisible();
    QAbstractButton *button = window.CommandButton(name);
    return button->isEnabled() && !button->isHidden();
}

// A window that closes itself as soon as it is shown, counting how often it was opened.
struct CountingWindow
{
    int opened = 0;
    int destroyed = 0;
    void Register(int tag)
    {
        // Each call to the factory counts one opening. The zero-delay reject closes the dialog
        // once its event loop runs, so the test is never blocked.
        RegisterWindow(tag, [this](QWidget *parent) {
            auto *dialog = new QDialog(parent);
            ++opened;
            // The destroyed count shows whether the main window deletes each dialog after it
            // closes.
            QObject::connect(dialog, &QObject::destroyed, [this] { ++destroyed; });
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return dialog;
        });
    }
};

}  // namespace

void TestCore::loggedOutStateLeavesOnlyTheLoginCommands()
{
    TestWorld world;
    TFrmMain window;
    window.ApplyLoggedOutMenu();
    QStringList visibleItems;
    for (QAction *item : window.MenuItems()) {
        if (item->isVisible())
            visibleItems.append(item->objectName());
    }
    QCOMPARE(visibleItems, (QStringList{"File1", "Login1", "Exit1"}));
    QStringList enabledButtons;
    for (QAbstractButton *button : window.CommandButtons()) {
        if (button->isEnabled())
            enabledButtons.append(button->objectName());
    }
    QCOMPARE(enabledButtons,
             (QStringList{"SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton1", "SpeedButton16"}));
    // The totals of 32 menu items and 17 buttons fix the size of the command set, so a control
    // that is added or lost makes this check fail.
    QCOMPARE(window.MenuItems().size(), 32);
    QCOMPARE(window.CommandButtons().size(), 17);
    // The tab caption is compared with its padding spaces, so the spaces must match exactly.
    QCOMPARE(window.MenuBar->tabText(window.MenuBar->currentIndex()), QStringLiteral("       Utilitas         "));
    // SpeedButton17 is hidden even in the logged-out state.
    QVERIFY(window.CommandButton(QStringLiteral("SpeedButton17"))->isHidden());
}

void TestCore::rightsDecideMenusAndButtons_data()
{
    QTest::addColumn<QList<int>>("denied");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("usable");
    const QList<int> noFile{1};
    QTest::newRow("File off hides the File menu") << noFile << "File1" << false;
    QTest::newRow("File off disables the Login button") << noFile << "SpeedButton2" << false;
    QTest::newRow("File off keeps About") << noFile << "SpeedButton3" << true;
    QTest::newRow("File off keeps the manual") << noFile << "SpeedButton4" << true;
    QTest::newRow("File off keeps the connection") << noFile << "SpeedButton1" << true;
    QTest::newRow("File off keeps the product sheet") << noFile << "SpeedButton16" << true;
    // Denying tag 6 hides the Laporan menu, but SpeedButton13 stays usable because another right,
    // Laporan Siswa, still allows it.
    const QList<int> noReports{6};
    QTest::newRow("Laporan off hides its menu") << noReports << "Laporan1" << false;
    QTest::newRow("Laporan off, Laporan Siswa on: button usable") << noReports << "SpeedButton13" << true;
    // SpeedButton15 and SpeedButton17 share tag 63, but only the first follows the right; the
    // second stays off either way.
    QTest::newRow("first Tag-63 button follows the right") << QList<int>{} << "SpeedButton15" << true;
    QTest::newRow("second Tag-63 button stays off") << QList<int>{} << "SpeedButton17" << false;
    QTest::newRow("denied 63 disables the first") << QList<int>{63} << "SpeedButton15" << false;
    QTest::newRow("one right governs menu item") << QList<int>{42} << "DataKelas1" << false;
    QTest::newRow("and the button of the same Tag") << QList<int>{42} << "SpeedButton6" << false;
    QTest::newRow("other items stay") << QList<int>{42} << "InputDataSiswa1" << true;
}

void TestCore::rightsDecideMenusAndButtons()
{
    QFETCH(QList<int>, denied);
    QFETCH(QString, control);
    QFETCH(bool, usable);
    TestWorld world;
    // denied lists the rights tags withheld from the group. Each data row gets a new world, a new
    // group and a new user.
    world.AddGroup(QStringLiteral("Kasir"), denied);
    world.AddUser(QStringLiteral("kasir"), KasirPassword, QStringLiteral("Kasir Satu"), QStringLiteral("Kasir"));
    TFrmMain window;
    LogIn(window, QStringLiteral("kasir"), KasirPassword);
    QVERIFY(world.Dm().LoggedIn);
    QCOMPARE(Usable(window, control), usable);
}

void TestCore::loginIsRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "kasir"
                                    << "salah";
    // The password is compared case-sensitively, so the lower-case form is refused.
    QTest::newRow("password in other letter case") << "kasir" << KasirPassword.toLower();
    QTest::newRow("unknown user") << "tamu" << KasirPassword;
    QTest::newRow("group without rights rows") << "tanpahak" << KasirPassword;
    QTest::newRow("SQL in the name") << "kasir' OR '1'='1"
                                     << "x";
}

void TestCore::loginIsRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"));
    world.AddUser(QStringLiteral("kasir"), KasirPassword, QStringLiteral("Kasir Satu"), QStringLiteral("Kasir"));
    // The Kosong group is inserted with an empty rights text, and a user in a group with no rights
    // rows cannot log in.
    world.Exec("INSERT INTO tblgroup VALUES ('Kosong', '')");
    world.AddUser(QStringLiteral("tanpahak"), KasirPassword, QStringLiteral("Tanpa Hak"), QStringLiteral("Kosong"));
    TFrmMain window;
    LogIn(window, user, password);
    // Every refusal gives the same warning text, whichever part of the login was wrong.
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("User/Password salah !"));
    QCOMPARE(world.dialogs.shown.last().kind, QStringLiteral("warning"));
    QVERIFY(!world.Dm().LoggedIn);
    QVERIFY(!Usable(window, QStringLiteral("Akuntansi1")));
    QVERIFY(Usable(window, QStringLiteral("Login1")));
    QCOMPARE(window.MenuItem(QStringLiteral("Login1"))->text(), QStringLiteral("Login"));
}

void TestCore::loginShowsTheUserAndLogoutRestartsIt()
{
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"));
    world.AddUser(QStringLiteral("kasir"), KasirPassword, QStringLiteral("Kasir Satu"), QStringLiteral("Kasir"));
    TFrmMain window;
    // The user name matches in any case: "KASIR" logs in, and the status bar shows the stored
    // name.
    LogIn(window, QStringLiteral("KASIR"), KasirPassword);
    QVERIFY(world.Dm().LoggedIn);
    QCOMPARE(world.Dm().LoginFullName, QStringLiteral("Kasir Satu"));
    QCOMPARE(window.StatusPanel(2)->text(), QStringLiteral("  User Aktif  : kasir/Kasir Satu"));
    QCOMPARE(window.StatusPanel(3)->text(), QStringLiteral("  GROUP Aktif  : Kasir"));
    QCOMPARE(window.MenuItem(QStringLiteral("Login1"))->text(), QStringLiteral("Logout"));
    QCOMPARE(window.CommandButton(QStringLiteral("SpeedButton2"))->text(), QStringLiteral("Logout"));
    QVERIFY(Usable(window, QStringLiteral("Hutang1")));

    // Logging out passes through the logged-out state; closing the dialog stays there.
    WhenShown<TFrmLogin>([](TFrmLogin *login) { login->reject(); });
    // Pressing Logout opens the login dialog again. Rejecting that dialog leaves the window logged
    // out, with both user panels empty.
    window.CommandButton(QStringLiteral("SpeedButton2"))->click();
    QCOMPARE(window.MenuItem(QStringLiteral("Login1"))->text(), QStringLiteral("Login"));
    QVERIFY(!Usable(window, QStringLiteral("Hutang1")));
    QVERIFY(window.StatusPanel(2)->text().isEmpty());
    QVERIFY(window.StatusPanel(3)->text().isEmpty());
}

void TestCore::batalInTheLoginEndsTheProgram()
{
    TestWorld world;
    TFrmMain window;
    int quits = 0;
    // QuitApplication is swapped for a counter so the test process keeps running.
    window.QuitApplication = [&quits] { ++quits; };
    LogIn(window, TestAdminUser, TestAdminPassword);
    QVERIFY(world.Dm().LoggedIn);

    WhenShown<TFrmLogin>([](TFrmLogin *login) { login->close(); });
    // Closing the dialog with close() does not quit; only the Batal button calls QuitApplication.
    window.Login1Click();
    QCOMPARE(quits, 0);

    WhenShown<TFrmLogin>([](TFrmLogin *login) { login->BtnBatal->click(); });
    window.Login1Click();
    QCOMPARE(quits, 1);
}

void TestCore::deniedCommandsOpenNoWindow()
{
    TestWorld world;
    CountingWindow kelas;
    kelas.Register(42);
    world.AddGroup(QStringLiteral("Kasir"), {42});
    world.AddUser(QStringLiteral("kasir"), KasirPassword, QStringLiteral("Kasir Satu"), QStringLiteral("Kasir"));
    TFrmMain window;

    window.MenuItem(QStringLiteral("DataKelas1"))->trigger();
    window.CommandButton(QStringLiteral("SpeedButton6"))->click();
    // Before login, neither the menu item nor the button opens the tag-42 window.
    QCOMPARE(kelas.opened, 0);

    LogIn(window, QStringLiteral("kasir"), KasirPassword);
    window.MenuItem(QStringLiteral("DataKelas1"))->trigger();
    window.CommandButton(QStringLiteral("SpeedButton6"))->click();
    // The kasir group is denied tag 42, so both routes stay shut.
    QCOMPARE(kelas.opened, 0);

    LogIn(window, TestAdminUser, TestAdminPassword);
    window.MenuItem(QStringLiteral("DataKelas1"))->trigger();
    window.CommandButton(QStringLiteral("SpeedButton6"))->click();
    // As admin, the menu item and the button each open the window once, and each dialog is
    // destroyed after it closes.
    QCOMPARE(kelas.opened, 2);
    QCOMPARE(kelas.destroyed, 2);
}

void TestCore::windowErrorsReachTheErrorBox()
{
    TestWorld world;
    // The factory throws instead of returning a window. The main window must turn that into an
    // error box with the exception's text and stay enabled.
    RegisterWindow(45, [](QWidget *) -> QDialog * { throw DatabaseError(QStringLiteral("no such table: tblmutasi")); });
    TFrmMain window;
    LogIn(window, TestAdminUser, TestAdminPassword);
    window.MenuItem(QStringLiteral("MutasiSiswa1"))->trigger();
    QCOMPARE(world.dialogs.shown.last().kind, QStringLiteral("error"));
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("no such table: tblmutasi"));
    QVERIFY(window.isEnabled());
}

void TestCore::closingAndExitAskFirst()
{
    TestWorld world;
    TFrmMain window;
    int quits = 0;
    window.QuitApplication = [&quits] { ++quits; };
    window.show();
    world.dialogs.answers.enqueue(false);
    window.close();
    // Answering no to the close question keeps the window visible.
    QVERIFY(window.isVisible());
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Apakah Anda Akan Keluar dari program?"));

    world.dialogs.answers.enqueue(false);
    window.Exit1Click();
    QCOMPARE(quits, 0);
    world.dialogs.answers.enqueue(true);
    // Exit1Click asks the same question. Only a yes calls QuitApplication.
    window.Exit1Click();
    QCOMPARE(quits, 1);

    world.dialogs.answers.enqueue(true);
    window.close();
    QVERIFY(!window.isVisible());
}

void TestCore::documentsThatDoNotOpenAreReported()
{
    TestWorld world;
    TFrmMain window;
    world.dialogs.documentOpens = false;
    // With documentOpens false, every open fails, and both the manual and the product sheet report
    // the not-found text.
    window.ManualProgram1Click();
    window.SpeedButton16Click();
    QCOMPARE(world.dialogs.Texts(), (QStringList{"Dokumen tidak ditemukan!", "Dokumen tidak ditemukan!"}));
    // The manual is looked for beside the executable, while the product sheet is looked for in the
    // current directory.
    QCOMPARE(world.dialogs.openedDocuments.at(0),
             QCoreApplication::applicationDirPath() + QStringLiteral("/Dorvana.pdf"));
    QCOMPARE(world.dialogs.openedDocuments.at(1), QDir::current().filePath(QStringLiteral("Produk.pdf")));

    world.dialogs.shown.clear();
    world.dialogs.documentOpens = true;
    window.ManualProgram1Click();
    // When the document opens, no message is shown.
    QVERIFY(world.dialogs.shown.isEmpty());
}

void TestCore::clockPanelShowsDayAndTime()
{
    TestWorld world;
    TFrmMain window;
    window.Timer1Timer();
    // The panel shows leading spaces, the day name, the day-month-year date, two spaces and the
    // time, all read from the test clock.
    QCOMPARE(window.StatusPanel(0)->text(), QStringLiteral("     Sabtu, 12-12-2026  09:30:00"));
    world.clock.SleepMs(1000);
    window.Timer1Timer();
    // SleepMs moves the test clock forward, so one timer tick later the panel shows one second
    // more.
    QCOMPARE(window.StatusPanel(0)->text(), QStringLiteral("     Sabtu, 12-12-2026  09:30:01"));
    QCOMPARE(window.Timer1->interval(), 1000);
}
