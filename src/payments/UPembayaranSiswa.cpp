/*
 * Records a student's payments on a receipt. Baru opens a receipt number through ReceiptRegister
 * and unlocks the form. A student number, typed, scanned or chosen in TFrmCariBilling, loads that
 * student's open bills into DM->ABilling with the total owed. Clicking a bill fills the payment
 * fields by its kind, and Bayar posts through PaymentPosting under ReceiptNo and the chosen
 * channel. Clicking a line of DM->APembayaran and then Hapus cancels it, and Selesai closes the
 * receipt. SelectedBillId, kind_, FromPaymentsGrid, ChosenOwed, InstallmentUnit and MonthBills
 * carry the current choice from the click to the write.
 */
#include "UPembayaranSiswa.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "BillRecords.h"
#include "Owed.h"
#include "ReceiptRegister.h"
#include "Receipt.h"
#include "U_ApEdit.h"
#include "UCariBilling.h"
#include "UDM.h"
#include "ViewColumns.h"
#include "Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using namespace Bills;

namespace {

// Messages shown through dialogs().Message; NoBillText and NoLineText are also the fixed texts for
// the grid clicks and the text of the DatabaseError thrown on an empty list.
const QString NoBillText = QStringLiteral("Data No Induk Kosong atau Tidak ada data Tunggakan !");
const QString NoLineText = QStringLiteral("Data Kosong !");
const QString NoOpenBillsText = QStringLiteral(
    "Tidak ada tagihan yang belum lunas untuk No Induk %1. Periksa nomornya, atau apakah tagihannya sudah dibuat.");
const QString NotChosenText = QStringLiteral("Belum ada data yang dipilih");
const QString AboveRemainderText = QStringLiteral("Jumlah Bayar Melebihi Sisa Pembayaran");
const QString DiscountTooLargeText = QStringLiteral("Diskon Berlebih!");
const QString NothingToPayText =
    QStringLiteral("Jumlah Yang Dibayar masih 0. Isi jumlah angsuran yang dibayar, atau bantuannya.");
const QString PaidElsewhereText = QStringLiteral(
    "Tagihan ini sudah dibayar dari komputer lain. Tidak ada yang disimpan; daftar tagihan sudah diperbarui.");
const QString ChangedText =
    QStringLiteral("Tagihan ini sudah berubah dari komputer lain sejak dipilih. Tidak ada yang disimpan;"
                   " daftar tagihan sudah diperbarui, silakan klik lagi pada grid.");
const QString CancelledElsewhereText = QStringLiteral(
    "Pembayaran ini sudah dibatalkan dari komputer lain. Tidak ada yang diubah; daftar sudah diperbarui.");
const QString NoBankText = QStringLiteral(
    "Belum ada bank yang bisa dipilih. Isi daftar bank di menu Pembayaran > Data Bank, atau pilih TUNAI.");
const QString CancelQuestion = QStringLiteral("Anda Yakin akan membatalkan Pembayaran?");
const QString FinishFirstText = QStringLiteral("Tekan Tombol Selesai dahulu untuk keluar ! ");
const QString CountText = QStringLiteral("Jumlah Data : %1");

// Footer text for both grids, built from the dataset's record count.
QString CountOf(const DataSet &rows)
{
    return CountText.arg(rows.RecordCount());
}

// What the student still owes on the rows listed.
Money ArrearsOf(const DataSet &rows)
{
    // Each row adds its own Owed through AddMoney. A sum too large to hold then fails the read, as
    // LoadArrears expects, and does not show a wrong total.
    Money owed = 0;
    for (int row = 0; row < rows.RecordCount(); ++row)
        owed = AddMoney(owed, Owed(rows.FieldAt(row, QStringLiteral("BesarPembayaran")).AsMoney(),
                                   rows.FieldAt(row, QStringLiteral("jumlahBayar")).AsMoney(),
                                   rows.FieldAt(row, QStringLiteral("Diskon")).AsMoney(),
                                   rows.FieldAt(row, QStringLiteral("idBilling")).AsString()));
    return owed;
}

// Reads a field of the dataset's current row.
QString TextOf(const DataSet &rows, const char *name)
{
    return rows.FieldByName(QLatin1String(name)).AsString();
}

Money MoneyOf(const DataSet &rows, const char *name)
{
    return rows.FieldByName(QLatin1String(name)).AsMoney();
}

// Numeric, right-aligned amount edit. The validator accepts only digits, dots and commas, and also
// the empty text.
TApEdit *MoneyEdit(const QString &name)
{
    auto *edit = Named(new TApEdit, name);
    edit->SetEditType(TApEdit::tyNumeric);
    edit->SetAlignment(TApEdit::taRightJustify);
    edit->SetColorOnFocus(edit->palette().color(QPalette::Window));
    // Pasted text goes through the same filter as typed keys.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edit));
    return edit;
}

}  // namespace

// ---------------------------------------------------------------------------
// TFrmPembayaranSiswa

