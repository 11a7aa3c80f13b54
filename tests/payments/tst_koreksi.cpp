/*
 * Tests the correction window, which lists one day's payments and deletes every payment of the
 * clicked student on the listed day. Each test pays bills through Till on a clock set by SetDay
 * and works the window through Office. It then compares the dialog texts against the message
 * constants, the bills through BillState or AllBills, and the audit trail in tblaudit. Bills that
 * can be billed again are deleted with a KOREKSI HAPUS record. Bills whose year or placement is no
 * longer active are reopened with KOREKSI BUKA, and installment lines are taken off their bill.
 * DialogsWithOtherDesk cancels payments while the question is up, and injected faults or a held
 * lock check that a failure rolls everything back.
 */
#include "TestPayments.h"

#include "PaymentFixtures.h"
#include "PaymentWindows.h"
#include "TestSupport.h"
#include "UBilling.h"
#include "UKoreksi.h"
#include "Vocabulary.h"
#include "WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Tests that never call SetDay still post on the day after this one, as their audit texts show.
const QDate Yesterday(2026, 12, 11);
// Every question here is about Adi's payments of 12 December.
const QString Ask = QStringLiteral("confirm: Apakah Anda akan menghapus data PEMBAYARAN ?\n"
                                   "No Induk 1001 - Adi, tanggal bayar 12 Desember 2026:\n");
// Rebill ends the question only when some bill is deleted to be billed again. It is absent when
// every row is reopened or is an installment line.
const QString Rebill = QStringLiteral("\nPEMBAYARAN YANG DIHAPUS HARUS DI BILLING ULANG !!!");
// Follows a count of bills that will be reopened, as in "1" + Reopened.
const QString Reopened =
    QStringLiteral(" tagihan akan dikembalikan menjadi BELUM LUNAS, karena tahun ajaran atau kelasnya"
                   " sudah tidak aktif sehingga tidak bisa di-billing ulang.");
// Follows a count of rows that were already cancelled or corrected at another desk.
const QString Skipped = QStringLiteral(" baris dilewati, karena sudah dibatalkan atau dikoreksi dari komputer lain.");
// Gone is the whole message when none of the clicked student's rows is left to correct.
const QString Gone =
    QStringLiteral("message: Pembayaran ini sudah dibatalkan atau dikoreksi dari komputer lain. Tidak ada"
                   " yang diubah; daftar sudah diperbarui.");
// This is the state BillState gives a bill that has no payment, installment count, receipt, date
// or channel. Cancelled payments and reopened bills both read this way.
const QString Open = QStringLiteral("BELUM LUNAS 0 0 - - - -");

void SetDay(TestWorld &world, const QDate &day)
{
    // A fixed clock puts every payment posted after this call on the given day.
    world.clock = FixedClock(QDateTime(day, QTime(9, 30)));
}

// The correction window on screen, worked as the finance officer does.
struct Office
{
    // The window lists its starting day's payments as soon as it is built, and tests read Listed
    // right after construction.
    explicit Office(TestWorld &world) : ui(&window, world.dialogs) { ShowActive(&window); }
    QString Shown(const QString &edit) const { return ui.Find<QLineEdit>(edit)->text(); }
    QStringList Listed() const
    {
        QStringList rows;
        // Column 1 holds the student name and column 2 the bill name, so each row reads "<student>
        // <bill>".
        const QStringList names = ui.GridColumn(1);
        const QStringList bills = ui.GridColumn(2);
        for (int i = 0; i < names.size(); ++i)
            rows.append(names.at(i) + QLatin1Char(' ') + bills.at(i));
        return rows;
    }
    bool FieldsEmpty() const
    {
        // These are the detail fields a clicked row fills in; after a correction, every one of
        // them must be blank again.
        for (const char *edit :
             {"ENoInduk", "ENama", "EKelas", "EJenis", "ENamaBilling", "Etahun", "EBesar", "EMutasi"}) {
            if (!Shown(QLatin1String(edit)).isEmpty())
                return false;
        }
        return true;
    }

