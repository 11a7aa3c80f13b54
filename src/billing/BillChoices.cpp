/*
 * Implements the group box that holds the bill choices and keeps the chosen item's id in step with
 * its combos. Class changes are passed on as ClassChanged. A kind change refills the items and
 * reads the id again through KindChange. An item change reads the id and emits ItemChanged. A
 * month change emits ItemChanged directly. Every query uses the shared DM->AJenisPembayaran
 * dataset, which is rebuilt with Clear and Add and closed after use. Refills are done under signal
 * blockers, so they never set off these handlers.
 */
#include "BillChoices.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "UDM.h"
#include "Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

BillChoices::BillChoices(QWidget *parent)
    : QGroupBox(QStringLiteral("Pilihan Mutasi Siswa"), parent),
      Cbkelas(Named(new QComboBox, QStringLiteral("Cbkelas"))),
      etahunajaran(Named(new QLineEdit, QStringLiteral("etahunajaran"))),
      CBJenis(Named(new QComboBox, QStringLiteral("CBJenis"))),
      CBRincian(Named(new QComboBox, QStringLiteral("CBRincian"))),
      LBulan(Named(new QLabel(QStringLiteral("Bulan Pembayaran")), QStringLiteral("LBulan"))),
      CBBulan(Named(new QComboBox, QStringLiteral("CBBulan"))), itemFields_(new QFormLayout)
{
    setObjectName(QStringLiteral("GroupBox5"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    etahunajaran->setReadOnly(true);
    CBJenis->addItems(Bills::KindTexts());
    CBBulan->addItems(Bills::MonthTexts());
    // The class, year, kind, item and month fields all get the same minimum width of 200.
    for (QWidget *field : std::initializer_list<QWidget *>{Cbkelas, etahunajaran, CBJenis, CBRincian, CBBulan})
        field->setMinimumWidth(200);

    auto *classFields = new QFormLayout;
    classFields->addRow(QStringLiteral("Kelas"), Cbkelas);
    classFields->addRow(QStringLiteral("Tahun Ajaran"), etahunajaran);
    classFields->addRow(QStringLiteral("Jenis Pembayaran"), CBJenis);
    // itemFields_ is the column that AddField extends, so a window's own fields land below the
    // item and month rows.
    itemFields_->addRow(QStringLiteral("Rincian Pembayaran"), CBRincian);
    itemFields_->addRow(LBulan, CBBulan);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(classFields);
    layout->addSpacing(24);
    layout->addLayout(itemFields_);
    layout->addStretch();

    // A signal-to-signal connection: the class combo's index change is passed on unchanged.
    connect(Cbkelas, &QComboBox::currentIndexChanged, this, &BillChoices::ClassChanged);
    connect(CBJenis, &QComboBox::currentIndexChanged, this, [this] { KindChange(); });
    // An item whose id could not be read is told, and the window keeps what it shows.
    connect(CBRincian, &QComboBox::currentIndexChanged, this, [this] {
        RunGuarded([this] {
            ReadItemId();
            emit ItemChanged();
        });
    });
    // The month does not affect the item id, so only ItemChanged is emitted.
    connect(CBBulan, &QComboBox::currentIndexChanged, this, &BillChoices::ItemChanged);
}

void BillChoices::AddField(const QString &label, QWidget *field)
{
    itemFields_->addRow(label, field);
}

void BillChoices::AddField(QLabel *label, QWidget *field)
{
    itemFields_->addRow(label, field);
}

void BillChoices::ShowField(QWidget *field, bool shown)
{
    itemFields_->setRowVisible(field, shown);
}

// The item of the kind left behind is forgotten first, so that a failed reading never leaves it chosen.
void BillChoices::KindChange()
{
    itemId_.clear();
    // FillItems must run before ReadItemId, since the id is looked up from the item text now in
    // CBRincian.
    RunGuarded([this] {
        ShowKindFields();
        FillItems();
        ReadItemId();
        emit ItemChanged();
    });
}

// Same steps as KindChange, but the blocker stops the index change from starting KindChange, no
// ItemChanged is emitted, and nothing is guarded, so errors reach the caller's own guard.
void BillChoices::ResetKind()
{
    {
        const QSignalBlocker quiet(CBJenis);
        CBJenis->setCurrentIndex(0);
    }
    itemId_.clear();
    ShowKindFields();
    FillItems();
    ReadItemId();
}

void BillChoices::LoadActiveYear()
{
    etahunajaran->setText(DM->ActiveYear.Read().tahunAjaran);
}

void BillChoices::FillClasses()
{
    const QSignalBlocker quiet(Cbkelas);
    // FillClassCombo fills from DM->AKelas, which is closed right after.
    FillClassCombo(Cbkelas, DM->AKelas);
    DM->AKelas.Close();
}

void BillChoices::FillItems()
{
    DataSet &q = DM->AJenisPembayaran;
    q.Clear();
    q.Add(QStringLiteral("SELECT itemPembayaran FROM tblJenisPembayaran"));
    q.Add(QStringLiteral("WHERE JenisPembayaran=:j"));
    q.Add(QStringLiteral("ORDER BY itemPembayaran"));
    // The kind is stored by its text, so items are matched on Bills::Text of the current kind.
    q.ParamByName(QStringLiteral("j"), Bills::Text(Kind()));
    q.Open();
    // Blocking keeps the refill from running ReadItemId mid-fill; callers read the id themselves
    // afterwards.
    const QSignalBlocker quiet(CBRincian);
    FillCombo(CBRincian, q, QStringLiteral("itemPembayaran"));
    q.Close();
}

void BillChoices::ReadItemId()
{
    // Cleared first, so an empty item list or a failing query leaves no id behind.
    itemId_.clear();
    if (CBRincian->currentText().isEmpty())
        return;
    DataSet &q = DM->AJenisPembayaran;
    q.Clear();
    q.Add(QStringLiteral("SELECT idJenisPembayaran FROM tblJenisPembayaran"));
    // Both the item text and the kind are matched, since the same item text may exist under
    // another kind.
    q.Add(QStringLiteral("WHERE itemPembayaran=:i AND JenisPembayaran=:j"));
    q.ParamByName(QStringLiteral("i"), CBRincian->currentText());
    q.ParamByName(QStringLiteral("j"), Bills::Text(Kind()));
    q.Open();
    itemId_ = q.FieldByName(QStringLiteral("idJenisPembayaran")).AsString();
    q.Close();
}

void BillChoices::ShowKindFields()
{
    // The month row, label included, shows only for a monthly kind.
    ShowField(CBBulan, IsMonthly());
    if (IsMonthly()) {
        // Going back to the first month is done without emitting ItemChanged.
        const QSignalBlocker quiet(CBBulan);
        CBBulan->setCurrentIndex(0);
    }
}

Bills::Kind BillChoices::Kind() const
{
    // Combo text that matches no kind counts as Monthly.
    return Bills::KindOf(CBJenis->currentText()).value_or(Bills::Kind::Monthly);
}

std::optional<Bills::Month> BillChoices::Month() const
{
    return IsMonthly() ? Bills::MonthOf(CBBulan->currentText()) : std::nullopt;
}

bool BillChoices::IsMonthly() const
{
    return Kind() == Bills::Kind::Monthly;
}

bool BillChoices::IsInstallment() const
{
    return Kind() == Bills::Kind::Installment;
}
