/*
 * Restores the connected database from a backup file the user picks and manages the safety copies
 * that restores keep. BtnConnectClick checks the input and the connection, and has
 * RestoreCandidate copy and check the file beside the database, or in a temporary folder for a
 * server. After the confirmations it calls BackupRestore::Restore with a fresh safety copy path.
 * ShowSafetyCopies rebuilds the list after construction, a deletion and a restore, and
 * BtnHapusSalinanClick removes the selected copy. On success the dialog emits DatabaseReplaced and
 * closes accepted.
 */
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// First line when the chosen file is the live database itself, or when the candidate has a Refusal
// other than a checksum mismatch.
const QString WrongDatabase = QStringLiteral("Database yang dipilih salah!");
// First line when the copy or the restore itself fails; the cause and StateAfterFailure follow it.
const QString CannotRestore =
    QStringLiteral("Tidak dapat merestore database!\nPastikan database sedang tidak terpakai oleh software lain!");

// The users and rights are those of the restored database.
const QString LoginAgainText =
    QStringLiteral("\n\nAnda telah logout. Silakan login kembali dengan user dari database hasil restore.");

// After a failure the program is either back on the database it had, or on none.
QString StateAfterFailure(const QString &location)
{
    // Compares against the location captured before the attempt; a lost connection or a different
    // path gets the second message.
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
      btClose(MakeButton(QStringLiteral("btClose"), QStringLiteral("Keluar"))),
      LvSalinan(Named(new QTreeWidget, QStringLiteral("LvSalinan"))),
      BtnHapusSalinan(MakeButton(QStringLiteral("BtnHapusSalinan"), QStringLiteral("Hapus Salinan"), 110))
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

    auto *copies =
        Named(new QGroupBox(QStringLiteral("Salinan Database Sebelum Restore")), QStringLiteral("GroupBox2"));
    LvSalinan->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Tanggal"), QStringLiteral("Ukuran")});
    LvSalinan->setRootIsDecorated(false);
    LvSalinan->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    LvSalinan->setMinimumHeight(120);
    auto *copiesLayout = new QVBoxLayout(copies);
    copiesLayout->addWidget(LvSalinan);
    auto *copyButtons = new QHBoxLayout;
    copyButtons->addStretch();
    copyButtons->addWidget(BtnHapusSalinan);
    copiesLayout->addLayout(copyButtons);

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
    body->addWidget(copies);
    body->addLayout(buttons);
    layout->addLayout(body);
    setFixedWidth(sizeHint().width());

    connect(BtnCari, &QPushButton::clicked, this, Guarded(this, &TFrmRestoreDatabase::BtnCariClick));
    connect(BtnConnect, &QPushButton::clicked, this, Guarded(this, &TFrmRestoreDatabase::BtnConnectClick));
    connect(btClose, &QPushButton::clicked, this, &TFrmRestoreDatabase::btCloseClick);
    connect(BtnHapusSalinan, &QPushButton::clicked, this, Guarded(this, &TFrmRestoreDatabase::BtnHapusSalinanClick));
    // Filled here from CurrentDatabasePath; after that only a deletion or a restore refreshes the
    // list, not showing the dialog again.
    ShowSafetyCopies();
}

void TFrmRestoreDatabase::showEvent(QShowEvent *event)
{
    // Set on every show so the label follows reconnections made while the dialog was closed.
    LblDatabase->setText(BackupRestore::DatabaseInUseText());
    QDialog::showEvent(event);
}

// Each row keeps the full path of its copy.
void TFrmRestoreDatabase::ShowSafetyCopies()
{
    // Rebuilt from scratch on each call, so removed copies vanish, and the delete button stays
    // enabled only while a row remains.
    LvSalinan->clear();
    // Sizes use Indonesian formatting with one decimal and 1024-based units; for example 1536
    // bytes shows as "1,5 KB", with a decimal comma.
    const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    for (const QFileInfo &copy : BackupRestore::SafetyCopies(CurrentDatabasePath)) {
        auto *row =
            new QTreeWidgetItem(LvSalinan,
                                {copy.fileName(), copy.lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")),
                                 indonesian.formattedDataSize(copy.size(), 1, QLocale::DataSizeTraditionalFormat)});
        // The full path is kept in UserRole of column 0 because the shown text is only the file
        // name; BtnHapusSalinanClick reads it back.
        row->setData(0, Qt::UserRole, copy.absoluteFilePath());
    }
    BtnHapusSalinan->setEnabled(LvSalinan->topLevelItemCount() > 0);
}

void TFrmRestoreDatabase::BtnHapusSalinanClick()
{
    // Null when no row is current, for example just after the list was rebuilt.
    const QTreeWidgetItem *row = LvSalinan->currentItem();
    if (!row) {
        dialogs().Warning(QStringLiteral("Pilih salinan database yang akan dihapus!"));
        return;
    }
    const QString path = row->data(0, Qt::UserRole).toString();
    if (!dialogs().Confirm(QStringLiteral("Anda yakin akan menghapus salinan database ini?\n\n")
                           + QDir::toNativeSeparators(path)))
        return;
    // A failed delete still falls through to the refresh, so the list shows what is really left on
    // disk.
    if (!BackupRestore::DeleteSafetyCopy(path))
        dialogs().Error(QStringLiteral("Salinan database tidak bisa dihapus!\n\n") + QDir::toNativeSeparators(path));
    ShowSafetyCopies();
}

