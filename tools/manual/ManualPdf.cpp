// manual-pdf: turns the manual's HTML source and its pictures into the PDF that
// "Manual Program" opens: A4, a title page, a table of contents with page
// numbers, numbered chapters each starting on a new page, and "Halaman N dari M"
// at the foot of every page after the title.
//
// The HTML is the subset QTextDocument reads. <h1> starts a chapter, <h2> a
// section (both numbered here and listed in the contents), <h3> a sub-heading.
// Every <img src="NAME.png"> must be named in the pictures list; a picture wider
// than the text is scaled down to fit.

#include <QAbstractTextDocumentLayout>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextStream>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int Resolution = 600;                 // device pixels per inch of the PDF writer
constexpr qreal CssDpi = 96.0;                  // pictures and CSS lengths are in pixels of 1/96 inch
constexpr qreal PictureScale = 0.75;            // a window's picture at 128 pixels per inch on paper
const QMarginsF PageMarginsMm(22, 22, 20, 20);  // left, top, right, bottom
constexpr qreal RunningTextGapMm = 9;           // header and footer lines sit this far outside the text

const QString StyleSheet =
    QStringLiteral("body { font-family: 'DejaVu Sans'; font-size: 10pt; color: #1a1a1a; }"
                   "h1 { font-size: 18pt; color: #1f4e79; margin-bottom: 14px; }"
                   "h2 { font-size: 13pt; color: #1f4e79; margin-top: 18px; margin-bottom: 6px; }"
                   "h3 { font-size: 11pt; color: #333333; margin-top: 12px; margin-bottom: 4px; }"
                   "p { margin-top: 0px; margin-bottom: 7px; }"
                   "li { margin-bottom: 3px; }"
                   "table { border-collapse: collapse; }"
                   "th { background-color: #dde7f2; font-weight: bold; padding: 4px; border: 1px solid #9fb4cc; }"
                   "td { padding: 4px; border: 1px solid #9fb4cc; vertical-align: top; }"
                   "table.catatan td { background-color: #fff7e0; border: 1px solid #e0c060; }"
                   "table.toc td { border: none; padding: 1px; }"
                   "p.gambar { font-size: 8.5pt; font-style: italic; color: #555555; margin-bottom: 12px; }"
                   "code { font-family: 'DejaVu Sans Mono'; font-size: 9pt; }");

qreal MmToDevice(qreal mm)
{
    return mm / 25.4 * Resolution;
}

qreal DeviceToCss(qreal device)
{
    return device * CssDpi / Resolution;
}

[[noreturn]] void Fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("tidak dapat dibaca: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// The pictures list: one file name at the start of each line; "#" starts a comment.
QStringList ReadPictureList(const QString &path)
{
    QStringList names;
    for (const QString &line : ReadText(path).split(QLatin1Char('\n'))) {
        const QString text = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (!text.isEmpty())
            names.append(text.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0));
    }
    return names;
}

struct PageGeometry
{
    QSizeF paper;  // device pixels
    QRectF text;   // the text area on a page, device pixels
};

