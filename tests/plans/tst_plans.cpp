// On the server, the lists a cashier opens all day reach the bills through their
// indexes, also with the name search left blank: never a walk through every bill
// of the school's history, whether by reading the table whole or by starting from
// every student and following their placements.

#include "BigSchool.h"
#include "DataSet.h"
#include "Dialect.h"
#include "Driver.h"
#include "TestSupport.h"
#include "UDM.h"
#include "ULapPembayaran.h"
#include "ULihatBilling.h"
#include "UPembayaranSiswa.h"
#include "Vocabulary.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The list a window loaded, and how it is made to load it.
using ListLoad = std::function<DataSet &(TestWorld &)>;

// Opens the payment report on September 2026 and returns the DM data set it filled, not the
// window. The window is destroyed on return, but DM->APembayaran keeps its SQL, parameters and
// rows, so PlanOf can replay the same statement.
DataSet &MonthOfPayments(TestWorld &)
{
    TFrmLapPembayaran window;
    ShowActive(&window);
    window.DTMulai->setDate(QDate(2026, 9, 1));
    window.DTAkhir->setDate(QDate(2026, 9, 30));
    window.LoadPayments();
    return DM->APembayaran;
}

// Drives the bill viewer with the class, item and month choices named, with grData as the grid.
// The viewer is gone on return; what is handed back is DM->ABilling as that run left it.
DataSet &BillsOfClass(TestWorld &world)
{
    TFrmLihatBilling viewer;
    ShowActive(&viewer);
    Driver(&viewer, world.dialogs, QStringLiteral("grData"))
        .Run({"Cbkelas=VIII-B", "CBRincian=SPP", "CBBulan=SEPTEMBER"});
    return DM->ABilling;
}

// Starts a new payment at the cashier's desk and types the student number, ending with Return so
// the desk runs its search. What the search loaded stays in DM->ABilling for the plan to replay.
DataSet &OpenBillsOfStudent(TestWorld &world)
{
    TFrmPembayaranSiswa desk;
    ShowActive(&desk);
    Driver(&desk, world.dialogs, QStringLiteral("GridTunggakan")).Click(QStringLiteral("BtnBaru"));
    QTest::keyClicks(desk.ENoInduk, QStringLiteral("2600500"));
    QTest::keyClick(desk.ENoInduk, Qt::Key_Return);
    return DM->ABilling;
}

// The statement of the data set with its own values written in, run and explained by
// the server (a statement with values bound is planned for those values, as this one is).
QJsonArray PlanOf(const DataSet &list)
{
    // The statement is rebuilt with its values written in, so EXPLAIN can run it on its own
    // connection without binding.
    QSqlDatabase db = list.Connection();
    QString sql = list.SQLText();
    // The lookbehind keeps PostgreSQL casts and times out of the match. In "s = :s::text", only
    // ":s" matches: the second colon follows a colon, and the first colon of "::" follows the word
    // character "s". In '09:30', the colon follows "9".
    static const QRegularExpression parameter(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    // Each replacement shifts the offsets after it, so the search starts again from the beginning
    // on the changed text until no parameter is left.
    for (QRegularExpressionMatch match = parameter.match(sql); match.hasMatch(); match = parameter.match(sql)) {
        // Dialect::ToDatabase gives the value as the database stores it. The driver's formatValue
        // then writes it as a literal of that type, quoting texts.
        const QVariant value = Dialect::ToDatabase(db, list.Param(match.captured(1)));
        QSqlField field(QString(), value.metaType());
        field.setValue(value);
        sql.replace(match.capturedStart(), match.capturedLength(), db.driver()->formatValue(field));
    }
    QSqlQuery explain(db);
    // ANALYZE really runs the statement, which gives actual row counts and not estimates. FORMAT
    // JSON returns one row whose one column is a JSON array. On failure, the warning shows the
    // server's error with the SQL, and the empty array returned fails the caller's check.
    if (!explain.exec(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + sql) || !explain.next()) {
        qWarning("%s", qPrintable(explain.lastError().text() + QLatin1Char('\n') + sql));
        return {};
    }
    return QJsonDocument::fromJson(explain.value(0).toString().toUtf8()).array();
}

// The rows of the table that the executed plan read, kept or thrown away.
double RowsRead(const QJsonObject &node, const QString &table)
{
    // A node of another table adds nothing itself, but its children are still searched.
    double rows = 0;
    if (node.value(QStringLiteral("Relation Name")).toString().compare(table, Qt::CaseInsensitive) == 0) {
        // Counts every row the node touched, on every loop. For example, an index scan run 3 times
        // in a nested loop that returns 2 rows and drops 1 by filter each time counts 3 × (2 + 1)
        // = 9. The name is compared ignoring case, so it matches however the server reports the
        // table.
        rows = node.value(QStringLiteral("Actual Loops")).toDouble()
               * (node.value(QStringLiteral("Actual Rows")).toDouble()
                  + node.value(QStringLiteral("Rows Removed by Filter")).toDouble()
                  + node.value(QStringLiteral("Rows Removed by Index Recheck")).toDouble());
    }
    // Walks the whole plan tree, so a table read by several nodes, as in a join with itself, adds
    // up all their rows.
    for (const QJsonValue &child : node.value(QStringLiteral("Plans")).toArray())
        rows += RowsRead(child.toObject(), table);
    return rows;
}

double CountOf(const QString &table)
{
    // Runs on DM's connection. A failed count gives 0, which the caller's bills > 0 check turns
    // into a failure.
    QSqlQuery count(DM->Koneksi());
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !count.next())
        return 0;
    return count.value(0).toDouble();
}

}  // namespace

