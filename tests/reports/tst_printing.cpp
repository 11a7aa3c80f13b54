/*
 * Checks that prepared pages reach paper at their template's size and positions, and that the
 * preview window behaves. Pages are printed through QPrinter to PDF and read back with the
 * pdfinfo, pdftotext and pdftoppm tools, or sent through a private CUPS scheduler, then compared
 * with the page model's millimetres converted to points. PrivateCups owns a temporary folder and a
 * cupsd process: Start must succeed before a client runs with its environment, and the destructor
 * stops the scheduler. Preview tests drive the widget's buttons and keys, and answer Qt's modal
 * dialogs through WhenShown handlers set before the click.
 */
#include "TestReports.h"

#include "PagePainter.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "ReportFixtures.h"
#include "ModalDriver.h"
#include "ReportPreview.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <tuple>

using namespace Fixture;

namespace {

// 72 points per inch over 25.4 mm per inch, about 2.835; e.g. 110 mm is about 311.8 pt.
constexpr double PointsPerMm = 72 / 25.4;

// Waits up to 30 seconds and returns only standard output; a program that is missing or fails
// gives empty text, which the parsers below turn into an empty result.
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
    // Reads pdfinfo's line such as "Page size: 311.81 x 396.85 pts"; without it the size is
    // invalid and every comparison with it fails.
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                                             .match(Run(QStringLiteral("pdfinfo"), {path}));
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
}

// Where the first word equal to word stands on the PDF's first page, in points.
QRectF PdfWordBox(const QString &path, const QString &word)
{
    // pdftotext -bbox for page 1 only writes each word as a word element with its box in points
    // from the top left.
    const QString html =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    // The word is escaped so characters such as "." or "/" match literally; only the first match
    // counts.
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
    // Only the first page is searched, and the rect is in millimetres like the page model.
    for (const PageItem &item : report.pages.first().items) {
        if (item.kind == PageItem::Kind::Text && item.text.startsWith(prefix))
            return item.rect;
    }
    return {};
}

// Applies the given paper to the printer, then prints; fitToPaper decides whether the pages are
// scaled to that paper.
QString PrintToPdf(const PreparedReport &report, const QPageLayout &paper, bool fitToPaper, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    LoadPaper(printer, paper);
    PrintPages(report, printer, fitToPaper);
    return path;
}

// The dark part of a page as a rectangle in millimetres.
QRectF InkOn(const QImage &page, double dpi)
{
    // Union of every pixel darker than mid grey, 128 of 255; a page without ink leaves it empty.
    QRect ink;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // Pixels to millimetres: at 100 dpi, 100 pixels are 25.4 mm.
    return QRectF(QRectF(ink).topLeft() * 25.4 / dpi, QRectF(ink).size() * 25.4 / dpi);
}

// A CUPS scheduler of the test's own in a temporary folder, answering on a unix socket there,
// with one queue. The queue takes the cups-pdf driver, which accepts any paper size, and
// writes what the driver's filters make to a file: the cups-pdf backend itself writes only to
// the folder that the machine-wide /etc/cups/cups-pdf.conf names (the job owner's ~/PDF) and
// runs only under a scheduler running as root. Its last step, Ghostscript turning the
// PostScript into PDF, the test does itself.
class PrivateCups
{
public:
    // The name of the single queue the scheduler serves, used in printers.conf, the PPD's file
    // name and lpstat.
    static constexpr const char *Queue = "DorvanaUji";

    // Why this machine cannot run the scheduler and the driver, or an empty text.
    static QString Missing()
    {
        // Checked in order; the first missing one is the reason returned.
        const QStringList programs = {QStringLiteral("cupsd"), QStringLiteral("lpstat"), QStringLiteral("ps2pdf")};
        for (const QString &program : programs) {
            if (Program(program).isEmpty())
                return program + QStringLiteral(" is not installed (packages cups, printer-driver-cups-pdf)");
        }
        for (const QString &file : {Driver(), QStringLiteral("/usr/lib/cups/filter/pdftops")}) {
            if (!QFileInfo::exists(file))
                return file + QStringLiteral(" is not there (packages printer-driver-cups-pdf, cups-filters)");
        }
        return {};
    }

