/*
 * Lets the user pick a file and writes a snapshot of the connected database there through
 * BackupRestore::WriteSnapshot. The constructor builds the dialog and wires its buttons. showEvent
 * refreshes the label naming the database in use. BtnCariLokasiClick fills the path field from a
 * save dialog. BtnBackupClick checks the field and the connection and refuses a target that is the
 * live database or one of its side files; it then writes the snapshot under a wait cursor and
 * reports the outcome with the chosen path.
 */
#include "Frm_Backup.h"

#include "BackupRestore.h"
#include "BusyCursor.h"
#include "Clock.h"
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
#include <QVBoxLayout>

namespace {
// First line of both failure messages, the refused target and the failed snapshot; each is
// followed by the shown path.
const QString BackupFailed = QStringLiteral("BackUp database gagal!");
}

TFrmBackup::TFrmBackup(QWidget *parent)
    : QDialog(parent), LblDatabase(Named(new QLabel, QStringLiteral("LblDatabase"))),
      ELokasiDb(Named(new QLineEdit, QStringLiteral("ELokasiDb"))),
      BtnCariLokasi(MakeButton(QStringLiteral("BtnCariLokasi"), QStringLiteral("Lokasi Hasil Backup"))),
      BtnBackup(MakeButton(QStringLiteral("BtnBackup"), QStringLiteral("Backup"), 90)),
      BtnClose(MakeButton(QStringLiteral("BtnClose"), QStringLiteral("Keluar")))
{
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(QStringLiteral("Backup Database"));
    ELokasiDb->setMinimumWidth(380);
    LblDatabase->setWordWrap(true);

    auto *group = Named(new QGroupBox(QStringLiteral("Lokasi Database")), QStringLiteral("GroupBox1"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(ELokasiDb, 1);
    fileRow->addWidget(BtnCariLokasi);
    auto *backupRow = new QHBoxLayout;
    backupRow->addWidget(LblDatabase, 1);
    backupRow->addWidget(BtnBackup);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(fileRow);
    groupLayout->addLayout(backupRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Backup Database"),
                                      QStringLiteral("Menu ini digunakan untuk membackup database")));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(group);
    body->addLayout(buttons);
    layout->addLayout(body);
    // Fixes the width to what the laid-out widgets ask for, so the dialog cannot be widened; this
    // call leaves the height free.
    setFixedWidth(sizeHint().width());

    // The two buttons that open dialogs or touch files go through Guarded; Keluar only closes, so
    // it is connected directly.
    connect(BtnCariLokasi, &QPushButton::clicked, this, Guarded(this, &TFrmBackup::BtnCariLokasiClick));
    connect(BtnBackup, &QPushButton::clicked, this, Guarded(this, &TFrmBackup::BtnBackupClick));
    connect(BtnClose, &QPushButton::clicked, this, &TFrmBackup::BtnCloseClick);
}

void TFrmBackup::showEvent(QShowEvent *event)
{
    // Set on every show rather than once in the constructor, so a dialog reopened after a
    // reconnect names the database now in use.
    LblDatabase->setText(BackupRestore::DatabaseInUseText());
    QDialog::showEvent(event);
}

// A cancelled dialog keeps what the field held.
void TFrmBackup::BtnCariLokasiClick()
{
    // Proposes a file named for the current time from Clock. Its folder is that of what the field
    // holds, or else the user's documents, as DialogFolder decides.
    const QString proposed = QDir(BackupRestore::DialogFolder(ELokasiDb->text()))
                                 .filePath(BackupRestore::BackupFileName(Clock::Instance().Now()));
    const QString chosen =
        dialogs().SaveFile(QStringLiteral("Lokasi Hasil Backup"), proposed, QStringLiteral("Database Dorvana (*.db)"));
    // An empty result means the dialog was cancelled; a chosen path is stored with native
    // separators so it reads as the platform shows paths.
    if (!chosen.isEmpty())
        ELokasiDb->setText(QDir::toNativeSeparators(chosen));
}

// The snapshot is taken from the data module's connection, so it is the database
// the program shows, whatever main.ini names.
void TFrmBackup::BtnBackupClick()
{
    // Whitespace-only input counts as empty; the same trimmed text is resolved below.
    if (ELokasiDb->text().trimmed().isEmpty()) {
        dialogs().Warning(QStringLiteral("Pilih lokasi penempatan backup database terlebih dahulu"));
        return;
    }
    // All three are needed: DM may not exist, it may have lost its connection, or the path may be
    // empty, and WriteSnapshot needs both dm and its location.
    if (!DM || !DM->Connected() || CurrentDatabasePath.isEmpty()) {
        dialogs().Warning(QStringLiteral("Koneksikan database terlebih dahulu!"));
        return;
    }
    // Kept: reconnecting clears and sets the path in use.
    const QString location = CurrentDatabasePath;
    // A relative entry is resolved against the working directory, so IsFileOf compares absolute
    // paths; for example "backup.db" becomes that directory plus "/backup.db".
    const QString file = QFileInfo(ELokasiDb->text().trimmed()).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(file);
    // Writing over the live database or its -wal, -shm or -journal file would destroy it. A server
    // location has no such files to match.
    if (BackupRestore::IsFileOf(file, location)) {
        dialogs().Error(BackupFailed + QStringLiteral("\n\n") + shown
                        + QStringLiteral("\nFile ini adalah database yang sedang dipakai (atau file pendampingnya)."
                                         " Pilih nama file lain untuk backup."));
        return;
    }
    // The BusyCursor lives only inside the try block, so the wait cursor is restored before any
    // message box appears, whether WriteSnapshot returns or throws.
    try {
        const BusyCursor busy;
        BackupRestore::WriteSnapshot(*DM, location, file);
    } catch (const std::exception &e) {
        Log::Caught(e);
        dialogs().Error(BackupFailed + QStringLiteral("\n\n") + shown + QStringLiteral("\n")
                        + QString::fromUtf8(e.what()));
        return;
    }
    // Reached only when WriteSnapshot returned, i.e. the snapshot and its checksum were both
    // written.
    dialogs().Information(QStringLiteral("BackUp database berhasil!\n\n") + shown);
}

void TFrmBackup::BtnCloseClick()
{
    // Closes with the rejected result; a backup made earlier does not change that result.
    reject();
}
