/*
 * Tests the billing window TFrmBilling against a fresh TestWorld database, driving its widgets by
 * name through Driver and checking what it writes and shows. After each run the tests compare the
 * dialogs listed by ShownWithKinds, the bill rows read back by BillRows, and the window's progress
 * bar, buttons and pick lists. The helpers at the top build the exact dialog texts expected, so a
 * wording change in the window must be mirrored there. MakeClasses seeds the four-student school
 * that most tests share. RunOtherDesk is the second desk's side of the two-desk test: it opens its
 * own window on the same database and processes once the first desk lets it go.
 */
#include "TestBilling.h"

#include "BillChoices.h"
#include "BillingWindows.h"
#include "Driver.h"
#include "OtherDesk.h"
#include "ModalDriver.h"
#include "TestSupport.h"
#include "UBilling.h"
#include "ULihatBilling.h"
#include "U_ApEdit.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// The question before a run, with the amount and the number of students it bills.
QString Ask(const QString &amount, int students)
{
    // Expected texts begin with the dialog kind ("confirm: ", "message: ") because they are
    // compared against ShownWithKinds. The amount arrives already formatted: a typed 150000 is
    // expected here as "150.000".
    return QStringLiteral("confirm: Apakah Anda Yakin Memproses?\n\nBesar Pembayaran: Rp %1\nJumlah Siswa: %2")
        .arg(amount)
        .arg(students);
}

QString Refused(MoneyProblem problem)
{
    // Takes the wording from MoneyProblemText with the field label "Besar Pembayaran", so these
    // rows follow whatever text that function gives each MoneyProblem instead of copying it.
    return QStringLiteral("message: ") + MoneyProblemText(problem, QStringLiteral("Besar Pembayaran"));
}
// One message covers every missing or zero input in billingRefusesIncompleteOrders; only an
// installment count of 0 or a fraction gets BadCount instead.
const QString Incomplete = QStringLiteral("message: Lengkapi Data Terlebih Dahulu");
const QString BadCount = QStringLiteral(
    "message: Lama Angsuran harus berupa bilangan bulat, paling sedikit 1 (misalnya 3 untuk tiga kali angsuran).");

// written counts students newly billed by the run and existing counts those skipped as already
// billed. For example, repeating a run over the same two students expects Done(0, 2).
QString Done(int written, int existing)
{
    return QStringLiteral("message: Proses Billing Selesai !\n\nBilling baru dibuat: %1 siswa\n"
                          "Billing sudah ada, tidak dibuat lagi: %2 siswa")
        .arg(written)
        .arg(existing);
}

// Types an amount key by key, as the cashier does.
void TypeAmount(TFrmBilling &window, const QString &digits)
{
    // Clearing first makes keyClicks start from an empty field. The field regroups the digits as
    // they arrive, so typing 150000 reads back as "150.000".
    window.EBesarPembayaran->clear();
    QTest::keyClicks(window.EBesarPembayaran, digits);
}

// A placement with flagKelas false counts as picked. The count is 0 when the window opens or
// closes and rises to the number of students moved across.
int PickCount(TestWorld &world)
{
    return world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblmutasi WHERE flagKelas = ?"), {false}).toInt();
}

// Adi, Budi and Citra in VII-A, Dewi in VII-B, all placed this year.
School MakeClasses(TestWorld &world)
{
    // All four students are placed in school.ganjil, the year MakeSchool makes active, so the
    // window lists them without further setup.
    const School school = MakeSchool(world);
    AddStudentIn(world, QStringLiteral("1001"), QStringLiteral("Adi"), school.viiA, school.ganjil);
    AddStudentIn(world, QStringLiteral("1002"), QStringLiteral("Budi"), school.viiA, school.ganjil);
    AddStudentIn(world, QStringLiteral("1003"), QStringLiteral("Citra"), school.viiA, school.ganjil);
    AddStudentIn(world, QStringLiteral("1004"), QStringLiteral("Dewi"), school.viiB, school.ganjil);
    return school;
}

}  // namespace

