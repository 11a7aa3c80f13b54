/*
 * A dialog that points the running program at either a database file or a PostgreSQL server, with
 * only the chosen kind's box enabled. Location turns the fields into one string: the typed file
 * path, or a server address built by DatabaseLocation::ServerUrl. BtnConnectClick passes that
 * string to DM->ConnectDatabase. Only after a successful connection does it save
 * CurrentDatabasePath for the next start and ask the user to restart. Each time the dialog is
 * shown, the path field is emptied.
 */
#include "Frm_KoneksiDB.h"

#include "DatabaseLocation.h"
#include "Dialogs.h"
#include "HeaderPanel.h"
#include "UDM.h"
#include "Widgets.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmKoneksiDB::TFrmKoneksiDB(QWidget *parent)
    : QDialog(parent),
      RBFile(Named(new QRadioButton(QStringLiteral("File database (satu komputer)")), QStringLiteral("RBFile"))),
      RBServer(Named(new QRadioButton(QStringLiteral("Server PostgreSQL (beberapa meja kasir)")),
                     QStringLiteral("RBServer"))),
      GBFile(Named(new QGroupBox, QStringLiteral("GBFile"))), ELokasi(Named(new QLineEdit, QStringLiteral("ELokasi"))),
      BtnCariLokasi(MakeButton(QStringLiteral("BtnCariLokasi"), QStringLiteral("Cari DB"))),
      GBServer(Named(new QGroupBox, QStringLiteral("GBServer"))), EHost(Named(new QLineEdit, QStringLiteral("EHost"))),
      EPort(Named(new QLineEdit, QStringLiteral("EPort"))),
      ENamaDatabase(Named(new QLineEdit, QStringLiteral("ENamaDatabase"))),
      EUser(Named(new QLineEdit, QStringLiteral("EUser"))),
      BtnConnect(MakeButton(QStringLiteral("BtnConnect"), QStringLiteral("Koneksikan"))),
      BtnClose(MakeButton(QStringLiteral("BtnClose"), QStringLiteral("Keluar")))
{
    setObjectName(QStringLiteral("FrmKoneksiDB"));
    setWindowTitle(QStringLiteral("Koneksi Database"));
    ELokasi->setMinimumWidth(380);
    // The validator accepts 1 to 65535 but allows an empty field. The placeholder is never read as
    // a value, so an empty port reaches ServerUrl as 0 through toInt.
    EPort->setValidator(new QIntValidator(1, 65535, EPort));
    EPort->setPlaceholderText(QStringLiteral("5432"));

    auto *fileLayout = new QHBoxLayout(GBFile);
    fileLayout->addWidget(new QLabel(QStringLiteral("Lokasi Database")));
    fileLayout->addWidget(ELokasi, 1);
    fileLayout->addWidget(BtnCariLokasi);

    auto *serverLayout = new QFormLayout(GBServer);
    serverLayout->addRow(QStringLiteral("Alamat server"), EHost);
    serverLayout->addRow(QStringLiteral("Port"), EPort);
    serverLayout->addRow(QStringLiteral("Nama database"), ENamaDatabase);
    serverLayout->addRow(QStringLiteral("User"), EUser);
    // The dialog has no password field; the label tells the user where the password comes from
    // instead.
    serverLayout->addRow(new QLabel(QStringLiteral("Password dibaca dari file password PostgreSQL (PGPASSFILE).")));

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
    body->addWidget(RBFile);
    body->addWidget(GBFile);
    body->addWidget(RBServer);
    body->addWidget(GBServer);
    body->addLayout(buttons);
    layout->addLayout(body);
    // The size is fixed only after every widget is in place, so the hint covers both group boxes.
    setFixedSize(sizeHint());

    // The two radio buttons share a parent and exclude each other, so RBFile's toggled signal
    // fires for either choice and one slot covers both.
    connect(RBFile, &QRadioButton::toggled, this, &TFrmKoneksiDB::ShowChosenKind);
    connect(BtnCariLokasi, &QPushButton::clicked, this, &TFrmKoneksiDB::BtnCariLokasiClick);
    connect(BtnConnect, &QPushButton::clicked, this, &TFrmKoneksiDB::BtnConnectClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFrmKoneksiDB::BtnCloseClick);
    // The dialog starts on the file choice, with the server box disabled.
    RBFile->setChecked(true);
    ShowChosenKind();
}

void TFrmKoneksiDB::showEvent(QShowEvent *event)
{
    // Only the file path is cleared on each show; the server fields keep what was last typed.
    ELokasi->clear();
    QDialog::showEvent(event);
}

void TFrmKoneksiDB::ShowChosenKind()
{
    GBFile->setEnabled(RBFile->isChecked());
    GBServer->setEnabled(RBServer->isChecked());
}

QString TFrmKoneksiDB::Location() const
{
    // The file path goes through untrimmed, while the server fields are trimmed before ServerUrl
    // builds the address.
    if (RBFile->isChecked())
        return ELokasi->text();
    return DatabaseLocation::ServerUrl(
        {EHost->text().trimmed(), EPort->text().toInt(), ENamaDatabase->text().trimmed(), EUser->text().trimmed()});
}

void TFrmKoneksiDB::BtnCariLokasiClick()
{
    // Only a file is picked: nothing is read that a failure could leave wrong.
    RunSwallowed([this] {
        // The picker starts in the program's own folder. An empty result, as when the picker is
        // cancelled, leaves the field unchanged.
        const QString path = dialogs().OpenFile(QStringLiteral("Cari Database"), QCoreApplication::applicationDirPath(),
                                                QStringLiteral("Database Dorvana (*.db);;Semua file (*)"));
        if (!path.isEmpty())
            ELokasi->setText(path);
    });
}

// The database is opened first; only one that opened is remembered for the next start.
void TFrmKoneksiDB::BtnConnectClick()
{
    RunGuarded([this] {
        const QString location = Location();
        // When the connection fails, the message comes from DM for this location and the dialog
        // stays open, so the user can correct the fields.
        if (!DM->ConnectDatabase(location)) {
            dialogs().Message(DM->ConnectionFailureMessage(location));
            return;
        }
        // What is saved is CurrentDatabasePath, not the typed text.
        if (!SaveConfiguredDatabasePath(CurrentDatabasePath)) {
            dialogs().Warning(QStringLiteral("Database terhubung untuk saat ini, tetapi pilihan ini tidak bisa disimpan"
                                             " ke %1. Saat program dijalankan kembali, database lama yang dipakai.")
                                  .arg(ConfigFilePath()));
            // The connection is already live, so the dialog still closes as accepted even though
            // the choice wasn't saved.
            accept();
            return;
        }
        dialogs().Information(QStringLiteral("Koneksi database berhasil !, TUTUP Aplikasi dan JALANKAN KEMBALI! "));
        accept();
    });
}

void TFrmKoneksiDB::BtnCloseClick()
{
    reject();
}