// The title page, the contents or the body of the manual, laid out on A4 pages of the writer.
class PageFlow
{
public:
    PageFlow(QPdfWriter &writer, const PageGeometry &page, const QString &html, const QString &pictureFolder,
             const QStringList &pictures)
        : page_(page)
    {
        doc_.documentLayout()->setPaintDevice(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        doc_.setDefaultFont(font);
        doc_.setDefaultStyleSheet(StyleSheet);
        doc_.setHtml(html);
        doc_.setPageSize(page.paper);
        // The page size is in the writer's pixels; frame margins, like every CSS length, in pixels of 1/96 inch.
        QTextFrameFormat frame = doc_.rootFrame()->frameFormat();
        frame.setLeftMargin(DeviceToCss(page.text.left()));
        frame.setTopMargin(DeviceToCss(page.text.top()));
        frame.setRightMargin(DeviceToCss(page.paper.width() - page.text.right()));
        frame.setBottomMargin(DeviceToCss(page.paper.height() - page.text.bottom()));
        doc_.rootFrame()->setFrameFormat(frame);
        SpaceTables();
        PlacePictures(pictureFolder, pictures);
        Relayout();
    }

    QTextDocument &Document() { return doc_; }
    // Lays the whole document out again after its formats changed: left to itself, the
    // layout redoes only the changed stretch and leaves blocks after it without lines.
    void Relayout()
    {
        doc_.markContentsDirty(0, doc_.characterCount());
        doc_.pageCount();
    }
    int PageCount() const { return doc_.pageCount(); }

    // The page (from 0) on which a line of the block stands.
    int PageOfLine(const QTextBlock &block, bool last) const
    {
        const QRectF box = doc_.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        qreal y = box.top();
        if (layout && layout->lineCount() > 0)
            y += layout->lineAt(last ? layout->lineCount() - 1 : 0).y();
        return int(std::floor((y + 1) / page_.paper.height()));
    }

    // Whether the block's first line is the first thing on its page.
    bool StartsPage(const QTextBlock &block) const
    {
        const QRectF box = doc_.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        qreal y = box.top() + (layout && layout->lineCount() > 0 ? layout->lineAt(0).y() : 0);
        const qreal onPage = y - PageOfLine(block, false) * page_.paper.height();
        return onPage <= page_.text.top() + MmToDevice(8);
    }

    void Paint(QPainter &painter, int page, qreal verticalShift = 0)
    {
        painter.save();
        painter.translate(0, verticalShift - page * page_.paper.height());
        const QRectF clip(0, page * page_.paper.height(), page_.paper.width(), page_.paper.height());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc_.documentLayout()->draw(&painter, context);
        painter.restore();
    }

private:
    // A table stands apart from the paragraphs around it (QTextDocument reads no margins of a table from CSS).
    void SpaceTables()
    {
        for (QTextFrame *frame : doc_.rootFrame()->childFrames()) {
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                QTextTableFormat format = table->format();
                format.setTopMargin(4);
                format.setBottomMargin(10);
                table->setFormat(format);
            }
        }
    }

    // Loads every picture the document names and gives it its size on paper.
    void PlacePictures(const QString &folder, const QStringList &pictures)
    {
        struct Found
        {
            int start;
            int length;
            QTextImageFormat format;
        };
        QList<Found> found;
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().isImageFormat())
                    found.append({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
            }
        }
        const qreal maxWidth = DeviceToCss(page_.text.width());
        const qreal maxHeight = DeviceToCss(page_.text.height()) * 0.8;
        for (Found &picture : found) {
            const QString name = picture.format.name();
            if (!pictures.contains(name))
                Fail(QStringLiteral("gambar %1 tidak ada dalam daftar gambar").arg(name));
            QImage image;
            if (!image.load(QDir(folder).filePath(name)))
                Fail(QStringLiteral("gambar tidak ditemukan: %1").arg(QDir(folder).filePath(name)));
            doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
            qreal width = picture.format.hasProperty(QTextFormat::ImageWidth) ? picture.format.width()
                                                                              : image.width() * PictureScale;
            width = qMin(width, maxWidth);
            qreal height = width * image.height() / image.width();
            if (height > maxHeight) {
                width *= maxHeight / height;
                height = maxHeight;
            }
            picture.format.setWidth(width);
            picture.format.setHeight(height);
            QTextCursor cursor(&doc_);
            cursor.setPosition(picture.start);
            cursor.setPosition(picture.start + picture.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture.format);
        }
    }

    PageGeometry page_;
    QTextDocument doc_;
};

struct Heading
{
    int level;
    QString number;
    QString title;
    int page;  // from 0, within the body
};

bool IsPictureBlock(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isImageFormat() && !it.fragment().text().trimmed().isEmpty())
            return false;
    }
    return block.begin() != block.end() && block.text().trimmed().size() <= 1;
}

// A heading, a picture (with its caption below) and a paragraph that ends in a
// colon belong with what follows them.
bool KeepsWithNext(const QTextBlock &block)
{
    if (block.blockFormat().headingLevel() > 0)
        return true;
    if (IsPictureBlock(block))
        return true;
    return block.text().trimmed().endsWith(QLatin1Char(':'));
}

// Numbers chapters and sections, and starts every chapter but the first on a new page.
void NumberHeadings(QTextDocument &doc)
{
    int chapter = 0;
    int section = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level != 1 && level != 2)
            continue;
        QString number;
        if (level == 1) {
            number = QString::number(++chapter) + QLatin1Char('.');
            section = 0;
        } else {
            number = QStringLiteral("%1.%2").arg(chapter).arg(++section);
        }
        QTextCursor cursor(block);
        const QTextCharFormat format =
            block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        cursor.insertText(number + QLatin1Char(' '), format);
        if (level == 1 && chapter > 1) {
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.mergeBlockFormat(breakBefore);
        }
    }
}

