#include "TestPayments.h"

#include <QApplication>
#include <QtTest>

// Started with OtherDeskArgument, the executable is a desk of a test instead.
int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], OtherDeskArgument) == 0)
        return RunOtherDesk(argc, argv);
    QApplication app(argc, argv);
    TestPayments tests;
    return QTest::qExec(&tests, argc, argv);
}
