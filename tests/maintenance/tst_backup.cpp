/*
 * Tests the backup and restore windows end to end against the database TestWorld prepares. Clicks
 * drive the windows, while fake dialogs take answers for file pickers and questions from queues
 * and record every message shown. Helpers take a backup, restore from a path, dump a database as
 * comparable text, open a backup on its own connection, run a concurrent writer thread, and list
 * the pre-restore copies and the leftover files beside the database. Most tests capture a dump,
 * the current database path and file hashes first, then assert that a refusal changed none of them
 * and left no stray file. Rows that need a database file skip or branch when TestWorld::OnServer()
 * reports a server backend.
 */
#include "TestMaintenance.h"

#include "BackupRestore.h"
#include "DatabaseLocation.h"
#include "Dialect.h"
#include "DemoDatabase.h"
#include "Frm_Backup.h"
#include "HeaderPanel.h"
#include "Log.h"
#include "MaintenanceWindows.h"
#include "ModalDriver.h"
#include "Schema.h"
#include "TestSupport.h"
#include "U_RestoreDatabase.h"
#include "ULogin.h"
#include "UMain.h"
#include "WindowRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Records the filter of the save dialog as well.
class SaveDialogs : public FakeDialogs
{
public:
    // Keeps the filter the window passes, then lets FakeDialogs answer as usual so that queued
    // paths still work.
    QString SaveFile(const QString &title, const QString &suggestedPath, const QString &filter) override
    {
        saveFilter = filter;
        return FakeDialogs::SaveFile(title, suggestedPath, filter);
    }
    // The last filter seen, empty until SaveFile has been called.
    QString saveFilter;
};

// Drives the backup window: the save dialog answers path, then "Backup" is pressed.
QString TakeBackup(TestWorld &world, const QString &path)
{
    // A fresh window on each call, so no text left in a field carries over between backups.
    TFrmBackup window;
    // The path is queued before the click, because the browse button takes the next queued answer
    // as the chosen file.
    world.dialogs.files.enqueue(path);
    QTest::mouseClick(window.BtnCariLokasi, Qt::LeftButton);
    // The result is read from the last message shown, whether success or failure, so callers can
    // compare the whole text.
    QTest::mouseClick(window.BtnBackup, Qt::LeftButton);
    return world.dialogs.LastText();
}

// Drives the restore window: the open dialog answers path, the question is answered.
void RestoreFrom(TestWorld &world, const QString &path, bool answer = true)
{
    TFrmRestoreDatabase window;
    // Queues both the file and the answer to the confirmation before the clicks that consume them.
    world.dialogs.files.enqueue(path);
    world.dialogs.answers.enqueue(answer);
    QTest::mouseClick(window.BtnCari, Qt::LeftButton);
    QTest::mouseClick(window.BtnConnect, Qt::LeftButton);
}

// Lists the base tables of the current schema, in name order and lower-cased, so the list compares
// alike on PostgreSQL and SQLite.
QStringList Tables(const QSqlDatabase &db)
{
    // On SQLite, type = 'table' keeps indexes and views out of the sqlite_master listing.
    QSqlQuery query =
        Dialect::Run(db, Dialect::IsPostgres(db)
                             ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema"
                                              " = current_schema() AND table_type = 'BASE TABLE' ORDER BY 1")
                             : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY 1"));
    QStringList tables;
    while (query.next())
        tables.append(query.value(0).toString().toLower());
    return tables;
}

