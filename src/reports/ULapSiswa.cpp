/*
 * Lists the students of one class in one school year, either those active in it or those who left
 * it, and prints the list. The constructor builds the widgets. The first show fills the year and
 * class combos, sets the choice to AKTIF and loads the list. WriteStudentsStatement turns the
 * three combos into the query that LoadStudents reads into DM->ASiswa, which the grid shows.
 * Refresh and Cetak both read the list again; Cetak also writes ReportHeading into the template's
 * Lap memo before showing LapSiswa. DM->Aselect is shared scratch space for filling the combos.
 */
#include "ULapSiswa.h"

#include "ActiveYear.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "UDM.h"
#include "UDMReport.h"
#include "Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// CBAktif holds exactly these two texts. WriteStudentsStatement tests for NonAktif and
// ReportHeading tests for Aktif, so the two tests agree only while these are the combo's only
// items.
const QString Aktif = QStringLiteral("AKTIF");
const QString NonAktif = QStringLiteral("NON AKTIF");

// One row per student even when he left the class more than once in that year;
// a student still active in the class is not among those who left it.
const QString StudentColumns =
    QStringLiteral("SELECT DISTINCT q.Noinduk, q.Nama, q.NISN, q.JenisKelamin, q.AlamatSiswa, q.kelas, q.TahunAjaran");
// Its :thn and :kelas are the same names bound for the main condition, so one binding of each
// serves both.
const QString StillActiveInClass =
    QStringLiteral("AND NOT EXISTS (SELECT 1 FROM Qmutasi a WHERE a.Noinduk = q.Noinduk AND a.TahunAjaran = :thn "
                   "AND a.kelas = :kelas AND a.flagaktif = true)");

}  // namespace

TFrmLapSiswa::TFrmLapSiswa(QWidget *parent)
    : QDialog(parent), GroupBox2(Named(new QGroupBox(QStringLiteral("Data Siswa")), QStringLiteral("GroupBox2"))),
      grData(Named(new QTableView, QStringLiteral("grData"))), lbjml(Named(new QLabel, QStringLiteral("lbjml"))),
      CBTahun(Named(new QComboBox, QStringLiteral("CBTahun"))),
      Cbkelas(Named(new QComboBox, QStringLiteral("Cbkelas"))),
      GroupBox1(Named(new QGroupBox(QStringLiteral("Pilihan Cetak")), QStringLiteral("GroupBox1"))),
      CBAktif(Named(new QComboBox, QStringLiteral("CBAktif"))),
      BtnRefresh(MakeButton(QStringLiteral("BtnRefresh"), QStringLiteral("Refresh"))),
      BitBtn1(MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("Cetak"), 90)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 90))
{
    setObjectName(QStringLiteral("FrmLapSiswa"));
    setWindowTitle(QStringLiteral("Lap. Siswa"));
    CBAktif->addItems({Aktif, NonAktif});

    // The grid is bound to DM->ASiswa, the same dataset LoadStudents reads into and whose
    // RecordCount the label shows.
    BindGrid(grData, &DM->ASiswa,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("Noinduk"), QStringLiteral("Noinduk"), 110},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 260},
              {QStringLiteral("NISN"), QStringLiteral("NISN"), 0}});
    auto *list = new QVBoxLayout(GroupBox2);
    list->addWidget(grData, 1);
    list->addWidget(lbjml);

    auto *choices = new QFormLayout;
    choices->addRow(QStringLiteral("Tahun Ajaran"), CBTahun);
    choices->addRow(QStringLiteral("Kelas"), Cbkelas);
    auto *printChoice = new QHBoxLayout(GroupBox1);
    printChoice->addWidget(CBAktif, 1);
    printChoice->addWidget(BtnRefresh);
    auto *side = new QVBoxLayout;
    side->addLayout(choices);
    side->addWidget(GroupBox1);
    side->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(GroupBox2, 1);
    body->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnKeluar);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(body, 1);
    content->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(
        new HeaderPanel(QStringLiteral("Lap. Siswa"), QStringLiteral("Menu ini digunakan untuk mencetak data siswa")));
    layout->addLayout(content, 1);
    resize(800, 520);

    connect(BtnRefresh, &QPushButton::clicked, this, &TFrmLapSiswa::BtnRefreshClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmLapSiswa::BitBtn1Click);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmLapSiswa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The combos are filled and the list read only on the first show, so hiding and showing the
    // dialog again keeps the user's choices and list.
    if (shown_)
        return;
    shown_ = true;
    RunGuarded([this] {
        FillYearCombo();
        FillClassCombo();
        // AKTIF is set before the first load, so the first list shows the active students.
        CBAktif->setCurrentText(Aktif);
        LoadStudents();
    });
}