// Moves a block that would stand alone at the foot of a page to the next page,
// until no heading, picture or lead-in is parted from what follows it.
void KeepTogether(PageFlow &flow)
{
    QTextDocument &doc = flow.Document();
    for (int pass = 0; pass < 200; ++pass) {
        bool moved = false;
        for (QTextBlock block = doc.begin(); block.isValid() && !moved; block = block.next()) {
            const QTextBlock next = block.next();
            if (!next.isValid() || !KeepsWithNext(block) || flow.StartsPage(block))
                continue;
            if (flow.PageOfLine(next, false) <= flow.PageOfLine(block, true))
                continue;
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).mergeBlockFormat(breakBefore);
            flow.Relayout();
            moved = true;
        }
        if (!moved)
            return;
    }
    Fail(QStringLiteral("tata letak halaman tidak selesai"));
}

QList<Heading> Headings(PageFlow &flow)
{
    QList<Heading> headings;
    for (QTextBlock block = flow.Document().begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level != 1 && level != 2)
            continue;
        const QString text = block.text().trimmed();
        headings.append({level, text.section(QLatin1Char(' '), 0, 0), text.section(QLatin1Char(' '), 1).trimmed(),
                         flow.PageOfLine(block, false)});
    }
    return headings;
}

QString ContentsHtml(const QList<Heading> &headings, int firstBodyPage, bool placeholders)
{
    QString html = QStringLiteral("<h1>Daftar Isi</h1><table class=\"toc\" width=\"100%\" cellspacing=\"0\">");
    for (const Heading &heading : headings) {
        const QString page = placeholders ? QStringLiteral("999") : QString::number(firstBodyPage + heading.page);
        if (heading.level == 1) {
            html += QStringLiteral("<tr><td width=\"7%\" style=\"padding-top: 5px\"><b>%1</b></td>"
                                   "<td colspan=\"2\" style=\"padding-top: 5px\"><b>%2</b></td>"
                                   "<td width=\"8%\" align=\"right\" style=\"padding-top: 5px\"><b>%3</b></td></tr>")
                        .arg(heading.number, heading.title.toHtmlEscaped(), page);
        } else {
            html += QStringLiteral("<tr><td></td><td width=\"7%\">%1</td><td>%2</td>"
                                   "<td align=\"right\">%3</td></tr>")
                        .arg(heading.number, heading.title.toHtmlEscaped(), page);
        }
    }
    return html + QStringLiteral("</table>");
}

void PaintRunningText(QPainter &painter, const PageGeometry &page, const QString &left, const QString &right,
                      int number, int total)
{
    painter.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), MmToDevice(0.2)));
    const qreal gap = MmToDevice(RunningTextGapMm);
    const qreal lineHeight = QFontMetricsF(font, painter.device()).height();
    const qreal headerLine = page.text.top() - gap;
    const QRectF header(page.text.left(), headerLine - lineHeight * 1.3, page.text.width(), lineHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, right);
    painter.drawLine(QPointF(page.text.left(), headerLine), QPointF(page.text.right(), headerLine));
    const qreal footerLine = page.text.bottom() + gap;
    painter.drawLine(QPointF(page.text.left(), footerLine), QPointF(page.text.right(), footerLine));
    const QRectF footer(page.text.left(), footerLine + lineHeight * 0.3, page.text.width(), lineHeight);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Halaman %1 dari %2").arg(number).arg(total));
    painter.restore();
}

struct Options
{
    QString cover;
    QString body;
    QString pictureFolder;
    QString pictureList;
    QString output;
    QString version;
};

