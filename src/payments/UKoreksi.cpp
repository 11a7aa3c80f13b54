#include "UKoreksi.h"

#include "ActiveYear.h"
#include "Clock.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "PaymentLedger.h"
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

using namespace PaymentLedger;

namespace {

const QString NotChosenText = QStringLiteral("Belum ada data yang dipilih");
const QString AskText = QStringLiteral("Apakah Anda akan menghapus data PEMBAYARAN ?");
const QString WhoText = QStringLiteral("No Induk %1 - %2, tanggal bayar %3:");
const QString RebillText = QStringLiteral("PEMBAYARAN YANG DIHAPUS HARUS DI BILLING ULANG !!!");
const QString DeletedText = QStringLiteral("%1 baris pembayaran %2dihapus.");
const QString InstallmentText = QStringLiteral("Angsuran yang dihapus %1dikurangkan dari tagihan angsurannya.");
const QString ReopenedText =
    QStringLiteral("%1 tagihan %2dikembalikan menjadi BELUM LUNAS, karena tahun ajaran atau kelasnya sudah tidak aktif"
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
    const QString future = planned ? QStringLiteral("akan ") : QString();
    QStringList lines;
    if (counts.Deleted() > 0)
        lines.append(DeletedText.arg(counts.Deleted()).arg(future));
    if (counts.installments > 0)
        lines.append(InstallmentText.arg(future));
    if (counts.reopened > 0)
        lines.append(ReopenedText.arg(counts.reopened).arg(future));
    if (counts.skipped > 0)
        lines.append(SkippedText.arg(counts.skipped));
    return lines;
}

} // namespace

// ---------------------------------------------------------------------------
// PaymentCorrection

bool PaymentCorrection::Counts::operator==(const Counts &other) const
{
    return rebill == other.rebill && installments == other.installments && reopened == other.reopened
           && skipped == other.skipped;
}

PaymentCorrection::PaymentCorrection(TDM &dm, const QString &placementId, const QDate &day)
    : dm_(dm), placementId_(placementId), day_(day)
{
}

PaymentCorrection::Counts PaymentCorrection::Plan(const QStringList &rowIds)
{
    return CountOf(PaidRows(rowIds), rowIds.size());
}

PaymentCorrection::Counts PaymentCorrection::Apply(const QStringList &rowIds)
{
    TransactionGuard transaction(dm_.Koneksi());
    for (const QString &id : rowIds)
        LockStudentOfBill(dm_, id);
    const QVector<Row> rows = PaidRows(rowIds);
    QStringList installmentBills;
    for (const Row &row : rows) {
        switch (row.fate) {
        case Fate::Installment: {
            const QString bill = FindInstallmentBill(dm_, ReadBill(dm_, row.id));
            if (!bill.isEmpty() && !installmentBills.contains(bill))
                installmentBills.append(bill);
            Audit(dm_, row.id, AuditInstallmentDeleted, Reason());
            Delete(row.id);
            break;
        }
        case Fate::Rebill:
            Audit(dm_, row.id, AuditCorrectionDeleted, Reason());
            Delete(row.id);
            break;
        case Fate::Reopen:
            Audit(dm_, row.id, AuditCorrectionReopened, Reason());
            ReopenBill(dm_, row.id);
            break;
        }
    }
    for (const QString &bill : installmentBills) {
        Audit(dm_, bill, AuditInstallmentRecomputed, Reason());
        RecomputeInstallmentBill(dm_, bill);
    }
    transaction.Commit();
    return CountOf(rows, rowIds.size());
}

