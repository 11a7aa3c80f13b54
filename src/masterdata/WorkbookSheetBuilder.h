#pragma once

// The compact form of a read sheet and the builder the format readers fill it
// through. Internal to the workbook reader.

#include "WorkbookReader.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

// Texts kept once for a whole workbook (the shared strings of an .xlsx): one
// UTF-8 pool, text i running from starts[i] to starts[i + 1].
struct WorkbookTextTable
{
    QByteArray pool;
    std::vector<uint32_t> starts{0};

    int Count() const { return int(starts.size()) - 1; }
    void Append(const QString &text);
};

class WorkbookSheet::Data
{
public:
    enum class Kind : uint8_t { Number, Text, SharedText, Date, Boolean, UnsavedFormula };

    struct Cell
    {
        int32_t column;
        Kind kind;
        union {
            double number;
            struct
            {
                uint32_t offset;
                uint32_t length;
            } text;
            int64_t day;  // Julian day
            bool boolean;
        };
    };
    static_assert(sizeof(Cell) == 16, "a cell stays 16 bytes");

    struct Row
    {
        int32_t number;
        uint32_t first;
        uint32_t count;
    };

    QString name;
    std::vector<Row> rows;
    std::vector<Cell> cells;
    QByteArray texts;
    std::shared_ptr<const WorkbookTextTable> sharedTexts;

    const Cell *Find(int row, int column) const;
    QVariant Value(const Cell &cell) const;
};

// Keeps the cells that hold something, row by row, and refuses a sheet beyond
// WorkbookLimits::MaxRows or MaxCells as soon as it passes them, or whose texts
// grow beyond WorkbookLimits::MaxUnpackedBytes. Rows and the cells in them may
// come in any order; empty texts are not kept. Repeated cells and rows share
// their texts.
class WorkbookSheetBuilder
{
public:
    explicit WorkbookSheetBuilder(const QString &sheetName,
                                  std::shared_ptr<const WorkbookTextTable> sharedTexts = nullptr);

    // Rows count from 1, columns from 0; cells outside the sheet's grid are dropped.
    static constexpr int LastRow = 1048576;
    static constexpr int ColumnCount = 16384;

    void BeginRow(int number);
    int CurrentRow() const { return rowNumber_; }
    void AddNumber(int column, double value);
    void AddText(int column, const QString &text);
    void AddSharedText(int column, int index);  // index must be within the shared texts
    void AddDate(int column, const QDate &date);
    void AddBoolean(int column, bool value);
    void AddUnsavedFormula(int column);
    // Copies the cell just added in `column` into the `times` columns after it
    // (a repeated cell of an .ods); nothing when that cell was not kept.
    void RepeatCell(int column, int times);
    // Copies the current row into the `times` rows after it (a repeated row of an .ods).
    void RepeatRow(int times);

    WorkbookSheet Finish();

private:
    WorkbookSheet::Data::Cell *Add(int column, WorkbookSheet::Data::Kind kind);
    void CloseRow();
    void CountCells(size_t more) const;
    void SortRows();

    std::shared_ptr<WorkbookSheet::Data> data_;
    int rowNumber_ = 0;
    bool rowOpen_ = false;  // the current row has its entry in data_->rows
    bool sorted_ = true;
};
