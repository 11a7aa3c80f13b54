/*
 * Tests the printer-test window. They check its header, its disabled group box, its read-only
 * advice memo and its button captions. They check that each click of its print button yields one
 * single-page report with the same text each time. They check that a template which fails to parse
 * produces neither a preview nor a message. They also check that tag 51 in the window registry
 * builds this window. The report tests create a TestWorld and a TDMReport before the window; the
 * world's dialog hooks count and capture what the window shows.
 */
#include "TestMaintenance.h"

#include "HeaderPanel.h"
#include "MaintenanceWindows.h"
#include "TestSupport.h"
#include "UDMReport.h"
#include "UTestPrint.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

void TestMaintenance::testPrintWindowShowsItsAdvice()
{
    TFrmTestPrint window;
    const HeaderPanel *header = window.findChild<HeaderPanel *>();
    QVERIFY(header);
    QCOMPARE(header->Title(), QStringLiteral("Test Printer"));
    QCOMPARE(header->Subtitle(), QStringLiteral("Form ini digunakan untuk test printer dan ukuran kertas "));
    QVERIFY(!window.findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->isEnabled());
    const QTextEdit *memo = window.findChild<QTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(memo->isReadOnly());
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // Eleven entries: splitting on '\n' leaves an empty last entry when the text ends in a
    // newline, which the final comparison checks.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(0), QStringLiteral("TEST PRINT DIGUNAKAN UNTUK MENGUJI UKURAN "));
    QCOMPARE(lines.at(3), QString());
    QCOMPARE(lines.at(4), QString());
    QCOMPARE(lines.at(5), QStringLiteral("PRINTER YANG KAMI GUNAKAN  ADALAH PRINTER LX-300 "));
    QCOMPARE(lines.at(9), QStringLiteral("LEBAR 21cm X 14cm"));
    QCOMPARE(lines.at(10), QString());
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("BtnSimpan"))->text(), QStringLiteral("Tes Printer"));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Button1"))->text(), QStringLiteral("Tutup"));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window was shown first so that the click on Tutup can be seen to hide it.
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void TestMaintenance::testPrintShowsTheSamplePageEachTime()
{
    TestWorld world;
    TDMReport reports;
    QStringList dumps;
    // Each report the window previews reaches this hook during the click; its checks run there,
    // and its text dump is kept so the two prints can be compared.
    world.dialogs.onReport = [&](const PreparedReport &report) {
        QCOMPARE(report.name, QStringLiteral("TesPrint"));
        QCOMPARE(report.PageCount(), 1);
        // 210 by 140 matches the 21cm X 14cm paper named in the advice memo.
        QCOMPARE(report.pages.first().size, QSizeF(210, 140));
        dumps.append(report.TextDump());
    };
    TFrmTestPrint window;
    QTest::mouseClick(window.BtnSimpan, Qt::LeftButton);
    QTest::mouseClick(window.BtnSimpan, Qt::LeftButton);
    QCOMPARE(world.dialogs.reportsShown, 2);
    QCOMPARE(dumps.size(), 2);
    // Both clicks must render identical text, so nothing from the first print may carry into the
    // second.
    QCOMPARE(dumps.at(1), dumps.at(0));
    for (const QString &text : {QStringLiteral("No Kwitansi : "), QStringLiteral("        JUMLAH"),
                                QStringLiteral("Catatan : "), QStringLiteral("Jenis Pembayaran"),
                                QStringLiteral("Tunai / Bank"), QStringLiteral("Billing | Bayar | Bantuan")})
        QVERIFY2(dumps.first().contains(text), qPrintable(text));
    // No message box may appear alongside the preview.
    QVERIFY(world.dialogs.shown.isEmpty());
}

void TestMaintenance::testPrintSwallowsAFaultyTemplate()
{
    TestWorld world;
    TDMReport reports;
    QFile broken(QDir(world.TemplateFolder()).filePath(QStringLiteral("TesPrint.xml")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The expression [1 +] is incomplete, so the template stored under the report name TesPrint is
    // faulty.
    broken.write("<report><band kind=\"reportTitle\"><text>[1 +]</text></band></report>");
    broken.close();
    TFrmTestPrint window;
    QTest::mouseClick(window.BtnSimpan, Qt::LeftButton);
    // The fault is swallowed: no preview is counted and no message is shown.
    QCOMPARE(world.dialogs.reportsShown, 0);
    QVERIFY(world.dialogs.shown.isEmpty());
}

void TestMaintenance::testPrintOpensFromTheMenuTag()
{
    RegisterMaintenanceWindows();
    QVERIFY(HasWindow(51));
    // unique_ptr owns the created dialog and deletes it when the test ends.
    std::unique_ptr<QDialog> window(CreateWindow(51, nullptr));
    QVERIFY(qobject_cast<TFrmTestPrint *>(window.get()));
}