// Every row of every table, as text: equal dumps mean equal contents.
QString Dump(const QSqlDatabase &db)
{
    QString text;
    // Each table gets a "== name" line, and each row one line of '|'-terminated values ordered by
    // the first column, so storage order does not affect the text.
    for (const QString &table : Tables(db)) {
        text += QStringLiteral("== ") + table + QLatin1Char('\n');
        QSqlQuery rows = Dialect::Run(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        while (rows.next()) {
            for (int i = 0; i < rows.record().count(); ++i) {
                const QVariant value = rows.value(i);
                // Binary columns are reduced to a SHA-1 hex digest, which keeps the dump short
                // while any changed byte still alters it. Other values use QVariant's text form.
                text += value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(
                            QCryptographicHash::hash(value.toByteArray(), QCryptographicHash::Sha1).toHex())
                                                                : value.toString();
                text += QLatin1Char('|');
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

// A file of the kind a backup is, opened by itself (never through the data module).
class BackupFile
{
public:
    // Each instance takes a distinct connection name from the counter, e.g. backup-file-1 and then
    // backup-file-2, so two open files do not replace each other in Qt's connection registry.
    explicit BackupFile(const QString &path) : name_(QStringLiteral("backup-file-") + QString::number(++count_))
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        // A file that cannot be opened aborts the whole run through qFatal instead of failing a
        // single check.
        if (!db_.open())
            qFatal("backup file did not open: %s", qPrintable(db_.lastError().text()));
    }
    ~BackupFile()
    {
        // The handle is closed and dropped before removeDatabase, since Qt warns when a connection
        // is removed while a QSqlDatabase still refers to it.
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase &Db() { return db_; }
    QVariant Scalar(const QString &sql)
    {
        QSqlQuery query = Dialect::Run(db_, sql);
        // The first column of the first row, or an invalid QVariant when the query yields no row.
        return query.next() ? query.value(0) : QVariant();
    }

private:
    // Shared by all instances and only ever increased.
    static inline int count_ = 0;
    QString name_;
    QSqlDatabase db_;
};

// Another desk that keeps adding a student and a bank, both in one transaction, until stopped.
class BusyDesk
{
public:
    // The thread starts in the constructor. thread_ is declared last, so the atomics and failure_
    // are already constructed when Work begins.
    explicit BusyDesk(const QString &location) : thread_([this, location] { Work(location); }) { }
    // Destruction stops and joins the thread, so leaving the scope never leaves the writer
    // running.
    ~BusyDesk() { Stop(); }
    void Stop()
    {
        // The loop checks the flag once per transaction, so Stop waits for the current commit to
        // finish.
        stop_ = true;
        // joinable guards a second call, such as an explicit Stop followed by the destructor.
        if (thread_.joinable())
            thread_.join();
    }
    // The number of the last committed transaction, each commit having added one student and one
    // bank.
    int Written() const { return written_; }
    bool Finished() const { return finished_; }
    // Read after Stop().
    QString Failure() const { return failure_; }

private:
    void Work(const QString &location)
    {
        // The connection name is fixed, so only one BusyDesk can run at a time.
        const QString name = QStringLiteral("busy-desk");
        {
            // db lives in this inner block, so no handle remains when removeDatabase runs after
            // it.
            QSqlDatabase db = DatabaseLocation::Prepare(name, location, 5000);
            // An open failure is reported through failure_ and finished_, and finished_ also ends
            // the caller's wait loop.
            if (!db.open()) {
                failure_ = db.lastError().text();
                finished_ = true;
                return;
            }
            try {
                for (int i = 1; !stop_; ++i) {
                    // On SQLite, BEGIN IMMEDIATE takes the write lock at once rather than at the
                    // first insert. PostgreSQL gets a plain BEGIN.
                    Dialect::Run(db,
                                 Dialect::IsPostgres(db) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
                    // Keys are D followed by the counter padded to six digits, e.g. i = 7 gives
                    // D000007. The D prefix is what the test counts by.
                    const QString key = QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'));
                    // Both inserts share one commit, so any consistent snapshot holds the same
                    // number of D rows in tblsiswa and tblBank.
                    Dialect::Run(db, QStringLiteral("INSERT INTO tblsiswa (Noinduk, Nama) VALUES (?, ?)"), {key, key});
                    Dialect::Run(db, QStringLiteral("INSERT INTO tblBank (idBank, NamaBank) VALUES (?, ?)"),
                                 {key, key});
                    Dialect::Run(db, QStringLiteral("COMMIT"));
                    // Published only after COMMIT, so Written never counts a pair that is not
                    // committed.
                    written_ = i;
                }
            } catch (const DatabaseError &e) {
                // Any DatabaseError ends the loop and is kept as the failure, and the test expects
                // none.
                failure_ = e.Message();
            }
            db.close();
        }
        // removeDatabase runs on the worker thread that created the connection, after db has left
        // its scope.
        QSqlDatabase::removeDatabase(name);
        // Set last, so Finished turns true only once the connection has been removed, or after a
        // failed open.
        finished_ = true;
    }

    // Atomic because both the test thread and the worker touch these values.
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> written_{0};
    QString failure_;
    std::thread thread_;
};

// Where the restore keeps the database it replaces, and the copies there now.
QStringList SafetyCopies(const TestWorld &world)
{
    // Asks BackupRestore for the path it would use now, then keeps its folder and the part of the
    // name before _sebelum_restore_. The result is a wildcard that matches copies made at any
    // time.
    const QString probe = BackupRestore::SafetyCopyPath(world.DatabasePath(), world.clock.Now());
    const QFileInfo info(probe);
    // For a base name such as X_sebelum_restore_<time>, the prefix is X.
    const QString prefix = info.completeBaseName().section(QStringLiteral("_sebelum_restore_"), 0, 0);
    QStringList copies;
    for (const QFileInfo &file :
         QDir(info.absolutePath()).entryInfoList({prefix + QStringLiteral("_sebelum_restore_*.db")}, QDir::Files))
        copies.append(file.absoluteFilePath());
    return copies;
}

// Removes the safety copies a server test left in the folder of main.ini.
struct SafetyCopyCleanup
{
    // Held by reference, so the guard must not outlive its TestWorld. Declared after the world, it
    // is destroyed first.
    const TestWorld &world;
    ~SafetyCopyCleanup()
    {
        // Each copy is removed together with its checksum file, and QFile::remove on a missing
        // file merely returns false.
        for (const QString &copy : SafetyCopies(world)) {
            QFile::remove(copy);
            QFile::remove(BackupRestore::ChecksumPath(copy));
        }
    }
};

// Files in the world's folder that a failed step might leave behind.
QStringList LeftOvers(const TestWorld &world)
{
    // Names starting with ~, hidden ones included. The program's temporary files use that prefix,
    // as the test of removing leftovers shows.
    return QDir(world.FolderPath()).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden);
}

QByteArray FileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // SHA-1 of the whole file, used to prove that a step left a file byte for byte unchanged.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

}  // namespace

// Besides labels and object names, checks that the restore window shows the current database path
// and that menu tags open the right windows.
void TestMaintenance::backupWindowsShowTheirControlsAndOpenFromTheirTags()
{
    TestWorld world;
    TFrmBackup backup;
    QCOMPARE(backup.windowTitle(), QStringLiteral("Backup Database"));
    QCOMPARE(backup.findChild<HeaderPanel *>()->Subtitle(),
             QStringLiteral("Menu ini digunakan untuk membackup database"));
    QCOMPARE(backup.findChild<QGroupBox *>()->title(), QStringLiteral("Lokasi Database"));
    QCOMPARE(backup.findChild<QPushButton *>(QStringLiteral("BtnCariLokasi"))->text(),
             QStringLiteral("Lokasi Hasil Backup"));
    QCOMPARE(backup.findChild<QPushButton *>(QStringLiteral("BtnBackup"))->text(), QStringLiteral("Backup"));
    QCOMPARE(backup.findChild<QPushButton *>(QStringLiteral("BtnClose"))->text(), QStringLiteral("Keluar"));
    QVERIFY(backup.findChild<QLineEdit *>(QStringLiteral("ELokasiDb"))->text().isEmpty());

    TFrmRestoreDatabase restore;
    QCOMPARE(restore.windowTitle(), QStringLiteral("Restore Database"));
    QCOMPARE(restore.findChild<HeaderPanel *>()->Subtitle(),
             QStringLiteral("Menu ini digunakan untuk restore database"));
    QCOMPARE(restore.findChild<QGroupBox *>()->title(), QStringLiteral("Lokasi Database"));
    QVERIFY(restore.findChild<QLineEdit *>(QStringLiteral("eLokasiDb")));
    QCOMPARE(restore.findChild<QPushButton *>(QStringLiteral("BtnCari"))->text(), QStringLiteral("Cari"));
    QCOMPARE(restore.findChild<QPushButton *>(QStringLiteral("BtnConnect"))->text(), QStringLiteral("Restore"));
    QCOMPARE(restore.findChild<QPushButton *>(QStringLiteral("btClose"))->text(), QStringLiteral("Keluar"));
    // The label is checked once the window is shown and exposed, and its text must end with the
    // native form of the database path.
    restore.show();
    QVERIFY(QTest::qWaitForWindowExposed(&restore));
    QVERIFY(restore.LblDatabase->text().endsWith(QDir::toNativeSeparators(world.DatabasePath())));
    QTest::mouseClick(restore.btClose, Qt::LeftButton);
    QVERIFY(!restore.isVisible());

    // Registration comes first, because CreateWindow looks windows up by tag: 22 gives the backup
    // window and 23 the restore window.
    RegisterMaintenanceWindows();
    // The caller owns what CreateWindow returns, hence the unique_ptr, and reset deletes the first
    // window before the second is made.
    std::unique_ptr<QDialog> fromMenu(CreateWindow(22, nullptr));
    QVERIFY(qobject_cast<TFrmBackup *>(fromMenu.get()));
    fromMenu.reset(CreateWindow(23, nullptr));
    QVERIFY(qobject_cast<TFrmRestoreDatabase *>(fromMenu.get()));
}

void TestMaintenance::backupProposesATimedNameAndACancelKeepsTheField()
{
    // A fixed clock makes the proposed name predictable: a prefix, an underscore, then the time as
    // dd-MM-yyyy hh-mm-ss.
    TestWorld world(QDateTime(QDate(2013, 3, 5), QTime(14, 7, 9)));
    SaveDialogs dialogs;
    // SaveDialogs replaces the world's dialogs so that the filter is recorded.
    Dialogs::Install(&dialogs);
    TFrmBackup window;
    window.ELokasiDb->setText(QDir(world.FolderPath()).filePath(QStringLiteral("kemarin.db")));

    // No path is queued, so this click acts as a cancel. The dialog is offered with a timed name
    // in the folder, and the field keeps its old text.
    QTest::mouseClick(window.BtnCariLokasi, Qt::LeftButton);
    QCOMPARE(dialogs.lastFolder, QDir(world.FolderPath()).filePath(QStringLiteral("Morvik_05-03-2013 14-07-09.db")));
    QCOMPARE(dialogs.saveFilter, QStringLiteral("Database Dorvana (*.db)"));
    QCOMPARE(window.ELokasiDb->text(),
             QDir::toNativeSeparators(QDir(world.FolderPath()).filePath(QStringLiteral("kemarin.db"))));

    const QString chosen = QDir(world.FolderPath()).filePath(QStringLiteral("Morvik_05-03-2013 14-07-09.db"));
    dialogs.files.enqueue(chosen);
    QTest::mouseClick(window.BtnCariLokasi, Qt::LeftButton);
    QCOMPARE(window.ELokasiDb->text(), QDir::toNativeSeparators(chosen));
    // The world's own dialogs are reinstalled before the local SaveDialogs is destroyed, so
    // nothing keeps pointing at it.
    Dialogs::Install(&world.dialogs);
}

void TestMaintenance::backupRefusesWhatItCannotWrite_data()
{
    QTest::addColumn<QString>("target");  // relative to the world's folder; "<db>" is the database in use
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    // The kind column is the dialog kind expected: warning for missing input, error for a write
    // that failed.
    QTest::newRow("no file chosen") << QString() << true << "warning"
                                    << "Pilih lokasi penempatan backup database terlebih dahulu";
    QTest::newRow("no database connected") << "b.db" << false << "warning"
                                           << "Koneksikan database terlebih dahulu!";
    QTest::newRow("missing folder") << "tidak-ada/b.db" << true << "error"
                                    << "BackUp database gagal!";
    QTest::newRow("a folder") << "." << true << "error"
                              << "BackUp database gagal!";
    // Writing over the open database or its -wal file must be refused and leave the live file
    // byte-identical.
    QTest::newRow("the database in use") << "<db>" << true << "error"
                                         << "BackUp database gagal!";
    QTest::newRow("its write-ahead log") << "<db>-wal" << true << "error"
                                         << "BackUp database gagal!";
}

void TestMaintenance::backupRefusesWhatItCannotWrite()
{
    QFETCH(QString, target);
    QFETCH(bool, connected);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    TestWorld world;
    // The <db> rows name files on disk, and a server backend has none.
    if (target.startsWith(QLatin1String("<db>")) && TestWorld::OnServer())
        QSKIP("a server database has no file to write over");
    const QString before = Dump(world.Dm().Koneksi());
    // On a server there is no file to hash, and the empty array is never compared there.
    const QByteArray fileBefore = TestWorld::OnServer() ? QByteArray() : FileHash(world.DatabasePath());
    if (!connected)
        world.Dm().Disconnect();

    TFrmBackup window;
    // <db> is replaced by the database path and any suffix is kept, so <db>-wal becomes the path
    // plus -wal.
    if (target.startsWith(QLatin1String("<db>")))
        window.ELokasiDb->setText(world.DatabasePath() + target.mid(4));
    else if (!target.isEmpty())
        window.ELokasiDb->setText(QDir(world.FolderPath()).filePath(target));
    QTest::mouseClick(window.BtnBackup, Qt::LeftButton);

    // Exactly one message, so a refusal is not followed by a second dialog.
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, kind);
    QVERIFY2(world.dialogs.LastText().startsWith(text), qPrintable(world.dialogs.LastText()));
    if (kind == QLatin1String("error"))  // the file and the cause are named
        QVERIFY2(world.dialogs.LastText().count(QLatin1Char('\n')) >= 3, qPrintable(world.dialogs.LastText()));
    // A failed backup must leave no ~ temporary file in the folder.
    QVERIFY(LeftOvers(world).isEmpty());
    if (connected) {
        // The contents and, on a file backend, the raw bytes must be unchanged, so the attempt
        // wrote nothing into the live database.
        QCOMPARE(Dump(world.Dm().Koneksi()), before);
        if (!TestWorld::OnServer())
            QCOMPARE(FileHash(world.DatabasePath()), fileBefore);
    }
}

// The other desk adds a student and a bank in each transaction: a backup read at one
// moment holds as many of the one as of the other, however the tables are read.
void TestMaintenance::backupWhileAnotherDeskWritesIsConsistent()
{
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    // A recursive CTE inserts B1 through B4000 in one statement, and the backup must carry all
    // 4000 rows.
    world.Exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)"
                              " INSERT INTO tblbilling (idBilling, NamaBilling, BesarPembayaran, StatusBilling)"
                              " SELECT 'B' || i, 'SPP', 150000, 'BELUM LUNAS' FROM n"));
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("saat-ramai.db"));
    // The current database path is kept to show that the backup does not switch the program to
    // another file.
    const QString location = CurrentDatabasePath;
    int students = 0;
    {
        // The desk writes to the same database through its own connection on its own thread.
        BusyDesk desk(world.DatabasePath());
        // Waits until at least 20 pairs are committed, or until the desk has given up, so the
        // backup starts while writes are going on.
        while (desk.Written() < 20 && !desk.Finished())
            QThread::msleep(1);
        QCOMPARE(TakeBackup(world, backup),
                 QStringLiteral("BackUp database berhasil!\n\n") + QDir::toNativeSeparators(backup));
        // Gives the desk time to commit more after the backup, so its total exceeds the count in
        // the backup, as checked below.
        QThread::msleep(20);
        desk.Stop();
        QVERIFY2(desk.Failure().isEmpty(), qPrintable(desk.Failure()));

        // The backup is opened directly as SQLite, apart from the program's own connection.
        BackupFile file(backup);
        QCOMPARE(file.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Schema::Examine must recognise the backup as having the program's own schema.
        QCOMPARE(Schema::Examine(file.Db()), Schema::Verdict::Ours);
        QCOMPARE(file.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblbilling")).toInt(), 4000);
        students = file.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsiswa WHERE Noinduk LIKE 'D%'")).toInt();
        QVERIFY(students >= 20);
        // Equal counts in both tables show the backup caught the desk between transactions, never
        // inside one.
        QCOMPARE(file.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank WHERE idBank LIKE 'D%'")).toInt(), students);
        // More pairs were written than the backup holds, so the backup did not simply wait for the
        // writer to end.
        QVERIFY(desk.Written() > students);
    }
    QCOMPARE(CurrentDatabasePath, location);

    // Restoring the backup must bring back exactly the pairs counted in it.
    RestoreFrom(world, backup);
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("Restore Database Berhasil !")),
             qPrintable(world.dialogs.LastText()));
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblsiswa WHERE Noinduk LIKE 'D%'")).toInt(), students);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank WHERE idBank LIKE 'D%'")).toInt(), students);
}

