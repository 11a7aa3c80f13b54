/*
 * Edits the school years in the shared master-data window, each row a year name and semester with
 * start and end dates, and lets one of them be marked active. The list is read from tblTahunAjaran
 * with the active year first. A label beside the entry box shows the active year as DM->ActiveYear
 * reports it. SET AKTIF moves the active mark to the row shown, in one transaction; a successful
 * update, a delete and the switch each refresh DM->ActiveYear, since the year they touched may be
 * the active one. Keys pressed in the grid also show its current row in the fields.
 */
#include "UPeriode.h"

#include "Clock.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "UDM.h"
#include "Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

TFrmMasterData::Setup PeriodeSetup()
{
    TFrmMasterData::Setup setup;
    setup.objectName = QStringLiteral("FrmPeriode");
    setup.title = QStringLiteral("Data Tahun Ajaran");
    setup.subtitle = QStringLiteral("Menu ini digunakan untuk memasukan data tahun ajaran");
    setup.listCaption = QStringLiteral("Data Tahun Ajaran");
    setup.infoCaption = QStringLiteral("Informasi Tahun Ajaran");
    setup.list = &DM->APeriode;
    // The Mulai, Akhir and DateAdd columns are shown as dates.
    setup.columns = {
        {QString(), QStringLiteral("No"), 40},
        {QStringLiteral("TahunAjaran"), QStringLiteral("TahunAjaran"), 100},
        {QStringLiteral("semester"), QStringLiteral("Semester"), 76},
        {QStringLiteral("Mulai"), QStringLiteral("Mulai"), 86, ColumnKind::Date},
        {QStringLiteral("Akhir"), QStringLiteral("Akhir"), 86, ColumnKind::Date},
        {QStringLiteral("DateAdd"), QStringLiteral("DateAdd"), 86, ColumnKind::Date},
        {QStringLiteral("Addby"), QStringLiteral("Addby"), 70},
        {QStringLiteral("Aktif"), QStringLiteral("Aktif"), 80},
    };
    setup.listWidth = 640;
    setup.countLabelName = QStringLiteral("lblSrcRes");
    setup.countPrefix = QStringLiteral("Jumlah Data :");
    setup.missingText = QStringLiteral("Silahkan Lengkapi Data !");
    setup.nothingSelectedText = QStringLiteral("Tidak Data Yang Dihapus");
    setup.deleteQuestion = QStringLiteral("Apakah Data Akan Dihapus?");
    // A non-empty question makes Simpan in edit mode ask before updating.
    setup.updateQuestion = QStringLiteral("Apakah Data Akan diubah?");
    setup.ubahRule = TFrmMasterData::UbahRule::NoticeEmptyList;
    return setup;
}

QDateEdit *NewDatePicker(const QString &name)
{
    auto *picker = new QDateEdit;
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    // Dates are shown day first, and a calendar drops down to pick one.
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return picker;
}

const QString SavedText = QStringLiteral("Data Sudah Disimpan!");
const QString ChangedText = QStringLiteral("Data Sudah Diubah !");
const QString RefusedText = QStringLiteral("Tahun Ajaran Sudah ada atau ada data yang salah!");
const QString NothingChosenText = QStringLiteral("Belum ada data yang dipilih");

}  // namespace

TFrmPeriode::TFrmPeriode(QWidget *parent)
    : TFrmMasterData(PeriodeSetup(), parent),
      BtnSetAktif(MakeButton(QStringLiteral("BtnSetAktif"), QStringLiteral("SET AKTIF"))), EPeriode(new QLineEdit),
      CBSemester(new QComboBox), DTPTahunMulai(NewDatePicker(QStringLiteral("DTPTahunMulai"))),
      DTPTahunAkhir(NewDatePicker(QStringLiteral("DTPTahunAkhir"))), lblaktif(new QLabel)
{
    EPeriode->setObjectName(QStringLiteral("EPeriode"));
    EPeriode->setMaxLength(30);
    CBSemester->setObjectName(QStringLiteral("CBSemester"));
    CBSemester->addItems({QStringLiteral("GANJIL"), QStringLiteral("GENAP")});
    lblaktif->setObjectName(QStringLiteral("lblaktif"));
    QFont bold = lblaktif->font();
    bold.setBold(true);
    lblaktif->setFont(bold);
    lblaktif->setWordWrap(true);

    // Only the year name is required, so it alone decides whether a row counts as shown and
    // whether Simpan may go on.
    AddField(QStringLiteral("Tahun Ajaran"), EPeriode, true);
    AddField(QStringLiteral("Semester"), CBSemester, false);
    AddField(QStringLiteral("Mulai"), DTPTahunMulai, false);
    AddField(QStringLiteral("Akhir"), DTPTahunAkhir, false);
    // The active-year label goes under the entry box.
    SidePanel()->addWidget(lblaktif);
    AddCommand(BtnSetAktif);
    gbinfo->setMinimumWidth(300);

    // Replaces the default view buttons so SET AKTIF follows the same mode rule as Tambah, Ubah
    // and Hapus.
    SetViewButtons({BtnTambah, BtnUbah, BtnHapus, BtnSetAktif});
    // Key events on the grid come to eventFilter below.
    GrData->installEventFilter(this);
    connect(BtnSetAktif, &QPushButton::clicked, this, Guarded(this, &TFrmPeriode::BtnSetAktifClick));
}