TFrmPembayaranSiswa::TFrmPembayaranSiswa(QWidget *parent)
    : QDialog(parent), GB(Named(new QGroupBox(QStringLiteral(" Total Tunggakan ")), QStringLiteral("GB"))),
      LTunggakan(Named(new QLabel(QStringLiteral("Rp  0")), QStringLiteral("LTunggakan"))),
      GBBank(Named(new QGroupBox(QStringLiteral("Jenis Pembayaran ")), QStringLiteral("GBBank"))),
      RBTunai(Named(new QRadioButton(QStringLiteral("TUNAI")), QStringLiteral("RBTunai"))),
      RBBank(Named(new QRadioButton(QStringLiteral("BANK")), QStringLiteral("RBBank"))),
      CBBank(Named(new QComboBox, QStringLiteral("CBBank"))), GBCari(Named(new QGroupBox, QStringLiteral("GBCari"))),
      ENoInduk(Named(new QLineEdit, QStringLiteral("ENoInduk"))), ENama(ReadOnlyEdit(QStringLiteral("ENama"))),
      EKelas(ReadOnlyEdit(QStringLiteral("EKelas"))),
      BtnCari(MakeButton(QStringLiteral("BtnCari"), QStringLiteral("CARI"))),
      GBBilling(Named(new QGroupBox(QStringLiteral("Data BILLING Siswa")), QStringLiteral("GBBilling"))),
      GridTunggakan(Named(new QTableView, QStringLiteral("GridTunggakan"))),
      LJml(Named(new QLabel(CountText.arg(0)), QStringLiteral("LJml"))),
      GBData(Named(new QGroupBox(QStringLiteral("Data Siswa")), QStringLiteral("GBData"))),
      EJenis(ReadOnlyEdit(QStringLiteral("EJenis"))), ENamaBilling(ReadOnlyEdit(QStringLiteral("ENamaBilling"))),
      Etahun(ReadOnlyEdit(QStringLiteral("Etahun"))), EBesar(MoneyEdit(QStringLiteral("EBesar"))),
      EJumlah(MoneyEdit(QStringLiteral("EJumlah"))),
      LAngsuran(Named(new QLabel(QStringLiteral("Angsuran Ke")), QStringLiteral("LAngsuran"))),
      EAngsuran(MoneyEdit(QStringLiteral("EAngsuran"))),
      LSisa(Named(new QLabel(QStringLiteral("Sisa Angsuran")), QStringLiteral("LSisa"))),
      ESisa(MoneyEdit(QStringLiteral("ESisa"))), EDiskon(MoneyEdit(QStringLiteral("EDiskon"))),
      BtnSelesai(MakeButton(QStringLiteral("BtnSelesai"), QStringLiteral("Selesai"), 84)),
      BtnBayar(MakeButton(QStringLiteral("BtnBayar"), QStringLiteral("Bayar"), 84)),
      BtnCetak(MakeButton(QStringLiteral("BtnCetak"), QStringLiteral("Cetak"), 84)),
      GBBayar(Named(new QGroupBox(QStringLiteral("Data Pembayaran Siswa")), QStringLiteral("GBBayar"))),
      GridPembayaran(Named(new QTableView, QStringLiteral("GridPembayaran"))),
      lblLeft(Named(new QLabel(CountText.arg(0)), QStringLiteral("lblLeft"))),
      BtnBaru(MakeButton(QStringLiteral("BtnBaru"), QStringLiteral("Baru"), 84)),
      BtnHapus(MakeButton(QStringLiteral("BtnHapus"), QStringLiteral("Hapus"), 84)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84))
{
    // The top row holds the student, channel and total boxes at stretch 3:2:3. Below it come the
    // arrears grid beside the fixed-width payment box, then the receipt grid, then the command
    // bar.
    setObjectName(QStringLiteral("FrmPembayaranSiswa"));
    setWindowTitle(QStringLiteral("Pembayaran Siswa"));

    auto *top = new QHBoxLayout;
    top->addWidget(BuildStudentBox(), 3);
    top->addWidget(BuildChannelBox(), 2);
    top->addWidget(GB, 3);
    auto *middle = new QHBoxLayout;
    middle->addWidget(BuildArrearsBox(), 1);
    middle->addWidget(BuildPaymentBox());
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(top);
    content->addLayout(middle, 3);
    content->addWidget(BuildReceiptBox(), 2);
    content->addLayout(BuildCommands());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Proses PEMBAYARAN Siswa"),
                                      QStringLiteral("Menu ini digunakan untuk Proses Pembayaran Siswa")));
    layout->addLayout(content, 1);
    resize(1060, 680);
    // Signals are wired last, so the setup texts, such as EDiskon's "0", run no handler.
    ConnectEvents();
}

QWidget *TFrmPembayaranSiswa::BuildStudentBox()
{
    auto *number = new QHBoxLayout;
    number->addWidget(ENoInduk, 1);
    number->addWidget(BtnCari);
    auto *form = new QFormLayout(GBCari);
    form->addRow(QStringLiteral("No Induk"), number);
    form->addRow(QStringLiteral("Nama"), ENama);
    form->addRow(QStringLiteral("Kelas"), EKelas);
    return GBCari;
}

QWidget *TFrmPembayaranSiswa::BuildChannelBox()
{
    // Cash is the default, and the bank combo stays hidden until RBBankClick shows and fills it.
    RBTunai->setChecked(true);
    CBBank->hide();
    auto *box = new QVBoxLayout(GBBank);
    auto *choices = new QHBoxLayout;
    choices->addWidget(RBTunai);
    choices->addWidget(RBBank);
    choices->addStretch();
    box->addLayout(choices);
    box->addWidget(CBBank);
    box->addStretch();

    // The label is given twice the inherited point size; GB's layout is built here with it.
    QFont big = LTunggakan->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    LTunggakan->setFont(big);
    LTunggakan->setStyleSheet(QStringLiteral("color: blue;"));
    LTunggakan->setAlignment(Qt::AlignCenter);
    auto *total = new QVBoxLayout(GB);
    total->addWidget(LTunggakan);
    return GBBank;
}

