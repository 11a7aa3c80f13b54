/*
 * Builds the shared setup for the payment tests. MakeSchool logs a cashier in and creates a year,
 * a class, and a monthly, a one-off and an installment item. Enrol places a student in that class
 * and year, and AddInstallmentBill gives a plain bill a count of installments. BillState and
 * InstallmentRows read tblbilling back as flat strings, so a test can compare whole rows with one
 * QCOMPARE. Till posts through PaymentPosting on a receipt it opens itself, while CashierDesk
 * drives the payment window's buttons and grids the way a cashier would.
 */
#include "PaymentFixtures.h"

#include "ReceiptRegister.h"
#include "TestSupport.h"
#include "Vocabulary.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

// The login user set here is the user the audit rows record; the correction tests expect "kasir"
// in their audit texts.
School MakeSchool(TestWorld &world)
{
    world.Dm().LoginUser = QStringLiteral("kasir");
    world.Dm().LoginFullName = QStringLiteral("Kasir Satu");
    School school;
    school.yearId = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    school.classId = world.AddClass(QStringLiteral("VII-A"), 7);
    school.monthly = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    school.oneOff = world.AddItem(QStringLiteral("INSIDENTIL"), QStringLiteral("Seragam"));
    school.installment = world.AddItem(QStringLiteral("ANGSURAN"), QStringLiteral("Uang Gedung"));
    return school;
}

QString Enrol(TestWorld &world, const School &school, const QString &noInduk, const QString &name)
{
    world.AddStudent(noInduk, name);
    // The returned placement key is the value bills carry as idMutasi and tblmutasi holds as
    // idmutasi, so tests pass it wherever a bill's placement is needed.
    return world.AddPlacement(noInduk, school.classId, school.yearId);
}

QString AddInstallmentBill(TestWorld &world, const School &school, const QString &placement, const QString &name,
                           Money amount, int installments)
{
    // The bill starts as a plain one on the installment item and is then given its installment
    // count with none paid. AngsuranKe starts at 0 and reaches 2 once installments 1 and 2 are
    // posted.
    const QString id = world.AddBill(school.installment, placement, name, amount);
    world.Exec(QStringLiteral("UPDATE tblbilling SET LamaAngsuran = ?, AngsuranKe = 0 WHERE idBilling = ?"),
               {installments, id});
    return id;
}

QString BillState(TestWorld &world, const QString &billId)
{
    QSqlQuery q(world.Dm().Koneksi());
    q.prepare(
        QStringLiteral("SELECT StatusBilling, jumlahBayar, Diskon, AngsuranKe, FakturBayar, tglBayar, PembayaranVia"
                       " FROM tblbilling WHERE idBilling = ?"));
    q.addBindValue(billId);
    // A failed query and a missing row both give "(tidak ada)", so a deleted bill compares equal
    // to that text.
    if (!q.exec() || !q.next())
        return QStringLiteral("(tidak ada)");
    QStringList cells;
    // The seven cells follow the SELECT above in order. NULL and empty both print as "-", so a
    // bill with no payment reads "BELUM LUNAS 0 0 - - - -".
    for (int i = 0; i < 7; ++i) {
        const QString text = q.value(i).isNull() ? QString() : q.value(i).toString();
        cells.append(text.isEmpty() ? QStringLiteral("-") : text);
    }
    return cells.join(QLatin1Char(' '));
}

QStringList InstallmentRows(TestWorld &world)
{
    QSqlQuery q(world.Dm().Koneksi());
    q.exec(QStringLiteral("SELECT KeteranganBilling, jumlahBayar, Diskon FROM tblbilling"
                          " WHERE FakturBayar <> '' AND KeteranganBilling LIKE '%ANGSURAN KE%' ORDER BY idBilling"));
    QStringList rows;
    while (q.next())
        rows.append(
            QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()));
    return rows;
}

int Count(TestWorld &world, const QString &sql, const QVariantList &values)
{
    // The value is converted with toInt, so a NULL or non-numeric result counts as 0.
    return world.Scalar(sql, values).toInt();
}

// Members are built in declaration order, so the receipt is opened before posting takes it. Every
// payment through a Till is posted as cash.
Till::Till(TestWorld &world)
    : receipt(ReceiptRegister::Open(Desk::Of(world.Dm()))),
      posting(Desk::Of(world.Dm()), receipt, Bills::Text(Bills::Channel::Cash))
{
}

void Till::Pay(const QString &bill, Money discount)
{
    // On a mismatch, QCOMPARE returns from this helper only, so the calling test records the
    // failure but keeps running.
    QCOMPARE(posting.PayOneOff(bill, discount), PaymentPosting::Result::Done);
}

void Till::PayInstallment(const QString &bill, Money amount, Money discount, int number)
{
    QCOMPARE(posting.PayInstallment(bill, amount, discount, number), PaymentPosting::Result::Done);
}

void Till::Cancel(const QString &bill)
{
    QCOMPARE(posting.CancelLine(bill), PaymentPosting::Result::Done);
}

// All three drivers work the same window. ui and bills use the GridTunggakan grid, and lines uses
// GridPembayaran.
CashierDesk::CashierDesk(TestWorld &world)
    : ui(&window, world.dialogs, QStringLiteral("GridTunggakan")),
      bills(&window, world.dialogs, QStringLiteral("GridTunggakan")),
      lines(&window, world.dialogs, QStringLiteral("GridPembayaran"))
{
    ShowActive(&window);
}

void CashierDesk::Open(const QString &noInduk)
{
    // The typed number is taken only when Return is pressed, after Baru has started a new receipt.
    ui.Click(QStringLiteral("BtnBaru"));
    QTest::keyClicks(window.ENoInduk, noInduk);
    QTest::keyClick(window.ENoInduk, Qt::Key_Return);
}

void CashierDesk::PickBill(const QString &description)
{
    bills.PickRow({description});
}

void CashierDesk::PickLine(const QString &description)
{
    // Lines are matched on the student name shown in ENama and on the description, so the line
    // must belong to the student currently open.
    lines.PickRow({window.findChild<QLineEdit *>(QStringLiteral("ENama"))->text(), description});
}

void CashierDesk::Pay(const QString &discount, const QString &amount)
{
    // A null argument leaves the field as the window filled it. An empty but non-null string is
    // typed in and clears the field.
    if (!discount.isNull())
        ui.Set(QStringLiteral("EDiskon"), discount);
    if (!amount.isNull())
        ui.Set(QStringLiteral("EJumlah"), amount);
    ui.Click(QStringLiteral("BtnBayar"));
}

QString CashierDesk::Shown(const QString &edit) const
{
    return ui.Find<QLineEdit>(edit)->text();
}