// RegisterBillingWindows must run before CreateWindow, otherwise tag 54 has nothing mapped to it;
// the cast proves the tag yields a TFrmBilling.
void TestBilling::windowIsRegisteredByTag()
{
    TestWorld world;
    RegisterBillingWindows();
    std::unique_ptr<QDialog> window(CreateWindow(54, nullptr));
    QVERIFY(qobject_cast<TFrmBilling *>(window.get()));
}

// In every row btnleft is clicked twice, so only Adi and Budi are billed. The count column of an
// expected bill is "-" unless the kind is ANGSURAN: the monthly row leaves "5" in the count field
// and still expects "-". tail is the common end of each expected row.
void TestBilling::billingRunsEachKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("bills");

    const QString tail = QStringLiteral(" BELUM LUNAS 2026-12-12 2026/2027");
    QTest::newRow("monthly; a count left in the hidden field is ignored")
        << "BULANAN"
        << "DANA SPP"
        << "5" << QStringList{"1001 JULI JULI-DANA SPP 150000 -" + tail, "1002 JULI JULI-DANA SPP 150000 -" + tail};
    QTest::newRow("occasional") << "INSIDENTIL"
                                << "SERAGAM"
                                << ""
                                << QStringList{"1001 SERAGAM SERAGAM 150000 -" + tail,
                                               "1002 SERAGAM SERAGAM 150000 -" + tail};
    QTest::newRow("installments") << "ANGSURAN"
                                  << "GEDUNG"
                                  << "3"
                                  << QStringList{"1001 GEDUNG GEDUNG 150000 3" + tail,
                                                 "1002 GEDUNG GEDUNG 150000 3" + tail};
}

void TestBilling::billingRunsEachKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, item);
    QFETCH(QString, count);
    QFETCH(QStringList, bills);

    TestWorld world;
    MakeClasses(world);
    TFrmBilling window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // The year field shows the active year and grData holds VII-A only, since Dewi is in VII-B.
    QCOMPARE(window.Choices->etahunajaran->text(), QStringLiteral("2026/2027"));
    QCOMPARE(Listed(&window, "grData"), (QStringList{"Adi", "Budi", "Citra"}));
    QVERIFY(!DM->AselectLeft.FieldNames().contains(QStringLiteral("Foto"), Qt::CaseInsensitive));

    // The first btnleft moves Adi and the second moves Budi, leaving Citra unpicked.
    ui.Run({"CBJenis=" + kind, "CBRincian=" + item, "CBBulan=JULI", "ELamaAngsuran=" + count, "btnleft", "btnleft"});
    TypeAmount(window, QStringLiteral("150000"));
    QCOMPARE(window.EBesarPembayaran->text(), QStringLiteral("150.000"));
    QList<int> progress;
    // The progress signal is connected before the click so every value is caught. {0, 1, 2} means
    // a reset to 0 and one step per billed student.
    connect(window.pbProses, &QProgressBar::valueChanged, [&progress](int value) { progress.append(value); });
    ui.Click(QStringLiteral("BtnProses"));
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{Ask("150.000", 2), Done(2, 0)}));
    QCOMPARE(BillRows(world), bills);
    QCOMPARE(progress, (QList<int>{0, 1, 2}));
    // After the run the bar is hidden again, the button is re-enabled and the picks stay in
    // DBGrid1, so the same students can be run again.
    QVERIFY(window.pbProses->isHidden());
    QVERIFY(window.BtnProses->isEnabled());
    QCOMPARE(Listed(&window, "DBGrid1"), (QStringList{"Adi", "Budi"}));

    // Again, whatever amount or count is typed: nobody is billed twice.
    world.dialogs.shown.clear();
    // A new amount and count change nothing already billed: both students count as existing and
    // the rows stay exactly as they were.
    TypeAmount(window, QStringLiteral("200000"));
    ui.Run({"ELamaAngsuran=4", "BtnProses"});
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{Ask("200.000", 2), Done(0, 2)}));
    QCOMPARE(BillRows(world), bills);

    // A different month is a different bill, so AGUSTUS bills both students again at the amount
    // now typed. The expected list places each student's AGUSTUS row before the JULI row.
    if (kind == QLatin1String("BULANAN")) {
        world.dialogs.shown.clear();
        ui.Run({"CBBulan=AGUSTUS", "BtnProses"});
        QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{Ask("200.000", 2), Done(2, 0)}));
        const QString august = QStringLiteral(" AGUSTUS AGUSTUS-DANA SPP 200000 - BELUM LUNAS 2026-12-12 2026/2027");
        QCOMPARE(BillRows(world), (QStringList{"1001" + august, bills.at(0), "1002" + august, bills.at(1)}));
    }
}

