#include "TestReports.h"

#include "Barcode.h"
#include "PagePainter.h"
#include "ReportEngine.h"
#include "ReportExport.h"
#include "ReportError.h"
#include "ReportFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QHash>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>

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

// Code 39 as a reader knows it: nine elements, bar first, "1" for a wide one. Digits and
// letters are a pattern of two wide bars among five with one wide space; $ / + % have
// narrow bars and three wide spaces.
QHash<QString, QChar> Code39Table()
{
    const QStringList bars = {QStringLiteral("10001"), QStringLiteral("01001"), QStringLiteral("11000"),
                              QStringLiteral("00101"), QStringLiteral("10100"), QStringLiteral("01100"),
                              QStringLiteral("00011"), QStringLiteral("10010"), QStringLiteral("01010"),
                              QStringLiteral("00110")};
    const std::pair<QString, QString> rows[] = {{QStringLiteral("1234567890"), QStringLiteral("0100")},
                                                {QStringLiteral("ABCDEFGHIJ"), QStringLiteral("0010")},
                                                {QStringLiteral("KLMNOPQRST"), QStringLiteral("0001")},
                                                {QStringLiteral("UVWXYZ-. *"), QStringLiteral("1000")}};
    auto interleave = [](const QString &bar, const QString &space) {
        QString elements;
        for (int i = 0; i < 4; ++i)
            elements += QString(bar.at(i)) + space.at(i);
        return elements + bar.at(4);
    };
    QHash<QString, QChar> table;
    for (const auto &[characters, space] : rows) {
        for (int i = 0; i < 10; ++i)
            table.insert(interleave(bars.at(i), space), characters.at(i));
    }
    const std::pair<QChar, QString> specials[] = {{QLatin1Char('$'), QStringLiteral("1110")},
                                                  {QLatin1Char('/'), QStringLiteral("1101")},
                                                  {QLatin1Char('+'), QStringLiteral("1011")},
                                                  {QLatin1Char('%'), QStringLiteral("0111")}};
    for (const auto &[character, space] : specials)
        table.insert(interleave(QStringLiteral("00000"), space), character);
    return table;
}

// Widths in pixels of the dark and light runs along row y from x on, starting with the
// light run before the first bar.
QVector<int> RunsAlong(const QImage &image, int y, int x)
{
    QVector<int> runs{0};
    bool dark = false;
    for (; x < image.width(); ++x) {
        const bool pixelDark = qGray(image.pixel(x, y)) < 128;
        if (pixelDark != dark) {
            runs.append(0);
            dark = pixelDark;
        }
        ++runs.last();
    }
    return runs;
}

