/*
 * Parses an XML report template into a ReportTemplate. TemplateReader walks a QXmlStreamReader
 * over one <report> element, whose children set the page, a running default font, counters,
 * tallies and bands with their objects. Each Read method either leaves the reader on its element's
 * end tag or still on its start tag, and Finish then skips to the end before the next sibling.
 * Attribute helpers apply defaults and validate values. An unknown element, a bad value or an XML
 * error throws ReportError through Fail, giving the template name and the current line.
 */
#include "ReportTemplate.h"

#include "GridBinding.h"
#include "ReportError.h"

#include <QHash>
#include <QPageSize>
#include <QXmlStreamReader>

// Compares lowercased names, so the lookup is case-insensitive. It returns the first match in band
// order, then object order, as a pointer into the template, or nullptr when nothing matches.
ReportObject *ReportTemplate::FindObject(const QString &objectName)
{
    const QString wanted = objectName.toLower();
    for (ReportBand &band : bands) {
        for (ReportObject &object : band.objects) {
            if (object.name.toLower() == wanted)
                return &object;
        }
    }
    return nullptr;
}

namespace {

class TemplateReader
{
public:
    TemplateReader(const QByteArray &xml, const QString &name) : xml_(xml), name_(name) { }

    ReportTemplate Read()
    {
        ReportTemplate report;
        report.name = name_;
        // The root must be <report>; an empty document also fails here, because
        // readNextStartElement finds no element.
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report"))
            Fail(QStringLiteral("elemen <report> diharapkan"));
        // twoPass is read from the root element's attributes.
        report.twoPass = Flag(QStringLiteral("twoPass"));
        while (xml_.readNextStartElement()) {
            const auto element = xml_.name();
            if (element == QLatin1String("page"))
                report.page = ReadPage();
            else if (element == QLatin1String("font"))
                font_ = ReadFont(font_);
            else if (element == QLatin1String("counter"))
                report.counters.append(Required(QStringLiteral("name")));
            else if (element == QLatin1String("tally"))
                report.tallies.append(ReadTally());
            else if (element == QLatin1String("band"))
                report.bands.push_back(ReadBand());
            else
                Fail(QStringLiteral("elemen <%1> tidak dikenal").arg(element));
            // ReadTally and ReadBand leave the reader on their end tag. Page, font and counter
            // elements are still on their start tag, and their contents are skipped here.
            Finish();
        }
        // XML syntax errors are checked only after the loop, because readNextStartElement returns
        // false on an error.
        if (xml_.hasError())
            Fail(xml_.errorString());
        return report;
    }

private:
    // Marked noreturn so that callers such as ObjectKindOf may end without a return after calling
    // it.
    [[noreturn]] void Fail(const QString &why) const
    {
        throw ReportError(
            QStringLiteral("Template laporan %1 salah di baris %2: %3").arg(name_).arg(xml_.lineNumber()).arg(why));
    }

    // Moves past the end of the current element when its reader left it open.
    void Finish()
    {
        if (!xml_.isEndElement())
            xml_.skipCurrentElement();
    }

    // A missing attribute reads as an empty string, so Has is needed to tell "missing" from
    // "empty".
    QString Attribute(const QString &key) const { return xml_.attributes().value(key).toString(); }
    bool Has(const QString &key) const { return xml_.attributes().hasAttribute(key); }

    QString Required(const QString &key) const
    {
        if (!Has(key))
            Fail(QStringLiteral("atribut \"%1\" wajib ada pada <%2>").arg(key, xml_.name()));
        return Attribute(key);
    }

    // A missing attribute gives the fallback. An attribute that is present but not a number fails,
    // even when it is empty.
    double Number(const QString &key, double fallback) const
    {
        if (!Has(key))
            return fallback;
        bool ok = false;
        const double value = Attribute(key).toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("atribut \"%1\" harus angka").arg(key));
        return value;
    }

