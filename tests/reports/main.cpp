/*
 * Builds the application and runs every TestReports slot through QtTest.
 */
#include "TestReports.h"

#include <QtTest>

QTEST_MAIN(TestReports)
