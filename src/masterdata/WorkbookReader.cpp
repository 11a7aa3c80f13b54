/*
 * Opens a workbook file and tells its format apart: a file that starts with the compound-file
 * signature goes to the .xls reader, and any other file is opened as a zip and goes to the .ods or
 * .xlsx reader. It also builds the size refusals, with byte figures for the log and Indonesian
 * text for the user, and converts day serials to dates. Each Source records the file's size and
 * modification time when it is opened, so that later sheet reads can detect a file that changed.
 */
#include "WorkbookReader.h"

#include "WorkbookFormats.h"
#include "WorkbookZip.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace {

const QByteArray CompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray OdsMimetype("application/vnd.oasis.opendocument.spreadsheet");

// .xlsx and .ods are both zip packages; an .ods names itself in its mimetype part.
std::shared_ptr<const Workbook::Source> OpenZipped(const QString &path)
{
    // Reads one byte more than the expected mimetype, so a longer mimetype that only begins with
    // this text does not compare equal.
    const ZipPackage zip(path);
    if (zip.Head(QStringLiteral("mimetype"), OdsMimetype.size() + 1) == OdsMimetype)
        return WorkbookFormats::OpenOds(path, zip);
    return WorkbookFormats::OpenXlsx(path, zip);
}

QString Figure(qint64 number)
{
    // Formats with Indonesian digit grouping, the same as the Indonesian sentences around it.
    return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(number);
}

QString Megabytes(qint64 bytes)
{
    constexpr qint64 MB = 1024 * 1024;
    // Rounds up, so 1 byte gives 1 MB and 1048577 bytes give 2 MB; a file just over a limit never
    // shows as equal to it.
    return Figure((bytes + MB - 1) / MB);
}

WorkbookError TooLarge(const QString &detail, const QString &userText)
{
    return WorkbookError(WorkbookError::Kind::TooLarge, detail.toStdString(), userText);
}

}  // namespace

WorkbookError::WorkbookError(Kind kind, const std::string &detail, const QString &userText)
    : std::runtime_error(detail), kind_(kind), userText_(userText)
{
}

namespace WorkbookFormats {

bool BuiltInDateFormat(int id)
{
    // Ids 14 to 22 count as dates while 23 to 26 do not; any id outside the four ranges gives
    // false.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format that shows a day or a year: a d or y outside quoted text, [...] and escaped characters.
bool DateFormatCode(QStringView code)
{
    // Examples: "dd/mm/yyyy" gives true; "[$-409]d" skips the bracket and finds the d; "\"day\"0"
    // and "[h]:mm" give false. A quote or bracket that is never closed makes indexOf return -1,
    // and the check below then gives false.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == QLatin1Char('"')) {
            i = code.indexOf(QLatin1Char('"'), i + 1);
        } else if (c == QLatin1Char('[')) {
            i = code.indexOf(QLatin1Char(']'), i + 1);
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;  // the next character is shown (or measured) as it is
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            return true;
        }
        if (i < 0)
            return false;
    }
    return false;
}

QDate DayOfSerial(const QDate &origin, double serial)
{
    static const QDate LastDay(9999, 12, 31);
    // Rejects NaN, infinities, negatives and anything above the Julian day number of the last day
    // before adding days; the check after the addition catches a day that still lands past it.
    if (!std::isfinite(serial) || serial < 0 || serial > double(LastDay.toJulianDay()))
        return {};
    // The fraction is the time of day and is dropped: with the 1900 origin, 1.75 gives 1899-12-31.
    const QDate day = origin.addDays(qint64(std::floor(serial)));
    return day <= LastDay ? day : QDate();
}

WorkbookError Unreadable(const QString &detail)
{
    return WorkbookError(WorkbookError::Kind::Unreadable, detail.toStdString());
}

QString Where(const QString &sheetName)
{
    return sheetName.isEmpty() ? QStringLiteral("File ini") : QStringLiteral("Sheet \"%1\"").arg(sheetName);
}

WorkbookError TooLargeFile(qint64 bytes)
{
    return TooLarge(QStringLiteral("file of %1 bytes").arg(bytes),
                    QStringLiteral("File ini berukuran %1 MB, lebih besar dari batas %2 MB untuk import. "
                                   "Salin sheet data siswa saja ke workbook baru, simpan, lalu import file itu.")
                        .arg(Megabytes(bytes), Megabytes(WorkbookLimits::MaxFileBytes)));
}