// The active year is 2027/2028. Eka was not promoted, so her active placement is
// last year's; Fajar moved from VII-A to VII-B within this year, billed in VII-A.
void TestBilling::billingCountsAStudentOncePerYearWhateverThePlacement()
{
    TestWorld world;
    // Passing true to AddYear makes 2027/2028 GANJIL the active term; GENAP is a later term of the
    // same year.
    const QString lastYear = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"));
    const QString ganjil = world.AddYear(QStringLiteral("2027/2028"), QStringLiteral("GANJIL"), true);
    const QString genap = world.AddYear(QStringLiteral("2027/2028"), QStringLiteral("GENAP"));
    const QString viiA = world.AddClass(QStringLiteral("VII-A"), 7);
    const QString viiB = world.AddClass(QStringLiteral("VII-B"), 7);
    const QString spp = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    // Eka's only placement belongs to the earlier year, and her JULI bill there is for 2026/2027.
    // That bill must not stop her being billed for 2027/2028.
    const QString eka = AddStudentIn(world, QStringLiteral("2001"), QStringLiteral("Eka"), viiA, lastYear);
    AddBillRow(world, {spp, eka, "JULI", "JULI-SPP", "2026/2027"});
    // Fajar is billed on his first placement, which is then made inactive, and he is given a new
    // VII-B placement in GENAP.
    const QString fajarBefore = AddStudentIn(world, QStringLiteral("2002"), QStringLiteral("Fajar"), viiA, ganjil);
    AddBillRow(world, {spp, fajarBefore, "JULI", "JULI-SPP", "2027/2028"});
    world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"), {false, fajarBefore});
    world.AddPlacement(QStringLiteral("2002"), viiB, genap);

    TFrmBilling window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // The first class listed shows Eka alone, because Fajar's VII-A placement is no longer active.
    ui.Run({"CBBulan=JULI", "btnleftall"});
    TypeAmount(window, QStringLiteral("100000"));
    // The first process bills Eka (Done(1, 0)) and the second finds her billed. Fajar, picked from
    // VII-B, is found already billed through his earlier VII-A placement in the same year, so all
    // three runs leave exactly three rows.
    ui.Run({"BtnProses", "BtnProses", "btnrightall", "Cbkelas=VII-B", "btnleftall", "BtnProses"});
    const QString ask = Ask("100.000", 1);
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{ask, Done(1, 0), ask, Done(0, 1), ask, Done(0, 1)}));
    QCOMPARE(BillRows(world), (QStringList{"2001 JULI JULI-SPP 150000 - BELUM LUNAS 2026-07-13 2026/2027",
                                           "2001 JULI JULI-SPP 100000 - BELUM LUNAS 2026-12-12 2027/2028",
                                           "2002 JULI JULI-SPP 150000 - BELUM LUNAS 2026-07-13 2027/2028"}));
}

