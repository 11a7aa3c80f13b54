/*
 * Runs several desk processes that pay the same students' bills at once against one database file,
 * then checks the totals. desksPayEachBillOnce enrolls Students students with four bills each and
 * starts this executable once per desk with OtherDeskArgument, the database path and the desk
 * number. It then reads three output lines from each child. RunOtherDesk is the child side: it
 * connects its own TDM, points the global DM at it, and calls PayStudent for Rounds randomly drawn
 * students. Each PayStudent call opens one receipt, posts every open bill of the student through
 * PaymentPosting, closes the receipt, and counts only postings that report Done.
 */
#include "TestPayments.h"

#include "PaymentFixtures.h"
#include "BillRecords.h"
#include "Owed.h"
#include "ReceiptRegister.h"
#include "TestSupport.h"
#include "UDM.h"
#include "UPembayaranSiswa.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace {

// The parent enrolls NoInduk 5000 to 5011 and RunOtherDesk draws with bounded(Students), so both
// sides depend on this one constant.
constexpr int Students = 12;
// Each round opens exactly one receipt even when nothing is paid, which is why the parent expects
// desks * Rounds receipt numbers.
constexpr int Rounds = 100;

// What a desk pays on one receipt: the student's one-off bill, their month and an
// installment, each as the window would, with the figures read just before.
Money PayStudent(TDM &dm, const QString &noInduk, int &payments, QStringList &receipts)
{
    using namespace Bills;
    const Desk desk = Desk::Of(dm);
    const QString receipt = ReceiptRegister::Open(desk);
    receipts.append(receipt);
    PaymentPosting posting(desk, receipt, Text(Channel::Cash));
    Money taken = 0;
    // Reads the ids of the student's open bills, reaching NoInduk through tblmutasi. All ids are
    // gathered into a list first, so the payments below start only after this read is done.
    LedgerQuery q(desk, QStringLiteral("Meja"));
    q.Add(QStringLiteral("SELECT b.idBilling, j.JenisPembayaran FROM tblbilling b"));
    q.Add(QStringLiteral("JOIN tblJenisPembayaran j ON j.idJenisPembayaran = b.idJenisPembayaran"));
    q.Add(QStringLiteral("JOIN tblmutasi m ON m.idmutasi = b.idMutasi"));
    q.Add(QStringLiteral("WHERE m.Noinduk = :n AND b.StatusBilling = :s ORDER BY b.idBilling"));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.ParamByName(QStringLiteral("s"), Text(Status::Open));
    q.Open();
    QStringList bills;
    for (q.First(); !q.Eof(); q.Next())
        bills.append(q.FieldByName(QStringLiteral("idBilling")).AsString());
    for (const QString &id : bills) {
        const Bill bill = ReadBill(desk, id);
        PaymentPosting::Result result = PaymentPosting::Result::NoLongerOpen;
        Money amount = 0;
        if (bill.kind == Kind::Installment) {
            const Installments rows = ReadInstallments(desk, bill);
            // qMin caps the payment at what Owed reports as still outstanding, so a late
            // installment pays only the remainder and never more than the bill. The installment
            // number posted is one past the rows already read.
            amount =
                qMin(InstallmentUnit(bill.amount, bill.installments), Owed(bill.amount, rows.paid, rows.discounts));
            result = posting.PayInstallment(id, amount, 0, rows.rows + 1);
        } else if (bill.kind == Kind::Monthly) {
            // Every open bill of the same month is summed into one amount and posted in a single
            // PayMonth call together with the month's bill count.
            const QVector<PaymentPosting::MonthBill> month = PaymentPosting::MonthOf(desk, id, Status::Open);
            for (const PaymentPosting::MonthBill &b : month)
                amount += b.owed;
            result = posting.PayMonth(id, 0, month.size(), amount);
        } else {
            amount = bill.amount;
            result = posting.PayOneOff(id, 0);
        }
        // A bill that another desk got to first gives a result other than Done and adds nothing to
        // taken or payments.
        if (result == PaymentPosting::Result::Done) {
            taken += amount;
            ++payments;
        }
    }
    // A DatabaseError thrown above skips this close and ends the child with exit code 3.
    ReceiptRegister::Close(desk, receipt);
    return taken;
}

}  // namespace

