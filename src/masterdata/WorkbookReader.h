#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <stdexcept>

// One sheet of a workbook, as rows of cell values from the sheet's first row on.
// A cell is an invalid QVariant when empty, a QString, a double, or a QDate where
// the file itself says the cell holds a date (.xls); in .xlsx and .ods a date
// is a serial number like any other.
struct WorkbookSheet
{
    QString name;
    QVector<QVector<QVariant>> rows;

    QVariant Cell(int row, int column) const;
};

struct Workbook
{
    QList<WorkbookSheet> sheets;
    // The day a date serial number 0 stands for: 1899-12-30 in the 1900 date
    // system, 1904-01-01 in the 1904 one (Mac Excel, some older workbooks).
    QDate serialOrigin;

    // The day of a serial number; the time of day is dropped. Invalid for negative serials.
    QDate DateOfSerial(double serial) const;
};

// A file that is not a workbook this program reads, or a damaged one.
class WorkbookError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole .xls, .xlsx or .ods workbook. The format is told by the file's
// contents, not its name, since workbooks are often saved under the wrong
// extension. Throws WorkbookError.
Workbook ReadWorkbook(const QString &path);
