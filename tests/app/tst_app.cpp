/*
 * Tests the program's command line by starting it as a separate process, with the display
 * variables removed and any password passed through the environment or typed on standard input.
 * Each run yields its merged output and exit code. Creation tests then open the new database
 * through TDM to count rows and try logins. Copy tests compare a text summary of row counts, money
 * sums and a login taken before and after. Each test works in its own temporary folder and often
 * lists that folder afterwards, to show that a refused or killed run leaves no file behind. Some
 * cases change or are skipped depending on TestWorld::OnServer().
 */
#include "TestSupport.h"
#include "UDM.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The program's command line: options and creating databases.
class TestApp : public QObject
{
    Q_OBJECT

private:
    // What one run left behind; exitedNormally is false both when the wait timed out and when the
    // program crashed, and the other two fields are then only what the process had so far.
    struct Outcome
    {
        bool exitedNormally = false;
        int exitCode = -1;
        QString output;
    };

    // No display and no platform chosen: the command line must need neither.
    static QProcessEnvironment Headless(const QByteArray &password = QByteArray())
    {
        // Starts from the test's own environment and strips the display variables and the password
        // variable, so a password reaches the program only when the caller passes one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "DORVANA_ADMIN_PASSWORD"})
            environment.remove(QString::fromLatin1(name));
        // The check is isNull, not isEmpty: an empty but non-null array still sets the variable to
        // an empty value, which is how the empty-password and blank-password cases are produced.
        if (!password.isNull())
            environment.insert(QStringLiteral("DORVANA_ADMIN_PASSWORD"), QString::fromUtf8(password));
        return environment;
    }