// before runs SQL ahead of opening the window, steps run after the shared picks, meanwhile runs
// SQL after the window has loaded, and shown is the full list of dialogs expected.
void TestBilling::billingRefusesIncompleteOrders_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("a kind without items leaves no item")
        << "DELETE FROM tblJenisPembayaran WHERE JenisPembayaran = 'ANGSURAN'"
        << QStringList{"CBJenis=ANGSURAN", "ELamaAngsuran=3"} << "" << QStringList{Incomplete};
    QTest::newRow("the item was moved to another kind")
        << "" << QStringList()
        << "UPDATE tblJenisPembayaran SET JenisPembayaran = 'INSIDENTIL' WHERE itemPembayaran = 'SPP'"
        << QStringList{Incomplete};
    QTest::newRow("no active year") << "" << QStringList() << "UPDATE tbltahunajaran SET Aktif = false"
                                    << QStringList{Incomplete};
    // An empty amount and an amount of 0 count as incomplete, while malformed amounts get the
    // MoneyProblem refusal.
    QTest::newRow("no amount") << "" << QStringList{"EBesarPembayaran="} << "" << QStringList{Incomplete};
    QTest::newRow("an amount of 0") << "" << QStringList{"EBesarPembayaran=0"} << "" << QStringList{Incomplete};
    QTest::newRow("no count") << "" << QStringList{"CBJenis=ANGSURAN"} << "" << QStringList{Incomplete};
    QTest::newRow("a count of 0") << "" << QStringList{"CBJenis=ANGSURAN", "ELamaAngsuran=0"} << ""
                                  << QStringList{BadCount};
    QTest::newRow("a count that is not whole")
        << "" << QStringList{"CBJenis=ANGSURAN", "ELamaAngsuran=1,5"} << "" << QStringList{BadCount};
    QTest::newRow("nobody picked") << "" << QStringList{"btnrightall"} << "" << QStringList{Incomplete};
    QTest::newRow("an amount with cents")
        << "" << QStringList{"EBesarPembayaran=1.500.000,50"} << "" << QStringList{Refused(MoneyProblem::Fraction)};
    QTest::newRow("an amount beyond the largest") << "" << QStringList{"EBesarPembayaran=1.000.000.000.000.000.000"}
                                                  << "" << QStringList{Refused(MoneyProblem::TooLarge)};
    QTest::newRow("letters in the amount")
        << "" << QStringList{"EBesarPembayaran=15O.000"} << "" << QStringList{Refused(MoneyProblem::NotANumber)};
    QTest::newRow("a negative amount") << "" << QStringList{"EBesarPembayaran=-150.000"} << ""
                                       << QStringList{Refused(MoneyProblem::Negative)};
    // btnleftall has picked Adi, Budi and Citra, so the question names 3 students; answering No
    // ends the run with nothing else shown.
    QTest::newRow("answered No") << "" << QStringList{"answer no"} << "" << QStringList{Ask("150.000", 3)};
}

void TestBilling::billingRefusesIncompleteOrders()
{
    QFETCH(QString, before);
    QFETCH(QStringList, steps);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, shown);

    TestWorld world;
    MakeClasses(world);
    // This SQL runs before the window is constructed, so the window loads its kinds and items from
    // the changed data.
    if (!before.isEmpty())
        world.Exec(before);
    TFrmBilling window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // These shared steps make an otherwise complete order; each row then breaks one part of it.
    // Every row must leave no bill at all.
    ui.Run({"CBRincian=SPP", "btnleftall", "EBesarPembayaran=150.000"});
    ui.Run(steps);
    // This change lands after the window has loaded its lists, so the refusal proves the check
    // re-reads the database when processing.
    if (!meanwhile.isEmpty())
        world.Exec(meanwhile);

    ui.Click(QStringLiteral("BtnProses"));
    QCOMPARE(ShownWithKinds(world.dialogs), shown);
    QCOMPARE(BillRows(world), QStringList());
}

// Zeros after the decimal comma are no cents: the run bills the whole amount, and
// the question names the amount and the students it is about to bill.
void TestBilling::billingReadsTheAmountWhole()
{
    TestWorld world;
    MakeClasses(world);
    TFrmBilling window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // A single btnleft picks only Adi, so the question names 1 student and the stored amount is
    // 1500000.
    ui.Run({"CBRincian=SPP", "CBBulan=JULI", "btnleft", "EBesarPembayaran=1.500.000,00", "BtnProses"});
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{Ask("1.500.000", 1), Done(1, 0)}));
    QCOMPARE(BillRows(world), QStringList{"1001 JULI JULI-SPP 1500000 - BELUM LUNAS 2026-12-12 2026/2027"});
}