QWidget *TFrmPembayaranSiswa::BuildArrearsBox()
{
    // The arrears grid shows DM->ABilling. ArrearsOf, ShowBill and LoadArrears read fields such as
    // jumlahBayar, Diskon, Nama and kelas from the same dataset.
    BindGrid(GridTunggakan, &DM->ABilling,
             {{QString(), QStringLiteral("No"), 36},
              {QStringLiteral("KeteranganBilling"), QStringLiteral("KeteranganBilling"), 190},
              {QStringLiteral("NamaBilling"), QStringLiteral("NamaBilling"), 110},
              {QStringLiteral("BesarPembayaran"), QStringLiteral("BesarPembayaran"), 110, ColumnKind::Money},
              {QStringLiteral("LamaAngsuran"), QStringLiteral("LamaAngsuran"), 0, ColumnKind::Number},
              {QStringLiteral("AngsuranKe"), QStringLiteral("AngsuranKe"), 0, ColumnKind::Number},
              {QStringLiteral("tglBilling"), QStringLiteral("tglBilling"), 0, ColumnKind::Date},
              {QStringLiteral("tglBayar"), QStringLiteral("tglBayar"), 0, ColumnKind::Date},
              {QStringLiteral("jumlahBayar"), QStringLiteral("jumlahBayar"), 0, ColumnKind::Money},
              {QStringLiteral("Diskon"), QStringLiteral("Diskon"), 0, ColumnKind::Money},
              {QStringLiteral("Noinduk"), QStringLiteral("Noinduk"), 0},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 0},
              {QStringLiteral("JenisKelamin"), QStringLiteral("JenisKelamin"), 0},
              {QStringLiteral("kelas"), QStringLiteral("kelas"), 0},
              {QStringLiteral("keteranganKelas"), QStringLiteral("keteranganKelas"), 0},
              {QStringLiteral("PembayaranVia"), QStringLiteral("PembayaranVia"), 0}});
    auto *hint = new QLabel(QStringLiteral("KLIK PADA GRID UNTUK MEMBAYAR"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(hint);
    footer->addStretch();
    footer->addWidget(LJml);
    auto *box = new QVBoxLayout(GBBilling);
    box->addWidget(GridTunggakan, 1);
    box->addLayout(footer);
    return GBBilling;
}

QWidget *TFrmPembayaranSiswa::BuildPaymentBox()
{
    EJumlah->SetColor(FromWindowsColor(4227327));
    ESisa->SetColor(FromWindowsColor(16777088));
    // These three edits only ever display values. EJumlah starts read-only too, and only
    // ShowInstallment opens it; ClearPaymentFields closes it again.
    for (TApEdit *edit : {EBesar, EAngsuran, ESisa})
        edit->setReadOnly(true);
    EJumlah->setReadOnly(true);
    EDiskon->setText(QStringLiteral("0"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Jenis Pembayaran"), EJenis);
    form->addRow(QStringLiteral("Nama BILLING"), ENamaBilling);
    form->addRow(QStringLiteral("Tahun Ajaran"), Etahun);
    form->addRow(QStringLiteral("Besar Pembayaran"), EBesar);
    form->addRow(LAngsuran, EAngsuran);
    form->addRow(LSisa, ESisa);
    form->addRow(QStringLiteral("Bantuan (Rp)"), EDiskon);
    form->addRow(QStringLiteral("Jumlah Yang Dibayar"), EJumlah);
    // The installment rows stay hidden until an installment bill or line is shown.
    ShowInstallmentFields(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnSelesai);
    buttons->addStretch();
    buttons->addWidget(BtnBayar);
    buttons->addWidget(BtnCetak);
    auto *box = new QVBoxLayout(GBData);
    box->addLayout(form);
    box->addStretch();
    box->addLayout(buttons);
    GBData->setFixedWidth(360);
    return GBData;
}

QWidget *TFrmPembayaranSiswa::BuildReceiptBox()
{
    // The receipt grid shows DM->APembayaran, the lines of the open receipt.
    BindGrid(GridPembayaran, &DM->APembayaran,
             {{QString(), QStringLiteral("No"), 36},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 150},
              {QStringLiteral("KeteranganBilling"), QStringLiteral("Rincian Pembayaran"), 190},
              {QStringLiteral("BesarPembayaran"), QStringLiteral("BesarPembayaran"), 110, ColumnKind::Money},
              {QStringLiteral("jumlahBayar"), QStringLiteral("jumlahBayar"), 100, ColumnKind::Money},
              {QStringLiteral("Diskon"), QStringLiteral("Diskon"), 90, ColumnKind::Money},
              {QStringLiteral("NamaBilling"), QStringLiteral("NamaBilling"), 0},
              {QStringLiteral("LamaAngsuran"), QStringLiteral("LamaAngsuran"), 0, ColumnKind::Number},
              {QStringLiteral("Noinduk"), QStringLiteral("Noinduk"), 0},
              {QStringLiteral("NISN"), QStringLiteral("NISN"), 0},
              {QStringLiteral("JenisKelamin"), QStringLiteral("JenisKelamin"), 0},
              {QStringLiteral("JenisPembayaran"), QStringLiteral("JenisPembayaran"), 0}});
    auto *hint = new QLabel(QStringLiteral("KLIK PADA GRID UNTUK MEMBATALKAN PEMBAYARAN KEMUDIAN KLIK HAPUS"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(hint);
    footer->addStretch();
    footer->addWidget(lblLeft);
    auto *box = new QVBoxLayout(GBBayar);
    box->addWidget(GridPembayaran, 1);
    box->addLayout(footer);
    return GBBayar;
}

QLayout *TFrmPembayaranSiswa::BuildCommands()
{
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BtnBaru);
    bar->addWidget(BtnHapus);
    bar->addWidget(BtnKeluar);
    return bar;
}

void TFrmPembayaranSiswa::ConnectEvents()
{
    connect(BtnBaru, &QPushButton::clicked, this, &TFrmPembayaranSiswa::BtnBaruClick);
    connect(BtnSelesai, &QPushButton::clicked, this, &TFrmPembayaranSiswa::BtnSelesaiClick);
    // reject goes through done, so Keluar, like any other close, is refused while a receipt is
    // open.
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnCari, &QPushButton::clicked, this, &TFrmPembayaranSiswa::OpenBillSearch);
    // textChanged fires on setText too: TakeStudentNumber and EndSession's clear both run
    // ENoIndukChange.
    connect(ENoInduk, &QLineEdit::textChanged, this, &TFrmPembayaranSiswa::ENoIndukChange);
    // editingFinished fires on Enter or when focus leaves; FixStudent itself ignores repeats once
    // the number is fixed.
    connect(ENoInduk, &QLineEdit::editingFinished, this, &TFrmPembayaranSiswa::FixStudent);
    connect(GridTunggakan, &QTableView::clicked, this, &TFrmPembayaranSiswa::GridTunggakanCellClick);
    connect(GridPembayaran, &QTableView::clicked, this, &TFrmPembayaranSiswa::GridPembayaranCellClick);
    connect(EDiskon, &QLineEdit::textChanged, this, &TFrmPembayaranSiswa::EDiskonChange);
    // Amounts take their digit grouping as they are typed.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(EDiskon), static_cast<QLineEdit *>(EJumlah)}) {
        // Reformats only a parsable, non-empty text that differs from its formatted form. setText
        // does not emit textEdited, so this cannot loop. On EDiskon it does emit textChanged, so
        // EDiskonChange runs on the formatted text.
        connect(edit, &QLineEdit::textEdited, this, [edit] {
            const MoneyInput typed = ParseMoney(edit->text());
            if (!edit->text().isEmpty() && typed.Ok() && FormatMoney(typed.amount) != edit->text())
                edit->setText(FormatMoney(typed.amount));
        });
    }
    connect(BtnBayar, &QPushButton::clicked, this, &TFrmPembayaranSiswa::BtnBayarClick);
    connect(RBBank, &QRadioButton::clicked, this, &TFrmPembayaranSiswa::RBBankClick);
    connect(RBTunai, &QRadioButton::clicked, this, &TFrmPembayaranSiswa::RBTunaiClick);
    connect(BtnHapus, &QPushButton::clicked, this, &TFrmPembayaranSiswa::BtnHapusClick);
    connect(BtnCetak, &QPushButton::clicked, this, &TFrmPembayaranSiswa::BtnCetakClick);
    // The reload is hooked only when DM exists at construction.
    if (DM)
        connect(DM, &TDM::Reconnected, this, &TFrmPembayaranSiswa::ReloadAfterReconnect);
}

// Another desk may have paid meanwhile: the lists are read again once the connection is back.
void TFrmPembayaranSiswa::ReloadAfterReconnect()
{
    // A hidden dialog skips this; FormShow reads the list again on the next show.
    if (!isVisible())
        return;
    RunGuarded([this] {
        LoadArrears();
        LoadReceiptLines();
    });
}

void TFrmPembayaranSiswa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show from the program resets the form. A spontaneous show, such as a restore by the
    // window system, keeps the open receipt.
    if (!event->spontaneous())
        FormShow();
}

