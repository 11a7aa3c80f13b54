// What reading a workbook costs in memory and time: each case is read by a
// child process (this program started again with the case's file), which
// reports its peak memory (VmHWM) and the time of opening and reading every
// sheet; a child that starts and reads nothing gives the base line. Run by hand:
//   workbook-bench [STUDENTS]   (default 5,000 rows)

#include "WorkbookReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <xlsxwriter.h>
#include <zip.h>

namespace {

// Reads the peak resident size in kB from the Linux /proc/self/status. A line like "VmHWM:
// 123456 kB" becomes 123456 after dropping the six-character label, trimming and taking the first
// word. Returns -1 when the file cannot be opened or has no VmHWM line.
qint64 PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The child: reads every sheet of the file and prints "result<TAB>milliseconds<TAB>peak kB".
int ReadAsChild(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QString result;
    if (path.isEmpty()) {
        result = QStringLiteral("-");
    } else {
        try {
            const Workbook book(path);
            qint64 rows = 0;
            // Counts rows over every sheet, so a workbook only gets a row count when each
            // ReadSheet call succeeds.
            for (int s = 0; s < book.SheetNames().size(); ++s)
                rows += book.ReadSheet(s).RowCount();
            result = QStringLiteral("%1 rows").arg(rows);
        } catch (const WorkbookError &error) {
            result = error.kind() == WorkbookError::Kind::TooLarge
                         ? QStringLiteral("refused: ") + QString::fromStdString(error.what())
                         : QStringLiteral("unreadable");
        }
    }
    // The workbook has already been destroyed here, but VmHWM is a high-water mark, so the peak
    // still includes it.
    QTextStream(stdout) << result << '\t' << clock.elapsed() << '\t' << PeakKilobytes() << Qt::endl;
    return 0;
}

// Writes a students sheet with libxlsxwriter: 10 column names in row 0 and one data row per
// student from row 1. Returns whether the workbook closed without error.
bool WriteStudents(const QString &path, int students)
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Data Siswa");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    const char *headers[] = {"Noinduk",      "Nama",  "NISN",        "JenisKelamin", "TempatLahir",
                             "TanggalLahir", "Agama", "AlamatSiswa", "TELP",         "wali"};
    for (lxw_col_t c = 0; c < 10; ++c)
        worksheet_write_string(sheet, 0, c, headers[c], nullptr);
    for (int i = 0; i < students; ++i) {
        const lxw_row_t r = lxw_row_t(i + 1);
        // Birth dates step one day per row from 2012-01-01 and repeat every 1,500 rows.
        const QDate born = QDate(2012, 1, 1).addDays(i % 1500);
        lxw_datetime day = {born.year(), born.month(), born.day(), 0, 0, 0};
        // Column 0 is written as the number 30000 + i, while the value in column 2 is a string
        // with leading zeros.
        worksheet_write_number(sheet, r, 0, 30000 + i, nullptr);
        worksheet_write_string(sheet, r, 1, QStringLiteral("Siswa Nomor %1").arg(i + 1).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 2, QStringLiteral("00%1").arg(70000000 + i).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 3, i % 2 ? "L" : "P", nullptr);
        worksheet_write_string(sheet, r, 4, "Bandung", nullptr);
        // Only the date column gets the dd/mm/yyyy format.
        worksheet_write_datetime(sheet, r, 5, &day, date);
        worksheet_write_string(sheet, r, 6, "Islam", nullptr);
        worksheet_write_string(sheet, r, 7, "Jl. Merdeka No. 1", nullptr);
        worksheet_write_string(sheet, r, 8, "081234567890", nullptr);
        worksheet_write_string(sheet, r, 9, "Budi Santoso", nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}

// "xlsx", "ods" or "xls" beside the source, made by LibreOffice; false without it.
bool Convert(const QString &source, const QString &format)
{
    // soffice is searched for on PATH, and the function returns false when it is absent.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    const QFileInfo file(source);
    QProcess process;
    process.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                            QStringLiteral("--outdir"), file.absolutePath(), source});
    // Waits up to 120 seconds. Success needs exit code 0 and the converted file beside the source
    // with the format as its suffix, so siswa.xlsx gives siswa.ods.
    return process.waitForFinished(120000) && process.exitCode() == 0
           && QFile::exists(file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('.')
                            + format);
}

