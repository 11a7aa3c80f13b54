#include "TestReports.h"

#include "ReportError.h"
#include "PagePainter.h"
#include "ReportExport.h"
#include "ReportFixtures.h"
#include "ReportPreview.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>

using namespace Fixture;

namespace {

// Students 1..n, each paying one bill on 12 December: n rows of a payment list.
void PaymentRows(TestWorld &world, int rows)
{
    QStringList sexes;
    for (int i = 0; i < rows; ++i)
        sexes.append(QStringLiteral("L"));
    const School school = SchoolWithStudents(world, sexes);
    for (int i = 0; i < rows; ++i)
        Pay(world, world.AddBill(school.itemId, school.placements.at(i), QStringLiteral("JULI-SPP"), 150000),
            QDate(2026, 12, 12), 150000 - 1000 * i, 1000 * i);
    LoadPayments();
}

// A workbook's first sheet as the cells a reader sees.
struct Sheet
{
    struct Cell
    {
        bool numeric = false;
        double number = 0;
        QString text;
    };
    QVector<QVector<Cell>> rows;

    explicit Sheet(const QString &path)
    {
        orcus::spreadsheet::document document({1000, 50});
        orcus::spreadsheet::import_factory factory(document);
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(path.toStdString());
        const ixion::model_context &cells = document.get_model_context();
        for (int r = 0; r < 1000; ++r) {
            QVector<Cell> row;
            for (int c = 0; c < 50; ++c) {
                const ixion::abs_address_t at(0, r, c);
                Cell cell;
                switch (cells.get_celltype(at)) {
                case ixion::celltype_t::numeric:
                    cell.numeric = true;
                    cell.number = cells.get_numeric_value(at);
                    break;
                case ixion::celltype_t::string: {
                    const std::string_view text = cells.get_string_value(at);
                    cell.text = QString::fromUtf8(text.data(), int(text.size()));
                    break;
                }
                default:
                    break;
                }
                row.append(cell);
            }
            rows.append(row);
        }
    }

    // The row holding a text cell equal to text; -1 when none.
    int RowOf(const QString &text) const
    {
        for (int r = 0; r < rows.size(); ++r) {
            for (const Cell &cell : rows.at(r)) {
                if (cell.text == text)
                    return r;
            }
        }
        return -1;
    }

    QVector<double> Numbers(int row) const
    {
        QVector<double> numbers;
        for (const Cell &cell : rows.at(row)) {
            if (cell.numeric)
                numbers.append(cell.number);
        }
        return numbers;
    }
};

int PdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

}  // namespace

void TestReports::spreadsheetKeepsTextsAndNumbers()
{
    TestWorld world;
    TDMReport reports;
    PaymentRows(world, 3);
    FindReportMemo(reports.Report(QStringLiteral("LapPembayaran")), QStringLiteral("Lap"))
        ->SetText(QStringLiteral("Laporan Uji"));
    const QString path = world.FolderPath() + QStringLiteral("/laporan.xlsx");
    ExportXlsx(reports.Prepare(QStringLiteral("LapPembayaran")), path);

    const Sheet sheet(path);
    QVERIFY(sheet.RowOf(QStringLiteral("Laporan Uji")) >= 0);
    const int heads = sheet.RowOf(QStringLiteral("Potongan"));
    QVERIFY(heads >= 0);
    const int second = sheet.RowOf(QStringLiteral("Siswa 2"));
    QVERIFY(second > heads);
    // No, Bayar and Potongan are numbers; No Induk stays the text it is.
    QCOMPARE(sheet.Numbers(second), (QVector<double>{2, 149000, 1000}));
    QVERIFY(sheet.RowOf(QStringLiteral("26002")) == second);
    const int sums = second + 2;
    QCOMPARE(sheet.Numbers(sums), (QVector<double>{447000, 3000}));
    // Each number stands in the column of its head.
    int headColumn = -1;
    for (int c = 0; c < sheet.rows.at(heads).size(); ++c) {
        if (sheet.rows.at(heads).at(c).text == QLatin1String("Bayar"))
            headColumn = c;
    }
    QVERIFY(sheet.rows.at(second).at(headColumn).numeric);
    QCOMPARE(sheet.rows.at(second).at(headColumn).number, 149000.0);
}

