/*
 * Gives disabled text one fixed colour for the whole application, and computes the contrast ratio
 * of two colours from their relative luminance.
 */
#include "Legibility.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <cmath>

namespace {

double Channel(double value)
{
    // Turns a gamma-encoded channel (0 to 1) into linear light. The straight segment covers values
    // up to 0.03928, and the power curve covers the rest.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &colour)
{
    return 0.2126 * Channel(colour.redF()) + 0.7152 * Channel(colour.greenF()) + 0.0722 * Channel(colour.blueF());
}

const QColor DisabledText(0x4a, 0x4a, 0x4a);

}  // namespace

void Legibility::UseLegibleDisabledText()
{
    QPalette palette = QApplication::palette();
    // Only Text and WindowText are changed in the Disabled group, so disabled buttons keep the
    // style's grey ButtonText.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, DisabledText);
    QApplication::setPalette(palette);
}

double Legibility::ContrastRatio(const QColor &a, const QColor &b)
{
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21. Equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}
