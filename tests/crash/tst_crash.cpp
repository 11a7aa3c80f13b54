#include "BackupRestore.h"
#include "DatabaseCopy.h"
#include "DatabaseError.h"
#include "DatabaseLocation.h"
#include "Ids.h"
#include "TestSupport.h"
#include "Vocabulary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <memory>

// Each action of the program that writes many rows, carried out by the crash driver
// and killed (SIGKILL) at a random moment inside it. Afterwards the database must
// open, pass its integrity check and hold all of the action or none of it (for a
// promotion, which moves each student in a transaction of its own: all or nothing
// of every student), and what was cut short can be done again to the end.
// DORVANA_CRASH_SEED repeats a run.
namespace {

// The server's runs last about four times as long: fewer kills there keep the suite near a minute.
const int KillsPerAction = TestWorld::OnServer() ? 3 : 4;
constexpr int DriverTimeoutMs = 60000;

// What an action left behind: how many of its rows are there, of how many, and
// what no whole action could have left.
struct Outcome
{
    int found = 0;
    int expected = 0;
    int lost = 0;     // rows of a half-written part
    int doubled = 0;  // rows written twice
    QString detail;
    bool eachAlone = false;  // its parts are transactions of their own: any number of them may be there

    bool Whole() const { return lost == 0 && doubled == 0 && (eachAlone || found == 0 || found == expected); }
    bool All() const { return Whole() && found == expected; }
};

int Count(TestWorld &w, const QString &sql, const QVariantList &values = {})
{
    return w.Scalar(sql, values).toInt();
}

// One action: the database before it, the driver's arguments, and what is there after.
class Action
{
public:
    virtual ~Action() = default;
    // Fills the world's database and gives the driver's arguments after the location.
    virtual QStringList Prepare(TestWorld &w) = 0;
    virtual Outcome Inspect(TestWorld &w) = 0;
    // The location the driver works on and the checks read.
    virtual QString Location(TestWorld &w) { return w.DatabasePath(); }

protected:
    // Students 1xxxx, each placed in the class and year row given.
    static void Enrol(TestWorld &w, int count, const QString &classId, const QString &yearId)
    {
        for (int i = 0; i < count; ++i) {
            const QString noInduk = QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'));
            w.AddStudent(noInduk, QStringLiteral("Siswa %1").arg(i));
            w.AddPlacement(noInduk, classId, yearId);
        }
    }
};

// A one-off item billed to 1000 students in one transaction.
class Billing : public Action
{
    static constexpr int Students = 1000;
    QString item_;

public:
    QStringList Prepare(TestWorld &w) override
    {
        TransactionGuard fill(w.Dm().Koneksi());
        const QString year = w.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        Enrol(w, Students, w.AddClass(QStringLiteral("VII-A"), 7), year);
        item_ = w.AddItem(Bills::Text(Bills::Kind::OneOff), QStringLiteral("SERAGAM"));
        fill.Commit();
        return {item_, QStringLiteral("SERAGAM")};
    }

    Outcome Inspect(TestWorld &w) override
    {
        const QString of = QStringLiteral(" FROM tblbilling WHERE idJenisPembayaran = ?");
        const int bills = Count(w, QStringLiteral("SELECT COUNT(*)") + of, {item_});
        const int billed = Count(w, QStringLiteral("SELECT COUNT(DISTINCT idMutasi)") + of, {item_});
        return {bills, Students, 0, bills - billed, {}};
    }
};

// One payment of a student's month of 3000 bills, on a receipt opened for it.
class Payment : public Action
{
    static constexpr int Bills = 3000;
    QString first_;

public:
    QStringList Prepare(TestWorld &w) override
    {
        TransactionGuard fill(w.Dm().Koneksi());
        const QString year = w.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        Enrol(w, 1, w.AddClass(QStringLiteral("VII-A"), 7), year);
        const QString placement = w.Scalar(QStringLiteral("SELECT idmutasi FROM tblmutasi")).toString();
        const QString item = w.AddItem(Bills::Text(Bills::Kind::Monthly), QStringLiteral("SPP"));
        for (int i = 0; i < Bills; ++i) {
            const QString id = w.AddBill(item, placement, Bills::Text(Bills::Month::July), 1000 + i);
            first_ = first_.isEmpty() ? id : first_;
        }
        fill.Commit();
        return {first_};
    }

