/*
 * Builds and runs the main window. The constructor fills the menu bar from MainMenuItems, a tabbed
 * command bar from the Buttons table and a five-panel status bar, tags every action and button
 * with its right number in "Tag", and starts a one-second clock. On first show, FormShow connects
 * the database and opens the login. A successful CheckLogin leaves the user's rights in
 * DM->ATampil, and ApplyMenuRights maps them onto controls by Tag. Menu items and buttons both end
 * in RunCommand, which handles login, exit and the manual itself and passes every other tag to
 * OpenWindow.
 */
#include "UMain.h"

#include "Artwork.h"
#include "Clock.h"
#include "Dialogs.h"
#include "MenuItems.h"
#include "UDM.h"
#include "ULogin.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// Set only at the end of the constructor, after the menus, bars and timer exist.
TFrmMain *FrmMain = nullptr;

namespace {

const QString CloseQuestion = QStringLiteral("Apakah Anda Akan Keluar dari program?");
const char *const TagProperty = "Tag";

// The tags RunCommand handles itself instead of opening a window. 11 and 12 are also among the
// tags ApplyLoggedOutMenu leaves usable before login.
enum Command {
    LoginCommand = 11,
    ExitCommand = 12,
    ManualCommand = 72,
};

// page indexes PageCaptions and picks the tab. tag is the right number that rights rows are
// matched against. command is what a click runs, and may differ from tag.
struct ButtonInfo
{
    int page;
    const char *name;
    const char *caption;
    int tag;
    int command;  // the Tag of the menu item whose action it runs; 0: none
    QStyle::StandardPixmap icon;
};

const QStringList PageCaptions = {QStringLiteral("       Utilitas         "), QStringLiteral("     Data Siswa     "),
                                  QStringLiteral("   Pembayaran   "), QStringLiteral("    Laporan       ")};

// "Produk Lain" opens the product sheet; it is no menu item.
constexpr int ProductSheet = -1;

// Every page-0 button carries tag 1, which stays enabled while logged out. On other pages the tag
// doubles as the command. 71 and 21 are not Command values, so they go through OpenWindow.
const ButtonInfo Buttons[] = {
    {0, "SpeedButton2", "Login", 1, LoginCommand, QStyle::SP_DialogApplyButton},
    {0, "SpeedButton3", "Tentang Kami", 1, 71, QStyle::SP_MessageBoxInformation},
    {0, "SpeedButton4", "Manual Program", 1, ManualCommand, QStyle::SP_DialogHelpButton},
    {0, "SpeedButton1", "Koneksi Database", 1, 21, QStyle::SP_DialogOpenButton},
    {0, "SpeedButton16", "Produk Lain", 1, ProductSheet, QStyle::SP_FileDialogDetailedView},
    {1, "SpeedButton6", "Data Kelas", 42, 42, QStyle::SP_DirHomeIcon},
    {1, "SpeedButton8", "Mutasi Siswa", 45, 45, QStyle::SP_ArrowRight},
    {1, "SpeedButton7", "Data Siswa", 43, 43, QStyle::SP_FileDialogContentsView},
    {1, "SpeedButton5", "Tahun Ajaran", 41, 41, QStyle::SP_FileDialogListView},
    {2, "SpeedButton9", "Data Bank", 52, 52, QStyle::SP_DirIcon},
    {2, "SpeedButton10", "Jenis Pembayaran", 53, 53, QStyle::SP_FileDialogInfoView},
    {2, "SpeedButton11", "Proses Billing", 54, 54, QStyle::SP_BrowserReload},
    {2, "SpeedButton12", "Pembayaran Siswa", 55, 55, QStyle::SP_DialogSaveButton},
    {3, "SpeedButton13", "Lap Siswa", 61, 61, QStyle::SP_FileIcon},
    {3, "SpeedButton14", "Lap Pembayaran", 62, 62, QStyle::SP_FileIcon},
    {3, "SpeedButton15", "Lap Tunggakan", 63, 63, QStyle::SP_FileIcon},
    {3, "SpeedButton17", "Lap Tunggakan", 63, 0, QStyle::SP_FileIcon},
};

int TagOf(const QObject *control)
{
    // A control without the property gives an invalid QVariant, which converts to 0.
    return control->property(TagProperty).toInt();
}

}  // namespace

