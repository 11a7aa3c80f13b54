#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

class TestWorld;

// Picture files that a test lets the user choose.
QByteArray Encoded(const QImage &image, const char *format);
// A small picture of one colour.
QImage Picture(const QColor &colour);
// A valid JPEG of exactly the given size.
QByteArray JpegOfSize(int size);
// Writes the bytes to a file of that name in the world's folder; its path.
QString WriteFile(const TestWorld &world, const QString &name, const QByteArray &bytes);
