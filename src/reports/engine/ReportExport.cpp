#include "ReportExport.h"

#include "PagePainter.h"
#include "ReportError.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

QPageLayout PageLayoutOf(const PreparedReport &report)
{
    const QSizeF size = report.pages.isEmpty() ? QSizeF(210, 297) : report.pages.first().size;
    const QPageSize standard(QSizeF(qMin(size.width(), size.height()), qMax(size.width(), size.height())),
                             QPageSize::Millimeter);
    // A paper of no standard size goes to the printer as wide and as long as the page is drawn,
    // the way a continuous form 210 wide and 140 long is fed: sent as a 140 x 210 sheet printed
    // landscape, the printer would be told the wrong width. Only a standard paper turns.
    if (standard.id() == QPageSize::Custom)
        return QPageLayout(QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                           QPageLayout::Millimeter);
    return QPageLayout(standard, size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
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

// ---- the report as a data table ---------------------------------------------------------

// Texts whose vertical centres are this close (mm) stand on one line of a band.
constexpr double LineTolerance = 1.0;

using TextLine = QVector<const PageItem *>;

// A band as printed once, its texts line by line, each line from left to right.
struct PrintedBand
{
    BandKind kind = BandKind::Data;
    QVector<TextLine> lines;
};

QVector<TextLine> LinesOf(TextLine texts)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageItem *a, const PageItem *b) { return a->rect.center().y() < b->rect.center().y(); });
    QVector<TextLine> lines;
    double middle = 0;
    for (const PageItem *item : texts) {
        if (lines.isEmpty() || item->rect.center().y() - middle > LineTolerance) {
            middle = item->rect.center().y();
            lines.append(TextLine());
        }
        lines.last().append(item);
    }
    for (TextLine &line : lines) {
        std::stable_sort(line.begin(), line.end(),
                         [](const PageItem *a, const PageItem *b) { return a->rect.left() < b->rect.left(); });
    }
    return lines;
}