    Outcome Inspect(TestWorld &w) override
    {
        const QVariantList paid{Bills::Text(Bills::Status::Paid)};
        const int lines = Count(w, QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE StatusBilling = ?"), paid);
        const int receipts =
            Count(w, QStringLiteral("SELECT COUNT(DISTINCT FakturBayar) FROM tblbilling WHERE StatusBilling = ?"),
                  paid);
        const qint64 short_ = w.Scalar(QStringLiteral("SELECT COALESCE(SUM(BesarPembayaran - jumlahBayar), 0)"
                                                      " FROM tblbilling WHERE StatusBilling = ?"),
                                       paid)
                                  .toLongLong();
        Outcome outcome{lines, Bills, 0, 0, {}};
        if (receipts > 1)
            outcome.doubled = lines;
        if (short_ != 0)
            outcome.lost = lines;
        outcome.detail = QStringLiteral("%1 receipts, %2 short").arg(receipts).arg(short_);
        return outcome;
    }
};

// 500 students of last year's class moved up into this year, each in a transaction of its own.
class Promotion : public Action
{
    static constexpr int Students = 500;
    QString year_;

public:
    QStringList Prepare(TestWorld &w) override
    {
        TransactionGuard fill(w.Dm().Koneksi());
        const QString lastYear = w.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
        year_ = w.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        const QString from = w.AddClass(QStringLiteral("VII-A"), 7);
        Enrol(w, Students, from, lastYear);
        const QString next = w.AddClass(QStringLiteral("VIII-A"), 8);
        fill.Commit();
        return {next, year_, from};
    }

    // Per student: its placements in this year, and whether last year's is still active.
    Outcome Inspect(TestWorld &w) override
    {
        QSqlQuery q(w.Dm().Koneksi());
        q.prepare(
            QStringLiteral("SELECT s.Noinduk,"
                           " (SELECT COUNT(*) FROM tblmutasi m WHERE m.Noinduk = s.Noinduk AND m.idtahunajaran = ?),"
                           " (SELECT COUNT(*) FROM tblmutasi m WHERE m.Noinduk = s.Noinduk AND m.idtahunajaran <> ?"
                           " AND m.flagaktif = ?) FROM tblsiswa s"));
        q.addBindValue(year_);
        q.addBindValue(year_);
        q.addBindValue(true);
        if (!q.exec())
            throw DatabaseError(QStringLiteral("promotion not readable"));
        Outcome outcome{0, Students, 0, 0, {}};
        int moved = 0;
        while (q.next()) {
            const int placed = q.value(1).toInt();
            const bool oldActive = q.value(2).toInt() > 0;
            if (placed > 1)
                outcome.doubled += placed - 1;
            else if ((placed == 1) == oldActive)
                ++outcome.lost;  // a new placement beside the old one still active, or neither
            moved += placed > 0 ? 1 : 0;
        }
        outcome.found = moved;
        outcome.eachAlone = true;
        outcome.detail = QStringLiteral("%1 of %2 moved").arg(moved).arg(Students);
        return outcome;
    }
};

// 2000 students of a workbook admitted with their placements in one transaction.
class Import : public Action
{
    static constexpr int Students = 2000;

public:
    QStringList Prepare(TestWorld &w) override
    {
        const QString year = w.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        return {w.AddClass(QStringLiteral("VII-A"), 7), year, QString::number(Students)};
    }

    Outcome Inspect(TestWorld &w) override
    {
        const int students = Count(w, QStringLiteral("SELECT COUNT(*) FROM tblsiswa WHERE Noinduk LIKE '9%'"));
        const int placed = Count(w, QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE Noinduk LIKE '9%'"));
        return {students, Students, qAbs(students - placed), 0, {}};
    }
};

// The rows that tell one content from another; empty when they cannot be read.
QString Fingerprint(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    const bool read = q.exec(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM tblsiswa) || ' ' || (SELECT COUNT(*) FROM tblmutasi) || ' ' ||"
        " (SELECT COUNT(*) FROM tblbilling) || ' ' || (SELECT COALESCE(SUM(BesarPembayaran), 0) FROM tblbilling)"));
    return read && q.next() ? q.value(0).toString() : QString();
}

// A backup of 1500 billed students restored over a database that has changed since.
class Restore : public Action
{
    QString before_;
    QString backup_;

public:
    QStringList Prepare(TestWorld &w) override
    {
        TransactionGuard fill(w.Dm().Koneksi());
        const QString year = w.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        const QString room = w.AddClass(QStringLiteral("VII-A"), 7);
        Enrol(w, 1500, room, year);
        const QString item = w.AddItem(Bills::Text(Bills::Kind::OneOff), QStringLiteral("SERAGAM"));
        w.Exec(QStringLiteral(
                   "INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling,"
                   " KeteranganBilling, BesarPembayaran, StatusBilling, tglBilling, BillingTahunAjaran)"
                   " SELECT idmutasi, ?, idmutasi, 'SERAGAM', 'SERAGAM', 150000, ?, '2026-07-13', '2026/2027'"
                   " FROM tblmutasi"),
               {item, Bills::Text(Bills::Status::Open)});
        fill.Commit();
        const QString file = QDir(w.FolderPath()).filePath(QStringLiteral("cadangan.db"));
        BackupRestore::WriteSnapshot(w.Dm(), w.DatabasePath(), file);
        backup_ = Fingerprint(w.Dm().Koneksi());
        w.Exec(QStringLiteral("DELETE FROM tblbilling WHERE idBilling IN (SELECT idBilling FROM tblbilling"
                              " ORDER BY idBilling LIMIT 500)"));
        before_ = Fingerprint(w.Dm().Koneksi());
        const QString safety = QDir(w.FolderPath()).filePath(QStringLiteral("salinan-%1.db").arg(Ids::NewId()));
        return {file, safety};
    }

