#pragma once

class QColor;

// Fields in view mode are disabled, and the default style greys their text until
// it is hard to read. The program keeps disabled texts at a contrast of at least
// 4.5:1 to their background, as office screens and tired eyes need; disabled
// buttons stay grey, so that what cannot be pressed still looks so.
namespace Legibility {

void UseLegibleDisabledText();

// The contrast ratio of two colours (1 to 21), as the accessibility guidelines define it.
double ContrastRatio(const QColor &a, const QColor &b);

}
