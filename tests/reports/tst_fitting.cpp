#include "TestReports.h"

#include "Barcode.h"
#include "ReportEngine.h"
#include "ReportExport.h"
#include "ReportError.h"
#include "ReportFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One text object of the given box over one payment row, laid out on a page of its own.
PreparedReport OneObject(const QString &object)
{
    const QString xml = QStringLiteral("<report><page width=\"120\" height=\"60\" left=\"5\" top=\"5\" right=\"5\""
                                       " bottom=\"5\"/><band kind=\"data\" height=\"20\" dataSet=\"DBPembayaran\">%1"
                                       "</band></report>")
                            .arg(object);
    return PrepareReport(ReadTemplate(xml.toUtf8(), QStringLiteral("Uji")),
                         {{QStringLiteral("DBPembayaran"), &DM->APembayaran}});
}

QString PrintedText(const PreparedReport &report)
{
    QString text;
    for (const PageItem &item : report.pages.first().items) {
        if (item.kind == PageItem::Kind::Text)
            text += item.text;
    }
    return text;
}

QString WithoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

void TestReports::textsAndAmountsAreNeverCut_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("expected");

    const QString name = QStringLiteral("Muhammad Rizky Pratama Nugraha / 2026000123 / VII-A");
    QTest::newRow("long name beside a receipt's label")
        << QStringLiteral("<text x=\"0\" y=\"0\" w=\"57\" h=\"5\">%1</text>").arg(name) << name;
    QTest::newRow("installment line in a narrow column")
        << QStringLiteral("<text x=\"0\" y=\"0\" w=\"36\" h=\"4.5\">UANG GEDUNG ANGSURAN KE  1</text>")
        << QStringLiteral("UANG GEDUNG ANGSURAN KE  1");
    QTest::newRow("school name of 43 characters in a letterhead")
        << QStringLiteral("<text x=\"0\" y=\"0\" w=\"90\" h=\"6\" bold=\"true\" size=\"12\">"
                          "SMP ISLAM TERPADU NURUL HIDAYAH KOTA BANDUNG</text>")
        << QStringLiteral("SMP ISLAM TERPADU NURUL HIDAYAH KOTA BANDUNG");
    QTest::newRow("stretching text grows its band")
        << QStringLiteral("<text x=\"0\" y=\"0\" w=\"30\" h=\"4\" stretch=\"true\">Jl. Raya Cibiru Hilir No. 123 RT 04"
                          " RW 07 Kecamatan Cileunyi</text>")
        << QStringLiteral("Jl. Raya Cibiru Hilir No. 123 RT 04 RW 07 Kecamatan Cileunyi");
    QTest::newRow("amount of 999.999.999.999 in a column of 18 mm")
        << QStringLiteral("<text x=\"0\" y=\"0\" w=\"18\" h=\"4.5\" align=\"right\" format=\"%2.0n\">"
                          "[DBPembayaran.\"BesarPembayaran\"]</text>")
        << QStringLiteral("999.999.999.999");
    QTest::newRow("group sum of 1.876.556.610.986")
        << QStringLiteral("<text x=\"0\" y=\"0\" w=\"18\" h=\"4.5\" align=\"right\" format=\"%2.0n\">"
                          "[DBPembayaran.\"BesarPembayaran\" + 876556610987]</text>")
        << QStringLiteral("1.876.556.610.986");
}

// All characters are printed, in order: the text wraps, grows or shrinks, but loses nothing.
void TestReports::textsAndAmountsAreNeverCut()
{
    QFETCH(QString, object);
    QFETCH(QString, expected);
    TestWorld world;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {QStringLiteral("L")});
    Fixture::Pay(world, world.AddBill(school.itemId, school.placements.first(), QStringLiteral("JULI"), 999999999999LL),
                 QDate(2026, 12, 12), 999999999999LL);
    Fixture::LoadPayments();
    const PreparedReport report = OneObject(object);
    QCOMPARE(WithoutBlanks(PrintedText(report)), WithoutBlanks(expected));
    QVERIFY(!PrintedText(report).contains(QChar(0x2026)));
}

// Past the smallest size a text may take, it ends in an ellipsis rather than running out of its box.
void TestReports::aTextBeyondTheFloorEndsInAnEllipsis()
{
    TestWorld world;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {QStringLiteral("L")});
    Fixture::Pay(world, world.AddBill(school.itemId, school.placements.first(), QStringLiteral("JULI"), 1000),
                 QDate(2026, 12, 12), 1000);
    Fixture::LoadPayments();
    const QString text = QString(QStringLiteral("Keterangan panjang sekali ")).repeated(6).trimmed();
    const PreparedReport report =
        OneObject(QStringLiteral("<text x=\"0\" y=\"0\" w=\"30\" h=\"4.5\" wordWrap=\"false\">%1</text>").arg(text));
    const QString printed = PrintedText(report);
    QVERIFY(printed.endsWith(QChar(0x2026)));
    QVERIFY(text.startsWith(printed.chopped(1)));
}

