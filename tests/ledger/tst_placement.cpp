/*
 * Tests placement moves through PlacementMove, leaving school through LeaveSchool and HasOpenBill,
 * and admission through Admission::Admit, each on a fresh PlacementWorld. The world holds last
 * year, this year's GANJIL row (active) and GENAP row, classes VII-A and VIII-A, a monthly item,
 * and students 001 and 002 placed in VII-A last year. Placements() reads a student's tblmutasi
 * rows joined with class and year in idmutasi order and renders each one as a single string. A
 * test can therefore compare a whole history at once, including the active flag, the pick flag and
 * the date. Tests pick a row by setting its flagKelas to false before a move, then check that a
 * successful move writes a new row and that a refused one leaves everything but the pick.
 */
#include "Admission.h"
#include "DatabaseError.h"
#include "Leaving.h"
#include "PlacementMove.h"
#include "TestSupport.h"
#include "Vocabulary.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Last year 2025/2026, this year 2026/2027 active in its GANJIL row; VII-A and
// VIII-A; Ani and Budi placed in VII-A last year, still active there.
struct PlacementWorld
{
    // Only this year's GANJIL row is made active. ani and budi hold placement ids, not No Induk
    // values.
    PlacementWorld()
    {
        lastYear = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
        ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"));
        viiA = world.AddClass(QStringLiteral("VII-A"), 7);
        viiiA = world.AddClass(QStringLiteral("VIII-A"), 8);
        spp = world.AddItem(Bills::Text(Bills::Kind::Monthly), QStringLiteral("SPP"));
        world.AddStudent(QStringLiteral("001"), QStringLiteral("Ani"));
        ani = world.AddPlacement(QStringLiteral("001"), viiA, lastYear);
        world.AddStudent(QStringLiteral("002"), QStringLiteral("Budi"));
        budi = world.AddPlacement(QStringLiteral("002"), viiA, lastYear);
    }

    Desk MakeDesk()
    {
        // Desk is built from the world's connection name, its clock, a user id and a display name,
        // the same way in every test.
        return {world.Dm().ConnectionName(), &world.clock, QStringLiteral("tu"), QStringLiteral("Tata Usaha")};
    }

    // A student's placements, oldest first, as "class year semester remark|extra|active picked date".
    QStringList Placements(const QString &noInduk)
    {
        // The query runs on the world's own connection, and ORDER BY idmutasi lists rows in the
        // order they were written.
        QSqlQuery q(world.Dm().Koneksi());
        // COALESCE turns a missing extra remark into an empty string, so both "|" separators
        // always appear; PlacedLastYear ends in "||" for that reason.
        q.prepare(QStringLiteral("SELECT k.kelas, y.TahunAjaran, y.semester, m.KeteranganMutasi,"
                                 " COALESCE(m.keterangantambahan, ''), m.flagaktif, m.flagKelas, m.tglmutasiKelas"
                                 " FROM tblmutasi m JOIN tblkelas k ON k.idkelas = m.idkelas"
                                 " JOIN tbltahunajaran y ON y.idTahunAjaran = m.idtahunajaran"
                                 " WHERE m.Noinduk = ? ORDER BY m.idmutasi"));
        q.addBindValue(noInduk);
        q.exec();
        QStringList rows;
        while (q.next())
            rows.append(QStringLiteral("%1 %2 %3 %4|%5|%6 %7 %8")
                            .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString(),
                                 Field(q.value(5)).AsBoolean() ? QStringLiteral("aktif") : QStringLiteral("-"),
                                 Field(q.value(6)).AsBoolean() ? QStringLiteral("-") : QStringLiteral("dipilih"),
                                 Field(q.value(7)).AsDate().toString(Qt::ISODate)));
        return rows;
    }

    bool NonActive(const QString &noInduk)
    {
        // FlagNonAktif is read through Field::AsBoolean, the same way Placements() reads its
        // flags.
        return Field(world.Scalar(QStringLiteral("SELECT FlagNonAktif FROM tblsiswa WHERE Noinduk = ?"), {noInduk}))
            .AsBoolean();
    }

    TestWorld world;
    QString lastYear, ganjil, genap, viiA, viiiA, spp, ani, budi;
};

