/*
 * Checks the stored words of the ledger vocabulary and the arithmetic of what is owed. Each
 * Text/…Of pair must read back to the value it started from, and the month list must hold twelve
 * words. Owed must floor at zero and throw MoneyOverflow instead of wrapping. OwedSql and
 * OvercreditedSql must give the same answers as the C++ code when the database built by TestWorld
 * evaluates them. QTest runs the slots independently, and only the SQL slot needs a database.
 */
#include "Owed.h"
#include "TestSupport.h"
#include "Vocabulary.h"

#include <QtTest>

using namespace Bills;

// The stored words and what is owed: the one place every other part of the program relies on.
class TestVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void storedWordsReadBack()
    {
        // Round trip for both statuses: Text gives the stored word, and StatusOf must map it back
        // to the same enum value.
        for (const Status status : {Status::Open, Status::Paid})
            QCOMPARE(StatusOf(Text(status)), status);
        // KindOf returns an optional, so every word listed by KindTexts is expected to parse, and
        // its Text must be the same word.
        for (const QString &word : KindTexts())
            QCOMPARE(Text(*KindOf(word)), word);
        const QStringList months = MonthTexts();
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first(), QStringLiteral("JANUARI"));
        // Index 10 is the eleventh month, and its stored spelling is compared letter for letter.
        QCOMPARE(months.at(10), QStringLiteral("NOPEMBER"));
        for (const QString &month : months)
            QCOMPARE(Text(*MonthOf(month)), month);
        // Lower-case input still maps to Open, so StatusOf does not require the stored
        // capitalisation for this word.
        QCOMPARE(StatusOf(QStringLiteral("belum lunas")), Status::Open);
        // An unknown kind word gives an empty optional rather than some default kind.
        QVERIFY(!KindOf(QStringLiteral("MINGGUAN")).has_value());
        QCOMPARE(ChannelOf(QStringLiteral("TUNAI")), Channel::Cash);
        // A bank name maps to Channel::Bank, and Text for Channel::Bank returns the name it is
        // given unchanged, so the bank's own name is the stored word.
        QCOMPARE(ChannelOf(QStringLiteral("BANK BRI")), Channel::Bank);
        QCOMPARE(Text(Channel::Bank, QStringLiteral("BANK BRI")), QStringLiteral("BANK BRI"));
    }

    // Each row holds amount, paid, discount and the expected owed value, which is amount minus
    // paid minus discount, floored at zero.
    void owedIsNeverBelowZero_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("owed");
        QTest::newRow("open") << qint64(150000) << qint64(0) << qint64(0) << qint64(150000);
        // 150000 - 50000 - 25000 = 75000.
        QTest::newRow("part paid with discount") << qint64(150000) << qint64(50000) << qint64(25000) << qint64(75000);
        QTest::newRow("paid exactly") << qint64(150000) << qint64(100000) << qint64(50000) << qint64(0);
        // 150000 - 150000 - 10000 would be -10000, so the result is clamped to 0.
        QTest::newRow("credited beyond") << qint64(150000) << qint64(150000) << qint64(10000) << qint64(0);
        // MaxMoney - 1 - 0 stays in range, which shows the top of the allowed amounts computes
        // without overflow.
        QTest::newRow("largest amount") << MaxMoney << qint64(1) << qint64(0) << MaxMoney - 1;
    }

    void owedIsNeverBelowZero()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, paid);
        QFETCH(qint64, discount);
        QFETCH(qint64, owed);
        QCOMPARE(Owed(amount, paid, discount), owed);
    }

    // The SQL expression gives what the C++ function gives, on the backend under test.
    void owedSqlAgreesWithOwed()
    {
        TestWorld world;
        // A bill hangs from a year, a class, a student, a placement and an item, so these calls
        // build that chain, each one passing on the key an earlier call returned.
        const QString year = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
        const QString room = world.AddClass(QStringLiteral("7A"), 7);
        world.AddStudent(QStringLiteral("26001"), QStringLiteral("ANDI"));
        const QString placement = world.AddPlacement(QStringLiteral("26001"), room, year);
        const QString item = world.AddItem(Text(Kind::Monthly), QStringLiteral("SPP"));
        // The same cases as the data-driven test, each row being amount, paid and discount.
        const QList<QList<Money>> bills = {{150000, 0, 0},
                                           {150000, 50000, 25000},
                                           {150000, 150000, 10000},
                                           {MaxMoney, 1, 0}};
        for (const QList<Money> &bill : bills) {
            const QString id = world.AddBill(item, placement, Text(Month::July), bill[0]);
            // Payment and discount are written by UPDATE after the bill exists, because AddBill
            // takes only the amount.
            world.Exec(QStringLiteral("UPDATE tblbilling SET jumlahBayar=?, Diskon=? WHERE idBilling=?"),
                       {bill[1], bill[2], id});
            // OwedSql takes the table alias prefix, here "b.", and its value for the row must
            // equal the C++ Owed for the same three numbers.
            QCOMPARE(world
                         .Scalar(QStringLiteral("SELECT ") + OwedSql(QStringLiteral("b."))
                                     + QStringLiteral(" FROM tblbilling b WHERE b.idBilling=?"),
                                 {id})
                         .toLongLong(),
                     Owed(bill[0], bill[1], bill[2]));
            // OvercreditedSql is a condition that must be true exactly when paid plus discount
            // exceed the amount, e.g. only the third row, where 150000 + 10000 > 150000.
            QCOMPARE(world
                         .Scalar(QStringLiteral("SELECT CASE WHEN ") + OvercreditedSql()
                                     + QStringLiteral(" THEN 1 ELSE 0 END FROM tblbilling WHERE idBilling=?"),
                                 {id})
                         .toInt(),
                     bill[1] + bill[2] > bill[0] ? 1 : 0);
        }
    }

    void owedRefusesToWrap()
    {
        const Money top = std::numeric_limits<Money>::max();
        // Each call needs a value outside the Money range: paid plus discount is top + 1 in the
        // first, and amount minus paid is -2·top in the second. Owed must throw MoneyOverflow
        // instead of returning a wrapped number.
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Owed(0, top, 1));
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Owed(-top, top, 0));
    }
};

// Runs without a GUI application object, because no slot here creates widgets.
QTEST_GUILESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
