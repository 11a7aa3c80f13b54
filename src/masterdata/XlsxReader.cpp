// .xlsx (Office Open XML), read as the file saved it: the results saved with
// formulas, never calculated again.

#include "WorkbookFormats.h"
#include "WorkbookSheetBuilder.h"
#include "WorkbookZip.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QUrl>

using namespace WorkbookFormats;

namespace {

bool Is(QStringView name, const char *localName)
{
    return name == QLatin1String(localName);
}

struct Relationship
{
    QString type;
    QString target;  // the part's path in the zip
};

QString FolderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
QString RelationshipsOf(const QString &part)
{
    const QString folder = FolderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
           + QStringLiteral(".rels");
}

// A target relative to the folder of the part that names it, or absolute from the package root.
QString Resolve(const QString &sourcePart, QStringView target)
{
    // Targets may be percent-encoded, so "sheet%201.xml" becomes "sheet 1.xml" before it is
    // resolved.
    const QString path = QUrl::fromPercentEncoding(target.toUtf8());
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path.mid(1));
    const QString folder = FolderOf(sourcePart);
    // cleanPath folds "..": source "xl/workbook.xml" with target "../docProps/app.xml" gives
    // "docProps/app.xml".
    return QDir::cleanPath(folder.isEmpty() ? path : folder + QLatin1Char('/') + path);
}

// Matches only the last segment of a type URI: ".../relationships/worksheet" matches "worksheet",
// but a bare "worksheet" does not, because the type must be longer than the kind, and neither does
// ".../chartworksheet", because the character before the kind must be '/'.
bool TypeIs(const QString &type, QLatin1String kind)
{
    return type.size() > kind.size() && type.endsWith(kind) && type.at(type.size() - kind.size() - 1) == u'/';
}

// The relationships of a part, by their id; none when it has no relationships part.
QHash<QString, Relationship> ReadRelationships(const ZipPackage &zip, const QString &part, UnpackBudget &budget)
{
    QHash<QString, Relationship> relationships;
    const QString rels = RelationshipsOf(part);
    if (!zip.Has(rels))
        return relationships;
    // The part's declared size is reported to the budget before XmlPart unpacks it.
    budget.Declare(zip.DeclaredSize(rels));
    XmlPart xml(zip, rels, budget);
    // A part with no root element yields no relationships rather than an error.
    if (!xml.NextChild(0))
        return relationships;
    while (xml.NextChild(1)) {
        // External targets such as web addresses name no part in the zip, so they are skipped; a
        // duplicate Id replaces the earlier entry.
        if (!Is(xml.Name(), "Relationship") || xml.Attribute(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        relationships.insert(xml.Attribute(QLatin1String("Id")).toString(),
                             {xml.Attribute(QLatin1String("Type")).toString(),
                              Resolve(part, xml.Attribute(QLatin1String("Target")))});
    }
    return relationships;
}

QString FindTarget(const QHash<QString, Relationship> &relationships, QLatin1String kind)
{
    // QHash iteration order is arbitrary, so when several relationships share a kind, any one of
    // them may be returned; an empty string means none matched.
    for (const Relationship &relationship : relationships) {
        if (TypeIs(relationship.type, kind))
            return relationship.target;
    }
    return {};
}

QString FindWorkbookPart(const ZipPackage &zip, UnpackBudget &budget)
{
    // The package's own relationships name the main document; the conventional path below is used
    // when they are missing or point to a part the zip lacks.
    const QString part = FindTarget(ReadRelationships(zip, QString(), budget), QLatin1String("officeDocument"));
    if (!part.isEmpty() && zip.Has(part))
        return part;
    if (zip.Has(QStringLiteral("xl/workbook.xml")))
        return QStringLiteral("xl/workbook.xml");
    throw Unreadable(QStringLiteral("a zip that is neither .xlsx nor .ods"));
}

// The characters up to the end of the element just started.
QString ElementText(XmlPart &xml)
{
    QString text;
    // Characters are collected until an end tag brings the depth below the starting one, so text
    // in nested children is included; EndDocument stops a truncated part from looping forever.
    const int depth = xml.Depth();
    for (;;) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::Characters)
            text += xml.Text();
        else if ((token == QXmlStreamReader::EndElement && xml.Depth() < depth)
                 || token == QXmlStreamReader::EndDocument)
            return text;
    }
}