void TFrmPembayaranSiswa::FormShow()
{
    // Each step is guarded on its own, so a failure to close abandoned receipts still lets the
    // list load and EndSession lock the form.
    ReceiptNo.clear();
    RunGuarded([this] { ReceiptRegister::CloseAbandoned(Desk::Of(*DM)); });
    RunGuarded([this] { LoadArrears(); });
    // EndSession leaves only Baru and Keluar enabled; nothing can be paid until a receipt is
    // opened.
    EndSession();
}

void TFrmPembayaranSiswa::done(int result)
{
    // Keluar is disabled from Baru until EndSession, which makes it the marker of an open receipt.
    if (!BtnKeluar->isEnabled()) {
        dialogs().Message(FinishFirstText);
        return;
    }
    QDialog::done(result);
}

// The dialog hands its choice back through TakeStudentNumber.
void TFrmPembayaranSiswa::OpenBillSearch()
{
    // The search dialog runs modally, and its choice arrives through TakeStudentNumber before exec
    // returns.
    RunGuarded([this] {
        TFrmCariBilling search(this, this);
        search.exec();
    });
}

void TFrmPembayaranSiswa::TakeStudentNumber(const QString &noInduk)
{
    // A fixed student cannot be replaced from the search.
    if (ENoInduk->isReadOnly())
        return;
    ENoInduk->setText(noInduk);
    // setText does not emit editingFinished, so the student is fixed here directly.
    FixStudent();
}

void TFrmPembayaranSiswa::SelectArrears(DataSet &rows) const
{
    rows.Clear();
    // Only the student's open bills are read, newest idmutasi first, then by idBilling.
    rows.Add(QStringLiteral("SELECT ") + ViewColumns::Qbilling() + QStringLiteral(" FROM QBilling"));
    rows.Add(QStringLiteral("WHERE NoInduk=:a"));
    rows.Add(QStringLiteral("AND StatusBilling=:s ORDER BY idmutasi DESC, idBilling"));
    rows.ParamByName(QStringLiteral("a"), ENoInduk->text());
    rows.ParamByName(QStringLiteral("s"), Text(Status::Open));
}

