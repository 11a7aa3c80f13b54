/*
 * Turns the pages of a prepared report into plain text, one line per visual row, and keeps each
 * distinct text style once in the report's style table. RowsOf gathers a page's visible items into
 * rows by their vertical centres and sorts each row left to right. PageText turns those rows into
 * text, and TextDump joins the pages under numbered headings.
 */
#include "PageModel.h"

#include <algorithm>
#include <cmath>

// Two styles are equal only when every font attribute compared here and the alignment match, so
// any other difference in size gets a separate style entry.
bool TextStyle::operator==(const TextStyle &other) const
{
    return font.family == other.font.family && font.size == other.font.size && font.bold == other.font.bold
           && font.italic == other.font.italic && font.underline == other.font.underline
           && font.color == other.font.color && alignment == other.alignment;
}

// Searches the table linearly and appends the style only when no equal one exists, so indices
// already handed out stay valid and the same style always gets the same index.
int PreparedReport::StyleIndex(const TextStyle &style)
{
    const int found = int(styles.indexOf(style));
    if (found >= 0)
        return found;
    styles.append(style);
    return int(styles.size()) - 1;
}

namespace {

// Items whose vertical centres are this close (mm) belong to one row.
constexpr double RowTolerance = 1.0;

// Outlines and lines are left out of rows: a rectangle counts only when it has a valid fill, and
// line items never do.
bool ShowsInRows(const PageItem &item)
{
    switch (item.kind) {
    case PageItem::Kind::Text:
        return true;
    case PageItem::Kind::Rect:
        return item.fill.isValid();
    case PageItem::Kind::Picture:
    case PageItem::Kind::Barcode:
        return true;
    case PageItem::Kind::Line:
        return false;
    }
    return false;
}

// Gives the text a row shows for one item; a line gives an empty string, though RowsOf never
// passes one here.
QString Piece(const PageItem &item)
{
    switch (item.kind) {
    case PageItem::Kind::Text:
        return item.text;
    case PageItem::Kind::Rect:
        return QStringLiteral("{%1}").arg(item.fill.name().toUpper());
    case PageItem::Kind::Picture:
        return QStringLiteral("{gambar}");
    case PageItem::Kind::Barcode:
        return QStringLiteral("{barcode %1}").arg(item.code);
    case PageItem::Kind::Line:
        break;
    }
    return {};
}

}  // namespace

// The returned rows point into page.items, so they stay valid only while that page's item vector
// is not changed.
QVector<PageRow> RowsOf(const ReportPage &page)
{
    QVector<const PageItem *> items;
    for (const PageItem &item : page.items) {
        if (ShowsInRows(item))
            items.append(&item);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const PageItem *a, const PageItem *b) { return a->rect.center().y() < b->rect.center().y(); });
    QVector<PageRow> rows;
    for (const PageItem *item : items) {
        // Each item is compared with the centre of the row's first item, not the last one. With
        // centres 10.0, 10.8 and 11.5, the first two share a row (0.8 ≤ 1) and 11.5 starts a new
        // row (1.5 > 1).
        if (rows.isEmpty() || item->rect.center().y() - rows.last().middle > RowTolerance)
            rows.append(PageRow{item->rect.center().y(), {}});
        rows.last().items.append(item);
    }
    // The stable sort keeps items with the same left edge in their page order.
    for (PageRow &row : rows) {
        std::stable_sort(row.items.begin(), row.items.end(),
                         [](const PageItem *a, const PageItem *b) { return a->rect.left() < b->rect.left(); });
    }
    return rows;
}

// pageIndex must be a valid index into pages, because at() is used.
QString PreparedReport::PageText(int pageIndex) const
{
    QStringList lines;
    for (const PageRow &row : RowsOf(pages.at(pageIndex))) {
        QStringList pieces;
        for (const PageItem *item : row.items)
            pieces.append(Piece(*item));
        lines.append(pieces.join(QStringLiteral(" | ")));
    }
    return lines.join(QLatin1Char('\n'));
}

// The heading counts pages from 1 by their position in the report, not by ReportPage::number, so
// it keeps rising after page numbering restarts.
QString PreparedReport::TextDump() const
{
    QString dump;
    for (int i = 0; i < pages.size(); ++i) {
        // A page with no visible rows still gets its heading line, with nothing under it.
        dump += QStringLiteral("[Halaman %1]\n").arg(i + 1);
        const QString text = PageText(i);
        if (!text.isEmpty())
            dump += text + QLatin1Char('\n');
    }
    return dump;
}
