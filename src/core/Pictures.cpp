#include "Pictures.h"

#include <QBuffer>
#include <QImageReader>

bool Pictures::IsJpeg(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).format() == "jpeg";
}

QByteArray Pictures::ToJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}
