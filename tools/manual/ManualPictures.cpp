// manual-pictures OUTDIR DATABASE: the pictures of the user manual that show the
// program at work rather than a window just opened: the login, the main window
// after it, an open menu, a group's rights list and the report preview. The
// windows are driven through their own controls, as a user would.
//
// The main window connects to the database the program itself would choose at
// start, so this runs in a folder holding "Database/DEMODorvana.db" and names
// that file as DATABASE; anything else is refused.

#include "Artwork.h"
#include "Clock.h"
#include "ProgramWindows.h"
#include "ProgramLook.h"
#include "ReportServices.h"
#include "UDM.h"
#include "UDMReport.h"
#include "UGroup.h"
#include "ULogin.h"
#include "UMain.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The moment the pictures show: a school morning in the demo's active year.
const QDateTime PictureTime(QDate(2026, 7, 20), QTime(8, 15, 0));

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class PictureFolder
{
public:
    explicit PictureFolder(const QDir &dir) : dir_(dir) { }

    void Save(const QPixmap &picture, const QString &name) const
    {
        const QString file = dir_.filePath(name);
        if (picture.isNull() || !picture.save(file))
            throw std::runtime_error(("gambar tidak dapat disimpan: " + file).toStdString());
        Out() << file << Qt::endl;
    }

    void Save(QWidget *window, const QString &name) const
    {
        Settle();
        Save(window->grab(), name);
    }

private:
    QDir dir_;
};

template <typename T> T *Child(QWidget *window, const QString &name)
{
    T *child = window->findChild<T *>(name);
    if (!child)
        throw std::runtime_error(("kontrol tidak ditemukan: " + window->objectName() + "." + name).toStdString());
    return child;
}

// Answers the modal windows that open while a step runs: each expected window,
// by its objectName, gets its handler once; any other modal window is a fault
// (a refusal or an error box where none belongs), told with its text.
class ModalDriver : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;

    ModalDriver()
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    }

    void Expect(const QString &objectName, Handler handler) { handlers_.insert(objectName, std::move(handler)); }

    // Runs the step and waits, answering modal windows, until done() holds.
    void Run(const std::function<void()> &step, const std::function<bool()> &done)
    {
        timer_.start();
        QTimer::singleShot(0, this, step);
        const QDeadlineTimer deadline(15000);
        while (!done() && failure_.isEmpty() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        timer_.stop();
        if (!failure_.isEmpty())
            throw std::runtime_error(failure_.toStdString());
        if (!done())
            throw std::runtime_error("langkah tidak selesai dalam 15 detik");
    }

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_ || !modal->isVisible())
            return;
        handled_ = modal;
        const auto handler = handlers_.find(modal->objectName());
        if (handler == handlers_.end()) {
            const auto *box = qobject_cast<QMessageBox *>(modal);
            failure_ = QStringLiteral("jendela tak terduga: %1 %2")
                           .arg(modal->objectName(), box ? box->text() : modal->windowTitle());
            modal->close();
            return;
        }
        try {
            handler.value()(modal);
        } catch (const std::exception &e) {
            failure_ = QString::fromUtf8(e.what());
            modal->close();
        }
    }

    QTimer timer_;
    QHash<QString, Handler> handlers_;
    QWidget *handled_ = nullptr;
    QString failure_;
};

// The login dialog with the demo's user typed in, then the main window as that
// user sees it, and the same with the Utilitas menu open.
void LoginAndMainWindow(const PictureFolder &out, const QString &database)
{
    TFrmMain main;
    main.QuitApplication = [] {};
    main.resize(1024, 600);
    ModalDriver driver;
    driver.Expect(QStringLiteral("FrmLogin"), [&out](QWidget *window) {
        auto *login = static_cast<TFrmLogin *>(window);
        login->ELogin->setText(QStringLiteral("admin"));
        login->EPassword->setText(QStringLiteral("admin"));
        out.Save(login, QStringLiteral("FrmLogin.png"));
        login->BtnLogin->click();
    });
    driver.Run([&main] { main.show(); }, [] { return DM->LoggedIn && !QApplication::activeModalWidget(); });
    if (QFileInfo(CurrentDatabasePath) != QFileInfo(database))
        throw std::runtime_error(("jendela utama membuka database lain: " + CurrentDatabasePath).toStdString());
    out.Save(&main, QStringLiteral("FrmMain.png"));

    // A popup menu is a window of its own: it is drawn onto the main window's picture where it opens.
    auto *menu = Child<QMenu>(&main, QStringLiteral("Utilitas1"));
    QMenuBar *bar = main.menuBar();
    const QPoint corner = bar->actionGeometry(menu->menuAction()).bottomLeft();
    bar->setActiveAction(menu->menuAction());
    menu->popup(bar->mapToGlobal(corner));
    Settle();
    QPixmap picture = main.grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(bar->mapTo(&main, corner), menu->grab());
    }
    const QRect shown(bar->mapTo(&main, corner), menu->size());
    menu->hide();
    // Only the upper left of the window, where the menu is.
    const QRect commandBar(main.centralWidget()->mapTo(&main, QPoint(0, 0)), QSize(main.width(), 90));
    const QRect area = shown.united(commandBar).adjusted(0, 0, 0, 16);
    out.Save(picture.copy(0, 0, qMin(picture.width(), 640), area.bottom()), QStringLiteral("MenuUtilitas.png"));
    main.hide();
}

