#pragma once

// Hands the report preview to the program's dialogs, so that windows can show reports.
void InstallReportServices();