TFrmMain::TFrmMain(QWidget *parent)
    : QMainWindow(parent), MenuBar(new QTabWidget), Timer1(new QTimer(this)), Image1(new QLabel)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana v.6.1"));
    // By default this leaves the event loop with code 0.
    QuitApplication = [] { QCoreApplication::exit(0); };
    // The year signal is connected only when the data module already exists.
    if (DM)
        connect(&DM->ActiveYear, &ActiveYearLookup::Changed, this, &TFrmMain::ActiveYearChanged);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("AdvPanel1"));
    panel->setAutoFillBackground(true);
    QPalette background = panel->palette();
    background.setColor(QPalette::Window, QColor(0xf4, 0xf7, 0xfb));
    panel->setPalette(background);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MenuBar);
    layout->addStretch();
    // Image1 is a child of the panel but not in its layout, so it floats over it and CenterImage
    // positions it by hand.
    Image1->setParent(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Artwork::Background(QSize(560, 320)));
    Image1->resize(560, 320);
    setCentralWidget(panel);

    BuildMenu();
    BuildCommandBar();
    BuildStatusBar();
    // Until someone logs in, only the controls with logged-out tags work.
    ApplyLoggedOutMenu();
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmMain::Timer1Timer);
    Timer1->start();
    // Called once at once, so the clock panel is not blank for the first second.
    Timer1Timer();
    FrmMain = this;
}

void TFrmMain::BuildMenu()
{
    menuBar()->setObjectName(QStringLiteral("AdvMainMenu1"));
    QMenu *current = nullptr;
    // The table must start with a level-0 entry: each later entry is added to the most recent
    // top-level menu, and current is null until one exists.
    for (const MenuItemInfo &info : MainMenuItems) {
        QAction *item = nullptr;
        if (info.level == 0) {
            current = menuBar()->addMenu(QString::fromUtf8(info.caption));
            current->setObjectName(QString::fromUtf8(info.name));
            item = current->menuAction();
        } else {
            // Only sub-items get a triggered connection. Top-level menu actions are tagged and
            // listed but run nothing themselves.
            item = current->addAction(QString::fromUtf8(info.caption));
            connect(item, &QAction::triggered, this, [this, item] { MenuItemTriggered(item); });
        }
        item->setObjectName(QString::fromUtf8(info.name));
        item->setProperty(TagProperty, info.tag);
        // Each item follows its own menu's action in this list, and MenuItemTriggered relies on
        // that order to find the parent menu.
        menuItems_.append(item);
    }
}

void TFrmMain::BuildCommandBar()
{
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MenuBar->setDocumentMode(true);
    MenuBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QList<QHBoxLayout *> rows;
    QList<QButtonGroup *> groups;
    // One tab per caption, each with its own row layout and an exclusive button group.
    for (int page = 0; page < PageCaptions.size(); ++page) {
        auto *tab = new QWidget;
        auto *row = new QHBoxLayout(tab);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(4);
        rows.append(row);
        auto *group = new QButtonGroup(tab);
        group->setExclusive(true);
        groups.append(group);
        MenuBar->addTab(tab, PageCaptions.at(page));
    }
    for (const ButtonInfo &info : Buttons) {
        auto *button = new QToolButton;
        button->setObjectName(QString::fromUtf8(info.name));
        button->setText(QString::fromUtf8(info.caption));
        button->setIcon(style()->standardIcon(info.icon));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setMinimumWidth(96);
        button->setProperty(TagProperty, info.tag);
        // Buttons on pages 1 to 3 are checkable within their page's group, so the last one used
        // stays highlighted. Page-0 buttons are plain.
        if (info.page > 0) {
            button->setCheckable(true);
            groups.at(info.page)->addButton(button);
        }
        // info.page must be below the number of captions (4), or at() fails.
        rows.at(info.page)->addWidget(button);
        const int command = info.command;
        // ProductSheet opens a document, and a command of 0 connects no handler at all.
        if (command == ProductSheet)
            connect(button, &QToolButton::clicked, this, &TFrmMain::SpeedButton16Click);
        else if (command != 0)
            connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
        buttons_.append(button);
    }
    // The stretch is added after all buttons, so each row packs its buttons to the left.
    for (QHBoxLayout *row : rows)
        row->addStretch();
    CommandButton(QStringLiteral("SpeedButton17"))->setVisible(false);
    MenuBar->setCurrentIndex(0);
}

