/*
 * Lets an operator undo the payments a student made on one day. The grid lists bill rows paid on
 * the picked date with a receipt, narrowed by name as it is typed. A click fills the side fields
 * and gathers every listed row of the clicked placement. Hapus first asks PaymentCorrection for a
 * plan and shows its counts for confirmation. It then applies the plan through TryWrite and
 * reports when the outcome differs from the plan. After a correction, or when the payment has
 * vanished, the choice is cleared and the list reloaded.
 */
#include "UKoreksi.h"

#include "Clock.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "NameSearch.h"
#include "Vocabulary.h"
#include "U_ApEdit.h"
#include "UDM.h"
#include "ViewColumns.h"
#include "Widgets.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The messages below take their numbers and the optional "akan " through QString::arg, in
// placeholder order.
const QString NotChosenText = QStringLiteral("Belum ada data yang dipilih");
const QString AskText = QStringLiteral("Apakah Anda akan menghapus data PEMBAYARAN ?");
const QString WhoText = QStringLiteral("No Induk %1 - %2, tanggal bayar %3:");
const QString RebillText = QStringLiteral("PEMBAYARAN YANG DIHAPUS HARUS DI BILLING ULANG !!!");
const QString DeletedText = QStringLiteral("%1 baris pembayaran %2dihapus.");
const QString InstallmentText = QStringLiteral("Angsuran yang dihapus %1dikurangkan dari tagihan angsurannya.");
const QString ReopenedText =
    QStringLiteral("%1 tagihan %2dikembalikan menjadi %3, karena tahun ajaran atau kelasnya sudah tidak aktif"
                   " sehingga tidak bisa di-billing ulang.");
const QString SkippedText =
    QStringLiteral("%1 baris dilewati, karena sudah dibatalkan atau dikoreksi dari komputer lain.");
const QString ChangedText =
    QStringLiteral("Sebagian pembayaran ini sudah berubah dari komputer lain sejak dipilih. Yang sudah dikerjakan:");
const QString GoneText = QStringLiteral("Pembayaran ini sudah dibatalkan atau dikoreksi dari komputer lain."
                                        " Tidak ada yang diubah; daftar sudah diperbarui.");
const QString NotDeletedText = QStringLiteral("Data Tidak Bisa Dihapus!");
const QString CountText = QStringLiteral("Jumlah Data : %1");

// The counts as sentences, for the question ("akan") or for what was done.
QStringList Sentences(const PaymentCorrection::Counts &counts, bool planned)
{
    // Example: 3 deleted rows give "3 baris pembayaran akan dihapus." when planned and "3 baris
    // pembayaran dihapus." once done; the skipped line reads the same in both.
    const QString future = planned ? QStringLiteral("akan ") : QString();
    QStringList lines;
    if (counts.Deleted() > 0)
        lines.append(DeletedText.arg(counts.Deleted()).arg(future));
    if (counts.installments > 0)
        lines.append(InstallmentText.arg(future));
    // The status word comes from Bills::Text, so the sentence names the open status the way the
    // rest of the program writes it.
    if (counts.reopened > 0)
        lines.append(ReopenedText.arg(counts.reopened).arg(future, Bills::Text(Bills::Status::Open)));
    if (counts.skipped > 0)
        lines.append(SkippedText.arg(counts.skipped));
    return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// TFrmKoreksi

TFrmKoreksi::TFrmKoreksi(QWidget *parent)
    : QDialog(parent), GroupBox1(Named(new QGroupBox(QStringLiteral("Data Pembayaran")), QStringLiteral("GroupBox1"))),
      ESearch(Named(new QLineEdit, QStringLiteral("ESearch"))),
      DTBayar(Named(new QDateEdit, QStringLiteral("DTBayar"))),
      BitBtn1(MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("Refresh"), 84)),
      GrData(Named(new QTableView, QStringLiteral("GrData"))),
      lbjml(Named(new QLabel(CountText.arg(0)), QStringLiteral("lbjml"))),
      GBCari(Named(new QGroupBox, QStringLiteral("GBCari"))),
      ENoInduk(Named(new QLineEdit, QStringLiteral("ENoInduk"))), ENama(ReadOnlyEdit(QStringLiteral("ENama"))),
      EKelas(ReadOnlyEdit(QStringLiteral("EKelas"))),
      GBData(Named(new QGroupBox(QStringLiteral("Data Siswa")), QStringLiteral("GBData"))),
      EJenis(Named(new QLineEdit, QStringLiteral("EJenis"))),
      ENamaBilling(Named(new QLineEdit, QStringLiteral("ENamaBilling"))),
      Etahun(Named(new QLineEdit, QStringLiteral("Etahun"))), EBesar(Named(new TApEdit, QStringLiteral("EBesar"))),
      EMutasi(Named(new QLineEdit, QStringLiteral("EMutasi"))),
      BtnTambah(MakeButton(QStringLiteral("BtnTambah"), QStringLiteral("Koreksi"), 84)),
      BtnHapus(MakeButton(QStringLiteral("BtnHapus"), QStringLiteral("Hapus"), 84)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84))
{
    setObjectName(QStringLiteral("FrmKoreksi"));
    setWindowTitle(QStringLiteral("Koreksi Pembayaran"));
    auto *middle = new QHBoxLayout;
    middle->addWidget(BuildList(), 1);
    auto *side = new QVBoxLayout;
    side->addWidget(BuildStudentBox());
    side->addWidget(BuildPaymentBox());
    side->addStretch();
    middle->addLayout(side);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(middle, 1);
    content->addLayout(BuildCommands());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Koreksi Pembayaran"),
                                      QStringLiteral("Menu ini digunakan untuk proses koreksi Pembayaran")));
    layout->addLayout(content, 1);
    // Hapus stays off until a grid row is clicked.
    BtnHapus->setEnabled(false);
    resize(1120, 620);
    ConnectEvents();
}

