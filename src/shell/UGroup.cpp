/*
 * A dialog that keeps user groups in tblGroup and each group's menu rights in tblmenu. On the
 * left, the group grid and entry box follow mode_: Tambah adds a group together with one rights
 * row per main menu item, and Ubah renames a group in tblgroup, tblmenu and tbluser. On the right,
 * BtnMenuClick lists the rights of the group chosen in CbGroup as checkable items, and BtnHakClick
 * writes them back in one transaction. rightsGroup_ ties the shown list to its group, and
 * SelectedGroup holds the name being edited. The Administrator group is refused by the grid click,
 * by Simpan when editing, and on the rights side.
 */
#include "UGroup.h"

#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "KeyNavigation.h"
#include "MenuItems.h"
#include "UDM.h"
#include "UserManagers.h"
#include "Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Administrator = QStringLiteral("Administrator");

bool IsAdministrator(const QString &group)
{
    // The comparison ignores letter case, so "administrator" is protected as well.
    return group.compare(Administrator, Qt::CaseInsensitive) == 0;
}
}  // namespace

TFrmGroup::TFrmGroup(QWidget *parent)
    : QDialog(parent), gbinfo(Named(new QGroupBox(QStringLiteral("Input Data Group")), QStringLiteral("gbinfo"))),
      Egroup(Named(new QLineEdit, QStringLiteral("Egroup"))),
      Eketerangan(Named(new QLineEdit, QStringLiteral("Eketerangan"))),
      LblJumlah(Named(new QLabel, QStringLiteral("LblJumlah"))),
      BtnSimpan(MakeButton(QStringLiteral("BtnSimpan"), QStringLiteral("Simpan"))),
      BtnBatal(MakeButton(QStringLiteral("BtnBatal"), QStringLiteral("Batal"))),
      grDataR(Named(new QTableView, QStringLiteral("grDataR"))),
      BtnTambah(MakeButton(QStringLiteral("BtnTambah"), QStringLiteral("Tambah"))),
      BtnUbah(MakeButton(QStringLiteral("BtnUbah"), QStringLiteral("Ubah"))),
      GbHak(Named(new QGroupBox(QStringLiteral("Hak Akses")), QStringLiteral("GbHak"))),
      CbGroup(Named(new QComboBox, QStringLiteral("CbGroup"))),
      lblMenu(Named(new QLabel(QStringLiteral("Jumlah Menu :")), QStringLiteral("lblMenu"))),
      CLBMenu(Named(new QListWidget, QStringLiteral("CLBMenu"))),
      BtnMenu(MakeButton(QStringLiteral("BtnMenu"), QStringLiteral("Tampilkan Menu"))),
      BtnHak(MakeButton(QStringLiteral("BtnHak"), QStringLiteral("Simpan Hak Akses"))),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"))), mode_(this)
{
    setObjectName(QStringLiteral("FrmGroup"));
    setWindowTitle(QStringLiteral("Form Group Akses"));
    Egroup->setMaxLength(50);
    Eketerangan->setMaxLength(200);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Group"), Egroup);
    fields->addRow(QStringLiteral("Keterangan"), Eketerangan);
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addWidget(LblJumlah);
    entryButtons->addStretch();
    entryButtons->addWidget(BtnSimpan);
    entryButtons->addWidget(BtnBatal);
    auto *entry = new QVBoxLayout(gbinfo);
    entry->addLayout(fields);
    entry->addLayout(entryButtons);

    // The first column is bound to no field name.
    BindGrid(grDataR, &DM->AGroup,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("dgroup"), QStringLiteral("Group"), 140},
              {QStringLiteral("Keterangan"), QStringLiteral("Keterangan"), 180}});
    auto *groupButtons = new QVBoxLayout;
    groupButtons->addWidget(BtnTambah);
    groupButtons->addWidget(BtnUbah);
    groupButtons->addStretch();
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(grDataR, 1);
    gridRow->addLayout(groupButtons);
    auto *left = new QVBoxLayout;
    left->addWidget(gbinfo);
    left->addLayout(gridRow, 1);

    auto *rightsTop = new QFormLayout;
    rightsTop->addRow(QStringLiteral("Group"), CbGroup);
    auto *rightsButtons = new QHBoxLayout;
    rightsButtons->addWidget(BtnMenu);
    rightsButtons->addWidget(BtnHak);
    auto *rights = new QVBoxLayout(GbHak);
    rights->addLayout(rightsTop);
    rights->addWidget(lblMenu);
    rights->addWidget(CLBMenu, 1);
    rights->addLayout(rightsButtons);
    GbHak->setMinimumWidth(300);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(GbHak);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnKeluar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(
        new HeaderPanel(QStringLiteral("Form Group Akses"),
                        QStringLiteral("Form ini digunakan untuk membuat GROUP dan hak akses pada masing - "
                                       "masing GROUP")));
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(body, 1);
    content->addLayout(bottom);
    layout->addLayout(content, 1);
    resize(860, 560);

    MoveFocusOnEnter(Egroup);
    MoveFocusOnEnter(Eketerangan);
    connect(grDataR, &QTableView::clicked, this, Guarded(this, &TFrmGroup::grDataRClick));
    connect(BtnTambah, &QPushButton::clicked, this, &TFrmGroup::BtnTambahClick);
    connect(BtnUbah, &QPushButton::clicked, this, &TFrmGroup::BtnUbahClick);
    connect(BtnSimpan, &QPushButton::clicked, this, Guarded(this, &TFrmGroup::BtnSimpanClick));
    connect(BtnBatal, &QPushButton::clicked, this, &TFrmGroup::BtnBatalClick);
    connect(CbGroup, &QComboBox::currentTextChanged, this, Guarded(this, &TFrmGroup::CbGroupChange));
    connect(BtnMenu, &QPushButton::clicked, this, &TFrmGroup::BtnMenuClick);
    connect(BtnHak, &QPushButton::clicked, this, Guarded(this, &TFrmGroup::BtnHakClick));
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
    // The entry box and its buttons are grouped apart from Tambah and Ubah, so mode_ switches the
    // two sets together.
    mode_.SetEntryControls({gbinfo, BtnSimpan, BtnBatal});
    mode_.SetViewControls({BtnTambah, BtnUbah});
    mode_.Set(EditMode::View);
}