void TFrmMain::BuildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Panels by index: 0 clock, 1 school year, 2 user, 3 group, 4 version.
    const int widths[] = {250, 250, 250, 150, 50};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setMinimumWidth(widths[i]);
        label->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(label);
        panels_.append(label);
    }
}

// Linear search by object name, giving null when nothing matches. SetLoginCaptions dereferences
// the result without a check.
QAction *TFrmMain::MenuItem(const QString &name) const
{
    for (QAction *item : menuItems_) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

QAbstractButton *TFrmMain::CommandButton(const QString &name) const
{
    for (QAbstractButton *button : buttons_) {
        if (button->objectName() == name)
            return button;
    }
    return nullptr;
}

void TFrmMain::CenterImage()
{
    // Centred horizontally. Vertically, the image is either centred or kept 20 pixels below the
    // command bar, whichever is lower. With a height of 500, an image 320 tall and a bar hint of
    // 80, the result is max(100, 90) = 100.
    Image1->move(centralWidget()->width() / 2 - Image1->width() / 2,
                 qMax(MenuBar->sizeHint().height() + 20, (centralWidget()->height() - Image1->height()) / 2));
}

void TFrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    CenterImage();
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show starts the start-up sequence.
    if (shown_)
        return;
    shown_ = true;
    // Queued with a zero delay, so FormShow runs from the event loop after this show event has
    // finished.
    QTimer::singleShot(0, this, &TFrmMain::FormShow);
}

void TFrmMain::FormShow()
{
    CenterImage();
    StatusPanel(4)->setText(QStringLiteral(" v.6.1"));
    const QString path = StartupDatabasePath();
    // Unlike the constructor, this uses DM without a null check.
    if (DM->ConnectDatabase(path)) {
        RunGuarded([this] {
            ApplyLoggedOutMenu();
            repaint();
            ShowActiveYear();
            Login1Click();
        });
    } else {
        // On failure the message is shown and the menu stays logged out; no login is offered.
        dialogs().Message(DM->ConnectionFailureMessage(path));
        ApplyLoggedOutMenu();
    }
}

void TFrmMain::ApplyLoggedOutMenu()
{
    for (QAction *item : menuItems_) {
        const int tag = TagOf(item);
        // While logged out, only menu items tagged 1, 11 or 12 are visible. Buttons also allow 13.
        item->setVisible(tag == 1 || tag == 11 || tag == 12);
    }
    for (QAbstractButton *button : buttons_) {
        const int tag = TagOf(button);
        button->setEnabled(tag == 1 || tag == 11 || tag == 12 || tag == 13);
    }
}

