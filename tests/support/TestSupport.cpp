#include "TestSupport.h"

#include "Ids.h"
#include "MenuItems.h"
#include "Password.h"
#include "Schema.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

TestWorld::TestWorld(const QDateTime &now) : clock(now)
{
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    Dialogs::Install(&dialogs);
    Clock::Install(&clock);
    Schema::CreateDatabase(DatabasePath(), {TestAdminUser, TestAdminPassword, QStringLiteral("Admin Sekolah")});
    dm_ = std::make_unique<TDM>();
    if (!dm_->ConnectDatabase(DatabasePath()))
        throw DatabaseError(QStringLiteral("test database did not open"));
    DM = dm_.get();
}

TestWorld::~TestWorld()
{
    dm_.reset();
    Dialogs::Install(nullptr);
    Clock::Install(nullptr);
}

void TestWorld::UseBusyTimeout(int milliseconds)
{
    dm_->BusyTimeoutMs = milliseconds;
    if (!dm_->ConnectDatabase(DatabasePath()))
        throw DatabaseError(QStringLiteral("test database did not open"));
}

OtherDeskLock::OtherDeskLock(const QString &path) : connectionName_(QStringLiteral("other-desk-") + Ids::NewId())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(path);
    if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DatabaseError(QStringLiteral("the other desk could not lock the database"));
}

OtherDeskLock::~OtherDeskLock()
{
    Release();
}

void OtherDeskLock::Release()
{
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

void TestWorld::InjectFault(const QString &name, const QString &table, const QString &event, const QString &condition)
{
    if (dm_->Koneksi().driverName() == QLatin1String("QPSQL")) {
        Exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1' USING ERRCODE = '23000';"
                            " END $$ LANGUAGE plpgsql")
                 .arg(name));
        Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE FUNCTION %1()")
                 .arg(name, event, table, condition));
        return;
    }
    Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, '%1'); END")
             .arg(name, event, table, condition));
}

void TestWorld::RemoveFault(const QString &name, const QString &table)
{
    if (dm_->Koneksi().driverName() == QLatin1String("QPSQL")) {
        Exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
        Exec(QStringLiteral("DROP FUNCTION %1()").arg(name));
        return;
    }
    Exec(QStringLiteral("DROP TRIGGER %1").arg(name));
}

void TestWorld::Exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(dm_->Koneksi());
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

QVariant TestWorld::Scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(dm_->Koneksi());
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
    return query.next() ? query.value(0) : QVariant();
}

QString TestWorld::AddYear(const QString &year, const QString &semester, bool active)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tbltahunajaran (idTahunAjaran, TahunAjaran, semester, Mulai, Akhir, DateAdd, Aktif)"
                        " VALUES (?, ?, ?, '2026-07-13', '2026-12-19', '2026-06-20', ?)"),
         {id, year, semester, active ? 1 : 0});
    return id;
}

QString TestWorld::AddClass(const QString &name, int level)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas, keteranganKelas) VALUES (?, ?, ?, '')"),
         {id, level, name});
    return id;
}

QString TestWorld::AddStudent(const QString &noInduk, const QString &name, const QString &sex)
{
    Exec(QStringLiteral("INSERT INTO tblsiswa (Noinduk, NISN, Nama, JenisKelamin, TempatLahir, TanggalLahir)"
                        " VALUES (?, ?, ?, ?, 'Bandung', '2013-05-01')"),
         {noInduk, QStringLiteral("00") + noInduk, name, sex});
    return noInduk;
}

QString TestWorld::AddPlacement(const QString &noInduk, const QString &classId, const QString &yearId)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas,"
                        " KeteranganMutasi) VALUES (?, ?, ?, ?, '2026-07-13', 'Siswa Baru')"),
         {id, noInduk, classId, yearId});
    return id;
}

QString TestWorld::AddItem(const QString &kind, const QString &name)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran)"
                        " VALUES (?, ?, ?)"),
         {id, kind, name});
    return id;
}

QString TestWorld::AddBank(const QString &name)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblBank (idBank, NamaBank, NoRekening, KeteranganBank) VALUES (?, ?, '', '')"),
         {id, name});
    return id;
}

QString TestWorld::AddBill(const QString &itemId, const QString &placementId, const QString &name, Money amount)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tblbilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling, KeteranganBilling,"
                        " BesarPembayaran, StatusBilling, tglBilling, BillingTahunAjaran)"
                        " VALUES (?, ?, ?, ?, ?, ?, 'BELUM LUNAS', '2026-07-13', '2026/2027')"),
         {id, itemId, placementId, name, name, amount});
    return id;
}

void TestWorld::AddGroup(const QString &group, const QList<int> &deniedTags)
{
    Exec(QStringLiteral("INSERT INTO tblgroup (dgroup, Keterangan) VALUES (?, '')"), {group});
    for (const MenuItemInfo &item : MainMenuItems) {
        Exec(QStringLiteral("INSERT INTO tblmenu (dgroup, menucaption, menutag, menulevel, flag) VALUES (?, ?, ?, ?, ?)"),
             {group, QString(4 * item.level, QLatin1Char(' ')) + QString::fromUtf8(item.caption), item.tag, item.level,
              deniedTags.contains(item.tag) ? 0 : 1});
    }
}

QString TestWorld::AddUser(const QString &user, const QString &password, const QString &fullName, const QString &group)
{
    const QString id = Ids::NewId();
    Exec(QStringLiteral("INSERT INTO tbluser (iduser, duser, dpassword, NamaLengkap, dgroup) VALUES (?, ?, ?, ?, ?)"),
         {id, user, Password::Hash(password), fullName, group});
    return id;
}