// Registers the std::function type so a QTest data column can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(ListLoad)

class TestPlans : public QObject
{
    Q_OBJECT

private slots:
    // The world and its grown database are built once and shared by every test function of the
    // class. The ledger rules test checks the grown rows, and the plans test reads them. QtTest
    // calls this first and cleanupTestCase last, whatever their order in the class.
    void initTestCase()
    {
        world_ = std::make_unique<TestWorld>();
        BigSchool::Grow(world_->Dm().Koneksi(), 600, 3);
    }

    // Each statement counts the rows that break one of the ledger's rules.
    void grownSchoolKeepsTheLedgersRules_data()
    {
        QTest::addColumn<QString>("breaches");
        QTest::newRow("one active placement at most per student")
            << "SELECT COUNT(*) FROM (SELECT Noinduk FROM tblmutasi WHERE flagaktif = :ya"
               " GROUP BY Noinduk HAVING COUNT(*) > 1) m";
        QTest::newRow("a student who left has no active placement")
            << "SELECT COUNT(*) FROM tblmutasi m JOIN tblsiswa s ON s.Noinduk = m.Noinduk"
               " WHERE s.FlagNonAktif = :ya AND m.flagaktif = :ya";
        QTest::newRow("one active semester") << "SELECT COUNT(*) - 1 FROM tbltahunajaran WHERE Aktif = :ya";
        QTest::newRow("every receipt on a bill is in the register")
            << "SELECT COUNT(*) FROM tblbilling b WHERE COALESCE(b.FakturBayar, '') <> ''"
               " AND NOT EXISTS (SELECT 1 FROM tblfaktur f WHERE f.FakturBayar = b.FakturBayar)";
        QTest::newRow("a paid bill is paid in full")
            << "SELECT COUNT(*) FROM tblbilling WHERE StatusBilling = :lunas AND LamaAngsuran IS NULL"
               " AND jumlahBayar + Diskon <> BesarPembayaran";
        QTest::newRow("an open bill carries no payment")
            << "SELECT COUNT(*) FROM tblbilling WHERE StatusBilling = :belum AND LamaAngsuran IS NULL"
               " AND (jumlahBayar <> 0 OR COALESCE(FakturBayar, '') <> '' OR tglBayar IS NOT NULL)";
        QTest::newRow("an installment bill holds what its rows paid")
            << "SELECT COUNT(*) FROM tblbilling b WHERE b.LamaAngsuran IS NOT NULL AND COALESCE(b.FakturBayar, '') = ''"
               " AND b.jumlahBayar <> (SELECT COALESCE(SUM(r.jumlahBayar), 0) FROM tblbilling r"
               " WHERE r.idMutasi = b.idMutasi AND r.idJenisPembayaran = b.idJenisPembayaran"
               " AND r.NamaBilling = b.NamaBilling AND r.BillingTahunAjaran = b.BillingTahunAjaran"
               " AND COALESCE(r.FakturBayar, '') <> '')";
        // Wants between half and nine tenths of all bills paid, with integer division. With 1000
        // bills, 500 to 900 paid give 0, and 499 or 901 give 1.
        QTest::newRow("some bills paid, some open")
            << "SELECT CASE WHEN SUM(CASE WHEN StatusBilling = :lunas THEN 1 ELSE 0 END) BETWEEN COUNT(*) / 2"
               " AND COUNT(*) * 9 / 10 THEN 0 ELSE 1 END FROM tblbilling";
    }

