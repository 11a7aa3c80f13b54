#pragma once

#include <QPixmap>

// The program's own pictures, drawn rather than shipped as files.
namespace Artwork {
QPixmap Splash(const QSize &size);
QPixmap Background(const QSize &size);
}