WorkbookError TooLargeUnpacked(const QString &sheetName)
{
    return TooLarge(
        QStringLiteral("%1: more than %2 bytes unpacked").arg(sheetName).arg(WorkbookLimits::MaxUnpackedBytes),
        QStringLiteral("%1 berisi lebih dari %2 MB data setelah file dibuka, melebihi batas import. "
                       "Hapus baris, kolom atau sheet yang tidak diperlukan, atau salin data siswa saja "
                       "ke workbook baru, lalu coba lagi.")
            .arg(Where(sheetName), Megabytes(WorkbookLimits::MaxUnpackedBytes)));
}

WorkbookError TooManyRows(const QString &sheetName)
{
    return TooLarge(QStringLiteral("%1: more than %2 rows").arg(sheetName).arg(WorkbookLimits::MaxRows),
                    QStringLiteral("%1 berisi lebih dari %2 baris yang terisi, melebihi batas import. "
                                   "Bagi data siswa ke beberapa file yang masing-masing paling banyak %2 baris, "
                                   "lalu import satu per satu.")
                        .arg(Where(sheetName), Figure(WorkbookLimits::MaxRows)));
}

WorkbookError TooManyCells(const QString &sheetName)
{
    return TooLarge(QStringLiteral("%1: more than %2 cells").arg(sheetName).arg(WorkbookLimits::MaxCells),
                    QStringLiteral("%1 berisi lebih dari %2 sel yang terisi, melebihi batas import. "
                                   "Hapus kolom yang tidak diperlukan, atau bagi data siswa ke beberapa file, "
                                   "lalu coba lagi.")
                        .arg(Where(sheetName), Figure(WorkbookLimits::MaxCells)));
}

WorkbookError TooWideXls(const QString &sheetName, const QString &lastCell, qint64 cells)
{
    return TooLarge(QStringLiteral("%1: .xls reaching %2, %3 cells").arg(sheetName, lastCell).arg(cells),
                    QStringLiteral("%1 terpakai sampai sel %2, sehingga file .xls ini terlalu besar untuk dibaca. "
                                   "Hapus isi dan format sel di luar data siswa, atau simpan file sebagai .xlsx, "
                                   "lalu coba lagi.")
                        .arg(Where(sheetName), lastCell));
}

}  // namespace WorkbookFormats

QString WorkbookSheet::ColumnName(int column)
{
    QString name;
    // Letters in base 26 with no zero digit: column 0 gives "A", 25 gives "Z", and 26 gives c =
    // 27, first 'A' and then 'A' again, so "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

Workbook::Source::Source(const QString &path) : path(path)
{
    const QFileInfo file(path);
    // The size and modification time saved here are what CheckUnchanged later compares against.
    size_ = file.size();
    modified_ = file.lastModified();
}

Workbook::Source::~Source() = default;

void Workbook::Source::CheckUnchanged() const
{
    const QFileInfo file(path);
    // A file that has been deleted, resized or re-saved is refused, so a sheet is never read
    // against the sheet list of a different file.
    if (!file.exists() || file.size() != size_ || file.lastModified() != modified_)
        throw WorkbookFormats::Unreadable(QStringLiteral("%1 changed since it was opened").arg(path));
}

Workbook::Workbook(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookFormats::Unreadable(QStringLiteral("%1: %2").arg(path, file.errorString()));
    // The size limit is checked before anything is read, so an oversized file is refused with its
    // size in MB.
    if (file.size() > WorkbookLimits::MaxFileBytes)
        throw WorkbookFormats::TooLargeFile(file.size());
    const bool compoundFile = file.read(CompoundFileSignature.size()) == CompoundFileSignature;
    // Closed before the format reader opens the path again itself.
    file.close();
    source_ = compoundFile ? WorkbookFormats::OpenXls(path) : OpenZipped(path);
}

Workbook::~Workbook() = default;

const QStringList &Workbook::SheetNames() const
{
    return source_->names;
}

WorkbookSheet Workbook::ReadSheet(int index) const
{
    // The index is checked against the sheet names, so a format reader only gets an index that is
    // within the list.
    if (index < 0 || index >= source_->names.size())
        throw WorkbookFormats::Unreadable(QStringLiteral("no sheet %1").arg(index));
    return source_->ReadSheet(index);
}

QDate Workbook::SerialOrigin() const
{
    return source_->origin;
}

QDate Workbook::DateOfSerial(double serial) const
{
    return WorkbookFormats::DayOfSerial(source_->origin, serial);
}