// The report's bands in printing order. A band repeated on a continued page counts once.
QVector<PrintedBand> PrintedBands(const PreparedReport &report)
{
    struct Found
    {
        int page;
        PrintedBand band;
        TextLine texts;
    };
    QVector<Found> found;
    QHash<int, int> indexOfInstance;
    for (int page = 0; page < report.pages.size(); ++page) {
        for (const PageItem &item : report.pages.at(page).items) {
            if (item.kind != PageItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            auto index = indexOfInstance.constFind(item.bandInstance);
            if (index == indexOfInstance.constEnd()) {
                index = indexOfInstance.insert(item.bandInstance, int(found.size()));
                found.append(Found{page, PrintedBand{item.band, {}}, {}});
            }
            if (found[*index].page == page)
                found[*index].texts.append(&item);
        }
    }
    QVector<PrintedBand> bands;
    for (Found &band : found) {
        band.band.lines = LinesOf(band.texts);
        bands.append(band.band);
    }
    return bands;
}

// The data band's columns, left to right: one per left edge (whole mm) of its texts.
class DataColumns
{
public:
    explicit DataColumns(const QVector<PrintedBand> &bands)
    {
        QMap<int, double> rightOf;
        for (const PrintedBand &band : bands) {
            if (band.kind != BandKind::Data)
                continue;
            for (const TextLine &line : band.lines) {
                for (const PageItem *item : line) {
                    double &right = rightOf[qRound(item->rect.left())];
                    right = qMax(right, item->rect.right());
                }
            }
        }
        for (auto it = rightOf.cbegin(); it != rightOf.cend(); ++it)
            spans_.append({double(it.key()), it.value()});
    }

    int Count() const { return int(spans_.size()); }
    double Width(int column) const { return spans_.at(column).second - spans_.at(column).first; }

    // The column a text stands in: the same left edge, or else the same right edge; -1 if none.
    int Under(const PageItem &item) const
    {
        for (int c = 0; c < Count(); ++c) {
            if (qAbs(spans_.at(c).first - item.rect.left()) < LineTolerance)
                return c;
        }
        for (int c = 0; c < Count(); ++c) {
            if (qAbs(spans_.at(c).second - item.rect.right()) < LineTolerance)
                return c;
        }
        return -1;
    }

private:
    QVector<std::pair<double, double>> spans_;
};

struct Cell
{
    QString text;
    bool numeric = false;
    double number = 0;
    bool bold = false;
};
using SheetRow = QMap<int, Cell>;

// A text into the row's column; a second text in the same column joins the first as text.
void Put(SheetRow &row, int column, const PageItem &item, const PreparedReport &report)
{
    Cell &cell = row[column];
    if (!cell.text.isEmpty()) {
        cell.text += QLatin1Char(' ') + item.text.trimmed();
        cell.numeric = false;
        return;
    }
    cell.text = item.text.trimmed();
    cell.numeric = item.hasNumber;
    cell.number = item.number;
    cell.bold = report.Style(item).font.bold;
}

// A line of a band other than data: texts under a data column go there, the others fill the
// free columns from the left.
SheetRow RowOfLine(const TextLine &line, const DataColumns &columns, const PreparedReport &report)
{
    SheetRow row;
    TextLine loose;
    for (const PageItem *item : line) {
        const int column = columns.Under(*item);
        if (column >= 0)
            Put(row, column, *item, report);
        else
            loose.append(item);
    }
    int free = 0;
    for (const PageItem *item : loose) {
        while (row.contains(free))
            ++free;
        Put(row, free, *item, report);
    }
    return row;
}

SheetRow RowOfRecord(const PrintedBand &band, const DataColumns &columns, const PreparedReport &report)
{
    SheetRow row;
    for (const TextLine &line : band.lines) {
        for (const PageItem *item : line)
            Put(row, columns.Under(*item), *item, report);
    }
    return row;
}

// Column heads: no numbers, and two or more texts over data columns.
bool IsHeadsLine(const TextLine &line, const DataColumns &columns)
{
    const bool noNumbers =
        std::none_of(line.cbegin(), line.cend(), [](const PageItem *item) { return item->hasNumber; });
    const auto over =
        std::count_if(line.cbegin(), line.cend(), [&](const PageItem *item) { return columns.Under(*item) >= 0; });
    return noNumbers && over >= 2;
}

// The heads of a heads line over their data columns; a head over no data is left out.
SheetRow HeadsRow(const TextLine &line, const DataColumns &columns, const PreparedReport &report)
{
    SheetRow row;
    for (const PageItem *item : line) {
        const int column = columns.Under(*item);
        if (column >= 0)
            Put(row, column, *item, report);
    }
    return row;
}

bool IsHeaderBand(BandKind kind)
{
    return kind == BandKind::PageHeader || kind == BandKind::DataHeader || kind == BandKind::GroupHeader;
}

bool SameTexts(const SheetRow &a, const SheetRow &b)
{
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (it.value().text != b.value(it.key()).text)
            return false;
    }
    return true;
}

// The first line of column heads in a page, data or group header; empty when there is none.
SheetRow HeadsOf(const QVector<PrintedBand> &bands, const DataColumns &columns, const PreparedReport &report)
{
    for (const PrintedBand &band : bands) {
        if (!IsHeaderBand(band.kind))
            continue;
        for (const TextLine &line : band.lines) {
            if (IsHeadsLine(line, columns))
                return HeadsRow(line, columns, report);
        }
    }
    return {};
}

// The report as a spreadsheet wants it: the report title, the column heads once, then a row per
// record, with group heads, group totals and the summary as rows of their own. Page headers and
// footers are left out.
struct DataTable
{
    QVector<SheetRow> rows;
    int headerRow = -1;
    QVector<double> widths;  // mm, per data column
};

