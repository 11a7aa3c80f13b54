#pragma once

#include <QByteArray>
#include <QImage>

// Pictures (logos, photographs) are stored in the database as JPEG bytes.
namespace Pictures {
bool IsJpeg(const QByteArray &bytes);
QByteArray ToJpeg(const QImage &image);
}
