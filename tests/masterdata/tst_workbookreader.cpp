/*
 * Tests the spreadsheet reader. A Workbook opened from a path lists its sheet names and its date
 * origin, and ReadSheet turns one sheet into a WorkbookSheet whose rows, columns and cells are
 * queried by index. Some cases build .xlsx or .ods packages from XML fragments with WriteZip,
 * XlsxParts and OdsParts in a temporary directory. Other cases open workbooks saved beforehand in
 * the DORVANA_WORKBOOKS directory. Failures are checked through WorkbookError, whose kind
 * separates unreadable input from input over the size limits, and which comes either from the
 * constructor or from ReadSheet.
 */
#include "WorkbookFiles.h"
#include "WorkbookReader.h"

#include <QTemporaryDir>
#include <QtTest>

// The workbooks under workbooks/ were made by LibreOffice Calc from the .fods
// beside them (soffice --headless --convert-to xls|xlsx|ods); rusak.* are the
// first 3000 bytes of siswa.xls and siswa.xlsx. The others are written here,
// part by part, so that each case shows the XML it reads.
namespace {

// Joins a file name to the directory compiled in as DORVANA_WORKBOOKS.
QString SavedWorkbook(const QString &name)
{
    return QStringLiteral(DORVANA_WORKBOOKS) + QLatin1Char('/') + name;
}

// The shared strings are indexed 0 to 4: index 1 is empty, index 3 has rich runs plus a phonetic
// reading, and index 4 holds escaped characters, so any index from 5 up lies beyond the table.
const QByteArray SharedStrings = "<si><t>Adi</t></si>"
                                 "<si><t/></si>"
                                 "<si><t>Budi</t></si>"
                                 "<si><r><t>Dewi </t></r><r><rPr><b/></rPr><t>Lestari</t></r>"
                                 "<rPh sb=\"0\" eb=\"4\"><t>DEWI</t></rPh></si>"
                                 "<si><t>baris_x000D_dua _x005F_x0041_</t></si>";
// Styles 0 general, 1 built-in date (14), 2 "dd/mm/yyyy", 3 a quoted d, 4 hours and minutes.
const QByteArray CellXfs = "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                           "<xf numFmtId=\"166\"/>";
// These are the custom formats 164 to 166 that the CellXfs styles refer to by numFmtId.
const QByteArray NumFmts = "<numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                           "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot;d&quot;\"/>"
                           "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/>";

// Every row of every sheet as "row: [column] type value", to compare formats.
QStringList Dump(const Workbook &book)
{
    QStringList lines;
    // The loop walks sheets in SheetNames order, so two formats only match if they list the same
    // sheets in the same order.
    for (int s = 0; s < book.SheetNames().size(); ++s) {
        const WorkbookSheet sheet = book.ReadSheet(s);
        lines.append(QStringLiteral("== ") + sheet.Name());
        for (int r = 0; r < sheet.RowCount(); ++r) {
            QString line = QString::number(sheet.RowNumber(r)) + QLatin1Char(':');
            for (const int c : sheet.Columns()) {
                // Only cells holding a value are written, so an empty cell in a listed column
                // leaves no trace, and the type name keeps the number 1 apart from the text "1".
                const QVariant cell = sheet.Cell(r, c);
                if (cell.isValid())
                    line += QStringLiteral(" [%1] %2 %3").arg(c).arg(cell.typeName(), cell.toString());
            }
            lines.append(line);
        }
    }
    return lines;
}

// Runs read and returns the kind of the WorkbookError it throws, copying the user text when asked.
// Exceptions of any other type pass through.
WorkbookError::Kind ErrorKind(const std::function<void()> &read, QString *userText = nullptr)
{
    try {
        read();
    } catch (const WorkbookError &error) {
        if (userText)
            *userText = error.UserText();
        return error.kind();
    }
    // No WorkbookError was thrown. The cast value is returned so that a caller comparing against
    // Unreadable or TooLarge still sees a mismatch.
    return WorkbookError::Kind(-1);
}

}  // namespace