using Parts = QList<QPair<QByteArray, QByteArray>>;

// Writes parts as a new zip, replacing any existing file (ZIP_TRUNCATE). The buffer sources
// neither copy nor free content (freep 0), and libzip reads them at zip_close, so the parts must
// stay alive until then; they do, because they are passed by reference.
bool WriteZip(const QString &path, const Parts &parts)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    for (const auto &[name, content] : parts) {
        zip_source_t *source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
        if (zip_file_add(zip, name.constData(), source, 0) < 0)
            return false;
    }
    return zip_close(zip) == 0;
}

// Builds three xlsx parts: a workbook naming one sheet "Data", its relationship rId1 pointing at
// worksheets/sheet1.xml, and the sheet itself. padding goes inside worksheet before sheetData, so
// the part can be inflated without adding a single row.
Parts Xlsx(const QByteArray &sheetData, const QByteArray &padding = {})
{
    const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return {
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + relationships
                                + "\"><sheets><sheet name=\"Data\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + relationships
                                           + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet>" + padding + "<sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
}

// The rows go straight inside the single table named "Data". The mimetype part is first in the
// list and so is added to the zip first.
Parts Ods(const QByteArray &rows)
{
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
                        "<office:spreadsheet><table:table table:name=\"Data\">"
                            + rows + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    };
}

// Sets the size the zip declares for a part, in its local header and its central directory.
bool Understate(const QString &path, const QByteArray &part, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    for (const auto &[signature, sizeAt, nameAt] :
         {std::tuple<QByteArray, int, int>{"PK\x03\x04", 22, 30}, {"PK\x01\x02", 24, 46}}) {
        // After each hit the search moves on past the 4 signature bytes.
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            if (bytes.mid(at + nameAt, part.size()) == part)
                qToLittleEndian<quint32>(size, bytes.data() + at + sizeAt);
        }
    }
    // The byte count is unchanged, so writing the whole buffer back from offset 0 replaces the
    // file without truncating it.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// One line of the table: its label and the file the child reads.
struct Case
{
    QString name;
    QString path;  // empty: the base line
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The same executable, started with --child and a path, reads that one file and exits.
    // value(2) is empty for the base line.
    if (arguments.value(1) == QLatin1String("--child"))
        return ReadAsChild(arguments.value(2));
    // A non-numeric argument converts to 0 rows.
    const int students = arguments.size() > 1 ? arguments.at(1).toInt() : 5000;

    QTextStream out(stdout);
    QTemporaryDir dir;
    const auto file = [&](const QString &name) { return dir.filePath(name); };
    // The base line comes first, so base is known before any other line's "+ MB" column is
    // computed.
    QList<Case> cases{{QStringLiteral("nothing read (base line)"), QString()}};

    const QString students_xlsx = file(QStringLiteral("siswa.xlsx"));
    WriteStudents(students_xlsx, students);
    cases.append({QStringLiteral("%1 students .xlsx").arg(students), students_xlsx});
    for (const QString &format : {QStringLiteral("ods"), QStringLiteral("xls")}) {
        if (Convert(students_xlsx, format))
            cases.append({QStringLiteral("%1 students .%2").arg(students).arg(format), file("siswa." + format)});
        else
            out << "(no soffice: the ." << format << " line is skipped)" << Qt::endl;
    }