void TestReports::pdfAndPrinterGetTheirPages()
{
    TestWorld world;
    TDMReport reports;
    PaymentRows(world, 60);
    const PreparedReport report = reports.Prepare(QStringLiteral("LapPembayaran"));
    QCOMPARE(report.PageCount(), 3);
    const QString path = world.FolderPath() + QStringLiteral("/laporan.pdf");
    ExportPdf(report, path);
    QCOMPARE(PdfPageCount(path), 3);
    QVERIFY_THROWS_EXCEPTION(ReportError, ExportPdf(report, world.FolderPath() + QStringLiteral("/tidak/ada/x.pdf")));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(world.FolderPath() + QStringLiteral("/cetak.pdf"));
    printer.setPageLayout(PageLayoutOf(report));
    PrintReport(report, printer, 2, 3);
    QCOMPARE(PdfPageCount(printer.outputFileName()), 2);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

void TestReports::paintedPageShowsStripesAndText()
{
    TestWorld world;
    TDMReport reports;
    PaymentRows(world, 3);
    const PreparedReport report = reports.Prepare(QStringLiteral("LapPembayaran"));
    constexpr double dpi = 100;
    const QImage page = RenderPage(report, 0, dpi);
    QCOMPARE(page.size(), QSize(qRound(297 * dpi / 25.4), qRound(210 * dpi / 25.4)));
    auto pixel = [&](const QPointF &mm) { return page.pixelColor((mm * dpi / 25.4).toPoint()); };
    const PageItem *stripe = nullptr;
    const PageItem *school = nullptr;
    for (const PageItem &item : report.pages.first().items) {
        if (!stripe && item.kind == PageItem::Kind::Rect && item.fill.isValid())
            stripe = &item;
        if (item.kind == PageItem::Kind::Text && item.text == QLatin1String("SMP Contoh"))
            school = &item;
    }
    QVERIFY(stripe && school);
    // The first row is grey, the second white; the same spot, one row lower.
    const QPointF spot(stripe->rect.left() + 0.5, stripe->rect.center().y());
    QCOMPARE(pixel(spot), QColor(0xF0, 0xF0, 0xF0));
    QCOMPARE(pixel(spot + QPointF(0, stripe->rect.height())), QColor(Qt::white));
    int ink = 0;
    const QRect name = QRectF(school->rect.topLeft() * dpi / 25.4, school->rect.size() * dpi / 25.4).toRect();
    for (int y = name.top(); y <= name.bottom(); ++y) {
        for (int x = name.left(); x <= name.right(); ++x)
            ink += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
    }
    QVERIFY(ink > 100);
}

void TestReports::previewNavigatesFindsAndExports()
{
    TestWorld world;
    TDMReport reports;
    PaymentRows(world, 60);
    ReportPreview preview(reports.Prepare(QStringLiteral("LapPembayaran")));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.CurrentPage(), 1);
    QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("LblPages"))->text(), QStringLiteral("dari 3"));
    QVERIFY(!preview.findChild<QPushButton *>(QStringLiteral("BtnPrior"))->isEnabled());

    QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("BtnNext")), Qt::LeftButton);
    QCOMPARE(preview.CurrentPage(), 2);
    QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("BtnLast")), Qt::LeftButton);
    QCOMPARE(preview.CurrentPage(), 3);
    QVERIFY(!preview.findChild<QPushButton *>(QStringLiteral("BtnNext"))->isEnabled());
    preview.SetZoom(2.0);
    QCOMPARE(preview.CurrentPage(), 3);
    preview.findChild<QComboBox *>(QStringLiteral("CBZoom"))->setCurrentText(QStringLiteral("100%"));
    QCOMPARE(preview.Zoom(), 1.0);

    // Siswa 30 is on the second page; finding goes on from there and comes round again.
    QVERIFY(preview.FindNext(QStringLiteral("siswa 30")));
    QCOMPARE(preview.CurrentPage(), 2);
    QVERIFY(preview.FindNext(QStringLiteral("siswa 30")));
    QCOMPARE(preview.CurrentPage(), 2);
    preview.findChild<QLineEdit *>(QStringLiteral("EFind"))->setText(QStringLiteral("tidak ada di laporan"));
    QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("BtnCari")), Qt::LeftButton);
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Teks \"tidak ada di laporan\" tidak ditemukan."));

    const QString pdf = world.FolderPath() + QStringLiteral("/dari-preview.pdf");
    const QString xlsx = world.FolderPath() + QStringLiteral("/dari-preview.xlsx");
    world.dialogs.files.enqueue(pdf);
    world.dialogs.files.enqueue(xlsx);
    QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("BtnPdf")), Qt::LeftButton);
    QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("BtnExcel")), Qt::LeftButton);
    QCOMPARE(PdfPageCount(pdf), 3);
    QVERIFY(Sheet(xlsx).RowOf(QStringLiteral("Siswa 60")) >= 0);
    QVERIFY(world.dialogs.lastFolder.endsWith(QStringLiteral("LapPembayaran.xlsx")));
    // A cancelled file dialog writes nothing.
    QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("BtnPdf")), Qt::LeftButton);
    QCOMPARE(world.dialogs.shown.size(), 1);
}
