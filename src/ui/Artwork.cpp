/*
 * Paints the program's pictures in code. One private routine draws the emblem in a 100-unit square
 * scaled to any box. Title paints a gradient with the emblem and the program's texts. Splash draws
 * a loading line onto a fresh Title. Background and Emblem draw on transparent pixmaps.
 */
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString ProgramTitle = QStringLiteral("Aplikasi Pembayaran Sekolah");
const QString ProgramName = QStringLiteral("Dorvana");

// A stylised school building with a coin, in the given square.
void DrawEmblem(QPainter &p, const QRectF &box, const QColor &ink)
{
    p.save();
    p.translate(box.topLeft());
    // The scale comes from the box's width alone, so the emblem is always square. For example, a
    // 150-pixel box gives a scale of 1.5.
    const qreal s = box.width() / 100.0;
    p.scale(s, s);
    p.setPen(QPen(ink, 3));
    p.setBrush(Qt::NoBrush);
    QPainterPath roof;
    roof.moveTo(10, 40);
    roof.lineTo(50, 12);
    roof.lineTo(90, 40);
    roof.closeSubpath();
    p.drawPath(roof);
    p.drawRect(QRectF(18, 40, 64, 44));
    // x takes the values 26, 40, 54 and 68, so four column lines are drawn at x 28, 42, 56 and 70,
    // inside the 18–82 wall.
    for (int x = 26; x <= 70; x += 14)
        p.drawLine(QPointF(x + 2, 48), QPointF(x + 2, 78));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.setPen(QPen(QColor(0x9c, 0x6b, 0x00), 2));
    p.drawEllipse(QPointF(80, 80), 16, 16);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(64, 64, 32, 32), Qt::AlignCenter, QStringLiteral("Rp"));
    // Undoes the translate, scale, pen, brush and font, so the caller's painter is left as it was.
    p.restore();
}

}  // namespace

QPixmap Artwork::Splash(const QSize &size)
{
    // Starts from a new Title picture, then adds the loading text at y 215, below the subtitle at
    // y 168.
    QPixmap pixmap = Title(size);
    QPainter p(&pixmap);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(QPointF(30, 215), QStringLiteral("Memuat program ..."));
    return pixmap;
}

QPixmap Artwork::Title(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(0x12, 0x3a, 0x63));
    sky.setColorAt(1, QColor(0x3f, 0x7c, 0xbf));
    p.fillRect(pixmap.rect(), sky);
    // The emblem is placed 190 pixels in from the right edge and is 150 pixels wide. For a
    // 600-pixel width it spans x 410 to 560.
    DrawEmblem(p, QRectF(size.width() - 190, 40, 150, 150), QColor(255, 255, 255, 220));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(22);
    p.setFont(f);
    p.drawText(QPointF(30, 80), ProgramTitle);
    f.setPixelSize(52);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QPointF(28, 140), ProgramName);
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QPointF(32, 168), QStringLiteral("versi 6.1  -  keuangan sekolah yang rapi dan tepat"));
    return pixmap;
}

QPixmap Artwork::Background(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The emblem's side is 55% of the height, centred across the width. For a height of 200 it is
    // 110 pixels at y 10, and the texts start at y 130.
    const qreal emblem = size.height() * 0.55;
    DrawEmblem(p, QRectF((size.width() - emblem) / 2, 10, emblem, emblem), QColor(0x1f, 0x4e, 0x79));
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    QFont f(QStringLiteral("DejaVu Sans"));
    // Integer division sets the font size. For a height of 200 it is 200/14 = 14, and never less
    // than 12.
    f.setPixelSize(qMax(12, size.height() / 14));
    p.setFont(f);
    const qreal y = 20 + emblem;
    p.drawText(QRectF(0, y, size.width(), size.height() / 8.0), Qt::AlignCenter, ProgramTitle);
    f.setPixelSize(qMax(16, size.height() / 7));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, y + size.height() / 9.0, size.width(), size.height() / 5.0), Qt::AlignCenter, ProgramName);
    return pixmap;
}

QPixmap Artwork::Emblem(int size, const QColor &ink)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawEmblem(p, QRectF(0, 0, size, size), ink);
    return pixmap;
}
