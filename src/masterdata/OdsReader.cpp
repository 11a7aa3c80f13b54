// .ods (OpenDocument spreadsheet): content.xml read as a stream, the values the
// file saved taken as they are.

#include "WorkbookFormats.h"
#include "WorkbookSheetBuilder.h"
#include "WorkbookZip.h"

#include <algorithm>

using namespace WorkbookFormats;

namespace {

// Attributes are looked up by namespace URI and local name, so these must match the URIs the file
// declares. The calcext one marks cells that hold errors.
const QLatin1String OfficeNs("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String TableNs("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1String TextNs("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1String CalcExtNs("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");
const QString Content = QStringLiteral("content.xml");

// Runs of blanks (text:s) are written out up to this many characters in a cell,
// the most a cell of a spreadsheet program holds; a count beyond would only inflate the text.
constexpr int MaxBlanks = 32767;

// Compares only the local name; the element's namespace is not checked.
bool Is(QStringView name, const char *localName)
{
    return name == QLatin1String(localName);
}

// A repeat count: 1 when absent or damaged.
int Repeats(QStringView count)
{
    // For example "4" gives 4, while "0", "-2", "abc" or a missing attribute give 1. A count above
    // LastRow is cut to LastRow, which also bounds column repeats.
    bool ok = false;
    const qint64 repeats = count.toLongLong(&ok);
    return ok && repeats > 1 ? int(std::min<qint64>(repeats, WorkbookSheetBuilder::LastRow)) : 1;
}

// Moves to <office:spreadsheet> in <office:body>; false when the document has none.
bool EnterSpreadsheet(XmlPart &xml)
{
    // Depth 0 is the document element, 1 its children and 2 the children of office:body. Only the
    // first body found is searched.
    if (!xml.NextChild(0))
        return false;
    while (xml.NextChild(1)) {
        if (!Is(xml.Name(), "body"))
            continue;
        while (xml.NextChild(2)) {
            if (Is(xml.Name(), "spreadsheet"))
                return true;
        }
        return false;
    }
    return false;
}

// A paragraph's text with its blanks (text:s, text:c times), tabs and line
// breaks, through spans and links; notes and annotations left out.
QString ParagraphText(XmlPart &xml)
{
    QString text;
    // Reads on until an end tag takes the reader above the paragraph's own depth, so spans and
    // links nested at any depth contribute their characters.
    const int depth = xml.Depth();
    for (;;) {
        switch (xml.Next()) {
        case QXmlStreamReader::Characters:
            text += xml.Text();
            break;
        case QXmlStreamReader::StartElement:
            if (Is(xml.Name(), "s")) {
                const int blanks = std::min(Repeats(xml.Attribute(TextNs, QLatin1String("c"))), MaxBlanks);
                // Caps blanks so they never push the text past MaxBlanks. With 32760 characters
                // already read and c=20, only 7 blanks are added; once the text is longer, the
                // count is 0, never negative.
                text += QString(std::max(0, std::min<int>(blanks, MaxBlanks - int(text.size()))), u' ');
            } else if (Is(xml.Name(), "tab")) {
                text += u'\t';
            } else if (Is(xml.Name(), "line-break")) {
                text += u'\n';
            } else if (Is(xml.Name(), "annotation") || Is(xml.Name(), "note")) {
                // Skipping consumes the whole annotation, so its paragraphs never reach the cell's
                // text.
                xml.Skip();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.Depth() < depth)
                return text;
            break;
        case QXmlStreamReader::EndDocument:
            return text;
        default:
            break;
        }
    }
}

// The text a cell shows: its paragraphs, one to a line. An annotation is no paragraph of the cell.
QString ShownText(XmlPart &xml)
{
    QStringList paragraphs;
    const int depth = xml.Depth();
    // Only text:p and text:h children become lines; other children at this depth are not read as
    // text.
    while (xml.NextChild(depth)) {
        if (Is(xml.Name(), "p") || Is(xml.Name(), "h"))
            paragraphs.append(ParagraphText(xml));
    }
    return paragraphs.join(u'\n');
}

class TableReader
{
public:
    explicit TableReader(XmlPart &xml, WorkbookSheetBuilder &sheet) : xml_(xml), sheet_(sheet) { }

    // The rows of the table just started, also those in header rows and row groups.
    void ReadRows(int depth)
    {
        // Header rows, row groups and table-rows wrappers are read one level deeper, so their rows
        // are numbered in the same sequence as plain rows.
        while (xml_.NextChild(depth)) {
            if (Is(xml_.Name(), "table-row"))
                ReadRow();
            else if (Is(xml_.Name(), "table-header-rows") || Is(xml_.Name(), "table-row-group")
                     || Is(xml_.Name(), "table-rows"))
                ReadRows(depth + 1);
        }
    }

private:
    void ReadRow()
    {
        // A row saved once with number-rows-repeated="5" is read once, copied four more times by
        // RepeatRow, and moves nextRow_ on by 5.
        const int repeats = Repeats(xml_.Attribute(TableNs, QLatin1String("number-rows-repeated")));
        sheet_.BeginRow(nextRow_);
        column_ = 0;
        const int depth = xml_.Depth();
        while (xml_.NextChild(depth)) {
            // Covered cells of merged ranges still take a column, so the cells after them keep
            // their positions.
            if (Is(xml_.Name(), "table-cell") || Is(xml_.Name(), "covered-table-cell"))
                ReadCell();
        }
        sheet_.RepeatRow(repeats - 1);
        nextRow_ = std::min(nextRow_ + repeats, WorkbookSheetBuilder::LastRow + 1);
    }

    void ReadCell()
    {
        const int repeats = Repeats(xml_.Attribute(TableNs, QLatin1String("number-columns-repeated")));
        const int column = column_;
        // For example, a cell at column 2 with number-columns-repeated="3" leaves the next cell at
        // column 5; the position is capped at ColumnCount.
        column_ = std::min(column_ + repeats, WorkbookSheetBuilder::ColumnCount);
        const QString type = xml_.Attribute(OfficeNs, QLatin1String("value-type")).toString();
        const bool formula = !xml_.Attribute(TableNs, QLatin1String("formula")).isEmpty();
        const bool error = xml_.Attribute(CalcExtNs, QLatin1String("value-type")) == QLatin1String("error");
        // The saved value sits in an attribute that depends on the type; ValueAttribute picks
        // date-value, boolean-value, string-value or plain value.
        const QString value = xml_.Attribute(OfficeNs, ValueAttribute(type)).toString();
        const QString shown = ShownText(xml_);
        // Error cells, time cells and untyped cells that show text are taken as their shown text.
        // String cells prefer string-value and fall back to their paragraphs.
        if (error || type == QLatin1String("time") || (type.isEmpty() && !shown.isEmpty())) {
            sheet_.AddText(column, shown);
        } else if (type == QLatin1String("string")) {
            sheet_.AddText(column, value.isEmpty() ? shown : value);
        } else if (value.isEmpty()) {
            if (formula)
                sheet_.AddUnsavedFormula(column);
        } else if (type == QLatin1String("date")) {
            AddDate(column, value);
        } else if (type == QLatin1String("boolean")) {
            sheet_.AddBoolean(column, value == QLatin1String("true") || value == QLatin1String("1"));
        } else {
            AddNumber(column, value);
        }
        // Copies the cell into the following repeats - 1 columns; with the default repeat of 1,
        // nothing is copied.
        sheet_.RepeatCell(column, repeats - 1);
    }

    static QLatin1String ValueAttribute(const QString &type)
    {
        if (type == QLatin1String("date"))
            return QLatin1String("date-value");
        if (type == QLatin1String("boolean"))
            return QLatin1String("boolean-value");
        if (type == QLatin1String("string"))
            return QLatin1String("string-value");
        return QLatin1String("value");
    }

    void AddDate(int column, const QString &value)
    {
        // date-value may carry a time, such as "2013-05-01T08:00:00", so only its first ten
        // characters are parsed. A value that will not parse is kept as text.
        const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        if (date.isValid())
            sheet_.AddDate(column, date);
        else
            sheet_.AddText(column, value);
    }

    void AddNumber(int column, const QString &value)
    {
        bool ok = false;
        // A value that is not a valid double is kept as text rather than dropped.
        const double number = value.toDouble(&ok);
        if (ok)
            sheet_.AddNumber(column, number);
        else
            sheet_.AddText(column, value);
    }

    XmlPart &xml_;
    WorkbookSheetBuilder &sheet_;
    int nextRow_ = 1;
    int column_ = 0;
};

class OdsSource : public Workbook::Source
{
public:
    // Walks content.xml once, only to collect sheet names and the date origin; cells are read
    // later, one sheet at a time, by ReadSheet.
    OdsSource(const QString &path, const ZipPackage &zip) : Source(path)
    {
        origin = Origin1900;
        UnpackBudget budget{QString()};
        budget.Declare(zip.DeclaredSize(Content));
        XmlPart xml(zip, Content, budget);
        if (!EnterSpreadsheet(xml))
            throw Unreadable(QStringLiteral("content.xml holds no spreadsheet"));
        // Depth 3 holds the children of office:spreadsheet. Table names are kept in document
        // order, so ReadSheet's index counts the same tables.
        while (xml.NextChild(3)) {
            if (Is(xml.Name(), "calculation-settings"))
                ReadNullDate(xml);
            else if (Is(xml.Name(), "table"))
                names.append(xml.Attribute(TableNs, QLatin1String("name")).toString());
        }
    }

    WorkbookSheet ReadSheet(int index) const override
    {
        CheckUnchanged();
        // The package is opened again from the path on every read, and content.xml is streamed
        // again from its start.
        const ZipPackage zip(path);
        UnpackBudget budget(names.at(index));
        budget.Declare(zip.DeclaredSize(Content));
        XmlPart xml(zip, Content, budget);
        if (!EnterSpreadsheet(xml))
            throw Unreadable(QStringLiteral("content.xml holds no spreadsheet"));
        // Tables before the wanted one are skipped whole; other elements at this depth do not
        // advance the count.
        for (int table = 0; xml.NextChild(3);) {
            if (!Is(xml.Name(), "table"))
                continue;
            if (table++ < index) {
                xml.Skip();
                continue;
            }
            WorkbookSheetBuilder sheet(names.at(index));
            // Depth 4 holds the children of the chosen table, where its rows and row groups sit.
            TableReader(xml, sheet).ReadRows(4);
            return sheet.Finish();
        }
        // Reached when fewer than index + 1 tables are found.
        throw Unreadable(QStringLiteral("sheet %1 missing").arg(index));
    }

private:
    // <table:null-date table:date-value="1904-01-01"/>; without it the origin is 1899-12-30.
    void ReadNullDate(XmlPart &xml)
    {
        const int depth = xml.Depth();
        while (xml.NextChild(depth)) {
            if (!Is(xml.Name(), "null-date"))
                continue;
            // Only the date part of date-value is used; a missing or invalid date leaves the
            // origin unchanged.
            const QDate date =
                QDate::fromString(xml.Attribute(TableNs, QLatin1String("date-value")).left(10).toString(), Qt::ISODate);
            if (date.isValid())
                origin = date;
        }
    }
};

}  // namespace

std::shared_ptr<const Workbook::Source> WorkbookFormats::OpenOds(const QString &path, const ZipPackage &zip)
{
    // Built at once, so a package whose content.xml has no spreadsheet throws Unreadable here
    // rather than on the first sheet read.
    return std::make_shared<OdsSource>(path, zip);
}