    TFrmKoreksi window;
    Driver ui;
};

// The audit trail as "action bill paid discount date receipt user reason", oldest first.
QStringList AuditTrail(TestWorld &world)
{
    // The columns are joined with ||, so a NULL in any of them makes the whole row NULL. Rows come
    // in write order by idAudit.
    return Column(world, QStringLiteral("SELECT Aksi || ' ' || idBilling || ' ' || jumlahBayar || ' ' || Diskon || ' '"
                                        " || tglBayar || ' ' || FakturBayar || ' ' || AuditUser || ' '"
                                        " || Alasan FROM tblaudit ORDER BY idAudit"));
}

QStringList AuditActions(TestWorld &world)
{
    return Column(world, QStringLiteral("SELECT Aksi FROM tblaudit ORDER BY idAudit"));
}

QStringList AllBills(TestWorld &world)
{
    // COALESCE keeps a row for bills with no installment count or receipt, so the whole table can
    // be compared before and after a click.
    return Column(world,
                  QStringLiteral("SELECT idBilling || ' ' || StatusBilling || ' ' || jumlahBayar || ' ' || Diskon"
                                 " || ' ' || COALESCE(AngsuranKe, 0) || ' ' || COALESCE(FakturBayar, '-')"
                                 " FROM tblbilling ORDER BY idBilling"));
}

// Answers the question after another desk has done its part meanwhile.
class DialogsWithOtherDesk : public FakeDialogs
{
public:
    // previous_ is read before Install replaces the current dialogs, and the destructor puts it
    // back. The object must therefore live only around the clicks it should answer.
    explicit DialogsWithOtherDesk(std::function<void()> meanwhile)
        : meanwhile_(std::move(meanwhile)), previous_(&Dialogs::Instance())
    {
        Dialogs::Install(this);
    }
    ~DialogsWithOtherDesk() override { Dialogs::Install(previous_); }
    bool Confirm(const QString &text) override
    {
        // meanwhile_ runs after the window has read its rows and before it gets the answer, so its
        // changes land between choosing and deleting.
        meanwhile_();
        return FakeDialogs::Confirm(text);
    }

private:
    std::function<void()> meanwhile_;
    Dialogs *previous_;
};

}  // namespace

void TestPayments::correctionWindowStartsOnTodayAndNeedsAClickedRow()
{
    TestWorld world;
    RegisterPaymentWindows();
    // The registry must build the correction window for this tag.
    const std::unique_ptr<QDialog> registered(CreateWindow(56, nullptr));
    QVERIFY(qobject_cast<TFrmKoreksi *>(registered.get()));

    const School school = MakeSchool(world);
    const QString bill =
        world.AddBill(school.oneOff, Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi")),
                      QStringLiteral("Seragam"), 500000);
    SetDay(world, Yesterday);
    // The bill is paid on the earlier day, so the window's own day starts with an empty list.
    Till(world).Pay(bill);
    SetDay(world, Yesterday.addDays(1));
    Office office(world);
    // The picker opens on the clock's date, not on the day of the last payment.
    QCOMPARE(office.window.DTBayar->date(), QDate(2026, 12, 12));
    QVERIFY(office.window.DTBayar->displayFormat() == QStringLiteral("dd MMMM yyyy"));
    QVERIFY(office.ui.Enabled(QStringLiteral("BtnTambah")));
    QVERIFY(!office.ui.Enabled(QStringLiteral("BtnHapus")));
    QVERIFY(!office.ui.Enabled(QStringLiteral("GBCari")) && !office.ui.Enabled(QStringLiteral("GBData")));
    QVERIFY(office.Listed().isEmpty());
    QCOMPARE(office.ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : 0"));

    // Nothing listed: a click on the empty grid chooses nothing, and Hapus says so.
    QTest::mouseClick(office.window.GrData->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!office.ui.Enabled(QStringLiteral("BtnHapus")));
    // The handler is called directly because clicking a disabled button would not run it.
    office.window.BtnHapusClick();
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{QStringLiteral("message: Belum ada data yang dipilih")});

    office.window.DTBayar->setDate(Yesterday);
    // BitBtn1 reads the list again for the picker's date.
    office.ui.Click(QStringLiteral("BitBtn1"));
    QCOMPARE(office.Listed(), QStringList{QStringLiteral("Adi Seragam")});
    office.ui.ClickRow(0);
    QVERIFY(office.ui.Enabled(QStringLiteral("BtnHapus")));
    // "Koreksi" takes both buttons away until a row is clicked again.
    office.ui.Click(QStringLiteral("BtnTambah"));
    QVERIFY(!office.ui.Enabled(QStringLiteral("BtnTambah")) && !office.ui.Enabled(QStringLiteral("BtnHapus")));
    office.ui.ClickRow(0);
    QVERIFY(office.ui.Enabled(QStringLiteral("BtnHapus")));

    const QStringList before = AllBills(world);
    world.dialogs.Reset();
    // The answer No to the question should leave the bills, the audit trail and the clicked row's
    // fields as they were.
    world.dialogs.answers.enqueue(false);
    office.ui.Click(QStringLiteral("BtnHapus"));
    QCOMPARE(world.dialogs.shown.size(), 1);
    QCOMPARE(AllBills(world), before);
    QVERIFY(AuditTrail(world).isEmpty());
    QCOMPARE(office.Shown(QStringLiteral("ENoInduk")), QStringLiteral("1001"));
}

