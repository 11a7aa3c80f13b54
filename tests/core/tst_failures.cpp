/*
 * Tests how the data layer behaves under failure: nested TransactionGuard objects on one
 * connection, a damaged database file read part way, the failure log with its size limit and
 * password hiding, the active school-year lookup, the column lists of two views, and key
 * uniqueness across processes that insert at the same time. BanksSeenElsewhere opens a second,
 * separately named connection to the same file, so it shows only what has been committed. The
 * other helpers insert and read bank rows through the TestWorld's shared DataSets, so each call
 * replaces whatever statement and bindings the shared DataSet held before.
 */
#include "TestCore.h"

#include "DatabaseLocation.h"
#include "Driver.h"
#include "Ids.h"
#include "Log.h"
#include "TestSupport.h"
#include "UAbout.h"
#include "UMain.h"
#include "UUser.h"
#include "ViewColumns.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

void InsertBank(TestWorld &world, const QString &name)
{
    // Ainsert is shared, so this call overwrites its previous SQL and parameters. Ids::NewId
    // supplies the key, so when a bank name is repeated the insert is rejected as a constraint
    // error, and the tests rely on that.
    DataSet &q = world.Dm().Ainsert;
    q.SetSQL(QStringLiteral("INSERT INTO tblBank (idBank, NamaBank) VALUES (:id, :nama)"));
    q.ParamByName(QStringLiteral("id"), Ids::NewId()).ParamByName(QStringLiteral("nama"), name);
    q.ExecSQL();
}

QStringList Banks(TestWorld &world)
{
    return Column(world, QStringLiteral("SELECT NamaBank FROM tblBank ORDER BY NamaBank"));
}

// What another desk sees: committed rows only.
int BanksSeenElsewhere(const QString &path)
{
    // -1 means the count query failed or returned no row, which is different from a real count of
    // 0.
    int count = -1;
    {
        QSqlDatabase db = DatabaseLocation::Prepare(QStringLiteral("elsewhere"), path, 1000);
        db.open();
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM tblBank")) && query.next())
            count = query.value(0).toInt();
    }
    // removeDatabase runs after the inner block has closed, so the db and query copies are already
    // destroyed. Qt warns when a connection that is still in use is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    return count;
}

// Overwrites the database page holding the text with garbage, as a failing disk would.
void DamagePageHolding(const QString &path, const QByteArray &text, int pageSize)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The whole file is read to find the first place the text appears. offset > 0 rules out both
    // "not found" (-1) and the very start of the file.
    const qint64 offset = file.readAll().indexOf(text);
    QVERIFY(offset > 0);
    // Rounds down to the start of the page: with pageSize 4096, an offset of 10000 seeks to 8192.
    QVERIFY(file.seek(offset / pageSize * pageSize));
    file.write(QByteArray(pageSize, '\xAB'));
}

QString ReadFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // A file that fails to open reads as empty, so a missing log makes the later contains checks
    // fail.
    return QString::fromUtf8(file.readAll());
}

}  // namespace