// "_x000D_" stands for a carriage return, "_x005F_" for the "_" of a literal "_x....".
QString DecodeEscapes(const QString &text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool hex = false;
        // An escape needs seven characters, "_xHHHH_". In "a_x000D_b" the parse at i=1 gives 13, a
        // carriage return, and i jumps to 8. "_x005F_x000D_" decodes to "_x000D_", because the
        // text after the first jump starts with 'x', not '_'.
        const ushort code = i + 6 < text.size() && text.at(i) == QLatin1Char('_') && text.at(i + 1) == QLatin1Char('x')
                                    && text.at(i + 6) == QLatin1Char('_')
                                ? QStringView(text).mid(i + 2, 4).toUShort(&hex, 16)
                                : 0;
        // toUShort fails on non-hex digits, so the '_' is copied and scanning goes on from the
        // next character.
        if (hex) {
            decoded += QChar(code);
            i += 7;
        } else {
            decoded += text.at(i++);
        }
    }
    return decoded;
}

// The text of a shared or inline string, just started: its runs joined, without
// the phonetic reading (<rPh>, passed over with the other children).
QString RichText(XmlPart &xml)
{
    QString text;
    const int depth = xml.Depth();
    // The direct children of <si> or <is> are read: a plain <t>, or <r> runs whose own <t>
    // children are appended in order.
    while (xml.NextChild(depth)) {
        if (Is(xml.Name(), "t")) {
            text += DecodeEscapes(ElementText(xml));
        } else if (Is(xml.Name(), "r")) {
            while (xml.NextChild(depth + 1)) {
                if (Is(xml.Name(), "t"))
                    text += DecodeEscapes(ElementText(xml));
            }
        }
    }
    return text;
}

// For each cell style (the s of a cell), whether its number format is a date.
std::vector<bool> ReadDateStyles(const ZipPackage &zip, const QString &part, UnpackBudget &budget)
{
    std::vector<bool> dateStyles;
    // With no styles part the vector is empty, so AddNumber treats every style as non-date.
    if (part.isEmpty() || !zip.Has(part))
        return dateStyles;
    QHash<int, bool> customFormats;
    std::vector<int> styleFormats;
    XmlPart xml(zip, part, budget);
    if (!xml.NextChild(0))
        return dateStyles;
    // Only <numFmts> and <cellXfs> are read; because formats are resolved after the whole part is
    // read, their order in the file doesn't matter.
    while (xml.NextChild(1)) {
        const bool formats = Is(xml.Name(), "numFmts");
        if (!formats && !Is(xml.Name(), "cellXfs"))
            continue;
        while (xml.NextChild(2)) {
            // An element without numFmtId gives 0 here.
            const int id = xml.Attribute(QLatin1String("numFmtId")).toInt();
            if (formats && Is(xml.Name(), "numFmt"))
                customFormats.insert(id, DateFormatCode(xml.Attribute(QLatin1String("formatCode"))));
            else if (!formats && Is(xml.Name(), "xf"))
                styleFormats.push_back(id);
        }
    }
    dateStyles.reserve(styleFormats.size());
    for (const int id : styleFormats)
        dateStyles.push_back(customFormats.value(id, BuiltInDateFormat(id)));
    return dateStyles;
}

