#pragma once

#include "PageModel.h"

// Writing a prepared report out. Each throws ReportError when the file cannot be written.

// Every page as a vector PDF page of the report's paper size.
void ExportPdf(const PreparedReport &report, const QString &path);

// The report as a table on one worksheet named after it: the report title, the column heads
// once, then a row per record with each text of the data band in its own column; group heads,
// group totals (under their columns) and the summary are rows of their own; page headers and
// footers are left out. A text that shows one number is a numeric cell with thousands grouping,
// so that the office can sort and add up columns.
void ExportXlsx(const PreparedReport &report, const QString &path);

// The page layout that fits the report's paper, for printers and page setup: a standard
// paper in its orientation, any other paper as wide and as long as the page.
class QPageLayout;
QPageLayout PageLayoutOf(const PreparedReport &report);