// The chosen rows that are still paid on the day in the placement, with what becomes of each.
// Bill generation writes a bill again for an active placement in the active year only.
QVector<PaymentCorrection::Row> PaymentCorrection::PaidRows(const QStringList &rowIds)
{
    DataSet q(QStringLiteral("Koreksi"));
    q.SetConnectionName(dm_.ConnectionName());
    q.Add(QStringLiteral("SELECT b.idBilling, j.JenisPembayaran,"));
    q.Add(QStringLiteral(" CASE WHEN m.flagaktif=:aktif AND ")
          + ActiveYearLookup::BillCondition(QStringLiteral("b.BillingTahunAjaran"))
          + QStringLiteral(" THEN 1 ELSE 0 END AS BisaDibillingUlang"));
    q.Add(QStringLiteral("FROM tblbilling b"));
    q.Add(QStringLiteral("JOIN tblJenisPembayaran j ON j.idJenisPembayaran = b.idJenisPembayaran"));
    q.Add(QStringLiteral("JOIN tblmutasi m ON m.idmutasi = b.idMutasi"));
    q.Add(QStringLiteral("WHERE b.idMutasi=:m AND b.tglBayar=:t AND COALESCE(b.FakturBayar, :kosong) <> :kosong"));
    q.Add(QStringLiteral("ORDER BY b.idBilling"));
    q.ParamByName(QStringLiteral("aktif"), true);
    q.ParamByName(QStringLiteral("m"), placementId_);
    q.ParamByName(QStringLiteral("t"), day_);
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.Open();
    QVector<Row> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString id = q.FieldByName(QStringLiteral("idBilling")).AsString();
        if (!rowIds.contains(id))
            continue;
        Fate fate = Fate::Reopen;
        if (q.FieldByName(QStringLiteral("JenisPembayaran")).AsString().compare(KindInstallment, Qt::CaseInsensitive) == 0)
            fate = Fate::Installment;
        else if (q.FieldByName(QStringLiteral("BisaDibillingUlang")).AsInteger() == 1)
            fate = Fate::Rebill;
        rows.append({id, fate});
    }
    return rows;
}

PaymentCorrection::Counts PaymentCorrection::CountOf(const QVector<Row> &rows, int chosen)
{
    Counts counts;
    for (const Row &row : rows) {
        switch (row.fate) {
        case Fate::Rebill:
            ++counts.rebill;
            break;
        case Fate::Installment:
            ++counts.installments;
            break;
        case Fate::Reopen:
            ++counts.reopened;
            break;
        }
    }
    counts.skipped = chosen - rows.size();
    return counts;
}

void PaymentCorrection::Delete(const QString &rowId)
{
    DataSet &q = dm_.Adelete;
    q.Clear();
    q.Add(QStringLiteral("DELETE FROM tblBilling WHERE idBilling=:id"));
    q.ParamByName(QStringLiteral("id"), rowId);
    q.ExecSQL();
}

QString PaymentCorrection::Reason() const
{
    return QStringLiteral("Koreksi pembayaran tanggal %1").arg(day_.toString(Qt::ISODate));
}

// ---------------------------------------------------------------------------
// TFrmKoreksi

TFrmKoreksi::TFrmKoreksi(QWidget *parent)
    : QDialog(parent), GroupBox1(Named(new QGroupBox(QStringLiteral("Data Pembayaran")), QStringLiteral("GroupBox1"))),
      ESearch(Named(new QLineEdit, QStringLiteral("ESearch"))), DTBayar(Named(new QDateEdit, QStringLiteral("DTBayar"))),
      BitBtn1(MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("Refresh"), 84)),
      GrData(Named(new QTableView, QStringLiteral("GrData"))),
      lbjml(Named(new QLabel(CountText.arg(0)), QStringLiteral("lbjml"))),
      GBCari(Named(new QGroupBox, QStringLiteral("GBCari"))), ENoInduk(Named(new QLineEdit, QStringLiteral("ENoInduk"))),
      ENama(ReadOnlyEdit(QStringLiteral("ENama"))), EKelas(ReadOnlyEdit(QStringLiteral("EKelas"))),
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
    BtnHapus->setEnabled(false);
    resize(1120, 620);
    ConnectEvents();
}

QWidget *TFrmKoreksi::BuildList()
{
    DTBayar->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    DTBayar->setCalendarPopup(true);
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
    GBCari->setEnabled(false);
    GBCari->setFixedWidth(320);
    return GBCari;
}

QWidget *TFrmKoreksi::BuildPaymentBox()
{
    EBesar->SetEditType(TApEdit::tyNumeric);
    EBesar->SetAlignment(TApEdit::taRightJustify);
    EBesar->setReadOnly(true);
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
    connect(ESearch, &QLineEdit::textChanged, this, Guarded(this, &TFrmKoreksi::LoadPaymentsOfDay));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TFrmKoreksi::LoadPaymentsOfDay));
    connect(GrData, &QTableView::clicked, this, Guarded(this, &TFrmKoreksi::GrDataCellClick));
    connect(BtnTambah, &QPushButton::clicked, this, &TFrmKoreksi::BtnTambahClick);
    connect(BtnHapus, &QPushButton::clicked, this, &TFrmKoreksi::BtnHapusClick);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmKoreksi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFrmKoreksi::FormShow()
{
    ResetCorrection();
}

