/*
 * Builds picture data for tests. Picture makes a plain 24×24 image, and Encoded serialises an
 * image into memory in a named format. JpegOfSize pads an encoded JPEG to an exact byte count, and
 * WriteFile stores bytes in the test world's folder, aborting the run if the write fails.
 */
#include "PictureFiles.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QFile>

QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Picture(const QColor &colour)
{
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A comment segment after the start marker fills the JPEG up.
QByteArray JpegOfSize(int size)
{
    const QByteArray jpeg = Encoded(Picture(Qt::darkGreen), "JPG");
    // Four bytes go to the FF FE marker and the length field; a 700-byte JPEG and size 1000 give
    // payload 296.
    const int payload = size - jpeg.size() - 4;
    QByteArray comment("\xFF\xFE", 2);
    // The big-endian segment length counts its own two bytes, so payload + 2 must fit in 16 bits.
    comment.append(char((payload + 2) >> 8)).append(char((payload + 2) & 0xFF));
    comment.append(QByteArray(payload, 'x'));
    return jpeg.left(2) + comment + jpeg.mid(2);
}

QString WriteFile(const TestWorld &world, const QString &name, const QByteArray &bytes)
{
    const QString path = world.FolderPath() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