// Adi paid three bills today and one yesterday; Budi paid today too. The officer
// clicks one of Adi's rows, then moves the picker to yesterday before Hapus.
void TestPayments::correctionDeletesTheClickedStudentsPaymentsOfTheListedDay()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString adi = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString budi = Enrol(world, school, QStringLiteral("1002"), QStringLiteral("Budi"));
    const QString kegiatan = world.AddBill(world.AddItem(QStringLiteral("INSIDENTIL"), QStringLiteral("Kegiatan")), adi,
                                           QStringLiteral("Kegiatan"), 100000);
    const QString seragam = world.AddBill(school.oneOff, adi, QStringLiteral("Seragam"), 500000);
    const QString buku = world.AddBill(school.oneOff, adi, QStringLiteral("Buku"), 300000);
    const QString juli = world.AddBill(school.monthly, adi, QStringLiteral("JULI"), 200000);
    const QString budiSeragam = world.AddBill(school.oneOff, budi, QStringLiteral("Seragam"), 500000);
    SetDay(world, Yesterday);
    Till(world).Pay(kegiatan);
    SetDay(world, Yesterday.addDays(1));
    // All three of today's payments for student 1001 go on one receipt; student 1002 pays on a
    // receipt of its own.
    Till today(world);
    // Paying 500.000 with a discount of 50.000 records 450.000 paid, as the audit text below
    // expects.
    today.Pay(seragam, 50000);
    today.Pay(buku);
    today.Pay(juli);
    Till(world).Pay(budiSeragam);
    const QString kegiatanPaid = BillState(world, kegiatan);
    const QString budiPaid = BillState(world, budiSeragam);

    Office office(world);
    // The earlier day's payment is not listed, because the window opens on the clock's day.
    QCOMPARE(office.Listed(), (QStringList{"Adi Seragam", "Adi Buku", "Adi JULI", "Budi Seragam"}));
    QCOMPARE(office.ui.Text(QStringLiteral("lbjml")), QStringLiteral("Jumlah Data : 4"));
    // The lowercase search "bud" finds student 1002 alone.
    office.ui.Set(QStringLiteral("ESearch"), QStringLiteral("bud"));
    QCOMPARE(office.Listed(), QStringList{QStringLiteral("Budi Seragam")});
    office.ui.Set(QStringLiteral("ESearch"), QString());

    office.ui.PickRow({QStringLiteral("Adi"), QStringLiteral("Buku")});
    const QStringList shown{office.Shown(QStringLiteral("EJenis")),   office.Shown(QStringLiteral("ENamaBilling")),
                            office.Shown(QStringLiteral("Etahun")),   office.Shown(QStringLiteral("EBesar")),
                            office.Shown(QStringLiteral("ENoInduk")), office.Shown(QStringLiteral("ENama")),
                            office.Shown(QStringLiteral("EKelas")),   office.Shown(QStringLiteral("EMutasi"))};
    QCOMPARE(shown, (QStringList{"INSIDENTIL", "Buku", "2026/2027", "300.000", "1001", "Adi", "VII-A", adi}));
    // The picker moves after the row is clicked. The rows deleted are still the clicked student's
    // payments of the listed day, and not those of the picker's date.
    office.window.DTBayar->setDate(Yesterday);
    office.ui.Click(QStringLiteral("BtnHapus"));

    // The question counts three rows: today's payments of student 1001, without the earlier day's
    // payment or student 1002's.
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{Ask + QStringLiteral("3 baris pembayaran akan dihapus.") + Rebill});
    for (const QString &bill : {seragam, buku, juli})
        QCOMPARE(BillState(world, bill), QStringLiteral("(tidak ada)"));
    QCOMPARE(BillState(world, kegiatan), kegiatanPaid);
    QCOMPARE(BillState(world, budiSeragam), budiPaid);
    // Each audit row carries the payment day, the receipt of today's Till and the cashier set in
    // MakeSchool.
    const QString by = QStringLiteral(" 2026-12-12 %1 kasir Koreksi pembayaran tanggal 2026-12-12").arg(today.receipt);
    QCOMPARE(AuditTrail(world), (QStringList{QStringLiteral("KOREKSI HAPUS ") + seragam + " 450000 50000" + by,
                                             QStringLiteral("KOREKSI HAPUS ") + buku + " 300000 0" + by,
                                             QStringLiteral("KOREKSI HAPUS ") + juli + " 200000 0" + by}));
    // The list is read again for the picker's date.
    QCOMPARE(office.Listed(), QStringList{QStringLiteral("Adi Kegiatan")});
    QVERIFY(office.FieldsEmpty());
    QVERIFY(!office.ui.Enabled(QStringLiteral("BtnHapus")));
    QVERIFY(office.ui.Enabled(QStringLiteral("BtnTambah")));

    // The office bills again: generation finds no bill for Adi and writes it, unpaid.
    BillOrder order{school.oneOff,
                    QStringLiteral("Seragam"),
                    Bills::Kind::OneOff,
                    std::nullopt,
                    500000,
                    0,
                    QStringLiteral("2026/2027")};
    // Billing is run for both placements. Student 1002 still holds a paid Seragam bill, so it
    // counts as existing, while the deleted bill of student 1001 is written again.
    const BillingRun::Counts billed =
        BillingRun(Desk::Of(world.Dm()), order)
            .Run({{adi, QStringLiteral("1001")}, {budi, QStringLiteral("1002")}}, [](int) {});
    QCOMPARE(billed.written, 1);
    QCOMPARE(billed.existing, 1);
    QCOMPARE(Count(world,
                   QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE idMutasi = ? AND StatusBilling = ?"
                                  " AND jumlahBayar = 0"),
                   {adi, Bills::Text(Bills::Status::Open)}),
             1);
}