void TestMaintenance::restoreRefusesWhatItCannotUse_data()
{
    QTest::addColumn<QString>("file");  // what the user picks; made by the test
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("text");   // the first line shown
    QTest::addColumn<QString>("cause");  // a part of the cause shown

    // Each row names a file that the test builds below. <db> is the database in use, and baik.db
    // is a valid backup.
    QTest::newRow("nothing chosen") << "" << true << "Anda belum memilih Database untuk di Restore!"
                                    << "";
    QTest::newRow("missing file") << "tidak-ada.db" << true << "File tidak ditemukan!"
                                  << "tidak-ada.db";
    QTest::newRow("a text file") << "catatan.db" << true << "Database yang dipilih salah!"
                                 << "bukan database";
    QTest::newRow("another program's database") << "lain.db" << true << "Database yang dipilih salah!"
                                                << "bukan database";
    QTest::newRow("damaged in the middle") << "rusak.db" << true << "Database yang dipilih salah!"
                                           << "rusak";
    QTest::newRow("from a newer program") << "baru.db" << true << "Database yang dipilih salah!"
                                          << "lebih baru";
    QTest::newRow("the database in use") << "<db>" << true << "Database yang dipilih salah!"
                                         << "sedang dipakai";
    // A valid backup answered with no: the last dialog shown is the question itself.
    QTest::newRow("the user says no") << "baik.db" << false << "Anda yakin akan merestore database?"
                                      << "";
}

