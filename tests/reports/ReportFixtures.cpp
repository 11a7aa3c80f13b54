/*
 * Builds the rows the report tests read: the school's identity, an active year, a class and a
 * monthly item, with numbered students placed in that class. It also builds payments posted
 * through the same PaymentPosting the payment window uses, on a fixed clock set to the payment
 * day. Before posting, a bill is made to owe exactly the amount plus discount, and the receipt is
 * either reserved in tblfaktur once or drawn from the register. The Load functions then point DM's
 * report data sets at Qbilling or Qmutasi and open them, so the reports prepared afterwards see
 * the posted rows.
 */
#include "ReportFixtures.h"

#include "Arrears.h"
#include "BillRecords.h"
#include "Desk.h"
#include "Owed.h"
#include "PaymentPosting.h"
#include "ReceiptRegister.h"
#include "TestSupport.h"
#include "UDM.h"
#include "Vocabulary.h"

#include <stdexcept>

namespace Fixture {

void AddIdentity(TestWorld &world)
{
    world.Exec(
        QStringLiteral("INSERT INTO tblidentitas (namasekolah, kepSek, NIPkepSek, namaTu, Noregistrasisekolah, notelp,"
                       " alamat, kecamatan, kota, fax, website) VALUES ('SMP Contoh', 'Drs. Kepala', '1970',"
                       " 'Bu Tata Usaha', 'REG-01', '022-1', 'Jl. Sekolah 1', 'Coblong', 'Bandung',"
                       " 'Catatan kwitansi', 'www.contoh.sch.id')"));
}

namespace {

// The receipt given, reserved in the register the first time a payment names it,
// or a receipt the register draws.
QString ReceiptFor(TestWorld &world, const Desk &desk, const QString &receipt)
{
    // An empty receipt means the register draws and opens a new one for this desk.
    if (receipt.isEmpty())
        return ReceiptRegister::Open(desk);
    // The receipt is reserved only when it is not yet registered. Two Pay calls on one receipt, as
    // ReceiptAndStudents makes, then share one tblfaktur row.
    if (world.Scalar(QStringLiteral("SELECT COUNT(*) FROM tblfaktur WHERE FakturBayar = ?"), {receipt}).toInt() == 0)
        world.Exec(QStringLiteral(
                       "INSERT INTO tblfaktur (FakturBayar, FakturUser, FakturAddBy, tglBuka) VALUES (?, ?, ?, ?)"),
                   {receipt, desk.user, desk.userName, desk.Now()});
    return receipt;
}

// A bill the cashier pays whole owes exactly what is paid and given on it.
void OweExactly(TestWorld &world, const Bills::Bill &bill, Money amount, Money discount)
{
    // Sets the bill's amount to what it already credits plus this payment. With 20,000 paid and
    // 5,000 given before, paying 150,000 with no discount sets 175,000.
    const Money credited = AddMoney(bill.paid, bill.discount);
    world.Exec(QStringLiteral("UPDATE tblbilling SET BesarPembayaran = ? WHERE idBilling = ?"),
               {AddMoney(credited, AddMoney(amount, discount)), bill.id});
}

PaymentPosting::Result Post(const Desk &desk, PaymentPosting &posting, const Bills::Bill &bill, Money discount)
{
    // A monthly bill is paid with its whole month: the open bills of that month are summed, and
    // their count and total go to PayMonth.
    if (bill.kind == Bills::Kind::Monthly) {
        const QVector<PaymentPosting::MonthBill> month = PaymentPosting::MonthOf(desk, bill.id, Bills::Status::Open);
        Money owed = 0;
        for (const PaymentPosting::MonthBill &each : month)
            owed = AddMoney(owed, each.owed);
        return posting.PayMonth(bill.id, discount, month.size(), owed);
    }
    return posting.PayOneOff(bill.id, discount);
}

}  // namespace

void Pay(TestWorld &world, const QString &billId, const QDate &date, Money amount, Money discount, const QString &via,
         const QString &receipt)
{
    // Every time the posting stamps, whether the payment's or the receipt's, falls at 09:30 on the
    // day given, not on the real clock.
    FixedClock day(QDateTime(date, QTime(9, 30)));
    const Desk desk{world.Dm().ConnectionName(), &day, QStringLiteral("kasir"), QStringLiteral("Kasir Satu")};
    Bills::Bill bill = Bills::ReadBill(desk, billId);
    // The bill is read again after the amount is rewritten, so the posting works on the new
    // amount.
    if (Bills::Owed(bill.amount, bill.paid, bill.discount) != AddMoney(amount, discount)) {
        OweExactly(world, bill, amount, discount);
        bill = Bills::ReadBill(desk, billId);
    }
    PaymentPosting posting(desk, ReceiptFor(world, desk, receipt), via);
    const PaymentPosting::Result result = Post(desk, posting, bill, discount);
    // A refused posting throws, so a test stops at once rather than running on a ledger missing a
    // payment.
    if (result != PaymentPosting::Result::Done)
        throw std::logic_error("The fixture's payment was refused by the posting.");
}

School SchoolWithStudents(TestWorld &world, const QStringList &sexes)
{
    AddIdentity(world);
    School school;
    school.yearId = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    school.classId = world.AddClass(QStringLiteral("VII-A"), 7);
    school.itemId = world.AddItem(Bills::Text(Bills::Kind::Monthly), QStringLiteral("SPP"));
    for (int i = 0; i < sexes.size(); ++i) {
        // Numbers students from "26001", zero-padded to three digits: student 12 is "26012", and
        // student 1000 would give "261000".
        const QString no = QStringLiteral("26%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        world.AddStudent(no, QStringLiteral("Siswa %1").arg(i + 1), sexes.at(i));
        // Placements follow the order of sexes, so placements.at(i) belongs to student i + 1.
        school.placements.append(world.AddPlacement(no, school.classId, school.yearId));
    }
    return school;
}

void ReceiptAndStudents(TestWorld &world)
{
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("L")});
    // Both bills are paid on one fixed receipt number, so that receipt carries two lines.
    const QString receipt = QStringLiteral("20261212093000001");
    for (const QString &bill : {QStringLiteral("JULI-SPP"), QStringLiteral("AGUSTUS-SPP")})
        Pay(world, world.AddBill(school.itemId, school.placements.first(), bill, 150000), QDate(2026, 12, 12), 150000,
            0, Bills::Text(Bills::Channel::Cash), receipt);
    // The data sets are opened only after the payments, so they hold the posted rows.
    LoadPayments();
    LoadStudents();
}