void TFrmRestoreDatabase::BtnCariClick()
{
    // Also offers all files, since a backup under another extension can be chosen; its contents
    // are checked later by RestoreCandidate.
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
    // Relative input resolves against the working directory; IsFileOf and the candidate copy
    // receive the absolute path.
    const QString file = QFileInfo(eLokasiDb->text().trimmed()).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(file);
    // Rejects folders and missing paths before anything is copied, even when no database is
    // connected.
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
    // Stops the live file from being chosen as its own backup; a server location has no files to
    // match.
    if (BackupRestore::IsFileOf(file, location)) {
        dialogs().Error(WrongDatabase + QStringLiteral("\n\n") + shown
                        + QStringLiteral("\nFile ini adalah database yang sedang dipakai. Pilih file backup."));
        return;
    }

    // Declared before candidate, so it is destroyed after it: the candidate's copy is dealt with
    // while the scratch folder still exists.
    const QTemporaryDir scratch;
    // A file location gets the copy beside the database so Restore can rename it onto the file in
    // one step. A server has no such folder, so the copy goes into the temporary one and its rows
    // are taken from there.
    const QString folder = DatabaseLocation::IsServer(location) ? scratch.path() : QFileInfo(location).absolutePath();
    std::unique_ptr<BackupRestore::RestoreCandidate> candidate;
    try {
        const BusyCursor busy;
        // Copying and checking run under the wait cursor. Construction throws only when the copy
        // cannot be made; a failed check comes back as Refusal instead.
        candidate = std::make_unique<BackupRestore::RestoreCandidate>(file, folder);
    } catch (const std::exception &e) {
        Log::Caught(e);
        dialogs().Error(CannotRestore + QStringLiteral("\n\n") + QString::fromUtf8(e.what()) + QStringLiteral("\n")
                        + StateAfterFailure(location));
        return;
    }
    // The checksum mismatch is recognised by its exact text so that it gets its own message naming
    // the checksum file; other refusals fall to the message below.
    if (candidate->Refusal() == BackupRestore::ChangedBackup) {
        dialogs().Error(BackupRestore::ChangedBackup + QStringLiteral("\n\n") + shown
                        + QStringLiteral("\nIsinya tidak sama dengan checksum SHA-256 yang dicatat saat backup (")
                        + QDir::toNativeSeparators(BackupRestore::ChecksumPath(file)) + QStringLiteral(")."));
        return;
    }
    if (!candidate->Refusal().isEmpty()) {
        dialogs().Error(WrongDatabase + QStringLiteral("\n\n") + shown + QStringLiteral("\n") + candidate->Refusal());
        return;
    }
    // A file without a checksum passed the other checks but may have changed since the backup, so
    // the user must accept that before the usual confirmation.
    if (!candidate->Verified()
        && !dialogs().Confirm(QStringLiteral("File backup ini tidak memiliki checksum (")
                              + QDir::toNativeSeparators(BackupRestore::ChecksumPath(file))
                              + QStringLiteral(" tidak ada), jadi tidak bisa dipastikan isinya tidak berubah sejak"
                                               " backup; pemeriksaan integritas database lolos.\n\nTetap restore"
                                               " dari file ini?")))
        return;
    if (!dialogs().Confirm(
            QStringLiteral("Anda yakin akan merestore database?\nSemua data akan dikembalikan seperti pada"
                           " saat anda mem-backup database.")))
        return;

    // Taken from Clock only after both confirmations; SafetyCopyPath never names an existing file.
    const QString safetyCopy = BackupRestore::SafetyCopyPath(location, Clock::Instance().Now());
    try {
        const BusyCursor busy;
        // On failure Restore leaves the database in use as it was, so only the message follows and
        // the safety copy path is not reported.
        BackupRestore::Restore(*DM, location, *candidate, safetyCopy);
    } catch (const std::exception &e) {
        Log::Caught(e);
        dialogs().Error(CannotRestore + QStringLiteral("\n\n") + QString::fromUtf8(e.what()) + QStringLiteral("\n")
                        + StateAfterFailure(location));
        return;
    }
    // Runs only after the restore has succeeded, so the restore stands whatever happens while the
    // active year is reread.
    RunGuarded([] { DM->ActiveYear.Refresh(); });
    LblDatabase->setText(BackupRestore::DatabaseInUseText());
    ShowSafetyCopies();
    dialogs().Message(QStringLiteral("Restore Database Berhasil !\n\nData diambil dari:\n") + shown
                      + QStringLiteral("\n\nDatabase sebelum restore disimpan sebagai:\n")
                      + QDir::toNativeSeparators(safetyCopy) + LoginAgainText);
    // Tells listeners that the database in use was replaced; the dialog then closes with the
    // accepted result.
    emit DatabaseReplaced();
    accept();
}

void TFrmRestoreDatabase::btCloseClick()
{
    // Closing without a restore gives the rejected result, and no DatabaseReplaced is emitted.
    reject();
}