void TestMaintenance::restoreRefusesWhatItCannotUse()
{
    QFETCH(QString, file);
    QFETCH(bool, answer);
    QFETCH(QString, text);
    QFETCH(QString, cause);
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    if (file == QLatin1String("<db>") && TestWorld::OnServer())
        QSKIP("a server database is no file to pick");
    // One bank exists both in the backup and in the live database, so the count of 1 at the end
    // holds whether or not anything was replaced.
    world.AddBank(QStringLiteral("Bank Sekarang"));
    const QDir folder(world.FolderPath());
    const QString good = folder.filePath(QStringLiteral("baik.db"));
    TakeBackup(world, good);
    QVERIFY(QFileInfo::exists(good));
    // The backup's own messages are cleared, so only the restore's dialogs are counted.
    world.dialogs.Reset();

    QString path = file.isEmpty() ? QString() : folder.filePath(file);
    // A plain text file carrying a .db name.
    if (file == QLatin1String("catatan.db")) {
        QFile note(path);
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("Daftar belanja kantor, bukan database.\n");
    } else if (file == QLatin1String("lain.db")) {
        // A SQLite file with a tblbilling table that does not match the program's schema. The
        // handle is dropped before removeDatabase.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        Dialect::Run(other, QStringLiteral("CREATE TABLE tblbilling (id INTEGER)"));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    } else if (file == QLatin1String("rusak.db") || file == QLatin1String("baru.db")) {
        QVERIFY(QFile::copy(good, path));
        if (file == QLatin1String("baru.db")) {
            BackupFile newer(path);
            // A user_version one above Schema::Version marks the copy as written by a newer
            // program.
            Dialect::Run(newer.Db(), QStringLiteral("PRAGMA user_version=%1").arg(Schema::Version + 1));
        } else {
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            // One 4096-byte block in the middle is overwritten, and middlePage > 1 keeps the first
            // two blocks, where the file header sits, intact.
            const int pageSize = 4096;
            const qint64 middlePage = damaged.size() / pageSize / 2;
            QVERIFY(middlePage > 1);
            damaged.seek(middlePage * pageSize);
            damaged.write(QByteArray(pageSize, '\xA5'));
        }
    } else if (file == QLatin1String("<db>")) {
        path = world.DatabasePath();
    }
    // The chosen file is hashed when it exists, to show that the refusal did not alter it.
    const QByteArray chosenBefore = QFileInfo::exists(path) ? FileHash(path) : QByteArray();
    const QString before = Dump(world.Dm().Koneksi());
    const QString location = CurrentDatabasePath;

    RestoreFrom(world, path, answer);

    QVERIFY(!world.dialogs.shown.isEmpty());
    const QString shown = world.dialogs.shown.last().text;
    QVERIFY2(shown.startsWith(text), qPrintable(shown));
    QVERIFY2(shown.contains(cause), qPrintable(shown));
    if (file != QLatin1String("baik.db"))
        QCOMPARE(world.dialogs.shown.size(), 1);  // refused before the question
    // After any refusal the program stays connected to the same database with the same contents,
    // and no pre-restore copy or temporary file is left.
    QVERIFY(world.Dm().Connected());
    QCOMPARE(CurrentDatabasePath, location);
    QCOMPARE(Dump(world.Dm().Koneksi()), before);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank")).toInt(), 1);
    if (!chosenBefore.isEmpty())
        QCOMPARE(FileHash(path), chosenBefore);
    QVERIFY(SafetyCopies(world).isEmpty());
    QVERIFY(LeftOvers(world).isEmpty());
}