void TFrmPeriode::FormShow()
{
    // A database that cannot be read is told by the list read just below; the label waits.
    RunSwallowed([this] { ShowActiveYearLabel(DM->ActiveYear.Read()); });
    // ResetForm clears only the text fields, so the semester and dates are set after it: the first
    // semester, and today for both dates.
    ResetForm();
    CBSemester->setCurrentIndex(0);
    DTPTahunMulai->setDate(Clock::Instance().Today());
    DTPTahunAkhir->setDate(Clock::Instance().Today());
}

void TFrmPeriode::LoadYears()
{
    ReadListInto(DM->APeriode, [this](DataSet &q) {
        q.Clear();
        q.Add(QStringLiteral("SELECT * FROM tblTahunAjaran"));
        // Rows with Aktif set sort first, so the active year heads the list.
        q.Add(QStringLiteral("WHERE TahunAjaran like:p ORDER BY aktif DESC"));
        q.ParamByName(QStringLiteral("p"), SearchPattern());
    });
    ShowCount();
}

void TFrmPeriode::ShowActiveYearLabel(const ActiveYearLookup::Year &year)
{
    // An invalid year leaves the label's text as it was.
    if (year.IsValid())
        lblaktif->setText(QStringLiteral("Tahun Ajaran aktif : ") + year.tahunAjaran + QStringLiteral(" : ")
                          + year.semester);
}

void TFrmPeriode::ShowSelectedYear()
{
    const DataSet &q = DM->APeriode;
    // Needed here because eventFilter calls this directly, without the base window's empty-list
    // check.
    if (q.IsEmpty())
        return;
    EPeriode->setText(q.FieldByName(QStringLiteral("TahunAjaran")).AsString());
    // MatchFixedString compares without case, so a stored 'genap' selects GENAP; a value matching
    // neither item leaves the combo as it was.
    const int semester =
        CBSemester->findText(q.FieldByName(QStringLiteral("semester")).AsString(), Qt::MatchFixedString);
    if (semester >= 0)
        CBSemester->setCurrentIndex(semester);
    DTPTahunMulai->setDate(q.FieldByName(QStringLiteral("Mulai")).AsDate());
    DTPTahunAkhir->setDate(q.FieldByName(QStringLiteral("Akhir")).AsDate());
    SelectedId = q.FieldByName(QStringLiteral("idTahunAjaran")).AsString();
}

void TFrmPeriode::GrDataCellClick()
{
    // The base click runs through RunWithFixedText, which is given the fixed text Data Kosong.
    RunWithFixedText([this] { TFrmMasterData::GrDataCellClick(); }, QStringLiteral("Data Kosong"));
}

bool TFrmPeriode::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees a key before the grid acts on it, so the press shows the old row and the
    // release shows the row the key moved to.
    if (watched == GrData && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        // Only the rows already read are shown: the arrow keys never reach the database.
        RunSwallowed([this] { ShowSelectedYear(); });
    // The event is passed on and not consumed, so the grid still moves.
    return TFrmMasterData::eventFilter(watched, event);
}

void TFrmPeriode::ClearForAdd()
{
    // Semester and dates keep their values, so a new year can start from the row shown.
    EPeriode->clear();
}

void TFrmPeriode::InsertYear()
{
    const WriteOutcome written = Write([this] {
        DataSet &q = DM->Ainsert;
        q.Clear();
        q.Add(QStringLiteral("INSERT INTO tblTahunAjaran (idTahunAjaran,TahunAjaran,semester,Mulai,Akhir,DateAdd)"));
        q.Add(QStringLiteral("VALUES (:idTahunAjaran,:TahunAjaran,:semester,:Mulai,:Akhir,:DateAdd)"));
        q.ParamByName(QStringLiteral("TahunAjaran"), EPeriode->text().trimmed());
        q.ParamByName(QStringLiteral("semester"), CBSemester->currentText());
        q.ParamByName(QStringLiteral("Mulai"), DTPTahunMulai->date());
        q.ParamByName(QStringLiteral("Akhir"), DTPTahunAkhir->date());
        // DateAdd gets today's date from Clock, not from the form.
        q.ParamByName(QStringLiteral("DateAdd"), Clock::Instance().Today());
        return ExecInsertWithNewKey(q, QStringLiteral("idTahunAjaran"), QStringLiteral("tblTahunAjaran"),
                                    QStringLiteral("idTahunAjaran"));
    });
    // The insert is not asked to change a row; a refusal gets RefusedText and a success gets
    // SavedText.
    FinishWrite(written, SavedText, RefusedText);
}

