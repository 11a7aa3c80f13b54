/*
 * Opens each report window on a database with no rows, then clicks into its empty grid and checks
 * that the only dialog shown is the window's own message. The data rows pair each window with its
 * text, which differs by a trailing " !".
 */
#include "TestReports.h"

#include "Driver.h"
#include "TestSupport.h"
#include "UDMReport.h"
#include "ULapPembayaran.h"
#include "ULapTunggakan.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

void TestReports::aClickOnAnEmptyListSaysSo_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("text");
    QTest::newRow("payments") << "payments" << "Data Kosong !";
    QTest::newRow("arrears") << "arrears" << "Data Kosong";
}

// A table view with no row reports no click of its own.
void TestReports::aClickOnAnEmptyListSaysSo()
{
    QFETCH(QString, window);
    QFETCH(QString, text);
    TestWorld world;
    TDMReport reports;
    std::unique_ptr<QDialog> shown;
    if (window == QLatin1String("payments"))
        shown = std::make_unique<TFrmLapPembayaran>();
    else
        shown = std::make_unique<TFrmLapTunggakan>();
    ShowActive(shown.get());
    // Both windows name their grid GridPembayaran, so one lookup serves both rows.
    auto *grid = shown->findChild<QTableView *>(QStringLiteral("GridPembayaran"));
    QVERIFY(grid);
    QCOMPARE(grid->model()->rowCount(), 0);
    // Dialogs recorded while the window opened are cleared, so only the click's message is
    // compared.
    world.dialogs.Reset();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{QStringLiteral("message: ") + text});
}
