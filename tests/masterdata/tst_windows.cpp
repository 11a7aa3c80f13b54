/*
 * Checks that registering the master data windows makes each tag number create a dialog of the
 * expected class. The data function pairs each tag with a class name, and the test creates the
 * dialog through CreateWindow.
 */
#include "TestMasterData.h"

#include "MasterDataWindows.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QtTest>

#include <memory>

void TestMasterData::windowsAreRegisteredByTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("window");
    QTest::newRow("Identitas") << 31 << "TFrmIdentitas";
    QTest::newRow("Tahun Ajaran") << 41 << "TFrmPeriode";
    QTest::newRow("Data Kelas") << 42 << "TFrmKelas";
    QTest::newRow("Input Data Siswa") << 43 << "TFrmSiswa";
    QTest::newRow("Data Bank") << 52 << "TFrmBank";
    QTest::newRow("Jenis Pembayaran") << 53 << "TFrmJenisPembayaran";
}

void TestMasterData::windowsAreRegisteredByTag()
{
    QFETCH(int, tag);
    QFETCH(QString, window);
    TestWorld world;
    // Registration runs again in every row before the lookup, so each row finds its tag without
    // relying on an earlier row.
    RegisterMasterDataWindows();
    const std::unique_ptr<QDialog> dialog(CreateWindow(tag, nullptr));
    QVERIFY(dialog);
    // The runtime class name from the meta-object is compared, so a tag mapped to the wrong dialog
    // fails even when a dialog is created.
    QCOMPARE(QString::fromLatin1(dialog->metaObject()->className()), window);
}
