/*
 * Runs the billing process dialog. The user chooses a class, a payment item with its kind and
 * month, an amount and, for installments, a count. Students are moved into the picked list of a
 * TwoListPicker, and BillingRun then writes bills for the picked placements. FormShow loads
 * everything on a real opening, ClassChanged reloads the student lists, and ItemChanged shows or
 * hides the installment field. The Process button reads and checks the order, asks for
 * confirmation with the amount and student count, and runs with a progress bar. The running_ flag
 * blocks closing during a run, and done undoes the picks.
 */
#include "UBilling.h"

#include "BillChoices.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "HeaderPanel.h"
#include "TwoListPicker.h"
#include "UDM.h"
#include "ULihatBilling.h"
#include "U_ApEdit.h"
#include "Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString IncompleteText = QStringLiteral("Lengkapi Data Terlebih Dahulu");
const QString BadCountText = QStringLiteral(
    "Lama Angsuran harus berupa bilangan bulat, paling sedikit 1 (misalnya 3 untuk tiga kali angsuran).");
const QString AskText = QStringLiteral("Apakah Anda Yakin Memproses?");
// Appended to AskText: %1 gets the amount through FormatMoney and %2 the number of picked rows.
const QString AskFactsText = QStringLiteral("\n\nBesar Pembayaran: Rp %1\nJumlah Siswa: %2");
const QString AmountLabel = QStringLiteral("Besar Pembayaran");
// %1 counts the bills written by this run and %2 the students who already had one.
const QString DoneText = QStringLiteral("Proses Billing Selesai !\n\nBilling baru dibuat: %1 siswa\n"
                                        "Billing sudah ada, tidak dibuat lagi: %2 siswa");
const QString MovedText = QStringLiteral("\nTidak lagi aktif di kelas ini, dilewati: %1 siswa");
// Put in front of the message of a DatabaseError that reaches RunBilling from the run.
const QString UndoneText =
    QStringLiteral("Proses Billing dibatalkan seluruhnya; tidak ada billing yang dibuat dari proses ini.\n\n");

}  // namespace

