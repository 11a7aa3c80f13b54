/*
 * Installs a report viewer into QtDialogs that opens each prepared report in a modal preview over
 * the active window.
 */
#include "ReportServices.h"

#include "Dialogs.h"
#include "engine/ReportPreview.h"

#include <QApplication>

void InstallReportServices()
{
    QtDialogs::SetReportViewer([](const PreparedReport &report) {
        ReportPreview preview(report, QApplication::activeWindow());
        preview.exec();
    });
}
