/*
 * Runs BillingRun straight against a TestWorld database and checks three things: which bills a run
 * writes, which it counts as existing or moved, and that a failure partway through leaves nothing
 * behind. Each test builds a fresh BillingWorld and takes a BillOrder from its Order helper. It
 * then runs that order for the picked placements through a Desk from MakeDesk. The result is read
 * back twice: as the Counts that Run returns, put into words by Counted, and as the bill rows
 * themselves through BillRows. Run also takes a progress callback, which the tests either record
 * or ignore.
 */
#include "BillingRun.h"
#include "DatabaseError.h"
#include "TestSupport.h"
#include "Vocabulary.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Bills;

namespace {

// This year (2026/2027) active with last year beside it, one class, SPP and DANA SPP
// monthly, SERAGAM once, GEDUNG in installments; Adi and Budi placed this year.
struct BillingWorld
{
    BillingWorld()
    {
        // Only the GANJIL term of 2026/2027 is passed true. Last year and the GENAP term exist
        // beside it, but no student is placed in them.
        lastYear = world.AddYear(QStringLiteral("2025/2026"), QStringLiteral("GANJIL"));
        ganjil = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        genap = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GENAP"));
        room = world.AddClass(QStringLiteral("VII-A"), 7);
        // Items are named by their own text, so items and kinds are both keyed by that name, and
        // Order can find an item's id and kind from one string.
        for (const auto &[name, kind] :
             {std::pair{QStringLiteral("SPP"), Kind::Monthly}, std::pair{QStringLiteral("DANA SPP"), Kind::Monthly},
              std::pair{QStringLiteral("SERAGAM"), Kind::OneOff},
              std::pair{QStringLiteral("GEDUNG"), Kind::Installment}}) {
            items[name] = world.AddItem(Text(kind), name);
            kinds[name] = kind;
        }
        for (const QString &name : {QStringLiteral("Adi"), QStringLiteral("Budi")}) {
            // The number is taken before the append, so Adi gets 1001 and Budi 1002. The expected
            // rows of eachKindBillsOnce and the use of picked.first() in dueExistingOrMoved both
            // rely on that order.
            const QString noInduk = QStringLiteral("100%1").arg(picked.size() + 1);
            world.AddStudent(noInduk, name);
            picked.append({world.AddPlacement(noInduk, room, ganjil), noInduk});
        }
    }

    // Each run gets a new Desk on the world's connection and clock, with kasir as the user.
    Desk MakeDesk()
    {
        return {world.Dm().ConnectionName(), &world.clock, QStringLiteral("kasir"), QStringLiteral("Kasir")};
    }

    BillOrder Order(const QString &item, std::optional<Month> month = std::nullopt, int installments = 0)
    {
        // The amount is always 150000 and the year 2026/2027. For SPP in July the order carries
        // the SPP id, the name SPP, Kind::Monthly and Month::July, with an installment count of 0
        // unless one is passed.
        return {items.value(item), item, kinds.value(item), month, 150000, installments, QStringLiteral("2026/2027")};
    }

    // Every bill as "Noinduk NamaBilling KeteranganBilling amount count status date year".
    QStringList BillRows()
    {
        QSqlQuery q(world.Dm().Koneksi());
        // Rows are ordered by student number, then year, then description, so comparing with a
        // fixed list does not depend on insert order. A null LamaAngsuran comes out as "-".
        q.exec(QStringLiteral("SELECT m.Noinduk, b.NamaBilling, b.KeteranganBilling, b.BesarPembayaran,"
                              " COALESCE(CAST(b.LamaAngsuran AS VARCHAR(10)), '-'), b.StatusBilling, b.tglBilling,"
                              " b.BillingTahunAjaran FROM tblbilling b JOIN tblmutasi m ON m.idmutasi = b.idMutasi"
                              " ORDER BY m.Noinduk, b.BillingTahunAjaran, b.KeteranganBilling"));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i)
                cells.append(i == 6 ? Field(q.value(i)).AsDate().toString(Qt::ISODate) : q.value(i).toString());
            rows.append(cells.join(QLatin1Char(' ')));
        }
        return rows;
    }

    TestWorld world;
    QString lastYear, ganjil, genap, room;
    QHash<QString, QString> items;
    QHash<QString, Kind> kinds;
    QVector<BillingRun::Placement> picked;
};

