#include "TestCore.h"

#include "MenuItems.h"
#include "Password.h"
#include "Schema.h"
#include "TestSupport.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

QStringList ColumnsOf(TDM &dm, const QString &view)
{
    // WHERE 1=0 returns no rows but still fills the record with the view's column names in
    // declared order, so the shape is read without any data.
    QSqlQuery query(dm.Koneksi());
    query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(view));
    QStringList names;
    for (int i = 0; i < query.record().count(); ++i)
        names.append(query.record().fieldName(i));
    return names;
}

// Expected Qmutasi columns in order. Qbilling repeats all of them except the first after its own
// fields.
const QStringList QmutasiColumns = {"idmutasi",
                                    "Noinduk",
                                    "idkelas",
                                    "idtahunajaran",
                                    "tglmutasiKelas",
                                    "KeteranganMutasi",
                                    "flagKelas",
                                    "flagaktif",
                                    "keterangantambahan",
                                    "Mutasiaddby",
                                    "NISN",
                                    "Nama",
                                    "JenisKelamin",
                                    "TempatLahir",
                                    "TanggalLahir",
                                    "Agama",
                                    "AlamatSiswa",
                                    "Foto",
                                    "TELP",
                                    "wali",
                                    "flagImport",
                                    "FlagNonAktif",
                                    "TahunAjaran",
                                    "semester",
                                    "Mulai",
                                    "Akhir",
                                    "DateAdd",
                                    "TahunAjaranAddby",
                                    "Aktif",
                                    "tingkat",
                                    "kelas",
                                    "keteranganKelas"};

QStringList QbillingColumns()
{
    QStringList columns =
        {"idBilling",    "idJenisPembayaran", "idMutasi",           "NamaBilling",     "BesarPembayaran",
         "LamaAngsuran", "AngsuranKe",        "tglBilling",         "Posting",         "tglBayar",
         "jumlahBayar",  "KeteranganBilling", "BillingTahunAjaran", "Diskon",          "StatusBilling",
         "FlagAngsuran", "BillingAddBy",      "BillingDateAdd",     "JenisPembayaran", "itemPembayaran"};
    // mid(1) drops idmutasi, which Qbilling already carries as idMutasi. With 20 own fields, 31
    // taken from Qmutasi and 2 trailing ones, the list has 53 entries.
    columns += QmutasiColumns.mid(1);
    columns += QStringList{"PembayaranVia", "FakturBayar"};
    return columns;
}

bool Succeeds(TestWorld &world, const QString &sql)
{
    // Only DatabaseError counts as a refusal. Any other exception escapes and fails the test.
    try {
        world.Exec(sql);
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

}  // namespace

void TestCore::viewsHaveTheirColumnsInOrder_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("Qmutasi") << "Qmutasi" << QmutasiColumns;
    QTest::newRow("Qbilling") << "Qbilling" << QbillingColumns();
    QTest::newRow("Qmenu") << "Qmenu" << QStringList{"iduser",      "duser",   "dpassword", "NamaLengkap", "dgroup",
                                                     "menucaption", "menutag", "menulevel", "flag"};
}

void TestCore::viewsHaveTheirColumnsInOrder()
{
    QFETCH(QString, view);
    QFETCH(QStringList, columns);
    TestWorld world;
    // PostgreSQL folds the names to lower case; fields are looked up without regard to it.
    const auto lower = [](QStringList names) {
        for (QString &name : names)
            name = name.toLower();
        return names;
    };
    // Both sides are lowered, so only the names and their order are compared, not their case.
    QCOMPARE(lower(ColumnsOf(world.Dm(), view)), lower(columns));
    // The size checks guard the expected lists themselves. A column missing from both the view and
    // the list would otherwise pass unnoticed.
    if (view == QLatin1String("Qbilling"))
        QCOMPARE(columns.size(), 53);
    if (view == QLatin1String("Qmutasi"))
        QCOMPARE(columns.size(), 32);
}

