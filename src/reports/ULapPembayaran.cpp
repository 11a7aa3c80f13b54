/*
 * A dialog that lists paid bills in a date range and prints a report or reprints one receipt. The
 * list is narrowed by a payment choice (all, cash, per class, per bank, per item) and a name
 * search. The checked radio button decides which filter combo is enabled, which clauses
 * WritePaymentsStatement adds, and which template and title BitBtn1Click prints. LoadPayments
 * refills DM->APembayaran, the set that DBPembayaran and Receipt also read. A grid click remembers
 * that row's receipt number and narrows the list to its student. BtnStruk then reprints that
 * receipt and clears the search.
 */
#include "ULapPembayaran.h"

#include "Clock.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "NameSearch.h"
#include "Receipt.h"
#include "ReportWindows.h"
#include "UDM.h"
#include "UDMReport.h"
#include "ViewColumns.h"
#include "Vocabulary.h"
#include "Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Item 0 of every filter combo; WritePaymentsStatement treats index 0 as "no narrowing".
const QString All = QStringLiteral("SEMUA");

QRadioButton *Radio(const QString &name, const QString &caption)
{
    return Named(new QRadioButton(caption), name);
}

QDateEdit *DatePicker(const QString &name)
{
    auto *picker = Named(new QDateEdit, name);
    picker->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

QComboBox *FilterCombo(const QString &name)
{
    auto *combo = Named(new QComboBox, name);
    combo->addItem(All);
    return combo;
}

// Adds one field of every row after the "SEMUA" item, which stays chosen.
void FillFilter(QComboBox *combo, const QString &sql, const QString &field)
{
    // Uses the shared DM->Aselect and closes it once the rows are read.
    DataSet &q = DM->Aselect;
    q.SetSQL(sql);
    q.Open();
    // Clearing and adding "SEMUA" back keeps it at index 0 when a combo is refilled.
    combo->clear();
    combo->addItem(All);
    for (q.First(); !q.Eof(); q.Next())
        combo->addItem(q.FieldByName(field).AsString());
    q.Close();
    combo->setCurrentIndex(0);
}

// The month appears in the default locale's short form.
QString ShortDate(const QDate &date)
{
    return QLocale().toString(date, QStringLiteral("dd MMM yyyy"));
}

}  // namespace