    ~PrivateCups()
    {
        // Nothing to stop when Start never launched cupsd or it has already exited.
        if (cupsd_.state() == QProcess::NotRunning)
            return;
        // Asks cupsd to stop, and kills it only if it has not done so within 5 seconds.
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(5000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }

    QString Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    QString Output() const { return dir_.filePath(QStringLiteral("keluaran.ps")); }
    QString Folder() const { return dir_.path(); }

    // The environment a client of this scheduler runs in.
    QProcessEnvironment Client() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // CUPS_SERVER pointing at the socket makes lpstat and the printing program talk to this
        // scheduler, not the machine's.
        environment.insert(QStringLiteral("CUPS_SERVER"), Socket());
        return environment;
    }

    bool Start(QString *error)
    {
        // Every folder the two config files below name inside the temporary folder.
        for (const char *folder : {"conf/ppd", "spool", "tmp", "cache", "state", "log"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
        // Under a scheduler running as root the filters run as the user "lp": they read the
        // driver and write their temporary files here.
        const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        for (const QString &folder : {QStringLiteral("."), QStringLiteral("conf"), QStringLiteral("conf/ppd")})
            QFile::setPermissions(dir_.filePath(folder), readable);
        // The filters write their temporary files in tmp, so it is writable by all.
        QFile::setPermissions(dir_.filePath(QStringLiteral("tmp")), readable | QFile::WriteGroup | QFile::WriteOther);
        // Listens only on the unix socket and allows every request, with browsing and the web
        // interface off.
        Write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                  .arg(Socket()));
        QString files;
        // Each directive points a place cupsd uses into the temporary folder, e.g. "TempDir" to
        // its tmp.
        const std::pair<const char *, const char *> places[] =
            {{"ServerRoot", "conf"},        {"RequestRoot", "spool"},    {"TempDir", "tmp"},
             {"CacheDir", "cache"},         {"StateDir", "state"},       {"AccessLog", "log/access_log"},
             {"ErrorLog", "log/error_log"}, {"PageLog", "log/page_log"}, {"Printcap", "state/printcap"}};
        for (const auto &[directive, place] : places)
            files += QStringLiteral("%1 %2\n").arg(QLatin1String(directive), dir_.filePath(QLatin1String(place)));
        Write(QStringLiteral("cups-files.conf"), files + QStringLiteral("FileDevice Yes\n"));
        // ErrorPolicy abort-job makes a failing job end rather than stop the queue.
        Write(QStringLiteral("conf/printers.conf"),
              QStringLiteral("<Printer %1>\nDeviceURI file://%2\nState Idle\nAccepting Yes\nShared No\n"
                             "ErrorPolicy abort-job\n</Printer>\n")
                  .arg(QLatin1String(Queue), Output()));
        // The driver's PPD, copied under the queue's name, gives the queue its filters.
        QFile::copy(Driver(), dir_.filePath(QStringLiteral("conf/ppd/%1.ppd").arg(QLatin1String(Queue))));

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground as a child of this process; -c and -s name the two
        // config files.
        cupsd_.start(Program(QStringLiteral("cupsd")),
                     {QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 ms for up to 10 seconds until the socket exists, stopping early if cupsd
        // has exited.
        while (!QFileInfo::exists(Socket()) && cupsd_.state() != QProcess::NotRunning && waited.elapsed() < 10000)
            QThread::msleep(50);
        if (!QFileInfo::exists(Socket())) {
            // Gives an exited cupsd a moment so its output can be read into the error text.
            cupsd_.waitForFinished(100);
            *error = QStringLiteral("cupsd did not start: %1\n%2").arg(QString::fromLocal8Bit(cupsd_.readAll()), Log());
            return false;
        }
        return true;
    }

    // Waits until the queue has finished a job; false when it stopped the job or the time ran out.
    bool WaitForFinishedJob(int milliseconds) const
    {
        QElapsedTimer waited;
        waited.start();
        // A do-while, so the queue is asked at least once even when no time is given.
        do {
            // A stopped job in the log fails at once rather than waiting out the time.
            if (Log().contains(QLatin1String("Job stopped")))
                return false;
            QProcess lpstat;
            lpstat.setProcessEnvironment(Client());
            // lpstat -W completed lists the queue's finished jobs; any output means one has
            // finished.
            lpstat.start(Program(QStringLiteral("lpstat")), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                             QStringLiteral("-o"), QLatin1String(Queue)});
            lpstat.waitForFinished(5000);
            if (!lpstat.readAllStandardOutput().trimmed().isEmpty())
                return true;
            QThread::msleep(100);
        } while (waited.elapsed() < milliseconds);
        return false;
    }

    QString Log() const
    {
        QFile log(dir_.filePath(QStringLiteral("log/error_log")));
        // Only the last 3000 bytes, enough to show in a failure message.
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(3000)) : QString();
    }

private:
    static QString Program(const QString &name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        // Falls back to the sbin folders, for programs such as cupsd kept outside the PATH.
        return found.isEmpty()
                   ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                   : found;
    }

    static QString Driver() { return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"); }

    void Write(const QString &name, const QString &text) const
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toLocal8Bit());
    }