// The restored data is what the program shows at once: the data module's queries,
// the active year and the main window's status bar; what it replaced is kept.
void TestMaintenance::restoreConnectsTheProgramToTheRestoredData()
{
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    world.AddBank(QStringLiteral("Bank Lama"));
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("Morvik_12-12-2026 09-30-00.db"));
    TakeBackup(world, backup);
    const QString backedUp = Dump(world.Dm().Koneksi());

    // Deactivates the old year and adds a new active year and a bank, so the live data differs
    // from the backup in ways the data module and the main window show.
    world.Exec(QStringLiteral("UPDATE tbltahunajaran SET Aktif = ?"), {false});
    world.AddYear(QStringLiteral("2027/2028"), QStringLiteral("GANJIL"), true);
    world.AddBank(QStringLiteral("Bank Baru"));
    const QString replaced = Dump(world.Dm().Koneksi());
    TFrmMain mainWindow;
    // Before the restore, the status bar shows the newer year.
    mainWindow.ShowActiveYear();
    QCOMPARE(mainWindow.StatusPanel(1)->text(), QStringLiteral("Tahun Ajaran aktif :  2027/2028"));
    const QString location = CurrentDatabasePath;
    world.dialogs.Reset();

    RestoreFrom(world, backup);

    // Two dialogs: the confirmation, then a success message that names the backup, the kept copy
    // and the logout.
    QCOMPARE(world.dialogs.shown.size(), 2);
    QCOMPARE(world.dialogs.shown.at(0).kind, QStringLiteral("confirm"));
    QCOMPARE(world.dialogs.shown.at(0).text,
             QStringLiteral("Anda yakin akan merestore database?\nSemua data akan"
                            " dikembalikan seperti pada saat anda mem-backup database."));
    QCOMPARE(world.dialogs.shown.at(1).kind, QStringLiteral("message"));
    const QStringList copies = SafetyCopies(world);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(world.dialogs.shown.at(1).text, QStringLiteral("Restore Database Berhasil !\n\nData diambil dari:\n")
                                                 + QDir::toNativeSeparators(backup)
                                                 + QStringLiteral("\n\nDatabase sebelum restore disimpan sebagai:\n")
                                                 + QDir::toNativeSeparators(copies.first())
                                                 + QStringLiteral("\n\nAnda telah logout. Silakan login kembali"
                                                                  " dengan user dari database hasil restore."));
    QVERIFY(world.Dm().Connected());
    QCOMPARE(CurrentDatabasePath, location);
    QCOMPARE(Dump(world.Dm().Koneksi()), backedUp);
    // The data module must already report the restored active year.
    QCOMPARE(world.Dm().ActiveYear.Read().tahunAjaran, QStringLiteral("2026/2027"));
    // After the restore the status text also carries the semester of the restored year.
    QCOMPARE(mainWindow.StatusPanel(1)->text(), QStringLiteral("Periode aktif :  2026/2027 : GANJIL"));
    {
        // The copy holds the data as it was just before the restore, Bank Baru included. On a
        // server only that bank is checked.
        BackupFile before(copies.first());
        QCOMPARE(before.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank WHERE NamaBank = 'Bank Baru'")).toInt(), 1);
        if (!TestWorld::OnServer())
            QCOMPARE(Dump(before.Db()), replaced);
    }
    // The backup file itself stays in place after the restore.
    QVERIFY(QFileInfo::exists(backup));
    QVERIFY(LeftOvers(world).isEmpty());

    // A second restore in the same second keeps the first safety copy.
    world.AddBank(QStringLiteral("Bank Sesudah"));
    RestoreFrom(world, backup);
    // Two copies now: the second restore in the same second must not overwrite the first, so the
    // two names differ.
    QCOMPARE(SafetyCopies(world).size(), 2);
    QCOMPARE(Dump(world.Dm().Koneksi()), backedUp);
}

