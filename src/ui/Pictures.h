#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>

#include <optional>

// Pictures (logos, photographs) are stored in the database as JPEG bytes.
namespace Pictures {
bool IsJpeg(const QByteArray &bytes);
QByteArray ToJpeg(const QImage &image);

// The most bytes a chosen logo or photograph may have; the windows call it 43kb.
constexpr qint64 FileSizeLimit = 45000;
// The size of a file in bytes; -1 when it cannot be opened.
qint64 GetFileSize(const QString &path);
// Asks for a picture file and gives the bytes to store: a JPEG file as it is, any
// other picture in JPEG form. A file over FileSizeLimit is refused in an error
// box, a file that is no picture in a message; those, and a cancel, give nothing.
std::optional<QByteArray> ChooseFile(const QString &title);
}

// A picture in a frame, stretched to fill it. It keeps its colours in view mode,
// when the entry box around it is disabled.
class PictureBox : public QLabel
{
public:
    PictureBox(const QString &name, const QSize &size);
    // Shows stored JPEG bytes; none, or bytes that do not decode, leave the frame empty.
    void ShowJpeg(const QByteArray &jpeg);

protected:
    void paintEvent(QPaintEvent *event) override;
};