void TestPayments::billsThatCannotBeBilledAgainAreSetBackToOpen_data()
{
    QTest::addColumn<bool>("leftClass");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("actions");
    // The last-year bill is reopened and the current-year bill is deleted, so HAPUS is recorded
    // before BUKA.
    QTest::newRow("last year's bill") << false << Ask + "1 baris pembayaran akan dihapus.\n1" + Reopened + Rebill
                                      << QStringList{"KOREKSI HAPUS", "KOREKSI BUKA"};
    // With the placement inactive, both bills are reopened and nothing is deleted, so the question
    // carries no Rebill line.
    QTest::newRow("placement no longer active")
        << true << Ask + "2" + Reopened << QStringList{"KOREKSI BUKA", "KOREKSI BUKA"};
}

// Two bills paid today, one of them of last year (still owed from then).
void TestPayments::billsThatCannotBeBilledAgainAreSetBackToOpen()
{
    QFETCH(bool, leftClass);
    QFETCH(QString, question);
    QFETCH(QStringList, actions);
    TestWorld world;
    const School school = MakeSchool(world);
    const QString adi = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString seragam = world.AddBill(school.oneOff, adi, QStringLiteral("Seragam"), 500000);
    const QString lastYear = world.AddBill(school.oneOff, adi, QStringLiteral("Buku"), 300000);
    // Giving the bill a year other than the active one keeps it from being billed again.
    world.Exec(QStringLiteral("UPDATE tblbilling SET BillingTahunAjaran = '2025/2026' WHERE idBilling = ?"),
               {lastYear});
    Till till(world);
    till.Pay(seragam);
    // A discount of 25.000 on 300.000 records 275.000 paid, as the KOREKSI BUKA audit text
    // expects.
    till.Pay(lastYear, 25000);
    if (leftClass)
        world.Exec(QStringLiteral("UPDATE tblmutasi SET flagaktif = ? WHERE idmutasi = ?"), {false, adi});

    Office office(world);
    office.ui.PickRow({QStringLiteral("Adi"), QStringLiteral("Buku")});
    office.ui.Click(QStringLiteral("BtnHapus"));
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{question});
    QCOMPARE(AuditActions(world), actions);
    // A reopened bill keeps its row but loses its payment, receipt, date and channel.
    QCOMPARE(BillState(world, lastYear), Open);
    QCOMPARE(BillState(world, seragam), leftClass ? Open : QStringLiteral("(tidak ada)"));
    QVERIFY(AuditTrail(world).contains(QStringLiteral("KOREKSI BUKA %1 275000 25000 2026-12-12 %2 kasir Koreksi"
                                                      " pembayaran tanggal 2026-12-12")
                                           .arg(lastYear, till.receipt)));
    QVERIFY(office.Listed().isEmpty());
}