    QTemporaryDir dir_;
    // Declared after dir_, so it is destroyed first, before the folder it works in is removed.
    QProcess cupsd_;
};

}  // namespace

void TestReports::printedPagesKeepTheirPaperAndSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<QString>("valueText");
    // paperMm is the template's paper in millimetres; valueText begins the second text item the
    // test locates on the page.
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
    // Printed on the report's own layout without fitting, so positions should map one to one.
    const QString pdf = PrintToPdf(report, PageLayoutOf(report), false, world.FolderPath() + QStringLiteral("/p.pdf"));

    const QSizeF paper = PdfPageSize(pdf);
    // Paper within 1 pt of the template's size converted to points.
    QVERIFY2(qAbs(paper.width() - paperMm.width() * PointsPerMm) < 1
                 && qAbs(paper.height() - paperMm.height() * PointsPerMm) < 1,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(paper.width()).arg(paper.height())));
    for (const QString &prefix : {QStringLiteral("Sudah terima dari"), valueText}) {
        const QRectF item = ItemRect(report, prefix);
        // pdftotext reports single words, so the item is looked up by its full prefix but the PDF
        // by its first word only, e.g. "Sudah".
        const QRectF word = PdfWordBox(pdf, prefix.section(QLatin1Char(' '), 0, 0));
        QVERIFY2(!item.isNull() && !word.isNull(), qPrintable(prefix));
        // Left edges must agree within 1 pt; vertically the centres are compared, within 1.5 pt,
        // since a word's box and the item's box differ in height.
        QVERIFY2(qAbs(word.left() - item.left() * PointsPerMm) < 1,
                 qPrintable(QStringLiteral("%1: x %2 pt").arg(prefix).arg(word.left())));
        QVERIFY2(qAbs(word.center().y() - item.center().y() * PointsPerMm) < 1.5,
                 qPrintable(QStringLiteral("%1: y %2 pt").arg(prefix).arg(word.center().y())));
    }
}

void TestReports::printsThroughACupsQueueOnItsOwnPaper_data()
{
    // The same rows; the valueText column goes unused in the CUPS test.
    printedPagesKeepTheirPaperAndSize_data();
}

