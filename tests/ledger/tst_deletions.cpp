/*
 * Tests removing a student with DeleteStudent and removing bills with DeleteOpenBills, each on a
 * fresh DeletionWorld. DeletionWorld makes one active year, one class and one monthly item, then
 * places students 1001 and 1002 with one open bill each. It keeps the placement and bill ids in
 * creation order, so first() is always student 1001's and last() is student 1002's. Each test
 * changes that state by direct SQL or by a refusal set up with InjectFault, then calls the
 * function under test with a Desk built from the world's connection and clock. Row counts
 * afterwards show that a change happened whole or not at all, and that student 1002 stays
 * untouched.
 */
#include "BillDeletion.h"
#include "DatabaseError.h"
#include "StudentDeletion.h"
#include "TestSupport.h"
#include "Vocabulary.h"

#include <QtTest>

using namespace Bills;

namespace {

// This year active, one class, SPP; Adi and Budi placed, each with one open SPP bill for JULI.
struct DeletionWorld
{
    // The year, class and item are made first because placements and bills refer to their ids.
    DeletionWorld()
    {
        year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        room = world.AddClass(QStringLiteral("VII-A"), 7);
        spp = world.AddItem(Text(Kind::Monthly), QStringLiteral("SPP"));
        for (const QString &noInduk : {QStringLiteral("1001"), QStringLiteral("1002")}) {
            world.AddStudent(noInduk, QStringLiteral("Siswa ") + noInduk);
            placements.append(world.AddPlacement(noInduk, room, year));
            // placements.last() is the placement appended in this same pass, so bills[i] belongs
            // to placements[i].
            bills.append(world.AddBill(spp, placements.last(), Text(Month::July), 150000));
        }
    }

    Desk MakeDesk()
    {
        return {world.Dm().ConnectionName(), &world.clock, QStringLiteral("tu"), QStringLiteral("Tata Usaha")};
    }

    int Count(const QString &table, const QString &where, const QVariantList &values)
    {
        // The table and condition are spliced into the SQL text with arg, while the values go as
        // bound parameters. With "1 = 1" and no values it counts every row of the table.
        return world.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
    }

    TestWorld world;
    QString year, room, spp;
    QStringList placements, bills;
};

}  // namespace

// Deleting a student and deleting bills, without any window.
class TestDeletions : public QObject
{
    Q_OBJECT

private slots:
    // A student goes with all placements, or stays whole; any bill keeps him,
    // whether the check or the database refuses.
    void deletingAStudent_data()
    {
        // state picks the setup done before the call, and result is the StudentDeletion value
        // expected, stored as int so it can be compared after a cast.
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("result");

        QTest::newRow("no bill") << "no bill" << int(StudentDeletion::Deleted);
        QTest::newRow("an open bill") << "open bill" << int(StudentDeletion::HasBills);
        QTest::newRow("a paid bill") << "paid bill" << int(StudentDeletion::HasBills);
        QTest::newRow("the database refuses") << "refused" << int(StudentDeletion::HasBills);
        QTest::newRow("deleted meanwhile") << "gone" << int(StudentDeletion::NotFound);
    }

    void deletingAStudent()
    {
        QFETCH(QString, state);
        QFETCH(int, result);

        DeletionWorld w;
        const QString noInduk = QStringLiteral("1001");
        // A second placement, so that a half-done deletion would show.
        w.world.AddPlacement(noInduk, w.room, w.year);
        // Only the two bill states keep student 1001's bill. In "no bill", "refused" and "gone" it
        // is deleted first, so in "refused" the HasBills answer can come only from the database
        // refusing, not from a bill.
        if (state != QLatin1String("open bill") && state != QLatin1String("paid bill"))
            w.world.Exec(QStringLiteral("DELETE FROM tblbilling WHERE idBilling = ?"), {w.bills.first()});
        if (state == QLatin1String("paid bill"))
            w.world
                .Exec(QStringLiteral(
                          "UPDATE tblbilling SET StatusBilling = ?, jumlahBayar = BesarPembayaran WHERE idBilling = ?"),
                      {Text(Status::Paid), w.bills.first()});
        // The database refuses any DELETE of student 1001's tblsiswa row; DeleteStudent must
        // report HasBills and leave both placements in place.
        if (state == QLatin1String("refused"))
            w.world.InjectFault(QStringLiteral("siswa_dipakai"), QStringLiteral("tblsiswa"), QStringLiteral("DELETE"),
                                QStringLiteral("OLD.Noinduk = '1001'"));
        // The placements go before the student row, so neither exists when DeleteStudent runs and
        // NotFound is expected.
        if (state == QLatin1String("gone")) {
            w.world.Exec(QStringLiteral("DELETE FROM tblmutasi WHERE Noinduk = ?"), {noInduk});
            w.world.Exec(QStringLiteral("DELETE FROM tblsiswa WHERE Noinduk = ?"), {noInduk});
        }
        // Counted after setup: 2 in most rows (the constructor's and the extra one), 0 in "gone".
        // A Deleted result must leave 0, and any other result must leave the count unchanged,
        // which shows up a half-done deletion.
        const int placementsBefore = w.Count(QStringLiteral("tblmutasi"), QStringLiteral("Noinduk = ?"), {noInduk});

        QCOMPARE(int(DeleteStudent(w.MakeDesk(), noInduk)), result);
        const bool deleted = result == int(StudentDeletion::Deleted);
        QCOMPARE(w.Count(QStringLiteral("tblmutasi"), QStringLiteral("Noinduk = ?"), {noInduk}),
                 deleted ? 0 : placementsBefore);
        QCOMPARE(w.Count(QStringLiteral("tblsiswa"), QStringLiteral("Noinduk = ?"), {noInduk}),
                 deleted || state == QLatin1String("gone") ? 0 : 1);
        // Student 1002 keeps his row and his single placement in every case.
        QCOMPARE(w.Count(QStringLiteral("tblsiswa"), QStringLiteral("Noinduk = ?"), {QStringLiteral("1002")}), 1);
        QCOMPARE(w.Count(QStringLiteral("tblmutasi"), QStringLiteral("Noinduk = ?"), {QStringLiteral("1002")}), 1);
    }

