/*
 * Runs the user-maintenance dialog: a searchable grid of tbluser bound to DM->AUser, and an entry
 * box for adding or changing one user. Clicking a row copies its fields, and its iduser into
 * SelectedId. Tambah and Ubah switch EditMode into entry. Simpan validates, then inserts with a
 * new key or updates by SelectedId. Passwords are written only as Password::Hash values and are
 * never read back. Updates and deletions run inside a transaction that is kept only if
 * UserManagers::Count is still above zero afterwards.
 */
#include "UUser.h"

#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "KeyNavigation.h"
#include "Password.h"
#include "UDM.h"
#include "ULogin.h"
#include "UserManagers.h"
#include "Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmUser::TFrmUser(QWidget *parent)
    : QDialog(parent), LblJumlah(Named(new QLabel, QStringLiteral("LblJumlah"))),
      Ecari(Named(new QLineEdit, QStringLiteral("Ecari"))), grDataR(Named(new QTableView, QStringLiteral("grDataR"))),
      gbinfo(Named(new QGroupBox(QStringLiteral("Input Data Group")), QStringLiteral("gbinfo"))),
      CbGroup(Named(new QComboBox, QStringLiteral("CbGroup"))), ENama(Named(new QLineEdit, QStringLiteral("ENama"))),
      Euser(Named(new QLineEdit, QStringLiteral("Euser"))),
      Epassword(Named(new QLineEdit, QStringLiteral("Epassword"))),
      Eulang(Named(new QLineEdit, QStringLiteral("Eulang"))),
      BtnSimpan(MakeButton(QStringLiteral("BtnSimpan"), QStringLiteral("Simpan"))),
      BtnBatal(MakeButton(QStringLiteral("BtnBatal"), QStringLiteral("Batal"))),
      BtnTambah(MakeButton(QStringLiteral("BtnTambah"), QStringLiteral("Tambah"))),
      BtnUbah(MakeButton(QStringLiteral("BtnUbah"), QStringLiteral("Ubah"))),
      BtnHapus(MakeButton(QStringLiteral("BtnHapus"), QStringLiteral("Hapus"))),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"))), mode_(this)
{
    setObjectName(QStringLiteral("FrmUser"));
    setWindowTitle(QStringLiteral("Form User"));
    UseHashMask(Epassword);
    UseHashMask(Eulang);
    // Both names are limited to 50 characters.
    for (QLineEdit *edit : {ENama, Euser})
        edit->setMaxLength(50);

    auto *list = new QGroupBox(QStringLiteral("Daftar User Program"));
    auto *listLayout = new QVBoxLayout(list);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Cari User")));
    search->addWidget(Ecari);
    listLayout->addLayout(search);
    listLayout->addWidget(grDataR);
    listLayout->addWidget(LblJumlah);
    // The first column has no field name, so it is filled from no column of the data set.
    BindGrid(grDataR, &DM->AUser,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("duser"), QStringLiteral("User"), 110},
              {QStringLiteral("NamaLengkap"), QStringLiteral("Nama Lengkap"), 170},
              {QStringLiteral("dgroup"), QStringLiteral("Group"), 110}});
    grDataR->setMinimumWidth(470);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Group"), CbGroup);
    fields->addRow(QStringLiteral("Nama lengkap"), ENama);
    fields->addRow(QStringLiteral("Nama User"), Euser);
    fields->addRow(QStringLiteral("Password"), Epassword);
    fields->addRow(QStringLiteral("Ulangi Password"), Eulang);
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(BtnSimpan);
    entryButtons->addWidget(BtnBatal);
    auto *entryLayout = new QVBoxLayout(gbinfo);
    entryLayout->addLayout(fields);
    entryLayout->addLayout(entryButtons);
    entryLayout->addStretch();
    gbinfo->setMinimumWidth(300);

    auto *body = new QHBoxLayout;
    body->addWidget(list, 1);
    body->addWidget(gbinfo);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *button : {BtnTambah, BtnUbah, BtnHapus})
        bottom->addWidget(button);
    bottom->addStretch();
    bottom->addWidget(BtnKeluar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(
        new HeaderPanel(QStringLiteral("Form User"),
                        QStringLiteral("Form ini digunakan untuk membuat User yang akan menggunakan program")));
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(body);
    content->addLayout(bottom);
    layout->addLayout(content);
    resize(860, 460);

    for (QWidget *control :
         {static_cast<QWidget *>(ENama), static_cast<QWidget *>(Euser), static_cast<QWidget *>(Epassword),
          static_cast<QWidget *>(Eulang), static_cast<QWidget *>(BtnSimpan)})
        MoveFocusOnEnter(control);
    // Every keystroke in the search field reloads the grid.
    connect(Ecari, &QLineEdit::textChanged, this, Guarded(this, &TFrmUser::LoadUsers));
    connect(grDataR, &QTableView::clicked, this,
            [this] { RunWithFixedText([this] { ShowSelectedUser(); }, QStringLiteral("Data Kosong")); });
    connect(BtnTambah, &QPushButton::clicked, this, &TFrmUser::BtnTambahClick);
    connect(BtnUbah, &QPushButton::clicked, this, &TFrmUser::BtnUbahClick);
    connect(BtnSimpan, &QPushButton::clicked, this, Guarded(this, &TFrmUser::BtnSimpanClick));
    connect(BtnHapus, &QPushButton::clicked, this, Guarded(this, &TFrmUser::BtnHapusClick));
    connect(BtnBatal, &QPushButton::clicked, this, &TFrmUser::BtnBatalClick);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
    mode_.SetEntryControls({gbinfo, BtnSimpan, BtnBatal});
    mode_.SetViewControls({BtnTambah, BtnUbah, BtnHapus});
    // The dialog starts in View: the entry box is off, and Tambah, Ubah and Hapus are on.
    SetMode(EditMode::View);
}