void TFrmGroup::showEvent(QShowEvent *event)
{
    // Everything is reloaded on each show, so changes made since the last visit appear.
    QDialog::showEvent(event);
    ShowSteps();
}

void TFrmGroup::ShowSteps()
{
    RunGuarded([this] {
        // The order matters: LoadMenuRows reads CbGroup's current text, so the combo must be
        // filled first.
        LoadGroups();
        FillGroupCombo();
        LoadMenuRows();
    });
}

void TFrmGroup::LoadGroups()
{
    DataSet &groups = DM->AGroup;
    ReadListInto(groups, [](DataSet &q) { q.SetSQL(QStringLiteral("SELECT * FROM tblGroup")); });
    // The count is read right after the group list is reloaded, so it matches the grid.
    LblJumlah->setText(QStringLiteral("Jumlah Group : ") + QString::number(groups.RecordCount()));
    Egroup->clear();
    Eketerangan->clear();
    mode_.Set(EditMode::View);
    BtnMenu->setEnabled(true);
    // Saving rights stays disabled until a list has been shown through BtnMenu.
    BtnHak->setEnabled(false);
    GbHak->setEnabled(true);
}

void TFrmGroup::FillGroupCombo()
{
    DataSet &groups = DM->Aselect;
    groups.SetSQL(QStringLiteral("SELECT dgroup FROM tblgroup"));
    groups.Open();
    // Refilling the combo would otherwise fire currentTextChanged into CbGroupChange, which
    // reloads menu rows and can put away a shown list. The blocker lasts until the end of this
    // function.
    const QSignalBlocker quiet(CbGroup);
    FillCombo(CbGroup, groups, QStringLiteral("dgroup"));
    groups.Close();
}