void TestCore::uniqueIndexesRefuseDuplicates_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("accepted");
    // Each row runs first, which must succeed, then second, and accepted says whether second
    // passes. Uniqueness ignores case: GANJIL and ganjil clash, while another semester in the same
    // year is accepted.
    QTest::newRow("same year and semester")
        << "INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester) VALUES ('1', '2026/2027', 'GANJIL')"
        << "INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester) VALUES ('2', '2026/2027', 'ganjil')"
        << false;
    QTest::newRow("same year, other semester")
        << "INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester) VALUES ('1', '2026/2027', 'GANJIL')"
        << "INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester) VALUES ('2', '2026/2027', 'GENAP')"
        << true;
    // A repeated key is refused even with a new class name, and the same class name in other case
    // is refused under a new key.
    QTest::newRow("same key") << "INSERT INTO tblkelas (idKelas, kelas) VALUES ('1', 'VII-A')"
                              << "INSERT INTO tblkelas (idKelas, kelas) VALUES ('1', 'VII-B')" << false;
    QTest::newRow("class name") << "INSERT INTO tblkelas (idKelas, kelas) VALUES ('1', 'VII-A')"
                                << "INSERT INTO tblkelas (idKelas, kelas) VALUES ('2', 'vii-a')" << false;
    // itemPembayaran is unique on its own, so the same item under another JenisPembayaran is still
    // refused.
    QTest::newRow("item name") << "INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran) "
                                  "VALUES ('1', 'BULANAN', 'SPP')"
                               << "INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran) "
                                  "VALUES ('2', 'INSIDENTIL', 'SPP')"
                               << false;
    QTest::newRow("bank name") << "INSERT INTO tblBank (idBank, NamaBank) VALUES ('1', 'BANK BRI')"
                               << "INSERT INTO tblBank (idBank, NamaBank) VALUES ('2', 'Bank BRI')" << false;
    QTest::newRow("user name") << "INSERT INTO tbluser (iduser, duser, dgroup) VALUES ('1', 'kasir', 'Administrator')"
                               << "INSERT INTO tbluser (iduser, duser, dgroup) VALUES ('2', 'KASIR', 'Administrator')"
                               << false;
    // tblgroup takes its two values by position, and the group name clashes across case.
    QTest::newRow("group name") << "INSERT INTO tblgroup VALUES ('Kasir', '')"
                                << "INSERT INTO tblgroup VALUES ('kasir', 'lain')" << false;
    QTest::newRow("student number") << "INSERT INTO tblsiswa (Noinduk, Nama) VALUES ('A1', 'Adi')"
                                    << "INSERT INTO tblsiswa (Noinduk, Nama) VALUES ('a1', 'Budi')" << false;
}

void TestCore::uniqueIndexesRefuseDuplicates()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, accepted);
    TestWorld world;
    QVERIFY(Succeeds(world, first));
    QCOMPARE(Succeeds(world, second), accepted);
}

void TestCore::relationshipsRefuseOrphansAndDeletesInUse_data()
{
    QTest::addColumn<QString>("statement");
    // Each statement runs against a world where one bill ties every table together. Each delete
    // therefore hits a row still referenced, and each insert names a key that does not exist.
    QTest::newRow("delete a class in use") << "DELETE FROM tblkelas WHERE kelas='VII-A'";
    QTest::newRow("delete a year in use") << "DELETE FROM tbltahunajaran";
    QTest::newRow("delete an item in use") << "DELETE FROM tblJenisPembayaran";
    QTest::newRow("delete a placement with bills") << "DELETE FROM tblmutasi";
    QTest::newRow("delete a placed student") << "DELETE FROM tblsiswa";
    QTest::newRow("placement of an unknown student")
        << "INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran) "
           "SELECT 'x', 'TIDAK-ADA', idKelas, idTahunAjaran FROM tblkelas, tbltahunajaran";
    QTest::newRow("placement in an unknown class")
        << "INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran) "
           "SELECT 'x', '001', 'TIDAK-ADA', idTahunAjaran FROM tbltahunajaran";
    QTest::newRow("bill of an unknown placement")
        << "INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi) "
           "SELECT 'x', idJenisPembayaran, 'TIDAK-ADA' FROM tblJenisPembayaran";
    QTest::newRow("bill of an unknown item") << "INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi) "
                                                "SELECT 'x', 'TIDAK-ADA', idmutasi FROM tblmutasi";
}

void TestCore::relationshipsRefuseOrphansAndDeletesInUse()
{
    QFETCH(QString, statement);
    TestWorld world;
    const QString year = world.AddYear("2026/2027", "GANJIL", true);
    const QString kelas = world.AddClass("VII-A", 7);
    world.AddStudent("001", "Adi");
    const QString placement = world.AddPlacement("001", kelas, year);
    world.AddBill(world.AddItem("BULANAN", "SPP"), placement, "JULI", 150000);
    // The row total over the six tables, taken before and after, shows that the refused statement
    // left nothing changed, not even part of a multi-row delete.
    const int rowsBefore = world
                               .Scalar("SELECT (SELECT COUNT(*) FROM tblkelas) + (SELECT COUNT(*) FROM tbltahunajaran)"
                                       " + (SELECT COUNT(*) FROM tblmutasi) + (SELECT COUNT(*) FROM tblbilling)"
                                       " + (SELECT COUNT(*) FROM tblsiswa) + (SELECT COUNT(*) FROM tblJenisPembayaran)")
                               .toInt();
    QVERIFY(!Succeeds(world, statement));
    const int rowsAfter = world
                              .Scalar("SELECT (SELECT COUNT(*) FROM tblkelas) + (SELECT COUNT(*) FROM tbltahunajaran)"
                                      " + (SELECT COUNT(*) FROM tblmutasi) + (SELECT COUNT(*) FROM tblbilling)"
                                      " + (SELECT COUNT(*) FROM tblsiswa) + (SELECT COUNT(*) FROM tblJenisPembayaran)")
                              .toInt();
    QCOMPARE(rowsAfter, rowsBefore);
}