// An installment bill of 600.000 in two: 300.000 paid yesterday, 250.000 and a
// discount of 50.000 today, which closed it. Today's installment is taken back.
void TestPayments::correctedInstallmentIsTakenOffItsBill()
{
    TestWorld world;
    const School school = MakeSchool(world);
    const QString adi = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString gedung = AddInstallmentBill(world, school, adi, QStringLiteral("Uang Gedung"), 600000, 2);
    SetDay(world, Yesterday);
    Till(world).PayInstallment(gedung, 300000, 0, 1);
    SetDay(world, Yesterday.addDays(1));
    // 300.000 + 250.000 paid plus a 50.000 discount equals the 600.000 bill, so it closes.
    Till(world).PayInstallment(gedung, 250000, 50000, 2);
    // The installment bill itself carries no receipt, date or channel; each installment is a row
    // of its own, which InstallmentRows reads.
    QCOMPARE(BillState(world, gedung), QStringLiteral("LUNAS 550000 50000 2 - - -"));

    Office office(world);
    QCOMPARE(office.Listed(), QStringList{QStringLiteral("Adi Uang Gedung")});
    QCOMPARE(office.ui.GridColumn(5), QStringList{QStringLiteral("Uang Gedung ANGSURAN KE  2")});
    office.ui.ClickRow(0);
    office.ui.Click(QStringLiteral("BtnHapus"));
    QCOMPARE(ShownWithKinds(world.dialogs),
             QStringList{Ask
                         + "1 baris pembayaran akan dihapus.\nAngsuran yang dihapus akan dikurangkan dari tagihan"
                           " angsurannya."});
    // Taking the line off gives 550.000 − 250.000 = 300.000 paid, a discount of 50.000 − 50.000 =
    // 0 and an installment count down from 2 to 1.
    QCOMPARE(BillState(world, gedung), QStringLiteral("BELUM LUNAS 300000 0 1 - - -"));
    QCOMPARE(InstallmentRows(world), QStringList{QStringLiteral("Uang Gedung ANGSURAN KE  1 300000 0")});
    // The deleted line is recorded with its own amounts, then the recomputation is recorded with
    // the bill's previous totals.
    QCOMPARE(Column(world, QStringLiteral("SELECT Aksi || ' ' || jumlahBayar || ' ' || Diskon FROM tblaudit"
                                          " ORDER BY idAudit")),
             (QStringList{"HAPUS ANGSURAN 250000 50000", "HITUNG ULANG ANGSURAN 550000 50000"}));
    QVERIFY(office.Listed().isEmpty());
}

