#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

// The bounds within which a workbook is read. Memory follows from them: a sheet
// read holds its cells compactly (about 16 bytes a cell plus its text), so no
// accepted workbook takes more than about 150 MB, whatever its size on disk.
namespace WorkbookLimits {
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;      // the file itself
constexpr qint64 MaxUnpackedBytes = 64 * 1024 * 1024;  // the parts read for one sheet, once unpacked
constexpr int MaxRows = 20000;                         // rows that hold anything, in one sheet
constexpr int MaxCells = 1000000;                      // cells that hold anything, in one sheet
}  // namespace WorkbookLimits

// A file that is not a workbook this program reads, a damaged one, or one beyond
// the limits above.
class WorkbookError : public std::runtime_error
{
public:
    enum class Kind {
        Unreadable,  // not a workbook, or damaged: what() tells the technical cause, for the log
        TooLarge     // beyond a limit: UserText() tells the user which, in Indonesian
    };
    WorkbookError(Kind kind, const std::string &detail, const QString &userText = QString());
    Kind kind() const { return kind_; }
    const QString &UserText() const { return userText_; }

private:
    Kind kind_;
    QString userText_;
};

// One sheet as the spreadsheet program saved it: only the cells that hold
// something are kept, so a stray value far out costs one cell.
//
// Cell() gives an invalid QVariant for an empty cell; a QString for a text (a
// rich text as its plain text, a boolean as "TRUE"/"FALSE", an error as its
// code such as "#N/A"); a double for a number; a QDate where the file says the
// cell is a date (a date format in .xls and .xlsx, a date value in .ods; the
// time of day dropped). A formula gives the result the file saved with it and
// is never calculated again; a formula saved without a result is an empty cell
// for which UnsavedFormula() is true.
class WorkbookSheet
{
public:
    WorkbookSheet();
    WorkbookSheet(const WorkbookSheet &) = default;
    WorkbookSheet &operator=(const WorkbookSheet &) = default;
    WorkbookSheet(WorkbookSheet &&) noexcept = default;
    WorkbookSheet &operator=(WorkbookSheet &&) noexcept = default;
    ~WorkbookSheet();

    const QString &Name() const;
    // The rows that hold anything, in the sheet's order; `row` below is an index into them.
    int RowCount() const;
    // The row's number as the spreadsheet shows it (the first row is 1).
    int RowNumber(int row) const;
    // The index of the row so numbered, or -1 when that row holds nothing.
    int FindRow(int rowNumber) const;
    // `column` counts from 0 (A).
    QVariant Cell(int row, int column) const;
    bool UnsavedFormula(int row, int column) const;
    // The columns (from 0) in which any row holds anything, in order.
    QVector<int> Columns() const;
    // The spreadsheet's name of a column counted from 0: "A", "Z", "AA", ...
    static QString ColumnName(int column);

    class Data;

private:
    std::shared_ptr<const Data> data_;
    friend class WorkbookSheetBuilder;
};

// A workbook (.xls, .xlsx or .ods), told by its contents rather than its name,
// since workbooks are often saved under the wrong extension. Opening reads only
// the list of sheets; a sheet is read when asked for.
class Workbook
{
public:
    // Throws WorkbookError.
    explicit Workbook(const QString &path);
    Workbook(const Workbook &) = default;
    Workbook &operator=(const Workbook &) = default;
    ~Workbook();

    const QStringList &SheetNames() const;
    // Throws WorkbookError, also when the file changed since it was opened.
    WorkbookSheet ReadSheet(int index) const;

    // The day a date serial number 0 stands for: 1899-12-30 in the 1900 date
    // system, 1904-01-01 in the 1904 one (Mac Excel, some older workbooks).
    QDate SerialOrigin() const;
    // The day of a serial number; the time of day is dropped. Invalid for
    // negative serials and those beyond 9999-12-31.
    QDate DateOfSerial(double serial) const;

    class Source;

private:
    std::shared_ptr<const Source> source_;
};
