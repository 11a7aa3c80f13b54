/*
 * Drives the group window (TFrmGroup) and the user window (TFrmUser) through their buttons and
 * fields, then checks the outcome with SQL on the world's database and with the text of the last
 * dialog shown. Every test builds its own TestWorld. Its `dialogs` records each message shown and
 * hands out queued answers to confirmation questions. In these tests a group's rights are its rows
 * in tblmenu, one row per menu entry, and a false flag marks a right taken away. The tag lists
 * given to AddGroup are the tags whose flag starts false.
 */
#include "TestCore.h"

#include "Driver.h"
#include "MenuItems.h"
#include "Password.h"
#include "TestSupport.h"
#include "UGroup.h"
#include "UUser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Returns the first column of the first row as an int, so it serves both COUNT(*) queries and
// single boolean flags read as 0 or 1.
int Count(TestWorld &world, const QString &sql, const QVariantList &values = {})
{
    return world.Scalar(sql, values).toInt();
}

}  // namespace

// Saving a new group writes all 32 menu rows for it, all granted, with captions indented as in the
// menu. A second save with empty fields is refused.
void TestCore::newGroupGetsEveryMenuRow()
{
    TestWorld world;
    TFrmGroup window;
    window.show();
    // The fresh world holds a single group, so the counter starts at 1.
    QCOMPARE(window.LblJumlah->text(), QStringLiteral("Jumlah Group : 1"));
    // The info box stays locked until Tambah or Ubah opens it.
    QVERIFY(!window.gbinfo->isEnabled());
    window.BtnTambah->click();
    QVERIFY(window.gbinfo->isEnabled());
    window.Egroup->setText(QStringLiteral("Kasir"));
    window.Eketerangan->setText(QStringLiteral("Petugas loket"));
    window.BtnSimpan->click();

    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Kasir'"), 32);
    QCOMPARE(world.Scalar("SELECT menucaption FROM tblmenu WHERE dgroup='Kasir' AND menutag=1").toString(),
             QStringLiteral("File"));
    QCOMPARE(world.Scalar("SELECT menucaption FROM tblmenu WHERE dgroup='Kasir' AND menutag=11").toString(),
             QStringLiteral("    Login"));
    QCOMPARE(world.Scalar("SELECT Keterangan FROM tblgroup WHERE dgroup='Kasir'").toString(),
             QStringLiteral("Petugas loket"));
    QCOMPARE(window.LblJumlah->text(), QStringLiteral("Jumlah Group : 2"));
    QVERIFY(window.CbGroup->findText(QStringLiteral("Kasir")) >= 0);

    // A user of the new group can log in now that its rows exist.
    world.AddUser(QStringLiteral("kasir"), QStringLiteral("k"), QStringLiteral("Kasir"), QStringLiteral("Kasir"));
    // A login as this user succeeds, and it can only do so once the group's menu rows exist.
    world.Dm().LoginUser = QStringLiteral("kasir");
    world.Dm().LoginPassword = QStringLiteral("k");
    QVERIFY(world.Dm().CheckLogin());

    // The fields are empty again, so this save stops at the completeness check.
    window.BtnTambah->click();
    window.BtnSimpan->click();
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Lengkapi Data !"));
}

// The group name is compared without regard to case, so "KASIR" collides with "Kasir".
void TestCore::duplicateGroupWritesNothing()
{
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"), {55});
    TFrmGroup window;
    window.show();
    window.BtnTambah->click();
    window.Egroup->setText(QStringLiteral("KASIR"));
    window.BtnSimpan->click();
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Data User Sudah Ada !"));
    // Kasir's rows are untouched: still 32, and its one removed right is still off.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Kasir'"), 32);
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Kasir' AND flag=false"), 1);
    // Two groups remain: Administrator and Kasir.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblgroup"), 2);
}

