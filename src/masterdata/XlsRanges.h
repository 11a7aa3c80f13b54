#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

// A sheet of an .xls and how far its used range reaches: rows and columns from A1.
struct XlsRange
{
    QString name;
    qint64 rows;
    int columns;
};

// Every sheet's range, read from the file's records. Throws WorkbookError
// (Unreadable) for a file that is no compound file with a workbook stream.
QVector<XlsRange> ReadXlsRanges(const QString &path);

// The results saved with a sheet's formulas, which freexl leaves out, by the
// cell (XlsCellKey): a double, a QDate where the cell's format is a date, a
// QString for a text, a boolean ("TRUE"/"FALSE") or an error ("#N/A"), an
// invalid QVariant for an empty text. LibreOffice saves a formula's text result
// in an .xls as the number 0 with no text after it: a result of 0 without a
// text counts as not saved, since 0 is never what a student's field holds.
struct XlsFormulaResult
{
    QVariant value;
    bool saved = true;
};
using XlsFormulaResults = QHash<qint64, XlsFormulaResult>;
XlsFormulaResults ReadXlsFormulaResults(const QString &path, const QString &sheetName, const QDate &origin);
inline qint64 XlsCellKey(int row, int column)
{
    return qint64(row) << 16 | column;
}