void TFrmUser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, not only the first, so the groups and users are re-read each time the
    // dialog appears.
    RunGuarded([this] {
        FillGroupCombo();
        LoadUsers();
    });
}

void TFrmUser::FillGroupCombo()
{
    DataSet &groups = DM->Aselect;
    groups.SetSQL(QStringLiteral("SELECT dgroup FROM tblgroup"));
    groups.Open();
    FillCombo(CbGroup, groups, QStringLiteral("dgroup"));
    // Aselect is shared, so it is closed once the combo holds the names.
    groups.Close();
}

void TFrmUser::LoadUsers()
{
    DataSet &users = DM->AUser;
    users.Clear();
    users.Add(QStringLiteral("SELECT iduser, duser, NamaLengkap, dgroup FROM tbluser"));
    users.Add(QStringLiteral("WHERE duser like :c"));
    // The search text is wrapped in wildcards: "ad" becomes "%ad%", and an empty search gives
    // "%%", which matches every non-null name.
    users.ParamByName(QStringLiteral("c"), QStringLiteral("%") + Ecari->text() + QStringLiteral("%"));
    users.Open();
    LblJumlah->setText(QStringLiteral("Jumlah user : ") + QString::number(users.RecordCount()));
    // Every reload empties the fields but leaves SelectedId as it was.
    ClearFields();
}

void TFrmUser::ClearFields()
{
    for (QLineEdit *edit : {ENama, Epassword, Euser, Eulang})
        edit->clear();
}

// The stored password is a hash: it is never shown, so both password fields stay empty.
void TFrmUser::ShowSelectedUser()
{
    const DataSet &users = DM->AUser;
    if (users.IsEmpty())
        throw DatabaseError(QStringLiteral("Data Kosong"));
    ENama->setText(users.FieldByName(QStringLiteral("NamaLengkap")).AsString());
    Euser->setText(users.FieldByName(QStringLiteral("duser")).AsString());
    Epassword->clear();
    Eulang->clear();
    // A group name not in the combo gives index -1 and an empty text, so Simpan then refuses with
    // "Lengkapi Data !".
    CbGroup->setCurrentIndex(CbGroup->findText(users.FieldByName(QStringLiteral("dgroup")).AsString()));
    // The key that UpdateUser and DeleteUser act on.
    SelectedId = users.FieldByName(QStringLiteral("iduser")).AsString();
}

