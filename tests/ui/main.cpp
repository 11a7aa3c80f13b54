/*
 * Starts a Qt application and runs every TestUi test slot.
 */
#include "TestUi.h"

#include <QtTest>

QTEST_MAIN(TestUi)
