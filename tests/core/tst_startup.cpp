/*
 * Tests the startup path: the splash gauge, id generation, the database connection window and the
 * main window's first show. Window tests drive widgets through their public members and button
 * clicks. TestWorld's dialogs member records each message shown and answers file requests from its
 * files queue. Tests that touch main.ini remove ConfigFilePath first and last, so a saved path
 * never carries into the next test. Clock::Install swaps the time source globally and is set back
 * to nullptr before any comparison runs.
 */
#include "TestCore.h"

#include "DatabaseLocation.h"
#include "Frm_KoneksiDB.h"
#include "Ids.h"
#include "ModalDriver.h"
#include "ULogin.h"
#include "Schema.h"
#include "TestSupport.h"
#include "UMain.h"
#include "USplash.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

void TestCore::splashGaugeTicks()
{
    TFrmSplash splash;
    QCOMPARE(splash.size(), QSize(599, 270));
    QCOMPARE(splash.ggLoading->size(), QSize(135, 20));
    QCOMPARE(splash.Timer->interval(), 100);
    splash.Timer->stop();
    QSignalSpy accepted(&splash, &QDialog::accepted);

    // The list starts with the initial value, so the expected sequence begins at 0.
    QList<int> values{splash.ggLoading->value()};
    QList<int> intervals;
    // The timer is stopped and TimerTimer called by hand, so ticks are counted without waiting.
    // The cap of 60 ends the loop if the gauge stalls.
    for (int tick = 0; tick < 60 && splash.ggLoading->value() < 100; ++tick) {
        splash.TimerTimer();
        values.append(splash.ggLoading->value());
        intervals.append(splash.Timer->interval());
    }
    // The expected gauge climbs in steps of 3 from 0 to 72, then by 1 up to 100. That is 24 ticks
    // leaving a 150 ms interval, then 28 leaving 80 ms, with the first 80 at index 24.
    QList<int> expected;
    for (int p = 0; p <= 72; p += 3)
        expected.append(p);
    for (int p = 73; p <= 100; ++p)
        expected.append(p);
    QCOMPARE(values, expected);
    QCOMPARE(intervals.count(150), 24);
    QCOMPARE(intervals.count(80), 28);
    QCOMPARE(intervals.indexOf(80), 24);
    QCOMPARE(accepted.count(), 0);

    // A tick with the gauge already at 100 stops the timer and accepts the dialog exactly once.
    splash.Timer->start();
    splash.TimerTimer();
    QVERIFY(!splash.Timer->isActive());
    QCOMPARE(accepted.count(), 1);
}