// A failed read, or a total too large to hold, leaves the list, the total and the student's name as they were.
void TFrmPembayaranSiswa::LoadArrears()
{
    // owed is set only by the callback from the rows just read; a failed ReadListInto does not
    // reach the labels below.
    DataSet &q = DM->ABilling;
    Money owed = 0;
    ReadListInto(
        q, [this](DataSet &rows) { SelectArrears(rows); }, [&owed](const DataSet &rows) { owed = ArrearsOf(rows); });
    LJml->setText(CountOf(q));
    LTunggakan->setText(QStringLiteral("Rp  ") + FormatMoney(owed));
    // An empty list keeps the name and class while the student is fixed. For example, after the
    // last open bill is paid, the list empties but the student stays shown.
    if (!q.IsEmpty()) {
        EKelas->setText(TextOf(q, "kelas"));
        ENama->setText(TextOf(q, "Nama"));
    } else if (!ENoInduk->isReadOnly()) {
        EKelas->clear();
        ENama->clear();
    }
}

void TFrmPembayaranSiswa::SelectReceiptLines(DataSet &rows) const
{
    rows.Clear();
    rows.Add(QStringLiteral("SELECT ") + ViewColumns::Qbilling() + QStringLiteral(" FROM QBILLING"));
    // Only Paid lines of this receipt are listed, so a cancelled line drops out on the next read.
    rows.Add(QStringLiteral("WHERE fakturBayar=:fb AND StatusBilling=:s ORDER BY idBilling"));
    rows.ParamByName(QStringLiteral("fb"), ReceiptNo);
    rows.ParamByName(QStringLiteral("s"), Text(Status::Paid));
}

// A failed read leaves the lines as they were.
void TFrmPembayaranSiswa::LoadReceiptLines()
{
    // With no receipt open there is nothing to read; the grid is emptied and Cetak disabled.
    if (ReceiptNo.isEmpty()) {
        ClearReceiptLines();
        return;
    }
    DataSet &q = DM->APembayaran;
    ReadListInto(q, [this](DataSet &rows) { SelectReceiptLines(rows); });
    lblLeft->setText(CountOf(q));
    // Printing needs at least one line.
    BtnCetak->setEnabled(!q.IsEmpty());
}

void TFrmPembayaranSiswa::ClearReceiptLines()
{
    DM->APembayaran.Close();
    lblLeft->setText(CountOf(DM->APembayaran));
    BtnCetak->setEnabled(false);
}

// Typing follows the list; the student is fixed only by Enter or by leaving the field.
void TFrmPembayaranSiswa::ENoIndukChange()
{
    // The list following the typing is a preview: fixing the student reads again and tells a failure.
    RunSwallowed([this] { LoadArrears(); });
    // An empty number undoes a fixed student. EndSession reaches this through ENoInduk->clear(),
    // after it has already unlocked the field.
    if (ENoInduk->text().isEmpty()) {
        noInduk_.clear();
        ENoInduk->setReadOnly(false);
        BtnCari->setEnabled(true);
    }
}

// A card reader types the number and Enter: the student's open bills are then ready for a click.
// A failed read is told, and the number stays open for another try.
void TFrmPembayaranSiswa::FixStudent()
{
    // Already fixed or blank: nothing to do, which also absorbs the extra editingFinished on focus
    // loss.
    if (ENoInduk->isReadOnly() || ENoInduk->text().trimmed().isEmpty())
        return;
    bool read = false;
    // read becomes true only if LoadArrears returns, so a throw inside stops here with the field
    // still editable.
    RunGuarded([this, &read] {
        LoadArrears();
        read = true;
    });
    if (!read)
        return;
    if (DM->ABilling.IsEmpty()) {
        // A scanner types the number and Enter by itself: the cashier must hear that nothing came of it.
        dialogs().Message(NoOpenBillsText.arg(ENoInduk->text().trimmed()));
        return;
    }
    // The text is kept as typed, while the message above shows it trimmed.
    noInduk_ = ENoInduk->text();
    ENoInduk->setReadOnly(true);
    BtnCari->setEnabled(false);
    GridTunggakan->setFocus();
}

void TFrmPembayaranSiswa::BtnBaruClick()
{
    RunGuarded([this] {
        // The controls are unlocked only after Open returns. If it throws, the form stays locked
        // and Keluar stays enabled.
        ReceiptNo = ReceiptRegister::Open(Desk::Of(*DM));
        for (QWidget *control :
             std::initializer_list<QWidget *>{GBBank, GBCari, GBBilling, GBData, GBBayar, BtnCari, BtnSelesai})
            control->setEnabled(true);
        BtnBaru->setEnabled(false);
        // While this is disabled, done refuses to close the dialog.
        BtnKeluar->setEnabled(false);
        ENoInduk->setFocus();
    });
}

// The payments are already written; a failure to note the closing time is told, and the receipt ends all the same.
void TFrmPembayaranSiswa::BtnSelesaiClick()
{
    // Closing is guarded on its own, so EndSession below runs even when Close throws.
    if (!ReceiptNo.isEmpty())
        RunGuarded([this] { ReceiptRegister::Close(Desk::Of(*DM), ReceiptNo); });
    EndSession();
}