// Renaming a group carries its menu rows, its removed rights and its users over to the new name. A
// rename onto a name already taken is refused.
void TestCore::renamedGroupKeepsItsRightsAndUsers()
{
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"), {55, 56});
    world.AddUser(QStringLiteral("kasir"), QStringLiteral("k"), QStringLiteral("Kasir"), QStringLiteral("Kasir"));
    world.AddGroup(QStringLiteral("Bendahara"));
    TFrmGroup window;
    window.show();
    // Picking a row of the grid fills the fields from that group, which Ubah then edits.
    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("Kasir")});
    QCOMPARE(window.Egroup->text(), QStringLiteral("Kasir"));
    window.BtnUbah->click();
    window.Egroup->setText(QStringLiteral("Loket"));
    window.BtnSimpan->click();
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblgroup WHERE dgroup='Kasir'"), 0);
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Kasir'"), 0);
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Loket'"), 32);
    // Both rights that were removed in Kasir (55 and 56) are still removed under Loket.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Loket' AND flag=false"), 2);
    QCOMPARE(world.Scalar("SELECT dgroup FROM tbluser WHERE duser='kasir'").toString(), QStringLiteral("Loket"));

    // Renaming onto another group's name changes nothing at all.
    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("Loket")});
    window.BtnUbah->click();
    window.Egroup->setText(QStringLiteral("Bendahara"));
    window.BtnSimpan->click();
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Data User Sudah Ada !"));
    // Nothing moved: both groups still hold all 32 rows, and the user stays in Loket.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Loket'"), 32);
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Bendahara'"), 32);
    QCOMPARE(world.Scalar("SELECT dgroup FROM tbluser WHERE duser='kasir'").toString(), QStringLiteral("Loket"));
}

// Administrator is guarded on three paths: picking it in the grid, listing its rights, and
// renaming another group onto it. Each path shows its own message, and the test compares that text
// exactly.
void TestCore::administratorGroupCannotBeChanged()
{
    TestWorld world;
    TFrmGroup window;
    window.show();
    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("Administrator")});
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Group Administrator TIDAK bisa diubah !"));
    // The refused pick loads nothing into the fields.
    QVERIFY(window.Egroup->text().isEmpty());

    window.CbGroup->setCurrentText(QStringLiteral("Administrator"));
    window.BtnMenu->click();
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Group Administrator TIDAK BISA dirubah"));
    QCOMPARE(window.CLBMenu->count(), 0);

    world.AddGroup(QStringLiteral("Kasir"));
    // Kasir was added after the window opened, so the groups are read again before it can be
    // picked.
    window.LoadGroups();
    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("Kasir")});
    window.BtnUbah->click();
    window.Egroup->setText(QStringLiteral("Administrator"));
    window.BtnSimpan->click();
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Group Administraor TIDAK BISA DIRUBAH"));
    // Administrator keeps all 32 rights, and Kasir keeps its own name.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Administrator' AND flag=true"), 32);
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblgroup WHERE dgroup='Kasir'"), 1);
}

// The rights list shows one item per menu row, checked where the stored flag is true. Saving
// writes each item back: a partially checked item counts as granted and an unchecked one as
// removed.
void TestCore::rightsListShowsAndSavesTheStoredRights()
{
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"), {6, 61});
    TFrmGroup window;
    window.show();
    window.CbGroup->setCurrentText(QStringLiteral("Kasir"));
    window.BtnMenu->click();
    QCOMPARE(window.CLBMenu->count(), 32);
    QCOMPARE(window.lblMenu->text(), QStringLiteral("Jumlah Menu : 32"));
    // While a list is shown, it can only be saved, not listed again.
    QVERIFY(!window.BtnMenu->isEnabled());
    QVERIFY(window.BtnHak->isEnabled());
    const auto item = [&](const QString &caption) {
        // value(0) yields a null pointer when no item has that exact caption.
        return window.CLBMenu->findItems(caption, Qt::MatchExactly).value(0);
    };
    QCOMPARE(item(QStringLiteral("Laporan"))->checkState(), Qt::Unchecked);
    QCOMPARE(item(QStringLiteral("    Laporan Siswa"))->checkState(), Qt::Unchecked);
    // Tags 6 and 61 were stored as removed, so their items start unchecked. The other items start
    // checked.
    QCOMPARE(item(QStringLiteral("File"))->checkState(), Qt::Checked);

    item(QStringLiteral("    Laporan Siswa"))->setCheckState(Qt::PartiallyChecked);
    item(QStringLiteral("    Pembayaran Siswa"))->setCheckState(Qt::Unchecked);
    window.BtnHak->click();
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Menu Sudah Disimpan !"));
    // A save clears the list.
    QCOMPARE(window.CLBMenu->count(), 0);
    QCOMPARE(Count(world, "SELECT flag FROM tblmenu WHERE dgroup='Kasir' AND menutag=61"), 1);
    QCOMPARE(Count(world, "SELECT flag FROM tblmenu WHERE dgroup='Kasir' AND menutag=55"), 0);
    QCOMPARE(Count(world, "SELECT flag FROM tblmenu WHERE dgroup='Kasir' AND menutag=6"), 0);
    // 30 = 32 minus tag 6, which stays unchecked, and tag 55, which was just unchecked. Tag 61 is
    // granted again because of its partial check.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Kasir' AND flag=true"), 30);
}