DataTable DataTableOf(const PreparedReport &report)
{
    const QVector<PrintedBand> bands = PrintedBands(report);
    const DataColumns columns(bands);
    DataTable table;
    for (int c = 0; c < columns.Count(); ++c)
        table.widths.append(columns.Width(c));
    for (const PrintedBand &band : bands) {
        if (band.kind != BandKind::ReportTitle)
            continue;
        for (const TextLine &line : band.lines)
            table.rows.append(RowOfLine(line, columns, report));
        table.rows.append(SheetRow());
    }
    const SheetRow heads = HeadsOf(bands, columns, report);
    if (!heads.isEmpty()) {
        table.headerRow = int(table.rows.size());
        table.rows.append(heads);
    }
    for (const PrintedBand &band : bands) {
        switch (band.kind) {
        case BandKind::ReportTitle:
        case BandKind::PageHeader:
        case BandKind::PageFooter:
            break;
        case BandKind::Data:
            table.rows.append(RowOfRecord(band, columns, report));
            break;
        case BandKind::DataHeader:
        case BandKind::GroupHeader:
        case BandKind::GroupFooter:
        case BandKind::Summary:
            for (const TextLine &line : band.lines) {
                const bool repeatedHeads = IsHeaderBand(band.kind) && IsHeadsLine(line, columns)
                                           && SameTexts(HeadsRow(line, columns, report), heads);
                if (!repeatedHeads)
                    table.rows.append(RowOfLine(line, columns, report));
            }
            break;
        }
    }
    return table;
}

class XlsxWriter
{
public:
    explicit XlsxWriter(const QString &path) : path_(path)
    {
        workbook_ = workbook_new(QFile::encodeName(path).constData());
        if (!workbook_)
            throw ReportError(QStringLiteral("File %1 tidak dapat ditulis.").arg(path));
    }

    ~XlsxWriter()
    {
        if (workbook_)
            workbook_close(workbook_);
    }

    // One worksheet named after the report; the column heads carry a filter and stay in view.
    void Write(const QString &name, const DataTable &table)
    {
        const QByteArray sheetName = name.left(31).toUtf8();
        const bool validName =
            !name.isEmpty() && workbook_validate_sheet_name(workbook_, sheetName.constData()) == LXW_NO_ERROR;
        sheet_ = workbook_add_worksheet(workbook_, validName ? sheetName.constData() : nullptr);
        AddFormats();
        for (int c = 0; c < table.widths.size(); ++c) {
            const double characters = qBound(6.0, table.widths.at(c) / 1.8, 60.0);
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), characters, nullptr);
        }
        int lastColumn = 0;
        for (int r = 0; r < table.rows.size(); ++r) {
            const SheetRow &row = table.rows.at(r);
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                WriteCell(lxw_row_t(r), lxw_col_t(it.key()), it.value());
            if (!row.isEmpty())
                lastColumn = qMax(lastColumn, row.lastKey());
        }
        if (table.headerRow >= 0) {
            worksheet_autofilter(sheet_, lxw_row_t(table.headerRow), 0, lxw_row_t(table.rows.size() - 1),
                                 lxw_col_t(lastColumn));
            worksheet_freeze_panes(sheet_, lxw_row_t(table.headerRow + 1), 0);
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
    void AddFormats()
    {
        bold_ = workbook_add_format(workbook_);
        format_set_bold(bold_);
        for (const bool bold : {false, true}) {
            for (const bool whole : {false, true}) {
                lxw_format *format = workbook_add_format(workbook_);
                format_set_num_format(format, whole ? "#,##0" : "#,##0.00");
                if (bold)
                    format_set_bold(format);
                numbers_[bold][whole] = format;
            }
        }
    }

    void WriteCell(lxw_row_t row, lxw_col_t column, const Cell &cell)
    {
        if (cell.numeric) {
            const bool whole = cell.number == std::floor(cell.number);
            worksheet_write_number(sheet_, row, column, cell.number, numbers_[cell.bold][whole]);
        } else {
            worksheet_write_string(sheet_, row, column, cell.text.toUtf8().constData(), cell.bold ? bold_ : nullptr);
        }
    }

    QString path_;
    lxw_workbook *workbook_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *bold_ = nullptr;
    lxw_format *numbers_[2][2] = {};
};

}  // namespace

void ExportXlsx(const PreparedReport &report, const QString &path)
{
    XlsxWriter writer(path);
    writer.Write(report.name, DataTableOf(report));
    writer.Close();
}