// Reads the rights from the rows CheckLogin left in ATampil: the verified user's Qmenu rows.
void TFrmMain::ApplyMenuRights()
{
    DataSet &rights = DM->ATampil;
    // Each row touches only the first action and the first button with its tag. Rows with unknown
    // tags are ignored, and a later row for the same tag overrides an earlier one. Controls named
    // in no row keep their logged-out state.
    for (rights.First(); !rights.Eof(); rights.Next()) {
        const int tag = rights.FieldByName(QStringLiteral("menutag")).AsInteger();
        const bool allowed = rights.FieldByName(QStringLiteral("flag")).AsBoolean();
        const auto item =
            std::find_if(menuItems_.begin(), menuItems_.end(), [tag](const QAction *a) { return TagOf(a) == tag; });
        if (item != menuItems_.end())
            (*item)->setVisible(allowed);
        const auto button =
            std::find_if(buttons_.begin(), buttons_.end(), [tag](const QAbstractButton *b) { return TagOf(b) == tag; });
        if (button != buttons_.end())
            (*button)->setEnabled(allowed);
    }
    // Rewound because Login1Click reads duser, NamaLengkap and dgroup from the current row right
    // after this.
    rights.First();
}

void TFrmMain::ShowActiveYear()
{
    // The status bar only adorns; every window that needs the year reads it and tells a failure.
    RunSwallowed([this] {
        const ActiveYearLookup::Year year = DM->ActiveYear.Read();
        // An invalid year leaves the panel's text unchanged.
        if (year.IsValid())
            StatusPanel(1)->setText(QStringLiteral("Tahun Ajaran aktif :  ") + year.tahunAjaran);
    });
}

// The year window sets, changes or deletes the active row; the status bar follows.
void TFrmMain::ActiveYearChanged(const ActiveYearLookup::Year &year)
{
    // With no valid year, the panel says so explicitly instead of keeping a stale year.
    StatusPanel(1)->setText(year.IsValid() ? QStringLiteral("Periode aktif :  ") + year.tahunAjaran
                                                 + QStringLiteral(" : ") + year.semester
                                           : QStringLiteral("Tidak ada tahun ajaran aktif"));
}

void TFrmMain::SetLoginCaptions(const QString &caption)
{
    MenuItem(QStringLiteral("Login1"))->setText(caption);
    CommandButton(QStringLiteral("SpeedButton2"))->setText(caption);
}

void TFrmMain::Login1Click()
{
    // The same command logs out and logs in: the menu drops to the logged-out state before the
    // dialog appears.
    ApplyLoggedOutMenu();
    if (DM->LoggedIn) {
        SetLoginCaptions(QStringLiteral("Login"));
        StatusPanel(2)->clear();
        StatusPanel(3)->clear();
    }
    int result = QDialog::Rejected;
    QString user;
    QString password;
    {
        TFrmLogin login(this);
        result = login.exec();
        user = login.ELogin->text();
        password = login.EPassword->text();
    }
    // Batal ends the program, while Esc or closing the window just leaves the user logged out.
    if (result == TFrmLogin::EndProgram) {
        QuitApplication();
        return;
    }
    if (result != QDialog::Accepted)
        return;
    DM->LoginUser = user;
    DM->LoginPassword = password;
    RunGuarded([this] {
        // On a failed check, the menu stays as ApplyLoggedOutMenu left it.
        if (!DM->CheckLogin()) {
            dialogs().Warning(QStringLiteral("User/Password salah !"));
            return;
        }
        SetLoginCaptions(QStringLiteral("Logout"));
        ApplyMenuRights();
        const DataSet &login = DM->ATampil;
        StatusPanel(2)->setText(QStringLiteral("  User Aktif  : ")
                                + login.FieldByName(QStringLiteral("duser")).AsString() + QStringLiteral("/")
                                + login.FieldByName(QStringLiteral("NamaLengkap")).AsString());
        StatusPanel(3)->setText(QStringLiteral("  GROUP Aktif  : ")
                                + login.FieldByName(QStringLiteral("dgroup")).AsString());
        DM->LoginFullName = login.FieldByName(QStringLiteral("NamaLengkap")).AsString();
    });
}