// The list follows MainMenuItems in order, with four spaces of indentation per level.
void TestCore::rightsAreListedInMenuOrderAndSavedToTheirGroup()
{
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"));
    world.AddGroup(QStringLiteral("Tamu"), {32});
    // Every user already present moves into Tamu, which lacks one right. Budi, added next, becomes
    // the only Kasir user.
    world.Exec(QStringLiteral("UPDATE tbluser SET dgroup='Tamu'"));
    world.AddUser(QStringLiteral("budi"), QStringLiteral("b"), QStringLiteral("Budi"), QStringLiteral("Kasir"));
    TFrmGroup window;
    window.show();
    window.CbGroup->setCurrentText(QStringLiteral("Kasir"));
    window.BtnMenu->click();
    QStringList shown;
    for (int i = 0; i < window.CLBMenu->count(); ++i)
        shown << window.CLBMenu->item(i)->text();
    QStringList menu;
    for (const MenuItemInfo &item : MainMenuItems)
        menu << QString(4 * item.level, QLatin1Char(' ')) + QString::fromUtf8(item.caption);
    QCOMPARE(shown, menu);

    // Kasir's users are the only ones who manage users and groups: that right stays.
    window.CLBMenu->findItems(QStringLiteral("    Group Akses"), Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    window.BtnHak->click();
    QVERIFY(world.dialogs.LastText().startsWith(QStringLiteral("Harus tetap ada sedikitnya satu user")));
    // The refused save writes nothing, so Kasir keeps all 32 rights.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tblmenu WHERE dgroup='Kasir' AND flag=true"), 32);

    // Another group chosen puts the list away: it is never saved onto a group it was not shown for.
    window.CbGroup->setCurrentText(QStringLiteral("Tamu"));
    // Switching the group empties the list and turns the buttons back to listing.
    QCOMPARE(window.CLBMenu->count(), 0);
    QVERIFY(!window.BtnHak->isEnabled());
    QVERIFY(window.BtnMenu->isEnabled());
}

// A user is added, changed twice and deleted through the window. The counter, the stored row and
// the stored password are checked at each step.
void TestCore::userWindowAddsChangesAndDeletes()
{
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"));
    TFrmUser window;
    window.show();
    QCOMPARE(window.LblJumlah->text(), QStringLiteral("Jumlah user : 1"));
    QVERIFY(!window.gbinfo->isEnabled());

    window.BtnTambah->click();
    QVERIFY(window.gbinfo->isEnabled());
    QVERIFY(!window.BtnTambah->isEnabled());
    window.CbGroup->setCurrentText(QStringLiteral("Kasir"));
    window.ENama->setText(QStringLiteral("Siti Kasir"));
    window.Euser->setText(QStringLiteral("siti"));
    window.Epassword->setText(QStringLiteral("Loket-1"));
    window.Eulang->setText(QStringLiteral("Loket-1"));
    window.BtnSimpan->click();
    // A valid add shows no dialog at all.
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(window.LblJumlah->text(), QStringLiteral("Jumlah user : 2"));
    QVERIFY(!window.gbinfo->isEnabled());
    const QString stored = world.Scalar("SELECT dpassword FROM tbluser WHERE duser='siti'").toString();
    // The password is not stored as typed, yet Password::Verify accepts the stored value for it.
    QVERIFY(stored != QStringLiteral("Loket-1"));
    QVERIFY(Password::Verify(stored, QStringLiteral("Loket-1")));
    QCOMPARE(world.Scalar("SELECT dgroup FROM tbluser WHERE duser='siti'").toString(), QStringLiteral("Kasir"));

    // Selecting shows the user but never the password; a change with empty passwords keeps it.
    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("siti")});
    QCOMPARE(window.ENama->text(), QStringLiteral("Siti Kasir"));
    QCOMPARE(window.CbGroup->currentText(), QStringLiteral("Kasir"));
    QVERIFY(window.Epassword->text().isEmpty());
    QVERIFY(window.Eulang->text().isEmpty());
    window.BtnUbah->click();
    window.ENama->setText(QStringLiteral("Siti Aminah"));
    window.BtnSimpan->click();
    QCOMPARE(world.Scalar("SELECT NamaLengkap FROM tbluser WHERE duser='siti'").toString(),
             QStringLiteral("Siti Aminah"));
    // With both password fields empty on a change, the stored password stays as it was.
    QCOMPARE(world.Scalar("SELECT dpassword FROM tbluser WHERE duser='siti'").toString(), stored);

    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("siti")});
    window.BtnUbah->click();
    window.Epassword->setText(QStringLiteral("Baru-2"));
    window.Eulang->setText(QStringLiteral("Baru-2"));
    window.BtnSimpan->click();
    QVERIFY(Password::Verify(world.Scalar("SELECT dpassword FROM tbluser WHERE duser='siti'").toString(),
                             QStringLiteral("Baru-2")));

    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("siti")});
    // The queued false answers the confirmation: the delete is called off, and admin and siti are
    // still both there.
    world.dialogs.answers.enqueue(false);
    window.BtnHapus->click();
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tbluser"), 2);
    world.dialogs.answers.enqueue(true);
    window.BtnHapus->click();
    // The confirmation question names the user being deleted.
    QCOMPARE(world.dialogs.LastText(), QStringLiteral("Apakah Anda yakin akan menghapus data?\n\nsiti"));
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tbluser WHERE duser='siti'"), 0);
    QCOMPARE(window.LblJumlah->text(), QStringLiteral("Jumlah user : 1"));
}

