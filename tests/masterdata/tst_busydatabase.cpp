/*
 * Checks how the master-data forms behave when a write fails for a reason other than bad input.
 * One data-driven test opens each form, holds an OtherDeskLock on the database while one action
 * runs, and expects a busy warning, an unchanged count and the same mode. It then repeats the
 * action once the lock is released. Two more tests force an unexpected database error and
 * duplicate entries, and check the dialog shown, the log, and that the grid and its count label
 * stay as they were.
 */
#include "TestMasterData.h"

#include "Dialogs.h"
#include "Driver.h"
#include "Log.h"
#include "TestSupport.h"
#include "UBank.h"
#include "UGroup.h"
#include "UJenisPembayaran.h"
#include "UKelas.h"
#include "UPeriode.h"
#include "UUser.h"
#include "identitas.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Maps a window name from the data rows to a new form. Any name not listed, such as `identitas`,
// gets TFrmIdentitas.
std::unique_ptr<QDialog> OpenWindow(const QString &name)
{
    if (name == QLatin1String("bank"))
        return std::make_unique<TFrmBank>();
    if (name == QLatin1String("kelas"))
        return std::make_unique<TFrmKelas>();
    if (name == QLatin1String("periode"))
        return std::make_unique<TFrmPeriode>();
    if (name == QLatin1String("jenis"))
        return std::make_unique<TFrmJenisPembayaran>();
    if (name == QLatin1String("group"))
        return std::make_unique<TFrmGroup>();
    if (name == QLatin1String("user"))
        return std::make_unique<TFrmUser>();
    return std::make_unique<TFrmIdentitas>();
}

// The group and user forms keep their rows in a grid named grDataR, while the others use GrData.
// The chosen name is passed to Driver.
QString GridOf(const QString &window)
{
    return window == QLatin1String("group") || window == QLatin1String("user") ? QStringLiteral("grDataR")
                                                                               : QStringLiteral("GrData");
}

}  // namespace

// Each row names the form, the steps run before the lock (`prepare`) and the action run under it
// (`act`). It also gives a count query with its value before and after a successful action, and
// the mode the form must keep after the refused one.
void TestMasterData::busyDatabaseIsToldAndNothingWritten_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("prepare");
    QTest::addColumn<QStringList>("act");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("mode");

    const QString banks = QStringLiteral("SELECT COUNT(*) FROM tblBank");
    QTest::newRow("bank added") << "bank" << QStringList{"BtnTambah", "Ebank=BANK BNI"} << QStringList{"BtnSimpan"}
                                << banks << 1 << 2 << "add";
    QTest::newRow("bank deleted") << "bank" << QStringList{"row 0"} << QStringList{"row 0", "BtnHapus"} << banks << 1
                                  << 0 << "view";
    QTest::newRow("class added") << "kelas" << QStringList{"BtnTambah", "ETingkat=7", "EKelas=VII-A"}
                                 << QStringList{"BtnSimpan"} << "SELECT COUNT(*) FROM tblkelas" << 0 << 1 << "add";
    QTest::newRow("year added") << "periode" << QStringList{"BtnTambah", "EPeriode=2027/2028"}
                                << QStringList{"BtnSimpan"} << "SELECT COUNT(*) FROM tblTahunAjaran" << 2 << 3 << "add";
    // The test body seeds 2025/2026 as inactive and 2026/2027 as active. So activating 2025/2026
    // moves its active count from 0 to 1, and adding a year moves the total from 2 to 3.
    QTest::newRow("year activated")
        << "periode" << QStringList{"pick 2025/2026|GANJIL"} << QStringList{"BtnSetAktif"}
        << "SELECT COUNT(*) FROM tblTahunAjaran WHERE aktif=true AND TahunAjaran='2025/2026'" << 0 << 1 << "view";
    QTest::newRow("item added") << "jenis" << QStringList{"BtnTambah", "EKeterangan=SPP"} << QStringList{"BtnSimpan"}
                                << "SELECT COUNT(*) FROM tblJenisPembayaran" << 0 << 1 << "add";
    // tblmenu starts with 32 rows and a saved group adds 32 more, so one new group doubles the
    // count to 64.
    QTest::newRow("group added") << "group" << QStringList{"BtnTambah", "Egroup=Kasir"} << QStringList{"BtnSimpan"}
                                 << "SELECT COUNT(*) FROM tblmenu" << 32 << 64 << "add";
    // The user count starts at 1, so the world already holds one user. The password is typed into
    // both Epassword and Eulang.
    QTest::newRow("user added") << "user"
                                << QStringList{"BtnTambah", "ENama=Siti", "Euser=siti", "Epassword=k4s1r",
                                               "Eulang=k4s1r"}
                                << QStringList{"BtnSimpan"} << "SELECT COUNT(*) FROM tbluser" << 1 << 2 << "add";
    // The identity form stays in edit mode after the busy refusal, where the other forms stay in
    // add or view mode.
    QTest::newRow("identity saved") << "identitas" << QStringList{"BtnUbah",
                                                                  "Enamasekolah=SMP Dorvana",
                                                                  "Ekapalasekolah=Drs. Amir",
                                                                  "Enipkepsek=1967",
                                                                  "EnamaTU=Rina",
                                                                  "EnipTU=1980"}
                                    << QStringList{"BtnSimpan"} << "SELECT COUNT(*) FROM tblidentitas" << 0 << 1
                                    << "edit";
}