void TestCore::columnsHaveTheirDefaults()
{
    TestWorld world;
    const QString year = world.AddYear("2026/2027", "GANJIL");
    const QString kelas = world.AddClass("VII-A", 7);
    world.AddStudent("001", "Adi");
    const QString placement = world.AddPlacement("001", kelas, year);
    world.AddBill(world.AddItem("BULANAN", "SPP"), placement, "JULI", 150000);
    // flag is left out, so the menu row shows the column default.
    world.Exec("INSERT INTO tblmenu (dgroup, menucaption, menutag, menulevel) VALUES ('Administrator', 'X', 99, 0)");

    // AddPlacement and AddBill leave these columns unset, so the values read are the schema
    // defaults: both placement flags 1, nothing paid and no discount.
    QCOMPARE(world.Scalar("SELECT flagKelas FROM tblmutasi").toInt(), 1);
    QCOMPARE(world.Scalar("SELECT flagaktif FROM tblmutasi").toInt(), 1);
    QCOMPARE(world.Scalar("SELECT jumlahBayar FROM tblbilling").toLongLong(), 0);
    QCOMPARE(world.Scalar("SELECT Diskon FROM tblbilling").toLongLong(), 0);
    QCOMPARE(world.Scalar("SELECT flag FROM tblmenu WHERE menutag=99").toInt(), 0);
    // The view matches Jumlahbayar whatever its case, and the default 0 makes the new bill show
    // here.
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM Qbilling WHERE Jumlahbayar=0").toInt(), 1);
    // A new placement is listed at once among the not-picked, current placements.
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM Qmutasi WHERE flagKelas=true AND flagaktif=true").toInt(), 1);
}