void TFrmGroup::LoadMenuRows()
{
    ReadListInto(DM->AMenu, [this](DataSet &menu) {
        menu.Clear();
        menu.Add(QStringLiteral("SELECT * FROM tblmenu"));
        menu.Add(QStringLiteral("WHERE dgroup=:dgroup"));
        // An empty combo binds an empty group name.
        menu.ParamByName(QStringLiteral("dgroup"), CbGroup->currentText());
    });
}

void TFrmGroup::grDataRClick()
{
    const DataSet &groups = DM->AGroup;
    // Clicking an empty grid changes nothing.
    if (groups.IsEmpty())
        return;
    Egroup->setText(groups.FieldByName(QStringLiteral("dgroup")).AsString());
    // The Administrator row is refused before its description is loaded, and SelectedGroup is not
    // set from it.
    if (IsAdministrator(Egroup->text())) {
        Egroup->clear();
        dialogs().Message(QStringLiteral("Group Administrator TIDAK bisa diubah !"));
        return;
    }
    Eketerangan->setText(groups.FieldByName(QStringLiteral("keterangan")).AsString());
    // RenameGroup uses SelectedGroup as the old name in its WHERE clauses, so it must hold the
    // name as it was loaded, not as later typed.
    SelectedGroup = Egroup->text();
    Egroup->setFocus();
}

void TFrmGroup::EnterEditState(EditMode::Mode mode)
{
    mode_.Set(mode);
    Egroup->setFocus();
}

void TFrmGroup::BtnTambahClick()
{
    Egroup->clear();
    Eketerangan->clear();
    EnterEditState(EditMode::Add);
}

void TFrmGroup::BtnUbahClick()
{
    // The highlighted row is the chosen one, whether or not it was clicked.
    if (SelectedGroup.isEmpty() && !DM->AGroup.IsEmpty())
        RunGuarded([this] { grDataRClick(); });
    if (SelectedGroup.isEmpty()) {
        dialogs().Message(QStringLiteral("Data belum dipilih !"));
        return;
    }
    EnterEditState(EditMode::Edit);
}

void TFrmGroup::BtnSimpanClick()
{
    // A name of only spaces counts as empty, but a name that passes is saved as typed, spaces
    // included.
    if (Egroup->text().trimmed().isEmpty()) {
        dialogs().Message(QStringLiteral("Lengkapi Data !"));
        return;
    }
    // This check runs only when editing.
    if (!mode_.IsAdding() && IsAdministrator(Egroup->text())) {
        dialogs().Message(QStringLiteral("Group Administraor TIDAK BISA DIRUBAH"));
        return;
    }
    // A refused name is told; after a busy or failed database the typed entry stays for another try.
    const WriteOutcome outcome = mode_.IsAdding() ? InsertGroup() : RenameGroup();
    // Any outcome other than Refused or Done shows nothing here and leaves the fields and the mode
    // as they are.
    if (outcome == WriteOutcome::Refused)
        dialogs().Message(QStringLiteral("Data User Sudah Ada !"));
    if (outcome == WriteOutcome::Done)
        AfterGroupWritten();
}

void TFrmGroup::AfterGroupWritten()
{
    // The mode must be read before LoadGroups, which sets View mode.
    const bool added = mode_.IsAdding();
    LoadGroups();
    FillGroupCombo();
    LoadMenuRows();
    if (added)
        Egroup->setFocus();
}

// The group and its rights rows are written together, or not at all.
WriteOutcome TFrmGroup::InsertGroup()
{
    const QString group = Egroup->text();
    const WriteOutcome outcome = TryWrite([&] {
        TransactionGuard transaction(DM->Koneksi());
        DataSet &insert = DM->Ainsert;
        insert.Clear();
        insert.Add(QStringLiteral("INSERT INTO tblGroup (dgroup, Keterangan)"));
        insert.Add(QStringLiteral("VALUES (:dgroup,:Keterangan)"));
        insert.ParamByName(QStringLiteral("dgroup"), group)
            .ParamByName(QStringLiteral("Keterangan"), Eketerangan->text());
        insert.ExecSQL();
        // The rights rows are inserted inside the same transaction, after the group row.
        GenerateMenuRows(group);
        transaction.Commit();
    });
    // SelectedGroup changes only after a completed write; a failed insert leaves it as it was.
    if (outcome == WriteOutcome::Done)
        SelectedGroup = group;
    return outcome;
}

