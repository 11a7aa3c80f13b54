#include "UDMReport.h"

TDMReport *DMReport = nullptr;

TDMReport::TDMReport(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMReport"));
    DMReport = this;
}
