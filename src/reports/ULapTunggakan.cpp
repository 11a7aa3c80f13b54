/*
 * Lists open bills with what is owed on each, and prints them as a report or as letters to
 * students. Four radio choices (all, per class, per item, per school year) decide which filters
 * EnableChoices enables and which conditions WriteArrearsStatement adds. Every read goes into
 * DM->ATunggakan, which the grid shows. The name search and a grid click narrow the list.
 * LetterStudentNo is set only by a grid click and cleared by a refresh or a new search; it decides
 * whether a letter goes to one student or to each student listed. Printing reads the list again,
 * sets the title, shows the report and then refreshes.
 */
#include "ULapTunggakan.h"

#include "ActiveYear.h"
#include "Arrears.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "NameSearch.h"
#include "ReportWindows.h"
#include "UDM.h"
#include "UDMReport.h"
#include "Vocabulary.h"
#include "Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QRadioButton *Radio(const QString &name, const QString &caption)
{
    return Named(new QRadioButton(caption), name);
}

}  // namespace

TFrmLapTunggakan::TFrmLapTunggakan(QWidget *parent)
    : QDialog(parent), GroupBox1(Named(new QGroupBox(QStringLiteral("Pilihan Cetak")), QStringLiteral("GroupBox1"))),
      RBSemua(Radio(QStringLiteral("RBSemua"), QStringLiteral("Semua"))),
      RBPerkelas(Radio(QStringLiteral("RBPerkelas"), QStringLiteral("Perkelas"))),
      RBPeritem(Radio(QStringLiteral("RBPeritem"), QStringLiteral("Per Item"))),
      RBPerTahun(Radio(QStringLiteral("RBPerTahun"), QStringLiteral("Per Tahun"))),
      GroupBox4(Named(new QGroupBox, QStringLiteral("GroupBox4"))),
      CBTahun(Named(new QComboBox, QStringLiteral("CBTahun"))),
      CBKelas(Named(new QComboBox, QStringLiteral("CBKelas"))),
      CBJenis(Named(new QComboBox, QStringLiteral("CBJenis"))), CBItem(Named(new QComboBox, QStringLiteral("CBItem"))),
      BtnRefresh(MakeButton(QStringLiteral("BtnRefresh"), QStringLiteral("Refresh"))),
      GroupBox5(
          Named(new QGroupBox(QStringLiteral("Cari Data Siswa Menggunakan Nama  ")), QStringLiteral("GroupBox5"))),
      eSearch(Named(new QLineEdit, QStringLiteral("eSearch"))),
      GroupBox2(Named(new QGroupBox(QStringLiteral("Data Tunggakan Pembayaran Siswa")), QStringLiteral("GroupBox2"))),
      GridPembayaran(Named(new QTableView, QStringLiteral("GridPembayaran"))),
      lbjml(Named(new QLabel, QStringLiteral("lbjml"))),
      GroupBox3(Named(new QGroupBox(QStringLiteral(" Cetak Tagihan Siswa ")), QStringLiteral("GroupBox3"))),
      BtnSurat(MakeButton(QStringLiteral("BtnSurat"), QStringLiteral("Cetak Surat Tagihan"))),
      BitBtn1(MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("Cetak"), 90)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 90))
{
    setObjectName(QStringLiteral("FrmLapTunggakan"));
    setWindowTitle(QStringLiteral("Lap. Tunggakan Siswa"));
    // CBJenis holds the three kinds in this order, so index 0, which the first show picks, is the
    // monthly kind, and the first items offered are months.
    CBJenis->addItems(
        {Bills::Text(Bills::Kind::Monthly), Bills::Text(Bills::Kind::Installment), Bills::Text(Bills::Kind::OneOff)});
    RBSemua->setChecked(true);
    // The group keeps the four radios exclusive. With RBSemua checked at the start, exactly one is
    // checked at any time.
    auto *choices = new QButtonGroup(this);
    auto *radios = new QVBoxLayout(GroupBox1);
    for (QRadioButton *radio : {RBSemua, RBPerkelas, RBPeritem, RBPerTahun}) {
        choices->addButton(radio);
        radios->addWidget(radio);
    }

    auto *filters = new QFormLayout(GroupBox4);
    filters->addRow(QStringLiteral("Tahun Ajaran"), CBTahun);
    filters->addRow(QStringLiteral("Kelas"), CBKelas);
    filters->addRow(QStringLiteral("Jenis Pembayaran"), CBJenis);
    filters->addRow(QStringLiteral("Item Pembayaran"), CBItem);
    filters->addRow(QString(), BtnRefresh);
    auto *search = new QVBoxLayout(GroupBox5);
    search->addWidget(eSearch);
    auto *letters = new QVBoxLayout(GroupBox3);
    letters->addWidget(BtnSurat);

    // The grid is bound to DM->ATunggakan, the dataset every read below refills and whose
    // RecordCount the label shows.
    BindGrid(GridPembayaran, &DM->ATunggakan,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 160},
              {QStringLiteral("KeteranganBilling"), QStringLiteral("Rincian Pembayaran"), 170},
              {QStringLiteral("BillingTahunAjaran"), QStringLiteral("Tahun Billing"), 100},
              {QStringLiteral("BesarPembayaran"), QStringLiteral("BesarPembayaran"), 125, ColumnKind::Money},
              {QStringLiteral("Tunggakan"), QStringLiteral("Tunggakan"), 100, ColumnKind::Money},
              {QStringLiteral("NamaBilling"), QStringLiteral("NamaBilling"), 120},
              {QStringLiteral("LamaAngsuran"), QStringLiteral("LamaAngsuran"), 110, ColumnKind::Number},
              {QStringLiteral("Noinduk"), QStringLiteral("Noinduk"), 80},
              {QStringLiteral("JenisKelamin"), QStringLiteral("JenisKelamin"), 100},
              {QStringLiteral("JenisPembayaran"), QStringLiteral("JenisPembayaran"), 0}});
    auto *hint = new QLabel(QStringLiteral("KLIK PADA GRID UNTUK CETAK SURAT TAGIHAN PER SISWA"));
    hint->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    auto *list = new QVBoxLayout(GroupBox2);
    list->addWidget(hint);
    list->addWidget(GridPembayaran, 1);
    list->addWidget(lbjml);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox4, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(GroupBox5);
    side->addWidget(GroupBox3);
    side->addStretch();
    top->addLayout(side, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnKeluar);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(top);
    content->addWidget(GroupBox2, 1);
    content->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Lap. Tunggakan Siswa"),
                                      QStringLiteral("Menu ini digunakan untuk mencetak data tunggakan siswa")));
    layout->addLayout(content, 1);
    resize(1100, 640);

    for (QRadioButton *radio : {RBSemua, RBPerkelas, RBPeritem, RBPerTahun})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                EnableChoices();
        });
    // Changing the kind refills the items: month texts for the monthly kind, or that kind's items
    // from tbljenispembayaran.
    connect(CBJenis, &QComboBox::currentTextChanged, this, [this] { RunGuarded([this] { FillArrearsItems(); }); });
    connect(BtnRefresh, &QPushButton::clicked, this, &TFrmLapTunggakan::BtnRefreshClick);
    connect(eSearch, &QLineEdit::textChanged, this, &TFrmLapTunggakan::eSearchChange);
    connect(GridPembayaran, &QTableView::clicked, this, &TFrmLapTunggakan::GridPembayaranCellClick);
    // When the list is empty, the handler's own IsEmpty check shows Data Kosong and returns.
    CallOnClickOfEmptyGrid(GridPembayaran, [this] { GridPembayaranCellClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmLapTunggakan::BitBtn1Click);
    connect(BtnSurat, &QPushButton::clicked, this, &TFrmLapTunggakan::BtnSuratClick);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
    // RBSemua was checked before toggled was connected, so this call sets the first enabled state.
    EnableChoices();
}