// Through a real CUPS queue, as "Cetak" prints once its dialog is closed: the job comes out
// on the template's own paper, and the ink stands where the page model puts it, unscaled.
void TestReports::printsThroughACupsQueueOnItsOwnPaper()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, paperMm);
    // Skips rather than fails when the tools or the driver are not installed.
    const QString missing = PrivateCups::Missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    TestWorld world;
    TDMReport reports;
    ReceiptAndStudents(world);
    const PreparedReport report = reports.Prepare(name);
    PrivateCups cups;
    QString error;
    QVERIFY2(cups.Start(&error), qPrintable(error));

    QProcess print;
    print.setProcessEnvironment(cups.Client());
    // The program named by PRINT_TO_QUEUE is run with the template and queue names; with the
    // client environment it reaches the private scheduler.
    print.start(QStringLiteral(PRINT_TO_QUEUE), {name, QLatin1String(PrivateCups::Queue)});
    QVERIFY(print.waitForFinished(30000));
    QVERIFY2(print.exitStatus() == QProcess::NormalExit && print.exitCode() == 0,
             print.readAllStandardError().constData());
    // The finished job is what leaves the PostScript in Output() for the conversion below.
    QVERIFY2(cups.WaitForFinishedJob(30000), qPrintable(cups.Log()));
    const QString pdf = cups.Folder() + QStringLiteral("/keluaran.pdf");
    QCOMPARE(QProcess::execute(QStringLiteral("ps2pdf"), {cups.Output(), pdf}), 0);

    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    // Exactly one page: the receipt must not be split across sheets.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // Page size back in millimetres, within 1 mm of the template's paper.
    const QSizeF paper = PdfPageSize(pdf) / PointsPerMm;
    QVERIFY2(qAbs(paper.width() - paperMm.width()) < 1 && qAbs(paper.height() - paperMm.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2 mm\n%3").arg(paper.width()).arg(paper.height()).arg(cups.Log())));

    constexpr double dpi = 100;
    // Rasterised at 100 dpi into cetak.png, the name -singlefile gives; the page model is drawn at
    // the same resolution below.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, cups.Folder() + QStringLiteral("/cetak")});
    const QRectF printed = InkOn(QImage(cups.Folder() + QStringLiteral("/cetak.png")), dpi);
    const QRectF drawn = InkOn(RenderPage(report, 0, dpi), dpi);
    // Each edge of the ink within 1 mm, about 4 pixels at 100 dpi, so neither scaling nor an
    // offset slipped in.
    for (const auto &[edge, got, want] :
         {std::tuple{"left", printed.left(), drawn.left()}, std::tuple{"top", printed.top(), drawn.top()},
          std::tuple{"right", printed.right(), drawn.right()}, std::tuple{"bottom", printed.bottom(), drawn.bottom()}})
        QVERIFY2(
            qAbs(got - want) < 1,
            qPrintable(
                QStringLiteral("%1: printed at %2 mm, drawn at %3 mm").arg(QLatin1String(edge)).arg(got).arg(want)));
}

// A printer that is not there is said so, rather than the pages going nowhere.
void TestReports::printingToAMissingPrinterIsRefused()
{
    TestWorld world;
    TDMReport reports;
    ReceiptAndStudents(world);
    ReportPreview preview(reports.Prepare(QStringLiteral("STRUK")));
    // ReportError is expected for a printer name that no installed printer carries.
    QVERIFY_THROWS_EXCEPTION(ReportError, preview.PrintTo(QStringLiteral("Printer Yang Tidak Ada")));
}

// A paper the user picked on purpose takes the page fitted to it; a receipt grows on A4.
void TestReports::pickedPaperFitsThePage()
{
    TestWorld world;
    TDMReport reports;
    ReceiptAndStudents(world);
    const PreparedReport report = reports.Prepare(QStringLiteral("STRUK"));
    // A4 portrait without margins, which the receipt is fitted to.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QString pdf = PrintToPdf(report, a4, true, world.FolderPath() + QStringLiteral("/a4.pdf"));

    const QSizeF paper = PdfPageSize(pdf);
    // A4 in points: 210 × 2.835 ≈ 595.3 and 297 × 2.835 ≈ 841.9.
    QVERIFY(qAbs(paper.width() - 595.3) < 1 && qAbs(paper.height() - 841.9) < 1);
    // The smaller ratio keeps the whole receipt on the paper: 210/110 ≈ 1.909 against 297/140 ≈
    // 2.121, so 1.909.
    const double scale = qMin(210.0 / 110, 297.0 / 140);
    const QRectF item = ItemRect(report, QStringLiteral("Siswa 1 /"));
    // The word's left edge is the item's left scaled by 1.909 and turned into points, within 2 pt,
    // with no horizontal offset expected.
    QVERIFY(qAbs(PdfWordBox(pdf, QStringLiteral("Siswa")).left() - item.left() * scale * PointsPerMm) < 2);
}

void TestReports::previewZoomFitsThePaper_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wholePage");
    // Small papers open on the whole-page zoom, the A4 lists below on the page-width zoom.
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
    // The first page's height in pixels at the current zoom: millimetres times zoom times dots per
    // inch over 25.4.
    const double pageHeight =
        preview.Report().pages.first().size.height() * preview.Zoom() * pages->logicalDpiY() / 25.4;
    if (wholePage) {
        QCOMPARE(preview.findChild<QComboBox *>(QStringLiteral("CBZoom"))->currentText(),
                 QStringLiteral("Satu Halaman"));
        QVERIFY2(pageHeight <= room->height() && pages->width() <= room->width(),
                 qPrintable(QStringLiteral("zoom %1").arg(preview.Zoom())));
        // Fitted, not merely small.
        QVERIFY(pageHeight > room->height() * 0.8 || pages->width() > room->width() * 0.8);
    } else {
        QCOMPARE(preview.findChild<QComboBox *>(QStringLiteral("CBZoom"))->currentText(),
                 QStringLiteral("Lebar Halaman"));
        // At page width the page view fills the viewport's width within 8 pixels, and the page
        // then runs taller than the view.
        QVERIFY2(qAbs(pages->width() - room->width()) <= 8, qPrintable(QStringLiteral("zoom %1").arg(preview.Zoom())));
        QVERIFY(pageHeight > room->height());
    }
}

