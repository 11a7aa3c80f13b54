/*
 * Supplies main for the TestMasterData suite: QTEST_MAIN creates the application object and runs
 * the test slots.
 */
#include "TestMasterData.h"

#include <QtTest>

QTEST_MAIN(TestMasterData)
