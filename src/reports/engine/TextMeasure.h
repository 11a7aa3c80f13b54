#pragma once

#include "ReportTemplate.h"

#include <QFont>
#include <QStringList>

// Text measured at one fixed resolution, never the screen's, so that a report
// breaks its lines and pages the same offscreen, on screen and on paper.
namespace TextMeasure {

QFont FontOf(const ReportFont &font);
// Millimetres.
double LineHeight(const ReportFont &font);
double Width(const ReportFont &font, const QString &text);
// The lines of the text within width: explicit line breaks first, then words;
// a word longer than the width is cut between letters. Without wrapping, only
// explicit line breaks divide the text.
QStringList Lines(const ReportFont &font, const QString &text, double width, bool wrap);

}  // namespace TextMeasure
