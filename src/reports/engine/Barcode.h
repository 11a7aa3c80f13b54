#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

// The bars of a Code 39 symbol of code, filling a box of the given size (mm).
// Throws ReportError when the code holds characters Code 39 cannot carry.
QVector<QRectF> Code39Bars(const QString &code, const QSizeF &box);