void TestReports::pageKeysTurnPagesWhereverTheFocusIs()
{
    TestWorld world;
    TDMReport reports;
    // Sixty students each paying one bill fill three pages of the list.
    const School school = SchoolWithStudents(world, QStringList(60, QStringLiteral("L")));
    for (const QString &placement : school.placements)
        Pay(world, world.AddBill(school.itemId, placement, QStringLiteral("JULI-SPP"), 150000), QDate(2026, 12, 12),
            150000);
    LoadPayments();
    ReportPreview preview(reports.Prepare(QStringLiteral("LapPembayaran")));
    QCOMPARE(preview.Report().PageCount(), 3);
    preview.show();
    // The window must be active so key clicks reach the focused child.
    QVERIFY(QTest::qWaitForWindowActive(&preview));

    const QList<QWidget *> focusHolders = {
        preview.findChild<QScrollArea *>(QStringLiteral("ScrollPages")),
        preview.findChild<QLineEdit *>(QStringLiteral("EFind")),
        preview.findChild<QSpinBox *>(QStringLiteral("EPage")),
        preview.findChild<QComboBox *>(QStringLiteral("CBZoom")),
        preview.findChild<QPushButton *>(QStringLiteral("BtnCetak")),
    };
    // From page 2 each focused widget must pass PageDown and PageUp on to the preview instead of
    // using them itself.
    for (QWidget *holder : focusHolders) {
        preview.ShowPage(2);
        holder->setFocus();
        QTest::keyClick(holder, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 3);
        QTest::keyClick(holder, Qt::Key_PageDown);
        // PageDown on the last page stays there.
        QCOMPARE(preview.CurrentPage(), 3);
        QTest::keyClick(holder, Qt::Key_PageUp);
        QTest::keyClick(holder, Qt::Key_PageUp);
        QCOMPARE(preview.CurrentPage(), 1);
        // The page spin box follows the page, and the zoom box is left as it was, so neither took
        // the key for its own value.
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
    // Numbers each print's file, so each check reads the PDF of that print and not an earlier one.
    int printed = 0;
    auto printToPdf = [&] {
        const QString path = world.FolderPath() + QStringLiteral("/cetak%1.pdf").arg(++printed);
        // Set before the click so it runs on the modal dialog once shown: it names the output file
        // and accepts.
        WhenShown<QPrintDialog>([path](QPrintDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(path);
            dialog->accept();
        });
        preview.BtnCetakClick();
        return PdfPageSize(path);
    };
    auto pageSetup = [&](const QString &paper) {
        WhenShown<QPageSetupDialog>([paper](QPageSetupDialog *dialog) {
            // An empty paper name leaves the dialog as it opened.
            if (!paper.isEmpty())
                dialog->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))->setCurrentText(paper);
            dialog->accept();
        });
        preview.BtnPageSetupClick();
    };
    // The receipt's 110 × 140 mm in points.
    const QSizeF receipt(110 * PointsPerMm, 140 * PointsPerMm);
    auto near = [](const QSizeF &a, const QSizeF &b) {
        return qAbs(a.width() - b.width()) < 1 && qAbs(a.height() - b.height()) < 1;
    };

    QVERIFY2(near(printToPdf(), receipt), "first print");
    // A second print in a row keeps the same paper.
    QVERIFY2(near(printToPdf(), receipt), "second print");
    pageSetup(QString());
    QVERIFY2(near(printToPdf(), receipt), "after page setup left alone");
    pageSetup(QStringLiteral("A5"));
    // A5 is 148 × 210 mm, about 419.5 × 595.3 pt.
    QVERIFY2(near(printToPdf(), QSizeF(419.5, 595.3)), "after A5 picked");
}