// Several desks (processes) pay at once, often the same students' bills: every
// bill is paid once, installments never beyond their amount, no receipt number is
// shared, and the money the desks took is the money on the receipts.
void TestPayments::desksPayEachBillOnce()
{
    const int desks = TestWorld::OnServer() ? 4 : 2;
    TestWorld world;
    const School school = MakeSchool(world);
    const QString komputer = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("Komputer"));
    Money billed = 0;
    for (int i = 0; i < Students; ++i) {
        const QString placement = Enrol(world, school, QString::number(5000 + i), QStringLiteral("Siswa %1").arg(i));
        world.AddBill(school.oneOff, placement, QStringLiteral("Seragam"), 300000 + i);
        world.AddBill(school.monthly, placement, QStringLiteral("JULI"), 200000);
        world.AddBill(komputer, placement, QStringLiteral("JULI"), 50000);
        AddInstallmentBill(world, school, placement, QStringLiteral("Uang Gedung"), 1000000 + i, 3);
        // Per student: the one-off 300000 + i, the two JULI bills 200000 + 50000 = 250000, and the
        // installment bill 1000000 + i. For i = 0 that is 1550000.
        billed += 300000 + i + 250000 + 1000000 + i;
    }
    std::vector<std::unique_ptr<QProcess>> others;
    for (int d = 0; d < desks; ++d) {
        others.push_back(std::make_unique<QProcess>());
        // RunOtherDesk reads argv[2] as the database path and argv[3] as the desk number, so the
        // argument order here must match.
        others.back()->start(QCoreApplication::applicationFilePath(),
                             {QString::fromLatin1(OtherDeskArgument), world.DatabasePath(), QString::number(d)});
        QVERIFY(others.back()->waitForStarted());
    }
    Money taken = 0;
    int payments = 0;
    QStringList receipts;
    for (auto &desk : others) {
        QVERIFY2(desk->waitForFinished(300000), desk->readAllStandardError().constData());
        QCOMPARE(desk->exitCode(), 0);
        // A child prints three newline-terminated lines, so the split gives four parts with an
        // empty last one. At least three are required.
        const QStringList said = QString::fromUtf8(desk->readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY2(said.size() >= 3, qPrintable(said.join(QLatin1Char('|'))));
        taken += said.at(0).toLongLong();
        payments += said.at(1).toInt();
        receipts += said.at(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    QVERIFY(payments > 0);
    QCOMPARE(receipts.size(), desks * Rounds);
    QCOMPARE(QSet<QString>(receipts.begin(), receipts.end()).size(), receipts.size());
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblfaktur")), receipts.size());
    // The money on the receipts is what the desks took, and every bill ended paid exactly.
    QCOMPARE(world.Scalar(QStringLiteral("SELECT SUM(jumlahBayar) FROM tblbilling WHERE FakturBayar <> ''"))
                 .toLongLong(),
             taken);
    // The receipted-row sum just compared covers the one-off and month bills and each installment
    // row. It leaves out the installment bill itself, which holds no receipt (checked below), so
    // no payment counts twice. Here that total must also equal billed.
    QCOMPARE(taken, billed);
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE StatusBilling <> 'LUNAS'")), 0);
    // Each student's installment bill must end with no receipt of its own, paid exactly its
    // amount, no discount and AngsuranKe 3.
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM tblbilling WHERE LamaAngsuran = 3"
                                         " AND COALESCE(FakturBayar, '') = '' AND jumlahBayar = BesarPembayaran"
                                         " AND Diskon = 0 AND AngsuranKe = 3")),
             Students);
    // No installment number twice on one bill.
    QCOMPARE(Count(world, QStringLiteral("SELECT COUNT(*) FROM (SELECT idMutasi, AngsuranKe FROM tblbilling"
                                         " WHERE LamaAngsuran = 3 AND FakturBayar <> ''"
                                         " GROUP BY idMutasi, AngsuranKe HAVING COUNT(*) > 1) d")),
             0);
}

// Prints the money it took, the number of payments, and its receipt numbers.
int RunOtherDesk(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    TDM dm;
    dm.BusyTimeoutMs = 30000;
    if (!dm.ConnectDatabase(QString::fromLocal8Bit(argv[2])))
        return 1;
    DM = &dm;
    dm.LoginUser = QStringLiteral("meja%1").arg(QString::fromLocal8Bit(argv[3]));
    dm.LoginFullName = dm.LoginUser;
    Money taken = 0;
    int payments = 0;
    QStringList receipts;
    // Seeding with the desk number + 7 gives each desk its own repeatable order of students. Desks
    // still overlap often, since all of them draw from the same 12.
    QRandomGenerator random(QString::fromLocal8Bit(argv[3]).toUInt() + 7);
    for (int round = 0; round < Rounds; ++round) {
        // bounded(Students) yields 0 to 11, matching the NoInduk 5000 to 5011 the parent enrolled.
        const QString noInduk = QString::number(5000 + random.bounded(Students));
        try {
            taken += PayStudent(dm, noInduk, payments, receipts);
        } catch (const DatabaseError &e) {
            QTextStream(stderr) << e.Message() << Qt::endl;
            return 3;
        }
    }
    QTextStream out(stdout);
    // The order must match what desksPayEachBillOnce parses: taken, then payments, then the
    // receipts joined by spaces.
    out << taken << '\n' << payments << '\n' << receipts.join(QLatin1Char(' ')) << '\n';
    return 0;
}
