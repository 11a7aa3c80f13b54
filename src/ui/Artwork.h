#pragma once

#include <QPixmap>

// The program's own pictures, drawn rather than shipped as files.
namespace Artwork {
// The program's title picture, and the same with "Memuat program ..." for the splash.
QPixmap Title(const QSize &size);
QPixmap Splash(const QSize &size);
QPixmap Background(const QSize &size);
// The emblem alone (a school building with a coin), in the given ink, on a transparent square.
QPixmap Emblem(int size, const QColor &ink);
}
