/*
 * Turns a chosen picture file into the JPEG bytes that the database stores, and shows stored bytes
 * in a framed label. ChooseFile checks the file's size before reading it, decodes it to prove it
 * is a picture, and re-encodes it only when it is not already JPEG.
 */
#include "Pictures.h"

#include "Dialogs.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {
const QString PictureFilter =
    QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Gambar PNG (*.png)");
}

bool Pictures::IsJpeg(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // The reader detects the format from the bytes' content, not from a file name.
    return QImageReader(&buffer).format() == "jpeg";
}

// JPEG has no transparency: what is see-through in a logo or photo is laid on white
// paper first, or it would turn black on every letterhead.
QByteArray Pictures::ToJpeg(const QImage &image)
{
    // RGB32 has no alpha, so anything transparent takes the white fill underneath.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved at quality 90.
    flat.save(&buffer, "JPG", 90);
    return bytes;
}

qint64 Pictures::GetFileSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

std::optional<QByteArray> Pictures::ChooseFile(const QString &title)
{
    const QString path = dialogs().OpenFile(title, QString(), PictureFilter);
    if (path.isEmpty())
        return std::nullopt;
    // A file that cannot be opened gives -1 and passes this check. Its read then yields no bytes,
    // decoding fails, and the "not a picture" message follows.
    if (GetFileSize(path) > FileSizeLimit) {
        dialogs().Error(QStringLiteral("Ukuran Terlalu Foto terlalu Besar, maksimal 43kb"));
        return std::nullopt;
    }
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QImage image;
    if (!image.loadFromData(bytes)) {
        dialogs().Message(QStringLiteral("File yang dipilih bukan gambar atau tidak bisa dibaca."));
        return std::nullopt;
    }
    // JPEG bytes are kept exactly as read, which avoids a second lossy encoding.
    return IsJpeg(bytes) ? bytes : ToJpeg(image);
}

PictureBox::PictureBox(const QString &name, const QSize &size)
{
    setObjectName(name);
    setFixedSize(size);
    setScaledContents(true);
    setFrameShape(QFrame::StyledPanel);
}

void PictureBox::ShowJpeg(const QByteArray &jpeg)
{
    QPixmap picture;
    // Empty bytes leave a null pixmap, which clears whatever picture was shown before.
    if (!jpeg.isEmpty())
        picture.loadFromData(jpeg, "JPG");
    setPixmap(picture);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    // The frame and the pixmap are drawn here rather than by QLabel's own painting, so a disabled
    // box around it does not dim the picture.
    QPainter painter(this);
    drawFrame(&painter);
    const QPixmap shown = pixmap();
    if (!shown.isNull())
        painter.drawPixmap(contentsRect(), shown);
}