void TFrmLapTunggakan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    RunGuarded([this] {
        FillArrearsClasses();
        FillArrearsYears();
        // addItems already made index 0 current before currentTextChanged was connected, so this
        // may not emit a change. The items are therefore filled explicitly, and before the list,
        // because CBItem supplies :item.
        CBJenis->setCurrentIndex(0);
        FillArrearsItems();
        LoadArrearsList();
    });
}

// Semua is the fallback when none of the other three radios is checked.
TFrmLapTunggakan::Choice TFrmLapTunggakan::Chosen() const
{
    if (RBPerkelas->isChecked())
        return Choice::Perkelas;
    if (RBPeritem->isChecked())
        return Choice::PerItem;
    if (RBPerTahun->isChecked())
        return Choice::PerTahun;
    return Choice::Semua;
}

// Each combo is enabled only for the choice whose condition uses it. Example: PerItem enables
// CBJenis and CBItem and disables CBKelas, CBTahun and the letter button, which stays on only for
// Semua and Perkelas.
void TFrmLapTunggakan::EnableChoices()
{
    const Choice choice = Chosen();
    CBKelas->setEnabled(choice == Choice::Perkelas);
    CBJenis->setEnabled(choice == Choice::PerItem);
    CBItem->setEnabled(choice == Choice::PerItem);
    CBTahun->setEnabled(choice == Choice::PerTahun);
    BtnSurat->setEnabled(choice == Choice::Semua || choice == Choice::Perkelas);
}

