#include "ReportFixtures.h"

#include "Arrears.h"
#include "TestSupport.h"
#include "UDM.h"

namespace Fixture {

void AddIdentity(TestWorld &world)
{
    world.Exec(
        QStringLiteral("INSERT INTO tblidentitas (namasekolah, kepSek, NIPkepSek, namaTu, Noregistrasisekolah, notelp,"
                       " alamat, kecamatan, kota, fax, website) VALUES ('SMP Contoh', 'Drs. Kepala', '1970',"
                       " 'Bu Tata Usaha', 'REG-01', '022-1', 'Jl. Sekolah 1', 'Coblong', 'Bandung',"
                       " 'Catatan kwitansi', 'www.contoh.sch.id')"));
}

void Pay(TestWorld &world, const QString &billId, const QDate &date, Money amount, Money discount, const QString &via,
         const QString &receipt)
{
    world.Exec(
        QStringLiteral("UPDATE tblbilling SET StatusBilling = 'LUNAS', tglBayar = ?, jumlahBayar = ?, Diskon = ?,"
                       " PembayaranVia = ?, FakturBayar = ?, BillingAddBy = 'Kasir Satu' WHERE idBilling = ?"),
        {date, amount, discount, via, receipt.isEmpty() ? billId : receipt, billId});
}

School SchoolWithStudents(TestWorld &world, const QStringList &sexes)
{
    AddIdentity(world);
    School school;
    school.yearId = world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    school.classId = world.AddClass(QStringLiteral("VII-A"), 7);
    school.itemId = world.AddItem(QStringLiteral("BULANAN"), QStringLiteral("SPP"));
    for (int i = 0; i < sexes.size(); ++i) {
        const QString no = QStringLiteral("26%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        world.AddStudent(no, QStringLiteral("Siswa %1").arg(i + 1), sexes.at(i));
        school.placements.append(world.AddPlacement(no, school.classId, school.yearId));
    }
    return school;
}

void ReceiptAndStudents(TestWorld &world)
{
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("L")});
    const QString receipt = QStringLiteral("20261212093000001");
    for (const QString &bill : {QStringLiteral("JULI-SPP"), QStringLiteral("AGUSTUS-SPP")})
        Pay(world, world.AddBill(school.itemId, school.placements.first(), bill, 150000), QDate(2026, 12, 12),
            150000, 0, QStringLiteral("TUNAI"), receipt);
    LoadPayments();
    LoadStudents();
}

void LoadPayments(const QString &orderBy)
{
    DM->APembayaran.SetSQL(QStringLiteral("SELECT * FROM Qbilling WHERE FakturBayar <> '' ORDER BY ") + orderBy);
    DM->APembayaran.Open();
}

void LoadArrears()
{
    DM->ATunggakan.SetSQL(QStringLiteral("SELECT ") + Arrears::Columns()
                          + QStringLiteral(" FROM Qbilling WHERE StatusBilling = 'BELUM LUNAS' ORDER BY NoInduk"));
    DM->ATunggakan.Open();
}

void LoadStudents()
{
    DM->ASiswa.SetSQL(QStringLiteral("SELECT * FROM Qmutasi ORDER BY Noinduk"));
    DM->ASiswa.Open();
}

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