    // Accepts "true" or "false" in any letter case; any other present value fails.
    bool Flag(const QString &key, bool fallback = false) const
    {
        if (!Has(key))
            return fallback;
        const QString v = Attribute(key).toLower();
        if (v != QLatin1String("true") && v != QLatin1String("false"))
            Fail(QStringLiteral("atribut \"%1\" harus true atau false").arg(key));
        return v == QLatin1String("true");
    }

    // "#rrggbb" is read as written; a plain number is a Windows colour value (BGR).
    QColor Colour(const QString &key, const QColor &fallback = QColor()) const
    {
        if (!Has(key))
            return fallback;
        const QString v = Attribute(key).trimmed();
        // A '#' form that QColor accepts is used directly. Anything else, including a bad '#'
        // form, must parse as an unsigned integer, which goes to FromWindowsColor.
        if (v.startsWith(QLatin1Char('#')) && QColor::isValidColorName(v))
            return QColor(v);
        bool ok = false;
        const uint bgr = v.toUInt(&ok);
        if (!ok)
            Fail(QStringLiteral("warna \"%1\" tidak dikenal").arg(v));
        return FromWindowsColor(bgr);
    }

    PageSetup ReadPage()
    {
        PageSetup page;
        // Width and height default to 210×297 mm; a paper name replaces them.
        QSizeF size(Number(QStringLiteral("width"), 210), Number(QStringLiteral("height"), 297));
        if (Has(QStringLiteral("paper"))) {
            const QString paper = Attribute(QStringLiteral("paper"));
            if (paper.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
                size = QPageSize::size(QPageSize::A4, QPageSize::Millimeter);
            else if (paper.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0)
                size = QPageSize::size(QPageSize::A5, QPageSize::Millimeter);
            else if (paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
                size = QPageSize::size(QPageSize::Letter, QPageSize::Millimeter);
            else
                Fail(QStringLiteral("ukuran kertas \"%1\" tidak dikenal").arg(paper));
        }
        const QString orientation = Attribute(QStringLiteral("orientation")).toLower();
        // Swaps the sides only when they disagree with the orientation. A5 at 148×210 with
        // "landscape" becomes 210×148; an empty or other value leaves the size as given.
        if (orientation == QLatin1String("landscape") && size.width() < size.height())
            size.transpose();
        else if (orientation == QLatin1String("portrait") && size.width() > size.height())
            size.transpose();
        page.paper = size;
        // Default margins are 25 on the left and 20 on the top, right and bottom.
        page.margins = QMarginsF(Number(QStringLiteral("left"), 25), Number(QStringLiteral("top"), 20),
                                 Number(QStringLiteral("right"), 20), Number(QStringLiteral("bottom"), 20));
        // The column count is at least 1, and a fractional value is truncated, so 2.7 gives 2.
        page.columns = qMax(1, int(Number(QStringLiteral("columns"), 1)));
        // The default column width is page.BodyWidth() divided by the columns; a body width of 165
        // over 3 columns gives 55.
        page.columnWidth = Number(QStringLiteral("columnWidth"), page.BodyWidth() / page.columns);
        page.columnGap = Number(QStringLiteral("columnGap"), 0);
        return page;
    }

    // Each missing attribute keeps the base font's value. This serves both <font> elements and
    // every object's own attributes.
    ReportFont ReadFont(const ReportFont &base) const
    {
        ReportFont font = base;
        if (Has(QStringLiteral("family")))
            font.family = Attribute(QStringLiteral("family"));
        font.size = Number(QStringLiteral("size"), font.size);
        font.bold = Flag(QStringLiteral("bold"), font.bold);
        font.italic = Flag(QStringLiteral("italic"), font.italic);
        font.underline = Flag(QStringLiteral("underline"), font.underline);
        font.color = Colour(QStringLiteral("color"), font.color);
        return font;
    }

    Tally ReadTally()
    {
        Tally tally;
        tally.name = Required(QStringLiteral("name"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("case"))
                Fail(QStringLiteral("<tally> hanya berisi <case>"));
            // The match text is lowercased; result is optional and empty when absent.
            tally.cases.append({Required(QStringLiteral("match")).toLower(), Required(QStringLiteral("counter")),
                                Attribute(QStringLiteral("result"))});
            Finish();
        }
        return tally;
    }

    BandKind Kind(const QString &kind) const
    {
        // The keys are lowercase and the lookup lowercases the kind, so "GroupHeader" and
        // "groupheader" both match.
        static const QHash<QString, BandKind> kinds = {{QStringLiteral("reporttitle"), BandKind::ReportTitle},
                                                       {QStringLiteral("pageheader"), BandKind::PageHeader},
                                                       {QStringLiteral("dataheader"), BandKind::DataHeader},
                                                       {QStringLiteral("groupheader"), BandKind::GroupHeader},
                                                       {QStringLiteral("data"), BandKind::Data},
                                                       {QStringLiteral("groupfooter"), BandKind::GroupFooter},
                                                       {QStringLiteral("summary"), BandKind::Summary},
                                                       {QStringLiteral("pagefooter"), BandKind::PageFooter}};
        const auto it = kinds.find(kind.toLower());
        if (it == kinds.end())
            Fail(QStringLiteral("jenis band \"%1\" tidak dikenal").arg(kind));
        return *it;
    }

    ReportBand ReadBand()
    {
        ReportBand band;
        band.kind = Kind(Required(QStringLiteral("kind")));
        band.name = Attribute(QStringLiteral("name"));
        band.height = Number(QStringLiteral("height"), 0);
        band.dataSet = Attribute(QStringLiteral("dataSet"));
        band.condition = Attribute(QStringLiteral("condition"));
        band.keepTogether = Flag(QStringLiteral("keepTogether"));
        band.startNewPage = Flag(QStringLiteral("startNewPage"));
        band.resetPageNumbers = Flag(QStringLiteral("resetPageNumbers"));
        band.reprintOnNewPage = Flag(QStringLiteral("reprintOnNewPage"));
        // printOnFirstPage defaults to true; the other flags default to false.
        band.printOnFirstPage = Flag(QStringLiteral("printOnFirstPage"), true);
        // A data band needs a data set, and a group header needs a condition; other kinds may
        // leave both empty.
        if (band.kind == BandKind::Data && band.dataSet.isEmpty())
            Fail(QStringLiteral("band data memerlukan atribut \"dataSet\""));
        if (band.kind == BandKind::GroupHeader && band.condition.isEmpty())
            Fail(QStringLiteral("band groupHeader memerlukan atribut \"condition\""));
        while (xml_.readNextStartElement()) {
            band.objects.push_back(ReadObject());
            Finish();
        }
        return band;
    }

    ObjectKind ObjectKindOf(QStringView element) const
    {
        // Element names are matched case-sensitively here, unlike band kinds.
        if (element == QLatin1String("text"))
            return ObjectKind::Text;
        if (element == QLatin1String("line"))
            return ObjectKind::Line;
        if (element == QLatin1String("rect"))
            return ObjectKind::Rectangle;
        if (element == QLatin1String("roundRect"))
            return ObjectKind::RoundRectangle;
        if (element == QLatin1String("picture"))
            return ObjectKind::Picture;
        if (element == QLatin1String("barcode"))
            return ObjectKind::Barcode;
        Fail(QStringLiteral("objek <%1> tidak dikenal").arg(element));
    }

    Qt::Alignment Alignment() const
    {
        Qt::Alignment align;
        const QString h = Attribute(QStringLiteral("align")).toLower();
        if (h == QLatin1String("center"))
            align |= Qt::AlignHCenter;
        else if (h == QLatin1String("right"))
            align |= Qt::AlignRight;
        else if (h.isEmpty() || h == QLatin1String("left") || h == QLatin1String("justify"))
            align |= Qt::AlignLeft;
        else
            Fail(QStringLiteral("perataan \"%1\" tidak dikenal").arg(h));
        const QString v = Attribute(QStringLiteral("valign")).toLower();
        if (v == QLatin1String("center"))
            align |= Qt::AlignVCenter;
        else if (v == QLatin1String("bottom"))
            align |= Qt::AlignBottom;
        else if (v.isEmpty() || v == QLatin1String("top"))
            align |= Qt::AlignTop;
        else
            Fail(QStringLiteral("perataan \"%1\" tidak dikenal").arg(v));
        return align;
    }

    int Frame() const
    {
        int frame = FrameNone;
        // Takes a space-separated list of sides and ORs in their bits: "left bottom" gives
        // FrameLeft|FrameBottom. Empty gives FrameNone, and a repeated side changes nothing.
        const QStringList sides =
            Attribute(QStringLiteral("frame")).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &side : sides) {
            if (side == QLatin1String("all"))
                frame |= FrameAll;
            else if (side == QLatin1String("left"))
                frame |= FrameLeft;
            else if (side == QLatin1String("top"))
                frame |= FrameTop;
            else if (side == QLatin1String("right"))
                frame |= FrameRight;
            else if (side == QLatin1String("bottom"))
                frame |= FrameBottom;
            else
                Fail(QStringLiteral("sisi bingkai \"%1\" tidak dikenal").arg(side));
        }
        return frame;
    }

    ReportObject ReadObject()
    {
        ReportObject object;
        object.kind = ObjectKindOf(xml_.name());
        object.name = Attribute(QStringLiteral("name"));
        object.rect = QRectF(Number(QStringLiteral("x"), 0), Number(QStringLiteral("y"), 0),
                             Number(QStringLiteral("w"), 0), Number(QStringLiteral("h"), 0));
        // Starts from the current running font_, overridden by the object's own font attributes.
        object.font = ReadFont(font_);
        object.alignment = Alignment();
        object.justify = Attribute(QStringLiteral("align")).toLower() == QLatin1String("justify");
        object.wordWrap = Flag(QStringLiteral("wordWrap"), true);
        object.stretch = Flag(QStringLiteral("stretch"));
        object.format = Attribute(QStringLiteral("format"));
        object.frame = Frame();
        // A missing frameWidth, frameColor, lineWidth or radius keeps the ReportObject's initial
        // value.
        object.frameWidth = Number(QStringLiteral("frameWidth"), object.frameWidth);
        object.frameColor = Colour(QStringLiteral("frameColor"), object.frameColor);
        // Without the attribute, fill, highlightFill and highlightColor stay invalid QColor
        // values.
        object.fill = Colour(QStringLiteral("fill"));
        object.highlight = Attribute(QStringLiteral("highlight"));
        object.highlightFill = Colour(QStringLiteral("highlightFill"));
        object.highlightColor = Colour(QStringLiteral("highlightColor"));
        object.lineWidth = Number(QStringLiteral("lineWidth"), object.lineWidth);
        object.cornerRadius = Number(QStringLiteral("radius"), object.cornerRadius);
        object.showCode = Flag(QStringLiteral("showCode"), true);
        // Pictures and barcodes must give a source, stored in text. Text objects take the
        // element's text, which leaves the reader on the end tag; other kinds have any children
        // skipped by Finish.
        if (object.kind == ObjectKind::Picture || object.kind == ObjectKind::Barcode)
            object.text = Required(QStringLiteral("source"));
        else if (object.kind == ObjectKind::Text)
            object.text = xml_.readElementText();
        return object;
    }

    QXmlStreamReader xml_;
    QString name_;
    ReportFont font_;
};

}  // namespace

ReportTemplate ReadTemplate(const QByteArray &xml, const QString &name)
{
    return TemplateReader(xml, name).Read();
}