void TestPayments::rowsCancelledElsewhereAreSkipped_data()
{
    QTest::addColumn<QStringList>("cancelledBefore");
    QTest::addColumn<QStringList>("cancelledWhileAsked");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("corrected");
    const QString both = Ask + QStringLiteral("2 baris pembayaran akan dihapus.") + Rebill;
    // With one row cancelled beforehand, the question counts only the row still paid and reports
    // the other as skipped.
    QTest::newRow("one, before Hapus") << QStringList{"Seragam"} << QStringList{}
                                       << QStringList{Ask + "1 baris pembayaran akan dihapus.\n1" + Skipped + Rebill}
                                       << 1;
    // With a row cancelled while the question is up, the question still says two rows. A message
    // afterwards reports one row deleted and one skipped.
    QTest::newRow("one, while asked")
        << QStringList{} << QStringList{"Seragam"}
        << QStringList{both,
                       "message: Sebagian pembayaran ini sudah berubah dari komputer lain sejak dipilih. Yang sudah"
                       " dikerjakan:\n1 baris pembayaran dihapus.\n1"
                           + Skipped}
        << 1;
    // When both rows go while the question is up, Gone follows the question and no row is
    // corrected.
    QTest::newRow("both, while asked") << QStringList{} << QStringList{"Seragam", "Buku"} << QStringList{both, Gone}
                                       << 0;
    // When both rows are already gone at Hapus, no question is asked and only Gone is shown.
    QTest::newRow("both, before Hapus") << QStringList{"Seragam", "Buku"} << QStringList{} << QStringList{Gone} << 0;
}

// Adi's two payments of today; the cashier cancels some of them at another desk.
void TestPayments::rowsCancelledElsewhereAreSkipped()
{
    QFETCH(QStringList, cancelledBefore);
    QFETCH(QStringList, cancelledWhileAsked);
    QFETCH(QStringList, shown);
    QFETCH(int, corrected);
    TestWorld world;
    const School school = MakeSchool(world);
    const QString adi = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    // QMap iterates in key order, so Buku is paid before Seragam.
    const QMap<QString, QString> bills{{"Seragam",
                                        world.AddBill(school.oneOff, adi, QStringLiteral("Seragam"), 500000)},
                                       {"Buku", world.AddBill(school.oneOff, adi, QStringLiteral("Buku"), 300000)}};
    Till till(world);
    for (const QString &bill : bills)
        till.Pay(bill);
    Office office(world);
    // The row is clicked before any cancellation, so the window holds rows that may be stale by
    // the time Hapus is pressed.
    office.ui.ClickRow(0);
    const auto cancel = [&](const QStringList &names) {
        for (const QString &name : names)
            till.Cancel(bills.value(name));
    };
    cancel(cancelledBefore);
    {
        // The dialogs installed here answer the Hapus question and record what is shown until the
        // end of this block.
        DialogsWithOtherDesk asked([&] { cancel(cancelledWhileAsked); });
        office.ui.Click(QStringLiteral("BtnHapus"));
        QCOMPARE(ShownWithKinds(asked), shown);
    }
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblaudit WHERE Aksi = 'KOREKSI HAPUS'")), corrected);
    // Each cancelled bill reads as Open after the correction, whenever it was cancelled.
    for (const QString &name : cancelledBefore + cancelledWhileAsked)
        QCOMPARE(BillState(world, bills.value(name)), Open);
    QVERIFY(office.Listed().isEmpty());
    QVERIFY(office.FieldsEmpty());
    QVERIFY(!office.ui.Enabled(QStringLiteral("BtnHapus")));
}