void TestCore::idsAreUniqueInATightLoop()
{
    QSet<QString> ids;
    // Each id is 17 characters, and 300 calls in a row give no repeat.
    for (int i = 0; i < 300; ++i) {
        const QString id = Ids::NewId();
        QCOMPARE(id.size(), 17);
        ids.insert(id);
    }
    QCOMPARE(ids.size(), 300);

    // A clock that stands still: each id takes the next millisecond, running ahead of
    // the clock by at most a second before it waits for the clock.
    const QDateTime start(QDate(2030, 3, 5), QTime(14, 7, 9, 45));
    FixedClock clock(start);
    // Install is global, which is why the clock is removed before the comparisons: a failed
    // comparison returns early and would otherwise leave it installed.
    Clock::Install(&clock);
    const QString first = Ids::NewId();
    const QString second = Ids::NewId();
    QString last;
    for (int i = 0; i < 1500; ++i)
        last = Ids::NewId();
    const QDateTime clockAfter = clock.Now();
    Clock::Install(nullptr);
    // An id is the time formatted as yyyyMMddhhmmsszzz. The second call on the unchanged clock
    // takes the next millisecond.
    QCOMPARE(first, QStringLiteral("20300305140709045"));
    QCOMPARE(second, QStringLiteral("20300305140709046"));
    // After 1502 ids the last one is 1501 ms past the start. The clock itself has moved forward,
    // yet it lags the ids by no more than a second.
    QCOMPARE(last, start.addMSecs(1501).toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    QVERIFY(clockAfter.msecsTo(start.addMSecs(1501)) <= 1000);
    QVERIFY(clockAfter > start);
}

void TestCore::koneksiWindowConnectsAndRemembersThePath()
{
    TestWorld world;
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("sekolah.db"));
    // A separate database file gives the window a path other than the world's own.
    Schema::CreateDatabase(other, {"kasir", "x", "Kasir"});
    QFile::remove(ConfigFilePath());

    TFrmKoneksiDB window;
    window.show();
    QVERIFY(window.ELokasi->text().isEmpty());
    // The queued path answers the browse dialog, and lastFolder shows the dialog opened in the
    // application folder.
    world.dialogs.files.enqueue(other);
    window.BtnCariLokasi->click();
    QCOMPARE(window.ELokasi->text(), other);
    QCOMPARE(world.dialogs.lastFolder, QCoreApplication::applicationDirPath());

    window.BtnConnect->click();
    QVERIFY(world.Dm().Connected());
    QCOMPARE(CurrentDatabasePath, other);
    QCOMPARE(world.dialogs.LastText(),
             QStringLiteral("Koneksi database berhasil !, TUTUP Aplikasi dan JALANKAN KEMBALI! "));
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The path is saved under Database/Path in main.ini, and StartupDatabasePath reads the same
    // path back.
    QCOMPARE(QSettings(ConfigFilePath(), QSettings::IniFormat).value("Database/Path").toString(), other);
    QCOMPARE(StartupDatabasePath(), other);
    QFile::remove(ConfigFilePath());
}

// A server named in the window's fields is connected and remembered by its parts.
void TestCore::koneksiWindowConnectsToAServer()
{
    if (!TestWorld::OnServer())
        QSKIP("the tests run on SQLite");
    TestWorld world;
    QFile::remove(ConfigFilePath());
    DatabaseLocation::Server server;
    // The world's server location is split into parts and typed into the fields. The saved
    // configuration must rebuild the same location, with the QPSQL driver.
    DatabaseLocation::ParseServer(world.DatabasePath(), &server);
    TFrmKoneksiDB window;
    window.show();
    window.RBServer->setChecked(true);
    // Choosing the server disables the file group.
    QVERIFY(!window.GBFile->isEnabled());
    window.EHost->setText(server.host);
    window.EPort->setText(QString::number(server.port));
    window.ENamaDatabase->setText(server.name);
    window.EUser->setText(server.user);
    window.BtnConnect->click();
    QCOMPARE(world.dialogs.LastText(),
             QStringLiteral("Koneksi database berhasil !, TUTUP Aplikasi dan JALANKAN KEMBALI! "));
    QVERIFY(world.Dm().Connected());
    QCOMPARE(StartupDatabasePath(), world.DatabasePath());
    QCOMPARE(QSettings(ConfigFilePath(), QSettings::IniFormat).value("Database/Driver").toString(),
             QStringLiteral("QPSQL"));
    QFile::remove(ConfigFilePath());
}

// A main.ini that cannot be written is told, not passed over with "berhasil".
void TestCore::koneksiWindowTellsAFailedSave()
{
    TestWorld world;
    QFile::remove(ConfigFilePath());
    // A folder created at the config file's path makes the save fail while the connection itself
    // succeeds.
    QVERIFY(QDir().mkpath(ConfigFilePath()));
    TFrmKoneksiDB window;
    window.show();
    window.ELokasi->setText(world.DatabasePath());
    if (TestWorld::OnServer()) {
        DatabaseLocation::Server server;
        DatabaseLocation::ParseServer(world.DatabasePath(), &server);
        window.RBServer->setChecked(true);
        window.EHost->setText(server.host);
        window.EPort->setText(QString::number(server.port));
        window.ENamaDatabase->setText(server.name);
        window.EUser->setText(server.user);
    }
    window.BtnConnect->click();
    // The folder is removed first so that the next save can write the file.
    QDir().rmdir(ConfigFilePath());
    // Qt keeps the unsaved values of a settings file in memory; a good save and a removal leave none.
    QVERIFY(SaveConfiguredDatabasePath(QString()));
    QFile::remove(ConfigFilePath());
    // Exactly one dialog appears, a warning about the failed save, in place of the success text.
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("warning"));
    QVERIFY(world.dialogs.LastText().contains(QStringLiteral("tidak bisa disimpan")));
    QVERIFY(world.Dm().Connected());
}

