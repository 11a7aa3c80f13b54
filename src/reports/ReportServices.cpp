#include "ReportServices.h"

void InstallReportServices()
{
}
