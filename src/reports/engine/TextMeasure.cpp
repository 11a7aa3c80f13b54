/*
 * Measures report text against one fixed 600-dpi offscreen image and gives results in millimetres.
 * FontOf turns a ReportFont into a QFont, and Metrics keeps one QFontMetricsF per font
 * description, so LineHeight, Width and Lines all measure with the same cached metrics. Lines
 * first splits the text at its line breaks, then WrapParagraph fills each line word by word and
 * cuts any word that is too wide on its own.
 */
#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>

namespace TextMeasure {

namespace {

constexpr double Dpi = 600;
// One dot is 25.4 / 600 ≈ 0.0423 mm, so a 100 mm column is about 2362 dots wide.
constexpr double MmPerDot = 25.4 / Dpi;

const QImage &Device()
{
    // The 1x1 image is used only for its resolution. It is built once, on first use, at qRound(600
    // / 0.0254) = 23622 dots per metre on both axes.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(Dpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QString KeyOf(const ReportFont &font)
{
    // Colour is left out of the key because FontOf never reads it, so fonts that differ only in
    // colour share one cache entry.
    return QStringLiteral("%1|%2|%3%4%5")
        .arg(font.family)
        .arg(font.size)
        .arg(font.bold)
        .arg(font.italic)
        .arg(font.underline);
}

const QFontMetricsF &Metrics(const ReportFont &font)
{
    // The cache is never emptied. Each entry is held through a shared_ptr, so a returned reference
    // points at the metrics object and not at a hash slot, and it stays valid when the hash grows.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = KeyOf(font);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(FontOf(font), &Device()));
    return **it;
}

// Splits one paragraph (no line breaks) into lines that fit.
void WrapParagraph(const QFontMetricsF &metrics, const QString &paragraph, double widthDots, QStringList &lines)
{
    // A paragraph that fits is kept whole. An empty paragraph has zero width, so a blank line
    // survives as an empty line.
    if (metrics.horizontalAdvance(paragraph) <= widthDots) {
        lines.append(paragraph);
        return;
    }
    QString line;
    // Splitting on single spaces gives empty words for runs of spaces, and joining them back with
    // one space each keeps the spacing.
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        const QString candidate = i == 0 ? words.at(i) : line + QLatin1Char(' ') + words.at(i);
        if (metrics.horizontalAdvance(candidate) <= widthDots || (i == 0 && words.at(i).isEmpty())) {
            line = candidate;
            continue;
        }
        // A line made only of spaces is dropped instead of being printed as a blank line.
        if (!line.trimmed().isEmpty())
            lines.append(line);
        line = words.at(i);
        // This cuts an over-wide word into the longest prefixes that fit, taking at least one
        // letter, so a column narrower than a single letter still makes progress. If "abcdefg"
        // fits three letters per line, "abc" and "def" are emitted and "g" becomes the start of
        // the next line.
        while (line.size() > 1 && metrics.horizontalAdvance(line) > widthDots) {
            int fit = 1;
            while (fit < line.size() && metrics.horizontalAdvance(line.left(fit + 1)) <= widthDots)
                ++fit;
            lines.append(line.left(fit));
            line = line.mid(fit);
        }
    }
    // Whatever is left, at least the last word, ends the paragraph.
    lines.append(line);
}

}  // namespace

QFont FontOf(const ReportFont &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // With hinting and kerning off, widths don't shift with the device's pixel grid or with letter
    // pairs.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // No ligatures: "fi" stays two letters, so a PDF's text can be searched and copied.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

double LineHeight(const ReportFont &font)
{
    return Metrics(font).lineSpacing() * MmPerDot;
}

double Width(const ReportFont &font, const QString &text)
{
    return Metrics(font).horizontalAdvance(text) * MmPerDot;
}

QStringList Lines(const ReportFont &font, const QString &text, double width, bool wrap)
{
    QString normalised = text;
    // Only CRLF is turned into a line break; a lone '\r' stays inside its paragraph.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    // Without wrapping, the width is never consulted and lines may run wider than the object.
    if (!wrap)
        return paragraphs;
    QStringList lines;
    const QFontMetricsF &metrics = Metrics(font);
    for (const QString &paragraph : paragraphs)
        WrapParagraph(metrics, paragraph, width / MmPerDot, lines);
    return lines;
}

}  // namespace TextMeasure