void TestCore::nestedTransactionsCommitOnceAndFailWhole()
{
    TestWorld world;
    const QSqlDatabase db = world.Dm().Koneksi();

    // An inner guard joins the outer one; nothing is committed before the outermost commits.
    {
        TransactionGuard outer(db);
        // Only the first guard on a connection is the outermost one.
        QVERIFY(outer.Outermost());
        InsertBank(world, QStringLiteral("BANK A"));
        {
            TransactionGuard inner(db);
            QVERIFY(!inner.Outermost());
            InsertBank(world, QStringLiteral("BANK B"));
            inner.Commit();
        }
        // The inner Commit has committed nothing yet: the other connection still counts 0 banks
        // until the outer guard commits.
        QCOMPARE(BanksSeenElsewhere(world.DatabasePath()), 0);
        outer.Commit();
    }
    QCOMPARE(Banks(world), (QStringList{"BANK A", "BANK B"}));

    // An inner step fails and its caller carries on: the outer guard cannot commit the half action.
    {
        TransactionGuard outer(db);
        InsertBank(world, QStringLiteral("BANK C"));
        try {
            TransactionGuard inner(db);
            InsertBank(world, QStringLiteral("BANK D"));
            InsertBank(world, QStringLiteral("BANK A"));
            inner.Commit();
        } catch (const DatabaseError &e) {
            // The repeated name BANK A fails inside the inner guard. The caller catches the error,
            // but the outer Commit still throws, so BANK C and BANK D are dropped along with it.
            QVERIFY(e.IsConstraint());
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, outer.Commit());
    }
    QCOMPARE(Banks(world), (QStringList{"BANK A", "BANK B"}));

    // A failure leaving by exception takes the outer step with it.
    try {
        TransactionGuard outer(db);
        InsertBank(world, QStringLiteral("BANK E"));
        TransactionGuard inner(db);
        InsertBank(world, QStringLiteral("BANK B"));
        inner.Commit();
        // BANK B is a repeated name, so the exception skips both Commits, and both guards unwind
        // without committing; BANK E is not kept.
        outer.Commit();
    } catch (const DatabaseError &) {
    }
    QCOMPARE(Banks(world), (QStringList{"BANK A", "BANK B"}));

    // The next action starts a transaction of its own.
    TransactionGuard next(db);
    // After the failed actions no transaction is left open, so a new guard is outermost again.
    QVERIFY(next.Outermost());
    InsertBank(world, QStringLiteral("BANK F"));
    next.Commit();
    // The three committed banks, A, B and F, are visible from the other connection.
    QCOMPARE(BanksSeenElsewhere(world.DatabasePath()), 3);
}

void TestCore::aReadThatFailsPartWayIsAnError()
{
    // The damage is made by editing a database file on disk, which does not apply when the
    // database runs on a server.
    if (TestWorld::OnServer())
        QSKIP("a damaged page is a fault of the database file");
    TestWorld world;
    const QString year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    const QString placement = world.AddPlacement(world.AddStudent(QStringLiteral("1001"), QStringLiteral("Ani")),
                                                 world.AddClass(QStringLiteral("VII-A"), 7), year);
    const QString item = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    // The 2000 bills are written in one transaction. Each name has a padded number and 60 filler
    // characters, so the table spans many pages and the damaged page lies between the first and
    // last rows.
    world.Exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 2000; ++i)
        world.AddBill(item, placement, QStringLiteral("Tagihan %1 ").arg(i, 5, 10, QLatin1Char('0')) + QString(60, 'x'),
                      25000);
    world.Exec(QStringLiteral("UPDATE tblbilling SET StatusBilling='LUNAS', jumlahBayar=BesarPembayaran,"
                              " tglBayar='2026-12-01', FakturBayar='20261201093000000'"));
    world.Exec(QStringLiteral("COMMIT"));
    const int pageSize = world.Scalar(QStringLiteral("PRAGMA page_size")).toInt();
    // The connection is closed before the file is edited and opened again afterwards, so the
    // damaged bytes are read by a fresh connection.
    world.Dm().Disconnect();
    DamagePageHolding(world.DatabasePath(), "Tagihan 01000", pageSize);
    QVERIFY(world.Dm().ConnectDatabase(world.DatabasePath()));

    // A plain loop over the rows stops early without a word: the fault this guards against.
    QSqlQuery raw(world.Dm().Koneksi());
    QVERIFY(raw.exec(QStringLiteral("SELECT idBilling, NamaBilling FROM tblbilling")));
    int rows = 0;
    while (raw.next())
        ++rows;
    // next() returns false at the damaged page as if the result had ended. Only lastError shows
    // that the row count is short.
    QVERIFY2(rows > 0 && rows < 2000, qPrintable(QString::number(rows) + raw.lastError().text()));
    QVERIFY(raw.lastError().isValid());
    // finish releases the raw statement before the DataSet reads the same table.
    raw.finish();

    DataSet &bills = world.Dm().Aselect;
    bills.SetSQL(QStringLiteral("SELECT idBilling, NamaBilling FROM tblbilling"));
    // Open turns the part-way failure into DatabaseError and leaves the DataSet inactive with 0
    // records, never a partial list.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, bills.Open());
    QVERIFY(!bills.Active());
    QCOMPARE(bills.RecordCount(), 0);

    // The payment list shows the error box, never a short list.
    DataSet &payments = world.Dm().APembayaran;
    // RunGuarded catches the error and shows exactly one error dialog, and the payment list stays
    // empty.
    RunGuarded([&payments] {
        payments.SetSQL(QStringLiteral("SELECT ") + ViewColumns::Qbilling()
                        + QStringLiteral(" FROM Qbilling WHERE FakturBayar <> '' ORDER BY tglBayar, Nama"));
        payments.Open();
    });
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
    QCOMPARE(payments.RecordCount(), 0);
}