void TFrmMain::Exit1Click()
{
    bool leave = false;
    // Only a question is asked; nothing is read.
    RunSwallowed([&leave] { leave = dialogs().Confirm(CloseQuestion); });
    if (leave)
        QuitApplication();
}

void TFrmMain::OpenDocument(const QString &path)
{
    if (!dialogs().OpenDocument(path))
        dialogs().Information(QStringLiteral("Dokumen tidak ditemukan!"));
}

void TFrmMain::ManualProgram1Click()
{
    // The manual is looked up next to the executable, but the product sheet is looked up in the
    // current working directory.
    OpenDocument(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Dorvana.pdf")));
}

void TFrmMain::SpeedButton16Click()
{
    OpenDocument(QDir::current().filePath(QStringLiteral("Produk.pdf")));
}

void TFrmMain::Timer1Timer()
{
    // The weekday and date follow the default QLocale.
    StatusPanel(0)->setText(
        QStringLiteral("     ")
        + QLocale().toString(Clock::Instance().Now(), QStringLiteral("dddd, dd-MM-yyyy  hh:mm:ss")));
}

// A menu item works only while it and its menu are shown: hidden items are the
// commands the group may not use, however they are reached.
void TFrmMain::MenuItemTriggered(QAction *item)
{
    // Walks back to the nearest entry that owns a menu, which is the parent menu's action. For
    // example, in [Data(menu), Kelas, Siswa], triggering Siswa at index 2 stops at index 0. The
    // loop also stops at index 0.
    const int index = menuItems_.indexOf(item);
    int top = index;
    while (top > 0 && menuItems_.at(top)->menu() == nullptr)
        --top;
    // Both the item and its parent menu must be visible.
    if (!item->isVisible() || !menuItems_.at(top)->isVisible())
        return;
    RunCommand(TagOf(item));
}

void TFrmMain::RunCommand(int tag)
{
    switch (tag) {
    case LoginCommand:
        Login1Click();
        break;
    case ExitCommand:
        Exit1Click();
        break;
    case ManualCommand:
        ManualProgram1Click();
        break;
    default:
        OpenWindow(tag);
        break;
    }
}

void TFrmMain::OpenWindow(int tag)
{
    // A tag with no registered window gives a message instead of a dialog.
    if (!HasWindow(tag)) {
        dialogs().Information(QStringLiteral("Menu ini belum tersedia."));
        return;
    }
    RunGuarded([this, tag] {
        // The dialog is deleted when the lambda ends, after exec() returns.
        std::unique_ptr<QDialog> window(CreateWindow(tag, this));
        // The restore window lives in a library the shell does not link: its signal is found by name.
        if (window->metaObject()->indexOfSignal("DatabaseReplaced()") >= 0)
            connect(window.get(), SIGNAL(DatabaseReplaced()), this, SLOT(LogOut()));
        window->exec();
    });
    // LogOut may have set this during exec(). The new login waits until the window has closed and
    // been deleted.
    if (loginAgain_) {
        loginAgain_ = false;
        Login1Click();
    }
}

// The user's rights and name no longer hold: the database they came from was replaced.
void TFrmMain::LogOut()
{
    // Clears both the visible state and the stored credentials. Only the flag is left for
    // OpenWindow to act on.
    ApplyLoggedOutMenu();
    SetLoginCaptions(QStringLiteral("Login"));
    StatusPanel(2)->clear();
    StatusPanel(3)->clear();
    DM->LoggedIn = false;
    DM->LoginUser.clear();
    DM->LoginPassword.clear();
    DM->LoginFullName.clear();
    loginAgain_ = true;
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    bool leave = false;
    // Only a question is asked; nothing is read.
    RunSwallowed([&leave] { leave = dialogs().Confirm(CloseQuestion); });
    // Ignoring the event keeps the window open. Exit1Click quits through QuitApplication instead
    // of close(), so the question is not asked twice.
    if (leave)
        event->accept();
    else
        event->ignore();
}
