/*
 * Entry point that reads the command line and then either answers it or runs the program. Parsing
 * uses a plain QCommandLineParser before any application object exists, so mistakes, help and
 * version are answered without a window system. A valid --copy-database or --create-database hands
 * off to the database commands. Otherwise RunWindows builds the QApplication, installs logging,
 * look, report services and the window registry, and removes temporary leftovers. It then creates
 * the data modules, shows the splash and, once that is accepted, the maximised main window.
 */
#include "BackupRestore.h"
#include "Clock.h"
#include "Log.h"
#include "ProgramLook.h"
#include "NewDatabase.h"
#include "ProgramWindows.h"
#include "ReportServices.h"
#include "UDM.h"
#include "UDMReport.h"
#include "UMain.h"
#include "USplash.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QScreen>
#include <QTextStream>

namespace {

// No display name: some platforms would append it to every window's own title.
void DescribeApplication()
{
    // These are set on the class without an instance, so ShowVersion can print them before any
    // application object exists.
    QCoreApplication::setApplicationName(QStringLiteral("Dorvana"));
    QCoreApplication::setApplicationVersion(QStringLiteral("6.1"));
}

// Qt's own options are read by QApplication later; here they only need to be let through.
void AcceptQtOptions(QCommandLineParser &parser)
{
    // Each name becomes a hidden option taking one value, so "-platform offscreen" parses instead
    // of being refused as unknown. The values themselves are ignored here.
    const char *const withValue[] =
        {"platform", "platformpluginpath", "platformtheme", "plugin",      "display", "geometry",   "qwindowgeometry",
         "title",    "qwindowtitle",       "icon",          "qwindowicon", "style",   "stylesheet", "session"};
    const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Keeps the parser together with the option objects, so main can later ask isSet with the same
// objects that were registered.
struct CommandLine
{
    CommandLine();
    // Empty when the arguments can be followed, else the reason they cannot.
    QString Read(const QStringList &arguments);
    bool WantsHelp() const;

    QCommandLineParser parser;
    const QCommandLineOption create{QStringLiteral("create-database"),
                                    QStringLiteral("Membuat database baru di PATH lalu selesai."),
                                    QStringLiteral("PATH")};
    const QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("Mengisi database baru dengan data contoh.")};
    const QCommandLineOption copy{QStringLiteral("copy-database"),
                                  QStringLiteral("Menyalin seluruh database FROM ke database baru TO (file atau"
                                                 " postgresql://user@host:port/nama) lalu selesai."),
                                  QStringLiteral("FROM TO")};
    // Filled from the parser in the constructor's initialiser list, so parser must stay declared
    // before help and version.
    const QCommandLineOption help;
    const QCommandLineOption version;
};

// Relies on member order: parser is built before help and version, because addHelpOption and
// addVersionOption are called on it here.
CommandLine::CommandLine() : help(parser.addHelpOption()), version(parser.addVersionOption())
{
    parser.setApplicationDescription(QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana"));
    // Qt's options are single-dash words (-platform offscreen), not bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(create);
    parser.addOption(demo);
    parser.addOption(copy);
    AcceptQtOptions(parser);
}

QString CommandLine::Read(const QStringList &arguments)
{
    // Parsing fails on an unknown option or on an option lacking its value; the unknown names get
    // this program's own message.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return parser.errorText();
        return QStringLiteral("Pilihan tidak dikenal: '%1'.").arg(unknown.join(QStringLiteral("', '")));
    }
    const QStringList extra = parser.positionalArguments();
    // FROM is the option's own value and TO the single positional argument. For example,
    // "--copy-database a.db b.db" gives value a.db and positionals [b.db].
    if (parser.isSet(copy) && extra.size() != 1)
        return QStringLiteral("--copy-database memerlukan dua lokasi: FROM dan TO.");
    if (!parser.isSet(copy) && !extra.isEmpty())
        return QStringLiteral("Argumen tidak dikenal: '%1'.").arg(extra.join(QStringLiteral("', '")));
    // --create-database together with --copy-database is not refused here; main runs the copy in
    // that case.
    if (parser.isSet(demo) && !parser.isSet(create))
        return QStringLiteral("--demo hanya berlaku bersama --create-database.");
    return {};
}

bool CommandLine::WantsHelp() const
{
    // help-all is asked by name, since no option object for it is kept.
    return parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
}

QStringList ArgumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // An empty argv still yields a program name, so main's constFirst always has an element.
    if (arguments.isEmpty())
        arguments << QStringLiteral("dorvana");
    return arguments;
}

int ReportMistake(const QString &mistake, const QString &program)
{
    QTextStream(stderr) << program << ": " << mistake << '\n'
                        << "Lihat '" << program << " --help' untuk pilihan yang tersedia." << Qt::endl;
    return 1;
}

int ShowHelp(const QCommandLineParser &parser, const QString &program)
{
    // Without an application object the parser cannot know the program's name.
    QString text = parser.helpText();
    // For example, "<executable_name> [options]" becomes the argv[0] file name followed by "
    // [options]".
    text.replace(QStringLiteral("<executable_name>"), program);
    QTextStream(stdout) << text << Qt::flush;
    return 0;
}

int ShowVersion()
{
    QTextStream(stdout) << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
                        << Qt::endl;
    return 0;
}

int RunWindows(int &argc, char **argv)
{
    QApplication app(argc, argv);
    Log::Install(Log::DefaultPath());
    ProgramLook::Apply();
    InstallReportServices();
    RegisterProgramWindows();
    // Each file that RemoveLeftOvers reports as removed, given the configured database path and
    // the current time, is logged.
    for (const QString &file : BackupRestore::RemoveLeftOvers(ConfiguredDatabasePath(), Clock::Instance().Now()))
        qInfo(lcDatabase) << "sisa file sementara dihapus:" << file;
    TDMReport reportModule;
    TDM dataModule;
    // DM points to a stack object and is valid only until RunWindows returns.
    DM = &dataModule;
    // The splash hides before the main window shows: that must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TFrmSplash splash;
    // A splash that is not accepted ends the program with code 0, without a main window.
    if (splash.exec() != QDialog::Accepted)
        return 0;
    // Set back only now, so closing the main window ends the event loop.
    QApplication::setQuitOnLastWindowClosed(true);
    TFrmMain mainWindow;
    // Without a window manager "maximised" means nothing; fill the screen ourselves.
    if (const QScreen *display = mainWindow.screen())
        mainWindow.setGeometry(display->availableGeometry());
    mainWindow.showMaximized();
    return app.exec();
}

}  // namespace

int main(int argc, char **argv)
{
    // Help, version and mistakes are answered before any window system is touched.
    DescribeApplication();
    ProgramLook::ApplyRegionalSettings();
    CommandLine line;
    const QStringList arguments = ArgumentList(argc, argv);
    // Only the file name of argv[0] is used in mistakes and help, not its folder.
    const QString program = QFileInfo(arguments.constFirst()).fileName();
    const QString mistake = line.Read(arguments);
    if (!mistake.isEmpty())
        return ReportMistake(mistake, program);
    if (line.WantsHelp())
        return ShowHelp(line.parser, program);
    if (line.parser.isSet(line.version))
        return ShowVersion();
    // Copying is tested before creating, so it wins when both options are given.
    if (line.parser.isSet(line.copy))
        return CopyDatabaseCommand(argc, argv, line.parser.value(line.copy), line.parser.positionalArguments().first());
    if (line.parser.isSet(line.create))
        return CreateDatabaseCommand(argc, argv, line.parser.value(line.create), line.parser.isSet(line.demo));
    return RunWindows(argc, argv);
}