QString Counted(const BillingRun::Counts &counts)
{
    // All three counts go into one string, so a failed comparison shows every count at once.
    return QStringLiteral("%1 written, %2 existing, %3 moved")
        .arg(counts.written)
        .arg(counts.existing)
        .arg(counts.moved);
}

}  // namespace

// A billing run without any window: what it writes, what it leaves, and that it is one transaction.
class TestBillingRun : public QObject
{
    Q_OBJECT

private slots:
    // Each kind writes its own bill once per student; a second run writes nothing,
    // whatever amount it carries.
    void eachKindBillsOnce_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("month");  // 0: none
        QTest::addColumn<int>("installments");
        QTest::addColumn<QString>("bill");

        // The tail holds amount, count, status, bill date and year. Its %1 is the count column,
        // which is "-" for every kind except installments. A monthly bill is named after its month
        // and described as month-item, for example JULI and JULI-SPP.
        const QString tail = QStringLiteral(" 150000 %1 BELUM LUNAS 2026-12-12 2026/2027");
        QTest::newRow("monthly") << "SPP" << int(Month::July) << 0 << "JULI JULI-SPP" + tail.arg('-');
        // November with a count of 4 still shows "-": a monthly bill keeps no installment count.
        QTest::newRow("monthly, a count given is not written")
            << "SPP" << int(Month::November) << 4 << "NOPEMBER NOPEMBER-SPP" + tail.arg('-');
        QTest::newRow("one-off") << "SERAGAM" << 0 << 0 << "SERAGAM SERAGAM" + tail.arg('-');
        QTest::newRow("installments") << "GEDUNG" << 0 << 3 << "GEDUNG GEDUNG" + tail.arg(3);
    }

    void eachKindBillsOnce()
    {
        QFETCH(QString, item);
        QFETCH(int, month);
        QFETCH(int, installments);
        QFETCH(QString, bill);

        BillingWorld w;
        // A month of 0 in the data means the order has no month.
        BillOrder order = w.Order(item, month ? std::optional<Month>(Month(month)) : std::nullopt, installments);
        QList<int> progress;
        // The callback gets the running number of students done, so two placements give 1 and then
        // 2.
        const BillingRun::Counts first =
            BillingRun(w.MakeDesk(), order).Run(w.picked, [&progress](int done) { progress.append(done); });
        QCOMPARE(Counted(first), QStringLiteral("2 written, 0 existing, 0 moved"));
        QCOMPARE(progress, (QList<int>{1, 2}));
        const QStringList bills{QStringLiteral("1001 ") + bill, QStringLiteral("1002 ") + bill};
        QCOMPARE(w.BillRows(), bills);

        // The second run differs in amount (200000) and in count. It still finds both bills as
        // existing and leaves their rows as they were, at 150000.
        order.amount = 200000;
        order.installments = installments + 1;
        QCOMPARE(Counted(BillingRun(w.MakeDesk(), order).Run(w.picked, [](int) {})),
                 QStringLiteral("0 written, 2 existing, 0 moved"));
        QCOMPARE(w.BillRows(), bills);
    }

    // Adi is billed SPP for JULI; what the earlier bill or Adi's placement is decides.
    void dueExistingOrMoved_data()
    {
        QTest::addColumn<QString>("earlierItem");  // empty: no earlier bill
        QTest::addColumn<QString>("earlierName");
        QTest::addColumn<QString>("earlierYear");
        QTest::addColumn<bool>("onAnEarlierPlacement");  // of this year, left since
        QTest::addColumn<bool>("pickedStillActive");
        QTest::addColumn<QString>("counts");

        const QString written = QStringLiteral("1 written, 0 existing, 0 moved");
        const QString existing = QStringLiteral("0 written, 1 existing, 0 moved");
        const QString moved = QStringLiteral("0 written, 0 existing, 1 moved");
        // A bill counts as existing only when item, month name and school year all match. It may
        // sit on another, inactive placement of the same student in that year. A bill from last
        // year, for another month or for another item lets the run write a new one.
        QTest::newRow("no bill yet") << ""
                                     << ""
                                     << "" << false << true << written;
        QTest::newRow("billed on this placement") << "SPP"
                                                  << "JULI"
                                                  << "2026/2027" << false << true << existing;
        QTest::newRow("billed on an earlier placement of this year") << "SPP"
                                                                     << "JULI"
                                                                     << "2026/2027" << true << true << existing;
        QTest::newRow("billed last year") << "SPP"
                                          << "JULI"
                                          << "2025/2026" << false << true << written;
        QTest::newRow("billed another month") << "SPP"
                                              << "AGUSTUS"
                                              << "2026/2027" << false << true << written;
        QTest::newRow("another item billed for the month") << "DANA SPP"
                                                           << "JULI"
                                                           << "2026/2027" << false << true << written;
        // With no earlier bill, an inactive placement is counted as moved and gets no bill.
        QTest::newRow("placement no longer active") << ""
                                                    << ""
                                                    << "" << false << false << moved;
        // An existing bill is found whatever the placement's state, so this case counts as
        // existing, not moved.
        QTest::newRow("billed, and no longer active") << "SPP"
                                                      << "JULI"
                                                      << "2026/2027" << false << false << existing;
    }

    void dueExistingOrMoved()
    {
        QFETCH(QString, earlierItem);
        QFETCH(QString, earlierName);
        QFETCH(QString, earlierYear);
        QFETCH(bool, onAnEarlierPlacement);
        QFETCH(bool, pickedStillActive);
        QFETCH(QString, counts);

        BillingWorld w;
        const BillingRun::Placement adi = w.picked.first();
        if (!earlierItem.isEmpty()) {
            QString placement = adi.idMutasi;
            if (onAnEarlierPlacement) {
                // The earlier placement has the same student, class and year as the picked one and
                // is then made inactive. Only the student ties the earlier bill to the run.
                placement = w.world.AddPlacement(adi.noInduk, w.room, w.ganjil);
                w.world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"),
                             {false, placement});
            }
            // The earlier bill is 100000, not the order's 150000, so a match never rests on the
            // amount. Its year is then set by hand.
            const QString bill = w.world.AddBill(w.items.value(earlierItem), placement, earlierName, 100000);
            w.world.Exec(QStringLiteral("UPDATE tblbilling SET BillingTahunAjaran = ? WHERE idBilling = ?"),
                         {earlierYear, bill});
        }
        if (!pickedStillActive)
            w.world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"),
                         {false, adi.idMutasi});
        const int before = w.BillRows().size();

        const BillingRun::Counts result =
            BillingRun(w.MakeDesk(), w.Order(QStringLiteral("SPP"), Month::July)).Run({adi}, [](int) {});
        QCOMPARE(Counted(result), counts);
        // Only written bills add rows; existing and moved bills leave the row count as it was.
        QCOMPARE(w.BillRows().size(), before + result.written);
    }

    // A failure at any student leaves none of the run's bills; the same run then writes them all.
    void runIsAllOrNothing()
    {
        BillingWorld w;
        const BillOrder order = w.Order(QStringLiteral("SPP"), Month::March);
        // The fault fires only on the insert for the last picked placement, Budi's. The empty
        // table below shows that a bill for Adi, who comes first, was not kept either.
        w.world.InjectFault(QStringLiteral("gagal_tagihan"), QStringLiteral("tblbilling"), QStringLiteral("INSERT"),
                            QStringLiteral("NEW.idMutasi = '%1'").arg(w.picked.last().idMutasi));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, BillingRun(w.MakeDesk(), order).Run(w.picked, [](int) {}));
        QCOMPARE(w.BillRows(), QStringList());

        // Once the fault is removed, the same order writes both bills, so nothing from the failed
        // run is left to count as existing.
        w.world.RemoveFault(QStringLiteral("gagal_tagihan"), QStringLiteral("tblbilling"));
        QCOMPARE(Counted(BillingRun(w.MakeDesk(), order).Run(w.picked, [](int) {})),
                 QStringLiteral("2 written, 0 existing, 0 moved"));
    }
};

QTEST_GUILESS_MAIN(TestBillingRun)
#include "tst_billing.moc"