void TestMaintenance::restoreWaitsForAnotherDeskToLetGo()
{
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("b.db"));
    TakeBackup(world, backup);
    world.AddBank(QStringLiteral("Bank Sekarang"));
    const QString before = Dump(world.Dm().Koneksi());
    world.dialogs.Reset();
    {
        // OtherDeskLock holds the database for this block, so the restore runs while another desk
        // has it.
        OtherDeskLock otherDesk(world.DatabasePath());
        RestoreFrom(world, backup);
    }
    QCOMPARE(world.dialogs.shown.last().kind, QStringLiteral("error"));
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral(
                 "Tidak dapat merestore database!\nPastikan database sedang tidak terpakai oleh software lain!")),
             qPrintable(world.dialogs.LastText()));
    // The message ends by stating that the live database is unchanged, which the dump comparison
    // then confirms.
    QVERIFY(world.dialogs.LastText().endsWith(QStringLiteral("Database yang dipakai tidak berubah.")));
    QVERIFY(world.Dm().Connected());
    QCOMPARE(Dump(world.Dm().Koneksi()), before);
    QVERIFY(SafetyCopies(world).isEmpty());
    QVERIFY(LeftOvers(world).isEmpty());
}

void TestMaintenance::backupAndRestoreRoundTripTheDemoDatabase()
{
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    // The demo data gives more than 100 billing rows spread over many tables, so the round trip
    // covers real volume.
    FillDemoData(world.Dm());
    const QString demo = Dump(world.Dm().Koneksi());
    QVERIFY(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblbilling")).toInt() > 100);
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("demo.db"));
    QVERIFY(TakeBackup(world, backup).startsWith(QStringLiteral("BackUp database berhasil!")));

    // Deletes and overwrites data so that only a real restore can make the dump match again.
    world.Exec(QStringLiteral("DELETE FROM tblbilling"));
    world.Exec(QStringLiteral("UPDATE tblsiswa SET Nama = 'diubah'"));
    RestoreFrom(world, backup);
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("Restore Database Berhasil !")),
             qPrintable(world.dialogs.LastText()));
    QCOMPARE(Dump(world.Dm().Koneksi()), demo);
}

// After one restore the file is in WAL mode again, so a program that merely has it
// open still counts: the second restore is refused and the row written in between stays.
void TestMaintenance::secondRestoreIsRefusedWhileAnotherProgramHoldsTheDatabase()
{
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("b.db"));
    TakeBackup(world, backup);
    RestoreFrom(world, backup);
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("Restore Database Berhasil !")),
             qPrintable(world.dialogs.LastText()));
    if (!TestWorld::OnServer())
        QCOMPARE(world.Scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    world.AddBank(QStringLiteral("Bank Antara"));
    world.dialogs.Reset();

    // A second program: on a file it only has the database open; a server desk refuses
    // nobody by being connected, so there it holds its tables.
    TDM secondProgram;
    QVERIFY2(secondProgram.ConnectDatabase(world.DatabasePath()), qPrintable(secondProgram.ConnectionFailure()));
    std::unique_ptr<OtherDeskLock> serverDesk;
    if (TestWorld::OnServer())
        serverDesk = std::make_unique<OtherDeskLock>(world.DatabasePath());
    RestoreFrom(world, backup);
    // reset releases the server lock right after the attempt.
    serverDesk.reset();

    QCOMPARE(world.dialogs.shown.last().kind, QStringLiteral("error"));
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("Tidak dapat merestore database!")),
             qPrintable(world.dialogs.LastText()));
    // The row written after the first restore survives the refused second one.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank WHERE NamaBank = 'Bank Antara'")).toInt(), 1);
    // The second program goes on writing into the database the first one reads.
    Dialect::Run(secondProgram.Koneksi(), QStringLiteral("INSERT INTO tblBank (idBank, NamaBank) VALUES (?, ?)"),
                 {QStringLiteral("B-LAIN"), QStringLiteral("Bank Program Lain")});
    // The second program's row is visible to the first program at once.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank WHERE idBank = 'B-LAIN'")).toInt(), 1);
    // Only the copy made by the first restore exists.
    QCOMPARE(SafetyCopies(world).size(), 1);
    QVERIFY(LeftOvers(world).isEmpty());

    // Once the second program disconnects, the same restore succeeds. The backup held no banks, so
    // the count drops to 0.
    secondProgram.Disconnect();
    RestoreFrom(world, backup);
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("Restore Database Berhasil !")),
             qPrintable(world.dialogs.LastText()));
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank")).toInt(), 0);
}

void TestMaintenance::restoreRefusesABackupWithOneByteChanged_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("the file header") << "header";
    QTest::newRow("inside an amount") << "amount";
    QTest::newRow("the last byte") << "last";
    QTest::newRow("the checksum itself") << "checksum";
}