// Builds the widgets, lays out choices, dates, filters and search above the grid, and connects the
// signals; dates and data are set on the first show.
TFrmLapPembayaran::TFrmLapPembayaran(QWidget *parent)
    : QDialog(parent), GroupBox1(Named(new QGroupBox(QStringLiteral("Pilihan Cetak")), QStringLiteral("GroupBox1"))),
      RBSemua(Radio(QStringLiteral("RBSemua"), QStringLiteral("Semua"))),
      RBTunai(Radio(QStringLiteral("RBTunai"), QStringLiteral("Tunai"))),
      RBPerkelas(Radio(QStringLiteral("RBPerkelas"), QStringLiteral("Perkelas"))),
      RBBank(Radio(QStringLiteral("RBBank"), QStringLiteral("Bank"))),
      RBJenis(Radio(QStringLiteral("RBJenis"), QStringLiteral("Per JENIS"))),
      GroupBox4(Named(new QGroupBox, QStringLiteral("GroupBox4"))), DTMulai(DatePicker(QStringLiteral("DTMulai"))),
      DTAkhir(DatePicker(QStringLiteral("DTAkhir"))),
      BtnRefresh(MakeButton(QStringLiteral("BtnRefresh"), QStringLiteral("Refresh"))),
      GroupBox3(Named(new QGroupBox, QStringLiteral("GroupBox3"))), Cbkelas(FilterCombo(QStringLiteral("Cbkelas"))),
      CBBank(FilterCombo(QStringLiteral("CBBank"))), GroupBox6(Named(new QGroupBox, QStringLiteral("GroupBox6"))),
      CBJenis(FilterCombo(QStringLiteral("CBJenis"))),
      GroupBox5(
          Named(new QGroupBox(QStringLiteral("Cari Data Siswa Menggunakan Nama  ")), QStringLiteral("GroupBox5"))),
      eSearch(Named(new QLineEdit, QStringLiteral("eSearch"))),
      GroupBox2(Named(new QGroupBox(QStringLiteral("Data Pembayaran Siswa")), QStringLiteral("GroupBox2"))),
      GridPembayaran(Named(new QTableView, QStringLiteral("GridPembayaran"))),
      lbjml(Named(new QLabel, QStringLiteral("lbjml"))),
      BtnStruk(MakeButton(QStringLiteral("BtnStruk"), QStringLiteral("Cetak Ulang Struk"))),
      BitBtn1(MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("Cetak"), 90)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 90))
{
    setObjectName(QStringLiteral("FrmLapPembayaran"));
    setWindowTitle(QStringLiteral("Lap. Pembayaran Siswa"));
    // Semua is checked before the buttons are grouped, so one choice is on from the start; the
    // button group keeps them exclusive.
    RBSemua->setChecked(true);
    auto *choices = new QButtonGroup(this);
    auto *radios = new QVBoxLayout(GroupBox1);
    for (QRadioButton *radio : {RBSemua, RBTunai, RBPerkelas, RBBank, RBJenis}) {
        choices->addButton(radio);
        radios->addWidget(radio);
    }
    auto *dates = new QFormLayout(GroupBox4);
    dates->addRow(QStringLiteral("Mulai Tanggal"), DTMulai);
    dates->addRow(QStringLiteral("Sampai"), DTAkhir);
    dates->addRow(QString(), BtnRefresh);
    auto *filters = new QFormLayout(GroupBox3);
    filters->addRow(QStringLiteral("Kelas"), Cbkelas);
    filters->addRow(QStringLiteral("Bank"), CBBank);
    auto *items = new QFormLayout(GroupBox6);
    items->addRow(QStringLiteral("JENIS PEMBAYARAN"), CBJenis);
    auto *search = new QVBoxLayout(GroupBox5);
    search->addWidget(eSearch);

    // The grid shows DM->APembayaran, which LoadPayments refills and Receipt reads.
    BindGrid(GridPembayaran, &DM->APembayaran,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 160},
              {QStringLiteral("tglBayar"), QStringLiteral("TGl Bayar"), 85, ColumnKind::Date},
              {QStringLiteral("KeteranganBilling"), QStringLiteral("Rincian Pembayaran"), 170},
              {QStringLiteral("BesarPembayaran"), QStringLiteral("BesarPembayaran"), 125, ColumnKind::Money},
              {QStringLiteral("NamaBilling"), QStringLiteral("NamaBilling"), 120},
              {QStringLiteral("LamaAngsuran"), QStringLiteral("LamaAngsuran"), 110, ColumnKind::Number},
              {QStringLiteral("Noinduk"), QStringLiteral("Noinduk"), 80},
              {QStringLiteral("NISN"), QStringLiteral("NISN"), 90},
              {QStringLiteral("JenisKelamin"), QStringLiteral("JenisKelamin"), 100},
              {QStringLiteral("JenisPembayaran"), QStringLiteral("JenisPembayaran"), 0}});
    auto *hint = new QLabel(QStringLiteral("KLIK PADA GRID UNTUK CETAK ULANG STRUK"));
    hint->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    auto *list = new QVBoxLayout(GroupBox2);
    list->addWidget(hint);
    list->addWidget(GridPembayaran, 1);
    list->addWidget(lbjml);

    auto *filterColumn = new QVBoxLayout;
    filterColumn->addWidget(GroupBox3);
    filterColumn->addWidget(GroupBox6);
    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox4);
    top->addLayout(filterColumn, 1);
    top->addWidget(GroupBox5, 1, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnStruk);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnKeluar);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(top);
    content->addWidget(GroupBox2, 1);
    content->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Lap. Pembayaran Siswa"),
                                      QStringLiteral("Menu ini digunakan untuk mencetak data pembayaran siswa")));
    layout->addLayout(content, 1);
    resize(1150, 640);

    // toggled fires both for the button turned off and for the one turned on; only the one turned
    // on updates the combos.
    for (QRadioButton *radio : {RBSemua, RBTunai, RBPerkelas, RBBank, RBJenis})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                EnableChoices();
        });
    connect(BtnRefresh, &QPushButton::clicked, this, Guarded(this, &TFrmLapPembayaran::LoadPayments));
    // Every change of the search text reloads the list, including the change
    // GridPembayaranCellClick makes itself.
    connect(eSearch, &QLineEdit::textChanged, this, Guarded(this, &TFrmLapPembayaran::LoadPayments));
    connect(GridPembayaran, &QTableView::clicked, this, &TFrmLapPembayaran::GridPembayaranCellClick);
    // The empty case goes to the same handler as a normal click, which answers it with "Data
    // Kosong !".
    CallOnClickOfEmptyGrid(GridPembayaran, [this] { GridPembayaranCellClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TFrmLapPembayaran::BitBtn1Click));
    // BtnStrukClick wraps its printing with RunGuarded itself, and then resets the search and the
    // button.
    connect(BtnStruk, &QPushButton::clicked, this, &TFrmLapPembayaran::BtnStrukClick);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
    // Stays disabled until a row is clicked, since ReprintReceiptNo is empty before then.
    BtnStruk->setEnabled(false);
    // With Semua checked, this disables all three filter combos.
    EnableChoices();
}