int Render(const Options &options)
{
    const QStringList pictures = ReadPictureList(options.pictureList);
    // Written beside the target and renamed when complete, so that a failed run leaves no half PDF.
    const QString unfinished = options.output + QStringLiteral(".tmp");
    QFile::remove(unfinished);
    QPdfWriter writer(unfinished);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(QStringLiteral("Manual Program Aplikasi Pembayaran Sekolah Dorvana"));
    writer.setCreator(QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana %1").arg(options.version));
    const QRect paperRect = writer.pageLayout().fullRectPixels(Resolution);
    PageGeometry page;
    page.paper = paperRect.size();
    page.text = QRectF(QPointF(MmToDevice(PageMarginsMm.left()), MmToDevice(PageMarginsMm.top())),
                       QPointF(page.paper.width() - MmToDevice(PageMarginsMm.right()),
                               page.paper.height() - MmToDevice(PageMarginsMm.bottom())));

    QString coverHtml = ReadText(options.cover);
    coverHtml.replace(QStringLiteral("%VERSI%"), options.version);
    PageFlow cover(writer, page, coverHtml, options.pictureFolder, pictures);
    if (cover.PageCount() != 1)
        Fail(QStringLiteral("halaman judul lebih dari satu halaman"));

    PageFlow body(writer, page, ReadText(options.body), options.pictureFolder, pictures);
    NumberHeadings(body.Document());
    body.Relayout();
    KeepTogether(body);
    const QList<Heading> headings = Headings(body);

    // The contents' length does not depend on the numbers in it: lay it out once to
    // learn where the body starts, then again with the real page numbers.
    const int contentsPages =
        PageFlow(writer, page, ContentsHtml(headings, 0, true), options.pictureFolder, pictures).PageCount();
    const int firstBodyPage = 1 + contentsPages + 1;
    PageFlow contents(writer, page, ContentsHtml(headings, firstBodyPage, false), options.pictureFolder, pictures);
    if (contents.PageCount() != contentsPages)
        Fail(QStringLiteral("panjang daftar isi berubah"));
    const int total = 1 + contentsPages + body.PageCount();

    QPainter painter;
    if (!painter.begin(&writer))
        Fail(QStringLiteral("PDF tidak dapat ditulis: %1").arg(options.output));
    // The title page: its content a third of the way down, without running text.
    const qreal coverHeight = cover.Document().documentLayout()->documentSize().height();
    const qreal coverShift = qMax<qreal>(0, (page.paper.height() - coverHeight) / 3);
    cover.Paint(painter, 0, coverShift);
    int number = 1;
    for (int i = 0; i < contents.PageCount(); ++i) {
        writer.newPage();
        contents.Paint(painter, i);
        PaintRunningText(painter, page, QStringLiteral("Manual Program Dorvana"), QStringLiteral("Daftar Isi"),
                         ++number, total);
    }
    for (int i = 0; i < body.PageCount(); ++i) {
        writer.newPage();
        body.Paint(painter, i);
        QString chapter;
        for (const Heading &heading : headings) {
            if (heading.level == 1 && heading.page <= i)
                chapter = heading.title;
        }
        PaintRunningText(painter, page, QStringLiteral("Manual Program Dorvana"), chapter, ++number, total);
    }
    if (!painter.end())
        Fail(QStringLiteral("PDF tidak dapat ditulis: %1").arg(unfinished));
    QFile::remove(options.output);
    if (!QFile::rename(unfinished, options.output))
        Fail(QStringLiteral("PDF tidak dapat disimpan: %1").arg(options.output));
    QTextStream(stdout) << options.output << ": " << total << " halaman" << Qt::endl;
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Membuat PDF manual program dari sumber HTML dan gambarnya."));
    parser.addHelpOption();
    const QCommandLineOption pictures(QStringLiteral("gambar"), QStringLiteral("Folder gambar."),
                                      QStringLiteral("FOLDER"));
    const QCommandLineOption list(QStringLiteral("daftar-gambar"), QStringLiteral("Daftar gambar yang boleh dipakai."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption version(QStringLiteral("versi"), QStringLiteral("Versi program."),
                                     QStringLiteral("VERSI"));
    parser.addOption(pictures);
    parser.addOption(list);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("SAMPUL"), QStringLiteral("HTML halaman judul."));
    parser.addPositionalArgument(QStringLiteral("ISI"), QStringLiteral("HTML isi manual."));
    parser.addPositionalArgument(QStringLiteral("PDF"), QStringLiteral("File PDF yang dibuat."));
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 3 || !parser.isSet(pictures) || !parser.isSet(list)) {
        QTextStream(stderr) << parser.helpText();
        return 2;
    }
    const Options options{positional.at(0),   positional.at(1), parser.value(pictures),
                          parser.value(list), positional.at(2), parser.value(version)};
    try {
        return Render(options);
    } catch (const std::exception &e) {
        QTextStream(stderr) << "manual-pdf: " << e.what() << Qt::endl;
        QFile::remove(options.output + QStringLiteral(".tmp"));
        return 1;
    }
}
