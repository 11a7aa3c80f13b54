// print_to_queue TEMPLATE QUEUE: prepares the template over the receipt fixture and prints
// it as the preview's "Cetak" does, on the named printer queue.
//
// The CUPS printing test runs this with CUPS_SERVER naming its own scheduler: libcups
// settles on a server the first time a process asks, so the test program itself, which
// has printed before, cannot be pointed at another one.

#include "ReportFixtures.h"
#include "ReportPreview.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: print_to_queue TEMPLATE QUEUE\n");
        return 2;
    }
    try {
        TestWorld world;
        TDMReport reports;
        Fixture::ReceiptAndStudents(world);
        ReportPreview preview(reports.Prepare(QString::fromLocal8Bit(argv[1])));
        preview.PrintTo(QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