    Outcome Inspect(TestWorld &w) override
    {
        const QString now = Fingerprint(w.Dm().Koneksi());
        Outcome outcome{now == backup_ ? 1 : 0, 1, now == backup_ || now == before_ ? 0 : 1, 0, {}};
        outcome.detail = QStringLiteral("content %1 (before %2, backup %3)").arg(now, before_, backup_);
        return outcome;
    }
};

// A school's file copied to a new database on the server.
class CopyToServer : public Action
{
    QString file_;
    QString target_;
    QString source_;

public:
    QStringList Prepare(TestWorld &w) override
    {
        TransactionGuard fill(w.Dm().Koneksi());
        const QString year = w.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        Enrol(w, 1500, w.AddClass(QStringLiteral("VII-A"), 7), year);
        fill.Commit();
        source_ = Fingerprint(w.Dm().Koneksi());
        file_ = QDir(w.FolderPath()).filePath(QStringLiteral("sekolah.db"));
        BackupRestore::WriteSnapshot(w.Dm(), w.DatabasePath(), file_);
        target_ = TestWorld::EmptyServerDatabase();
        return {target_};
    }
    QString Location(TestWorld &) override { return file_; }

    // Complete, or without a row (or a table) so that the copy can be made again.
    Outcome Inspect(TestWorld &) override
    {
        const QString name = QStringLiteral("copy-target");
        QString there;
        {
            QSqlDatabase target = DatabaseLocation::Prepare(name, target_, 5000);
            if (!target.open())
                throw DatabaseError(QStringLiteral("the copy's target does not open"));
            QSqlQuery tables(target);
            tables.exec(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema()"));
            there = tables.next() && tables.value(0).toInt() == 0 ? QStringLiteral("no table") : Fingerprint(target);
        }
        QSqlDatabase::removeDatabase(name);
        const bool none = there == QLatin1String("no table") || there == QLatin1String("0 0 0 0");
        Outcome outcome{there == source_ ? 1 : 0, 1, there == source_ || none ? 0 : 1, 0, {}};
        outcome.detail = QStringLiteral("target %1 (source %2)").arg(there, source_);
        return outcome;
    }
};

std::unique_ptr<Action> MakeAction(const QString &name)
{
    if (name == QLatin1String("billing"))
        return std::make_unique<Billing>();
    if (name == QLatin1String("payment"))
        return std::make_unique<Payment>();
    if (name == QLatin1String("promotion"))
        return std::make_unique<Promotion>();
    if (name == QLatin1String("import"))
        return std::make_unique<Import>();
    if (name == QLatin1String("restore"))
        return std::make_unique<Restore>();
    return std::make_unique<CopyToServer>();
}

}  // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedPartWay_data();
    void killedPartWay();
    void cleanupTestCase();

private:
    struct Run
    {
        bool killed = false;  // false: the action ended before the kill
        qint64 beganToEndMs = 0;
    };
    Run RunDriver(const QString &action, const QStringList &args, int killAfterMs);
    // Connects the world again once every connection of the driver is gone; the checks every database passes.
    static QStringList Prepare(Action &action, TestWorld &w);
    void Reopen(TestWorld &w);
    void KillRepeatedly(const QString &action);

    QRandomGenerator random_;
    int tried_ = 0;
    int inside_ = 0;
    int survived_ = 0;
    int lost_ = 0;
    int doubled_ = 0;
};

void TestCrash::initTestCase()
{
    const quint32 seed = qEnvironmentVariableIsSet("DORVANA_CRASH_SEED")
                             ? quint32(qEnvironmentVariableIntValue("DORVANA_CRASH_SEED"))
                             : QRandomGenerator::global()->generate();
    qInfo("crash suite: seed %u (DORVANA_CRASH_SEED repeats it)", seed);
    random_.seed(seed);
}

void TestCrash::killedPartWay_data()
{
    QTest::addColumn<QString>("action");
    for (const char *action : {"billing", "payment", "promotion", "import", "restore"})
        QTest::newRow(action) << QString::fromLatin1(action);
    if (TestWorld::OnServer())
        QTest::newRow("copy") << QStringLiteral("copy");
}

