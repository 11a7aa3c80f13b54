/*
 * Builds a fixed-size dialog with a location field, a file-browse button, and Connect and Close
 * buttons, and wires each click to its handler. Browsing only fills the field. Connecting hands
 * the typed text to the data module, and only on success does it save the path and close with
 * accept.
 */
#include "Frm_KoneksiDB.h"

#include "Dialogs.h"
#include "HeaderPanel.h"
#include "UDM.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmKoneksiDB::TFrmKoneksiDB(QWidget *parent)
    : QDialog(parent), ELokasi(new QLineEdit), BtnCariLokasi(new QPushButton(QStringLiteral("Cari DB"))),
      BtnConnect(new QPushButton(QStringLiteral("Koneksikan"))), BtnClose(new QPushButton(QStringLiteral("Keluar")))
{
    setObjectName(QStringLiteral("FrmKoneksiDB"));
    setWindowTitle(QStringLiteral("Koneksi Database"));
    ELokasi->setObjectName(QStringLiteral("ELokasi"));
    BtnCariLokasi->setObjectName(QStringLiteral("BtnCariLokasi"));
    BtnConnect->setObjectName(QStringLiteral("BtnConnect"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    // Without auto-default, pressing Enter in the field presses no button, so a half-typed
    // location is not connected by accident.
    for (QPushButton *button : {BtnCariLokasi, BtnConnect, BtnClose})
        button->setAutoDefault(false);
    ELokasi->setMinimumWidth(380);

    auto *group = new QGroupBox;
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("Lokasi Database")));
    groupLayout->addWidget(ELokasi, 1);
    groupLayout->addWidget(BtnCariLokasi);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnConnect);
    buttons->addWidget(BtnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Koneksi Database"),
                                      QStringLiteral("Menu ini digunakan untuk mengkoneksikan database")));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(group);
    body->addLayout(buttons);
    layout->addLayout(body);
    // The size is fixed to what the finished layout asks for, so this call must come after every
    // addWidget and addLayout.
    setFixedSize(sizeHint());

    connect(BtnCariLokasi, &QPushButton::clicked, this, &TFrmKoneksiDB::BtnCariLokasiClick);
    connect(BtnConnect, &QPushButton::clicked, this, &TFrmKoneksiDB::BtnConnectClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFrmKoneksiDB::BtnCloseClick);
}

void TFrmKoneksiDB::showEvent(QShowEvent *event)
{
    // Each showing starts with an empty field, so an earlier entry is not offered again.
    ELokasi->clear();
    QDialog::showEvent(event);
}

void TFrmKoneksiDB::BtnCariLokasiClick()
{
    RunSwallowed([this] {
        const QString path = dialogs().OpenFile(QStringLiteral("Cari Database"), QCoreApplication::applicationDirPath(),
                                                QStringLiteral("Database Dorvana (*.db);;Semua file (*)"));
        // A cancelled file dialog gives an empty path and leaves the field as it was.
        if (!path.isEmpty())
            ELokasi->setText(path);
    });
}

void TFrmKoneksiDB::BtnConnectClick()
{
    RunSwallowed([this] {
        if (!DM->ConnectDatabase(ELokasi->text())) {
            // On failure the dialog stays open and shows the data module's explanation, so the
            // user can correct the location.
            dialogs().Message(DM->ConnectionFailureMessage(ELokasi->text()));
            return;
        }
        // What is saved is CurrentDatabasePath, not the field's text.
        SaveConfiguredDatabasePath(CurrentDatabasePath);
        dialogs().Information(QStringLiteral("Koneksi database berhasil !, TUTUP Aplikasi dan JALANKAN KEMBALI! "));
        accept();
    });
}

void TFrmKoneksiDB::BtnCloseClick()
{
    reject();
}