void TFrmKoreksi::LoadPaymentsOfDay()
{
    DataSet &q = DM->APembayaran;
    q.Clear();
    q.Add(QStringLiteral("SELECT ") + ViewColumns::Qbilling() + QStringLiteral(" FROM QBilling"));
    q.Add(QStringLiteral("WHERE Nama LIKE :k AND tglBayar=:t AND COALESCE(FakturBayar, :kosong) <> :kosong"));
    q.Add(QStringLiteral("ORDER BY NoInduk ASC, idBilling"));
    q.ParamByName(QStringLiteral("k"), QLatin1Char('%') + ESearch->text() + QLatin1Char('%'));
    q.ParamByName(QStringLiteral("t"), DTBayar->date());
    q.ParamByName(QStringLiteral("kosong"), QStringLiteral(""));
    q.Open();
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
    for (int i = 0; i < row.RecordCount(); ++i) {
        if (row.FieldAt(i, QStringLiteral("idmutasi")).AsString() == EMutasi->text())
            chosenRows_.append(row.FieldAt(i, QStringLiteral("idBilling")).AsString());
    }
}

void TFrmKoreksi::ResetCorrection()
{
    BtnTambah->setEnabled(true);
    RunGuarded([this] { LoadPaymentsOfDay(); });
}

void TFrmKoreksi::GrDataCellClick()
{
    if (DM->APembayaran.IsEmpty())
        return;
    ShowSelectedPayment();
    BtnHapus->setEnabled(true);
}

void TFrmKoreksi::BtnTambahClick()
{
    BtnTambah->setEnabled(false);
    BtnHapus->setEnabled(false);
}

// The rows go by the clicked row's placement and date, whatever the picker shows now.
void TFrmKoreksi::BtnHapusClick()
{
    if (ENoInduk->text().isEmpty() || chosenRows_.isEmpty()) {
        dialogs().Message(NotChosenText);
        return;
    }
    PaymentCorrection correction(*DM, EMutasi->text(), chosenDay_);
    PaymentCorrection::Counts plan;
    bool read = false;
    RunGuarded([&] {
        plan = correction.Plan(chosenRows_);
        read = true;
    });
    if (!read)
        return;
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
    QStringList lines{AskText,
                      WhoText.arg(ENoInduk->text(), ENama->text(),
                                  QLocale().toString(chosenDay_, QStringLiteral("dd MMMM yyyy")))};
    lines += Sentences(plan, true);
    if (plan.rebill > 0)
        lines.append(RebillText);
    return dialogs().Confirm(lines.join(QLatin1Char('\n')));
}

// A failed write leaves the database, the list and the fields as they were, so that Hapus can be pressed again.
void TFrmKoreksi::Correct(PaymentCorrection &correction, const PaymentCorrection::Counts &plan)
{
    PaymentCorrection::Counts done;
    const WriteOutcome outcome = TryWrite([&] { done = correction.Apply(chosenRows_); });
    if (outcome != WriteOutcome::Done) {
        if (outcome == WriteOutcome::Refused)
            dialogs().Message(NotDeletedText);
        BtnTambah->setEnabled(true);
        return;
    }
    AfterCorrection();
    if (done.Changed() == 0)
        dialogs().Message(GoneText);
    else if (!(done == plan))
        dialogs().Message((QStringList{ChangedText} + Sentences(done, false)).join(QLatin1Char('\n')));
}

void TFrmKoreksi::AfterCorrection()
{
    {
        const QSignalBlocker quiet(ESearch);
        ESearch->clear();
    }
    ClearChoice();
    ResetCorrection();
}

void TFrmKoreksi::ClearChoice()
{
    BtnHapus->setEnabled(false);
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{EBesar, EJenis, ENamaBilling, Etahun, EMutasi, ENoInduk,
                                                              ENama, EKelas})
        edit->clear();
    chosenRows_.clear();
    chosenDay_ = QDate();
}