// A card's bar code keeps its narrowest bar readable, however long the number.
void TestReports::barcodeBarsStayReadable_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("5 characters") << QStringLiteral("26001");
    QTest::newRow("10 characters") << QStringLiteral("2026000002");
    QTest::newRow("16 characters") << QStringLiteral("2026000000000016");
}

void TestReports::barcodeBarsStayReadable()
{
    QFETCH(QString, code);
    const QVector<QRectF> bars = Code39Bars(code, QSizeF(35, 8));
    double narrowest = 1e9;
    for (const QRectF &bar : bars)
        narrowest = qMin(narrowest, bar.width());
    QVERIFY2(narrowest >= NarrowestBar - 1e-9, qPrintable(QString::number(narrowest)));
    QVERIFY_THROWS_EXCEPTION(ReportError, Code39Bars(QStringLiteral("26/ä01"), QSizeF(35, 8)));
}

// "fi" and "fl" are written as letters, so the PDF can be searched.
void TestReports::pdfTextHasNoLigatures()
{
    TestWorld world;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {QStringLiteral("L")});
    Fixture::Pay(world, world.AddBill(school.itemId, school.placements.first(), QStringLiteral("JULI"), 1000),
                 QDate(2026, 12, 12), 1000);
    Fixture::LoadPayments();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("taufik.pdf"));
    ExportPdf(OneObject(QStringLiteral("<text x=\"0\" y=\"0\" w=\"90\" h=\"6\">Taufik Afifah Fluor</text>")), pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(extracted.contains(QStringLiteral("Taufik Afifah Fluor")), qPrintable(extracted));
}

// A number Code 39 cannot carry leaves that card without bars, printed as text; the class still prints.
void TestReports::aCardWithoutABarcodeDoesNotStopTheClass()
{
    TestWorld world;
    TDMReport reports;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P")});
    world.AddPlacement(world.AddStudent(QStringLiteral("26\u00e4001"), QStringLiteral("Siswa Tiga")), school.classId,
                       school.yearId);
    Fixture::LoadStudents();
    const QString cards = reports.Prepare(QStringLiteral("RSemuaKartu")).TextDump();
    QVERIFY2(cards.contains(QStringLiteral("{barcode 26002}")), qPrintable(cards));
    QVERIFY(!cards.contains(QStringLiteral("{barcode 26\u00e4001}")));
    QVERIFY(cards.contains(QStringLiteral("26\u00e4001")));
}

// A summary that no longer fits takes the last row with it to the next page.
void TestReports::aSummaryIsNeverAloneOnAPage()
{
    TestWorld world;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {QStringLiteral("L")});
    for (const QString &month : {QStringLiteral("JULI"), QStringLiteral("AGUSTUS"), QStringLiteral("SEPTEMBER"),
                                 QStringLiteral("OKTOBER")})
        Fixture::Pay(world, world.AddBill(school.itemId, school.placements.first(), month, 1000), QDate(2026, 12, 12),
                     1000);
    Fixture::LoadPayments(QStringLiteral("NamaBilling"));
    const QString xml = QStringLiteral(
        "<report><page width=\"100\" height=\"60\" left=\"5\" top=\"5\" right=\"5\" bottom=\"5\"/>"
        "<band kind=\"data\" height=\"10\" dataSet=\"DBPembayaran\">"
        "<text x=\"0\" y=\"0\" w=\"80\" h=\"5\">[DBPembayaran.\"NamaBilling\"]</text></band>"
        "<band kind=\"summary\" height=\"15\"><text x=\"0\" y=\"0\" w=\"80\" h=\"5\">JUMLAH</text></band></report>");
    const PreparedReport report = PrepareReport(ReadTemplate(xml.toUtf8(), QStringLiteral("Uji")),
                                                {{QStringLiteral("DBPembayaran"), &DM->APembayaran}});
    QCOMPARE(report.PageCount(), 2);
    QVERIFY(report.PageText(1).contains(QStringLiteral("JUMLAH")));
    QVERIFY2(report.PageText(1).contains(QStringLiteral("SEPTEMBER")), qPrintable(report.TextDump()));
}
