/*
 * Stores a read sheet compactly and fills it through the builder that the format readers call. The
 * builder appends each kept cell to one flat cell vector and opens a row entry (number, first
 * cell, count) only when the row's first cell is kept, so each row is a run of contiguous cells.
 * CloseRow sorts a run by column, and Finish sorts the rows by number when they came out of order
 * before handing the data to a WorkbookSheet, whose copies then share it read-only. Find
 * binary-searches that layout, and Value turns a cell into a QVariant from the sheet's own UTF-8
 * pool or the workbook's shared table.
 */
#include "WorkbookSheetBuilder.h"

#include "WorkbookFormats.h"

#include <algorithm>

using Data = WorkbookSheet::Data;

// Each text's UTF-8 bytes go on the end of the pool and its end offset is pushed, so starts keeps
// one more entry than there are texts; appending "ab" then "c" gives starts {0, 2, 3}.
void WorkbookTextTable::Append(const QString &text)
{
    pool.append(text.toUtf8());
    starts.push_back(uint32_t(pool.size()));
}

// `row` is an index into the kept rows, not a row number. The row's cells are a run sorted by
// column, so lower_bound finds the first cell whose column is not below `column`; a column the row
// does not hold gives nullptr, which Cell() turns into an invalid QVariant.
const Data::Cell *Data::Find(int row, int column) const
{
    if (row < 0 || row >= int(rows.size()))
        return nullptr;
    const Row &entry = rows[size_t(row)];
    const auto begin = cells.begin() + entry.first;
    const auto end = begin + entry.count;
    const auto at = std::lower_bound(begin, end, column, [](const Cell &c, int col) { return c.column < col; });
    return at != end && at->column == column ? &*at : nullptr;
}

QVariant Data::Value(const Cell &cell) const
{
    switch (cell.kind) {
    case Kind::Number:
        return cell.number;
    case Kind::Text:
        return QString::fromUtf8(texts.constData() + cell.text.offset, qsizetype(cell.text.length));
    case Kind::SharedText:
        return QString::fromUtf8(sharedTexts->pool.constData() + cell.text.offset, qsizetype(cell.text.length));
    case Kind::Date:
        return QDate::fromJulianDay(cell.day);
    case Kind::Boolean:
        return cell.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::UnsavedFormula:
        break;
    }
    return {};
}

WorkbookSheet::WorkbookSheet() : data_(std::make_shared<const Data>())
{
}

WorkbookSheet::~WorkbookSheet() = default;

const QString &WorkbookSheet::Name() const
{
    return data_->name;
}

int WorkbookSheet::RowCount() const
{
    return int(data_->rows.size());
}

int WorkbookSheet::RowNumber(int row) const
{
    return row >= 0 && row < RowCount() ? data_->rows[size_t(row)].number : 0;
}

int WorkbookSheet::FindRow(int rowNumber) const
{
    const auto &rows = data_->rows;
    // This relies on Finish leaving rows sorted by number; when two entries share a number, the
    // first of them is found.
    const auto at = std::lower_bound(rows.begin(), rows.end(), rowNumber,
                                     [](const Data::Row &r, int number) { return r.number < number; });
    return at != rows.end() && at->number == rowNumber ? int(at - rows.begin()) : -1;
}

QVariant WorkbookSheet::Cell(int row, int column) const
{
    const Data::Cell *cell = data_->Find(row, column);
    return cell ? data_->Value(*cell) : QVariant();
}

bool WorkbookSheet::UnsavedFormula(int row, int column) const
{
    const Data::Cell *cell = data_->Find(row, column);
    return cell && cell->kind == Data::Kind::UnsavedFormula;
}

QVector<int> WorkbookSheet::Columns() const
{
    // There is one flag per possible column, so the result comes out ascending and lists each
    // column once, however many rows use it.
    std::vector<bool> used(WorkbookSheetBuilder::ColumnCount);
    for (const Data::Cell &cell : data_->cells)
        used[size_t(cell.column)] = true;
    QVector<int> columns;
    for (int c = 0; c < WorkbookSheetBuilder::ColumnCount; ++c) {
        if (used[size_t(c)])
            columns.append(c);
    }
    return columns;
}

WorkbookSheetBuilder::WorkbookSheetBuilder(const QString &sheetName,
                                           std::shared_ptr<const WorkbookTextTable> sharedTexts)
    : data_(std::make_shared<Data>())
{
    data_->name = sheetName;
    data_->sharedTexts = std::move(sharedTexts);
}

void WorkbookSheetBuilder::BeginRow(int number)
{
    CloseRow();
    rowNumber_ = number;
}

Data::Cell *WorkbookSheetBuilder::Add(int column, Data::Kind kind)
{
    // A cell outside the grid, or one added before any BeginRow (rowNumber_ still 0), is dropped
    // here before a row entry exists, so a row holding only dropped cells leaves no trace.
    if (column < 0 || column >= ColumnCount || rowNumber_ < 1 || rowNumber_ > LastRow)
        return nullptr;
    if (!rowOpen_) {
        if (data_->rows.size() >= size_t(WorkbookLimits::MaxRows))
            throw WorkbookFormats::TooManyRows(data_->name);
        // A number that is not above the previous row's, a repeated number included, marks the
        // rows for sorting in Finish.
        if (!data_->rows.empty() && data_->rows.back().number >= rowNumber_)
            sorted_ = false;
        data_->rows.push_back({rowNumber_, uint32_t(data_->cells.size()), 0});
        rowOpen_ = true;
    }
    CountCells(1);
    Data::Cell cell{};
    cell.column = column;
    cell.kind = kind;
    data_->cells.push_back(cell);
    ++data_->rows.back().count;
    return &data_->cells.back();
}