QWidget *TFrmKoreksi::BuildList()
{
    DTBayar->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    DTBayar->setCalendarPopup(true);
    // The list opens on today's payments by the program's clock.
    DTBayar->setDate(Clock::Instance().Today());
    BindGrid(GrData, &DM->APembayaran,
             {{QString(), QStringLiteral("No"), 36},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 150},
              {QStringLiteral("NamaBilling"), QStringLiteral("NamaBilling"), 110},
              {QStringLiteral("tglBayar"), QStringLiteral("tglBayar"), 80, ColumnKind::Date},
              {QStringLiteral("jumlahBayar"), QStringLiteral("jumlahBayar"), 90, ColumnKind::Money},
              {QStringLiteral("KeteranganBilling"), QStringLiteral("KeteranganBilling"), 170},
              {QStringLiteral("BillingTahunAjaran"), QStringLiteral("BillingTahunAjaran"), 120},
              {QStringLiteral("Noinduk"), QStringLiteral("Noinduk"), 0}});
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Cari Nama")));
    filter->addWidget(ESearch, 1);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(QStringLiteral("Tanggal Bayar")));
    filter->addWidget(DTBayar);
    filter->addWidget(BitBtn1);
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(lbjml);
    auto *box = new QVBoxLayout(GroupBox1);
    box->addLayout(filter);
    box->addWidget(GrData, 1);
    box->addLayout(footer);
    return GroupBox1;
}

QWidget *TFrmKoreksi::BuildStudentBox()
{
    auto *form = new QFormLayout(GBCari);
    form->addRow(QStringLiteral("No Induk"), ENoInduk);
    form->addRow(QStringLiteral("Nama"), ENama);
    form->addRow(QStringLiteral("Kelas"), EKelas);
    // Both side boxes are disabled: they show the clicked row and take no input.
    GBCari->setEnabled(false);
    GBCari->setFixedWidth(320);
    return GBCari;
}

QWidget *TFrmKoreksi::BuildPaymentBox()
{
    EBesar->SetEditType(TApEdit::tyNumeric);
    EBesar->SetAlignment(TApEdit::taRightJustify);
    EBesar->setReadOnly(true);
    // EMutasi is never shown; it carries the clicked row's placement id, used to gather rows and
    // to build the correction.
    EMutasi->hide();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Jenis Pembayaran"), EJenis);
    form->addRow(QStringLiteral("Nama BILLING"), ENamaBilling);
    form->addRow(QStringLiteral("Tahun Ajaran"), Etahun);
    form->addRow(QStringLiteral("Besar Pembayaran"), EBesar);
    auto *hint = new QLabel(QStringLiteral("KLIK PADA GRID UNTUK HAPUS DATA PEMBAYARAN"));
    hint->setWordWrap(true);
    auto *box = new QVBoxLayout(GBData);
    box->addLayout(form);
    box->addWidget(EMutasi);
    box->addWidget(hint);
    GBData->setEnabled(false);
    GBData->setFixedWidth(320);
    return GBData;
}