// Each row either adds a new user or changes budi, then expects one refusal message. An empty
// password is refused when adding, while on a change empty passwords keep the old one.
void TestCore::userWindowRefusesBadInput_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing full name") << true << ""
                                       << "budi"
                                       << "x"
                                       << "x"
                                       << "Lengkapi Data !";
    QTest::newRow("missing password") << true << "Budi"
                                      << "budi"
                                      << ""
                                      << ""
                                      << "Lengkapi Data !";
    QTest::newRow("passwords differ") << true << "Budi"
                                      << "budi"
                                      << "abc"
                                      << "abd"
                                      << "Password yang anda masukkan tidak sama !!";
    // User names collide without regard to case, so "ADMIN" hits the existing admin.
    QTest::newRow("name taken, other case") << true << "Budi"
                                            << "ADMIN"
                                            << "x"
                                            << "x"
                                            << "User sudah ada!";
    // A quote in the user name brings no error of its own. The save ends at the password mismatch,
    // with nothing written.
    QTest::newRow("name with a quote") << true << "Budi"
                                       << "ad\"min"
                                       << "x"
                                       << "y"
                                       << "Password yang anda masukkan tidak sama !!";
    QTest::newRow("change: passwords differ") << false << "Budi"
                                              << "budi"
                                              << "abc"
                                              << ""
                                              << "Password yang anda masukkan tidak sama !!";
    // Renaming budi onto the existing "admin" is refused with its own message.
    QTest::newRow("change onto a taken name") << false << "Budi"
                                              << "admin"
                                              << ""
                                              << ""
                                              << "Ada Data Yang salah";
}

// The world holds admin and budi (password "lama"). Whichever refusal comes, budi's row must stay
// exactly as it was.
void TestCore::userWindowRefusesBadInput()
{
    QFETCH(bool, adding);
    QFETCH(QString, name);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"));
    world.AddUser(QStringLiteral("budi"), QStringLiteral("lama"), QStringLiteral("Budi"), QStringLiteral("Kasir"));
    TFrmUser window;
    window.show();
    if (adding) {
        window.BtnTambah->click();
    } else {
        Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("budi")});
        window.BtnUbah->click();
    }
    window.ENama->setText(name);
    window.Euser->setText(user);
    window.Epassword->setText(password);
    window.Eulang->setText(repeat);
    window.BtnSimpan->click();
    QCOMPARE(world.dialogs.LastText(), message);
    // Still only admin and budi.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tbluser"), 2);
    QCOMPARE(world.Scalar("SELECT NamaLengkap FROM tbluser WHERE duser='budi'").toString(), QStringLiteral("Budi"));
    QVERIFY(Password::Verify(world.Scalar("SELECT dpassword FROM tbluser WHERE duser='budi'").toString(),
                             QStringLiteral("lama")));
}