// The entry box with Simpan and Batal while adding or editing; Tambah, Ubah and Hapus otherwise.
void TFrmUser::SetMode(EditMode::Mode mode)
{
    mode_.Set(mode);
    if (mode_.IsEntering())
        ENama->setFocus();
}

void TFrmUser::BtnTambahClick()
{
    ClearFields();
    SetMode(EditMode::Add);
}

// The highlighted row is the chosen one, whether or not it was clicked.
void TFrmUser::ShowHighlightedUser()
{
    // Only fills the fields when none is shown yet, so a user already loaded into them is not
    // replaced by the highlighted row.
    if (Euser->text().isEmpty() && !DM->AUser.IsEmpty())
        ShowSelectedUser();
}

void TFrmUser::BtnUbahClick()
{
    ShowHighlightedUser();
    // Still empty here means the list has no rows.
    if (Euser->text().isEmpty()) {
        dialogs().Message(QStringLiteral("Data belum dipilih !"));
        return;
    }
    SetMode(EditMode::Edit);
}

// A new user needs a password typed twice alike; a changed user keeps the old
// password when both password fields are left empty.
void TFrmUser::BtnSimpanClick()
{
    // Names count only after trimming, and a password is required only when adding. When editing,
    // leaving both fields empty passes, but "abc" with an empty repeat fails the comparison below.
    if (CbGroup->currentText().isEmpty() || ENama->text().trimmed().isEmpty() || Euser->text().trimmed().isEmpty()
        || (mode_.IsAdding() && (Epassword->text().isEmpty() || Eulang->text().isEmpty()))) {
        dialogs().Message(QStringLiteral("Lengkapi Data !"));
        return;
    }
    if (Epassword->text() != Eulang->text()) {
        dialogs().Message(QStringLiteral("Password yang anda masukkan tidak sama !!"));
        Epassword->setFocus();
        return;
    }
    // Only new users are checked for a duplicate name; an edit goes straight to the update.
    if (!mode_.IsAdding()) {
        UpdateUser();
        return;
    }
    if (UserNameTaken()) {
        dialogs().Message(QStringLiteral("User sudah ada!"));
        return;
    }
    InsertUser();
}

bool TFrmUser::UserNameTaken()
{
    DataSet &select = DM->Aselect;
    select.Clear();
    select.Add(QStringLiteral("SELECT iduser FROM tbluser WHERE dUser=:du"));
    select.ParamByName(QStringLiteral("du"), Euser->text());
    select.Open();
    // Aselect is left open here.
    return !select.IsEmpty();
}

void TFrmUser::AfterUserWritten()
{
    LoadUsers();
    SetMode(EditMode::View);
    BtnTambah->setFocus();
}

void TFrmUser::InsertUser()
{
    const WriteOutcome outcome = TryWrite([this] {
        DataSet &users = DM->Ainsert;
        users.Clear();
        users.Add(QStringLiteral("INSERT INTO tbluser (iduser,duser,dpassword,NamaLengkap,dgroup)"));
        users.Add(QStringLiteral("VALUES (:idu,:du,:dp,:Nama,:dg)"));
        users.ParamByName(QStringLiteral("du"), Euser->text())
            .ParamByName(QStringLiteral("dp"), Password::Hash(Epassword->text()))
            .ParamByName(QStringLiteral("Nama"), ENama->text())
            .ParamByName(QStringLiteral("dg"), CbGroup->currentText());
        // The new key goes into :idu, so it is not among the values set above.
        ExecInsertWithNewKey(users, QStringLiteral("idu"), QStringLiteral("tbluser"), QStringLiteral("iduser"));
    });
    // Other outcomes leave the entry box open without a message from here.
    if (outcome == WriteOutcome::Refused)
        dialogs().Message(QStringLiteral("Data User Sudah Ada !"));
    if (outcome == WriteOutcome::Done)
        AfterUserWritten();
}

