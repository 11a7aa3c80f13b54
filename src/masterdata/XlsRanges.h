#pragma once

#include <QString>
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
