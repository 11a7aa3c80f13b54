#include "TestReports.h"

#include "ReportExport.h"
#include "ReportFixtures.h"
#include "ModalDriver.h"
#include "ReportPreview.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

using namespace Fixture;

namespace {

constexpr double PointsPerMm = 72 / 25.4;

// One student who paid three bills on one receipt, and the three students' placements.
void ReceiptAndStudents(TestWorld &world)
{
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("L")});
    const QString receipt = QStringLiteral("20261212093000001");
    for (const QString &bill : {QStringLiteral("JULI-SPP"), QStringLiteral("AGUSTUS-SPP")})
        Pay(world, world.AddBill(school.itemId, school.placements.first(), bill, 150000), QDate(2026, 12, 12),
            150000, 0, QStringLiteral("TUNAI"), receipt);
    LoadPayments();
    LoadStudents();
}

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page's size in points, as the PDF declares it.
QSizeF PdfPageSize(const QString &path)
{
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                                             .match(Run(QStringLiteral("pdfinfo"), {path}));
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
}

// Where the first word equal to word stands on the PDF's first page, in points.
QRectF PdfWordBox(const QString &path, const QString &word)
{
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                            QStringLiteral("1"), QStringLiteral("-l"),
                                                            QStringLiteral("1"), path, QStringLiteral("-")});
    const QRegularExpression pattern(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                                    "yMax=\"([\\d.]+)\">%1</word>")
                                         .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch box = pattern.match(html);
    if (!box.hasMatch())
        return {};
    return QRectF(QPointF(box.captured(1).toDouble(), box.captured(2).toDouble()),
                  QPointF(box.captured(3).toDouble(), box.captured(4).toDouble()));
}

// The page's text item that begins with prefix, in millimetres.
QRectF ItemRect(const PreparedReport &report, const QString &prefix)
{
    for (const PageItem &item : report.pages.first().items) {
        if (item.kind == PageItem::Kind::Text && item.text.startsWith(prefix))
            return item.rect;
    }
    return {};
}

QString PrintToPdf(const PreparedReport &report, const QPageLayout &paper, bool fitToPaper, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    LoadPaper(printer, paper);
    PrintPages(report, printer, fitToPaper);
    return path;
}

}  // namespace

void TestReports::printedPagesKeepTheirPaperAndSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<QString>("valueText");
    QTest::newRow("receipt") << QStringLiteral("STRUK") << QSizeF(110, 140) << QStringLiteral("Siswa 1 /");
    QTest::newRow("printer test") << QStringLiteral("TesPrint") << QSizeF(210, 140) << QStringLiteral("NAMA SISWA");
}

// Two words on one row, one at the left margin and one further right, are where
// the page model puts them: the same paper, no offset and no scaling.
void TestReports::printedPagesKeepTheirPaperAndSize()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, paperMm);
    QFETCH(QString, valueText);
    TestWorld world;
    TDMReport reports;
    ReceiptAndStudents(world);
    const PreparedReport report = reports.Prepare(name);
    QCOMPARE(report.pages.first().size, paperMm);
    const QString pdf = PrintToPdf(report, PageLayoutOf(report), false, world.FolderPath() + QStringLiteral("/p.pdf"));

    const QSizeF paper = PdfPageSize(pdf);
    QVERIFY2(qAbs(paper.width() - paperMm.width() * PointsPerMm) < 1 &&
                 qAbs(paper.height() - paperMm.height() * PointsPerMm) < 1,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(paper.width()).arg(paper.height())));
    for (const QString &prefix : {QStringLiteral("Sudah terima dari"), valueText}) {
        const QRectF item = ItemRect(report, prefix);
        const QRectF word = PdfWordBox(pdf, prefix.section(QLatin1Char(' '), 0, 0));
        QVERIFY2(!item.isNull() && !word.isNull(), qPrintable(prefix));
        QVERIFY2(qAbs(word.left() - item.left() * PointsPerMm) < 1,
                 qPrintable(QStringLiteral("%1: x %2 pt").arg(prefix).arg(word.left())));
        QVERIFY2(qAbs(word.center().y() - item.center().y() * PointsPerMm) < 1.5,
                 qPrintable(QStringLiteral("%1: y %2 pt").arg(prefix).arg(word.center().y())));
    }
}

// A paper the user picked on purpose takes the page fitted to it; a receipt grows on A4.
void TestReports::pickedPaperFitsThePage()
{
    TestWorld world;
    TDMReport reports;
    ReceiptAndStudents(world);
    const PreparedReport report = reports.Prepare(QStringLiteral("STRUK"));
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QString pdf = PrintToPdf(report, a4, true, world.FolderPath() + QStringLiteral("/a4.pdf"));

    const QSizeF paper = PdfPageSize(pdf);
    QVERIFY(qAbs(paper.width() - 595.3) < 1 && qAbs(paper.height() - 841.9) < 1);
    const double scale = qMin(210.0 / 110, 297.0 / 140);
    const QRectF item = ItemRect(report, QStringLiteral("Siswa 1 /"));
    QVERIFY(qAbs(PdfWordBox(pdf, QStringLiteral("Siswa")).left() - item.left() * scale * PointsPerMm) < 2);
}