void TFrmLapPembayaran::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // Both dates start at today, so the first list shows only today's payments.
    DTMulai->setDate(Clock::Instance().Today());
    DTAkhir->setDate(Clock::Instance().Today());
    // The filters are filled before the first load, because WritePaymentsStatement reads their
    // indexes and texts.
    RunGuarded([this] {
        FillClassFilter();
        FillBankFilter();
        FillItemFilter();
        LoadPayments();
    });
}

// Tests the buttons in order; Semua is the fallback when none of the others is checked.
TFrmLapPembayaran::Choice TFrmLapPembayaran::Chosen() const
{
    if (RBTunai->isChecked())
        return Choice::Tunai;
    if (RBPerkelas->isChecked())
        return Choice::Perkelas;
    if (RBBank->isChecked())
        return Choice::Bank;
    if (RBJenis->isChecked())
        return Choice::Jenis;
    return Choice::Semua;
}

void TFrmLapPembayaran::EnableChoices()
{
    // Only the choice's own combo is enabled; the others keep their selection, but
    // WritePaymentsStatement ignores them for any other choice.
    const Choice choice = Chosen();
    Cbkelas->setEnabled(choice == Choice::Perkelas);
    CBBank->setEnabled(choice == Choice::Bank);
    CBJenis->setEnabled(choice == Choice::Jenis);
}

void TFrmLapPembayaran::FillClassFilter()
{
    FillFilter(Cbkelas, QStringLiteral("SELECT kelas FROM tblkelas ORDER BY tingkat ASC, kelas ASC"),
               QStringLiteral("kelas"));
}

void TFrmLapPembayaran::FillBankFilter()
{
    FillFilter(CBBank, QStringLiteral("SELECT NamaBank FROM tblbank ORDER BY NamaBank"), QStringLiteral("NamaBank"));
}

void TFrmLapPembayaran::FillItemFilter()
{
    FillFilter(CBJenis, QStringLiteral("SELECT itemPembayaran FROM tblJenisPembayaran ORDER BY itemPembayaran"),
               QStringLiteral("itemPembayaran"));
}

// Paid rows carry a receipt number; a cancelled payment lost it and drops out.
void TFrmLapPembayaran::WritePaymentsStatement(DataSet &q) const
{
    const Choice choice = Chosen();
    // Index 0 is "SEMUA", so any later index narrows the list to that one entry.
    const bool oneClass = Cbkelas->currentIndex() > 0;
    const bool oneBank = CBBank->currentIndex() > 0;
    const bool oneItem = CBJenis->currentIndex() > 0;
    q.Clear();
    q.Add(QStringLiteral("SELECT ") + ViewColumns::Qbilling() + QStringLiteral(" FROM Qbilling"));
    // COALESCE makes a null receipt number count as an empty one. The name condition comes from
    // NameSearch and uses the :na parameter bound below.
    q.Add(QStringLiteral("WHERE tglBayar BETWEEN :mulai AND :akhir AND COALESCE(FakturBayar, '') <> ''")
          + NameSearch::AndLike(eSearch->text(), QStringLiteral("na")));
    // Per class with "SEMUA" still leaves out rows that have no class.
    if (choice == Choice::Perkelas)
        q.Add(oneClass ? QStringLiteral("AND kelas = :kelas") : QStringLiteral("AND kelas IS NOT NULL"));
    // Cash compares PembayaranVia with the text of the cash channel.
    if (choice == Choice::Tunai)
        q.Add(QStringLiteral("AND PembayaranVia = :tunai"));
    // Per bank with "SEMUA" lists every payment not made in cash; with bank X chosen, it lists
    // only PembayaranVia = X.
    if (choice == Choice::Bank)
        q.Add(oneBank ? QStringLiteral("AND PembayaranVia = :bank") : QStringLiteral("AND PembayaranVia <> :tunai"));
    // Per item with "SEMUA" adds no condition, so every item is listed, sorted by item.
    if (choice == Choice::Jenis && oneItem)
        q.Add(QStringLiteral("AND itemPembayaran = :item"));
    // Each grouping choice sorts first by its grouping column, so the grouped templates see rows
    // of one group together. Without a grouping choice, the newest payments come first.
    if (choice == Choice::Bank)
        q.Add(QStringLiteral("ORDER BY PembayaranVia ASC, tglBayar ASC, FakturBayar ASC, idBilling ASC"));
    else if (choice == Choice::Perkelas)
        q.Add(QStringLiteral("ORDER BY kelas ASC, tglBayar ASC, FakturBayar ASC, idBilling ASC"));
    else if (choice == Choice::Jenis)
        q.Add(QStringLiteral("ORDER BY itemPembayaran ASC, tglBayar ASC, FakturBayar ASC, idBilling ASC"));
    else
        q.Add(QStringLiteral("ORDER BY tglBayar DESC, FakturBayar DESC, idBilling ASC"));
    // Every parameter is set on each call, whichever clauses were added above.
    q.ParamByName(QStringLiteral("mulai"), DTMulai->date());
    q.ParamByName(QStringLiteral("akhir"), DTAkhir->date());
    q.ParamByName(QStringLiteral("na"), NameSearch::Pattern(eSearch->text()));
    q.ParamByName(QStringLiteral("kelas"), Cbkelas->currentText());
    q.ParamByName(QStringLiteral("tunai"), Bills::Text(Bills::Channel::Cash));
    q.ParamByName(QStringLiteral("bank"), CBBank->currentText());
    q.ParamByName(QStringLiteral("item"), CBJenis->currentText());
}