// A renamed group keeps its rights rows and its users: all three tables change together.
WriteOutcome TFrmGroup::RenameGroup()
{
    const QString group = Egroup->text();
    const WriteOutcome outcome = TryWrite([&] {
        TransactionGuard transaction(DM->Koneksi());
        DataSet &update = DM->Aupdate;
        // The group row is renamed first, then its rights rows, then its users.
        const QStringList statements = {QStringLiteral(
                                            "UPDATE tblgroup SET dgroup=:new, Keterangan=:ket WHERE dgroup=:old"),
                                        QStringLiteral("UPDATE tblmenu SET dgroup=:new WHERE dgroup=:old"),
                                        QStringLiteral("UPDATE tbluser SET dgroup=:new WHERE dgroup=:old")};
        for (const QString &statement : statements) {
            // The three statements share Aupdate, so each is set and bound afresh. The same values
            // are bound every time, though only the first statement uses :ket.
            update.SetSQL(statement);
            update.ParamByName(QStringLiteral("new"), group)
                .ParamByName(QStringLiteral("ket"), Eketerangan->text())
                .ParamByName(QStringLiteral("old"), SelectedGroup);
            update.ExecSQL();
        }
        transaction.Commit();
    });
    if (outcome == WriteOutcome::Done)
        SelectedGroup = group;
    return outcome;
}

void TFrmGroup::GenerateMenuRows(const QString &group)
{
    DataSet &insert = DM->Ainsert;
    // One row is written per main menu item. The caption is indented by four spaces per level, so
    // a level-2 item is stored with eight leading spaces. That indented text is later the key
    // SaveMenuRight matches on.
    for (const MenuItemInfo &item : MainMenuItems) {
        insert.Clear();
        insert.Add(QStringLiteral("INSERT INTO tblmenu (dgroup,menucaption,menutag,menulevel)"));
        insert.Add(QStringLiteral("VALUES (:id,:mc,:tag,:level)"));
        insert.ParamByName(QStringLiteral("id"), group)
            .ParamByName(QStringLiteral("mc"),
                         QString(4 * item.level, QLatin1Char(' ')) + QString::fromUtf8(item.caption))
            .ParamByName(QStringLiteral("tag"), item.tag)
            .ParamByName(QStringLiteral("level"), item.level);
        insert.ExecSQL();
    }
}

void TFrmGroup::BtnBatalClick()
{
    // Cancel drops the typed entry and returns to View mode. Unlike LoadGroups, it leaves BtnHak
    // enabled.
    Egroup->clear();
    Eketerangan->clear();
    mode_.Set(EditMode::View);
    BtnMenu->setEnabled(true);
    BtnHak->setEnabled(true);
}

// The list shows the rights the group holds now.
// The rights of the chosen group, in the order of the main menu, each item under its menu.
void TFrmGroup::BtnMenuClick()
{
    if (IsAdministrator(CbGroup->currentText())) {
        dialogs().Message(QStringLiteral("Group Administrator TIDAK BISA dirubah"));
        return;
    }
    RunWithFixedText([this] { ShowRights(); }, QStringLiteral("Tutup Form Gorup, dan ulangi pengaturan"));
}

