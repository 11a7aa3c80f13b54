/*
 * Draws a prepared page's items onto any QPainter by mapping page millimetres into a target
 * rectangle. PaintPage draws the items in page order through PagePainter, so later items cover
 * earlier ones, such as text over its background and a frame over both. RenderPage makes a white
 * image of the page at a chosen resolution and paints into it through the same route.
 */
#include "PagePainter.h"

#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {

// Holds the millimetre-to-pixel mapping for one page and draws one item at a time. It is built
// fresh for each PaintPage call.
class PagePainter
{
public:
    // scale_ is pixels per millimetre, taken from the widths only. For example, a 210 mm page in
    // an 840 px target gives 4, and heights are scaled by the same factor.
    PagePainter(QPainter &painter, const PreparedReport &report, const ReportPage &page, const QRectF &target)
        : painter_(painter), report_(report), origin_(target.topLeft()), scale_(target.width() / page.size.width())
    {
        const QPaintDevice *device = painter.device();
        // The device's vertical DPI is only used to convert font sizes. Without a device, 96 is
        // assumed.
        dpi_ = device ? device->logicalDpiY() : 96;
    }

    void Paint(const PageItem &item)
    {
        switch (item.kind) {
        case PageItem::Kind::Rect:
            PaintRect(item);
            break;
        case PageItem::Kind::Line:
            PaintLine(item);
            break;
        case PageItem::Kind::Text:
            PaintText(item);
            break;
        case PageItem::Kind::Picture:
            PaintPicture(item);
            break;
        case PageItem::Kind::Barcode:
            PaintBarcode(item);
            break;
        }
    }

private:
    // Both overloads place page coordinates relative to the target's top left corner.
    QPointF Map(const QPointF &mm) const { return origin_ + mm * scale_; }
    QRectF Map(const QRectF &mm) const { return QRectF(Map(mm.topLeft()), mm.size() * scale_); }

    QPen Pen(double widthMm, const QColor &colour) const
    {
        // Very thin lines are kept at least half a pixel wide so they do not vanish on coarse
        // devices. Flat caps and miter joins keep line ends and corners at the item's exact
        // coordinates.
        QPen pen(colour, qMax(widthMm * scale_, 0.5));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    void PaintRect(const PageItem &item)
    {
        painter_.setPen(item.penWidth > 0 ? Pen(item.penWidth, item.penColor) : QPen(Qt::NoPen));
        painter_.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        if (item.radius > 0)
            painter_.drawRoundedRect(Map(item.rect), item.radius * scale_, item.radius * scale_);
        else
            painter_.drawRect(Map(item.rect));
    }

    void PaintLine(const PageItem &item)
    {
        painter_.setPen(Pen(item.penWidth, item.penColor));
        painter_.drawLine(QLineF(Map(item.line.p1()), Map(item.line.p2())));
    }

    // Point sizes are meant for paper; on this device a millimetre is scale_ pixels.
    QFont DeviceFont(const ReportFont &font) const
    {
        QFont f = TextMeasure::FontOf(font);
        // A font of size points is size·25.4/72 mm tall. That is multiplied by scale_ to get
        // pixels, and by 72/dpi_ to get device points. For example, 10 pt at scale 4 on 96 DPI
        // gives 10·4·25.4/96 ≈ 10.58.
        f.setPointSizeF(font.size * scale_ * 25.4 / dpi_);
        return f;
    }

    void PaintText(const PageItem &item)
    {
        const TextStyle &style = report_.Style(item);
        painter_.setFont(DeviceFont(style.font));
        painter_.setPen(style.font.color);
        const QRectF box = Map(item.rect);
        // Justification needs at least one space, because a single word has no gaps to spread.
        if (item.justify && item.text.contains(QLatin1Char(' '))) {
            PaintJustified(item.text, box);
            return;
        }
        // Only the horizontal part of the style's alignment is used. Text is always centred
        // vertically in its line box and is neither wrapped nor clipped.
        const int flags =
            int(style.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        painter_.drawText(box, flags, item.text);
    }

    // Spreads the words over the whole width; leading blanks stay an indent.
    void PaintJustified(const QString &text, const QRectF &box)
    {
        // Widths come from the painter's current font on its own device, so they match what
        // drawText will produce.
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        int indentEnd = 0;
        while (indentEnd < text.size() && text.at(indentEnd) == QLatin1Char(' '))
            ++indentEnd;
        const QString indent = text.left(indentEnd);
        const QStringList words = text.mid(indent.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        double used = metrics.horizontalAdvance(indent);
        for (const QString &word : words)
            used += metrics.horizontalAdvance(word);
        // The space left over is shared evenly between the gaps between words. For example, a 100
        // px box holding words 20, 30 and 30 px wide with no indent gives two gaps of 10 px. If
        // the words are wider than the box, the gap becomes negative and the words overlap.
        const double gap = words.size() > 1 ? (box.width() - used) / (words.size() - 1) : 0;
        double x = box.left() + metrics.horizontalAdvance(indent);
        for (const QString &word : words) {
            const double width = metrics.horizontalAdvance(word);
            painter_.drawText(QRectF(x, box.top(), width + 1, box.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, word);
            x += width + gap;
        }
    }

    void PaintPicture(const PageItem &item)
    {
        if (item.image.isNull())
            return;
        const QRectF box = Map(item.rect);
        QSizeF size = item.image.size();
        // The image keeps its aspect ratio, is scaled to the largest size that fits the box, and
        // is then centred in it.
        size.scale(box.size(), Qt::KeepAspectRatio);
        const QRectF placed(box.left() + (box.width() - size.width()) / 2,
                            box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
        painter_.drawImage(placed, item.image);
    }

    void PaintBarcode(const PageItem &item)
    {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Qt::black);
        for (const QRectF &bar : item.bars)
            painter_.drawRect(Map(bar.translated(item.rect.topLeft())));
    }

    QPainter &painter_;
    const PreparedReport &report_;
    QPointF origin_;
    double scale_;
    double dpi_ = 96;
};

}  // namespace

void PaintPage(QPainter &painter, const PreparedReport &report, int pageIndex, const QRectF &target)
{
    const ReportPage &page = report.pages.at(pageIndex);
    // save and restore give back the caller's painter state, including the render hints and the
    // pens, brushes and fonts set for the items.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter pagePainter(painter, report, page, target);
    for (const PageItem &item : page.items)
        pagePainter.Paint(item);
    painter.restore();
}

QImage RenderPage(const PreparedReport &report, int pageIndex, double dpi)
{
    // Millimetres are converted to pixels by dpi/25.4. For example, 210 mm at 96 DPI gives about
    // 793.7 px, which toSize rounds to 794.
    const QSizeF size = report.pages.at(pageIndex).size * (dpi / 25.4);
    QImage image(size.toSize(), QImage::Format_RGB32);
    // Storing the resolution as dots per metre (96 DPI gives about 3780) makes the image report
    // that DPI as its logical DPI, which the painter's font size conversion depends on.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, report, pageIndex, QRectF(QPointF(0, 0), size));
    return image;
}