    // Starts the program, hands it all of input, and waits up to timeoutMs (a minute unless
    // given).
    static Outcome Run(const QStringList &arguments, const QProcessEnvironment &environment,
                       const QByteArray &input = QByteArray(), const QString &folder = QString(), int timeoutMs = 60000)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        // An empty folder leaves the child in the test's own working directory.
        process.setWorkingDirectory(folder);
        process.start(QStringLiteral(DORVANA_PROGRAM), arguments);
        process.write(input);
        // Closing standard input means a prompt that reads past the given lines gets end of input
        // at once instead of blocking until the timeout.
        process.closeWriteChannel();
        Outcome outcome;
        outcome.exitedNormally = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
        outcome.exitCode = process.exitCode();
        // Standard output and standard error are joined, standard output first, so an expected
        // message is found whichever stream carries it.
        outcome.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        // A run still alive after the timeout is killed so it does not outlive the test.
        if (!outcome.exitedNormally)
            process.kill();
        return outcome;
    }

    // Runs headless with only an environment password, and returns just the exit code; the merged
    // output goes to the caller only when asked for.
    static int Create(const QStringList &arguments, const QByteArray &password = QByteArray(),
                      QString *output = nullptr)
    {
        const Outcome outcome = Run(arguments, Headless(password));
        if (output)
            *output = outcome.output;
        return outcome.exitCode;
    }

    static int Count(TDM &dm, const QString &sql)
    {
        QSqlQuery query(dm.Koneksi());
        query.exec(sql);
        // The first column of the first row as an integer; -1 when the query fails or returns no
        // row, so a broken query is never taken for a count of zero.
        return query.next() ? query.value(0).toInt() : -1;
    }

    // Always the user admin; only the password differs between calls.
    static bool LogsIn(TDM &dm, const QString &password)
    {
        dm.LoginUser = QStringLiteral("admin");
        dm.LoginPassword = password;
        return dm.CheckLogin();
    }

    // What must survive a copy: the rows of every table and the money of the bills.
    static QStringList Contents(const QString &location)
    {
        TDM dm;
        // A connection failure gives a one-line summary holding its message, so a comparison with
        // a good summary fails and prints the reason.
        if (!dm.ConnectDatabase(location))
            return {dm.ConnectionFailure()};
        QStringList contents;
        // One line "table count" per table, in a fixed order, so two summaries compare line by
        // line.
        for (const char *table : {"tblidentitas", "tbltahunajaran", "tblkelas", "tblsiswa", "tblmutasi",
                                  "tblJenisPembayaran", "tblbilling", "tblBank", "tblgroup", "tbluser", "tblmenu"})
            contents << QStringLiteral("%1 %2")
                            .arg(QLatin1String(table))
                            .arg(Count(dm, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
        // Sums of the three money columns of tblbilling, so a copy that alters any amount shows up
        // even when every row count matches.
        for (const char *money : {"BesarPembayaran", "jumlahBayar", "Diskon"})
            contents << QStringLiteral("%1 %2")
                            .arg(QLatin1String(money))
                            .arg(Count(dm, QStringLiteral("SELECT SUM(%1) FROM tblbilling").arg(QLatin1String(money))));
        // Bills paid but not yet posted, a count that depends on two column values surviving the
        // copy.
        contents
            << QStringLiteral("lunas %1")
                   .arg(
                       Count(dm, QStringLiteral(
                                     "SELECT COUNT(*) FROM tblbilling WHERE StatusBilling='LUNAS' AND Posting=false")));
        // Placements active under both flags, read through Qmutasi.
        contents << QStringLiteral("aktif %1")
                        .arg(Count(dm,
                                   QStringLiteral("SELECT COUNT(*) FROM Qmutasi WHERE flagaktif=true AND Aktif=true")));
        // Whether admin still logs in with the password admin; the bool goes through QString::arg
        // as 1 or 0, hence the expected "login 1".
        contents << QStringLiteral("login %1").arg(LogsIn(dm, QStringLiteral("admin")));
        return contents;
    }

    static QStringList Entries(const QString &folder)
    {
        // Every entry, hidden ones included, sorted by name, so a leftover temporary or hidden
        // file makes a comparison fail.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void copiesADatabaseThereAndBack();
    void copyRefusesAndChangesNothing_data();
    void copyRefusesAndChangesNothing();
    void createsADatabaseOnAnEmptyServer();

    // Each row: the arguments, the exit code wanted, and a text the output must contain.
    void answersOptionsWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("--create-database <PATH>");
        QTest::newRow("short help names the program")
            << QStringList{QStringLiteral("-h")} << 0 << QStringLiteral("Usage: dorvana [options]");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << QStringLiteral("Dorvana 6.1");
        // Qt's own -platform option must not be reported as unknown; the version is still printed
        // and the exit code is 0.
        QTest::newRow("Qt's own option let through")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")} << 0
            << QStringLiteral("Dorvana 6.1");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 1
                                        << QStringLiteral("Pilihan tidak dikenal: 'bogus'");
        // Same arguments as the row before; this one checks that the error also points to --help.
        QTest::newRow("hint after a mistake")
            << QStringList{QStringLiteral("--bogus")} << 1 << QStringLiteral("--help");
        // An unknown option outweighs --help: the exit code is 1, not 0.
        QTest::newRow("unknown option beside help")
            << QStringList{QStringLiteral("--help"), QStringLiteral("--bogus")} << 1 << QStringLiteral("bogus");
        QTest::newRow("path missing") << QStringList{QStringLiteral("--create-database")} << 1
                                      << QStringLiteral("create-database");
        // --demo without --create-database is refused, and the message names it.
        QTest::newRow("demo alone") << QStringList{QStringLiteral("--demo")} << 1 << QStringLiteral("--demo");
        // A bare argument is refused, not taken as a database path.
        QTest::newRow("stray argument") << QStringList{QStringLiteral("sekolah.db")} << 1
                                        << QStringLiteral("Argumen tidak dikenal: 'sekolah.db'");
    }

    void answersOptionsWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Runs in an empty temporary folder with a ten-second limit.
        const Outcome outcome = Run(arguments, Headless(), QByteArray(), dir.path(), 10000);
        QVERIFY2(outcome.exitedNormally, qPrintable(outcome.output));
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY2(outcome.output.contains(expected), qPrintable(outcome.output));
        // Answering an option must create nothing in the working folder.
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    void createsAnEmptyDatabaseWithThePasswordFromTheEnvironment()
    {
        QTemporaryDir dir;
        // The subfolder sekolah does not exist in the fresh temporary folder, so exit code 0 means
        // the program made the folder as well.
        const QString path = dir.filePath(QStringLiteral("sekolah/baru.db"));
        QCOMPARE(Create({QStringLiteral("--create-database"), path}, "Rahasia-2026"), 0);
        TDM dm;
        QVERIFY(dm.ConnectDatabase(path));
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblsiswa")), 0);
        // A fresh database enables 32 menu entries for the Administrator group.
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblmenu WHERE dgroup='Administrator' AND flag=true")),
                 32);
        QVERIFY(LogsIn(dm, QStringLiteral("Rahasia-2026")));
        // Once a password was given, the default admin password must no longer work.
        QVERIFY(!LogsIn(dm, QStringLiteral("admin")));
    }

    void demoDatabaseHoldsASchoolYear()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEMODorvana.db"));
        // No password is given; the end of this test shows the demo database logs in as admin with
        // the password admin.
        QCOMPARE(Create({QStringLiteral("--create-database"), path, QStringLiteral("--demo")}), 0);
        TDM dm;
        QVERIFY(dm.ConnectDatabase(path));
        QCOMPARE(Count(dm,
                       QStringLiteral("SELECT COUNT(*) FROM tbltahunajaran WHERE aktif=true AND semester='GANJIL'")),
                 1);
        // Classes span three levels, with at least 30 placements and three payment kinds.
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(DISTINCT tingkat) FROM tblkelas")), 3);
        QVERIFY(Count(dm, QStringLiteral("SELECT COUNT(*) FROM Qmutasi")) >= 30);
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(DISTINCT JenisPembayaran) FROM tblJenisPembayaran")), 3);
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblBank")), 2);
        // Both paid and open bills exist, so the billing windows have each kind to show.
        QVERIFY(Count(dm, QStringLiteral("SELECT COUNT(*) FROM Qbilling WHERE StatusBilling='LUNAS'")) > 0);
        QVERIFY(Count(dm, QStringLiteral("SELECT COUNT(*) FROM Qbilling WHERE StatusBilling='BELUM LUNAS'")) > 0);
        // Exactly one identity row carries a non-empty logo.
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblidentitas WHERE length(logo1) > 0")), 1);
        QVERIFY(LogsIn(dm, QStringLiteral("admin")));
    }

    void refusesAnExistingFileAndLeavesIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ada.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Content that is not a database, to prove the program leaves an existing file byte for
        // byte as it was.
        file.write("catatan penting");
        file.close();
        QString output;
        // Refused with exit code 1 even though a usable password is given.
        QCOMPARE(Create({QStringLiteral("--create-database"), path}, "x", &output), 1);
        QVERIFY(output.contains(QStringLiteral("sudah ada")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("catatan penting"));
    }

    void refusesAnEmptyPassword()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kosong.db"));
        // An empty but non-null password sets the variable to an empty value; it is refused and no
        // file is made.
        QCOMPARE(Create({QStringLiteral("--create-database"), path}, ""), 1);
        QVERIFY(!QFile::exists(path));
    }

    void refusesPathsThatNameNoFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Each row: a path and a text the refusal must contain.
        QTest::newRow("empty") << QString() << QStringLiteral("tidak boleh kosong");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("tidak boleh kosong");
        // SQLite's name for an in-memory database, not a file; the message must quote it.
        QTest::newRow("memory") << QStringLiteral(":memory:") << QStringLiteral("\":memory:\"");
        // catatan.txt is made by the test as a plain file, so it cannot serve as a folder.
        QTest::newRow("folder is a file") << QStringLiteral("catatan.txt/baru.db") << QStringLiteral("catatan.txt");
    }

    void refusesPathsThatNameNoFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The note exists in every row so that the last row has a file where a folder is wanted;
        // afterwards the folder must hold the note alone.
        QFile note(dir.filePath(QStringLiteral("catatan.txt")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.close();
        // The password is set, so only the path can be the reason for refusing.
        const Outcome outcome =
            Run({QStringLiteral("--create-database"), path}, Headless("Rahasia-2026"), QByteArray(), dir.path());
        QVERIFY2(outcome.exitedNormally, qPrintable(outcome.output));
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.output.contains(expected), qPrintable(outcome.output));
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("catatan.txt")});
    }

    void refusesUnusablePasswords_data()
    {
        // Each row: the environment password, the lines typed at the prompt, and a text the
        // refusal must contain.
        QTest::addColumn<QByteArray>("environment");  // null: not set, so the password is typed
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed twice differently")
            << QByteArray() << QByteArray("Rahasia-1\nRahasia-2\n") << QStringLiteral("tidak sama");
        // A single line counts as a mismatch, not as a password given once.
        QTest::newRow("second line missing")
            << QByteArray() << QByteArray("Rahasia-1\n") << QStringLiteral("tidak sama");
        // Blank lines are refused, although takesAPasswordTypedTwice shows that spaces around a
        // real password are kept.
        QTest::newRow("typed blank") << QByteArray() << QByteArray(" \t \n \t \n")
                                     << QStringLiteral("tidak boleh kosong");
        QTest::newRow("typed empty") << QByteArray() << QByteArray("\n\n") << QStringLiteral("tidak boleh kosong");
        // Empty input: the first prompt meets end of input at once.
        QTest::newRow("nothing typed") << QByteArray() << QByteArray() << QStringLiteral("tidak boleh kosong");
        // A blank environment value is refused by the variable's name rather than falling back to
        // the typed lines, which here match.
        QTest::newRow("blank in the environment")
            << QByteArray("   ") << QByteArray("Rahasia-1\nRahasia-1\n") << QStringLiteral("DORVANA_ADMIN_PASSWORD");
    }

    void refusesUnusablePasswords()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, typed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const Outcome outcome = Run({QStringLiteral("--create-database"), dir.filePath(QStringLiteral("baru.db"))},
                                    Headless(environment), typed);
        QVERIFY2(outcome.exitedNormally, qPrintable(outcome.output));
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.output.contains(expected), qPrintable(outcome.output));
        // No file, temporary or final, may remain after a refusal.
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    void takesAPasswordTypedTwice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("baru.db"));
        const Outcome outcome =
            Run({QStringLiteral("--create-database"), path}, Headless(), QByteArray(" kata sandi 7\n kata sandi 7\n"));
        QCOMPARE(outcome.exitCode, 0);
        // Both prompts appear in the merged output.
        QVERIFY(outcome.output.contains(QStringLiteral("Password untuk user pertama (admin): ")));
        QVERIFY(outcome.output.contains(QStringLiteral("Ulangi password: ")));
        // Only the database remains in the folder.
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("baru.db")});
        TDM dm;
        QVERIFY(dm.ConnectDatabase(path));
        // The leading space is part of the password: the login with it succeeds and the trimmed
        // one fails.
        QVERIFY(LogsIn(dm, QStringLiteral(" kata sandi 7")));
        QVERIFY(!LogsIn(dm, QStringLiteral("kata sandi 7")));
    }

    // Kills a demo creation as soon as its ".part" file appears, then checks that no database is
    // left under the final name and that a second run succeeds.
    void aKilledCreationLeavesNoDatabaseAndBlocksNoRetry()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEMODorvana.db"));
        const QStringList arguments{QStringLiteral("--create-database"), path, QStringLiteral("--demo")};
        QProcess process;
        process.setProcessEnvironment(Headless());
        process.start(QStringLiteral(DORVANA_PROGRAM), arguments);
        QElapsedTimer timer;
        timer.start();
        // Polls every 2 ms until "<path>.part" exists, the program ends, or a minute passes.
        while (!QFile::exists(path + QStringLiteral(".part")) && !process.waitForFinished(2)
               && timer.elapsed() < 60000) { }
        // If the program had already ended, nothing was interrupted and the test would prove
        // nothing.
        QVERIFY2(process.state() == QProcess::Running, "the program ended before its temporary file was seen");
        process.kill();
        QVERIFY(process.waitForFinished(10000));
        // The interrupted run must not leave a database under the final name.
        QVERIFY(!QFile::exists(path));

        // A leftover ".part" must not block the retry; afterwards the folder holds the final file
        // alone.
        QCOMPARE(Create(arguments), 0);
        QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("DEMODorvana.db")});
        TDM dm;
        QVERIFY(dm.ConnectDatabase(path));
        QVERIFY(Count(dm, QStringLiteral("SELECT COUNT(*) FROM Qmutasi")) >= 30);
        QVERIFY(LogsIn(dm, QStringLiteral("admin")));
    }
};

