/*
 * Entry point running every TestMaintenance slot through QTEST_MAIN.
 */
#include "TestMaintenance.h"

#include <QtTest>

QTEST_MAIN(TestMaintenance)
