#pragma once

#include "ReportTemplate.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

// What a prepared report is made of: pages of items placed in millimetres from the
// page's top left. Preview, printer, PDF, spreadsheet and tests all read this.

struct TextStyle
{
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;

    bool operator==(const TextStyle &other) const;
};

struct PageItem
{
    enum class Kind { Text, Line, Rect, Picture, Barcode };

    Kind kind = Kind::Text;
    QRectF rect;

    // The band the item was printed by, and which printing of it: each band printed gets
    // the next number; a band repeated on a continued page keeps its number.
    BandKind band = BandKind::Data;
    int bandInstance = -1;

    // Text: one line of text; its style is an index into the report's styles.
    QString text;
    int style = 0;
    bool justify = false;
    // The number behind a text that shows one numeric value, for the spreadsheet.
    bool hasNumber = false;
    double number = 0;

    // Lines, rectangles and frames.
    QLineF line;
    double penWidth = 0;  // 0: no outline
    QColor penColor = Qt::black;
    QColor fill;  // invalid: transparent
    double radius = 0;

    QImage image;
    QVector<QRectF> bars;  // the barcode's bars, relative to rect's top left
    QString code;
};

struct ReportPage
{
    QSizeF size;
    int number = 1;  // as printed ("Halaman 1")
    QVector<PageItem> items;
};

// A text row of a page: the texts that stand on one line, from left to right.
struct PageRow
{
    double middle = 0;  // the vertical centre of the row's first item
    QVector<const PageItem *> items;
};
QVector<PageRow> RowsOf(const ReportPage &page);

class PreparedReport
{
public:
    QString name;
    QVector<ReportPage> pages;
    QVector<TextStyle> styles;

    int PageCount() const { return int(pages.size()); }
    int StyleIndex(const TextStyle &style);
    const TextStyle &Style(const PageItem &item) const { return styles.at(item.style); }

    // The pages as text, row by row: "[Halaman 1]" then each row's pieces joined by " | ".
    // Fills show as {#RRGGBB}, pictures as {gambar}, barcodes as {barcode CODE}.
    QString TextDump() const;
    QString PageText(int pageIndex) const;
};
