#include "UBilling.h"

#include "BillChoices.h"
#include "Clock.h"
#include "Dialogs.h"
#include "HeaderPanel.h"
#include "TwoListPicker.h"
#include "UDM.h"
#include "ULihatBilling.h"
#include "U_ApEdit.h"
#include "Widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

const QString IncompleteText = QStringLiteral("Lengkapi Data Terlebih Dahulu");
const QString BadCountText =
    QStringLiteral("Lama Angsuran harus berupa bilangan bulat, paling sedikit 1 (misalnya 3 untuk tiga kali angsuran).");
const QString AskText = QStringLiteral("Apakah Anda Yakin Memproses?");
const QString DoneText = QStringLiteral("Proses Billing Selesai !\n\nBilling baru dibuat: %1 siswa\n"
                                        "Billing sudah ada, tidak dibuat lagi: %2 siswa");
const QString MovedText = QStringLiteral("\nTidak lagi aktif di kelas ini, dilewati: %1 siswa");
const QString UndoneText =
    QStringLiteral("Proses Billing dibatalkan seluruhnya; tidak ada billing yang dibuat dari proses ini.\n\n");
const QString OpenStatus = QStringLiteral("BELUM LUNAS");


} // namespace

bool BillOrder::IsMonthly() const
{
    return kind == MonthlyKind;
}

bool BillOrder::IsInstallment() const
{
    return kind == InstallmentKind;
}

QString BillOrder::BillName() const
{
    return IsMonthly() ? month : itemName;
}

QString BillOrder::Remark() const
{
    return IsMonthly() ? month + QLatin1Char('-') + itemName : itemName;
}

BillingRun::BillingRun(TDM &dm, BillOrder order) : dm_(dm), order_(std::move(order)) {}

// Students are taken in the order of their numbers, the same on every desk, so
// that two runs over overlapping groups never wait on each other in a circle.
BillingRun::Counts BillingRun::Run(QVector<Placement> placements, const std::function<void(int)> &progress)
{
    std::sort(placements.begin(), placements.end(),
              [](const Placement &a, const Placement &b) { return a.noInduk < b.noInduk; });
    try {
        return RunInTransaction(placements, progress);
    } catch (const DatabaseError &e) {
        throw DatabaseError(UndoneText + e.Message(), e.kind(), e.DataSetName(), e.Statement());
    }
}

BillingRun::Counts BillingRun::RunInTransaction(const QVector<Placement> &placements,
                                                const std::function<void(int)> &progress)
{
    TransactionGuard transaction(dm_.Koneksi());
    Counts counts;
    for (int i = 0; i < placements.size(); ++i) {
        const Placement &placement = placements.at(i);
        LockStudent(placement.noInduk);
        switch (FindExistingBill(placement)) {
        case Check::Due:
            InsertBill(placement.idMutasi);
            ++counts.written;
            break;
        case Check::Exists:
            ++counts.existing;
            break;
        case Check::Moved:
            ++counts.moved;
            break;
        }
        progress(i + 1);
    }
    transaction.Commit();
    return counts;
}