// The list changes only once every row was read: a failed read leaves it as it was.
void TFrmLapPembayaran::LoadPayments()
{
    ReadListInto(DM->APembayaran, [this](DataSet &q) { WritePaymentsStatement(q); });
    lbjml->setText(QStringLiteral("Jumlah Data : %1").arg(DM->APembayaran.RecordCount()));
}

// Maps each choice to one of the templates in TDMReport::TemplateNames; Semua falls through to
// LapPembayaran.
QString TFrmLapPembayaran::ReportName() const
{
    switch (Chosen()) {
    case Choice::Perkelas:
        return QStringLiteral("LapPembPerkelas");
    case Choice::Tunai:
        return QStringLiteral("LapPembTunai");
    case Choice::Jenis:
        return QStringLiteral("LapPembJenis");
    case Choice::Bank:
        return QStringLiteral("LapPembPerbank");
    case Choice::Semua:
        break;
    }
    return QStringLiteral("LapPembayaran");
}

QString TFrmLapPembayaran::ReportTitle() const
{
    // Both dates use the short "dd MMM yyyy" form of ShortDate, joined by the fixed words and
    // spacing shown.
    const QString period = QStringLiteral("Mulai Tanggal   ") + ShortDate(DTMulai->date())
                           + QStringLiteral("   Sampai   ") + ShortDate(DTAkhir->date());
    switch (Chosen()) {
    case Choice::Perkelas:
        return QStringLiteral("Laporan Pembayaran Per Kelas ") + period;
    case Choice::Tunai:
        return QStringLiteral("Laporan Pembayaran Tunai ") + period;
    case Choice::Jenis:
        // Only the per-item title names the item: the combo text, which is "SEMUA" at index 0.
        return QStringLiteral("Laporan per Jenis Pembayaran : ") + CBJenis->currentText() + QStringLiteral(" ")
               + period;
    case Choice::Bank:
        return QStringLiteral("Laporan Pembayaran Melalui Bank ") + period;
    case Choice::Semua:
        break;
    }
    return QStringLiteral("Laporan Pembayaran ") + period;
}

// The list is read again first, so that the title and the rows printed under it agree.
void TFrmLapPembayaran::BitBtn1Click()
{
    LoadPayments();
    const QString name = ReportName();
    // The title goes into the text object named Lap; a template without that object prints with
    // its own text and raises no error.
    if (ReportObject *memo = FindReportMemo(DMReport->Report(name), QStringLiteral("Lap")))
        memo->SetText(ReportTitle());
    DMReport->ShowReport(name);
}

// The receipt is the clicked payment's, taken before the list is narrowed to its student.
void TFrmLapPembayaran::GridPembayaranCellClick()
{
    const DataSet &q = DM->APembayaran;
    if (q.IsEmpty()) {
        dialogs().Message(QStringLiteral("Data Kosong !"));
        return;
    }
    // Receipt number and name are taken before setText, because changing the search reloads
    // APembayaran and moves its current record.
    ReprintReceiptNo = q.FieldByName(QStringLiteral("FakturBayar")).AsString();
    const QString nama = q.FieldByName(QStringLiteral("Nama")).AsString();
    const QString receipt = ReprintReceiptNo;
    eSearch->setText(nama);
    // After that reload the current record is placed on the remembered receipt, so the set stands
    // on that payment again.
    DM->APembayaran.Locate(QStringLiteral("FakturBayar"), receipt);
    BtnStruk->setEnabled(true);
}

void TFrmLapPembayaran::BtnStrukClick()
{
    RunGuarded([this] {
        // Its lines may have been cancelled at another desk meanwhile: an empty receipt is never printed.
        if (!Receipt::PrintAgain(ReprintReceiptNo))
            dialogs().Message(QStringLiteral("Data Kosong"));
    });
    // Clearing the search reloads the full list, and the button waits for another row click.
    eSearch->clear();
    BtnStruk->setEnabled(false);
}