// A school moves from its file to a server (or another file) and back, losing nothing.
void TestApp::copiesADatabaseThereAndBack()
{
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo.db"));
    QCOMPARE(Create({QStringLiteral("--create-database"), demo, QStringLiteral("--demo")}), 0);
    // On a server the copy goes into an empty server database, otherwise into a second file.
    const QString there =
        TestWorld::OnServer() ? TestWorld::EmptyServerDatabase() : dir.filePath(QStringLiteral("salinan.db"));
    const QString back = dir.filePath(QStringLiteral("kembali.db"));

    // Demo file to the target, then the target back into a new file, so both directions are
    // exercised.
    QCOMPARE(Create({QStringLiteral("--copy-database"), demo, there}), 0);
    QCOMPARE(Create({QStringLiteral("--copy-database"), there, back}), 0);
    const QStringList original = Contents(demo);
    // These two lines anchor the summary: 195 bills and a working admin login show that real data
    // was compared, not two equally failed connections.
    QVERIFY(original.contains(QStringLiteral("tblbilling 195")));
    QVERIFY(original.contains(QStringLiteral("login 1")));
    QCOMPARE(Contents(there), original);
    QCOMPARE(Contents(back), original);
    if (TestWorld::OnServer()) {
        // The server plans with statistics of the copied rows at once, not after its next automatic analysis.
        TDM dm;
        QVERIFY(dm.ConnectDatabase(there));
        // last_analyze records only an explicit ANALYZE (autoanalyze has its own column), so it
        // being set means the copy analysed tblbilling itself.
        QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM pg_stat_user_tables"
                                          " WHERE relname = 'tblbilling' AND last_analyze IS NOT NULL")),
                 1);
    }
}