std::shared_ptr<const WorkbookTextTable> ReadSharedStrings(const ZipPackage &zip, const QString &part,
                                                           UnpackBudget &budget)
{
    auto table = std::make_shared<WorkbookTextTable>();
    // With no shared strings part the table stays empty, so any cell of type "s" then fails the
    // bounds check in AddValue.
    if (part.isEmpty() || !zip.Has(part))
        return table;
    XmlPart xml(zip, part, budget);
    if (!xml.NextChild(0))
        return table;
    while (xml.NextChild(1)) {
        // The position of each <si> is the index that cells of type "s" refer to.
        if (Is(xml.Name(), "si"))
            table->Append(RichText(xml));
    }
    // Spare capacity is released once the last string is appended, since the table is then only
    // read.
    table->pool.squeeze();
    table->starts.shrink_to_fit();
    return table;
}

// "B12" -> column 1, row 12; the row is 0 when the reference has none.
bool ParseReference(QStringView reference, int &column, int &row)
{
    qsizetype i = 0;
    int letters = 0;
    // The caller must pass column as 0. "AB7": A gives 1, then B gives 1*26+2=28, decremented to
    // column 27, with row 7.
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        const QChar c = reference.at(i).toUpper();
        // Letters outside A-Z, such as accented ones, and a fourth letter make the reference
        // invalid.
        if (c < QLatin1Char('A') || c > QLatin1Char('Z') || ++letters > 3)
            return false;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    // A reference that starts with anything but a letter, "$B$3" for instance, is refused.
    if (letters == 0)
        return false;
    --column;
    bool ok = true;
    // "B" alone gives row 0; trailing non-digits such as "B1x" fail toInt and the reference is
    // refused.
    row = i < reference.size() ? reference.mid(i).toInt(&ok) : 0;
    return ok;
}

// Reads one <sheetData> into the builder; it holds references only, so the reader, builder, texts
// and styles must outlive it.
class CellReader
{
public:
    CellReader(XmlPart &xml, WorkbookSheetBuilder &sheet, const WorkbookTextTable &sharedTexts,
               const std::vector<bool> &dateStyles, const QDate &origin)
        : xml_(xml), sheet_(sheet), sharedTexts_(sharedTexts), dateStyles_(dateStyles), origin_(origin)
    {
    }

    // The rows of <sheetData>, just started. Rows and cells without "r" follow the ones before.
    void ReadRows()
    {
        const int depth = xml_.Depth();
        int rowNumber = 0;
        while (xml_.NextChild(depth)) {
            if (!Is(xml_.Name(), "row"))
                continue;
            // A missing, zero or unparseable r makes this row follow the previous one.
            const int given = xml_.Attribute(QLatin1String("r")).toInt();
            rowNumberGiven_ = given > 0;
            rowNumber = rowNumberGiven_ ? given : rowNumber + 1;
            sheet_.BeginRow(rowNumber);
            // -1 places a first cell without a reference in column 0.
            column_ = -1;
            while (xml_.NextChild(depth + 1)) {
                if (Is(xml_.Name(), "c"))
                    ReadCell();
            }
            // PlaceCell may have started a later row from a cell reference, so numbering resumes
            // from there: an unnumbered row whose first cell is "C5" moves to row 5, and the next
            // unnumbered row becomes 6.
            rowNumber = sheet_.CurrentRow();
        }
    }

private:
    void ReadCell()
    {
        // The type, the style and the cell's place are taken from <c>'s attributes before its
        // children are visited; a missing s gives style 0.
        const QString type = xml_.Attribute(QLatin1String("t")).toString();
        const int style = xml_.Attribute(QLatin1String("s")).toInt();
        PlaceCell(xml_.Attribute(QLatin1String("r")));
        QString value;
        QString inlineText;
        bool hasValue = false;
        bool hasFormula = false;
        const int depth = xml_.Depth();
        while (xml_.NextChild(depth)) {
            if (Is(xml_.Name(), "v")) {
                value = ElementText(xml_);
                hasValue = true;
            } else if (Is(xml_.Name(), "is")) {
                inlineText = RichText(xml_);
                hasValue = true;
            } else if (Is(xml_.Name(), "f")) {
                hasFormula = true;
            }
        }
        // A formula with no saved result is recorded as unsaved, while a cell with neither a value
        // nor a formula, such as a styled empty cell, adds nothing.
        if (!hasValue) {
            if (hasFormula)
                sheet_.AddUnsavedFormula(column_);
            return;
        }
        AddValue(type, style, value, inlineText);
    }