    // A sheet with only two cells: A1 and XFD1048576, the last row and column of an xlsx sheet
    // (1,048,576 rows by 16,384 columns). Sizing a dense grid by the far cell would need about 17
    // billion cells.
    WriteZip(
        file(QStringLiteral("jauh.xlsx")),
        Xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>"));
    cases.append({QStringLiteral("far cell XFD1048576 .xlsx"), file(QStringLiteral("jauh.xlsx"))});
    // The same far cell in ODS form: one row with a value, 1,048,574 empty rows of 16,384 cells,
    // then 16,383 empty cells and a value. That value lands at row 1 + 1,048,574 + 1 = 1,048,576
    // and column 16,384.
    WriteZip(file(QStringLiteral("jauh.ods")),
             Ods("<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
                 "<table:table-row table:number-rows-repeated=\"1048574\"><table:table-cell "
                 "table:number-columns-repeated=\"16384\"/></table:table-row><table:table-row><table:table-cell "
                 "table:number-columns-repeated=\"16383\"/><table:table-cell office:value-type=\"float\" "
                 "office:value=\"2\"/></table:table-row>"));
    cases.append({QStringLiteral("far cell XFD1048576 .ods"), file(QStringLiteral("jauh.ods"))});

    {
        // The 256 MB buffer lives only inside this block, so it is freed before any case runs.
        const QByteArray blanks(256 * 1024 * 1024, ' ');
        WriteZip(file(QStringLiteral("bom.xlsx")), Xlsx({}, blanks));
    }
    cases.append({QStringLiteral("256 MB of blanks, declared"), file(QStringLiteral("bom.xlsx"))});
    // A copy of the same file whose sheet part declares 1,000 bytes in both zip headers, though it
    // still holds the blanks.
    QFile::copy(file(QStringLiteral("bom.xlsx")), file(QStringLiteral("bohong.xlsx")));
    Understate(file(QStringLiteral("bohong.xlsx")), "xl/worksheets/sheet1.xml", 1000);
    cases.append({QStringLiteral("256 MB of blanks, declared 1 KB"), file(QStringLiteral("bohong.xlsx"))});

    QByteArray rows;
    // One row more than WorkbookLimits::MaxRows, each row with one numeric cell holding its row
    // number.
    for (int r = 1; r <= WorkbookLimits::MaxRows + 1; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c><v>" + QByteArray::number(r) + "</v></c></row>";
    WriteZip(file(QStringLiteral("baris.xlsx")), Xlsx(rows));
    cases.append({QStringLiteral("20,001 rows .xlsx"), file(QStringLiteral("baris.xlsx"))});

    out << QStringLiteral("%1 %2 %3 %4 %5  %6")
               .arg(QStringLiteral("case"), -32)
               .arg(QStringLiteral("file KB"), 9)
               .arg(QStringLiteral("ms"), 6)
               .arg(QStringLiteral("peak MB"), 8)
               .arg(QStringLiteral("+ MB"), 7)
               .arg(QStringLiteral("result"))
        << Qt::endl;
    // base holds the base line's peak in MB, and each line's "+ MB" is its peak minus that.
    double base = 0;
    for (const Case &c : cases) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--child"), c.path});
        // Each child gets up to 600 seconds, and its output is split on tabs into result,
        // milliseconds and peak kB.
        child.waitForFinished(600000);
        const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
        // A missing field reads as 0, and a -1 from PeakKilobytes shows as a peak of -0.0 MB.
        const double peak = fields.value(2).toDouble() / 1024;
        if (c.path.isEmpty())
            base = peak;
        // The file size is in whole KB by integer division, and the base line has no file and
        // shows 0.
        out << QStringLiteral("%1 %2 %3 %4 %5  %6")
                   .arg(c.name, -32)
                   .arg(c.path.isEmpty() ? 0 : QFileInfo(c.path).size() / 1024, 9)
                   .arg(fields.value(1), 6)
                   .arg(peak, 8, 'f', 1)
                   .arg(peak - base, 7, 'f', 1)
                   .arg(fields.value(0))
            << Qt::endl;
    }
    return 0;
}
