#include "WorkbookReader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <freexl.h>
#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const QDate Origin1900(1899, 12, 30);
const QDate Origin1904(1904, 1, 1);

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// .xls: the compound file of Excel 97-2003, read with freexl.
class XlsFile
{
public:
    explicit XlsFile(const QString &path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
        if (rc != FREEXL_OK)
            throw WorkbookError("freexl_open: " + std::to_string(rc));
    }
    ~XlsFile() { freexl_close(handle_); }
    XlsFile(const XlsFile &) = delete;
    XlsFile &operator=(const XlsFile &) = delete;

    Workbook Read() const
    {
        Workbook book;
        book.serialOrigin = Info(FREEXL_BIFF_DATEMODE) == FREEXL_BIFF_DATEMODE_1904 ? Origin1904 : Origin1900;
        const unsigned int count = Info(FREEXL_BIFF_SHEET_COUNT);
        for (unsigned short s = 0; s < count; ++s)
            book.sheets.append(ReadSheet(s));
        return book;
    }

private:
    static void Check(int rc, const char *what)
    {
        if (rc != FREEXL_OK)
            throw WorkbookError(std::string(what) + ": " + std::to_string(rc));
    }

    unsigned int Info(unsigned short what) const
    {
        unsigned int value = 0;
        Check(freexl_get_info(handle_, what, &value), "freexl_get_info");
        return value;
    }

    WorkbookSheet ReadSheet(unsigned short index) const
    {
        WorkbookSheet sheet;
        const char *name = nullptr;
        Check(freexl_get_worksheet_name(handle_, index, &name), "freexl_get_worksheet_name");
        sheet.name = QString::fromUtf8(name);
        Check(freexl_select_active_worksheet(handle_, index), "freexl_select_active_worksheet");
        unsigned int rows = 0;
        unsigned short columns = 0;
        Check(freexl_worksheet_dimensions(handle_, &rows, &columns), "freexl_worksheet_dimensions");
        sheet.rows.resize(int(rows));
        for (unsigned int r = 0; r < rows; ++r) {
            QVector<QVariant> &row = sheet.rows[int(r)];
            row.resize(columns);
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                Check(freexl_get_cell_value(handle_, r, c, &cell), "freexl_get_cell_value");
                row[c] = Value(cell);
            }
        }
        return sheet;
    }

    // Dates come as "yyyy-mm-dd" texts, with " hh:mm:ss" after them for a date and time.
    static QVariant Value(const FreeXL_CellValue &cell)
    {
        switch (cell.type) {
        case FREEXL_CELL_INT:
            return double(cell.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return cell.value.double_value;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            return QDate::fromString(QString::fromLatin1(cell.value.text_value).left(10), Qt::ISODate);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(cell.value.text_value);
        default:
            return {};
        }
    }

    const void *handle_ = nullptr;
};

// The 1904 date system of an .xlsx is a flag of its workbook part, which the
// spreadsheet model does not take over.
bool XlsxUses1904(const std::string &content)
{
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t *>(content.data()), content.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> part;
    if (!archive.read_file_entry("xl/workbook.xml", part))
        return false;
    QXmlStreamReader xml(QByteArray::fromRawData(reinterpret_cast<const char *>(part.data()), qsizetype(part.size())));
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto flag = xml.attributes().value(QLatin1String("date1904"));
            return flag == QLatin1String("1") || flag == QLatin1String("true");
        }
        if (xml.name() != QLatin1String("workbook"))
            xml.skipCurrentElement();
    }
    return false;
}

QVariant Value(const ixion::model_context &cells, const ixion::abs_address_t &at)
{
    const ixion::cell_access cell = cells.get_cell_access(at);
    switch (cell.get_value_type()) {
    case ixion::cell_value_t::numeric:
        return cell.get_numeric_value();
    case ixion::cell_value_t::string:
        return Utf8(cell.get_string_value());
    case ixion::cell_value_t::boolean:
        return cell.get_boolean_value() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return {};
    }
}

// .xlsx and .ods, read with liborcus into its spreadsheet model.
Workbook ReadWithOrcus(const std::string &content, orcus::format_t format)
{
    orcus::spreadsheet::document document({1048576, 16384});
    orcus::spreadsheet::import_factory factory(document);
    if (format == orcus::format_t::xlsx) {
        orcus::orcus_xlsx reader(&factory);
        reader.read_stream(content);
    } else {
        orcus::orcus_ods reader(&factory);
        reader.read_stream(content);
    }
    // Formulas saved without their results; the others keep the results the file holds.
    document.recalc_formula_cells();

    Workbook book;
    const orcus::date_time_t origin = document.get_origin_date();
    book.serialOrigin = format == orcus::format_t::xlsx ? (XlsxUses1904(content) ? Origin1904 : Origin1900)
                                                        : QDate(origin.year, origin.month, origin.day);
    const ixion::model_context &cells = document.get_model_context();
    for (orcus::spreadsheet::sheet_t s = 0; s < orcus::spreadsheet::sheet_t(document.get_sheet_count()); ++s) {
        WorkbookSheet sheet;
        sheet.name = Utf8(document.get_sheet_name(s));
        const ixion::abs_range_t used = document.get_sheet(s)->get_data_range();
        if (used.valid()) {
            sheet.rows.resize(used.last.row + 1);
            for (int r = 0; r <= used.last.row; ++r) {
                QVector<QVariant> &row = sheet.rows[r];
                row.resize(used.last.column + 1);
                for (int c = used.first.column; c <= used.last.column; ++c)
                    row[c] = Value(cells, ixion::abs_address_t(s, r, c));
            }
        }
        book.sheets.append(sheet);
    }
    return book;
}

std::string FileContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

const std::string CompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

}  // namespace

QVariant WorkbookSheet::Cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return {};
    return rows.at(row).at(column);
}

QDate Workbook::DateOfSerial(double serial) const
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465)  // 9999-12-31 in the 1900 system
        return {};
    return serialOrigin.addDays(qint64(std::floor(serial)));
}

Workbook ReadWorkbook(const QString &path)
{
    const std::string content = FileContent(path);
    try {
        if (content.compare(0, CompoundFileSignature.size(), CompoundFileSignature) == 0)
            return XlsFile(path).Read();
        const orcus::format_t format =
            orcus::detect(reinterpret_cast<const unsigned char *>(content.data()), content.size());
        if (format != orcus::format_t::xlsx && format != orcus::format_t::ods)
            throw WorkbookError("not a workbook");
        return ReadWithOrcus(content, format);
    } catch (const WorkbookError &) {
        throw;
    } catch (const std::exception &e) {
        throw WorkbookError(e.what());
    }
}