void TestMaintenance::restoreRefusesABackupWithOneByteChanged()
{
    QFETCH(QString, where);
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    const Money amount = 987654321;  // 0x3ADE68B1, stored as four bytes
    world.Exec(QStringLiteral("INSERT INTO tblbilling (idBilling, NamaBilling, BesarPembayaran, StatusBilling)"
                              " VALUES ('B1', 'SPP', ?, 'BELUM LUNAS')"),
               {amount});
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("b.db"));
    TakeBackup(world, backup);
    // The live amount changes after the backup, so a restore would show up in the dump.
    world.Exec(QStringLiteral("UPDATE tblbilling SET BesarPembayaran = 1"));
    const QString before = Dump(world.Dm().Koneksi());

    // The checksum row alters a byte of the checksum file instead of the backup.
    QFile file(where == QLatin1String("checksum") ? BackupRestore::ChecksumPath(backup) : backup);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    qint64 offset = 0;
    // Offsets: a fixed position in the header, the first stored byte of the amount found by
    // search, the file's last byte, or position 10 of the checksum file.
    if (where == QLatin1String("header"))
        offset = 60;
    else if (where == QLatin1String("amount"))
        offset = bytes.indexOf(QByteArray::fromHex("3ade68b1"));
    else if (where == QLatin1String("last"))
        offset = bytes.size() - 1;
    else
        offset = 10;
    // Also fails the row if the amount's bytes were not found, since indexOf then returns -1.
    QVERIFY(offset > 0);
    file.seek(offset);
    // XOR with a nonzero mask always changes the byte.
    file.write(QByteArray(1, char(bytes.at(offset) ^ (where == QLatin1String("checksum") ? 0x01 : 0x10))));
    file.close();
    world.dialogs.Reset();

    RestoreFrom(world, backup);

    // A changed backup is refused with a single error, before the confirmation is asked.
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
    QVERIFY2(world.dialogs.LastText().startsWith(QStringLiteral("File backup rusak atau berubah\n\n")
                                                 + QDir::toNativeSeparators(backup)),
             qPrintable(world.dialogs.LastText()));
    QCOMPARE(Dump(world.Dm().Koneksi()), before);
    QVERIFY(SafetyCopies(world).isEmpty());
    QVERIFY(LeftOvers(world).isEmpty());
}

// A file without a checksum passes the integrity check first, then the user decides.
void TestMaintenance::restoreOfABackupWithoutChecksumAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("restored after yes") << true;
    QTest::newRow("kept after no") << false;
}

void TestMaintenance::restoreOfABackupWithoutChecksumAsksFirst()
{
    QFETCH(bool, answer);
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("salinan-tangan.db"));
    TakeBackup(world, backup);
    // Removing the checksum file turns this into a backup without one.
    QVERIFY(QFile::remove(BackupRestore::ChecksumPath(backup)));
    world.AddBank(QStringLiteral("Bank Sesudah Backup"));
    world.dialogs.Reset();
    // Queued before RestoreFrom queues its own true, so this answer goes to the checksum question
    // and the later true to the usual confirmation.
    world.dialogs.answers.enqueue(answer);

    RestoreFrom(world, backup);

    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("confirm"));
    QVERIFY2(world.dialogs.shown.first().text.startsWith(QStringLiteral("File backup ini tidak memiliki checksum")),
             qPrintable(world.dialogs.shown.first().text));
    // Yes leads to three dialogs: the checksum question, the confirmation and the success message.
    // No stops after the first.
    QCOMPARE(world.dialogs.shown.size(), answer ? 3 : 1);
    // The bank added after the backup is gone only when the restore went ahead.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank")).toInt(), answer ? 0 : 1);
    QCOMPARE(SafetyCopies(world).size(), answer ? 1 : 0);
}

// A restore logs the user out; the login that follows reads the restored users and rights.
void TestMaintenance::restoreEndsWithALoginAgainstTheRestoredUsers()
{
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    world.AddGroup(QStringLiteral("KASIR LAMA"));
    world.AddUser(QStringLiteral("lama"), QStringLiteral("Lama#2026"), QStringLiteral("Petugas Lama"),
                  QStringLiteral("KASIR LAMA"));
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("b.db"));
    TakeBackup(world, backup);
    world.Exec(QStringLiteral("DELETE FROM tbluser WHERE duser = 'lama'"));
    RegisterMaintenanceWindows();
    TFrmMain mainWindow;
    // Replaced with a no-op, so whatever would quit the application does nothing during the test.
    mainWindow.QuitApplication = [] {};
    // Answers the login window opened by Login1Click with the test admin's credentials.
    WhenShown<TFrmLogin>([](TFrmLogin *login) {
        login->ELogin->setText(TestAdminUser);
        login->EPassword->setText(TestAdminPassword);
        login->BtnLogin->click();
    });
    mainWindow.Login1Click();
    QCOMPARE(DM->LoginUser, TestAdminUser);
    world.dialogs.Reset();

    // Answers the restore's confirmation question.
    world.dialogs.answers.enqueue(true);
    // The backup path is typed into the restore window directly, bypassing the file dialog.
    WhenShown<TFrmRestoreDatabase>([backup](TFrmRestoreDatabase *restore) {
        restore->eLokasiDb->setText(backup);
        restore->BtnConnect->click();
    });
    // "-" serves as a sentinel: if the hook never runs, the isEmpty check below fails.
    QString userWhileLoggingIn = QStringLiteral("-");
    WhenShown<TFrmLogin>([&userWhileLoggingIn](TFrmLogin *login) {
        // Read while the login window is up, when the user must already be logged out.
        userWhileLoggingIn = DM->LoginUser;
        login->ELogin->setText(QStringLiteral("lama"));
        login->EPassword->setText(QStringLiteral("Lama#2026"));
        login->BtnLogin->click();
    });
    // Tag 23 opens the restore window from the main window, the way the menu would.
    mainWindow.RunCommand(23);

    QVERIFY2(world.dialogs.LastText().endsWith(
                 QStringLiteral("Silakan login kembali dengan user dari database hasil restore.")),
             qPrintable(world.dialogs.LastText()));
    QVERIFY(userWhileLoggingIn.isEmpty());
    QVERIFY(DM->LoggedIn);
    QCOMPARE(DM->LoginUser, QStringLiteral("lama"));
    // The status bar shows the restored user and group, read from the backup's tables.
    QCOMPARE(mainWindow.StatusPanel(2)->text(), QStringLiteral("  User Aktif  : lama/Petugas Lama"));
    QCOMPARE(mainWindow.StatusPanel(3)->text(), QStringLiteral("  GROUP Aktif  : KASIR LAMA"));
}