QLayout *TFrmKoreksi::BuildCommands()
{
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BtnTambah);
    bar->addWidget(BtnHapus);
    bar->addWidget(BtnKeluar);
    return bar;
}

void TFrmKoreksi::ConnectEvents()
{
    // Every keystroke in the search box reloads the list.
    connect(ESearch, &QLineEdit::textChanged, this, Guarded(this, &TFrmKoreksi::LoadPaymentsOfDay));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TFrmKoreksi::LoadPaymentsOfDay));
    connect(GrData, &QTableView::clicked, this, Guarded(this, &TFrmKoreksi::GrDataCellClick));
    // The two command buttons are connected without Guarded; BtnHapusClick guards its own read
    // with RunGuarded and its write with TryWrite.
    connect(BtnTambah, &QPushButton::clicked, this, &TFrmKoreksi::BtnTambahClick);
    connect(BtnHapus, &QPushButton::clicked, this, &TFrmKoreksi::BtnHapusClick);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmKoreksi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring from the task bar keeps the list; only a real opening reloads it.
    if (!event->spontaneous())
        FormShow();
}

void TFrmKoreksi::FormShow()
{
    ResetCorrection();
}

// A failed read leaves the list as it was.
void TFrmKoreksi::LoadPaymentsOfDay()
{
    const QString name = ESearch->text();
    const QDate day = DTBayar->date();
    DataSet &q = DM->APembayaran;
    ReadListInto(q, [&name, &day](DataSet &rows) {
        rows.Clear();
        rows.Add(QStringLiteral("SELECT ") + ViewColumns::Qbilling() + QStringLiteral(" FROM QBilling"));
        // Only rows paid on the chosen day that carry a receipt number are listed; the name clause
        // binds its pattern to k.
        rows.Add(QStringLiteral("WHERE tglBayar=:t AND COALESCE(FakturBayar, :kosong) <> :kosong")
                 + NameSearch::AndLike(name, QStringLiteral("k")));
        // Rows of one student come together, in bill order.
        rows.Add(QStringLiteral("ORDER BY NoInduk ASC, idBilling"));
        rows.ParamByName(QStringLiteral("k"), NameSearch::Pattern(name));
        rows.ParamByName(QStringLiteral("t"), day);
        rows.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    });
    // The count is updated only after the read returned.
    lbjml->setText(CountText.arg(q.RecordCount()));
}

// The clicked student's rows are those of the list of the same placement, all of the list's day.
void TFrmKoreksi::ShowSelectedPayment()
{
    const DataSet &row = DM->APembayaran;
    const auto text = [&row](const char *field) { return row.FieldByName(QLatin1String(field)).AsString(); };
    EJenis->setText(text("JenisPembayaran"));
    ENamaBilling->setText(text("NamaBilling"));
    Etahun->setText(text("TahunAjaran"));
    EBesar->setText(FormatMoney(row.FieldByName(QStringLiteral("BesarPembayaran")).AsMoney()));
    ENoInduk->setText(text("NoInduk"));
    ENama->setText(text("Nama"));
    EKelas->setText(text("Kelas"));
    EMutasi->setText(text("idmutasi"));
    chosenDay_ = row.FieldByName(QStringLiteral("tglBayar")).AsDate();
    chosenRows_.clear();
    // Scans the whole listed day by index. Example: listed rows A and C of placement m1 and B of
    // m2; clicking A or C chooses A and C.
    for (int i = 0; i < row.RecordCount(); ++i) {
        if (row.FieldAt(i, QStringLiteral("idmutasi")).AsString() == EMutasi->text())
            chosenRows_.append(row.FieldAt(i, QStringLiteral("idBilling")).AsString());
    }
}