// Two deletes end without any question or any row removed. Batal followed by Ubah still edits the
// highlighted row.
void TestCore::userWindowDeletesOnlyWhenAllowed()
{
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"));
    world.AddUser(QStringLiteral("budi"), QStringLiteral("b"), QStringLiteral("Budi"), QStringLiteral("Kasir"));
    world.AddUser(QStringLiteral("adm2"), QStringLiteral("a"), QStringLiteral("admin"), QStringLiteral("Kasir"));
    TFrmUser window;
    window.show();

    // The search narrows the list to one user: nothing happens, nothing is asked.
    window.Ecari->setText(QStringLiteral("bud"));
    QCOMPARE(window.LblJumlah->text(), QStringLiteral("Jumlah user : 1"));
    // Clicks the first row the search left in the grid.
    Driver(&window, world.dialogs, QStringLiteral("grDataR")).ClickRow(0);
    window.BtnHapus->click();
    QVERIFY(world.dialogs.shown.isEmpty());

    window.Ecari->clear();
    // adm2's full name is "admin". Its delete also ends with no dialog shown.
    Driver(&window, world.dialogs, QStringLiteral("grDataR")).PickRow({QStringLiteral("adm2")});
    window.BtnHapus->click();
    QVERIFY(world.dialogs.shown.isEmpty());

    window.BtnUbah->click();
    QVERIFY(window.BtnSimpan->isEnabled());
    // Batal closes the edit without clearing the selection.
    window.BtnBatal->click();
    // After Batal the highlighted row is the one Ubah takes.
    window.BtnUbah->click();
    QVERIFY(window.BtnSimpan->isEnabled());
    QVERIFY(!window.Euser->text().isEmpty());
    // Still admin, budi and adm2: nothing was deleted.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tbluser"), 3);
}

// Someone must always be able to manage users and groups, and nobody deletes themselves.
void TestCore::theLastUserManagerStays()
{
    // Kasir lacks two rights, so its users do not count as managers. Wati, in Administrator, is
    // logged in at first.
    TestWorld world;
    world.AddGroup(QStringLiteral("Kasir"), {32, 33});
    world.AddUser(QStringLiteral("budi"), QStringLiteral("b"), QStringLiteral("Budi"), QStringLiteral("Kasir"));
    world.AddUser(QStringLiteral("wati"), QStringLiteral("w"), QStringLiteral("Wati"), QStringLiteral("Administrator"));
    world.Dm().LoginUser = QStringLiteral("wati");
    TFrmUser window;
    window.show();
    Driver users(&window, world.dialogs, QStringLiteral("grDataR"));
    const QString lastManager = QStringLiteral("Harus tetap ada sedikitnya satu user yang bisa membuka Group Akses dan"
                                               " User Program; perubahan ini dibatalkan.");

    users.PickRow({QStringLiteral("wati")});
    window.BtnHapus->click();
    // Exactly one message is shown, and it refuses to delete the user who is logged in.
    QCOMPARE(world.dialogs.Texts(), QStringList{"User yang sedang login tidak bisa dihapus."});

    // admin and wati manage; taking admin's group away leaves wati, deleting wati then leaves none.
    world.dialogs.Reset();
    users.PickRow({TestAdminUser});
    // Run clicks Ubah, sets the group combo to Kasir and saves, which moves admin out of the
    // managing group.
    users.Run({"BtnUbah", "CbGroup=Kasir", "BtnSimpan"});
    // Budi and admin are now the two Kasir users.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tbluser WHERE dgroup='Kasir'"), 2);
    // Logging in as budi means a delete of wati meets the last-manager rule, not the logged-in
    // rule.
    world.Dm().LoginUser = QStringLiteral("budi");
    users.PickRow({QStringLiteral("wati")});
    window.BtnHapus->click();
    QCOMPARE(world.dialogs.LastText(), lastManager);
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tbluser WHERE duser='wati'"), 1);
    users.PickRow({QStringLiteral("wati")});
    // Moving wati into Kasir would also leave no manager, so it is refused the same way.
    users.Run({"BtnUbah", "CbGroup=Kasir", "BtnSimpan"});
    QCOMPARE(world.dialogs.LastText(), lastManager);
    // Wati is still in Administrator.
    QCOMPARE(Count(world, "SELECT COUNT(*) FROM tbluser WHERE duser='wati' AND dgroup='Administrator'"), 1);
}
