// Pictures of the program's windows as a user sees them, filled from a database,
// for the user manual and for looking at what was built.

#include "Dialogs.h"
#include "Log.h"
#include "ProgramLook.h"
#include "ProgramWindows.h"
#include "MenuItems.h"
#include "UDM.h"
#include "UDMReport.h"
#include "UMain.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// Lets a window lay itself out and run its show handlers, then keeps its picture.
bool Save(QWidget *window, const QString &file)
{
    window->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool saved = window->grab().save(file);
    window->hide();
    QTextStream(stdout) << file << (saved ? "" : " (gagal)") << "\n";
    return saved;
}

// The message a cashier sees when another desk holds the database, as the program shows it.
bool SaveBusyMessage(const QDir &out)
{
    bool saved = false;
    QTimer::singleShot(0, [&saved, &out] {
        QWidget *box = QApplication::activeModalWidget();
        saved = box && Save(box, out.filePath(QStringLiteral("PesanDatabaseSibuk.png")));
    });
    QtDialogs().Warning(BusyDatabaseText);
    return saved;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvana"));
    Log::Install(Log::DefaultPath());
    ProgramLook::Apply();
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "Pemakaian: screenshots FOLDER_HASIL [DATABASE]\n";
        return 2;
    }
    RegisterProgramWindows();
    TDMReport reports;
    TDM dataModule;
    DM = &dataModule;
    const QString database = args.size() == 3 ? args.at(2) : StartupDatabasePath();
    if (!dataModule.ConnectDatabase(database)) {
        err << dataModule.ConnectionFailureMessage(database) << "\n";
        return 1;
    }
    QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "Folder tidak dapat dibuat: " << args.at(1) << "\n";
        return 1;
    }
    int failures = 0;
    for (const MenuItemInfo &item : MainMenuItems) {
        if (!HasWindow(item.tag))
            continue;
        const std::unique_ptr<QDialog> window(CreateWindow(item.tag, nullptr));
        failures += Save(window.get(), out.filePath(window->objectName() + QStringLiteral(".png"))) ? 0 : 1;
    }
    failures += SaveBusyMessage(out) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