void TestReports::previewZoomFitsThePaper_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wholePage");
    QTest::newRow("receipt") << QStringLiteral("STRUK") << true;
    QTest::newRow("card") << QStringLiteral("RSatuKartu") << true;
    QTest::newRow("printer test") << QStringLiteral("TesPrint") << true;
    QTest::newRow("A4 landscape list") << QStringLiteral("LapPembayaran") << false;
    QTest::newRow("A4 portrait list") << QStringLiteral("LapSiswa") << false;
}

void TestReports::previewZoomFitsThePaper()
{
    QFETCH(QString, name);
    QFETCH(bool, wholePage);
    TestWorld world;
    TDMReport reports;
    ReceiptAndStudents(world);
    ReportPreview preview(reports.Prepare(name));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QWidget *room = preview.findChild<QScrollArea *>(QStringLiteral("ScrollPages"))->viewport();
    const QWidget *pages = preview.findChild<QWidget *>(QStringLiteral("PageView"));
    const double pageHeight = preview.Report().pages.first().size.height() * preview.Zoom() * pages->logicalDpiY() / 25.4;
    if (wholePage) {
        QCOMPARE(preview.findChild<QComboBox *>(QStringLiteral("CBZoom"))->currentText(), QStringLiteral("Satu Halaman"));
        QVERIFY2(pageHeight <= room->height() && pages->width() <= room->width(),
                 qPrintable(QStringLiteral("zoom %1").arg(preview.Zoom())));
        // Fitted, not merely small.
        QVERIFY(pageHeight > room->height() * 0.8 || pages->width() > room->width() * 0.8);
    } else {
        QCOMPARE(preview.findChild<QComboBox *>(QStringLiteral("CBZoom"))->currentText(), QStringLiteral("Lebar Halaman"));
        QVERIFY2(qAbs(pages->width() - room->width()) <= 8, qPrintable(QStringLiteral("zoom %1").arg(preview.Zoom())));
        QVERIFY(pageHeight > room->height());
    }
}

void TestReports::pageKeysTurnPagesWhereverTheFocusIs()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, QStringList(60, QStringLiteral("L")));
    for (const QString &placement : school.placements)
        Pay(world, world.AddBill(school.itemId, placement, QStringLiteral("JULI-SPP"), 150000), QDate(2026, 12, 12),
            150000);
    LoadPayments();
    ReportPreview preview(reports.Prepare(QStringLiteral("LapPembayaran")));
    QCOMPARE(preview.Report().PageCount(), 3);
    preview.show();
    QVERIFY(QTest::qWaitForWindowActive(&preview));

    const QList<QWidget *> focusHolders = {
        preview.findChild<QScrollArea *>(QStringLiteral("ScrollPages")),
        preview.findChild<QLineEdit *>(QStringLiteral("EFind")),
        preview.findChild<QSpinBox *>(QStringLiteral("EPage")),
        preview.findChild<QComboBox *>(QStringLiteral("CBZoom")),
        preview.findChild<QPushButton *>(QStringLiteral("BtnCetak")),
    };
    for (QWidget *holder : focusHolders) {
        preview.ShowPage(2);
        holder->setFocus();
        QTest::keyClick(holder, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 3);
        QTest::keyClick(holder, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 3);
        QTest::keyClick(holder, Qt::Key_PageUp);
        QTest::keyClick(holder, Qt::Key_PageUp);
        QCOMPARE(preview.CurrentPage(), 1);
        QCOMPARE(preview.findChild<QSpinBox *>(QStringLiteral("EPage"))->value(), 1);
        QCOMPARE(preview.findChild<QComboBox *>(QStringLiteral("CBZoom"))->currentText(),
                 QStringLiteral("Lebar Halaman"));
    }
}

// Through the preview's own buttons and Qt's dialogs: page setup left as it opened and
// the print dialog both keep the receipt's paper; A5 picked in page setup is used.
void TestReports::previewPrintsOnThePaperLeftOrPicked()
{
    TestWorld world;
    TDMReport reports;
    ReceiptAndStudents(world);
    ReportPreview preview(reports.Prepare(QStringLiteral("STRUK")));
    int printed = 0;
    auto printToPdf = [&] {
        const QString path = world.FolderPath() + QStringLiteral("/cetak%1.pdf").arg(++printed);
        WhenShown<QPrintDialog>([path](QPrintDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(path);
            dialog->accept();
        });
        preview.BtnCetakClick();
        return PdfPageSize(path);
    };
    auto pageSetup = [&](const QString &paper) {
        WhenShown<QPageSetupDialog>([paper](QPageSetupDialog *dialog) {
            if (!paper.isEmpty())
                dialog->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))->setCurrentText(paper);
            dialog->accept();
        });
        preview.BtnPageSetupClick();
    };
    const QSizeF receipt(110 * PointsPerMm, 140 * PointsPerMm);
    auto near = [](const QSizeF &a, const QSizeF &b) {
        return qAbs(a.width() - b.width()) < 1 && qAbs(a.height() - b.height()) < 1;
    };

    QVERIFY2(near(printToPdf(), receipt), "first print");
    QVERIFY2(near(printToPdf(), receipt), "second print");
    pageSetup(QString());
    QVERIFY2(near(printToPdf(), receipt), "after page setup left alone");
    pageSetup(QStringLiteral("A5"));
    QVERIFY2(near(printToPdf(), QSizeF(419.5, 595.3)), "after A5 picked");
}
