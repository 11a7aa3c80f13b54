#pragma once

#include <QObject>

class TestMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // printer test
    void testPrintWindowShowsItsAdvice();
    void testPrintShowsTheSamplePageEachTime();
    void testPrintSwallowsAFaultyTemplate();
    void testPrintOpensFromTheMenuTag();
};