void TestBilling::billingFailureLeavesNoBillOfTheRun()
{
    TestWorld world;
    const School school = MakeSchool(world);
    AddStudentIn(world, QStringLiteral("1001"), QStringLiteral("Adi"), school.viiA, school.ganjil);
    const QString budi =
        AddStudentIn(world, QStringLiteral("1002"), QStringLiteral("Budi"), school.viiA, school.ganjil);
    AddStudentIn(world, QStringLiteral("1003"), QStringLiteral("Citra"), school.viiA, school.ganjil);
    TFrmBilling window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    ui.Run({"CBRincian=SPP", "CBBulan=MARET", "EBesarPembayaran=150.000", "btnleftall"});
    // The injected fault fails only Budi's insert into tblbilling. No row may remain for Adi or
    // Citra either, which shows the whole run is undone rather than stopped partway.
    world.InjectFault(QStringLiteral("gagal_billing"), QStringLiteral("tblbilling"), QStringLiteral("INSERT"),
                      QStringLiteral("NEW.idMutasi = '%1'").arg(budi));

    ui.Click(QStringLiteral("BtnProses"));
    // Two dialogs are expected: the question first and then the error, whose text must name the
    // fault.
    QCOMPARE(world.dialogs.shown.size(), 2);
    QCOMPARE(world.dialogs.shown.at(1).kind, QStringLiteral("error"));
    const QString error = world.dialogs.shown.at(1).text;
    QVERIFY2(error.startsWith(QStringLiteral("Proses Billing dibatalkan seluruhnya; tidak ada billing yang dibuat"))
                 && error.contains(QStringLiteral("gagal_billing")),
             qPrintable(error));
    QCOMPARE(BillRows(world), QStringList());
    QVERIFY(window.pbProses->isHidden());
    QVERIFY(window.BtnProses->isEnabled());
    // Cbkelas stays disabled because the picks survive the failed run, so the run can be repeated
    // without picking again.
    QVERIFY(!window.Choices->Cbkelas->isEnabled());

    // Once the cause is gone, the same picks are billed whole.
    world.RemoveFault(QStringLiteral("gagal_billing"), QStringLiteral("tblbilling"));
    world.dialogs.shown.clear();
    ui.Click(QStringLiteral("BtnProses"));
    QCOMPARE(ShownWithKinds(world.dialogs), (QStringList{Ask("150.000", 3), Done(3, 0)}));
    QCOMPARE(BillRows(world).size(), 3);
}

void TestBilling::billingKindFieldsAndPicks()
{
    TestWorld world;
    MakeClasses(world);
    // A desk that went away while Citra was picked.
    world.Exec(QStringLiteral("UPDATE tblmutasi SET flagKelas = ? WHERE Noinduk = '1003'"), {false});
    TFrmBilling window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // Opening the window cleared the pick flag left on Citra and lists nobody as picked.
    QCOMPARE(PickCount(world), 0);
    QCOMPARE(Listed(&window, "DBGrid1"), QStringList());

    // For each kind: the items CBRincian must offer, and whether the month widgets and the count
    // widgets are visible.
    const struct
    {
        const char *kind;
        QStringList items;
        bool month;
        bool count;
    } kinds[] = {{"INSIDENTIL", {"SERAGAM"}, false, false},
                 {"ANGSURAN", {"GEDUNG"}, false, true},
                 {"BULANAN", {"DANA SPP", "SPP"}, true, false}};
    // MEI is set before the kinds are switched. After the switch to BULANAN the month reads
    // JANUARI, so changing the kind resets the month.
    ui.Set(QStringLiteral("CBBulan"), QStringLiteral("MEI"));
    for (const auto &k : kinds) {
        ui.Set(QStringLiteral("CBJenis"), QString::fromLatin1(k.kind));
        QStringList items;
        for (int i = 0; i < window.Choices->CBRincian->count(); ++i)
            items.append(window.Choices->CBRincian->itemText(i));
        QCOMPARE(items, k.items);
        QCOMPARE(window.Choices->LBulan->isVisible(), k.month);
        QCOMPARE(window.Choices->CBBulan->isVisible(), k.month);
        QCOMPARE(window.LLamaAngsuran->isVisible(), k.count);
        QCOMPARE(window.ELamaAngsuran->isVisible(), k.count);
    }
    QCOMPARE(window.Choices->CBBulan->currentText(), QStringLiteral("JANUARI"));

    // Cbkelas is disabled while anyone is picked and enabled again once the pick list is empty.
    ui.Click(QStringLiteral("btnleft"));
    QVERIFY(!window.Choices->Cbkelas->isEnabled());
    ui.Click(QStringLiteral("btnright"));
    QVERIFY(window.Choices->Cbkelas->isEnabled());
    ui.Click(QStringLiteral("btnleftall"));
    QCOMPARE(PickCount(world), 3);

    bool viewerShown = false;
    // The callback closes the viewer as soon as it shows, so clicking BitBtn1 returns instead of
    // waiting on the dialog.
    WhenShown<TFrmLihatBilling>([&viewerShown](TFrmLihatBilling *viewer) {
        viewerShown = true;
        viewer->BtnKeluar->click();
    });
    ui.Click(QStringLiteral("BitBtn1"));
    QVERIFY(viewerShown);

    // Closing the window releases every pick (PickCount back to 0) and shows no dialog.
    ui.Click(QStringLiteral("BtnKeluar"));
    QVERIFY(!window.isVisible());
    QCOMPARE(PickCount(world), 0);
    QVERIFY(world.dialogs.shown.isEmpty());
}