void TestCore::logHoldsCaughtFailuresAndNoSecret()
{
    TestWorld world;
    // The short busy timeout makes the insert made under OtherDeskLock give up quickly and be
    // logged as busy.
    world.UseBusyTimeout(50);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dorvana.log"));
    Log::Install(path);

    // A failure the main window swallows on purpose.
    world.Exec(QStringLiteral("ALTER TABLE tblTahunAjaran RENAME TO tblTahunLama"));
    TFrmMain main;
    main.ShowActiveYear();

    // A user whose insert meets a busy database, typed with a password.
    const QString password = QStringLiteral("Rahasia-Kasir-77");
    TFrmUser users;
    ShowActive(&users);
    Driver ui(&users, world.dialogs, QStringLiteral("grDataR"));
    // Driver steps are either control names to click or "name=value" texts to type. The password
    // goes into both password fields.
    ui.Run({"BtnTambah", "ENama=Siti", "Euser=siti", "Epassword=" + password, "Eulang=" + password});
    {
        // The lock is held only while Simpan runs, so only the insert meets the busy database.
        OtherDeskLock lock(world.DatabasePath());
        ui.Run({"BtnSimpan"});
    }
    // The About window is built while the log is still installed, so its label can show the log
    // path checked at the end.
    TFrmAbout about;
    Log::Uninstall();

    const QString log = ReadFile(path);
    QVERIFY2(log.contains(QStringLiteral("dataset=ActiveYear\tkind=other")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("tblTahunAjaran")));
    QVERIFY(log.contains(QStringLiteral("window=FrmUser")));
    QVERIFY(log.contains(QStringLiteral("dataset=Ainsert\tkind=busy\tstatement=INSERT INTO tbluser")));
    // The log must hold neither the typed password nor any argon2 text.
    QVERIFY(!log.contains(password));
    QVERIFY(!log.contains(QStringLiteral("argon2")));
    QVERIFY(about.LblLog->text().contains(path));

    // The file is set aside when it grows past its limit.
    Log::Install(path, 300);
    for (int i = 0; i < 10; ++i)
        qCWarning(lcDatabase) << "baris catatan" << i;
    Log::Uninstall();
    QVERIFY(QFile::exists(path + QStringLiteral(".1")));
    QVERIFY(QFile(path).size() < 300);
}