void TestApp::copyRefusesAndChangesNothing_data()
{
    // Each row: the situation to build, and a text the refusal must contain.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");
    QTest::newRow("onto an existing file") << "existing file"
                                           << "sudah ada";
    QTest::newRow("from a file of another program") << "foreign source"
                                                    << "bukan database";
    QTest::newRow("from a server that does not answer") << "silent server"
                                                        << "tidak menjawab";
    // Only a server offers a database that holds tables yet can be connected to as a target.
    if (TestWorld::OnServer())
        QTest::newRow("onto a server database holding tables") << "occupied server"
                                                               << "tidak kosong";
}

void TestApp::copyRefusesAndChangesNothing()
{
    QFETCH(QString, situation);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo.db"));
    QCOMPARE(Create({QStringLiteral("--create-database"), demo, QStringLiteral("--demo")}), 0);
    // By default the demo file is copied into a new file, and each situation replaces one side.
    QString from = demo;
    QString to = dir.filePath(QStringLiteral("baru.db"));
    if (situation == QLatin1String("existing file")) {
        to = dir.filePath(QStringLiteral("ada.db"));
        // The target is already a valid database, made with password x.
        QCOMPARE(Create({QStringLiteral("--create-database"), to}, "x"), 0);
    } else if (situation == QLatin1String("foreign source")) {
        from = dir.filePath(QStringLiteral("catatan.db"));
        QFile notes(from);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        // A source that holds plain text, not a database.
        notes.write("catatan keuangan");
    } else if (situation == QLatin1String("silent server")) {
        // A server address on port 1 of the local machine, where the test expects nothing to
        // answer.
        from = QStringLiteral("postgresql://admin@127.0.0.1:1/sekolah");
    } else {
        // The occupied-server case: the empty server database first gets a full set of tables.
        to = TestWorld::EmptyServerDatabase();
        QCOMPARE(Create({QStringLiteral("--create-database"), to}, "x"), 0);
    }
    // Whatever Contents reports for the target, and the folder listing, must be the same after the
    // refused copy.
    const QStringList before = Contents(to);
    const QStringList folder = Entries(dir.path());

    QString output;
    // No password is passed, and the refusal must still end with exit code 1 and name the reason.
    QCOMPARE(Create({QStringLiteral("--copy-database"), from, to}, QByteArray(), &output), 1);
    QVERIFY2(output.contains(reason), qPrintable(output));
    QCOMPARE(Contents(to), before);
    QCOMPARE(Entries(dir.path()), folder);
}

