/*
 * Tests exporting a prepared report to an xlsx workbook and to PDF, printing to a QPrinter writing
 * PDF, painting one page to an image, and driving ReportPreview's buttons. Fixtures post payments
 * through Fixture::Pay and open the payments data set before Prepare. The workbook written is read
 * back through orcus into Sheet, a fixed 1000 × 50 grid of cells, and PDF pages are counted from
 * the file's page objects. Each test has its own TestWorld and TDMReport and writes only under the
 * world's folder.
 */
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
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

using namespace Fixture;

namespace {

// Students 1..n, each paying one bill on 12 December: n rows of a payment list.
void PaymentRows(TestWorld &world, int rows)
{
    QStringList sexes;
    for (int i = 0; i < rows; ++i)
        sexes.append(QStringLiteral("L"));
    const School school = SchoolWithStudents(world, sexes);
    // Student i + 1 pays 150,000 less i thousand, with i thousand as discount: the first pays
    // 150,000 with none, and the tenth pays 141,000 with 9,000.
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
        QString format;  // the number format, as Excel shows it
    };
    QVector<QVector<Cell>> rows;

    explicit Sheet(const QString &path)
    {
        // Only the first 1000 rows and 50 columns are read. Sheet always holds exactly that many
        // cells, and unfilled ones keep their defaults.
        orcus::spreadsheet::document document({1000, 50});
        orcus::spreadsheet::import_factory factory(document);
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(path.toStdString());
        const ixion::model_context &cells = document.get_model_context();
        const orcus::spreadsheet::sheet &sheet = *document.get_sheet(0);
        const orcus::spreadsheet::styles &styles = document.get_styles();
        for (int r = 0; r < 1000; ++r) {
            QVector<Cell> row;
            for (int c = 0; c < 50; ++c) {
                // Addresses are sheet, row and column, all from 0, and only the first sheet is
                // read.
                const ixion::abs_address_t at(0, r, c);
                Cell cell;
                switch (cells.get_celltype(at)) {
                case ixion::celltype_t::numeric:
                    cell.numeric = true;
                    cell.number = cells.get_numeric_value(at);
                    // A number format is looked up only for numeric cells, and text cells keep an
                    // empty format.
                    cell.format = NumberFormat(styles, sheet.get_cell_format(r, c));
                    break;
                case ixion::celltype_t::string: {
                    const std::string_view text = cells.get_string_value(at);
                    // The string_view is not null-terminated, so its size is passed.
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

    // A cell format names its number format by the file's number format id.
    static QString NumberFormat(const orcus::spreadsheet::styles &styles, size_t cellFormat)
    {
        // The cell format holds only a number format id. The loop finds the number format carrying
        // that identifier and returns an empty text when the cell format is missing or nothing
        // matches.
        const orcus::spreadsheet::cell_format_t *format = styles.get_cell_format(cellFormat);
        for (size_t i = 0; format && i < styles.get_number_format_count(); ++i) {
            const orcus::spreadsheet::number_format_t *number = styles.get_number_format(i);
            if (number->identifier == format->number_format)
                return QString::fromUtf8(number->format_string.data(), int(number->format_string.size()));
        }
        return {};
    }

    // The rows holding a text cell equal to text.
    int RowsWith(const QString &text) const
    {
        int count = 0;
        for (const QVector<Cell> &row : rows)
            count += std::any_of(row.cbegin(), row.cend(), [&](const Cell &cell) { return cell.text == text; }) ? 1 : 0;
        return count;
    }

    // Whether any text cell contains piece.
    bool Mentions(const QString &piece) const
    {
        for (const QVector<Cell> &row : rows) {
            for (const Cell &cell : row) {
                if (cell.text.contains(piece))
                    return true;
            }
        }
        return false;
    }

    // The texts of a row from its first column to its last filled one; numbers as "#n".
    QStringList Texts(int row) const
    {
        QStringList texts;
        for (const Cell &cell : rows.at(row))
            texts.append(cell.numeric ? QStringLiteral("#%1").arg(cell.number, 0, 'f', 0) : cell.text);
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        return texts;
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
    // A file that cannot be read or does not begin like a PDF gives −1, which no expected count
    // matches.
    if (!pdf.startsWith("%PDF"))
        return -1;
    // "[^s]" keeps the "/Type /Pages" tree nodes out, so only single pages are counted. Latin-1
    // maps every byte to one character, so binary streams do not stop the search.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

}  // namespace

namespace {

// One December day's payments in the list: the students paying (numbered from 1), in order.
struct PaymentDay
{
    int day;
    int firstStudent;
    int students;

    QString Head() const { return QStringLiteral("%1 Des 2026").arg(day); }
};

// The days follow one another: students 1–25 pay on the 10th, 26–45 on the 11th and 46–60 on the
// 12th, 60 in all.
const QVector<PaymentDay> PaymentDays = {{10, 1, 25}, {11, 26, 20}, {12, 46, 15}};

// Student n pays 1,500,000 less n thousand, the rest as discount, on his day.
Money PaidBy(int student)
{
    // Student 1 pays 1,499,000 with 1,000 discount, and student 60 pays 1,440,000 with 60,000.
    return 1500000 - 1000 * student;
}

// A numeric cell as Sheet::Texts shows it.
QString Number(double value)
{
    return QStringLiteral("#%1").arg(value, 0, 'f', 0);
}

QString StudentNo(int student)
{
    return QStringLiteral("26%1").arg(student, 3, 10, QLatin1Char('0'));
}

void PaymentsOverThreeDays(TestWorld &world)
{
    // Sixty students, matching the three days' 25 + 20 + 15.
    const School school = SchoolWithStudents(world, QStringList(60, QStringLiteral("L")));
    for (const PaymentDay &day : PaymentDays) {
        for (int n = day.firstStudent; n < day.firstStudent + day.students; ++n)
            Pay(world, world.AddBill(school.itemId, school.placements.at(n - 1), QStringLiteral("JULI-SPP"), 1500000),
                QDate(2026, 12, day.day), PaidBy(n), 1500000 - PaidBy(n));
    }
    LoadPayments();
}

}  // namespace

void TestReports::spreadsheetIsOneTableOfTheRecords()
{
    TestWorld world;
    TDMReport reports;
    PaymentsOverThreeDays(world);
    // The title memo is given a known text so its row can be found in the workbook.
    FindReportMemo(reports.Report(QStringLiteral("LapPembayaran")), QStringLiteral("Lap"))
        ->SetText(QStringLiteral("Laporan Uji"));
    const PreparedReport report = reports.Prepare(QStringLiteral("LapPembayaran"));
    // The pages repeat the column heads under every group head and on continued pages.
    QVERIFY(report.PageCount() > 1);
    // More "Potongan" column heads than days show that the pages repeat them. The workbook check
    // below then expects them just once.
    QVERIFY(report.TextDump().count(QStringLiteral("| Potongan |")) > PaymentDays.size());
    const QString path = world.FolderPath() + QStringLiteral("/laporan.xlsx");
    ExportXlsx(report, path);

    const Sheet sheet(path);
    const int title = sheet.RowOf(QStringLiteral("Laporan Uji"));
    const int heads = sheet.RowOf(QStringLiteral("Potongan"));
    QVERIFY(title >= 0 && title < heads);
    // The workbook keeps one row of column heads and no text containing "Halaman", even though the
    // report has several pages.
    QCOMPARE(sheet.RowsWith(QStringLiteral("Potongan")), 1);
    QCOMPARE(sheet.Texts(heads),
             (QStringList{"No", "No Induk", "Nama", "Pembayaran", "Ket", "Bayar", "Potongan", "Kelas", "TH Billing"}));
    QVERIFY(!sheet.Mentions(QStringLiteral("Halaman")));

    // Each day: its head, one row per payment, its totals under Bayar and Potongan.
    int row = heads + 1;
    for (const PaymentDay &day : PaymentDays) {
        QCOMPARE(sheet.Texts(row++), QStringList{day.Head()});
        double paid = 0;
        for (int line = 1; line <= day.students; ++line, ++row) {
            const int n = day.firstStudent + line - 1;
            QCOMPARE(sheet.Texts(row),
                     (QStringList{Number(line), StudentNo(n), QStringLiteral("Siswa %1").arg(n), "JULI-SPP", "TUNAI",
                                  Number(PaidBy(n)), Number(1000 * n), "VII-A", "2026/2027"}));
            paid += double(PaidBy(n));
        }
        // For the 10th: 25 × 1,500,000 − (25 × 1,500,000 − 1000 × (1 + … + 25)) leaves a discount
        // of 325,000, with 37,175,000 paid.
        const double discount = 1500000.0 * day.students - paid;
        // A day's totals row has five empty cells, then the day's paid and discount totals under
        // Bayar and Potongan.
        QCOMPARE(sheet.Texts(row), (QStringList{"", "", "", "", "", Number(paid), Number(discount)}));
        ++row;
    }
    QVERIFY(sheet.rows.at(row).first().text.startsWith(QStringLiteral("Total Pembayaran :")));

    // Amounts are numbers a sum can use, shown with thousands grouping.
    const Sheet::Cell &amount = sheet.rows.at(heads + 2).at(5);
    QVERIFY(amount.numeric);
    QCOMPARE(amount.number, 1499000.0);
    QCOMPARE(amount.format, QStringLiteral("#,##0"));
}

void TestReports::spreadsheetTakesColumnHeadsFromThePageHeader()
{
    TestWorld world;
    TDMReport reports;
    SchoolWithStudents(world, QStringList(70, QStringLiteral("P")));
    LoadStudents();
    const PreparedReport report = reports.Prepare(QStringLiteral("LapSiswa"));
    // Seventy students fill more than one page, so heads repeated on a continued page would show
    // in the workbook twice.
    QVERIFY(report.PageCount() > 1);
    const QString path = world.FolderPath() + QStringLiteral("/siswa.xlsx");
    ExportXlsx(report, path);

    const Sheet sheet(path);
    QCOMPARE(sheet.RowsWith(QStringLiteral("No Induk")), 1);
    const int heads = sheet.RowOf(QStringLiteral("No Induk"));
    QCOMPARE(sheet.Texts(heads), (QStringList{"No", "No Induk", "Nama", "J/K"}));
    for (int n = 1; n <= 70; ++n)
        QCOMPARE(sheet.Texts(heads + n).mid(0, 3),
                 (QStringList{Number(n), StudentNo(n), QStringLiteral("Siswa %1").arg(n)}));
    // The row after student 70 must not start with a number, so no student row is left over or
    // repeated.
    QVERIFY(!sheet.Texts(heads + 71).value(0).startsWith(QStringLiteral("#")));
}

void TestReports::pdfAndPrinterGetTheirPages()
{
    TestWorld world;
    TDMReport reports;
    PaymentRows(world, 60);
    const PreparedReport report = reports.Prepare(QStringLiteral("LapPembayaran"));
    // Sixty rows take three landscape A4 pages. Writing into a folder that does not exist throws
    // ReportError.
    QCOMPARE(report.PageCount(), 3);
    const QString path = world.FolderPath() + QStringLiteral("/laporan.pdf");
    ExportPdf(report, path);
    QCOMPARE(PdfPageCount(path), 3);
    QVERIFY_THROWS_EXCEPTION(ReportError, ExportPdf(report, world.FolderPath() + QStringLiteral("/tidak/ada/x.pdf")));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(world.FolderPath() + QStringLiteral("/cetak.pdf"));
    // The report's own paper is loaded onto the printer. The call with 2 and 3 gives two pages in
    // the file, on landscape paper.
    LoadPaper(printer, PageLayoutOf(report));
    PrintPages(report, printer, false, 2, 3);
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
    // A4 landscape, 297 × 210 mm at 100 dpi, gives 1169 × 827 pixels.
    QCOMPARE(page.size(), QSize(qRound(297 * dpi / 25.4), qRound(210 * dpi / 25.4)));
    auto pixel = [&](const QPointF &mm) { return page.pixelColor((mm * dpi / 25.4).toPoint()); };
    const PageItem *stripe = nullptr;
    const PageItem *school = nullptr;
    for (const PageItem &item : report.pages.first().items) {
        // The first filled rectangle met is taken as the first row's stripe, and the school's name
        // is found as a text item.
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
    // The text item's millimetre box is turned into pixels. More than 100 pixels darker than grey
    // 100 inside it show that the name was painted.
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
    // Zooming redraws the pages but keeps the page shown.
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
    // The queued paths answer the save dialogs in click order: the PDF first, then the workbook.
    // The workbook's default name is left in lastFolder.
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