TestCrash::Run TestCrash::RunDriver(const QString &action, const QStringList &args, int killAfterMs)
{
    QProcess driver;
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(QStringLiteral(CRASH_DRIVER), QStringList{action} + args);
    Run run;
    QElapsedTimer began;
    while (!driver.canReadLine()) {
        if (!driver.waitForReadyRead(DriverTimeoutMs))
            throw std::runtime_error("the driver did not begin");
    }
    began.start();
    driver.readLine();
    if (killAfterMs >= 0 && !driver.waitForFinished(killAfterMs)) {
        driver.kill();
        run.killed = true;
    }
    if (driver.state() != QProcess::NotRunning && !driver.waitForFinished(DriverTimeoutMs))
        throw std::runtime_error("the driver did not end");
    run.beganToEndMs = began.elapsed();
    if (!run.killed && (driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0))
        throw std::runtime_error("the driver failed");
    return run;
}

// The action's rows, with the server's statistics of them as a database in use
// has them (without, a billing run of 1500 students takes 15 s there instead of 2),
// and the world's connection closed so that the driver is the only program at work.
QStringList TestCrash::Prepare(Action &action, TestWorld &w)
{
    const QStringList args = action.Prepare(w);
    if (TestWorld::OnServer())
        w.Exec(QStringLiteral("ANALYZE"));
    w.Dm().Disconnect();
    return args;
}

void TestCrash::Reopen(TestWorld &w)
{
    if (TestWorld::OnServer()) {
        w.UseBusyTimeout(5000);
        QElapsedTimer waited;
        waited.start();
        while (w.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"
                                       " AND datname = current_database()"))
                       .toInt()
                   > 0
               && waited.elapsed() < 10000)
            QThread::msleep(20);
        return;
    }
    w.UseBusyTimeout(5000);
    QCOMPARE(w.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestCrash::killedPartWay()
{
    QFETCH(QString, action);
    try {
        KillRepeatedly(action);
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

void TestCrash::KillRepeatedly(const QString &action)
{
    QElapsedTimer spent;
    spent.start();
    // Once to the end: the action works and shows how long it lasts.
    qint64 lasts = 0;
    {
        TestWorld w;
        auto once = MakeAction(action);
        const QStringList args = Prepare(*once, w);
        const QString location = once->Location(w);
        lasts = RunDriver(action, QStringList{location} + args, -1).beganToEndMs;
        Reopen(w);
        const Outcome done = once->Inspect(w);
        QVERIFY2(done.All(), qPrintable(done.detail));
    }
    int inside = 0;
    for (int kill = 0; kill < KillsPerAction; ++kill) {
        TestWorld w;
        auto crashed = MakeAction(action);
        const QStringList args = Prepare(*crashed, w);
        const QString location = crashed->Location(w);
        const int after = int(random_.bounded(qMax<qint64>(1, lasts)));
        const Run run = RunDriver(action, QStringList{location} + args, after);
        ++tried_;
        inside += run.killed ? 1 : 0;
        Reopen(w);
        const Outcome left = crashed->Inspect(w);
        lost_ += left.lost;
        doubled_ += left.doubled;
        if (left.Whole())
            ++survived_;
        qInfo("%s: killed after %d of %lld ms%s: %d of %d rows %s", qPrintable(action), after, lasts,
              run.killed ? "" : " (it had ended)", left.found, left.expected, qPrintable(left.detail));
        if (!run.killed)  // it ran faster than the first time: the next kills aim within this length
            lasts = run.beganToEndMs;
        QVERIFY2(left.Whole(), qPrintable(QStringLiteral("%1 half-written after a kill at %2 ms: %3 of %4 rows, %5")
                                              .arg(action)
                                              .arg(after)
                                              .arg(left.found)
                                              .arg(left.expected)
                                              .arg(left.detail)));
        if (left.All())
            continue;
        // What a kill interrupted can be done again, and then it is all there, once.
        w.Dm().Disconnect();
        RunDriver(action, QStringList{location} + args, -1);
        Reopen(w);
        const Outcome again = crashed->Inspect(w);
        QVERIFY2(again.All(), qPrintable(QStringLiteral("%1 made again after a kill: %2 of %3 rows, %4")
                                             .arg(action)
                                             .arg(again.found)
                                             .arg(again.expected)
                                             .arg(again.detail)));
    }
    qInfo("%s: %d of %d kills inside the action, %lld ms in all", qPrintable(action), inside, KillsPerAction,
          spent.elapsed());
    inside_ += inside;
}

void TestCrash::cleanupTestCase()
{
    qInfo("crash suite: %d kills tried (%d inside an action), %d survived, %d rows lost, %d doubled", tried_, inside_,
          survived_, lost_, doubled_);
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