void TFrmUser::UpdateUser()
{
    bool kept = true;
    // kept stays true unless the change was rolled back for leaving no manager, so the box closes
    // only when the update was both done and kept.
    const WriteOutcome outcome = TryWrite([this, &kept] { kept = KeepsAUserManager([this] { WriteUserChange(); }); });
    if (outcome == WriteOutcome::Refused)
        dialogs().Message(QStringLiteral("Ada Data Yang salah"));
    if (outcome == WriteOutcome::Done && kept)
        AfterUserWritten();
}

void TFrmUser::WriteUserChange()
{
    // With an empty password field, dpassword is left out of the SET list entirely. Every part but
    // the last ends in a comma, so the statement stays valid either way.
    const bool newPassword = !Epassword->text().isEmpty();
    DataSet &users = DM->Aupdate;
    users.Clear();
    users.Add(QStringLiteral("UPDATE tbluser"));
    users.Add(QStringLiteral("SET duser=:du,"));
    if (newPassword)
        users.Add(QStringLiteral("dpassword=:dp,"));
    users.Add(QStringLiteral("NamaLengkap=:nama,"));
    users.Add(QStringLiteral("dgroup=:dg"));
    users.Add(QStringLiteral("WHERE iduser=:id"));
    users.ParamByName(QStringLiteral("du"), Euser->text())
        .ParamByName(QStringLiteral("nama"), ENama->text())
        .ParamByName(QStringLiteral("dg"), CbGroup->currentText())
        .ParamByName(QStringLiteral("id"), SelectedId);
    if (newPassword)
        users.ParamByName(QStringLiteral("dp"), Password::Hash(Epassword->text()));
    users.ExecSQL();
}

void TFrmUser::BtnHapusClick()
{
    ShowHighlightedUser();
    // Returns silently when nothing is selected, when the full name is "admin", or when the list
    // shows one row or fewer. The count is of the filtered list, so a search showing a single user
    // blocks deletion.
    if (DM->AUser.RecordCount() <= 1 || Euser->text().isEmpty() || ENama->text() == QLatin1String("admin"))
        return;
    // The logged-in user is matched without regard to case.
    if (Euser->text().compare(DM->LoginUser, Qt::CaseInsensitive) == 0) {
        dialogs().Message(QStringLiteral("User yang sedang login tidak bisa dihapus."));
        return;
    }
    if (!dialogs().Confirm(QStringLiteral("Apakah Anda yakin akan menghapus data?\n\n") + Euser->text()))
        return;
    // The list is reloaded only when the deletion was kept.
    if (!KeepsAUserManager([this] { DeleteUser(); }))
        return;
    LoadUsers();
}

// Runs a change to the users in one transaction and keeps it only when someone can
// still manage users and groups afterwards; false (and told) when it was undone.
bool TFrmUser::KeepsAUserManager(const std::function<void()> &change)
{
    TransactionGuard transaction(DM->Koneksi());
    // If change throws, Commit is never reached and the exception goes on to the caller.
    change();
    // Counted inside the transaction, so the count already sees the uncommitted change.
    if (UserManagers::Count() == 0) {
        dialogs().Message(QString::fromUtf8(UserManagers::LastManagerText));
        return false;
    }
    transaction.Commit();
    return true;
}

void TFrmUser::DeleteUser()
{
    DataSet &users = DM->Adelete;
    users.Clear();
    users.Add(QStringLiteral("DELETE FROM tbluser"));
    users.Add(QStringLiteral("WHERE iduser=:id"));
    users.ParamByName(QStringLiteral("id"), SelectedId);
    users.ExecSQL();
}

void TFrmUser::BtnBatalClick()
{
    // SelectedId is kept, but the fields are emptied, so the next Ubah or Hapus reloads the
    // highlighted row.
    ClearFields();
    SetMode(EditMode::View);
}