void TFrmKoreksi::ResetCorrection()
{
    BtnTambah->setEnabled(true);
    // Turns Koreksi back on and reloads the list, both on opening and after a correction.
    RunGuarded([this] { LoadPaymentsOfDay(); });
}

void TFrmKoreksi::GrDataCellClick()
{
    // A click on an empty list leaves the choice and Hapus as they are.
    if (DM->APembayaran.IsEmpty())
        return;
    ShowSelectedPayment();
    BtnHapus->setEnabled(true);
}

void TFrmKoreksi::BtnTambahClick()
{
    // Koreksi only turns both buttons off; ResetCorrection turns Koreksi back on and a grid click
    // turns Hapus on.
    BtnTambah->setEnabled(false);
    BtnHapus->setEnabled(false);
}

// The rows go by the clicked row's placement and date, whatever the picker shows now.
void TFrmKoreksi::BtnHapusClick()
{
    // Both a shown student and gathered rows are needed.
    if (ENoInduk->text().isEmpty() || chosenRows_.isEmpty()) {
        dialogs().Message(NotChosenText);
        return;
    }
    PaymentCorrection correction(Desk::Of(*DM), EMutasi->text(), chosenDay_);
    PaymentCorrection::Counts plan;
    bool read = false;
    // read is set only after Plan returned, so a failed read stops here without asking.
    RunGuarded([&] {
        plan = correction.Plan(chosenRows_);
        read = true;
    });
    if (!read)
        return;
    // Nothing is left to change because the rows were handled elsewhere since the click, so the
    // list is refreshed and nothing is asked.
    if (plan.Changed() == 0) {
        AfterCorrection();
        dialogs().Message(GoneText);
        return;
    }
    if (Confirmed(plan))
        Correct(correction, plan);
}

bool TFrmKoreksi::Confirmed(const PaymentCorrection::Counts &plan)
{
    QStringList lines{AskText, WhoText.arg(ENoInduk->text(), ENama->text(),
                                           QLocale().toString(chosenDay_, QStringLiteral("dd MMMM yyyy")))};
    lines += Sentences(plan, true);
    // The rebilling warning is added whenever the plan counts rows to bill again.
    if (plan.rebill > 0)
        lines.append(RebillText);
    return dialogs().Confirm(lines.join(QLatin1Char('\n')));
}

// A failed write leaves the database, the list and the fields as they were, so that Hapus can be pressed again.
void TFrmKoreksi::Correct(PaymentCorrection &correction, const PaymentCorrection::Counts &plan)
{
    PaymentCorrection::Counts done;
    const WriteOutcome outcome = TryWrite([&] { done = correction.Apply(chosenRows_); });
    // Only a Refused outcome gets the not-deleted message here; any outcome other than Done keeps
    // the choice and turns Koreksi back on.
    if (outcome != WriteOutcome::Done) {
        if (outcome == WriteOutcome::Refused)
            dialogs().Message(NotDeletedText);
        BtnTambah->setEnabled(true);
        return;
    }
    AfterCorrection();
    // Counts equal to the plan need no message; otherwise the changed notice lists what was
    // actually done. Example: 3 rows planned for deletion, but 2 deleted and 1 skipped.
    if (done.Changed() == 0)
        dialogs().Message(GoneText);
    else if (!(done == plan))
        dialogs().Message((QStringList{ChangedText} + Sentences(done, false)).join(QLatin1Char('\n')));
}

void TFrmKoreksi::AfterCorrection()
{
    {
        // Clearing the search would emit textChanged and reload; blocking it leaves a single
        // reload, the one in ResetCorrection.
        const QSignalBlocker quiet(ESearch);
        ESearch->clear();
    }
    ClearChoice();
    ResetCorrection();
}

void TFrmKoreksi::ClearChoice()
{
    BtnHapus->setEnabled(false);
    for (QLineEdit *edit :
         std::initializer_list<QLineEdit *>{EBesar, EJenis, ENamaBilling, Etahun, EMutasi, ENoInduk, ENama, EKelas})
        edit->clear();
    chosenRows_.clear();
    // An invalid date marks that no day is chosen.
    chosenDay_ = QDate();
}