void TFrmGroup::ShowRights()
{
    // The rows are reloaded for the combo's current group. The outer loop runs over MainMenuItems
    // and the inner loop scans every row, so items appear in menu order. A row whose tag matches
    // no item is left out, and two rows with the same tag both appear.
    LoadMenuRows();
    DataSet &menu = DM->AMenu;
    CLBMenu->clear();
    for (const MenuItemInfo &entry : MainMenuItems) {
        for (menu.First(); !menu.Eof(); menu.Next()) {
            if (menu.FieldByName(QStringLiteral("menutag")).AsInteger() == entry.tag)
                AddRight(menu);
        }
    }
    // rightsGroup_ records the group this list belongs to; BtnHakClick writes to it rather than to
    // whatever the combo shows later.
    rightsGroup_ = CbGroup->currentText();
    lblMenu->setText(QStringLiteral("Jumlah Menu : ") + QString::number(CLBMenu->count()));
    // While a list is shown, group editing is disabled, so the entry box and the rights list can't
    // change at the same time.
    BtnMenu->setEnabled(false);
    BtnHak->setEnabled(true);
    BtnTambah->setEnabled(false);
    BtnUbah->setEnabled(false);
    BtnSimpan->setEnabled(false);
    BtnBatal->setEnabled(false);
}

void TFrmGroup::AddRight(const DataSet &menu)
{
    // The stored caption becomes the item text, and SaveMenuRight finds its row by that exact
    // text.
    auto *item = new QListWidgetItem(menu.FieldByName(QStringLiteral("menucaption")).AsString(), CLBMenu);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An item is checked when the row's flag reads true.
    item->setCheckState(menu.FieldByName(QStringLiteral("flag")).AsBoolean() ? Qt::Checked : Qt::Unchecked);
}

// A list shown for one group is never saved to another: choosing another group
// puts the list away until it is shown for that group.
void TFrmGroup::CbGroupChange()
{
    // Menu rows are reloaded on every change. When no list is shown, or the combo is back on the
    // list's group, nothing else happens.
    LoadMenuRows();
    if (rightsGroup_.isEmpty() || CbGroup->currentText() == rightsGroup_)
        return;
    CLBMenu->clear();
    lblMenu->setText(QStringLiteral("Jumlah Menu :"));
    rightsGroup_.clear();
    BtnHak->setEnabled(false);
    BtnMenu->setEnabled(true);
    mode_.Set(EditMode::View);
}

void TFrmGroup::SaveMenuRight(const QString &caption, bool allowed)
{
    // The row is matched by caption and group, so every row of that group with the same caption
    // receives the same flag.
    DataSet &menu = DM->Aupdate;
    menu.Clear();
    menu.Add(QStringLiteral("UPDATE tblmenu"));
    menu.Add(QStringLiteral("SET flag=:f"));
    menu.Add(QStringLiteral("WHERE menucaption=:cap and dgroup=:dgroup"));
    menu.ParamByName(QStringLiteral("f"), allowed)
        .ParamByName(QStringLiteral("cap"), caption)
        .ParamByName(QStringLiteral("dgroup"), rightsGroup_);
    menu.ExecSQL();
}

// The rights go to the group they were shown for, and never take away the last
// group's way to manage users and groups.
void TFrmGroup::BtnHakClick()
{
    // An empty rightsGroup_ means no list is shown, and the same message is given as for
    // Administrator.
    if (rightsGroup_.isEmpty() || IsAdministrator(rightsGroup_)) {
        dialogs().Message(QStringLiteral("Group Administrator TIDAK BISA dirubah"));
        return;
    }
    {
        // All rights are written in one transaction.
        TransactionGuard transaction(DM->Koneksi());
        for (int i = 0; i < CLBMenu->count(); ++i) {
            const QListWidgetItem *item = CLBMenu->item(i);
            SaveMenuRight(item->text(), item->checkState() != Qt::Unchecked);
        }
        // UserManagers::Count is checked after the updates and before Commit. When it gives 0, the
        // block ends without Commit and the form keeps the list shown.
        if (UserManagers::Count() == 0) {
            dialogs().Message(QString::fromUtf8(UserManagers::LastManagerText));
            return;
        }
        transaction.Commit();
    }
    dialogs().Information(QStringLiteral("Menu Sudah Disimpan !"));
    // After saving, the list is put away and everything is reloaded; LoadGroups disables BtnHak
    // again.
    CLBMenu->clear();
    rightsGroup_.clear();
    ShowSteps();
}
