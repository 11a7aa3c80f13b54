#pragma once

#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// A report template: the paper, the bands in their printing order and the objects
// inside each band. Positions and sizes are millimetres from the band's top left.

enum class ObjectKind { Text, Line, Rectangle, RoundRectangle, Picture, Barcode };

enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportFont
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
};

class ReportObject
{
public:
    QString name;
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;

    // Text objects: literal text mixed with [expressions].
    // Pictures and barcodes: the expression that gives the picture's bytes or the code.
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool justify = false;
    bool wordWrap = true;
    // Grows downwards to show all its lines; objects below it move down as much.
    bool stretch = false;
    QString format;

    int frame = FrameNone;
    double frameWidth = 0.2;
    QColor frameColor = Qt::black;
    QColor fill;  // invalid: transparent

    // When the condition holds for the row, the object takes these colours.
    QString highlight;
    QColor highlightFill;
    QColor highlightColor;

    double lineWidth = 0.3;   // lines and rectangles
    double cornerRadius = 3;  // rounded rectangles
    bool showCode = true;     // barcodes: the code's text under the bars

    // What the windows use to put a computed text into a named object.
    QString Text() const { return text; }
    void SetText(const QString &value) { text = value; }
};

enum class BandKind { ReportTitle, PageHeader, DataHeader, GroupHeader, Data, GroupFooter, Summary, PageFooter };

struct ReportBand
{
    BandKind kind = BandKind::Data;
    QString name;
    double height = 0;
    QString dataSet;                // data band: the data set whose rows it prints
    QString condition;              // group header: a new group starts when this value changes
    bool keepTogether = false;      // group: header, rows and footer on one page where they fit
    bool startNewPage = false;      // group: every group after the first begins a page
    bool resetPageNumbers = false;  // group: pages are numbered per group ("Halaman 1 dari 2" per letter)
    bool reprintOnNewPage = false;  // group or data header: repeated at the top of a continued page
    bool printOnFirstPage = true;   // page header
    std::vector<ReportObject> objects;
};

struct PageSetup
{
    QSizeF paper = QSizeF(210, 297);  // millimetres, as the page stands (landscape is wider)
    QMarginsF margins = QMarginsF(25, 20, 20, 20);
    int columns = 1;
    double columnWidth = 0;
    double columnGap = 0;

    double BodyWidth() const { return paper.width() - margins.left() - margins.right(); }
};

// A script function that counts: the argument in small letters is matched against
// each case; a match adds one to the case's counter and gives the case's result.
struct Tally
{
    struct Case
    {
        QString match;
        QString counter;
        QString result;
    };
    QString name;
    QVector<Case> cases;
};

class ReportTemplate
{
public:
    QString name;
    PageSetup page;
    // Runs through the data twice so that the page count is known on every page.
    bool twoPass = false;
    QStringList counters;
    QVector<Tally> tallies;
    std::vector<ReportBand> bands;

    // The first object of that name in band order, ignoring letter case; nullptr when none.
    ReportObject *FindObject(const QString &objectName);
};

// Reads a template from its XML text; throws ReportError naming the line of a fault.
ReportTemplate ReadTemplate(const QByteArray &xml, const QString &name);