void TestCore::koneksiWindowTellsWhyItFailed()
{
    TestWorld world;
    QFile::remove(ConfigFilePath());
    TFrmKoneksiDB window;
    window.show();
    window.ELokasi->setText(world.FolderPath() + QStringLiteral("/tidak-ada.db"));
    window.BtnConnect->click();
    // The failure text carries the path and the reason. The window stays open with the path kept,
    // and nothing is saved.
    QCOMPARE(world.dialogs.Texts(),
             QStringList{QStringLiteral("Koneksi database GAGAL ATUR Koneksi database\n\n") + world.FolderPath()
                         + QStringLiteral("/tidak-ada.db\nFile database tidak ditemukan.")});
    QVERIFY(window.isVisible());
    QCOMPARE(window.ELokasi->text(), world.FolderPath() + QStringLiteral("/tidak-ada.db"));
    QVERIFY(!world.Dm().Connected());
    QVERIFY(!QFile::exists(ConfigFilePath()));

    window.BtnClose->click();
    QVERIFY(!window.isVisible());
}

void TestCore::mainWindowReportsAFailedConnection()
{
    TestWorld world;
    QFile::remove(ConfigFilePath());
    const QString previous = QDir::currentPath();
    // The main window looks for its default database under the working folder, so the test moves
    // into the world's folder.
    QDir::setCurrent(world.FolderPath());
    TFrmMain window;
    window.FormShow();
    const QString missingDemo = QDir(world.FolderPath()).filePath(QStringLiteral("Database/DEMODorvana.db"));
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Koneksi database GAGAL ATUR Koneksi database\n\n") + missingDemo
                                           + QStringLiteral("\nFile database tidak ditemukan."));
    QVERIFY(!world.Dm().Connected());

    // Started in a folder that holds Database/DEMODorvana.db, it connects and shows the active year.
    world.dialogs.shown.clear();
    QDir(world.FolderPath()).mkdir(QStringLiteral("Database"));
    const QString demo = world.FolderPath() + QStringLiteral("/Database/DEMODorvana.db");
    Schema::CreateDatabase(demo, {"admin", "x", "Admin"});
    QVERIFY(world.Dm().ConnectDatabase(demo));
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    TFrmMain second;
    bool loginShown = false;
    // The login dialog is rejected as soon as it appears, so FormShow can finish without user
    // input.
    WhenShown<TFrmLogin>([&loginShown](TFrmLogin *login) {
        loginShown = true;
        login->reject();
    });
    second.FormShow();
    QVERIFY(loginShown);
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(CurrentDatabasePath, demo);
    QCOMPARE(second.StatusPanel(1)->text(), QStringLiteral("Tahun Ajaran aktif :  2026/2027"));

    // main.ini naming a file that is gone (an unmounted share): the failure with that path, and the demo stays shut.
    const QString share = world.FolderPath() + QStringLiteral("/share/sekolah.db");
    // A path set in main.ini wins over the default database in the working folder. Its absence is
    // reported, and the default is left unopened.
    QVERIFY(SaveConfiguredDatabasePath(share));
    TFrmMain third;
    third.FormShow();
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Koneksi database GAGAL ATUR Koneksi database\n\n") + share
                                           + QStringLiteral("\nFile database tidak ditemukan."));
    QVERIFY(!world.Dm().Connected());
    QVERIFY(CurrentDatabasePath.isEmpty());
    QFile::remove(ConfigFilePath());
    // The working folder is restored, since it is process-wide and later tests resolve paths
    // against it.
    QDir::setCurrent(previous);
}
