#pragma once

#include <QObject>

// The report data module: the report templates and the data sets they read.
// It exists before the data module, as the program's start-up requires.
class TDMReport : public QObject
{
    Q_OBJECT

public:
    explicit TDMReport(QObject *parent = nullptr);
};

extern TDMReport *DMReport;