void TFrmPembayaranSiswa::EndSession()
{
    for (QWidget *control : std::initializer_list<QWidget *>{GBBank, GBCari, GBBilling, GBData, GBBayar, BtnCari,
                                                             BtnSelesai, BtnBayar, BtnHapus})
        control->setEnabled(false);
    BtnKeluar->setEnabled(true);
    BtnBaru->setEnabled(true);
    // ReceiptNo is cleared before ClearReceiptLines, and ENoInduk is unlocked before it is
    // cleared. ENoIndukChange then sees an editable, empty number and clears the name and class.
    ReceiptNo.clear();
    ENoInduk->setReadOnly(false);
    ENoInduk->clear();
    ENama->clear();
    EKelas->clear();
    ClearPaymentFields();
    ClearReceiptLines();
}

void TFrmPembayaranSiswa::ShowInstallmentFields(bool shown)
{
    for (QWidget *control : std::initializer_list<QWidget *>{LAngsuran, EAngsuran, LSisa, ESisa})
        control->setVisible(shown);
}

void TFrmPembayaranSiswa::SetQuietly(QLineEdit *edit, const QString &text)
{
    // The blocker keeps textChanged, and so EDiskonChange, from running while fields are filled;
    // signals come back when it goes out of scope.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
}

void TFrmPembayaranSiswa::ClearPaymentFields()
{
    // FromPaymentsGrid is not reset here; each caller sets it, and AfterWrite keeps it.
    SelectedBillId.clear();
    kind_.reset();
    InstallmentUnit = 0;
    MonthBills = 0;
    ChosenOwed = 0;
    for (QLineEdit *edit :
         std::initializer_list<QLineEdit *>{EJenis, ENamaBilling, Etahun, EBesar, EJumlah, EAngsuran, ESisa})
        SetQuietly(edit, QString());
    SetQuietly(EDiskon, QStringLiteral("0"));
    EJumlah->setReadOnly(true);
    ShowInstallmentFields(false);
    BtnBayar->setEnabled(false);
    BtnHapus->setEnabled(false);
}

// A total too large to hold is an error of its own, not a bill missing.
void TFrmPembayaranSiswa::GridTunggakanCellClick()
{
    // Any other failure is shown with NoBillText.
    RunWithFixedText(
        [this] {
            try {
                ShowBill();
            } catch (const MoneyOverflow &tooLarge) {
                ShowFailure(tooLarge);
            }
        },
        NoBillText);
}

void TFrmPembayaranSiswa::ShowBill()
{
    const DataSet &row = DM->ABilling;
    // An empty list throws, and the fixed text tells the cashier there is no bill.
    if (row.IsEmpty())
        throw DatabaseError(NoBillText);
    // Fields are cleared first and Bayar is enabled last. A MoneyOverflow partway through
    // therefore leaves nothing payable.
    ClearPaymentFields();
    FromPaymentsGrid = false;
    SelectedBillId = TextOf(row, "idBilling");
    kind_ = KindOf(TextOf(row, "JenisPembayaran"));
    const Money amount = MoneyOf(row, "BesarPembayaran");
    SetQuietly(EJenis, TextOf(row, "JenisPembayaran"));
    SetQuietly(ENamaBilling, TextOf(row, "NamaBilling"));
    SetQuietly(Etahun, TextOf(row, "BillingTahunAjaran"));
    SetQuietly(EBesar, FormatMoney(amount));
    // An installment shows its next part with an editable amount. A monthly bill sums its month.
    // Any other bill pays exactly what it still owes, and the amount stays read-only.
    if (kind_ == Kind::Installment) {
        ShowInstallment(SelectedBillId, amount, row.FieldByName(QStringLiteral("LamaAngsuran")).AsInteger());
    } else if (kind_ == Kind::Monthly) {
        ShowMonth();
    } else {
        ChosenOwed = Owed(amount, MoneyOf(row, "jumlahBayar"), MoneyOf(row, "Diskon"), SelectedBillId);
        SetQuietly(EJumlah, FormatMoney(ChosenOwed));
    }
    BtnBayar->setEnabled(true);
    BtnHapus->setEnabled(false);
}

// The remainder and the installment's number come from the installment rows as they are now.
void TFrmPembayaranSiswa::ShowInstallment(const QString &billId, Money amount, int count)
{
    const Desk desk = Desk::Of(*DM);
    // Reads the bill, then its installment rows, and Owed takes the amount less what those rows
    // paid and discounted.
    const Installments rows = ReadInstallments(desk, ReadBill(desk, billId));
    const Money owed = Owed(amount, rows.paid, rows.discounts, billId);
    InstallmentUnit = Bills::InstallmentUnit(amount, count);
    ChosenOwed = owed;
    ShowInstallmentFields(true);
    // The next installment's number: with two installment rows already, this shows 3.
    SetQuietly(EAngsuran, QString::number(rows.rows + 1));
    SetQuietly(ESisa, FormatMoney(owed));
    // The amount is one installment, capped by the remainder. For example, with a unit of 100,000
    // and 60,000 owed, the amount shows 60,000.
    SetQuietly(EJumlah, FormatMoney(qMin(InstallmentUnit, owed)));
    EJumlah->setReadOnly(false);
}

void TFrmPembayaranSiswa::ShowMonth()
{
    // Every open bill of the month that SelectedBillId belongs to is summed. The count and the
    // owed total seen here go to PayMonth.
    const QVector<PaymentPosting::MonthBill> month =
        PaymentPosting::MonthOf(Desk::Of(*DM), SelectedBillId, Status::Open);
    Money amounts = 0;
    Money owed = 0;
    for (const PaymentPosting::MonthBill &bill : month) {
        amounts = AddMoney(amounts, bill.amount);
        owed = AddMoney(owed, bill.owed);
    }
    MonthBills = month.size();
    ChosenOwed = owed;
    // EBesar is replaced by the month's total in place of the clicked row's amount.
    SetQuietly(EBesar, FormatMoney(amounts));
    SetQuietly(EJumlah, FormatMoney(ChosenOwed));
}