void TestPayments::failedCorrectionChangesNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");
    // Busy holds a lock from another process. The other rows install a trigger that refuses the
    // DELETE of Buku or the UPDATE of the installment bill.
    QTest::newRow("database busy") << "busy" << QStringLiteral("warning: ") + BusyDatabaseText;
    QTest::newRow("second bill refused") << "Buku" << QStringLiteral("message: Data Tidak Bisa Dihapus!");
    QTest::newRow("installment bill refused") << "Uang Gedung" << QStringLiteral("message: Data Tidak Bisa Dihapus!");
}

// Three payments of today: a failure after the first of them was written takes
// everything back, and Hapus can be pressed again once the cause is gone.
void TestPayments::failedCorrectionChangesNothing()
{
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    TestWorld world;
    const School school = MakeSchool(world);
    const QString adi = Enrol(world, school, QStringLiteral("1001"), QStringLiteral("Adi"));
    const QString seragam = world.AddBill(school.oneOff, adi, QStringLiteral("Seragam"), 500000);
    const QString buku = world.AddBill(school.oneOff, adi, QStringLiteral("Buku"), 300000);
    const QString gedung = AddInstallmentBill(world, school, adi, QStringLiteral("Uang Gedung"), 600000, 2);
    Till till(world);
    till.Pay(seragam);
    till.Pay(buku);
    till.PayInstallment(gedung, 300000, 0, 1);
    // A short busy timeout keeps the locked case from waiting long before the error.
    world.UseBusyTimeout(100);
    Office office(world);
    office.ui.ClickRow(0);
    const QStringList listed = office.Listed();
    const QStringList before = AllBills(world);
    {
        // The lock lives only inside this block and is released before Hapus is pressed again.
        std::unique_ptr<OtherDeskLock> lock;
        if (failure == QLatin1String("busy"))
            lock = std::make_unique<OtherDeskLock>(world.DatabasePath());
        else
            world.InjectFault(QStringLiteral("gagal_koreksi"), QStringLiteral("tblbilling"),
                              failure == QLatin1String("Buku") ? QStringLiteral("DELETE") : QStringLiteral("UPDATE"),
                              QStringLiteral("OLD.idBilling = '%1'")
                                  .arg(failure == QLatin1String("Buku") ? buku : gedung));
        office.ui.Click(QStringLiteral("BtnHapus"));
    }
    // The first dialog shown is the question; the second reports the failure.
    QCOMPARE(ShownWithKinds(world.dialogs).value(1), shown);
    QCOMPARE(world.dialogs.shown.size(), 2);
    // Every bill is as it was, so the deletion done before the failure was rolled back.
    QCOMPARE(AllBills(world), before);
    QVERIFY(AuditTrail(world).isEmpty());
    QCOMPARE(office.Listed(), listed);
    QCOMPARE(office.Shown(QStringLiteral("ENoInduk")), QStringLiteral("1001"));
    QVERIFY(office.ui.Enabled(QStringLiteral("BtnHapus")));
    QVERIFY(office.ui.Enabled(QStringLiteral("BtnTambah")));

    // Only the trigger needs removing, because the lock was already released when its block ended.
    if (failure != QLatin1String("busy"))
        world.RemoveFault(QStringLiteral("gagal_koreksi"), QStringLiteral("tblbilling"));
    world.dialogs.Reset();
    office.ui.Click(QStringLiteral("BtnHapus"));
    // Only the question is shown this time, with no error after it.
    QCOMPARE(world.dialogs.shown.size(), 1);
    QVERIFY(office.Listed().isEmpty());
    // Both installments go once the installment line is taken off, leaving the bill unpaid with a
    // count of 0.
    QCOMPARE(BillState(world, gedung), QStringLiteral("BELUM LUNAS 0 0 0 - - -"));
    QCOMPARE(AuditActions(world),
             (QStringList{"KOREKSI HAPUS", "KOREKSI HAPUS", "HAPUS ANGSURAN", "HITUNG ULANG ANGSURAN"}));
}
