/*
 * Tests the DataSet query wrapper and its grid binding against a fresh database that TestWorld
 * builds for each test. The statement text is built with Clear and Add or with SetSQL. Parameters
 * are bound by name, and Open or ExecSQL runs the statement. First, Next, Locate and RecNo then
 * move the cursor through the result. Every failure comes back as a DatabaseError exception, which
 * the tests catch with QVERIFY_THROWS_EXCEPTION. The grid tests bind a QTableView through BindGrid
 * and check that the view's current row and the DataSet's record number follow each other in both
 * directions.
 */
#include "TestCore.h"

#include "GridBinding.h"
#include "TestSupport.h"

#include <QTableView>
#include <QtTest>

namespace {
// Adds count classes with a two-digit zero-padded suffix, so text order matches number order up to
// 99. The level is 7 + i % 3, so i = 1, 2, 3, 4, 5 gives levels 8, 9, 7, 8, 9, which is why level
// 8 matches K-01 and K-04.
void AddClasses(TestWorld &world, int count)
{
    for (int i = 1; i <= count; ++i)
        world.AddClass(QStringLiteral("K-%1").arg(i, 2, 10, QLatin1Char('0')), 7 + i % 3);
}
}

void TestCore::dataSetBindsParametersByName()
{
    TestWorld world;
    AddClasses(world, 5);
    DataSet &q = world.Dm().Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT kelas, tingkat FROM tblkelas"));
    q.Add(QStringLiteral("WHERE tingkat=:t OR kelas=:k OR kelas=:K"));
    q.Add(QStringLiteral("ORDER BY kelas"));
    // ParamByName returns the DataSet so the calls chain. The three placeholders are filled by
    // only two calls, and an unbound placeholder makes Open throw (see the end of this test). So
    // names match in any case: "T" fills :t and "k" fills both :k and :K.
    q.ParamByName(QStringLiteral("T"), 8).ParamByName(QStringLiteral("k"), QStringLiteral("k-03"));
    q.Open();
    // tingkat 8: K-01, K-04; and K-03 by name whatever its letter case.
    QCOMPARE(q.RecordCount(), 3);
    // FieldByName ignores the case of the field name, and after Open the cursor sits on the first
    // row of the ORDER BY.
    QCOMPARE(q.FieldByName(QStringLiteral("KELAS")).AsString(), QStringLiteral("K-01"));

    // A colon inside a quoted text is no parameter; a date binds as its day.
    q.Clear();
    // Only :tgl and :flag must be bound here; the quoted ':bukan' comes back as plain text.
    q.Add(QStringLiteral("SELECT ':bukan' AS teks, :tgl AS tgl, :flag AS flag"));
    q.ParamByName(QStringLiteral("tgl"), QDate(2026, 12, 12)).ParamByName(QStringLiteral("flag"), true);
    q.Open();
    QCOMPARE(q.FieldByName(QStringLiteral("teks")).AsString(), QStringLiteral(":bukan"));
    // A QDate comes back as year-month-day text and can also be read back with AsDate.
    QCOMPARE(q.FieldByName(QStringLiteral("tgl")).AsString(), QStringLiteral("2026-12-12"));
    QCOMPARE(q.FieldByName(QStringLiteral("tgl")).AsDate(), QDate(2026, 12, 12));
    QVERIFY(q.FieldByName(QStringLiteral("flag")).AsBoolean());

    // Changing the statement forgets the old parameters.
    q.Clear();
    q.Add(QStringLiteral("SELECT * FROM tblkelas WHERE tingkat=:t"));
    // Clear drops the bindings made for the earlier statement, so :t is unbound and Open throws
    // instead of reusing the old value.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.Open());
}

