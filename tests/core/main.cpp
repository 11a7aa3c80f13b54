#include "TestCore.h"

#include <QtTest>

QTEST_MAIN(TestCore)