// The constructor's placement without its flags and date, which change with every move; tests
// append the expected flags and date.
const QString PlacedLastYear = QStringLiteral("VII-A 2025/2026 GANJIL Siswa Baru||");

}  // namespace

// Placements and leavings without any window: each move is checked again inside
// its transaction, and a refused one changes nothing but the pick.
class TestPlacementServices : public QObject
{
    Q_OBJECT

private slots:
    void eachMoveWritesItsPlacement_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("placements");

        // Trace for a promotion: the old row becomes "- -", no longer active or picked, and a new
        // VIII-A row in this year's GANJIL row with remark "Naik Kelas" is active. A graduation
        // writes "ALUMNI" and leaves its new row inactive as well.
        QTest::newRow("promotion") << int(PlacementMove::Kind::Promotion)
                                   << QStringList{PlacedLastYear + "- - 2026-07-13",
                                                  "VIII-A 2026/2027 GANJIL Naik Kelas||aktif - 2026-12-12"};
        QTest::newRow("kept back") << int(PlacementMove::Kind::KeptBack)
                                   << QStringList{PlacedLastYear + "- - 2026-07-13",
                                                  "VII-A 2026/2027 GANJIL Tidak Naik||aktif - 2026-12-12"};
        QTest::newRow("graduation, nothing left active")
            << int(PlacementMove::Kind::Graduation)
            << QStringList{PlacedLastYear + "- - 2026-07-13", "VII-A 2026/2027 GANJIL ALUMNI||- - 2026-12-12"};
    }

    void eachMoveWritesItsPlacement()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, placements);

        PlacementWorld w;
        const auto moveKind = PlacementMove::Kind(kind);
        // The row is picked before Move, and the expected history shows the pick cleared
        // afterwards.
        w.world.Exec(QStringLiteral("UPDATE tblmutasi SET flagKelas = ? WHERE idmutasi = ?"), {false, w.ani});
        // Only a promotion goes to VIII-A; kept back and graduation name VII-A, the class already
        // held.
        PlacementMove move(w.MakeDesk(), moveKind, moveKind == PlacementMove::Kind::Promotion ? w.viiiA : w.viiA,
                           w.ganjil);
        QCOMPARE(move.Move(w.ani, QStringLiteral("001")), PlacementMove::Result::Moved);
        QCOMPARE(w.Placements(QStringLiteral("001")), placements);
        // Student 002's placement is still active and not picked.
        QCOMPARE(w.Placements(QStringLiteral("002")), QStringList{PlacedLastYear + "aktif - 2026-07-13"});
    }

    // A promotion and "Tidak Naik" are one move a year, under the same check; a
    // placement that is no longer active is not moved by any kind. A refused move
    // writes nothing and releases the pick.
    void refusedMovesWriteNothing_data()
    {
        QTest::addColumn<int>("earlier");  // the move made first, -1: none
        QTest::addColumn<bool>("pickedLeftMeanwhile");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");

        using K = PlacementMove::Kind;
        using R = PlacementMove::Result;
        QTest::newRow("promoted twice") << int(K::Promotion) << false << int(K::Promotion) << int(R::SecondMoveInYear);
        QTest::newRow("promoted, then kept back")
            << int(K::Promotion) << false << int(K::KeptBack) << int(R::SecondMoveInYear);
        QTest::newRow("kept back, then promoted")
            << int(K::KeptBack) << false << int(K::Promotion) << int(R::SecondMoveInYear);
        QTest::newRow("kept back twice") << int(K::KeptBack) << false << int(K::KeptBack) << int(R::SecondMoveInYear);
        // addRow formats a distinct row name for each kind, all expecting MovedElsewhere once the
        // placement is inactive.
        for (const K kind : {K::Promotion, K::KeptBack, K::Graduation})
            QTest::addRow("placement left meanwhile, kind %d", int(kind))
                << -1 << true << int(kind) << int(R::MovedElsewhere);
        // A graduation leaves nothing active, so a second one is refused as MovedElsewhere rather
        // than SecondMoveInYear.
        QTest::newRow("graduated, then graduated again")
            << int(K::Graduation) << false << int(K::Graduation) << int(R::MovedElsewhere);
    }

    void refusedMovesWriteNothing()
    {
        QFETCH(int, earlier);
        QFETCH(bool, pickedLeftMeanwhile);
        QFETCH(int, kind);
        QFETCH(int, result);

        PlacementWorld w;
        // The earlier move only builds the year's history; its target is always VIII-A, whatever
        // the kind.
        if (earlier >= 0)
            PlacementMove(w.MakeDesk(), PlacementMove::Kind(earlier), w.viiiA, w.ganjil)
                .Move(w.ani, QStringLiteral("001"));
        // The placement is marked inactive without any new row, as if it had been moved elsewhere
        // in the meantime.
        if (pickedLeftMeanwhile)
            w.world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"), {false, w.ani});
        // The pick is set after the earlier move, so the snapshot below shows "dipilih" on the
        // first row and nowhere else.
        w.world.Exec(QStringLiteral("UPDATE tblmutasi SET flagKelas = ? WHERE idmutasi = ?"), {false, w.ani});
        const QStringList before = w.Placements(QStringLiteral("001"));

        QCOMPARE(int(PlacementMove(w.MakeDesk(), PlacementMove::Kind(kind), w.viiiA, w.ganjil)
                         .Move(w.ani, QStringLiteral("001"))),
                 result);
        // The expected history is the snapshot with only the pick released. Trace after an earlier
        // promotion: "...||- dipilih <date>" becomes "...||- - <date>"; the later rows are
        // unchanged.
        QStringList after = before;
        after.first().replace(QStringLiteral(" dipilih "), QStringLiteral(" - "));
        QCOMPARE(w.Placements(QStringLiteral("001")), after);
    }

    // The last placement lies in the class and year row given, with the reason and
    // the remark; nothing of the student stays active.
    void leavingWritesTheLastPlacement()
    {
        PlacementWorld w;
        // The promotion gives the student a placement in the active year, which leaving needs; the
        // NoLongerActive case below lacks it.
        PlacementMove(w.MakeDesk(), PlacementMove::Kind::Promotion, w.viiiA, w.ganjil)
            .Move(w.ani, QStringLiteral("001"));
        // The bill is made on last year's placement and marked fully paid, so a paid bill must not
        // stop the leaving.
        const QString paid = w.world.AddBill(w.spp, w.ani, Bills::Text(Bills::Month::July), 150000);
        w.world.Exec(QStringLiteral(
                         "UPDATE tblbilling SET StatusBilling = ?, jumlahBayar = BesarPembayaran WHERE idBilling = ?"),
                     {Bills::Text(Bills::Status::Paid), paid});

        // The leaving names the GENAP row, not the active GANJIL one, and the new row must lie in
        // the row given, with the reason as remark and "ke Bandung" as the extra remark.
        const Leaving leaving =
            LeaveSchool(w.MakeDesk(), {QStringLiteral("001"), w.viiiA, w.genap, QStringLiteral("Pindah Sekolah"),
                                       QStringLiteral("ke Bandung")});
        QCOMPARE(leaving.result, Leaving::Result::Left);
        // The "Naik Kelas" row loses its active flag and the leaving row is written inactive, so
        // nothing of the student stays active.
        QCOMPARE(w.Placements(QStringLiteral("001")),
                 (QStringList{PlacedLastYear + "- - 2026-07-13", "VIII-A 2026/2027 GANJIL Naik Kelas||- - 2026-12-12",
                              "VIII-A 2026/2027 GENAP Pindah Sekolah|ke Bandung|- - 2026-12-12"}));
        // placementId identifies the row the leaving wrote.
        QCOMPARE(w.world
                     .Scalar(QStringLiteral("SELECT KeteranganMutasi FROM tblmutasi WHERE idmutasi = ?"),
                             {leaving.placementId})
                     .toString(),
                 QStringLiteral("Pindah Sekolah"));
        QVERIFY(w.NonActive(QStringLiteral("001")));
        QVERIFY(!w.NonActive(QStringLiteral("002")));
    }

    void leavingRefusals_data()
    {
        // The bill year is written onto the bill after it is made; an empty value means no bill is
        // made.
        QTest::addColumn<QString>("openBillYear");  // empty: none
        QTest::addColumn<bool>("promoted");         // Ani's placement in the active year
        QTest::addColumn<int>("result");

        QTest::newRow("an open bill of this year") << "2026/2027" << true << int(Leaving::Result::OpenBill);
        QTest::newRow("an open bill of last year") << "2025/2026" << true << int(Leaving::Result::OpenBill);
        QTest::newRow("no placement in the active year") << "" << false << int(Leaving::Result::NoLongerActive);
    }

    void leavingRefusals()
    {
        QFETCH(QString, openBillYear);
        QFETCH(bool, promoted);
        QFETCH(int, result);

        PlacementWorld w;
        if (!openBillYear.isEmpty()) {
            // The bill is added on last year's placement and then relabelled with the year under
            // test. Both years must refuse the leaving with OpenBill.
            const QString bill = w.world.AddBill(w.spp, w.ani, Bills::Text(Bills::Month::June), 150000);
            w.world.Exec(QStringLiteral("UPDATE tblbilling SET BillingTahunAjaran = ? WHERE idBilling = ?"),
                         {openBillYear, bill});
        }
        if (promoted)
            PlacementMove(w.MakeDesk(), PlacementMove::Kind::Promotion, w.viiiA, w.ganjil)
                .Move(w.ani, QStringLiteral("001"));
        // HasOpenBill must agree with the setup, independently of LeaveSchool.
        QCOMPARE(HasOpenBill(w.MakeDesk(), QStringLiteral("001")), !openBillYear.isEmpty());
        const QStringList before = w.Placements(QStringLiteral("001"));

        // In the third row there is no promotion, so the student has no placement in this year's
        // GANJIL row and NoLongerActive is expected.
        const Leaving leaving = LeaveSchool(w.MakeDesk(), {QStringLiteral("001"), w.viiiA, w.ganjil,
                                                           QStringLiteral("Dikeluarkan"), QStringLiteral("alasan")});
        QCOMPARE(int(leaving.result), result);
        // A refused leaving returns no placement id, writes no row and leaves the student active.
        QVERIFY(leaving.placementId.isEmpty());
        QCOMPARE(w.Placements(QStringLiteral("001")), before);
        QVERIFY(!w.NonActive(QStringLiteral("001")));
    }

    // A new student and the first placement are written together; a No Induk in use
    // is refused by the database and leaves no placement behind.
    void admissionWritesStudentAndPlacement()
    {
        PlacementWorld w;
        Admission::Student student;
        student.noInduk = QStringLiteral("003");
        student.nama = QStringLiteral("Citra");
        student.jenisKelamin = QStringLiteral("Perempuan");
        // Admit returns the id of the placement it wrote: "Siswa Baru", active and not picked.
        const QString placement = Admission::Admit(w.MakeDesk(), student, w.viiA, w.ganjil);
        QCOMPARE(w.Placements(QStringLiteral("003")),
                 QStringList{"VII-A 2026/2027 GANJIL Siswa Baru||aktif - 2026-12-12"});
        QCOMPARE(w.world.Scalar(QStringLiteral("SELECT Noinduk FROM tblmutasi WHERE idmutasi = ?"), {placement})
                     .toString(),
                 QStringLiteral("003"));
        QVERIFY(!w.NonActive(QStringLiteral("003")));

        // The same No Induk 003 is admitted again with another name and class. The database must
        // refuse it as a constraint, with neither a second placement nor a changed name left
        // behind.
        student.nama = QStringLiteral("Citra Lain");
        try {
            Admission::Admit(w.MakeDesk(), student, w.viiiA, w.ganjil);
            QFAIL("a No Induk in use was written");
        } catch (const DatabaseError &error) {
            QVERIFY(error.IsConstraint());
        }
        QCOMPARE(w.Placements(QStringLiteral("003")).size(), 1);
        QCOMPARE(w.world.Scalar(QStringLiteral("SELECT Nama FROM tblsiswa WHERE Noinduk = '003'")).toString(),
                 QStringLiteral("Citra"));
    }
};

QTEST_GUILESS_MAIN(TestPlacementServices)
#include "tst_placement.moc"
