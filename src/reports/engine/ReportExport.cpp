#include "ReportExport.h"

#include "PagePainter.h"
#include "ReportError.h"

#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <xlsxwriter.h>

QPageLayout PageLayoutOf(const PreparedReport &report)
{
    const QSizeF size = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
    const QPageSize paper(QSizeF(qMin(size.width(), size.height()), qMax(size.width(), size.height())),
                          QPageSize::Millimeter);
    return QPageLayout(paper, size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// Paints pages first..last (0-based) onto a device whose every page is the paper.
void PaintPages(const PreparedReport &report, QPagedPaintDevice &device, QPainter &painter, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        if (i > first)
            device.newPage();
        const QRectF target(0, 0, painter.device()->width(), painter.device()->height());
        PaintPage(painter, report, i, target);
    }
}

}  // namespace

void ExportPdf(const PreparedReport &report, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana"));
    writer.setTitle(report.name);
    writer.setPageLayout(PageLayoutOf(report));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("File PDF %1 tidak dapat ditulis.").arg(path));
    if (!report.pages.isEmpty())
        PaintPages(report, writer, painter, 0, report.PageCount() - 1);
    if (!painter.end())
        throw ReportError(QStringLiteral("File PDF %1 tidak dapat ditulis.").arg(path));
}

namespace {

// The page at its own proportions on the paper the user chose, from the top left.
QRectF FittedOnPaper(const QSizeF &page, const QRectF &paper)
{
    const double scale = qMin(paper.width() / page.width(), paper.height() / page.height());
    return QRectF(paper.topLeft(), page * scale);
}

} // namespace

void PrintReport(const PreparedReport &report, QPrinter &printer, int first, int last)
{
    if (report.pages.isEmpty())
        return;
    const int from = first > 0 ? first - 1 : 0;
    const int to = last > 0 ? qMin(last, report.PageCount()) - 1 : report.PageCount() - 1;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Printer %1 tidak dapat dipakai.").arg(printer.printerName()));
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        PaintPage(painter, report, i, FittedOnPaper(report.pages.at(i).size, printer.paperRect(QPrinter::DevicePixel)));
    }
    painter.end();
}

namespace {

// Spreadsheet columns from the left edges of the texts: one column per edge,
// counted in whole millimetres across the report.
QMap<int, int> ColumnsOf(const QVector<QVector<PageRow>> &pages)
{
    QMap<int, int> columns;
    for (const QVector<PageRow> &rows : pages) {
        for (const PageRow &row : rows) {
            for (const PageItem *item : row.items) {
                if (item->kind == PageItem::Kind::Text)
                    columns.insert(qRound(item->rect.left()), 0);
            }
        }
    }
    int index = 0;
    for (auto it = columns.begin(); it != columns.end(); ++it)
        it.value() = index++;
    return columns;
}

class XlsxWriter
{
public:
    explicit XlsxWriter(const QString &path) : path_(path)
    {
        workbook_ = workbook_new(QFile::encodeName(path).constData());
        if (!workbook_)
            throw ReportError(QStringLiteral("File %1 tidak dapat ditulis.").arg(path));
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
        bold_ = workbook_add_format(workbook_);
        format_set_bold(bold_);
        number_ = workbook_add_format(workbook_);
        format_set_num_format(number_, "#,##0");
        boldNumber_ = workbook_add_format(workbook_);
        format_set_num_format(boldNumber_, "#,##0");
        format_set_bold(boldNumber_);
    }

    ~XlsxWriter()
    {
        if (workbook_)
            workbook_close(workbook_);
    }

    void Write(const PreparedReport &report)
    {
        QVector<QVector<PageRow>> pages;
        for (const ReportPage &page : report.pages)
            pages.append(RowsOf(page));
        const QMap<int, int> columns = ColumnsOf(pages);
        SetWidths(columns);
        lxw_row_t row = 0;
        for (const QVector<PageRow> &rows : pages) {
            for (const PageRow &pageRow : rows) {
                if (WriteRow(report, pageRow, columns, row))
                    ++row;
            }
        }
    }

    void Close()
    {
        const lxw_error error = workbook_close(workbook_);
        workbook_ = nullptr;
        if (error != LXW_NO_ERROR)
            throw ReportError(
                QStringLiteral("File %1 tidak dapat ditulis: %2").arg(path_, QString::fromUtf8(lxw_strerror(error))));
    }

private:
    void SetWidths(const QMap<int, int> &columns)
    {
        const QList<int> edges = columns.keys();
        for (int i = 0; i < edges.size(); ++i) {
            const double mm = i + 1 < edges.size() ? edges.at(i + 1) - edges.at(i) : 30;
            worksheet_set_column(sheet_, lxw_col_t(i), lxw_col_t(i), qBound(4.0, mm / 2.0, 60.0), nullptr);
        }
    }

    bool WriteRow(const PreparedReport &report, const PageRow &pageRow, const QMap<int, int> &columns, lxw_row_t row)
    {
        bool wrote = false;
        for (const PageItem *item : pageRow.items) {
            if (item->kind != PageItem::Kind::Text || item->text.trimmed().isEmpty())
                continue;
            const lxw_col_t column = lxw_col_t(columns.value(qRound(item->rect.left())));
            const bool bold = report.Style(*item).font.bold;
            if (item->hasNumber)
                worksheet_write_number(sheet_, row, column, item->number, bold ? boldNumber_ : number_);
            else
                worksheet_write_string(sheet_, row, column, item->text.trimmed().toUtf8().constData(),
                                       bold ? bold_ : nullptr);
            wrote = true;
        }
        return wrote;
    }

    QString path_;
    lxw_workbook *workbook_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *bold_ = nullptr;
    lxw_format *number_ = nullptr;
    lxw_format *boldNumber_ = nullptr;
};

}  // namespace

void ExportXlsx(const PreparedReport &report, const QString &path)
{
    XlsxWriter writer(path);
    writer.Write(report);
    writer.Close();
}