void WorkbookSheetBuilder::CountCells(size_t more) const
{
    if (data_->cells.size() + more > size_t(WorkbookLimits::MaxCells))
        throw WorkbookFormats::TooManyCells(data_->name);
}

void WorkbookSheetBuilder::AddNumber(int column, double value)
{
    if (Data::Cell *cell = Add(column, Data::Kind::Number))
        cell->number = value;
}

void WorkbookSheetBuilder::AddText(int column, const QString &text)
{
    if (text.isEmpty())
        return;
    Data::Cell *cell = Add(column, Data::Kind::Text);
    if (!cell)
        return;
    const QByteArray utf8 = text.toUtf8();
    // The limit applies to this sheet's own pool, counted in UTF-8 bytes before the new bytes are
    // appended; shared texts are not counted here.
    if (data_->texts.size() + utf8.size() > WorkbookLimits::MaxUnpackedBytes)
        throw WorkbookFormats::TooLargeUnpacked(data_->name);
    cell->text = {uint32_t(data_->texts.size()), uint32_t(utf8.size())};
    data_->texts.append(utf8);
}

void WorkbookSheetBuilder::AddSharedText(int column, int index)
{
    const WorkbookTextTable &table = *data_->sharedTexts;
    const uint32_t offset = table.starts[size_t(index)];
    // Because starts has one more entry than there are texts, entry index + 1 is where text
    // `index` ends. A zero length (an empty shared text) keeps no cell.
    const uint32_t length = table.starts[size_t(index) + 1] - offset;
    if (Data::Cell *cell = length > 0 ? Add(column, Data::Kind::SharedText) : nullptr)
        cell->text = {offset, length};
}

void WorkbookSheetBuilder::AddDate(int column, const QDate &date)
{
    if (Data::Cell *cell = Add(column, Data::Kind::Date))
        cell->day = date.toJulianDay();
}

void WorkbookSheetBuilder::AddBoolean(int column, bool value)
{
    if (Data::Cell *cell = Add(column, Data::Kind::Boolean))
        cell->boolean = value;
}

void WorkbookSheetBuilder::AddUnsavedFormula(int column)
{
    Add(column, Data::Kind::UnsavedFormula);
}

void WorkbookSheetBuilder::RepeatCell(int column, int times)
{
    // Copies never run past the last column: column 16380 with times 10 gives 3 copies, in columns
    // 16381 to 16383.
    times = std::min(times, ColumnCount - 1 - column);
    // Only a cell just kept in `column` is copied. If that cell was dropped, the last cell belongs
    // to another column and nothing is copied.
    if (!rowOpen_ || times <= 0 || data_->rows.back().count == 0 || data_->cells.back().column != column)
        return;
    CountCells(size_t(times));
    Data::Cell cell = data_->cells.back();
    for (int i = 1; i <= times; ++i) {
        cell.column = column + i;
        data_->cells.push_back(cell);
    }
    data_->rows.back().count += uint32_t(times);
}

void WorkbookSheetBuilder::RepeatRow(int times)
{
    times = std::min(times, LastRow - rowNumber_);
    if (times <= 0)
        return;
    if (!rowOpen_) {
        rowNumber_ += times;
        return;
    }
    CloseRow();
    const Data::Row row = data_->rows.back();
    if (data_->rows.size() + size_t(times) > size_t(WorkbookLimits::MaxRows))
        throw WorkbookFormats::TooManyRows(data_->name);
    CountCells(size_t(row.count) * size_t(times));
    // Reserving up front keeps the cells vector from reallocating while its own elements are
    // copied into it.
    data_->cells.reserve(data_->cells.size() + size_t(row.count) * size_t(times));
    for (int i = 1; i <= times; ++i) {
        // For example, row 5 holding 3 cells with times 2 gives rows 6 and 7, each a new run of
        // the same 3 cells, and leaves row 7 current.
        data_->rows.push_back({row.number + i, uint32_t(data_->cells.size()), row.count});
        for (uint32_t c = 0; c < row.count; ++c)
            data_->cells.push_back(data_->cells[row.first + c]);
    }
    rowNumber_ += times;
    // The last copy stays open with its run at the end of cells, so cells added next join it.
    rowOpen_ = true;
}

void WorkbookSheetBuilder::CloseRow()
{
    if (!rowOpen_)
        return;
    rowOpen_ = false;
    const Data::Row &row = data_->rows.back();
    const auto begin = data_->cells.begin() + row.first;
    const auto byColumn = [](const Data::Cell &a, const Data::Cell &b) { return a.column < b.column; };
    // Sorting is skipped when the cells came in column order. stable_sort keeps two cells of one
    // column in the order they were added, so Find returns the first.
    if (!std::is_sorted(begin, begin + row.count, byColumn))
        std::stable_sort(begin, begin + row.count, byColumn);
}

void WorkbookSheetBuilder::SortRows()
{
    std::stable_sort(data_->rows.begin(), data_->rows.end(),
                     [](const Data::Row &a, const Data::Row &b) { return a.number < b.number; });
}

WorkbookSheet WorkbookSheetBuilder::Finish()
{
    CloseRow();
    if (!sorted_)
        SortRows();
    data_->rows.shrink_to_fit();
    data_->cells.shrink_to_fit();
    data_->texts.squeeze();
    WorkbookSheet sheet;
    // This leaves data_ null, so the builder must not be used after Finish.
    sheet.data_ = std::move(data_);
    return sheet;
}