    // Only a bill that is open with nothing paid or discounted goes; the others are
    // counted as kept.
    void deletingBills_data()
    {
        QTest::addColumn<qint64>("paid");  // on Adi's bill before the deletion
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("kept");

        // Trace "part paid": 50000 is paid on student 1001's bill, so only student 1002's open
        // bill goes: deleted 1, kept 1, one row left in tblbilling.
        QTest::newRow("both open") << qint64(0) << qint64(0) << int(Status::Open) << 2 << 0;
        QTest::newRow("part paid") << qint64(50000) << qint64(0) << int(Status::Open) << 1 << 1;
        QTest::newRow("discounted") << qint64(0) << qint64(10000) << int(Status::Open) << 1 << 1;
        QTest::newRow("paid") << qint64(150000) << qint64(0) << int(Status::Paid) << 1 << 1;
        QTest::newRow("marked paid, nothing recorded") << qint64(0) << qint64(0) << int(Status::Paid) << 1 << 1;
    }

    void deletingBills()
    {
        QFETCH(qint64, paid);
        QFETCH(qint64, discount);
        QFETCH(int, status);
        QFETCH(int, deleted);
        QFETCH(int, kept);

        DeletionWorld w;
        // Only the first bill is rewritten. Student 1002's bill stays open with nothing paid, so
        // it is deleted in every row, which the check on bills.last() relies on.
        w.world.Exec(QStringLiteral(
                         "UPDATE tblbilling SET jumlahBayar = ?, Diskon = ?, StatusBilling = ? WHERE idBilling = ?"),
                     {paid, discount, Text(Status(status)), w.bills.first()});

        const BillDeletion result = DeleteOpenBills(w.MakeDesk(), w.bills);
        QCOMPARE(result.deleted, deleted);
        QCOMPARE(result.kept, kept);
        // In every data row the kept bill is the one still in the table, so the table-wide count
        // equals kept.
        QCOMPARE(w.Count(QStringLiteral("tblbilling"), QStringLiteral("1 = 1"), {}), kept);
        QCOMPARE(w.Count(QStringLiteral("tblbilling"), QStringLiteral("idBilling = ?"), {w.bills.last()}), 0);
        // A bill already gone is kept in the count, not an error.
        QCOMPARE(DeleteOpenBills(w.MakeDesk(), {w.bills.last()}).kept, 1);
    }

    void deletingBillsIsAllOrNothing()
    {
        DeletionWorld w;
        // Only the deletion of the second bill is refused. A count of 2 afterwards shows that the
        // first bill's deletion, which would succeed alone, was undone as well.
        w.world.InjectFault(QStringLiteral("gagal_hapus"), QStringLiteral("tblbilling"), QStringLiteral("DELETE"),
                            QStringLiteral("OLD.idBilling = '%1'").arg(w.bills.last()));
        // A refusal by the database is thrown as DatabaseError rather than counted as kept.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DeleteOpenBills(w.MakeDesk(), w.bills));
        QCOMPARE(w.Count(QStringLiteral("tblbilling"), QStringLiteral("1 = 1"), {}), 2);
    }
};

QTEST_GUILESS_MAIN(TestDeletions)
#include "tst_deletions.moc"