// A new group "Kasir" added through the group window, and its rights list shown
// with the ticks a cashier's desk needs.
void GroupRights(const PictureFolder &out)
{
    const std::unique_ptr<QDialog> window(CreateWindow(32, nullptr));
    auto *group = qobject_cast<TFrmGroup *>(window.get());
    if (!group)
        throw std::runtime_error("jendela Group Akses tidak tersedia");
    group->show();
    Settle();
    group->BtnTambah->click();
    group->Egroup->setText(QStringLiteral("Kasir"));
    group->Eketerangan->setText(QStringLiteral("Petugas loket pembayaran"));
    group->BtnSimpan->click();
    Settle();
    const int kasir = group->CbGroup->findText(QStringLiteral("Kasir"));
    if (kasir < 0)
        throw std::runtime_error("group Kasir tidak tersimpan");
    group->CbGroup->setCurrentIndex(kasir);
    group->BtnMenu->click();
    Settle();
    const QStringList ticked = {QStringLiteral("File"),          QStringLiteral("Login"),
                                QStringLiteral("Exit"),          QStringLiteral("Pembayaran"),
                                QStringLiteral("Test Printer"),  QStringLiteral("Pembayaran Siswa"),
                                QStringLiteral("Bantuan"),       QStringLiteral("Tentang Kami"),
                                QStringLiteral("Manual Program")};
    for (int i = 0; i < group->CLBMenu->count(); ++i) {
        QListWidgetItem *item = group->CLBMenu->item(i);
        if (ticked.contains(item->text().trimmed()))
            item->setCheckState(Qt::Checked);
    }
    for (int i = 0; i < group->CLBMenu->count(); ++i) {
        if (group->CLBMenu->item(i)->text().trimmed() == QLatin1String("Pembayaran"))
            group->CLBMenu->scrollToItem(group->CLBMenu->item(i), QAbstractItemView::PositionAtCenter);
    }
    out.Save(group, QStringLiteral("FrmGroupHak.png"));
    group->hide();
}

// The report preview, as "Tes Printer" opens it.
void TestPrintPreview(const PictureFolder &out)
{
    const std::unique_ptr<QDialog> window(CreateWindow(51, nullptr));
    window->show();
    Settle();
    bool closed = false;
    ModalDriver driver;
    driver.Expect(QStringLiteral("frmPreview"), [&out, &closed](QWidget *preview) {
        preview->resize(900, 560);
        out.Save(preview, QStringLiteral("PreviewTesPrint.png"));
        Child<QPushButton>(preview, QStringLiteral("BtnTutup"))->click();
        closed = true;
    });
    driver.Run([&window] { Child<QPushButton>(window.get(), QStringLiteral("BtnSimpan"))->click(); },
               [&closed] { return closed && !QApplication::activeModalWidget(); });
    window->hide();
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvana"));
    ProgramLook::Apply();
    // The manual shows Indonesian dates and numbers whatever the machine that builds it.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "Pemakaian: manual-pictures FOLDER_HASIL DATABASE\n"
               "(dijalankan di folder yang berisi Database/DEMODorvana.db)\n";
        return 2;
    }
    const QString database = QFileInfo(args.at(2)).absoluteFilePath();
    if (QFileInfo(database) != QFileInfo(StartupDatabasePath())) {
        err << "DATABASE harus database yang dibuka program di folder ini: " << StartupDatabasePath() << "\n";
        return 2;
    }
    QDir dir(args.at(1));
    if (!dir.mkpath(QStringLiteral("."))) {
        err << "Folder tidak dapat dibuat: " << args.at(1) << "\n";
        return 1;
    }
    FixedClock clock(PictureTime);
    Clock::Install(&clock);
    RegisterProgramWindows();
    InstallReportServices();
    TDMReport reports;
    TDM dataModule;
    DM = &dataModule;
    const PictureFolder out(dir);
    try {
        out.Save(Artwork::Title(QSize(600, 270)), QStringLiteral("Sampul.png"));
        LoginAndMainWindow(out, database);
        GroupRights(out);
        TestPrintPreview(out);
    } catch (const std::exception &e) {
        err << "manual-pictures: " << e.what() << "\n";
        Clock::Install(nullptr);
        return 1;
    }
    Clock::Install(nullptr);
    return 0;
}