// An installment keeps its typed amount beside the discount; any other bill pays what is left.
void TFrmPembayaranSiswa::EDiskonChange()
{
    // A receipt line shows stored values and is not edited here. An unparsable discount leaves
    // EJumlah alone, and ReadAmounts reports it at Bayar.
    if (FromPaymentsGrid || SelectedBillId.isEmpty())
        return;
    const MoneyInput typed = ParseMoney(EDiskon->text());
    if (!typed.Ok())
        return;
    Money discount = typed.amount;
    // For example, with 300,000 owed, a discount of 400,000 is refused and reset to 0. The amount
    // then shows the whole 300,000, or one installment for an installment bill.
    if (discount > ChosenOwed) {
        dialogs().Message(DiscountTooLargeText);
        SetQuietly(EDiskon, QStringLiteral("0"));
        discount = 0;
    }
    const Money rest = ChosenOwed - discount;
    // For example, with 300,000 owed, a discount of 50,000 and an installment unit of 100,000, an
    // installment shows 100,000 and any other bill shows 250,000.
    SetQuietly(EJumlah, FormatMoney(kind_ == Kind::Installment ? qMin(InstallmentUnit, rest) : rest));
}

bool TFrmPembayaranSiswa::ReadAmount(TApEdit *edit, const QString &label, Money &amount)
{
    const MoneyInput typed = ParseMoney(edit->text());
    if (!typed.Ok()) {
        // The message names the field by its label, so the cashier knows which one to mend.
        dialogs().Message(MoneyProblemText(typed.problem, label));
        return false;
    }
    amount = typed.amount;
    return true;
}

bool TFrmPembayaranSiswa::ReadAmounts(Money &amount, Money &discount)
{
    // The discount is checked first; && stops at the first bad field, so only one message appears.
    return ReadAmount(EDiskon, QStringLiteral("Bantuan (Rp)"), discount)
           && ReadAmount(EJumlah, QStringLiteral("Jumlah Yang Dibayar"), amount);
}

bool TFrmPembayaranSiswa::ChannelChosen(QString &via)
{
    // For a bank payment the combo's current text goes into the channel text; an empty result is
    // taken as no bank chosen.
    via = RBTunai->isChecked() ? Text(Channel::Cash) : Text(Channel::Bank, CBBank->currentText());
    if (via.isEmpty()) {
        dialogs().Message(NoBankText);
        return false;
    }
    return true;
}

void TFrmPembayaranSiswa::BtnBayarClick()
{
    // A line chosen from the receipt grid cannot be paid again; it can only be cancelled.
    if (SelectedBillId.isEmpty() || FromPaymentsGrid) {
        dialogs().Message(NotChosenText);
        return;
    }
    Pay();
}

// Input the cashier can mend keeps the fields as they are; a write that failed
// keeps them too, so that "Bayar" can be pressed again.
void TFrmPembayaranSiswa::Pay()
{
    Money amount = 0;
    Money discount = 0;
    QString via;
    // Both checks come before any write.
    if (!ReadAmounts(amount, discount) || !ChannelChosen(via))
        return;
    PaymentPosting::Result result = PaymentPosting::Result::Done;
    bool written = false;
    RunGuarded([&] {
        // The posting is bound to this desk, the open receipt and the channel.
        PaymentPosting posting(Desk::Of(*DM), ReceiptNo, via);
        result = Post(posting, amount, discount);
        written = true;
    });
    if (!written)
        return;
    // Done, NoLongerOpen and Changed all mean the shown bill no longer matches the database, so
    // the choice is cleared and the lists are read again. The other results keep the fields so
    // they can be mended.
    if (result == PaymentPosting::Result::Done || result == PaymentPosting::Result::NoLongerOpen
        || result == PaymentPosting::Result::Changed)
        AfterWrite();
    // Tell runs after AfterWrite, which keeps FromPaymentsGrid so that NoLongerOpen picks the
    // right message.
    Tell(result);
}

// An installment sends the typed amount and the shown installment number. A monthly bill sends the
// bill count and the owed total seen in ShowMonth. A one-off bill sends only the discount and no
// amount.
PaymentPosting::Result TFrmPembayaranSiswa::Post(PaymentPosting &posting, Money amount, Money discount)
{
    if (kind_ == Kind::Installment)
        return posting.PayInstallment(SelectedBillId, amount, discount, EAngsuran->text().toInt());
    if (kind_ == Kind::Monthly)
        return posting.PayMonth(SelectedBillId, discount, MonthBills, ChosenOwed);
    return posting.PayOneOff(SelectedBillId, discount);
}

void TFrmPembayaranSiswa::Tell(PaymentPosting::Result result)
{
    switch (result) {
    case PaymentPosting::Result::Done:
        // Success is silent; the reloaded lists show it.
        return;
    case PaymentPosting::Result::NoLongerOpen:
        dialogs().Message(FromPaymentsGrid ? CancelledElsewhereText : PaidElsewhereText);
        return;
    case PaymentPosting::Result::Changed:
        dialogs().Message(ChangedText);
        return;
    case PaymentPosting::Result::AboveRemainder:
        dialogs().Message(AboveRemainderText);
        return;
    case PaymentPosting::Result::DiscountTooLarge:
        dialogs().Message(DiscountTooLargeText);
        return;
    case PaymentPosting::Result::NothingToPay:
        dialogs().Message(NothingToPayText);
        return;
    }
}