TFrmBilling::TFrmBilling(QWidget *parent)
    : QDialog(parent), Choices(new BillChoices),
      EBesarPembayaran(Named(new TApEdit, QStringLiteral("EBesarPembayaran"))),
      LLamaAngsuran(Named(new QLabel(QStringLiteral("Lama Angsuran")), QStringLiteral("LLamaAngsuran"))),
      ELamaAngsuran(Named(new TApEdit, QStringLiteral("ELamaAngsuran"))),
      Picker(new TwoListPicker(Desk::Of(*DM), {&DM->AselectLeft, &DM->ASelectRight, &DM->Aselect},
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
    // Both rows go under the item and month rows of Choices, so ShowField can hide the installment
    // row there.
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
        // The whole text is reformatted on each edit, and the cursor is put at the end without a
        // selection, even when the user typed in the middle.
        EBesarPembayaran->setText(FormatMoney(text));
        EBesarPembayaran->end(false);
    });
    // The class combo's state only; the next pick sets it again.
    connect(Picker, &TwoListPicker::PicksChanged, this, [this] { RunSwallowed([this] { LockClassWhilePicked(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmBilling::BitBtn1Click);
    connect(BtnProses, &QPushButton::clicked, this, &TFrmBilling::BtnProsesClick);
    // Closing goes through reject and so through done, where a running process stops it.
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
    // The order matters: HoldPlacementsOfClass reads the class combo, so the classes are filled
    // first, and the picks are undone before the two lists are loaded.
    RunGuarded([this] {
        Choices->LoadActiveYear();
        Choices->FillClasses();
        HoldPlacementsOfClass();
        Picker->UnpickEverything();
        LoadUnselectedList();
        LoadSelectedList();
        Choices->ResetKind();
    });
    // Outside the guard, so the installment row matches the kind even when loading failed.
    ShowInstallmentField();
}

void TFrmBilling::done(int result)
{
    // Any close request during a run is dropped, so the window and its picker stay alive until
    // EndRun.
    if (running_)
        return;
    // Picks that fail to go now are undone the next time the window opens.
    RunSwallowed([this] { Picker->UnpickEverything(); });
    QDialog::done(result);
}

void TFrmBilling::ShowInstallmentField()
{
    Choices->ShowField(ELamaAngsuran, Choices->IsInstallment());
}

void TFrmBilling::HoldPlacementsOfClass()
{
    // Only placements of the class shown in the combo that are still active are offered.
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
    RunGuarded([this] {
        HoldPlacementsOfClass();
        LoadUnselectedList();
        LoadSelectedList();
    });
}

// The class stays while any of its students is picked, also one that a search text hides.
void TFrmBilling::LockClassWhilePicked()
{
    // For example, with three picks the class combo is disabled; with none it is enabled again.
    Choices->Cbkelas->setEnabled(Picker->PickedCount() == 0);
}

void TFrmBilling::BitBtn1Click()
{
    RunGuarded([this] {
        // The viewer is parented to this window and deleted when the lambda returns.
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
    // The amount is checked first, and its own problem is reported before any other check.
    const MoneyInput amount = ParseMoney(EBesarPembayaran->text());
    if (!amount.Ok()) {
        dialogs().Message(MoneyProblemText(amount.problem, AmountLabel));
        return false;
    }
    Choices->LoadActiveYear();
    order.year = Choices->etahunajaran->text();
    order.kind = Choices->Kind();
    order.month = Choices->Month();
    order.amount = amount.amount;
    // For example, an amount of 0, a monthly kind with no month read, or an installment with a
    // blank count all give the same incomplete message.
    if (!ReadItem(order) || order.year.isEmpty() || order.amount <= 0 || (order.IsMonthly() && !order.month)
        || (order.IsInstallment() && ELamaAngsuran->text().trimmed().isEmpty())) {
        dialogs().Message(IncompleteText);
        return false;
    }
    if (order.IsInstallment()) {
        bool whole = false;
        // "3" gives 3; "3.5" or "abc" fail toInt, and "0" converts but is below 1, so each of
        // these is refused.
        order.installments = ELamaAngsuran->text().trimmed().toInt(&whole);
        if (!whole || order.installments < 1) {
            dialogs().Message(BadCountText);
            return false;
        }
    }
    // Checked last, so a bad amount or item is reported even when nobody is picked.
    if (Picker->Right().IsEmpty()) {
        dialogs().Message(IncompleteText);
        return false;
    }
    return true;
}

// Whether the chosen item is still there and of the chosen kind.
bool TFrmBilling::ReadItem(BillOrder &order)
{
    // No chosen item means the order is refused without a query.
    if (Choices->ItemId().isEmpty())
        return false;
    DataSet &q = DM->AJenisPembayaran;
    q.Clear();
    q.Add(QStringLiteral("SELECT idJenisPembayaran, itemPembayaran FROM tblJenisPembayaran"));
    // The kind is matched again, so an item moved to another kind since it was chosen is not
    // found.
    q.Add(QStringLiteral("WHERE idJenisPembayaran=:id AND JenisPembayaran=:j"));
    q.ParamByName(QStringLiteral("id"), Choices->ItemId());
    q.ParamByName(QStringLiteral("j"), Bills::Text(order.kind));
    q.Open();
    order.itemId = q.FieldByName(QStringLiteral("idJenisPembayaran")).AsString();
    order.itemName = q.FieldByName(QStringLiteral("itemPembayaran")).AsString();
    q.Close();
    // An empty id after the query refuses the order.
    return !order.itemId.isEmpty();
}

QVector<BillingRun::Placement> TFrmBilling::PickedPlacements() const
{
    const DataSet &right = Picker->Right();
    QVector<BillingRun::Placement> picked;
    picked.reserve(right.RecordCount());
    // Each picked row gives one placement: its idmutasi and its Noinduk.
    for (int row = 0; row < right.RecordCount(); ++row)
        picked.append({right.FieldAt(row, QStringLiteral("idmutasi")).AsString(),
                       right.FieldAt(row, QStringLiteral("Noinduk")).AsString()});
    return picked;
}

// The question repeats the amount and the number of students, so that a slip of
// the keyboard is seen before anything is written.
void TFrmBilling::RunBilling()
{
    BillOrder order;
    if (!ReadOrder(order))
        return;
    const QVector<BillingRun::Placement> picked = PickedPlacements();
    if (!dialogs().Confirm(AskText + AskFactsText.arg(FormatMoney(order.amount)).arg(picked.size())))
        return;
    // BeginRun comes before the try, and each way out of it calls EndRun once.
    BeginRun(picked.size());
    BillingRun::Counts counts;
    try {
        counts = BillingRun(Desk::Of(*DM), order).Run(picked, [this](int done) { StepRun(done); });
    } catch (const DatabaseError &e) {
        EndRun();
        // The message is rebuilt with UndoneText in front while the kind, dataset name and
        // statement are kept, and then it is rethrown to RunGuarded.
        throw DatabaseError(UndoneText + e.Message(), e.kind(), e.DataSetName(), e.Statement());
    } catch (...) {
        EndRun();
        throw;
    }
    EndRun();
    QString text = DoneText.arg(counts.written).arg(counts.existing);
    // The moved line is added only when the run skipped at least one student.
    if (counts.moved > 0)
        text += MovedText.arg(counts.moved);
    dialogs().Message(text);
}

// While a run goes on, the window shows its progress and takes no other command.
void TFrmBilling::BeginRun(int students)
{
    // running_ is set before the commands are disabled and cleared only after they come back in
    // EndRun.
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
    // Choices and Picker are disabled as whole widgets, so every combo and list inside them is
    // locked too.
    for (QWidget *control : std::initializer_list<QWidget *>{Choices, Picker, BitBtn1, BtnProses, BtnKeluar})
        control->setEnabled(enabled);
}