    // Each row's count is run as a scalar subquery, and all three parameters are bound for every
    // row. The result must be 0. For "one active semester", COUNT(*) − 1 gives 1 when two
    // semesters are active and −1 when none is, so both fail.
    void grownSchoolKeepsTheLedgersRules()
    {
        QFETCH(QString, breaches);
        DataSet q(QStringLiteral("Aturan"));
        q.SetConnectionName(DM->ConnectionName());
        q.SetSQL(QStringLiteral("SELECT (%1) AS jumlah").arg(breaches));
        q.ParamByName(QStringLiteral("ya"), true);
        q.ParamByName(QStringLiteral("lunas"), Bills::Text(Bills::Status::Paid));
        q.ParamByName(QStringLiteral("belum"), Bills::Text(Bills::Status::Open));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("jumlah")).AsInteger(), 0);
    }

    void cleanupTestCase() { world_.reset(); }

    void listsReadFewBills_data()
    {
        QTest::addColumn<ListLoad>("load");
        QTest::newRow("a month's payments, no name typed") << ListLoad(MonthOfPayments);
        QTest::newRow("a class's bills of a month, no name typed") << ListLoad(BillsOfClass);
        QTest::newRow("a student's open bills at the cashier's desk") << ListLoad(OpenBillsOfStudent);
    }

    void listsReadFewBills()
    {
        // EXPLAIN's JSON form and its node keys are PostgreSQL's, so on other databases this test
        // is skipped.
        if (!TestWorld::OnServer())
            QSKIP("Plans are the server's: this runs on PostgreSQL only.");
        QFETCH(ListLoad, load);
        DataSet &list = load(*world_);
        // The list must be open and non-empty, since an empty result could read few bills without
        // using any index. The SQL is printed on failure.
        QVERIFY2(list.Active() && !list.IsEmpty(), qPrintable(list.SQLText()));
        const QJsonArray plan = PlanOf(list);
        QVERIFY(!plan.isEmpty());
        const double read =
            RowsRead(plan.at(0).toObject().value(QStringLiteral("Plan")).toObject(), QStringLiteral("tblbilling"));
        const double bills = CountOf(QStringLiteral("tblbilling"));
        QVERIFY(bills > 0);
        // Fewer than a tenth of the bills may be read. With 20,000 bills, at most 1,999 rows may
        // be touched in all the plan's nodes on tblbilling. The failure message prints the whole
        // plan.
        QVERIFY2(read < bills / 10, qPrintable(QStringLiteral("%1 of %2 bills read:\n%3")
                                                   .arg(read)
                                                   .arg(bills)
                                                   .arg(QString::fromUtf8(QJsonDocument(plan).toJson()))));
    }

private:
    // Made in initTestCase and dropped in cleanupTestCase, so every row of every test function
    // shares the one grown school.
    std::unique_ptr<TestWorld> world_;
};

// QTEST_MAIN supplies main. The moc include is needed because this Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestPlans)
#include "tst_plans.moc"