    void PlaceCell(QStringView reference)
    {
        int column = 0;
        int row = 0;
        // A missing or unparseable reference puts the cell in the column after the previous cell.
        if (reference.isEmpty() || !ParseReference(reference, column, row)) {
            ++column_;
            return;
        }
        column_ = column;
        // A cell's row is followed only when its <row> had no r; a row number given on <row> wins
        // over a disagreeing cell reference, and row 0 starts no row.
        if (!rowNumberGiven_ && row > 0 && row != sheet_.CurrentRow())
            sheet_.BeginRow(row);
    }

    void AddValue(const QString &type, int style, const QString &value, const QString &inlineText)
    {
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // An index outside the table throws instead of adding a cell.
            if (!ok || index < 0 || index >= sharedTexts_.Count())
                throw Unreadable(QStringLiteral("shared string %1 of %2 missing").arg(value).arg(sharedTexts_.Count()));
            sheet_.AddSharedText(column_, index);
        } else if (type == QLatin1String("inlineStr")) {
            // The text comes from <is>, or from <v> when <is> gave nothing.
            sheet_.AddText(column_, inlineText.isEmpty() ? DecodeEscapes(value) : inlineText);
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            // Formula strings and errors such as "#N/A" are kept as text.
            sheet_.AddText(column_, DecodeEscapes(value));
        } else if (type == QLatin1String("b")) {
            // Only "1" or "true", after trimming, count as true.
            sheet_.AddBoolean(column_,
                              value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true"));
        } else if (type == QLatin1String("d")) {
            AddIsoDate(value);
        } else {
            // Type "n", a missing t and unknown types are all read as numbers.
            AddNumber(style, value);
        }
    }

    void AddIsoDate(const QString &value)
    {
        // Only the "yyyy-mm-dd" prefix is used, so any time part is dropped; an unparseable value
        // is kept as text.
        const QDate date = QDate::fromString(value.trimmed().left(10), Qt::ISODate);
        if (date.isValid())
            sheet_.AddDate(column_, date);
        else
            sheet_.AddText(column_, value);
    }

    void AddNumber(int style, const QString &value)
    {
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        // A numeric cell whose value doesn't parse is kept as text rather than dropped.
        if (!ok) {
            sheet_.AddText(column_, value);
            return;
        }
        // A style outside the table, or with a non-date format, keeps the number as it is.
        const bool dateStyle = style >= 0 && size_t(style) < dateStyles_.size() && dateStyles_[size_t(style)];
        // When DayOfSerial gives an invalid date, the plain number is added instead.
        const QDate date = dateStyle ? DayOfSerial(origin_, number) : QDate();
        if (date.isValid())
            sheet_.AddDate(column_, date);
        else
            sheet_.AddNumber(column_, number);
    }

    XmlPart &xml_;
    WorkbookSheetBuilder &sheet_;
    const WorkbookTextTable &sharedTexts_;
    const std::vector<bool> &dateStyles_;
    QDate origin_;
    bool rowNumberGiven_ = false;
    int column_ = -1;
};

class XlsxSource : public Workbook::Source
{
public:
    XlsxSource(const QString &path, const ZipPackage &zip) : Source(path)
    {
        // Parts read while opening the workbook belong to a budget with an empty name; each sheet
        // read later gets its own budget named after the sheet.
        UnpackBudget budget{QString()};
        const QString workbook = FindWorkbookPart(zip, budget);
        const QHash<QString, Relationship> relationships = ReadRelationships(zip, workbook, budget);
        sharedStringsPart_ = FindTarget(relationships, QLatin1String("sharedStrings"));
        stylesPart_ = FindTarget(relationships, QLatin1String("styles"));
        budget.Declare(zip.DeclaredSize(workbook));
        ReadWorkbookPart(zip, workbook, relationships, budget);
    }