// What a scanner reads from the runs: the text between the start and stop characters.
// Wide and narrow are told apart by the start character; each symbol must be followed by
// a narrow gap, and the symbol must have quietZone pixels of white on both sides.
QString ReadCode39(const QVector<int> &runs, double quietZone, QString *why)
{
    static const QHash<QString, QChar> table = Code39Table();
    if (runs.size() < 10) {
        *why = QStringLiteral("no bars");
        return {};
    }
    QVector<int> start = runs.mid(1, 9);
    std::sort(start.begin(), start.end());
    const double narrow = std::accumulate(start.begin(), start.begin() + 6, 0.0) / 6;
    const double wide = std::accumulate(start.begin() + 6, start.end(), 0.0) / 3;
    // zint draws a wide element twice as wide as a narrow one.
    if (wide < 1.5 * narrow) {
        *why = QStringLiteral("wide %1 px, narrow %2 px").arg(wide).arg(narrow);
        return {};
    }
    const double threshold = (narrow + wide) / 2;
    if (runs.first() < quietZone - 1) {
        *why = QStringLiteral("quiet zone before the bars %1 px").arg(runs.first());
        return {};
    }
    QString read;
    for (int at = 1; at + 9 <= runs.size(); at += 10) {
        QString elements;
        for (int i = at; i < at + 9; ++i)
            elements += runs.at(i) > threshold ? QLatin1Char('1') : QLatin1Char('0');
        const QChar character = table.value(elements);
        if (character.isNull()) {
            *why = QStringLiteral("no symbol %1 after \"%2\"").arg(elements, read);
            return {};
        }
        if (read.isEmpty() && character != QLatin1Char('*')) {
            *why = QStringLiteral("no start character");
            return {};
        }
        read += character;
        const int gap = at + 9 < runs.size() ? runs.at(at + 9) : int(quietZone);
        if (character == QLatin1Char('*') && read.size() > 1) {
            if (gap < quietZone) {
                *why = QStringLiteral("quiet zone after the bars %1 px").arg(gap);
                return {};
            }
            return read.mid(1, read.size() - 2);
        }
        if (gap > threshold) {
            *why = QStringLiteral("gap of %1 px after \"%2\"").arg(gap).arg(read);
            return {};
        }
    }
    *why = QStringLiteral("no stop character after \"%1\"").arg(read);
    return {};
}

}  // namespace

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
    // No longer than it must be: the bars fill the box, or their narrowest is the readable minimum.
    QVERIFY2(qAbs(bars.last().right() - 35) < 1e-6 || qAbs(narrowest - NarrowestBar) < 1e-6,
             qPrintable(QStringLiteral("%1 mm long, narrowest %2 mm").arg(bars.last().right()).arg(narrowest)));
    QVERIFY_THROWS_EXCEPTION(ReportError, Code39Bars(QStringLiteral("26/ä01"), QSizeF(35, 8)));
}

// The student card's bar code, painted at 300 dpi as a printer would, reads back as the
// student's number along the middle of its bars.
void TestReports::cardBarcodeReadsBackAt300Dpi_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("5 digits") << QStringLiteral("26001");
    QTest::newRow("8 digits") << QStringLiteral("20260001");
    QTest::newRow("10 digits") << QStringLiteral("2026000002");
    QTest::newRow("13 digits") << QStringLiteral("2026000000013");
    QTest::newRow("16 digits") << QStringLiteral("2026000000000016");
    QTest::newRow("capitals and dash") << QStringLiteral("SMP-26001");
    QTest::newRow("dot and blank") << QStringLiteral("26.001 A");
    QTest::newRow("16 mixed") << QStringLiteral("NIS 2026.07-0016");
}

void TestReports::cardBarcodeReadsBackAt300Dpi()
{
    QFETCH(QString, number);
    TestWorld world;
    TDMReport reports;
    const Fixture::School school = Fixture::SchoolWithStudents(world, {});
    world.AddPlacement(world.AddStudent(number, QStringLiteral("Siswa Kartu")), school.classId, school.yearId);
    Fixture::LoadStudents();
    const PreparedReport card = reports.Prepare(QStringLiteral("RSatuKartu"));
    const PageItem *barcode = nullptr;
    for (const PageItem &item : card.pages.first().items) {
        if (item.kind == PageItem::Kind::Barcode)
            barcode = &item;
    }
    QVERIFY2(barcode, qPrintable(card.TextDump()));

    constexpr double dpi = 300;
    const QImage page = RenderPage(card, 0, dpi);
    // The white a reader needs on either side: ten of the narrowest bars.
    const double quietZone = 10 * NarrowestBar * dpi / 25.4;
    const int y = qRound(barcode->rect.center().y() * dpi / 25.4);
    const int x = qRound(barcode->rect.left() * dpi / 25.4 - quietZone);
    QString why;
    const QString read = ReadCode39(RunsAlong(page, y, x), quietZone, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(read, number);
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
    for (const QString &month :
         {QStringLiteral("JULI"), QStringLiteral("AGUSTUS"), QStringLiteral("SEPTEMBER"), QStringLiteral("OKTOBER")})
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
