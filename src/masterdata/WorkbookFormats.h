#pragma once

// What the workbook reader's formats share: the opened workbook behind a
// Workbook, the readers of each format, and the refusals. Internal to the reader.

#include "WorkbookReader.h"

#include <QDateTime>

#include <memory>

class ZipPackage;

// A workbook opened: its sheet list and date origin; each ReadSheet reads the file again.
class Workbook::Source
{
public:
    virtual ~Source();
    virtual WorkbookSheet ReadSheet(int index) const = 0;

    QString path;
    QStringList names;
    QDate origin;

protected:
    explicit Source(const QString &path);
    // Refuses a file that is no longer the one opened.
    void CheckUnchanged() const;

private:
    qint64 size_ = 0;
    QDateTime modified_;
};

namespace WorkbookFormats {

const QDate Origin1900(1899, 12, 30);
const QDate Origin1904(1904, 1, 1);

// The day of a serial number counted from `origin`: invalid for negative serials and beyond 9999-12-31.
QDate DayOfSerial(const QDate &origin, double serial);

std::shared_ptr<const Workbook::Source> OpenXls(const QString &path);
// The zip already opened from `path`; throws Unreadable when it is no workbook of that format.
std::shared_ptr<const Workbook::Source> OpenXlsx(const QString &path, const ZipPackage &zip);
std::shared_ptr<const Workbook::Source> OpenOds(const QString &path, const ZipPackage &zip);

WorkbookError Unreadable(const QString &detail);
// "Sheet "Data"" for a sheet, or the whole file when the sheet is not known yet.
QString Where(const QString &sheetName);
WorkbookError TooLargeFile(qint64 bytes);
WorkbookError TooLargeUnpacked(const QString &sheetName);
WorkbookError TooManyRows(const QString &sheetName);
WorkbookError TooManyCells(const QString &sheetName);
WorkbookError TooWideXls(const QString &sheetName, const QString &lastCell, qint64 cells);

// Whether a number format shows a date: one of the built-in date formats, or a
// format code with a day or a year in it.
bool BuiltInDateFormat(int id);
bool DateFormatCode(QStringView code);

}  // namespace WorkbookFormats