// The temporary directory and the file counter are shared by every slot, so files written by a
// _data function stay on disk until the object is destroyed.
class TestWorkbookReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    int files_ = 0;

    // Writes the parts as book1.bin, book2.bin and so on, so each case gets its own file. These
    // cases read correctly under a .bin name, so the format is not taken from the extension.
    QString Write(const ZipParts &parts)
    {
        const QString path = dir_.filePath(QStringLiteral("book%1.bin").arg(++files_));
        WriteZip(path, parts);
        return path;
    }

    // A sheet whose part is 65 MB of blanks, which deflate to a small file.
    QString Oversized()
    {
        // The static path means the 65 MB sheet is compressed and written once, then reused by
        // both rows of tooLarge_data that need it.
        static QString path;
        if (path.isEmpty())
            path = Write(XlsxParts(QByteArray(65 * 1024 * 1024, ' ')));
        return path;
    }

private slots:
    // Each row gives the cells of sheet row 1, the column to read, the expected value, and whether
    // that cell should count as a formula with no saved result.
    void xlsxCells_data()
    {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("unsaved");

        const QByteArray threeShared = "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                       "<c r=\"C1\" t=\"s\"><v>2</v></c>";
        QTest::newRow("shared text") << threeShared << 0 << QVariant("Adi") << false;
        // Shared string 1 is <t/>, so the cell reads as an invalid QVariant rather than an empty
        // string.
        QTest::newRow("empty shared text stays empty") << threeShared << 1 << QVariant() << false;
        QTest::newRow("shared text after an empty one") << threeShared << 2 << QVariant("Budi") << false;
        // Index 3 joins its runs "Dewi " and "Lestari", and the rPh reading DEWI is left out.
        QTest::newRow("rich runs without the phonetic reading")
            << QByteArray("<c r=\"A1\" t=\"s\"><v>3</v></c>") << 0 << QVariant("Dewi Lestari") << false;
        // _x000D_ becomes a carriage return, while _x005F_ stands for an underscore, so
        // _x005F_x0041_ leaves the literal text _x0041_ rather than an A.
        QTest::newRow("escapes") << QByteArray("<c r=\"A1\" t=\"s\"><v>4</v></c>") << 0
                                 << QVariant("baris\rdua _x0041_") << false;
        QTest::newRow("inline text") << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>Candra</t></is></c>") << 0
                                     << QVariant("Candra") << false;
        QTest::newRow("inline rich runs")
            << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><r><t xml:space=\"preserve\">Eko </t></r>"
                          "<r><rPr><i/></rPr><t>Prasetyo</t></r></is></c>")
            << 0 << QVariant("Eko Prasetyo") << false;
        QTest::newRow("formula text result")
            << QByteArray("<c r=\"A1\" t=\"str\"><f>UPPER(B1)</f><v>ADI</v></c>") << 0 << QVariant("ADI") << false;
        // The formula 1+1 was saved with 5, and 5 is what comes back: the cached value is taken
        // and nothing is evaluated.
        QTest::newRow("formula number result as saved, not recalculated")
            << QByteArray("<c r=\"A1\"><f>1+1</f><v>5</v></c>") << 0 << QVariant(5.0) << false;
        // Style 2 uses dd/mm/yyyy, and serial 41395 counted from 1899-12-30 is 2013-05-01.
        QTest::newRow("formula date result") << QByteArray("<c r=\"A1\" s=\"2\"><f>DATE(2013,5,1)</f><v>41395</v></c>")
                                             << 0 << QVariant(QDate(2013, 5, 1)) << false;
        // With no <v>, the cell holds no value and UnsavedFormula is true, with or without
        // t="str".
        QTest::newRow("formula without a result")
            << QByteArray("<c r=\"A1\"><f>TRIM(B1)</f></c>") << 0 << QVariant() << true;
        QTest::newRow("text formula without a result")
            << QByteArray("<c r=\"A1\" t=\"str\"><f>PROPER(B1)</f></c>") << 0 << QVariant() << true;
        // Booleans come back as the text TRUE or FALSE, not as a bool.
        QTest::newRow("true") << QByteArray("<c r=\"A1\" t=\"b\"><v>1</v></c>") << 0 << QVariant("TRUE") << false;
        QTest::newRow("false") << QByteArray("<c r=\"A1\" t=\"b\"><v>0</v></c>") << 0 << QVariant("FALSE") << false;
        QTest::newRow("error") << QByteArray("<c r=\"A1\" t=\"e\"><f>NA()</f><v>#N/A</v></c>") << 0 << QVariant("#N/A")
                               << false;
        QTest::newRow("ISO date") << QByteArray("<c r=\"A1\" t=\"d\"><v>2013-05-01T10:00:00</v></c>") << 0
                                  << QVariant(QDate(2013, 5, 1)) << false;
        // Style 1 uses built-in format 14. The fraction 0.75 of 41395.75 is dropped and only the
        // date is kept.
        QTest::newRow("built-in date format, time dropped")
            << QByteArray("<c r=\"A1\" s=\"1\"><v>41395.75</v></c>") << 0 << QVariant(QDate(2013, 5, 1)) << false;
        QTest::newRow("custom date format")
            << QByteArray("<c r=\"A1\" s=\"2\"><v>41395</v></c>") << 0 << QVariant(QDate(2013, 5, 1)) << false;
        // The format 0.00"d" has a d only inside quotes, and [h]:mm in the next row counts hours,
        // so neither format turns the serial into a date.
        QTest::newRow("a quoted d is no date")
            << QByteArray("<c r=\"A1\" s=\"3\"><v>41395</v></c>") << 0 << QVariant(41395.0) << false;
        QTest::newRow("hours are no date")
            << QByteArray("<c r=\"A1\" s=\"4\"><v>41395</v></c>") << 0 << QVariant(41395.0) << false;
        // The first cell without r lands in column 0, and the next one follows on in column 1.
        QTest::newRow("cells without r follow on")
            << QByteArray("<c t=\"inlineStr\"><is><t>x</t></is></c><c><v>7</v></c>") << 1 << QVariant(7.0) << false;
    }

    void xlsxCells()
    {
        QFETCH(QByteArray, cells);
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        QFETCH(bool, unsaved);
        // Every row shares the same strings and styles. Its cells are placed in sheet row 1, which
        // is row index 0.
        const Workbook book(Write(XlsxParts("<row r=\"1\">" + cells + "</row>", SharedStrings, CellXfs, NumFmts)));
        const WorkbookSheet sheet = book.ReadSheet(0);
        QCOMPARE(sheet.Cell(0, column), expected);
        QCOMPARE(sheet.UnsavedFormula(0, column), unsaved);
    }

    // Rows without r follow the row before, or take the row of their cells;
    // empty rows are not kept; a value in the last cell costs one cell.
    void xlsxRows()
    {
        // Traced: the first row has no r and becomes row 1. The next is r=5. The row without r
        // takes 6 from its cell B6. Row 7 holds only an empty styled cell and is dropped. The next
        // row without r takes 9 from B9, not 8. The last is row 1048576, at column XFD.
        const Workbook book(Write(XlsxParts("<row><c t=\"inlineStr\"><is><t>Noinduk</t></is></c></row>"
                                            "<row r=\"5\"><c r=\"C5\"><v>1</v></c></row>"
                                            "<row><c r=\"B6\"><v>2</v></c></row>"
                                            "<row r=\"7\" spans=\"1:3\"><c r=\"A7\" s=\"1\"/></row>"
                                            "<row><c r=\"B9\"><v>4</v></c></row>"
                                            "<row r=\"1048576\"><c r=\"XFD1048576\"><v>3</v></c></row>",
                                            {}, CellXfs)));
        const WorkbookSheet sheet = book.ReadSheet(0);
        QCOMPARE(sheet.Name(), QStringLiteral("Data"));
        // Five rows are kept, so index 4 is row 1048576.
        QCOMPARE(sheet.RowCount(), 5);
        QCOMPARE((QList<int>{sheet.RowNumber(0), sheet.RowNumber(1), sheet.RowNumber(2), sheet.RowNumber(3),
                             sheet.RowNumber(4)}),
                 (QList<int>{1, 5, 6, 9, 1048576}));
        QCOMPARE(sheet.FindRow(6), 2);
        // Row 7 was dropped, so FindRow answers -1 for a row number that has no kept row.
        QCOMPARE(sheet.FindRow(7), -1);
        // Only columns that hold a value are listed, in ascending order even though C5 comes
        // before B6: A, B, C and XFD give 0, 1, 2 and 16383.
        QCOMPARE(sheet.Columns(), (QVector<int>{0, 1, 2, 16383}));
        QCOMPARE(sheet.Cell(sheet.FindRow(6), 1), QVariant(2.0));
        QCOMPARE(sheet.Cell(4, 16383), QVariant(3.0));
    }

    // The workbook part found through the package's relationships, targets
    // absolute and relative, prefixed elements in the strict namespaces, the
    // 1904 date system; a chart sheet is not listed.
    void xlsxPackage()
    {
        const QByteArray rel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
        const QByteArray main = "http://purl.oclc.org/ooxml/spreadsheetml/main";
        const QByteArray rels = "http://schemas.openxmlformats.org/package/2006/relationships";
        // _rels/.rels points to /wb/book.xml, absolute from the package root. Inside it, r2 points
        // to the absolute /sheets/s.xml and r3 to ../strings.xml, which resolves against wb/ to
        // strings.xml at the root. Every element carries the x: prefix, so elements must be
        // matched by namespace.
        const Workbook book(Write({
            {"_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"a\" Type=\"" + rel
                                + "/officeDocument\" Target=\"/wb/book.xml\"/></Relationships>"},
            {"wb/book.xml", "<x:workbook xmlns:x=\"" + main + "\" xmlns:rel=\"" + rel
                                + "\"><x:workbookPr date1904=\"true\"/><x:sheets>"
                                  "<x:sheet name=\"Grafik\" sheetId=\"1\" rel:id=\"r1\"/>"
                                  "<x:sheet name=\"Siswa\" sheetId=\"2\" rel:id=\"r2\"/></x:sheets></x:workbook>"},
            {"wb/_rels/book.xml.rels", "<Relationships xmlns=\"" + rels
                                           + "\">"
                                             "<Relationship Id=\"r1\" Type=\""
                                           + rel
                                           + "/chartsheet\" Target=\"c.xml\"/>"
                                             "<Relationship Id=\"r2\" Type=\""
                                           + rel
                                           + "/worksheet\" Target=\"/sheets/s.xml\"/>"
                                             "<Relationship Id=\"r3\" Type=\""
                                           + rel
                                           + "/sharedStrings\" Target=\"../strings.xml\"/>"
                                             "</Relationships>"},
            {"sheets/s.xml", "<x:worksheet xmlns:x=\"" + main
                                 + "\"><x:sheetData><x:row r=\"2\">"
                                   "<x:c r=\"A2\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B2\"><x:v>0</x:v></x:c>"
                                   "</x:row></x:sheetData></x:worksheet>"},
            {"strings.xml", "<x:sst xmlns:x=\"" + main + "\"><x:si><x:t>Siswa strict</x:t></x:si></x:sst>"},
        }));
        // Grafik is a chart sheet and is left out, so sheet index 0 is Siswa.
        QCOMPARE(book.SheetNames(), QStringList{"Siswa"});
        QCOMPARE(book.SerialOrigin(), QDate(1904, 1, 1));
        // From 1904-01-01, a leap year, 366 days reach 1905-01-01, and the half day is dropped.
        QCOMPARE(book.DateOfSerial(366.5), QDate(1905, 1, 1));
        const WorkbookSheet sheet = book.ReadSheet(0);
        QCOMPARE(sheet.RowNumber(0), 2);
        QCOMPARE(sheet.Cell(0, 0), QVariant("Siswa strict"));
        // B2 has no t attribute, so its 0 is the number 0, not shared string 0.
        QCOMPARE(sheet.Cell(0, 1), QVariant(0.0));
    }

    void odsCells_data()
    {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("unsaved");

        // The value comes from office:value, not from the displayed paragraph 26.001.
        QTest::newRow("float") << QByteArray("<table:table-cell office:value-type=\"float\" office:value=\"26001\">"
                                             "<text:p>26.001</text:p></table:table-cell>")
                               << 0 << QVariant(26001.0) << false;
        QTest::newRow("percentage") << QByteArray("<table:table-cell office:value-type=\"percentage\" "
                                                  "office:value=\"0.5\"><text:p>50%</text:p></table:table-cell>")
                                    << 0 << QVariant(0.5) << false;
        QTest::newRow("currency") << QByteArray(
            "<table:table-cell office:value-type=\"currency\" office:currency=\"IDR\" "
            "office:value=\"150000\"><text:p>Rp150.000</text:p></table:table-cell>")
                                  << 0 << QVariant(150000.0) << false;
        QTest::newRow("date, time dropped")
            << QByteArray("<table:table-cell office:value-type=\"date\" office:date-value=\"2013-05-01T08:30:00\">"
                          "<text:p>01/05/13</text:p></table:table-cell>")
            << 0 << QVariant(QDate(2013, 5, 1)) << false;
        // A boolean comes back as text, just as in .xlsx.
        QTest::newRow("boolean") << QByteArray(
            "<table:table-cell office:value-type=\"boolean\" "
            "office:boolean-value=\"false\"><text:p>FALSE</text:p></table:table-cell>")
                                 << 0 << QVariant("FALSE") << false;
        // A time cell keeps its displayed paragraph rather than a parsed duration.
        QTest::newRow("time as shown") << QByteArray("<table:table-cell office:value-type=\"time\" "
                                                     "office:time-value=\"PT12H30M00S\"><text:p>12:30</text:p>"
                                                     "</table:table-cell>")
                                       << 0 << QVariant("12:30") << false;
        // text:s with c="2" gives two blanks and a bare text:s gives one. The tab and the line
        // break become \t and \n, and span and link text stays inline.
        QTest::newRow("blanks, tab, line break, span and link")
            << QByteArray("<table:table-cell office:value-type=\"string\"><text:p>Jl.<text:s text:c=\"2\"/>Melati"
                          "<text:tab/>1<text:line-break/><text:span>RT</text:span><text:s/>"
                          "<text:a xlink:href=\"#A1\">05</text:a></text:p></table:table-cell>")
            << 0 << QVariant("Jl.  Melati\t1\nRT 05") << false;
        // Paragraphs are joined with \n, and the paragraph inside office:annotation is skipped.
        QTest::newRow("two paragraphs, not the annotation")
            << QByteArray("<table:table-cell office:value-type=\"string\"><office:annotation><text:p>catatan</text:p>"
                          "</office:annotation><text:p>Baris satu</text:p><text:p>Baris dua</text:p>"
                          "</table:table-cell>")
            << 0 << QVariant("Baris satu\nBaris dua") << false;
        // office:string-value wins over the displayed paragraph Tampil.
        QTest::newRow("string value before the paragraphs")
            << QByteArray("<table:table-cell office:value-type=\"string\" office:string-value=\"Nilai\">"
                          "<text:p>Tampil</text:p></table:table-cell>")
            << 0 << QVariant("Nilai") << false;
        QTest::newRow("formula text result")
            << QByteArray("<table:table-cell table:formula=\"of:=UPPER([.B1])\" office:value-type=\"string\" "
                          "office:string-value=\"ADI\" calcext:value-type=\"string\"><text:p>ADI</text:p>"
                          "</table:table-cell>")
            << 0 << QVariant("ADI") << false;
        // Because calcext:value-type is error, the displayed #N/A is returned instead of
        // office:value 0.
        QTest::newRow("formula error as its code")
            << QByteArray("<table:table-cell table:formula=\"of:=NA()\" office:value-type=\"float\" office:value=\"0\" "
                          "calcext:value-type=\"error\"><text:p>#N/A</text:p></table:table-cell>")
            << 0 << QVariant("#N/A") << false;
        QTest::newRow("formula without a value")
            << QByteArray("<table:table-cell table:formula=\"of:=TRIM([.B1])\"/>") << 0 << QVariant() << true;
        // The spanned cell is column 0 and the covered cell holds column 1, so the float lands in
        // column 2.
        QTest::newRow("covered cells hold their place")
            << QByteArray("<table:table-cell table:number-columns-spanned=\"2\" office:value-type=\"string\">"
                          "<text:p>a</text:p></table:table-cell><table:covered-table-cell/>"
                          "<table:table-cell office:value-type=\"float\" office:value=\"3\"/>")
            << 2 << QVariant(3.0) << false;
        // The 16000 empty repeats take columns 0 to 15999, so the value sits at column 16000.
        QTest::newRow("repeated empty cells hold their places")
            << QByteArray("<table:table-cell table:number-columns-repeated=\"16000\"/>"
                          "<table:table-cell office:value-type=\"float\" office:value=\"4\"/>")
            << 16000 << QVariant(4.0) << false;
        // The three repeated 7s fill columns 0 to 2 and the 8 goes to column 3, so column 2 reads
        // 7.
        QTest::newRow("repeated filled cells expanded")
            << QByteArray("<table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"float\" "
                          "office:value=\"7\"/><table:table-cell office:value-type=\"float\" office:value=\"8\"/>")
            << 2 << QVariant(7.0) << false;
    }

    void odsCells()
    {
        QFETCH(QByteArray, cells);
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        QFETCH(bool, unsaved);
        // Every row is wrapped in a single one-row table named Data.
        const Workbook book(Write(OdsParts("<table:table table:name=\"Data\"><table:table-row>" + cells
                                           + "</table:table-row></table:table>")));
        const WorkbookSheet sheet = book.ReadSheet(0);
        QCOMPARE(sheet.Cell(0, column), expected);
        QCOMPARE(sheet.UnsavedFormula(0, column), unsaved);
    }

    // Empty repeated rows cost nothing, filled ones are expanded; rows in header
    // rows and groups count; the null date sets the origin; the second table is read on its own.
    void odsRows()
    {
        // Traced: the header row is row 1. Three repeated empty rows cover 2 to 4 and are dropped.
        // The grouped row repeated twice gives rows 5 and 6. 1048569 empty rows cover 7 to
        // 1048575. The last row, 1048576, holds its date after 16383 empty cells. The table-column
        // element lists no cells.
        const Workbook book(Write(OdsParts(
            "<table:table table:name=\"Data\"><table:table-column table:number-columns-repeated=\"3\"/>"
            "<table:table-header-rows><table:table-row><table:table-cell office:value-type=\"string\">"
            "<text:p>Noinduk</text:p></table:table-cell></table:table-row></table:table-header-rows>"
            "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell "
            "table:number-columns-repeated=\"1024\"/>"
            "</table:table-row>"
            "<table:table-row-group><table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
            "office:value-type=\"float\" office:value=\"9\"/></table:table-row></table:table-row-group>"
            "<table:table-row table:number-rows-repeated=\"1048569\"><table:table-cell "
            "table:number-columns-repeated=\"16384\"/></table:table-row>"
            "<table:table-row><table:table-cell table:number-columns-repeated=\"16383\"/><table:table-cell "
            "office:value-type=\"date\" office:date-value=\"2014-01-01\"/></table:table-row></table:table>"
            "<table:table table:name=\"Kedua\"><table:table-row><table:table-cell office:value-type=\"string\">"
            "<text:p>dua</text:p></table:table-cell></table:table-row></table:table>",
            "<table:calculation-settings><table:null-date table:date-value=\"1904-01-01\"/>"
            "</table:calculation-settings>")));
        QCOMPARE(book.SheetNames(), (QStringList{"Data", "Kedua"}));
        // The null-date in the calculation settings, 1904-01-01, sets the serial origin.
        QCOMPARE(book.SerialOrigin(), QDate(1904, 1, 1));
        const WorkbookSheet sheet = book.ReadSheet(0);
        QCOMPARE(sheet.RowCount(), 4);
        QCOMPARE((QList<int>{sheet.RowNumber(0), sheet.RowNumber(1), sheet.RowNumber(2), sheet.RowNumber(3)}),
                 (QList<int>{1, 5, 6, 1048576}));
        QCOMPARE(sheet.Columns(), (QVector<int>{0, 16383}));
        // Row index 2 is row 6, the second copy of the repeated row.
        QCOMPARE(sheet.Cell(2, 0), QVariant(9.0));
        QCOMPARE(sheet.Cell(3, 16383), QVariant(QDate(2014, 1, 1)));
        // The second table is read on its own, so its first row is index 0 again.
        QCOMPARE(book.ReadSheet(1).Cell(0, 0), QVariant("dua"));
    }

    // Each row gives the base file name, its date origin, and the column whose row 2 holds
    // 2013-05-01.
    void savedWorkbooksReadAlike_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("origin");
        QTest::addColumn<int>("dateColumn");
        QTest::newRow("siswa") << "siswa" << QDate(1899, 12, 30) << 5;
        QTest::newRow("siswa-1904") << "siswa-1904" << QDate(1904, 1, 1) << 2;
    }

    // LibreOffice saved each as .xls, .xlsx and .ods: the three read cell for cell alike.
    void savedWorkbooksReadAlike()
    {
        QFETCH(QString, name);
        QFETCH(QDate, origin);
        QFETCH(int, dateColumn);
        const Workbook xlsx(SavedWorkbook(name + QStringLiteral(".xlsx")));
        QCOMPARE(xlsx.SerialOrigin(), origin);
        const WorkbookSheet sheet = xlsx.ReadSheet(0);
        // The date is checked on its own first, so the three formats cannot pass by reading the
        // date wrongly in the same way.
        QCOMPARE(sheet.Cell(sheet.FindRow(2), dateColumn), QVariant(QDate(2013, 5, 1)));
        const QStringList expected = Dump(xlsx);
        // The .xls and .ods files must give the .xlsx dump line for line, type names included.
        for (const QString &extension : {QStringLiteral(".xls"), QStringLiteral(".ods")}) {
            const Workbook other(SavedWorkbook(name + extension));
            QCOMPARE(other.SerialOrigin(), origin);
            QCOMPARE(Dump(other), expected);
        }
    }

    void savedSiswaCells()
    {
        const Workbook book(SavedWorkbook(QStringLiteral("siswa.ods")));
        QCOMPARE(book.SheetNames(), (QStringList{"Data Siswa", "Lama"}));
        const WorkbookSheet sheet = book.ReadSheet(0);
        const int adi = sheet.FindRow(2);
        QCOMPARE(sheet.Cell(adi, 1), QVariant(26001.0));
        // A number stored as text keeps its leading zeros.
        QCOMPARE(sheet.Cell(adi, 2), QVariant("0012345678"));
        // A date typed as text stays text.
        QCOMPARE(sheet.Cell(sheet.FindRow(3), 5), QVariant("03/02/2014"));
        // A date serial without a date format stays a double.
        QCOMPARE(sheet.Cell(sheet.FindRow(14), 5), QVariant(41640.0));
        // Row 5 holds no values, so no row is kept for it.
        QCOMPARE(sheet.FindRow(5), -1);
    }

    void formulaResults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "rumus.xlsx";
        QTest::newRow("ods") << "rumus.ods";
    }

    // UPPER, DATE, TRIM, TEXT, PROPER, a sum and a comparison, as LibreOffice saved their results.
    void formulaResults()
    {
        QFETCH(QString, file);
        const WorkbookSheet sheet = Workbook(SavedWorkbook(file)).ReadSheet(0);
        // Row index 1 is compared from column 0 up, one expected value per formula result.
        const QVariantList expected{"adi saputra", "ADI SAPUTRA", QDate(2013, 5, 1), "Budi Santoso",
                                    "01/05/2013",  "Adi Saputra", 26001.0,           "TRUE"};
        QVariantList cells;
        for (int c = 0; c < expected.size(); ++c)
            cells.append(sheet.Cell(1, c));
        QCOMPARE(cells, expected);
    }

    // In an .xls LibreOffice saves a text result as the number 0 with no text: such
    // a cell is an unsaved formula; the number, date and boolean results read as saved.
    void xlsFormulaResults()
    {
        const WorkbookSheet sheet = Workbook(SavedWorkbook(QStringLiteral("rumus.xls"))).ReadSheet(0);
        // Text results come back as invalid values with UnsavedFormula true. The first column and
        // the number, date and boolean results read as in the other formats.
        const QVariantList expected{"adi saputra", QVariant(), QDate(2013, 5, 1), QVariant(),
                                    QVariant(),    QVariant(), 26001.0,           "TRUE"};
        QVariantList cells;
        QList<bool> unsaved;
        for (int c = 0; c < expected.size(); ++c) {
            cells.append(sheet.Cell(1, c));
            unsaved.append(sheet.UnsavedFormula(1, c));
        }
        QCOMPARE(cells, expected);
        QCOMPARE(unsaved, (QList<bool>{false, true, false, true, true, true, false, false}));
    }

    // whenOpened means the constructor must throw. Otherwise opening succeeds and ReadSheet(0)
    // must throw.
    void unreadable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("whenOpened");
        QTest::newRow("damaged xls") << SavedWorkbook(QStringLiteral("rusak.xls")) << true;
        QTest::newRow("damaged xlsx") << SavedWorkbook(QStringLiteral("rusak.xlsx")) << true;
        // A flat .fods is plain XML, not a zip package, so it cannot be opened.
        QTest::newRow("flat ods") << SavedWorkbook(QStringLiteral("siswa.fods")) << true;
        QTest::newRow("no such file") << SavedWorkbook(QStringLiteral("tidak-ada.xlsx")) << true;
        QTest::newRow("zip without a workbook") << Write({{"catatan.txt", "bukan workbook"}}) << true;
        // The c element is never closed, but this only fails once the sheet itself is parsed.
        QTest::newRow("bad XML in a sheet") << Write(XlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")) << false;
        ZipParts noSheet = XlsxParts({});
        // Removing the fourth part leaves the workbook naming a sheet whose part is absent.
        noSheet.removeAt(3);
        QTest::newRow("sheet part missing") << Write(noSheet) << false;
        // Index 9 points past the five shared strings.
        QTest::newRow("shared text beyond the table")
            << Write(XlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>", SharedStrings)) << false;
    }

    void unreadable()
    {
        QFETCH(QString, path);
        QFETCH(bool, whenOpened);
        if (whenOpened) {
            // The temporary Workbook is built inside the lambda only so that its throw can be
            // caught.
            QCOMPARE(ErrorKind([&] { Workbook{path}; }), WorkbookError::Kind::Unreadable);
            return;
        }
        const Workbook book(path);
        QCOMPARE(ErrorKind([&] { book.ReadSheet(0); }), WorkbookError::Kind::Unreadable);
    }

    // told is a fragment that the error's user text must contain.
    void tooLarge_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("whenOpened");
        QTest::addColumn<QString>("told");

        QTest::newRow("xls reaching IV65536") << SavedWorkbook(QStringLiteral("sel-jauh.xls")) << true
                                              << "Sheet \"Data Siswa\" terpakai sampai sel IV65536";
        const QString big = dir_.filePath(QStringLiteral("besar.xlsx"));
        QFile file(big);
        // resize fills the empty file with zeros up to 65 MB. It is no zip, yet the expected kind
        // is TooLarge, so the file size is checked before the content.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(65 * 1024 * 1024));
        QTest::newRow("file beyond 64 MB") << big << true << "File ini berukuran 65 MB, lebih besar dari batas 64 MB";
        // The file itself is small, so opening succeeds. Its sheet part inflates past 64 MB, so
        // ReadSheet throws.
        QTest::newRow("part declared beyond 64 MB")
            << Oversized() << false << "Sheet \"Data\" berisi lebih dari 64 MB data";
        const QString lying = dir_.filePath(QStringLiteral("bohong.xlsx"));
        QVERIFY(QFile::copy(Oversized(), lying));
        // DeclareSize sets the declared size of the sheet part to 1000 bytes. The error must still
        // come, so the limit applies to the bytes actually inflated, not to the size the zip
        // claims.
        DeclareSize(lying, QStringLiteral("xl/worksheets/sheet1.xml"), 1000);
        QTest::newRow("zip lying about the size") << lying << false << "Sheet \"Data\" berisi lebih dari 64 MB data";
        QByteArray rows;
        // MaxRows + 1 filled rows, one past the row limit.
        for (int r = 1; r <= WorkbookLimits::MaxRows + 1; ++r)
            rows += "<row r=\"" + QByteArray::number(r) + "\"><c><v>1</v></c></row>";
        QTest::newRow("20,001 rows") << Write(XlsxParts(rows)) << false << "lebih dari 20.000 baris yang terisi";
        // One filled row repeated 1048576 times is expanded and crosses the row limit.
        QTest::newRow("filled row repeated") << Write(OdsParts(
            "<table:table table:name=\"Data\"><table:table-row table:number-rows-repeated=\"1048576\">"
            "<table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
            "</table:table>")) << false << "lebih dari 20.000 baris yang terisi";
        // 100 rows × 16384 cells = 1,638,400 filled cells, past the cell limit while the row count
        // stays at 100.
        QTest::newRow("filled cells repeated")
            << Write(OdsParts("<table:table table:name=\"Data\"><table:table-row table:number-rows-repeated=\"100\">"
                              "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"string\" "
                              "office:string-value=\"x\"/></table:table-row></table:table>"))
            << false << "lebih dari 1.000.000 sel yang terisi";
    }

    void tooLarge()
    {
        QFETCH(QString, path);
        QFETCH(bool, whenOpened);
        QFETCH(QString, told);
        QString userText;
        if (whenOpened) {
            QCOMPARE(ErrorKind([&] { Workbook{path}; }, &userText), WorkbookError::Kind::TooLarge);
        } else {
            const Workbook book(path);
            QCOMPARE(ErrorKind([&] { book.ReadSheet(0); }, &userText), WorkbookError::Kind::TooLarge);
        }
        // On failure, QVERIFY2 prints the whole user text so a reworded message is easy to see.
        QVERIFY2(userText.contains(told), qPrintable(userText));
    }

    void changedSinceOpened()
    {
        // The file is written, opened, and then overwritten with an extra cell before the sheet is
        // read.
        const QString path = dir_.filePath(QStringLiteral("berubah.xlsx"));
        WriteZip(path, XlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"));
        const Workbook book(path);
        WriteZip(path, XlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>"));
        // The change after opening makes ReadSheet report Unreadable instead of returning the new
        // content.
        QCOMPARE(ErrorKind([&] { book.ReadSheet(0); }), WorkbookError::Kind::Unreadable);
    }
};

// The slots run without a GUI application. The .moc include supplies the meta-object for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