void TestCore::dataSetWalksRecordsLikeACursor()
{
    TestWorld world;
    AddClasses(world, 3);
    DataSet &q = world.Dm().AKelas;
    q.SetSQL(QStringLiteral("SELECT * FROM tblkelas ORDER BY kelas"));
    q.Open();
    QStringList seen;
    q.First();
    // Eof turns true only when Next moves past the last row, and RecNo then stays on that last row
    // (3, counted from 1) rather than going to 4.
    while (!q.Eof()) {
        seen.append(q.FieldByName(QStringLiteral("kelas")).AsString());
        q.Next();
    }
    QCOMPARE(seen, (QStringList{"K-01", "K-02", "K-03"}));
    QCOMPARE(q.RecNo(), 3);

    // Locate ignores the case of both the field name and the value, and moves the cursor to the
    // row it finds.
    QVERIFY(q.Locate(QStringLiteral("KELAS"), QStringLiteral("k-02")));
    QCOMPARE(q.RecNo(), 2);
    QVERIFY(!q.Eof());
    // A failed Locate returns false and leaves the cursor where it was.
    QVERIFY(!q.Locate(QStringLiteral("kelas"), QStringLiteral("K-99")));
    QCOMPARE(q.RecNo(), 2);

    world.AddClass(QStringLiteral("K-00"), 7);
    // Refresh runs the query again but keeps the record number, not the row. K-00 now sorts first,
    // yet RecNo is still 2, which now points at K-01.
    q.Refresh();
    QCOMPARE(q.RecordCount(), 4);
    QCOMPARE(q.RecNo(), 2);

    q.SetSQL(QStringLiteral("SELECT * FROM tblkelas WHERE 1=0"));
    q.Open();
    // An empty result still counts as open: Eof is true, RecNo is 0, and reading a known column
    // gives a null field instead of throwing.
    QVERIFY(q.IsEmpty());
    QVERIFY(q.Eof());
    QCOMPARE(q.RecNo(), 0);
    QVERIFY(q.FieldByName(QStringLiteral("kelas")).IsNull());
}

void TestCore::dataSetReportsErrors()
{
    TestWorld world;
    DataSet &q = world.Dm().Aselect;
    q.SetSQL(QStringLiteral("SELECT * FROM tabel_tidak_ada"));
    // An unknown table fails at Open; an unknown column fails at FieldByName once the query is
    // open.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.Open());
    q.SetSQL(QStringLiteral("SELECT * FROM tblkelas"));
    q.Open();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.FieldByName(QStringLiteral("bukan_kolom")));

    world.AddClass("VII-A", 7);
    DataSet &insert = world.Dm().Ainsert;
    insert.SetSQL(QStringLiteral("INSERT INTO tblkelas (idKelas, kelas) VALUES (:id, :kelas)"));
    insert.ParamByName(QStringLiteral("id"), QStringLiteral("x"))
        .ParamByName(QStringLiteral("kelas"), QStringLiteral("VII-A"));
    // ExecSQL reports a rejected insert as DatabaseError, the same way Open does for reads.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, insert.ExecSQL());

    world.Dm().Disconnect();
    // Once the connection is closed, opening a DataSet throws rather than returning rows.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.Open());
}

void TestCore::transactionGuardRollsBackUnlessCommitted()
{
    TestWorld world;
    DataSet &insert = world.Dm().Ainsert;
    auto addClass = [&](const QString &id, const QString &name) {
        insert.SetSQL(QStringLiteral("INSERT INTO tblkelas (idKelas, kelas) VALUES (:id, :kelas)"));
        insert.ParamByName(QStringLiteral("id"), id).ParamByName(QStringLiteral("kelas"), name);
        insert.ExecSQL();
    };
    try {
        TransactionGuard transaction(world.Dm().Koneksi());
        addClass(QStringLiteral("1"), QStringLiteral("VII-A"));
        // The second insert repeats the class name and fails. The guard then leaves scope through
        // the exception without Commit, so the first insert is undone too and the count stays 0.
        addClass(QStringLiteral("2"), QStringLiteral("VII-A"));
        transaction.Commit();
    } catch (const DatabaseError &) {
    }
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tblkelas").toInt(), 0);
    {
        TransactionGuard transaction(world.Dm().Koneksi());
        addClass(QStringLiteral("1"), QStringLiteral("VII-A"));
        addClass(QStringLiteral("2"), QStringLiteral("VII-B"));
        transaction.Commit();
    }
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tblkelas").toInt(), 2);
}