void LoadPayments(const QString &orderBy)
{
    // orderBy is appended as it is given. Only bills with a non-empty receipt count as payments.
    DM->APembayaran.SetSQL(QStringLiteral("SELECT * FROM Qbilling WHERE FakturBayar <> '' ORDER BY ") + orderBy);
    DM->APembayaran.Open();
}

void LoadArrears()
{
    // Only bills whose status is the open status text are taken.
    DM->ATunggakan.SetSQL(QStringLiteral("SELECT ") + Arrears::Columns()
                          + QStringLiteral(" FROM Qbilling WHERE StatusBilling = :s ORDER BY NoInduk"));
    DM->ATunggakan.ParamByName(QStringLiteral("s"), Bills::Text(Bills::Status::Open));
    DM->ATunggakan.Open();
}

void LoadStudents()
{
    DM->ASiswa.SetSQL(QStringLiteral("SELECT * FROM Qmutasi ORDER BY Noinduk"));
    DM->ASiswa.Open();
}

// Each line must equal a whole line of the text, and the search for it starts just after the
// previous match. In the text "a\nb\na", {a, a} is true, while {b, b} is false with missing set to
// "b". missing is written only on failure.
bool LinesInOrder(const QString &text, const QStringList &lines, QString *missing)
{
    const QStringList all = text.split(QLatin1Char('\n'));
    int at = 0;
    for (const QString &line : lines) {
        while (at < all.size() && all.at(at) != line)
            ++at;
        if (at == all.size()) {
            *missing = line;
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace Fixture