void TFrmPeriode::UpdateYear()
{
    const WriteOutcome written = Write(
        [this] {
            DataSet &q = DM->Aupdate;
            q.Clear();
            q.Add(QStringLiteral("UPDATE tblTahunAjaran SET TahunAjaran=:TahunAjaran,"));
            q.Add(QStringLiteral("semester=:semester,"));
            q.Add(QStringLiteral("Mulai=:tahunMulai,"));
            q.Add(QStringLiteral("Akhir=:tahunAkhir,"));
            q.Add(QStringLiteral("DateAdd=:DateAdd"));
            q.Add(QStringLiteral("WHERE idTahunAjaran=:ip"));
            q.ParamByName(QStringLiteral("TahunAjaran"), EPeriode->text().trimmed());
            q.ParamByName(QStringLiteral("semester"), CBSemester->currentText());
            q.ParamByName(QStringLiteral("tahunMulai"), DTPTahunMulai->date());
            q.ParamByName(QStringLiteral("tahunAkhir"), DTPTahunAkhir->date());
            q.ParamByName(QStringLiteral("DateAdd"), Clock::Instance().Today());
            q.ParamByName(QStringLiteral("ip"), SelectedId);
            return q.ExecSQL();
        },
        true);
    FinishWrite(written, ChangedText, RefusedText);
    // The cached active year is read again only after a Done update, since the edited row may be
    // the active one; Failed and Refused leave it.
    if (written == WriteOutcome::Done)
        RunGuarded([] { DM->ActiveYear.Refresh(); });
}

QString TFrmPeriode::RowName() const
{
    // For example, a year named X with GENAP chosen reads 'X GENAP' in the delete question.
    return EPeriode->text().trimmed() + QStringLiteral(" ") + CBSemester->currentText();
}

int TFrmPeriode::DeleteRecord()
{
    DataSet &q = DM->Adelete;
    q.Clear();
    q.Add(QStringLiteral("DELETE FROM tblTahunAjaran"));
    q.Add(QStringLiteral("WHERE idtahunajaran=:i"));
    q.ParamByName(QStringLiteral("i"), SelectedId);
    // Returns the rows removed; the base Hapus treats zero as Refused.
    return q.ExecSQL();
}

// A deleted year stays in the entry fields; only the list is read again.
void TFrmPeriode::AfterDelete(WriteOutcome outcome)
{
    if (outcome == WriteOutcome::Done) {
        RunGuarded([this] {
            // The active year is read again because the deleted row may have been it.
            LoadYears();
            DM->ActiveYear.Refresh();
        });
    } else if (outcome == WriteOutcome::Refused) {
        // A Failed delete has been told by Write, so it gets nothing here.
        dialogs().Message(QStringLiteral("Data Sudah Digunakan Tidak Bisa Dihapus"));
    }
}

// Switches the chosen year on and every other year off in one transaction, so the
// table never holds two active years, nor none when the chosen row is gone. The
// statements run beside the list, which stays as it was when they fail.
bool TFrmPeriode::SwitchActiveYear()
{
    TransactionGuard transaction(DM->Koneksi());
    DataSet &q = DM->Aupdate;
    q.Clear();
    q.Add(QStringLiteral("UPDATE tblTahunAjaran SET Aktif=:Aktif"));
    q.Add(QStringLiteral("WHERE idTahunAjaran =:ip"));
    q.ParamByName(QStringLiteral("Aktif"), true).ParamByName(QStringLiteral("ip"), SelectedId);
    // No row changed means the chosen year is gone; returning before the second statement keeps
    // every other year's flag as it was.
    if (q.ExecSQL() == 0)
        return false;
    q.Clear();
    q.Add(QStringLiteral("UPDATE tblTahunAjaran SET Aktif=:Aktif"));
    q.Add(QStringLiteral("WHERE idTahunAjaran <>:ip"));
    q.ParamByName(QStringLiteral("Aktif"), false).ParamByName(QStringLiteral("ip"), SelectedId);
    // This count is not checked: when the chosen year is the only row, no other row changes.
    q.ExecSQL();
    // Commit comes only after both statements have run.
    transaction.Commit();
    return true;
}

void TFrmPeriode::BtnSetAktifClick()
{
    // An empty year name and a failed switch give the same message; the switch is not tried when
    // the name is empty.
    if (EPeriode->text().trimmed().isEmpty() || !SwitchActiveYear()) {
        dialogs().Message(NothingChosenText);
        return;
    }
    RunGuarded([this] {
        // Refresh returns the year it read, which both the label and the message use.
        const ActiveYearLookup::Year year = DM->ActiveYear.Refresh();
        ShowActiveYearLabel(year);
        LoadYears();
        dialogs().Message(QStringLiteral("Tahun Aajaran ") + year.tahunAjaran + QStringLiteral(" SUDAH DI AKTIFKAN"));
        // ResetForm reads the list again and clears the fields after the message.
        ResetForm();
    });
}