bool TFrmLapTunggakan::MonthlyChosen() const
{
    return CBJenis->currentText() == Bills::Text(Bills::Kind::Monthly);
}

void TFrmLapTunggakan::FillArrearsClasses()
{
    FillClassCombo(CBKelas, DM->AKelas);
}

// Each school year once, the active one first.
void TFrmLapTunggakan::FillArrearsYears()
{
    DataSet &q = DM->Aselect;
    q.SetSQL(ActiveYearLookup::SchoolYearsActiveFirst());
    q.Open();
    FillCombo(CBTahun, q, QStringLiteral("TahunAjaran"));
}

void TFrmLapTunggakan::FillArrearsItems()
{
    if (MonthlyChosen()) {
        CBItem->clear();
        CBItem->addItems(Bills::MonthTexts());
        CBItem->setCurrentIndex(0);
        return;
    }
    // DM->Aselect is shared with FillArrearsYears, so its rows are copied into the combo straight
    // after the read.
    DataSet &q = DM->Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT itemPembayaran FROM tbljenispembayaran"));
    q.Add(QStringLiteral("WHERE JenisPembayaran=:jp"));
    q.Add(QStringLiteral("ORDER BY idjenispembayaran ASC"));
    q.ParamByName(QStringLiteral("jp"), CBJenis->currentText());
    q.Open();
    FillCombo(CBItem, q, QStringLiteral("itemPembayaran"));
}

// The open bills the choices select, with what is owed on each. A class's arrears
// are those of the active school year by the bill's own year, so students placed on
// the GANJIL row stay listed during GENAP. Letters come one student after another.
void TFrmLapTunggakan::WriteArrearsStatement(DataSet &q, const ArrearsFilter &filter) const
{
    const Choice choice = Chosen();
    q.Clear();
    q.Add(QStringLiteral("SELECT ") + Arrears::Columns() + QStringLiteral(" FROM Qbilling"));
    q.Add(QStringLiteral("WHERE StatusBilling = :SB") + NameSearch::AndLike(filter.name, QStringLiteral("nama")));
    // The student condition is added only when a number is given; a grid click supplies one.
    if (!filter.student.isEmpty())
        q.Add(QStringLiteral("AND Noinduk = :no"));
    // The class condition holds for letters too, so letters under Perkelas cover only that class.
    if (choice == Choice::Perkelas)
        q.Add(QStringLiteral("AND kelas = :kelas AND ")
              + ActiveYearLookup::BillCondition(QStringLiteral("BillingTahunAjaran")));
    // For letters, the item and year conditions are left out. Monthly items are matched on
    // NamaBilling, and the other kinds on itemPembayaran, matching how FillArrearsItems filled
    // CBItem.
    if (!filter.forLetters && choice == Choice::PerItem)
        q.Add(MonthlyChosen() ? QStringLiteral("AND NamaBilling = :item")
                              : QStringLiteral("AND itemPembayaran = :item"));
    if (!filter.forLetters && choice == Choice::PerTahun)
        q.Add(QStringLiteral("AND BillingTahunAjaran = :thn"));
    // Example: PerTahun for year Y, not for letters, adds the year condition and orders by class,
    // then student, then bill. Letters and Perkelas order by student first.
    if (filter.forLetters || choice == Choice::Perkelas)
        q.Add(QStringLiteral("ORDER BY Noinduk ASC, BillingTahunAjaran ASC, idBilling ASC"));
    else if (choice == Choice::PerTahun)
        q.Add(QStringLiteral("ORDER BY kelas ASC, Noinduk ASC, idBilling ASC"));
    else
        q.Add(QStringLiteral("ORDER BY BillingTahunAjaran ASC, kelas ASC, Noinduk ASC, idBilling ASC"));
    // All six parameters are bound every time, whether or not their condition was added; with no
    // student, :no is an empty text.
    q.ParamByName(QStringLiteral("SB"), Bills::Text(Bills::Status::Open));
    q.ParamByName(QStringLiteral("nama"), NameSearch::Pattern(filter.name));
    q.ParamByName(QStringLiteral("no"), filter.student);
    q.ParamByName(QStringLiteral("kelas"), CBKelas->currentText());
    q.ParamByName(QStringLiteral("item"), CBItem->currentText());
    q.ParamByName(QStringLiteral("thn"), CBTahun->currentText());
}

// The list changes only once every row was read: a failed read leaves it, its count
// and what a report would print as they were.
void TFrmLapTunggakan::OpenArrears(const ArrearsFilter &filter)
{
    ReadListInto(DM->ATunggakan, [this, &filter](DataSet &q) { WriteArrearsStatement(q, filter); });
    // This runs on the rows just read, on every read, letter reads included.
    Arrears::LogOvercredited(DM->ATunggakan);
}