void TestCore::activeYearTakesBothSemestersOfItsText()
{
    TestWorld world;
    const QString earlier = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GENAP"));
    const QString ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"));
    // Only the GENAP row is active, but placements in both semesters of its year text count as
    // active, while the earlier year's placement does not.
    const QString genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"), true);
    const QString kelas = world.AddClass(QStringLiteral("VII-A"), 7);
    world.AddPlacement(world.AddStudent(QStringLiteral("1001"), QStringLiteral("Ani")), kelas, earlier);
    world.AddPlacement(world.AddStudent(QStringLiteral("1002"), QStringLiteral("Budi")), kelas, ganjil);
    world.AddPlacement(world.AddStudent(QStringLiteral("1003"), QStringLiteral("Citra")), kelas, genap);

    const ActiveYearLookup::Year year = world.Dm().ActiveYear.Read();
    QCOMPARE(year.id, genap);
    QCOMPARE(year.tahunAjaran, QStringLiteral("2026/2027"));
    QCOMPARE(year.semester, QStringLiteral("GENAP"));
    // PlacementCondition and BillCondition each return a WHERE fragment for the column name they
    // are given, so the fragment can be used on tblmutasi and on the Qmutasi view alike.
    QCOMPARE(Column(world, QStringLiteral("SELECT Noinduk FROM tblmutasi WHERE ")
                               + ActiveYearLookup::PlacementCondition(QStringLiteral("idtahunajaran"))
                               + QStringLiteral(" ORDER BY Noinduk")),
             (QStringList{"1002", "1003"}));
    QCOMPARE(Column(world, QStringLiteral("SELECT Noinduk FROM Qmutasi WHERE ")
                               + ActiveYearLookup::BillCondition(QStringLiteral("TahunAjaran"))
                               + QStringLiteral(" ORDER BY Noinduk")),
             (QStringList{"1002", "1003"}));

    // The main window's status bar follows the lookup when the active row changes.
    TFrmMain main;
    // Comparing each id with the bound one sets Aktif true on exactly one row. Refresh alone
    // updates the status bar, with no call to the window.
    world.Exec(QStringLiteral("UPDATE tblTahunAjaran SET Aktif = (idTahunAjaran = ?)"), {earlier});
    world.Dm().ActiveYear.Refresh();
    QCOMPARE(main.StatusPanel(1)->text(), QStringLiteral("Periode aktif :  2025/2026 : GENAP"));
    world.Exec(QStringLiteral("UPDATE tblTahunAjaran SET Aktif = ?"), {false});
    // With no active row, Refresh returns an invalid Year, and the panel switches to its no-year
    // text.
    QVERIFY(!world.Dm().ActiveYear.Refresh().IsValid());
    QCOMPARE(main.StatusPanel(1)->text(), QStringLiteral("Tidak ada tahun ajaran aktif"));
}

void TestCore::listsLeaveThePhotosBehind()
{
    TestWorld world;
    const QList<std::pair<QString, QString>> views{{QStringLiteral("Qmutasi"), ViewColumns::Qmutasi()},
                                                   {QStringLiteral("Qbilling"), ViewColumns::Qbilling()}};
    for (const auto &[view, listed] : views) {
        QSqlQuery query(world.Dm().Koneksi());
        QVERIFY(query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(view)));
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns.append(query.record().fieldName(i).toLower());
        columns.removeAll(QStringLiteral("foto"));
        // Each view's real columns, minus foto, must equal the ViewColumns list, in the same order
        // and separated by exactly ", ".
        QCOMPARE(listed.toLower().split(QStringLiteral(", ")), columns);
    }
    for (DataSet *list : world.Dm().DataSets()) {
        QVERIFY2(!list->SQLText().contains(QStringLiteral("Foto"), Qt::CaseInsensitive), qPrintable(list->Name()));
        if (list->SQLText().contains(QStringLiteral("Qbilling")) || list->SQLText().contains(QStringLiteral("Qmutasi")))
            QVERIFY2(!list->SQLText().contains(QLatin1Char('*')), qPrintable(list->Name()));
    }
}

// Four desks insert at once with keys from their clocks: every row arrives, none twice.
void TestCore::keysStayUniqueAcrossDesks()
{
    TestWorld world;
    constexpr int Desks = 4;
    constexpr int Rows = 300;
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int desk = 1; desk <= Desks; ++desk) {
        desks.push_back(std::make_unique<QProcess>());
        // Each helper process gets the database path, its own name prefix and the number of rows
        // to insert, so names can only collide within one desk.
        desks.back()->start(QStringLiteral(DORVANA_KEY_RACE),
                            {world.DatabasePath(), QStringLiteral("MEJA%1-").arg(desk), QString::number(Rows)});
    }
    for (const auto &desk : desks) {
        // Each process gets up to 120 seconds, and its standard error is shown if it exits with a
        // failure code.
        QVERIFY(desk->waitForFinished(120000));
        QVERIFY2(desk->exitCode() == 0, desk->readAllStandardError().constData());
    }
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblBank")).toInt(), Desks * Rows);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(DISTINCT idBank) FROM tblBank")).toInt(), Desks * Rows);
    // 4 × 300 = 1200 rows, and the ids and the names are each all distinct.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(DISTINCT NamaBank) FROM tblBank")).toInt(), Desks * Rows);
}
