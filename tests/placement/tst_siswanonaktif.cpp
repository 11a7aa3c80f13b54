/*
 * Tests TFrmMutasiIndividu, the window that records one student leaving the school. A student is
 * picked in grData, Btntambah switches to add mode, CBJenis and Etambahan give the reason and
 * remark, and BtnSimpan asks and then writes. LeavingWorld builds the year, class and three placed
 * students each test starts from, and its Placements reads a student's rows back as text. The
 * tests check the row written and the student's FlagNonAktif, and that each refusal writes
 * nothing. They also check that a change made after the list was read is noticed, that a failed
 * deactivation keeps nothing, and that the list is empty when no year is active.
 */
#include "TestPlacement.h"

#include "Driver.h"
#include "TestSupport.h"
#include "USiswaNonAktif.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// The year 2026/2027 with both semester rows, one class, and three students placed
// on the GANJIL row as a promotion places them.
struct LeavingWorld
{
    // activeSemester chooses which of this year's two rows is active; the earlier year gets no
    // active flag.
    explicit LeavingWorld(const QString &activeSemester = QStringLiteral("GANJIL"))
    {
        earlierId = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
        ganjilId = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), activeSemester == "GANJIL");
        genapId = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"), activeSemester == "GENAP");
        classId = world.AddClass(QStringLiteral("VII-A"), 7);
        for (const QString &name : {QStringLiteral("Ani"), QStringLiteral("Budi"), QStringLiteral("Citra")}) {
            // The number comes from the first letter: Ani gives 001, Budi 002, Citra 003.
            const QString noInduk = QStringLiteral("00%1").arg(name.at(0).unicode() - 'A' + 1);
            world.AddStudent(noInduk, name);
            // Every placement goes on the GANJIL row, whichever semester is active.
            placements.append(world.AddPlacement(noInduk, classId, ganjilId));
        }
    }
    QString ActiveId() const
    {
        // The id of the row marked Aktif, used to check which year a leaving row is written on.
        return world.Scalar(QStringLiteral("SELECT idTahunAjaran FROM tbltahunajaran WHERE Aktif = true")).toString();
    }
    QStringList Placements(const QString &noInduk)
    {
        // Each row reads "reason|remark|state": an empty remark when there is none, and "-" for an
        // inactive row, e.g. "Siswa Baru||aktif".
        return Column(world,
                      QStringLiteral("SELECT KeteranganMutasi || '|' || COALESCE(keterangantambahan, '') || '|' || "
                                     "CASE WHEN flagaktif THEN 'aktif' ELSE '-' END FROM tblmutasi "
                                     "WHERE Noinduk = '%1' ORDER BY idmutasi")
                          .arg(noInduk));
    }

    // mutable so that the const ActiveId can query through it.
    mutable TestWorld world;
    QString earlierId, ganjilId, genapId, classId;
    QStringList placements;
};

}  // namespace

// A student leaves in either semester: the last placement carries the reason, the
// trimmed remark and the active row, and nothing of his stays active.
void TestPlacement::leavingWritesTheLastPlacementAndDeactivates_data()
{
    QTest::addColumn<QString>("semester");
    QTest::newRow("GANJIL") << "GANJIL";
    QTest::newRow("GENAP, placed on the GANJIL row") << "GENAP";
}

void TestPlacement::leavingWritesTheLastPlacementAndDeactivates()
{
    QFETCH(QString, semester);
    LeavingWorld w(semester);
    TFrmMutasiIndividu window;
    ShowActive(&window);
    Driver ui(&window, w.world.dialogs, QStringLiteral("grData"));
    // In this window column 1 of grData holds the student numbers.
    QCOMPARE(ui.GridColumn(1), (QStringList{"001", "002", "003"}));
    QCOMPARE(window.Esemester->text(), semester);

    ui.Run({"pick 002", "Btntambah"});
    QCOMPARE(ui.Mode(), QStringLiteral("add"));
    // In add mode the list, the search and the class cannot be used.
    QVERIFY(!window.grData->isEnabled() && !window.eSearch->isEnabled() && !window.Cbkelas->isEnabled());
    // The blanks and the newline around the remark are trimmed before it is stored.
    ui.Run({"CBJenis=Dikeluarkan", "Etambahan=  pindah ke Bandung \n", "BtnSimpan"});

    QCOMPARE(w.world.dialogs.shown.size(), 2);
    const QString question = w.world.dialogs.shown.at(0).text;
    // The confirmation names the student's number, his name and the reason.
    QVERIFY2(question.contains(QStringLiteral("002")) && question.contains(QStringLiteral("Budi"))
                 && question.contains(QStringLiteral("Dikeluarkan"))
                 && question.contains(QStringLiteral("SUDAH BENAR")),
             qPrintable(question));
    QCOMPARE(w.world.dialogs.LastText(), QStringLiteral("Mutasi Berhasil"));
    // Budi gets a new row with the reason and the trimmed remark, and neither his old row nor the
    // new one is active.
    QCOMPARE(w.Placements(QStringLiteral("002")), (QStringList{"Siswa Baru||-", "Dikeluarkan|pindah ke Bandung|-"}));
    // The leaving row goes on the active year row, the GENAP one in the second case, even though
    // Budi was placed on GANJIL.
    QCOMPARE(w.world
                 .Scalar(QStringLiteral("SELECT idtahunajaran FROM tblmutasi WHERE KeteranganMutasi = 'Dikeluarkan'"))
                 .toString(),
             w.ActiveId());
    QVERIFY(w.world.Scalar(QStringLiteral("SELECT FlagNonAktif FROM tblsiswa WHERE Noinduk = '002'")).toBool());
    QVERIFY(!w.world.Scalar(QStringLiteral("SELECT FlagNonAktif FROM tblsiswa WHERE Noinduk = '001'")).toBool());
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    // After saving, Budi drops out of the list and the form is emptied.
    QCOMPARE(ui.GridColumn(1), (QStringList{"001", "003"}));
    QCOMPARE(window.ENoinduk->text(), QString());
}

