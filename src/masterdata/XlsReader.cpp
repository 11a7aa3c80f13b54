// .xls, the compound file of Excel 97-2003, read with freexl.

#include "WorkbookFormats.h"
#include "WorkbookSheetBuilder.h"
#include "XlsRanges.h"

#include <QFile>

#include <freexl.h>

using namespace WorkbookFormats;

namespace {

// freexl makes room for every cell of every sheet's used range at once (about
// 16 bytes a cell), however few hold anything, and already when it opens a file
// for its sheet list: a single value in IV65536 costs 256 MB. The ranges are
// read from the file first and a workbook beyond this many cells is refused;
// 4,000,000 cells are 64 MB, and 65,536 rows of 60 columns fit.
constexpr qint64 MaxXlsCells = 4000000;

class XlsHandle
{
public:
    // `infoOnly`: the sheet list and their ranges, without the cells.
    XlsHandle(const QString &path, bool infoOnly)
    {
        const QByteArray name = QFile::encodeName(path);
        const int rc =
            infoOnly ? freexl_open_info(name.constData(), &handle_) : freexl_open(name.constData(), &handle_);
        Check(rc, infoOnly ? "freexl_open_info" : "freexl_open");
    }
    ~XlsHandle() { freexl_close(handle_); }
    XlsHandle(const XlsHandle &) = delete;
    XlsHandle &operator=(const XlsHandle &) = delete;

    static void Check(int rc, const char *what)
    {
        if (rc != FREEXL_OK)
            throw Unreadable(QStringLiteral("%1: %2").arg(QLatin1String(what)).arg(rc));
    }

    unsigned int Info(unsigned short what) const
    {
        unsigned int value = 0;
        Check(freexl_get_info(handle_, what, &value), "freexl_get_info");
        return value;
    }

    QString SheetName(unsigned short index) const
    {
        const char *name = nullptr;
        Check(freexl_get_worksheet_name(handle_, index, &name), "freexl_get_worksheet_name");
        return QString::fromUtf8(name);
    }

    // Rows and columns of the sheet's used range, counted from its first cell A1.
    QPair<unsigned int, unsigned short> Select(unsigned short index) const
    {
        Check(freexl_select_active_worksheet(handle_, index), "freexl_select_active_worksheet");
        unsigned int rows = 0;
        unsigned short columns = 0;
        Check(freexl_worksheet_dimensions(handle_, &rows, &columns), "freexl_worksheet_dimensions");
        return {rows, columns};
    }

    const void *get() const { return handle_; }

private:
    const void *handle_ = nullptr;
};

// Refuses a workbook whose sheets would make freexl allocate beyond MaxXlsCells,
// naming the sheet that reaches farthest.
void CheckCellCount(const QString &path)
{
    qint64 total = 0;
    const XlsRange *widest = nullptr;
    const QVector<XlsRange> ranges = ReadXlsRanges(path);
    for (const XlsRange &range : ranges) {
        total += range.rows * range.columns;
        if (!widest || range.rows * range.columns > widest->rows * widest->columns)
            widest = &range;
    }
    if (total > MaxXlsCells)
        throw TooWideXls(widest->name, WorkbookSheet::ColumnName(widest->columns - 1) + QString::number(widest->rows),
                         total);
}

void AddCell(WorkbookSheetBuilder &sheet, int column, const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        sheet.AddNumber(column, cell.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        sheet.AddNumber(column, cell.value.double_value);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {  // "yyyy-mm-dd", then " hh:mm:ss" for a date and time
        const QString text = QString::fromLatin1(cell.value.text_value);
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (date.isValid())
            sheet.AddDate(column, date);
        else
            sheet.AddText(column, text);
        break;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        sheet.AddText(column, QString::fromUtf8(cell.value.text_value));
        break;
    default:
        break;
    }
}

// A formula's saved result, which freexl gives as an empty cell.
void AddFormulaResult(WorkbookSheetBuilder &sheet, int column, const XlsFormulaResult &result)
{
    const QVariant &value = result.value;
    if (!result.saved) {
        sheet.AddUnsavedFormula(column);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
        sheet.AddNumber(column, value.toDouble());
        break;
    case QMetaType::QDate:
        sheet.AddDate(column, value.toDate());
        break;
    case QMetaType::QString:
        sheet.AddText(column, value.toString());
        break;
    default:
        break;
    }
}

class XlsSource : public Workbook::Source
{
public:
    explicit XlsSource(const QString &path) : Source(path)
    {
        CheckCellCount(path);
        const XlsHandle book(path, true);
        origin = book.Info(FREEXL_BIFF_DATEMODE) == FREEXL_BIFF_DATEMODE_1904 ? Origin1904 : Origin1900;
        const unsigned int count = book.Info(FREEXL_BIFF_SHEET_COUNT);
        for (unsigned short s = 0; s < count; ++s)
            names.append(book.SheetName(s));
    }

    WorkbookSheet ReadSheet(int index) const override
    {
        CheckUnchanged();
        CheckCellCount(path);
        const XlsFormulaResults formulas = ReadXlsFormulaResults(path, names.at(index), origin);
        const XlsHandle book(path, false);
        const QPair<unsigned int, unsigned short> shape = book.Select(ushort(index));
        WorkbookSheetBuilder sheet(names.at(index));
        for (unsigned int r = 0; r < shape.first; ++r) {
            sheet.BeginRow(int(r) + 1);
            for (unsigned short c = 0; c < shape.second; ++c) {
                FreeXL_CellValue cell;
                XlsHandle::Check(freexl_get_cell_value(book.get(), r, c, &cell), "freexl_get_cell_value");
                const auto formula = formulas.constFind(XlsCellKey(int(r), c));
                if (cell.type == FREEXL_CELL_NULL && formula != formulas.cend())
                    AddFormulaResult(sheet, c, *formula);
                else
                    AddCell(sheet, c, cell);
            }
        }
        return sheet.Finish();
    }
};

}  // namespace

std::shared_ptr<const Workbook::Source> WorkbookFormats::OpenXls(const QString &path)
{
    return std::make_shared<XlsSource>(path);
}