// Each school year once, the active one first, then the newest.
void TFrmLapSiswa::FillYearCombo()
{
    DataSet &q = DM->Aselect;
    q.SetSQL(ActiveYearLookup::SchoolYearsActiveFirst());
    q.Open();
    FillCombo(CBTahun, q, QStringLiteral("TahunAjaran"));
}

void TFrmLapSiswa::FillClassCombo()
{
    ::FillClassCombo(Cbkelas, DM->Aselect);
}

// Example: with NON AKTIF, year Y and class 7A, the statement takes the rows of Y and 7A with
// flagaktif false. It then drops any student who also has an active row for Y and 7A, so a student
// who left 7A and came back to it is not listed.
void TFrmLapSiswa::WriteStudentsStatement(DataSet &q) const
{
    const bool leavers = CBAktif->currentText() == NonAktif;
    // Clear starts the statement over before its lines are added.
    q.Clear();
    q.Add(StudentColumns + QStringLiteral(" FROM Qmutasi q"));
    q.Add(QStringLiteral("WHERE q.TahunAjaran = :thn "));
    q.Add(leavers ? QStringLiteral("AND q.flagaktif = false") : QStringLiteral("AND q.flagaktif = true"));
    q.Add(QStringLiteral("AND q.kelas = :kelas"));
    if (leavers)
        q.Add(StillActiveInClass);
    q.Add(QStringLiteral("ORDER BY q.Noinduk, q.Nama"));
    // The parameters are bound after every line is added, because both names occur in the text,
    // twice when StillActiveInClass is present.
    q.ParamByName(QStringLiteral("thn"), CBTahun->currentText());
    q.ParamByName(QStringLiteral("kelas"), Cbkelas->currentText());
}

// The list changes only once every row was read: a failed read leaves it as it was.
void TFrmLapSiswa::LoadStudents()
{
    ReadListInto(DM->ASiswa, [this](DataSet &q) { WriteStudentsStatement(q); });
    lbjml->setText(QStringLiteral("Jumlah Data : %1").arg(DM->ASiswa.RecordCount()));
}

// Example: AKTIF, class 7A and year Y give "LAPORAN SISWA KELAS 7A", a line break, then "TAHUN
// AJARAN Y". NON AKTIF gives "LAPORAN SISWA NON AKTIF KELAS 7A" on the first line.
QString TFrmLapSiswa::ReportHeading() const
{
    const QString classPart = CBAktif->currentText() == Aktif
                                  ? QStringLiteral("KELAS ") + Cbkelas->currentText()
                                  : QStringLiteral("NON AKTIF KELAS ") + Cbkelas->currentText();
    return QStringLiteral("LAPORAN SISWA ") + classPart + QLatin1Char('\n') + QStringLiteral("TAHUN AJARAN ")
           + CBTahun->currentText();
}

void TFrmLapSiswa::BtnRefreshClick()
{
    RunGuarded([this] { LoadStudents(); });
}

// The list is read again first, so that the heading and the rows printed under it agree.
void TFrmLapSiswa::BitBtn1Click()
{
    RunGuarded([this] {
        LoadStudents();
        const QString name = QStringLiteral("LapSiswa");
        // When the template has no memo named Lap, no heading is set, but the report is still
        // shown.
        if (ReportObject *memo = FindReportMemo(DMReport->Report(name), QStringLiteral("Lap")))
            memo->SetText(ReportHeading());
        DMReport->ShowReport(name);
    });
}