// Refusals write nothing; those after Tambah keep the window in add mode.
void TestPlacement::leavingRefusals_data()
{
    // steps are Driver commands. shown is the start of the single dialog expected, where "confirm"
    // checks only its kind. mode is the window mode afterwards.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("mode");
    QTest::newRow("nobody shown") << QStringList{"Btntambah"} << "message: Belum ada data yang dipilih !"
                                  << "view";
    // A remark of blanks and a newline trims to nothing and counts as empty.
    QTest::newRow("remark of blanks") << QStringList{"pick 001", "Btntambah", "Etambahan=  \n ", "BtnSimpan"}
                                      << "message: Data Keterangan Mutasi Kosong"
                                      << "add";
    // Citra has an unpaid bill on an earlier, inactive placement, and that refuses her.
    QTest::newRow("open bill of an earlier year")
        << QStringList{"pick 003", "Btntambah", "Etambahan=pindah", "BtnSimpan"}
        << "message: Siswa Masih Memiliki Tunggakan"
        << "add";
    QTest::newRow("answered no") << QStringList{"pick 001", "Btntambah", "Etambahan=pindah", "answer no", "BtnSimpan"}
                                 << "confirm"
                                 << "add";
}

void TestPlacement::leavingRefusals()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(QString, mode);
    LeavingWorld w;
    // An inactive earlier placement for 003 carries the bill, so before any step there are four
    // rows, three of them active.
    const QString oldPlacement = w.world.AddPlacement(QStringLiteral("003"), w.classId, w.earlierId);
    w.world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"), {false, oldPlacement});
    w.world.AddBill(w.world.AddItem(QStringLiteral("SPP"), QStringLiteral("SPP")), oldPlacement,
                    QStringLiteral("JUNI-SPP"), 150000);
    TFrmMutasiIndividu window;
    ShowActive(&window);
    Driver ui(&window, w.world.dialogs, QStringLiteral("grData"));

    ui.Run(steps);
    const QStringList seen = ShownWithKinds(w.world.dialogs);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().startsWith(shown), qPrintable(seen.first()));
    QCOMPARE(ui.Mode(), mode);
    // Still four rows with three active: nothing was written.
    QCOMPARE(w.world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi")).toInt(), 4);
    QCOMPARE(w.world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE flagaktif = true")).toInt(), 3);
}

// What another desk did after the list was read is seen inside the transaction,
// and a failure part way leaves the student as he was.
void TestPlacement::leavingChecksAgainAndIsAllOrNothing()
{
    LeavingWorld w;
    TFrmMutasiIndividu window;
    ShowActive(&window);
    Driver ui(&window, w.world.dialogs, QStringLiteral("grData"));

    ui.Run({"pick 001", "Btntambah", "Etambahan=pindah"});
    // Stands for another desk retiring 001 after this desk read the list.
    w.world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE Noinduk = '001'"), {false});
    ui.Click(QStringLiteral("BtnSimpan"));
    // The save notices the change, writes nothing and reloads the list without 001.
    QVERIFY2(w.world.dialogs.LastText().contains(QStringLiteral("sudah tidak aktif")),
             qPrintable(w.world.dialogs.LastText()));
    QCOMPARE(w.Placements(QStringLiteral("001")), (QStringList{"Siswa Baru||-"}));
    QCOMPARE(ui.GridColumn(1), (QStringList{"002", "003"}));

    w.world.dialogs.Reset();
    // Makes any change of FlagNonAktif in tblsiswa fail, so the student's deactivation cannot be
    // written.
    w.world.InjectFault(QStringLiteral("keep_student"), QStringLiteral("tblsiswa"),
                        QStringLiteral("UPDATE OF FlagNonAktif"),
                        QStringLiteral("NEW.FlagNonAktif <> OLD.FlagNonAktif"));
    ui.Run({"pick 002", "Btntambah", "Etambahan=pindah", "BtnSimpan"});
    QCOMPARE(w.world.dialogs.shown.last().kind, QStringLiteral("error"));
    QCOMPARE(ui.Mode(), QStringLiteral("add"));
    // Budi's placement is still active and he gained no row, so nothing of the failed save was
    // kept, and the window stays in add mode.
    QCOMPARE(w.Placements(QStringLiteral("002")), (QStringList{"Siswa Baru||aktif"}));
    QVERIFY(!w.world.Scalar(QStringLiteral("SELECT FlagNonAktif FROM tblsiswa WHERE Noinduk = '002'")).toBool());
}

// Without an active year nobody is listed, and so nobody can be made to leave.
void TestPlacement::leavingWithoutAnActiveYear()
{
    TestWorld world;
    // The only year is added without an active flag.
    const QString year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"));
    world.AddStudent(QStringLiteral("001"), QStringLiteral("Ani"));
    world.AddPlacement(QStringLiteral("001"), world.AddClass(QStringLiteral("VII-A"), 7), year);
    TFrmMutasiIndividu window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs, QStringLiteral("grData"));
    // Opening reports that there are no students and lists nobody, so Btntambah then refuses as it
    // does with no pick.
    QCOMPARE(world.dialogs.Texts(), QStringList{"Data Siswa Tidak ada"});
    QCOMPARE(ui.GridColumn(1), QStringList());
    ui.Click(QStringLiteral("Btntambah"));
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Belum ada data yang dipilih !"));
}