// Another desk holds the write lock: the action says so, writes nothing, keeps what
// was typed, and works once the lock is gone.
void TestMasterData::busyDatabaseIsToldAndNothingWritten()
{
    QFETCH(QString, window);
    QFETCH(QStringList, prepare);
    QFETCH(QStringList, act);
    QFETCH(QString, count);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, mode);

    TestWorld world;
    // A short busy timeout makes the locked write give up soon instead of waiting on the other
    // desk.
    world.UseBusyTimeout(100);
    world.AddBank(QStringLiteral("BANK BRI"));
    world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    const std::unique_ptr<QDialog> form = OpenWindow(window);
    ShowActive(form.get());
    Driver ui(form.get(), world.dialogs, GridOf(window));
    // `prepare` runs before the lock, and its dialogs are cleared, so only the action's messages
    // are compared.
    ui.Run(prepare);
    world.dialogs.Reset();

    // The lock is held through a unique_ptr so that reset() can release it at a chosen point while
    // the form stays open.
    auto lock = std::make_unique<OtherDeskLock>(world.DatabasePath());
    ui.Run(act);
    // The pattern keeps only lines that do not start with `confirm`. A delete's confirmation is
    // therefore ignored, and exactly one busy warning must remain.
    const QStringList told = ShownWithKinds(world.dialogs).filter(QRegularExpression(QStringLiteral("^(?!confirm)")));
    QCOMPARE(told, QStringList{QStringLiteral("warning: ") + BusyDatabaseText});
    QCOMPARE(ui.Mode(), mode);
    lock.reset();
    // The count is read after the lock is released, and it must still equal `before`: the locked
    // attempt wrote nothing.
    QCOMPARE(world.Scalar(count).toInt(), before);

    world.dialogs.Reset();
    // The same action, run again, now succeeds, which shows that the typed entries and the
    // selection survived the refusal.
    ui.Run(act);
    QVERIFY(!world.dialogs.Texts().contains(BusyDatabaseText));
    QCOMPARE(world.Scalar(count).toInt(), after);
}

// A failure that is neither a refused row nor a busy database shows that it failed, keeps
// the entry, and writes its reason to the log: the driver's words never reach the box.
void TestMasterData::otherFailuresShowTheirReason()
{
    TestWorld world;
    // The log goes to a temporary folder, which QTemporaryDir removes when the test ends.
    QTemporaryDir folder;
    const QString logPath = folder.filePath(QStringLiteral("dorvana.log"));
    Log::Install(logPath);
    TFrmBank window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    ui.Run({"BtnTambah", "Ebank=BANK BNI"});
    // Renaming the table under the open form makes the save fail with an error that is neither a
    // duplicate nor a lock.
    world.Exec(QStringLiteral("ALTER TABLE tblBank RENAME TO tblBankLama"));
    ui.Run({"BtnSimpan"});
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(world.dialogs.shown.first().kind, QStringLiteral("error"));
    Log::Uninstall();
    // The box shows only the generic text for DatabaseError::Kind::Other, while the log must name
    // the table, matched regardless of case.
    QCOMPARE(world.dialogs.LastText(), KindText(DatabaseError::Kind::Other));
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("tblbank"), Qt::CaseInsensitive));
    // The form stays in add mode with the name still typed, so the entry is not lost.
    QCOMPARE(ui.Mode(), QStringLiteral("add"));
    QCOMPARE(window.Ebank->text(), QStringLiteral("BANK BNI"));
}

// A refused write runs beside the list, so the grid keeps its rows and its count label agrees.
void TestMasterData::failedWritesKeepGridAndCountInStep()
{
    TestWorld world;
    // Administrator already exists, so adding Kasir here makes two groups.
    world.AddGroup(QStringLiteral("Kasir"));
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);

    TFrmGroup groups;
    ShowActive(&groups);
    Driver groupUi(&groups, world.dialogs, QStringLiteral("grDataR"));
    // Lowercase `kasir` is refused as a duplicate of Kasir.
    groupUi.Run({"BtnTambah", "Egroup=kasir", "BtnSimpan"});
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Data User Sudah Ada !"));
    QCOMPARE(groupUi.GridColumn(1), (QStringList{"Administrator", "Kasir"}));
    QCOMPARE(groupUi.Text(QStringLiteral("LblJumlah")), QStringLiteral("Jumlah Group : 2"));
    // 64 menu rows, 32 for each of the two groups, show that the refused group left no rows
    // behind.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmenu")).toInt(), 64);
    // The group form is closed before the year form opens.
    groups.close();

    TFrmPeriode years;
    ShowActive(&years);
    Driver yearUi(&years, world.dialogs);
    // 2026/2027 already exists, so this save is refused, and the grid still holds one row with a
    // matching count label.
    yearUi.Run({"BtnTambah", "EPeriode=2026/2027", "BtnSimpan"});
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Tahun Ajaran Sudah ada atau ada data yang salah!"));
    QCOMPARE(yearUi.GridColumn(1), QStringList{"2026/2027"});
    QCOMPARE(yearUi.Text(QStringLiteral("lblSrcRes")), QStringLiteral("Jumlah Data :1"));
}
