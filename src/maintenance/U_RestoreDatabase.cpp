#include "U_RestoreDatabase.h"

#include "BackupRestore.h"
#include "BusyCursor.h"
#include "Clock.h"
#include "DatabaseLocation.h"
#include "Dialogs.h"
#include "HeaderPanel.h"
#include "Log.h"
#include "UDM.h"
#include "Widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString WrongDatabase = QStringLiteral("Database yang dipilih salah!");
const QString CannotRestore =
    QStringLiteral("Tidak dapat merestore database!\nPastikan database sedang tidak terpakai oleh software lain!");

// After a failure the program is either back on the database it had, or on none.
QString StateAfterFailure(const QString &location)
{
    if (DM->Connected() && CurrentDatabasePath == location)
        return QStringLiteral("Database yang dipakai tidak berubah.");
    return QStringLiteral("Program tidak terhubung ke database; atur lewat menu Koneksi Database.");
}

}  // namespace

TFrmRestoreDatabase::TFrmRestoreDatabase(QWidget *parent)
    : QDialog(parent), LblDatabase(Named(new QLabel, QStringLiteral("LblDatabase"))),
      eLokasiDb(Named(new QLineEdit, QStringLiteral("eLokasiDb"))),
      BtnCari(MakeButton(QStringLiteral("BtnCari"), QStringLiteral("Cari"), 70)),
      BtnConnect(MakeButton(QStringLiteral("BtnConnect"), QStringLiteral("Restore"), 90)),
      btClose(MakeButton(QStringLiteral("btClose"), QStringLiteral("Keluar")))
{
    setObjectName(QStringLiteral("FrmRestoreDatabase"));
    setWindowTitle(QStringLiteral("Restore Database"));
    eLokasiDb->setMinimumWidth(380);
    LblDatabase->setWordWrap(true);

    auto *group = Named(new QGroupBox(QStringLiteral("Lokasi Database")), QStringLiteral("GroupBox1"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(eLokasiDb, 1);
    fileRow->addWidget(BtnCari);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(fileRow);
    groupLayout->addWidget(LblDatabase);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnConnect);
    buttons->addWidget(btClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Restore Database"),
                                      QStringLiteral("Menu ini digunakan untuk restore database")));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(group);
    body->addLayout(buttons);
    layout->addLayout(body);
    setFixedWidth(sizeHint().width());

    connect(BtnCari, &QPushButton::clicked, this, Guarded(this, &TFrmRestoreDatabase::BtnCariClick));
    connect(BtnConnect, &QPushButton::clicked, this, Guarded(this, &TFrmRestoreDatabase::BtnConnectClick));
    connect(btClose, &QPushButton::clicked, this, &TFrmRestoreDatabase::btCloseClick);
}

void TFrmRestoreDatabase::showEvent(QShowEvent *event)
{
    LblDatabase->setText(BackupRestore::DatabaseInUseText());
    QDialog::showEvent(event);
}

void TFrmRestoreDatabase::BtnCariClick()
{
    const QString chosen =
        dialogs().OpenFile(QStringLiteral("Pilih Database Backup"), BackupRestore::DialogFolder(eLokasiDb->text()),
                           QStringLiteral("Database Dorvana (*.db);;Semua file (*)"));
    if (!chosen.isEmpty())
        eLokasiDb->setText(QDir::toNativeSeparators(chosen));
}

// The chosen file is checked in a copy before the question; only a database this
// program can use replaces the one in use, and what it replaces is kept.
void TFrmRestoreDatabase::BtnConnectClick()
{
    if (eLokasiDb->text().trimmed().isEmpty()) {
        dialogs().Warning(QStringLiteral("Anda belum memilih Database untuk di Restore!"));
        return;
    }
    const QString file = QFileInfo(eLokasiDb->text().trimmed()).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile()) {
        dialogs().Error(QStringLiteral("File tidak ditemukan!\n\n") + shown);
        return;
    }
    if (!DM || !DM->Connected() || CurrentDatabasePath.isEmpty()) {
        dialogs().Warning(QStringLiteral("Koneksikan database terlebih dahulu!"));
        return;
    }
    // Kept: reconnecting clears and sets the path in use.
    const QString location = CurrentDatabasePath;
    if (BackupRestore::IsFileOf(file, location)) {
        dialogs().Error(WrongDatabase + QStringLiteral("\n\n") + shown
                        + QStringLiteral("\nFile ini adalah database yang sedang dipakai. Pilih file backup."));
        return;
    }

    const QTemporaryDir scratch;
    const QString folder = DatabaseLocation::IsServer(location) ? scratch.path() : QFileInfo(location).absolutePath();
    std::unique_ptr<BackupRestore::RestoreCandidate> candidate;
    try {
        const BusyCursor busy;
        candidate = std::make_unique<BackupRestore::RestoreCandidate>(file, folder);
    } catch (const std::exception &e) {
        Log::Caught(e);
        dialogs().Error(CannotRestore + QStringLiteral("\n\n") + QString::fromUtf8(e.what()) + QStringLiteral("\n")
                        + StateAfterFailure(location));
        return;
    }
    if (!candidate->Refusal().isEmpty()) {
        dialogs().Error(WrongDatabase + QStringLiteral("\n\n") + shown + QStringLiteral("\n") + candidate->Refusal());
        return;
    }
    if (!dialogs().Confirm(
            QStringLiteral("Anda yakin akan merestore database?\nSemua data akan dikembalikan seperti pada"
                           " saat anda mem-backup database.")))
        return;

    const QString safetyCopy = BackupRestore::SafetyCopyPath(location, Clock::Instance().Now());
    try {
        const BusyCursor busy;
        BackupRestore::Restore(*DM, location, *candidate, safetyCopy);
    } catch (const std::exception &e) {
        Log::Caught(e);
        dialogs().Error(CannotRestore + QStringLiteral("\n\n") + QString::fromUtf8(e.what()) + QStringLiteral("\n")
                        + StateAfterFailure(location));
        return;
    }
    RunGuarded([] { DM->ActiveYear.Refresh(); });
    LblDatabase->setText(BackupRestore::DatabaseInUseText());
    dialogs().Message(QStringLiteral("Restore Database Berhasil !\n\nData diambil dari:\n") + shown
                      + QStringLiteral("\n\nDatabase sebelum restore disimpan sebagai:\n")
                      + QDir::toNativeSeparators(safetyCopy));
}

void TFrmRestoreDatabase::btCloseClick()
{
    reject();
}