void TestCore::initialContentHasAdministratorWithEveryRight()
{
    TestWorld world;
    // A fresh database holds 32 menu rows, all for Administrator with flag set, so no other group
    // has any right.
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tblmenu WHERE dgroup='Administrator' AND flag=true").toInt(), 32);
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tblmenu").toInt(), 32);
    QCOMPARE(world.Scalar("SELECT menucaption FROM tblmenu WHERE menutag=1").toString(), QStringLiteral("File"));
    // Captions are compared with their blanks, the leading indent and any trailing space included.
    QCOMPARE(world.Scalar("SELECT menucaption FROM tblmenu WHERE menutag=11").toString(), QStringLiteral("    Login"));
    QCOMPARE(world.Scalar("SELECT menucaption FROM tblmenu WHERE menutag=44").toString(),
             QStringLiteral("    Import Data Siswa "));
    // Qmenu pairs the seeded administrator with all 32 rights.
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM Qmenu WHERE duser=?", {TestAdminUser}).toInt(), 32);

    // The stored password differs from the plain text. Password::Verify accepts the right one and
    // refuses it in upper case, so the check is case-sensitive.
    const QString stored = world.Scalar("SELECT dpassword FROM tbluser WHERE duser=?", {TestAdminUser}).toString();
    QVERIFY(stored != TestAdminPassword);
    QVERIFY(Password::Verify(stored, TestAdminPassword));
    QVERIFY(!Password::Verify(stored, TestAdminPassword.toUpper()));

    if (TestWorld::OnServer()) {
        QCOMPARE(world.Scalar("SELECT idaplikasi FROM tblaplikasi").toInt(), Schema::ApplicationId);
        QCOMPARE(world.Scalar("SELECT versiskema FROM tblaplikasi").toInt(), Schema::Version);
        return;
    }
    QCOMPARE(world.Scalar("PRAGMA application_id").toInt(), Schema::ApplicationId);
    QCOMPARE(world.Scalar("PRAGMA user_version").toInt(), Schema::Version);
    // The file is also in WAL journal mode with foreign keys enforced, which the relationship
    // tests depend on under SQLite.
    QCOMPARE(world.Scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    QCOMPARE(world.Scalar("PRAGMA foreign_keys").toInt(), 1);
}

void TestCore::textComparisonsIgnoreLetterCase()
{
    TestWorld world;
    const QString year = world.AddYear("2026/2027", "GANJIL", true);
    const QString kelas = world.AddClass("VII-A", 7);
    world.AddStudent("001", "Adi Nugroho");
    world.AddPlacement("001", kelas, year);
    // The semester was stored in capitals, yet the mixed-case lookup matches, as do LIKE and = on
    // the view's text columns.
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tbltahunajaran WHERE semester='Ganjil'").toInt(), 1);
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM Qmutasi WHERE Nama LIKE '%NUGROHO%'").toInt(), 1);
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM Qmutasi WHERE kelas='vii-a'").toInt(), 1);
    // Listing years with the active one first.
    world.AddYear("2025/2026", "GENAP");
    // aktif DESC must put the year added as active first, even though the other year was added
    // later.
    QCOMPARE(world.Scalar("SELECT TahunAjaran FROM tbltahunajaran ORDER BY aktif DESC").toString(),
             QStringLiteral("2026/2027"));
}

void TestCore::creatingOverAnExistingFileIsRefused()
{
    TestWorld world;
    if (TestWorld::OnServer()) {
        // A server database that holds tables is no place for a new school.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Schema::CreateDatabase(world.DatabasePath(), {"x", "y", "z"}));
        // The refused create leaves the existing single user in place.
        QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tbluser").toInt(), 1);
        return;
    }
    // The raw bytes are taken first, so the comparison proves the refused create did not touch the
    // file at all.
    const QByteArray before = [&] {
        QFile f(world.DatabasePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Schema::CreateDatabase(world.DatabasePath(), {"x", "y", "z"}));
    QFile f(world.DatabasePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// A database of the first version (the demo database a school already has) gets
// the receipt register and the audit trail when it is opened; its receipts keep their numbers.
void TestCore::olderDatabaseIsUpgradedWhenOpened()
{
    TestWorld world;
    const QString year = world.AddYear("2026/2027", "GANJIL", true);
    world.AddStudent("001", "Adi");
    const QString placement = world.AddPlacement("001", world.AddClass("VII-A", 7), year);
    const QString bill = world.AddBill(world.AddItem("INSIDENTIL", "Seragam"), placement, "Seragam", 500000);
    world.Exec("UPDATE tblbilling SET StatusBilling = 'LUNAS', FakturBayar = '20260101080000000',"
               " tglBayar = '2026-01-01', BillingAddBy = 'Kasir Lama' WHERE idBilling = ?",
               {bill});
    // Dropping these tables and setting the version back to 1 turns the fresh database into a
    // first-version one. On a server the function named after tblaudit is dropped as well.
    world.Exec("DROP TABLE tblaudit");
    world.Exec("DROP TABLE tblfaktur");
    if (TestWorld::OnServer()) {
        world.Exec("DROP FUNCTION tblaudit_tetap()");
        world.Exec("UPDATE tblaplikasi SET versiskema = 1");
    } else {
        world.Exec("PRAGMA user_version = 1");
    }

    // ConnectDatabase performs the upgrade. When it fails, ConnectionFailure supplies the message
    // shown.
    QVERIFY2(world.Dm().ConnectDatabase(world.DatabasePath()), qPrintable(world.Dm().ConnectionFailure()));
    QCOMPARE(world.Scalar(TestWorld::OnServer() ? "SELECT versiskema FROM tblaplikasi" : "PRAGMA user_version").toInt(),
             Schema::Version);
    // The upgrade fills tblfaktur from the paid bill, keeping its FakturBayar and taking
    // FakturAddBy from BillingAddBy.
    QCOMPARE(world.Scalar("SELECT FakturBayar || ' ' || FakturAddBy FROM tblfaktur").toString(),
             QStringLiteral("20260101080000000 Kasir Lama"));
    world.Exec("INSERT INTO tblaudit (idAudit, Aksi, idBilling) VALUES ('1', 'BATAL BAYAR', ?)", {bill});
    // The recreated audit table takes inserts but refuses updates and deletes. The count shows the
    // one row survives both attempts.
    for (const char *change : {"UPDATE tblaudit SET Aksi = 'lain'", "DELETE FROM tblaudit"})
        QVERIFY(!Succeeds(world, QString::fromLatin1(change)));
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tblaudit").toInt(), 1);
    // Opened again, it is simply ours.
    QVERIFY(world.Dm().ConnectDatabase(world.DatabasePath()));
    // Opening again does not copy the receipts a second time: the count stays one.
    QCOMPARE(world.Scalar("SELECT COUNT(*) FROM tblfaktur").toInt(), 1);
}
