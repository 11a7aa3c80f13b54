#include "CoreWindows.h"
#include "DemoDatabase.h"
#include "MaintenanceWindows.h"
#include "MasterDataWindows.h"
#include "ReportServices.h"
#include "Schema.h"
#include "UDM.h"
#include "UDMReport.h"
#include "UMain.h"
#include "USplash.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Numbers and dates follow the user's regional settings; without any, Indonesian.
void ApplyLocale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
}

QString ReadPasswordFromTerminal()
{
    QTextStream out(stdout);
    out << "Password untuk user pertama (admin): " << Qt::flush;
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    const QString password = QTextStream(stdin).readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        out << Qt::endl;
    }
    return password;
}

int CreateDatabase(const QString &path, bool demo)
{
    QTextStream err(stderr);
    Schema::FirstUser user{QStringLiteral("admin"), QString(), QStringLiteral("Administrator")};
    if (demo)
        user.password = QStringLiteral("admin");
    else if (qEnvironmentVariableIsSet("DORVANA_ADMIN_PASSWORD"))
        user.password = qEnvironmentVariable("DORVANA_ADMIN_PASSWORD");
    else
        user.password = ReadPasswordFromTerminal();
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        Schema::CreateDatabase(path, user);
        if (demo) {
            TDM dm;
            if (!dm.ConnectDatabase(path))
                throw DatabaseError(QStringLiteral("Database baru tidak dapat dibuka."));
            FillDemoData(dm);
        }
    } catch (const std::exception &e) {
        err << "Database tidak dapat dibuat: " << e.what() << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Database dibuat: " << QFileInfo(path).absoluteFilePath() << Qt::endl;
    return 0;
}

bool WantsDatabaseCreation(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--create-database") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Creating a database needs no display, but drawing the demo logos needs fonts.
    if (WantsDatabaseCreation(argc, argv) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvana"));
    QApplication::setApplicationDisplayName(QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana"));
    QApplication::setApplicationVersion(QStringLiteral("6.1"));
    ApplyLocale();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption create(QStringLiteral("create-database"),
                                    QStringLiteral("Membuat database baru di PATH lalu selesai."), QStringLiteral("PATH"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Mengisi database baru dengan data contoh."));
    parser.addOption(create);
    parser.addOption(demo);
    parser.process(app);
    if (parser.isSet(create))
        return CreateDatabase(parser.value(create), parser.isSet(demo));

    InstallReportServices();
    RegisterCoreWindows();
    RegisterMasterDataWindows();
    RegisterMaintenanceWindows();
    TDMReport reportModule;
    TDM dataModule;
    DM = &dataModule;
    // The splash hides before the main window shows: that must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TFrmSplash splash;
    if (splash.exec() != QDialog::Accepted)
        return 0;
    QApplication::setQuitOnLastWindowClosed(true);
    TFrmMain mainWindow;
    // Without a window manager "maximised" means nothing; fill the screen ourselves.
    if (const QScreen *display = mainWindow.screen())
        mainWindow.setGeometry(display->availableGeometry());
    mainWindow.showMaximized();
    return app.exec();
}
