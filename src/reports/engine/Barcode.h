#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

// The narrowest bar a reader at 300 dpi still sees (mm).
constexpr double NarrowestBar = 0.25;

// The bars of a Code 39 symbol of code, filling a box of the given size (mm), made
// wider where the box would draw the narrowest bar thinner than NarrowestBar.
// Throws ReportError when the code holds characters Code 39 cannot carry.
QVector<QRectF> Code39Bars(const QString &code, const QSizeF &box);
