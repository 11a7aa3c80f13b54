#include "Pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

bool Pictures::IsJpeg(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).format() == "jpeg";
}

// JPEG has no transparency: what is see-through in a logo or photo is laid on white
// paper first, or it would turn black on every letterhead.
QByteArray Pictures::ToJpeg(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "JPG", 90);
    return bytes;
}