// Both lists are read again, so they show what the database holds now.
void TFrmPembayaranSiswa::AfterWrite()
{
    // ClearPaymentFields would leave the flag as it is anyway. It is restored explicitly because
    // Tell reads it after this.
    const bool fromLine = FromPaymentsGrid;
    ClearPaymentFields();
    FromPaymentsGrid = fromLine;
    // Both lists are read under one guard, so a failure on the arrears stops the receipt lines
    // from being read too.
    RunGuarded([this] {
        LoadArrears();
        LoadReceiptLines();
    });
}

void TFrmPembayaranSiswa::RBBankClick()
{
    // The combo is shown first, and the bank list is read again on each click.
    CBBank->show();
    RunGuarded([this] {
        DataSet &q = DM->ABank;
        q.Clear();
        q.Add(QStringLiteral("SELECT * FROM tblBank"));
        q.Add(QStringLiteral("ORDER BY NamaBank ASC"));
        q.Open();
        FillCombo(CBBank, q, QStringLiteral("NamaBank"));
    });
}

void TFrmPembayaranSiswa::RBTunaiClick()
{
    CBBank->hide();
}

void TFrmPembayaranSiswa::GridPembayaranCellClick()
{
    // As with the arrears grid, an overflow shows its own failure; anything else shows NoLineText.
    RunWithFixedText(
        [this] {
            try {
                ShowLine();
            } catch (const MoneyOverflow &tooLarge) {
                ShowFailure(tooLarge);
            }
        },
        NoLineText);
}

void TFrmPembayaranSiswa::ShowLine()
{
    const DataSet &line = DM->APembayaran;
    if (line.IsEmpty())
        throw DatabaseError(NoLineText);
    ClearPaymentFields();
    // This flag makes Bayar refuse, EDiskonChange ignore edits, and NoLongerOpen read as cancelled
    // elsewhere.
    FromPaymentsGrid = true;
    SelectedBillId = TextOf(line, "idBilling");
    kind_ = KindOf(TextOf(line, "JenisPembayaran"));
    SetQuietly(EJenis, TextOf(line, "JenisPembayaran"));
    SetQuietly(ENamaBilling, TextOf(line, "NamaBilling"));
    SetQuietly(Etahun, TextOf(line, "BillingTahunAjaran"));
    SetQuietly(EBesar, FormatMoney(MoneyOf(line, "BesarPembayaran")));
    SetQuietly(EJumlah, FormatMoney(MoneyOf(line, "jumlahBayar")));
    SetQuietly(EDiskon, FormatMoney(MoneyOf(line, "Diskon")));
    if (kind_ == Kind::Installment) {
        const Desk desk = Desk::Of(*DM);
        // From the line's bill, FindInstallmentBill leads to the installment bill, and that bill's
        // remainder is what ESisa shows.
        const Bill bill = ReadBill(desk, FindInstallmentBill(desk, ReadBill(desk, SelectedBillId)));
        ShowInstallmentFields(true);
        SetQuietly(EAngsuran, TextOf(line, "AngsuranKe"));
        SetQuietly(ESisa, FormatMoney(Owed(bill.amount, bill.paid, bill.discount, bill.id)));
    } else if (kind_ == Kind::Monthly) {
        Money amounts = 0;
        Money paid = 0;
        Money discounts = 0;
        // A monthly line shows the totals of the month's bills paid on this receipt, not the
        // clicked row alone.
        for (const PaymentPosting::MonthBill &bill :
             PaymentPosting::MonthOf(Desk::Of(*DM), SelectedBillId, Status::Paid, ReceiptNo)) {
            amounts = AddMoney(amounts, bill.amount);
            paid = AddMoney(paid, bill.paid);
            discounts = AddMoney(discounts, bill.discount);
        }
        SetQuietly(EBesar, FormatMoney(amounts));
        SetQuietly(EJumlah, FormatMoney(paid));
        SetQuietly(EDiskon, FormatMoney(discounts));
    }
    // Only Hapus is offered for a receipt line.
    BtnHapus->setEnabled(true);
    BtnBayar->setEnabled(false);
}

void TFrmPembayaranSiswa::BtnHapusClick()
{
    // Hapus needs a line from the receipt grid; answering No drops the choice.
    if (SelectedBillId.isEmpty() || !FromPaymentsGrid) {
        dialogs().Message(NoLineText);
        return;
    }
    if (!dialogs().Confirm(CancelQuestion)) {
        ClearPaymentFields();
        return;
    }
    Cancel();
}

void TFrmPembayaranSiswa::Cancel()
{
    PaymentPosting::Result result = PaymentPosting::Result::Done;
    bool written = false;
    RunGuarded([&] {
        // A cancellation has no channel, so the channel text is empty.
        result = PaymentPosting(Desk::Of(*DM), ReceiptNo, QString()).CancelLine(SelectedBillId);
        written = true;
    });
    if (!written)
        return;
    // Every result of CancelLine reads the lists again, because they may no longer match the
    // database.
    AfterWrite();
    Tell(result);
}

// The lines are read again first, so that the receipt totals what the database holds.
void TFrmPembayaranSiswa::BtnCetakClick()
{
    // If the read throws, Print is not reached, so a receipt is never printed from stale lines.
    RunGuarded([this] {
        LoadReceiptLines();
        Receipt::Print();
    });
}