void TFrmLapTunggakan::ShowArrears(const ArrearsFilter &filter)
{
    OpenArrears(filter);
    lbjml->setText(QStringLiteral("Jumlah Data : %1").arg(DM->ATunggakan.RecordCount()));
}

void TFrmLapTunggakan::LoadArrearsList()
{
    // The list keeps the current search text and the student chosen for a letter.
    ShowArrears({eSearch->text(), LetterStudentNo, false});
}

// Every open bill of the choice again, without a name or a student.
void TFrmLapTunggakan::RefreshArrears()
{
    // The empty filter lists every open bill of the choice. The search box is cleared under a
    // signal blocker so eSearchChange does not read the list a second time.
    ShowArrears({});
    const QSignalBlocker quiet(eSearch);
    eSearch->clear();
    LetterStudentNo.clear();
}

void TFrmLapTunggakan::BtnRefreshClick()
{
    RunGuarded([this] { RefreshArrears(); });
}

// A new name to look for ends the choice of a student for a letter.
void TFrmLapTunggakan::eSearchChange()
{
    RunGuarded([this] {
        ShowArrears({eSearch->text(), QString(), false});
        LetterStudentNo.clear();
    });
}

// The letter goes to the student of the clicked row, found by his number.
void TFrmLapTunggakan::GridPembayaranCellClick()
{
    // The number and name are copied out before ShowArrears reads the dataset again and replaces
    // the rows they came from.
    const DataSet &q = DM->ATunggakan;
    if (q.IsEmpty()) {
        dialogs().Message(QStringLiteral("Data Kosong"));
        return;
    }
    const QString noInduk = q.FieldByName(QStringLiteral("Noinduk")).AsString();
    const QString nama = q.FieldByName(QStringLiteral("Nama")).AsString();
    RunGuarded([this, &noInduk, &nama] {
        // Example: clicking a row with number N and name A lists only the open bills of N that
        // match A. It puts A in the search box without firing eSearchChange and keeps N for the
        // letter button.
        ShowArrears({nama, noInduk, false});
        const QSignalBlocker quiet(eSearch);
        eSearch->setText(nama);
        LetterStudentNo = noInduk;
    });
}

// Printed from the list read again, so that the title and the rows under it agree;
// afterwards the list shows every open bill of the choice again.
void TFrmLapTunggakan::BitBtn1Click()
{
    RunGuarded([this] {
        // Semua and PerItem print with LapTunggakanSemua; Perkelas and PerTahun switch to
        // LapTunggakan.
        QString report = QStringLiteral("LapTunggakanSemua");
        QString title = QStringLiteral("Laporan Tunggakan ");
        switch (Chosen()) {
        case Choice::Semua:
            break;
        case Choice::Perkelas:
            report = QStringLiteral("LapTunggakan");
            title = QStringLiteral("Laporan Tunggakan Kelas: ") + CBKelas->currentText();
            break;
        case Choice::PerItem:
            title = QStringLiteral("Laporan Tunggakan Item : ") + CBItem->currentText();
            break;
        case Choice::PerTahun:
            report = QStringLiteral("LapTunggakan");
            title = QStringLiteral("Laporan Tunggakan Per Tahun Ajaran ") + CBTahun->currentText();
            break;
        }
        // The current search and chosen student are kept for the read, so the printout holds the
        // rows the grid showed.
        LoadArrearsList();
        if (ReportObject *memo = FindReportMemo(DMReport->Report(report), QStringLiteral("Lap")))
            memo->SetText(title);
        DMReport->ShowReport(report);
        RefreshArrears();
    });
}

// One letter per student: the chosen student's, or each listed student's on pages of his own.
void TFrmLapTunggakan::BtnSuratClick()
{
    RunGuarded([this] {
        // The chosen student is checked before the read. SuratTagihan is used only for Semua with
        // a chosen student; every other case, such as Perkelas with a chosen student, uses
        // RTagihanPersiswa.
        const bool oneStudent = !LetterStudentNo.isEmpty();
        // OpenArrears rather than ShowArrears, so the grid shows the letter order but the count
        // label is not rewritten.
        OpenArrears({eSearch->text(), LetterStudentNo, true});
        DMReport->ShowReport(Chosen() == Choice::Semua && oneStudent ? QStringLiteral("SuratTagihan")
                                                                     : QStringLiteral("RTagihanPersiswa"));
        // Only Semua returns to the full list. Perkelas keeps the letter rows and the chosen
        // student.
        if (Chosen() == Choice::Semua)
            RefreshArrears();
    });
}