// On a server the database is created inside an empty one, never over a school's tables.
void TestApp::createsADatabaseOnAnEmptyServer()
{
    if (!TestWorld::OnServer())
        QSKIP("the tests run on SQLite");
    const QString server = TestWorld::EmptyServerDatabase();
    // Creation fills the empty server database with the given password.
    QCOMPARE(Create({QStringLiteral("--create-database"), server}, "Rahasia-2026"), 0);
    TDM dm;
    QVERIFY2(dm.ConnectDatabase(server), qPrintable(dm.ConnectionFailure()));
    // The server database gets the same 32 enabled menu entries as a new file.
    QCOMPARE(Count(dm, QStringLiteral("SELECT COUNT(*) FROM tblmenu WHERE flag=true")), 32);
    // The given password replaces the default one.
    QVERIFY(!LogsIn(dm, QStringLiteral("admin")));
    QVERIFY(LogsIn(dm, QStringLiteral("Rahasia-2026")));
    QString output;
    // A second creation on the now filled database is refused, and the first password still works
    // afterwards.
    QCOMPARE(Create({QStringLiteral("--create-database"), server}, "Lain-2027", &output), 1);
    QVERIFY(output.contains(QStringLiteral("tidak kosong")));
    QVERIFY(LogsIn(dm, QStringLiteral("Rahasia-2026")));
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