    WorkbookSheet ReadSheet(int index) const override
    {
        CheckUnchanged();
        // The zip is opened again for each read; the one given to the constructor is not kept.
        const ZipPackage zip(path);
        const QString &sheetName = names.at(index);
        const QString &part = sheetParts_.at(index);
        UnpackBudget budget(sheetName);
        // The sheet, shared strings and styles are declared together before any of them is
        // unpacked.
        budget.Declare(zip.DeclaredSize(part) + zip.DeclaredSize(sharedStringsPart_) + zip.DeclaredSize(stylesPart_));
        // Styles and shared strings are read again for every sheet.
        const std::vector<bool> dateStyles = ReadDateStyles(zip, stylesPart_, budget);
        const std::shared_ptr<const WorkbookTextTable> sharedTexts = ReadSharedStrings(zip, sharedStringsPart_, budget);
        WorkbookSheetBuilder sheet(sheetName, sharedTexts);
        XmlPart xml(zip, part, budget);
        // The root element must be <worksheet>, or the read fails.
        if (!xml.NextChild(0) || !Is(xml.Name(), "worksheet"))
            throw Unreadable(QStringLiteral("%1 is no worksheet").arg(part));
        while (xml.NextChild(1)) {
            if (Is(xml.Name(), "sheetData")) {
                CellReader(xml, sheet, *sharedTexts, dateStyles, origin).ReadRows();
                break;  // nothing after the cells matters here
            }
        }
        return sheet.Finish();
    }

private:
    // The date system and the worksheets (chart sheets are not listed).
    void ReadWorkbookPart(const ZipPackage &zip, const QString &workbook,
                          const QHash<QString, Relationship> &relationships, UnpackBudget &budget)
    {
        XmlPart xml(zip, workbook, budget);
        if (!xml.NextChild(0) || !Is(xml.Name(), "workbook"))
            throw Unreadable(QStringLiteral("%1 is no workbook").arg(workbook));
        // The 1900 system holds unless <workbookPr> sets date1904 to "1" or "true".
        origin = Origin1900;
        while (xml.NextChild(1)) {
            if (Is(xml.Name(), "workbookPr")) {
                const QStringView date1904 = xml.Attribute(QLatin1String("date1904"));
                if (date1904 == QLatin1String("1") || date1904 == QLatin1String("true"))
                    origin = Origin1904;
            } else if (Is(xml.Name(), "sheets")) {
                while (xml.NextChild(2)) {
                    // r:id, whichever prefix the relationships namespace has
                    const Relationship sheet = relationships.value(xml.Attribute(QLatin1String("id")).toString());
                    // An unknown id yields an empty Relationship whose type fails TypeIs, so that
                    // sheet is left out of the list.
                    if (Is(xml.Name(), "sheet") && TypeIs(sheet.type, QLatin1String("worksheet"))) {
                        names.append(xml.Attribute(QLatin1String("name")).toString());
                        sheetParts_.append(sheet.target);
                    }
                }
            }
        }
    }

    // Parallel to names: index i of both belongs to the same sheet, which ReadSheet relies on.
    QStringList sheetParts_;
    QString sharedStringsPart_;
    QString stylesPart_;
};

}  // namespace

// The workbook part is read in the constructor, so a file that isn't a workbook throws Unreadable
// here, before any sheet is read.
std::shared_ptr<const Workbook::Source> WorkbookFormats::OpenXlsx(const QString &path, const ZipPackage &zip)
{
    return std::make_shared<XlsxSource>(path, zip);
}