void BillingRun::LockStudent(const QString &noInduk)
{
    DataSet &q = dm_.Aupdate;
    q.Clear();
    q.Add(QStringLiteral("UPDATE tblsiswa SET Noinduk=Noinduk WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.ExecSQL();
}

// One statement: whether the placement is still active, and whether any placement
// of the student already carries this bill in the active year. The item is compared
// as an expression, so that the bills are looked up by the student's placements (a
// few dozen) rather than by the item (one per student and month of the school).
BillingRun::Check BillingRun::FindExistingBill(const Placement &placement)
{
    DataSet &q = dm_.Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT (SELECT COUNT(*) FROM tblmutasi WHERE idmutasi=:im AND flagaktif=:aktif) AS aktif,"));
    q.Add(QStringLiteral("(SELECT COUNT(*) FROM tblbilling b JOIN tblmutasi m ON m.idmutasi=b.idMutasi"));
    q.Add(QStringLiteral(" WHERE m.Noinduk=:n AND b.idJenisPembayaran || '' = :idjp AND b.BillingTahunAjaran=:ta"));
    if (order_.IsMonthly())
        q.Add(QStringLiteral(" AND b.NamaBilling=:nb"));
    q.Add(QStringLiteral(") AS ada"));
    q.ParamByName(QStringLiteral("im"), placement.idMutasi);
    q.ParamByName(QStringLiteral("aktif"), true);
    q.ParamByName(QStringLiteral("n"), placement.noInduk);
    q.ParamByName(QStringLiteral("idjp"), order_.itemId);
    q.ParamByName(QStringLiteral("ta"), order_.year);
    if (order_.IsMonthly())
        q.ParamByName(QStringLiteral("nb"), order_.month);
    q.Open();
    const bool active = q.FieldByName(QStringLiteral("aktif")).AsInteger() > 0;
    const bool exists = q.FieldByName(QStringLiteral("ada")).AsInteger() > 0;
    q.Close();
    if (exists)
        return Check::Exists;
    return active ? Check::Due : Check::Moved;
}

void BillingRun::InsertBill(const QString &idMutasi)
{
    const bool installment = order_.IsInstallment();
    DataSet &q = dm_.Ainsert;
    q.Clear();
    q.Add(QStringLiteral("INSERT INTO tblBilling"));
    q.Add(QStringLiteral("(idBilling,idJenisPembayaran,idMutasi,"));
    q.Add(QStringLiteral(" NamaBilling,KeteranganBilling,"));
    if (installment)
        q.Add(QStringLiteral("LamaAngsuran,"));
    q.Add(QStringLiteral("BesarPembayaran,StatusBilling,tglBilling,BillingTahunAjaran)"));
    q.Add(QStringLiteral("VALUES(:idBilling,:idJenisPembayaran,:idMutasi,:NamaBilling,:KeteranganBilling,"));
    if (installment)
        q.Add(QStringLiteral(":LamaAngsuran,"));
    q.Add(QStringLiteral(":BesarPembayaran,:StatusBilling,:tglBilling,:BillingTahunAjaran)"));
    q.ParamByName(QStringLiteral("idJenisPembayaran"), order_.itemId);
    q.ParamByName(QStringLiteral("idMutasi"), idMutasi);
    q.ParamByName(QStringLiteral("NamaBilling"), order_.BillName());
    q.ParamByName(QStringLiteral("KeteranganBilling"), order_.Remark());
    if (installment)
        q.ParamByName(QStringLiteral("LamaAngsuran"), order_.installments);
    q.ParamByName(QStringLiteral("BesarPembayaran"), order_.amount);
    q.ParamByName(QStringLiteral("StatusBilling"), OpenStatus);
    q.ParamByName(QStringLiteral("tglBilling"), Clock::Instance().Today());
    q.ParamByName(QStringLiteral("BillingTahunAjaran"), order_.year);
    ExecInsertWithNewKey(q, QStringLiteral("idBilling"), QStringLiteral("tblbilling"), QStringLiteral("idBilling"));
}

TFrmBilling::TFrmBilling(QWidget *parent)
    : QDialog(parent), Choices(new BillChoices),
      EBesarPembayaran(Named(new TApEdit, QStringLiteral("EBesarPembayaran"))),
      LLamaAngsuran(Named(new QLabel(QStringLiteral("Lama Angsuran")), QStringLiteral("LLamaAngsuran"))),
      ELamaAngsuran(Named(new TApEdit, QStringLiteral("ELamaAngsuran"))),
      Picker(new TwoListPicker({&DM->AselectLeft, &DM->ASelectRight, &DM->Aupdate, &DM->Aselect},
                               QStringLiteral("idmutasi, Noinduk, Nama"),
                               {{QString(), QStringLiteral("No"), 40},
                                {QStringLiteral("Nama"), QStringLiteral("Nama"), 220},
                                {QStringLiteral("Noinduk"), QStringLiteral("No Induk"), 0}})),
      pbProses(Named(new QProgressBar, QStringLiteral("pbProses"))),
      BitBtn1(MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("Lihat  BILLING"), 110)),
      BtnProses(MakeButton(QStringLiteral("BtnProses"), QStringLiteral("Proses BILLING"), 110)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84)), progress_(pbProses)
{
    setObjectName(QStringLiteral("FrmBilling"));
    setWindowTitle(QStringLiteral("Proses Billing"));
    for (TApEdit *number : {EBesarPembayaran, ELamaAngsuran}) {
        number->SetEditType(TApEdit::tyNumeric);
        number->SetAlignment(TApEdit::taRightJustify);
        number->setMaximumWidth(200);
    }
    Choices->AddField(QStringLiteral("Besar Pembayaran"), EBesarPembayaran);
    Choices->AddField(LLamaAngsuran, ELamaAngsuran);
    pbProses->hide();

    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addWidget(Choices);
    content->addWidget(Picker, 1);
    content->addLayout(BuildCommands());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Proses Billing Siswa"),
                                      QStringLiteral("Menu ini digunakan untuk proses Billing siswa per kelas")));
    layout->addLayout(content, 1);
    resize(1120, 680);
    ConnectEvents();
}