void TestCore::drawgridNumbersAndColours_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("colour");
    // Each pair of rows sits on either side of a change in digit count: 1 and 9 give 18, 10 and 99
    // give 12, 100 and 999 give 7, 1000 up to 9999999 give 2, and eight digits give -1. Odd record
    // numbers take #cadaee and even ones #a6caf0.
    QTest::newRow("1") << 1 << 18 << "#cadaee";
    QTest::newRow("9") << 9 << 18 << "#cadaee";
    QTest::newRow("10") << 10 << 12 << "#a6caf0";
    QTest::newRow("99") << 99 << 12 << "#cadaee";
    QTest::newRow("100") << 100 << 7 << "#a6caf0";
    QTest::newRow("999") << 999 << 7 << "#cadaee";
    QTest::newRow("1000") << 1000 << 2 << "#a6caf0";
    QTest::newRow("9999999") << 9999999 << 2 << "#cadaee";
    QTest::newRow("10000000") << 10000000 << -1 << "#a6caf0";
}

void TestCore::drawgridNumbersAndColours()
{
    QFETCH(int, recNo);
    QFETCH(int, offset);
    QFETCH(QString, colour);
    QCOMPARE(drawgridNumberOffset(recNo), offset);
    QCOMPARE(drawgridRowColor(recNo).name(), colour);
}

void TestCore::gridAndDataSetKeepTheSameRow()
{
    TestWorld world;
    AddClasses(world, 4);
    DataSet &q = world.Dm().AKelas;
    q.SetSQL(QStringLiteral("SELECT * FROM tblkelas ORDER BY kelas"));
    QTableView grid;
    BindGrid(&grid, &q,
             {{QString(), "No", 30}, {"kelas", "Kelas", 100}, {"tingkat", "Tingkat", 60, ColumnKind::Number}});
    q.Open();
    QCOMPARE(grid.model()->rowCount(), 4);
    // Opening the bound DataSet puts the view's current index on row 0.
    QCOMPARE(grid.currentIndex().row(), 0);
    QCOMPARE(grid.model()->index(2, 0).data().toString(), QStringLiteral("3"));
    QCOMPARE(grid.model()->index(2, 1).data().toString(), QStringLiteral("K-03"));
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kelas"));

    // Choosing a view cell moves the DataSet. View rows count from 0 and RecNo counts from 1, so
    // row 2 is record 3.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    QCOMPARE(q.RecNo(), 3);
    QCOMPARE(q.FieldByName(QStringLiteral("kelas")).AsString(), QStringLiteral("K-03"));

    q.Last();
    QCOMPARE(grid.currentIndex().row(), 3);

    // Opening the DataSet again moves both the DataSet and the view back to the first row.
    q.Open();
    QCOMPARE(q.RecNo(), 1);
    QCOMPARE(grid.currentIndex().row(), 0);

    q.Close();
    // Closing the DataSet empties the model rather than keeping the old rows.
    QCOMPARE(grid.model()->rowCount(), 0);
}

void TestCore::gridShowsAktifCaptions()
{
    TestWorld world;
    world.AddYear("2025/2026", "GENAP", false);
    world.AddYear("2026/2027", "GANJIL", true);
    DataSet &q = world.Dm().APeriode;
    // Sorting by aktif DESC puts the active year on view row 0.
    q.SetSQL(QStringLiteral("SELECT * FROM tbltahunajaran ORDER BY aktif DESC"));
    QTableView grid;
    BindGrid(&grid, &q, {{"TahunAjaran", "Tahun Ajaran"}, {"Aktif", "Aktif"}, {"Mulai", "Mulai", 0, ColumnKind::Date}});
    q.Open();
    // A boolean Aktif column is shown as the caption "Aktif" or "Tidak Aktif", not as a raw value,
    // and a Date column is shown as day/month/year.
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("Aktif"));
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("Tidak Aktif"));
    QCOMPARE(grid.model()->index(0, 2).data().toString(), QStringLiteral("13/07/2026"));
    // A text a narrow column cuts can be read whole in the cell's tool tip.
    QCOMPARE(grid.model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("2026/2027"));
}
