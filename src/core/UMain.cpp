/*
 * Builds the main window: a tinted central panel holding a background image that is kept
 * horizontally centred, a File and Database menu, and a five-label status bar. The first show
 * defers FormShow through a zero-delay timer, so the window appears before the program connects to
 * the startup database and writes the active academic year into status panel 1. A failed
 * connection only shows a message, and the connection window stays reachable from the Database
 * menu. Closing the window asks for confirmation first.
 */
#include "UMain.h"

#include "Artwork.h"
#include "Dialogs.h"
#include "Frm_KoneksiDB.h"
#include "UDM.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

// Set at the end of the constructor, so it stays null until the main window is built.
TFrmMain *FrmMain = nullptr;

namespace {
const QString CloseQuestion = QStringLiteral("Apakah Anda Akan Keluar dari program?");
}

TFrmMain::TFrmMain(QWidget *parent) : QMainWindow(parent), Image1(new QLabel)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana v.6.1"));
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("AdvPanel1"));
    panel->setAutoFillBackground(true);
    QPalette background = panel->palette();
    background.setColor(QPalette::Window, QColor(0xf4, 0xf7, 0xfb));
    panel->setPalette(background);
    Image1->setParent(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Artwork::Background(QSize(560, 320)));
    Image1->resize(560, 320);
    setCentralWidget(panel);
    BuildMenu();
    BuildStatusBar();
    FrmMain = this;
}

void TFrmMain::BuildMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    QMenu *database = menuBar()->addMenu(QStringLiteral("Database"));
    database->addAction(QStringLiteral("Koneksi Database"), this, &TFrmMain::OpenKoneksiDatabase);
}

void TFrmMain::BuildStatusBar()
{
    const int widths[] = {250, 250, 250, 150, 50};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setMinimumWidth(widths[i]);
        // Only the last panel gets stretch factor 1, so it takes whatever width the four fixed
        // panels leave.
        statusBar()->addWidget(label, i == 4 ? 1 : 0);
        panels_.append(label);
    }
}

void TFrmMain::CenterImage()
{
    // Only x changes, to half the panel width minus half the image width. For example, an 800-wide
    // panel and the 560-wide image give x = 400 - 280 = 120.
    Image1->move(centralWidget()->width() / 2 - Image1->width() / 2, Image1->y());
}

void TFrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    CenterImage();
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again after the window is minimized and restored, so shown_ limits the
    // connection attempt to the first show.
    if (shown_)
        return;
    shown_ = true;
    // The zero-delay timer runs FormShow after this event returns, so the window is on screen
    // before the database work starts.
    QTimer::singleShot(0, this, &TFrmMain::FormShow);
}

void TFrmMain::FormShow()
{
    CenterImage();
    StatusPanel(4)->setText(QStringLiteral("Dorvana"));
    // The active year is read only after a successful connection, because ShowActiveYear queries
    // through the connection just opened.
    if (DM->ConnectDatabase(StartupDatabasePath())) {
        RunSwallowed([this] {
            repaint();
            ShowActiveYear();
        });
    } else {
        dialogs().Message(QStringLiteral("Koneksi database GAGAL ATUR Koneksi database"));
    }
}

void TFrmMain::ShowActiveYear()
{
    RunSwallowed([this] {
        DM->APeriode.Clear();
        DM->APeriode.Add(QStringLiteral("SELECT * FROM tblTahunAjaran"));
        DM->APeriode.Add(QStringLiteral("WHERE aktif=true"));
        DM->APeriode.Open();
        // When no year row has aktif set, panel 1 keeps its previous text.
        if (!DM->APeriode.IsEmpty())
            StatusPanel(1)->setText(QStringLiteral("Tahun Ajaran aktif :  ")
                                    + DM->APeriode.FieldByName(QStringLiteral("TahunAjaran")).AsString());
    });
}

void TFrmMain::OpenKoneksiDatabase()
{
    // The dialog is modal and lives on the stack, so it is destroyed as soon as exec returns.
    TFrmKoneksiDB window(this);
    window.exec();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // leave stays false unless Confirm returns true, so the window closes only on an explicit yes.
    bool leave = false;
    RunSwallowed([&leave] { leave = dialogs().Confirm(CloseQuestion); });
    if (leave)
        event->accept();
    else
        event->ignore();
}