void TestMaintenance::restoreWindowListsAndDeletesSafetyCopies()
{
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("b.db"));
    TakeBackup(world, backup);
    RestoreFrom(world, backup);
    const QStringList copies = SafetyCopies(world);
    QCOMPARE(copies.size(), 1);
    world.dialogs.Reset();

    TFrmRestoreDatabase window;
    // A new window lists the one copy with its name, its modification time and its size in kB,
    // with at most one decimal after a comma.
    QCOMPARE(window.LvSalinan->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = window.LvSalinan->topLevelItem(0);
    QCOMPARE(row->text(0), QFileInfo(copies.first()).fileName());
    QCOMPARE(row->text(1), QFileInfo(copies.first()).lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(,\\d)? kB$")).match(row->text(2)).hasMatch(),
             qPrintable(row->text(2)));

    QTest::mouseClick(window.BtnHapusSalinan, Qt::LeftButton);
    // With no row selected, the delete button only warns.
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Pilih salinan database yang akan dihapus!"));

    window.LvSalinan->setCurrentItem(window.LvSalinan->topLevelItem(0));
    // Answering no keeps both the file and its row.
    world.dialogs.answers.enqueue(false);
    QTest::mouseClick(window.BtnHapusSalinan, Qt::LeftButton);
    QCOMPARE(world.dialogs.shown.last().kind, QStringLiteral("confirm"));
    QVERIFY(QFileInfo::exists(copies.first()));
    QCOMPARE(window.LvSalinan->topLevelItemCount(), 1);

    window.LvSalinan->setCurrentItem(window.LvSalinan->topLevelItem(0));
    world.dialogs.answers.enqueue(true);
    QTest::mouseClick(window.BtnHapusSalinan, Qt::LeftButton);
    // Answering yes removes the copy and its checksum file and empties the list. With nothing
    // left, the button is disabled.
    QVERIFY(!QFileInfo::exists(copies.first()));
    QVERIFY(!QFileInfo::exists(BackupRestore::ChecksumPath(copies.first())));
    QCOMPARE(window.LvSalinan->topLevelItemCount(), 0);
    QVERIFY(!window.BtnHapusSalinan->isEnabled());
}

// Only this program's own temporary names, and only those left alone long enough.
void TestMaintenance::leftOversBesideTheDatabaseAreRemovedAtStart()
{
    const QTemporaryDir folder;
    const QString database = QDir(folder.path()).filePath(QStringLiteral("sekolah.db"));
    const QDateTime now = QDateTime::currentDateTime();
    // Names the cleanup must remove. Each name in others differs from these in one respect: it has
    // no token, no leading ~, or an extra suffix.
    const QStringList ours{QStringLiteral("~restore.0123456789ab.tmp"), QStringLiteral("~restore.0123456789ab.tmp-wal"),
                           QStringLiteral("~sekolah_sebelum_restore_12-12-2026 09-30-00.db.abcdef012345.tmp"),
                           QStringLiteral("~b.db.sha256.00aa11bb22cc.tmp")};
    const QStringList others{QStringLiteral("sekolah.db"), QStringLiteral("~catatan.tmp"),
                             QStringLiteral("~restore.tmp"), QStringLiteral("restore.0123456789ab.tmp"),
                             QStringLiteral("~restore.0123456789ab.tmp.bak")};
    // Matches the pattern but keeps its fresh modification time, so it is too young to be removed.
    const QString recent = QStringLiteral("~restore.fedcba987654.tmp");
    for (const QString &name : ours + others + QStringList{recent}) {
        QFile file(QDir(folder.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush();
        // All other files are dated a minute beyond LeftOverAgeSeconds, so their name alone
        // decides whether they go.
        if (name != recent)
            QVERIFY(file.setFileTime(now.addSecs(-BackupRestore::LeftOverAgeSeconds - 60),
                                     QFileDevice::FileModificationTime));
    }

    // RemoveLeftOvers returns the names it deleted. Both lists are sorted because directory order
    // is not fixed.
    QStringList removed = BackupRestore::RemoveLeftOvers(database, now);
    removed.sort();
    QStringList expected = ours;
    expected.sort();
    QCOMPARE(removed, expected);
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    expected = others + QStringList{recent};
    expected.sort();
    QCOMPARE(left, expected);
}

void TestMaintenance::privateFilesAreReadableByTheirOwnerOnly()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps them private by the user's own folders");
#endif
    TestWorld world;
    const SafetyCopyCleanup cleanup{world};
    const QString backup = QDir(world.FolderPath()).filePath(QStringLiteral("b.db"));
    TakeBackup(world, backup);
    RestoreFrom(world, backup);
    const QString created = QDir(world.FolderPath()).filePath(QStringLiteral("baru.db"));
    // A newly created database is checked as well, not only the files that backup and restore
    // write.
    Schema::CreateDatabase(created, {QStringLiteral("admin"), QStringLiteral("rahasia"), QStringLiteral("Admin")});
    const QString log = QDir(world.FolderPath()).filePath(QStringLiteral("dorvana.log"));
    // A log file written through Log is the last file whose permissions are checked.
    Log::Install(log);
    qCInfo(lcDatabase) << "baris uji";
    Log::Uninstall();

    // Any group or other bit fails the check, and the owner must still be able to write.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // value(0) gives an empty path when there is no copy, and the exists check then reports it.
    const QString safetyCopy = SafetyCopies(world).value(0);
    for (const QString &path : {backup, BackupRestore::ChecksumPath(backup), safetyCopy,
                                BackupRestore::ChecksumPath(safetyCopy), created, log}) {
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        QVERIFY2((permissions & others) == 0 && (permissions & QFileDevice::WriteOwner), qPrintable(path));
    }
}