QLayout *TFrmBilling::BuildCommands()
{
    auto *bar = new QHBoxLayout;
    bar->addWidget(pbProses, 1);
    bar->addStretch();
    bar->addWidget(BitBtn1);
    bar->addWidget(BtnProses);
    bar->addWidget(BtnKeluar);
    return bar;
}

void TFrmBilling::ConnectEvents()
{
    connect(Choices, &BillChoices::ClassChanged, this, [this] { CbkelasChange(); });
    connect(Choices, &BillChoices::ItemChanged, this, [this] { ShowInstallmentField(); });
    // The amount is shown with its thousands separators as it is typed.
    connect(EBesarPembayaran, &QLineEdit::textEdited, this, [this](const QString &text) {
        EBesarPembayaran->setText(FormatMoney(text));
        EBesarPembayaran->end(false);
    });
    connect(Picker, &TwoListPicker::PicksChanged, this, [this] { RunSwallowed([this] { LockClassWhilePicked(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmBilling::BitBtn1Click);
    connect(BtnProses, &QPushButton::clicked, this, &TFrmBilling::BtnProsesClick);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

// A window restored from the task bar keeps what is on it; only a real opening reads it all.
void TFrmBilling::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Picks left behind by a desk that went away are undone, so that nobody is billed by mistake.
void TFrmBilling::FormShow()
{
    RunSwallowed([this] {
        Choices->LoadActiveYear();
        Choices->FillClasses();
        HoldPlacementsOfClass();
        Picker->UnpickEverything();
        LoadUnselectedList();
        LoadSelectedList();
        Choices->ResetKind();
    });
    ShowInstallmentField();
}

void TFrmBilling::done(int result)
{
    if (running_)
        return;
    RunSwallowed([this] { Picker->UnpickEverything(); });
    QDialog::done(result);
}

void TFrmBilling::ShowInstallmentField()
{
    Choices->ShowField(ELamaAngsuran, Choices->IsInstallment());
}

void TFrmBilling::HoldPlacementsOfClass()
{
    Picker->SetPlacements(QStringLiteral("Kelas=:s AND flagaktif=:aktif"),
                          {{QStringLiteral("s"), Choices->Cbkelas->currentText()}, {QStringLiteral("aktif"), true}});
}

void TFrmBilling::LoadUnselectedList()
{
    Picker->LoadUnselectedList();
}

void TFrmBilling::LoadSelectedList()
{
    Picker->LoadSelectedList();
}

void TFrmBilling::CbkelasChange()
{
    RunSwallowed([this] {
        HoldPlacementsOfClass();
        LoadUnselectedList();
        LoadSelectedList();
    });
}

// The class stays while any of its students is picked, also one that a search text hides.
void TFrmBilling::LockClassWhilePicked()
{
    Choices->Cbkelas->setEnabled(Picker->PickedCount() == 0);
}

void TFrmBilling::BitBtn1Click()
{
    RunGuarded([this] {
        const std::unique_ptr<TFrmLihatBilling> viewer = std::make_unique<TFrmLihatBilling>(this);
        viewer->exec();
    });
}

void TFrmBilling::BtnProsesClick()
{
    RunGuarded([this] { RunBilling(); });
}

// The year and the item are read again, since another desk may have changed them
// since they were chosen; an item that is no longer of the chosen kind is refused.
bool TFrmBilling::ReadOrder(BillOrder &order)
{
    Choices->LoadActiveYear();
    order.year = Choices->etahunajaran->text();
    order.kind = Choices->Kind();
    order.month = Choices->Month().trimmed();
    order.amount = ParseMoney(EBesarPembayaran->text()).amount;
    if (!Choices->ItemId().isEmpty()) {
        DataSet &q = DM->AJenisPembayaran;
        q.Clear();
        q.Add(QStringLiteral("SELECT idJenisPembayaran, itemPembayaran FROM tblJenisPembayaran"));
        q.Add(QStringLiteral("WHERE idJenisPembayaran=:id AND JenisPembayaran=:j"));
        q.ParamByName(QStringLiteral("id"), Choices->ItemId());
        q.ParamByName(QStringLiteral("j"), order.kind);
        q.Open();
        order.itemId = q.FieldByName(QStringLiteral("idJenisPembayaran")).AsString();
        order.itemName = q.FieldByName(QStringLiteral("itemPembayaran")).AsString();
        q.Close();
    }
    if (order.itemId.isEmpty() || order.year.isEmpty() || order.amount <= 0 || (order.IsMonthly() && order.month.isEmpty())
        || (order.IsInstallment() && ELamaAngsuran->text().trimmed().isEmpty())) {
        dialogs().Message(IncompleteText);
        return false;
    }
    if (order.IsInstallment()) {
        bool whole = false;
        order.installments = ELamaAngsuran->text().trimmed().toInt(&whole);
        if (!whole || order.installments < 1) {
            dialogs().Message(BadCountText);
            return false;
        }
    }
    if (Picker->Right().IsEmpty()) {
        dialogs().Message(IncompleteText);
        return false;
    }
    return true;
}

QVector<BillingRun::Placement> TFrmBilling::PickedPlacements() const
{
    const DataSet &right = Picker->Right();
    QVector<BillingRun::Placement> picked;
    picked.reserve(right.RecordCount());
    for (int row = 0; row < right.RecordCount(); ++row)
        picked.append({right.FieldAt(row, QStringLiteral("idmutasi")).AsString(),
                       right.FieldAt(row, QStringLiteral("Noinduk")).AsString()});
    return picked;
}

void TFrmBilling::RunBilling()
{
    BillOrder order;
    if (!ReadOrder(order) || !dialogs().Confirm(AskText))
        return;
    const QVector<BillingRun::Placement> picked = PickedPlacements();
    BeginRun(picked.size());
    BillingRun::Counts counts;
    try {
        counts = BillingRun(*DM, order).Run(picked, [this](int done) { StepRun(done); });
    } catch (...) {
        EndRun();
        throw;
    }
    EndRun();
    QString text = DoneText.arg(counts.written).arg(counts.existing);
    if (counts.moved > 0)
        text += MovedText.arg(counts.moved);
    dialogs().Message(text);
}

// While a run goes on, the window shows its progress and takes no other command.
void TFrmBilling::BeginRun(int students)
{
    running_ = true;
    EnableCommands(false);
    progress_.Begin(students);
}

void TFrmBilling::StepRun(int done)
{
    progress_.Step(done);
}

void TFrmBilling::EndRun()
{
    progress_.End();
    EnableCommands(true);
    running_ = false;
}

void TFrmBilling::EnableCommands(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{Choices, Picker, BitBtn1, BtnProses, BtnKeluar})
        control->setEnabled(enabled);
}