void TestBilling::billingTwoDesksBillEachStudentOnce()
{
    constexpr int Students = 60;
    TestWorld world;
    const School school = MakeSchool(world);
    for (int i = 0; i < Students; ++i)
        AddStudentIn(world, QString::number(3000 + i), QStringLiteral("Siswa %1").arg(i, 2, 10, QLatin1Char('0')),
                     school.viiA, school.ganjil);

    QProcess other;
    StartOtherDesk(other, world.DatabasePath());
    // If the second process failed to start, the test has already failed and stops here.
    if (QTest::currentTestFailed())
        return;

    TFrmBilling window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    // All 60 are picked before the other desk is released, and its window loads them only after
    // that.
    ui.Run({"CBRincian=SPP", "CBBulan=JULI", "EBesarPembayaran=150.000", "btnleftall"});
    QCOMPARE(PickCount(world), Students);
    // The other desk is released just before this desk clicks, so the two runs overlap on the same
    // students.
    LetOtherDeskGo(other);
    ui.Click(QStringLiteral("BtnProses"));
    QString otherShown;
    FinishOtherDesk(other, otherShown);
    if (QTest::currentTestFailed())
        return;

    // Each student was billed by one desk and found billed by the other.
    const QRegularExpression counts(QStringLiteral("Billing baru dibuat: (\\d+) siswa\\s+"
                                                   "Billing sudah ada, tidak dibuat lagi: (\\d+) siswa"));
    const QRegularExpressionMatch here = counts.match(ShownWithKinds(world.dialogs).join(QLatin1Char('\n')));
    const QRegularExpressionMatch there = counts.match(otherShown);
    QVERIFY2(here.hasMatch() && there.hasMatch(), qPrintable(otherShown));
    QCOMPARE(here.captured(1).toInt() + there.captured(1).toInt(), Students);
    QCOMPARE(here.captured(2).toInt() + there.captured(2).toInt(), Students);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblbilling")).toInt(), Students);
    QCOMPARE(world.Scalar(QStringLiteral("SELECT COUNT(DISTINCT idMutasi) FROM tblbilling")).toInt(), Students);
}

int RunOtherDesk(int argc, char **argv)
{
    OtherDeskSide desk(argc, argv);
    // Exit code 1 tells the first desk that this side could not open the database.
    if (!desk.Connected())
        return 1;
    TFrmBilling window;
    window.show();
    // The choices match the first desk's, but nothing is picked here.
    Driver(&window, desk.dialogs).Run({"CBRincian=SPP", "CBBulan=JULI", "EBesarPembayaran=150.000"});
    desk.WaitForTheFirstDesk();
    // After the wait, the pick list is reloaded from the shared database so this desk processes
    // the students the first desk picked.
    window.LoadSelectedList();
    window.BtnProses->click();
    // The dialogs are reported to the first desk, which reads them into otherShown to match the
    // Done counts.
    desk.PrintShown();
    return 0;
}
