#pragma once

#include "PageModel.h"
#include "ReportTemplate.h"

#include <QVector>

class DataSet;

// A data set as a template names it ("DBPembayaran") and the rows behind it.
struct ReportSource
{
    QString name;
    const DataSet *dataSet = nullptr;
};

// Fills the template from the data sets and lays it out into pages.
//
// Bands print in this order: report title (first page), page header (every page),
// data header (once, before the first row), group headers from outer to inner,
// the data band once per row of its data set, group footers from inner to outer
// (the first group footer of the template closes the innermost group), summary,
// and the page footer at the bottom of every page. A data set that no data band
// runs through shows its current record.
//
// Throws ReportError when an expression is malformed, names a field or data set
// that does not exist, or cannot be computed.
PreparedReport PrepareReport(const ReportTemplate &report, const QVector<ReportSource> &sources);
