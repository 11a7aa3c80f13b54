/*
 * Provides the student entry window: it lists the students placed in the active year and the class
 * chosen above the list, shows one of them, and adds, edits, removes and prints their cards.
 * FormShow first loads the active year and the class list; a change of class reloads the list from
 * Qmutasi into DM->ASiswa. Showing a row records its No Induk and placement id, and Ubah, Hapus
 * and the card printing all act on these two ids, not on the fields. The photograph is kept apart
 * in photo_, read alone per student and saved with the other fields. Printing refills DM->ASiswa
 * with the report's rows and then restores the list.
 */
#include "USiswa.h"

#include "ActiveYear.h"
#include "Clock.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "NameSearch.h"
#include "NewStudent.h"
#include "Pictures.h"
#include "StudentDeletion.h"
#include "UDM.h"
#include "UDMReport.h"
#include "ViewColumns.h"
#include "Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

TFrmMasterData::Setup SiswaSetup()
{
    TFrmMasterData::Setup setup;
    setup.objectName = QStringLiteral("FrmSiswa");
    setup.title = QStringLiteral("Input Data Siswa ");
    setup.subtitle = QStringLiteral("Menu ini digunakan untuk memasukkan data siswa ");
    setup.listCaption = QStringLiteral("Data Siswa");
    setup.searchCaption = QStringLiteral("Masukan Nama Siswa ");
    setup.infoCaption = QStringLiteral("Informasi Siswa");
    // The list, the card printing and the shown-student reading all fill this one data set, so
    // each of them replaces what the others left in it.
    setup.list = &DM->ASiswa;
    setup.columns = {
        {QString(), QStringLiteral("No"), 40},
        {QStringLiteral("Noinduk"), QStringLiteral("No Induk"), 100},
        {QStringLiteral("Nama"), QStringLiteral("Nama"), 190},
        {QStringLiteral("NISN"), QStringLiteral("NISN"), 0},
    };
    setup.listWidth = 440;
    // Only No Induk and Nama are named here, and they are the only two fields that the constructor
    // adds with true.
    setup.missingText = QStringLiteral("No Induk dan Nama wajib diisi !");
    setup.deleteRefusedText = QStringLiteral("Data Sudah Digunakan Tidak Bisa Dihapus");
    setup.ubahRule = TFrmMasterData::UbahRule::RequireShownRecord;
    return setup;
}

const QString CloseGuardText = QStringLiteral("Simpan Atau Batalkan Proses !");
const QString NothingShownText = QStringLiteral("Belum ada data yang anda pilih");
const QString DuplicateText = QStringLiteral("No Induk Sudah Ada !");
// Built from NewStudent::Code39Rule, so that the refusal repeats that rule word for word and adds
// why it matters for the card.
const QString NotCode39Text =
    NewStudent::Code39Rule + QStringLiteral(" agar bisa dicetak sebagai barcode pada kartu siswa.");
const QString NotSavedText = QStringLiteral("Data Siswa Tidak Bisa Disimpan !");
const QString SavedText = QStringLiteral("Data Sudah Disimpan!");
const QString ChangedText = QStringLiteral("Data Sudah Diubah !");

// The choices offered in CbAgama; the combo is editable, so another religion can still be typed
// and saved.
const QStringList Religions = {
    QStringLiteral("Islam"),
    QStringLiteral("Kristen Protestan"),
    QStringLiteral("Kristen Katolik"),
    QStringLiteral("Hindhu"),
    QStringLiteral("Budha"),
    QStringLiteral("Konghucu"),
    QStringLiteral("Aliran Kepercayaan"),
    QStringLiteral("Ahmadiyah"),
    QStringLiteral("Lain - Lain"),
};

// Shown as an empty date: the birth date of a student who has none stored.
const QDate NoDate(1900, 1, 1);

// NoInsert keeps typed text out of the item list, so the choices stay fixed while any text up to
// maxLength can still be entered.
QComboBox *NewEditableCombo(const QString &name, const QStringList &items, int maxLength)
{
    auto *combo = Named(new QComboBox, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

}  // namespace

// The members are initialised in the order they are declared in the header, so etahunajaran, the
// first one declared, is built first.
TFrmSiswa::TFrmSiswa(QWidget *parent)
    : TFrmMasterData(SiswaSetup(), parent), etahunajaran(LimitedEdit(QStringLiteral("etahunajaran"), 30)),
      Cbkelas(Named(new QComboBox, QStringLiteral("Cbkelas"))),
      ENoinduk(LimitedEdit(QStringLiteral("ENoinduk"), NewStudent::NoIndukLength)),
      Enama(LimitedEdit(QStringLiteral("Enama"), NewStudent::NamaLength)),
      Enisn(LimitedEdit(QStringLiteral("Enisn"), NewStudent::NisnLength)),
      CBJenisKelamin(
          NewEditableCombo(QStringLiteral("CBJenisKelamin"), {QStringLiteral("P"), QStringLiteral("L")}, 10)),
      Etempat(LimitedEdit(QStringLiteral("Etempat"), NewStudent::TempatLahirLength)),
      Dtptgl(Named(new QDateEdit, QStringLiteral("Dtptgl"))),
      CbAgama(NewEditableCombo(QStringLiteral("CbAgama"), Religions, NewStudent::AgamaLength)),
      Ealamat(Named(new QPlainTextEdit, QStringLiteral("Ealamat"))),
      Ewali(LimitedEdit(QStringLiteral("Ewali"), NewStudent::WaliLength)),
      ETelp(LimitedEdit(QStringLiteral("ETelp"), NewStudent::TelpLength)),
      Foto(new PictureBox(QStringLiteral("Foto"), QSize(104, 130))),
      SpeedButton1(MakeButton(QStringLiteral("SpeedButton1"), QStringLiteral("Cari Foto"))),
      RBsatu(Named(new QRadioButton(QStringLiteral("Cetak Satu Kartu")), QStringLiteral("RBsatu"))),
      RBSemua(Named(new QRadioButton(QStringLiteral("Cetak Satu Kartu Kelas")), QStringLiteral("RBSemua"))),
      RBPrint(Named(new QRadioButton(QStringLiteral("Cetak Print Kartu")), QStringLiteral("RBPrint"))),
      BtnCetak(MakeButton(QStringLiteral("BtnCetak"), QStringLiteral("Cetak Kartu Siswa")))
{
    GroupBox1->setObjectName(QStringLiteral("GroupBox2"));
    ESearch->setObjectName(QStringLiteral("eSearch"));
    GrData->setObjectName(QStringLiteral("grData"));
    gbinfo->setObjectName(QStringLiteral("Gbinfo"));
    BtnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    BtnBatal->setObjectName(QStringLiteral("btnbatal"));
    BtnTambah->setObjectName(QStringLiteral("Btntambah"));

    // The year only shows the active year loaded in FormShow and is never typed in.
    etahunajaran->setReadOnly(true);
    Dtptgl->setCalendarPopup(true);
    Dtptgl->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A date equal to the minimum shows the special value text, so NoDate appears as a blank
    // field, not as 01/01/1900.
    Dtptgl->setMinimumDate(NoDate);
    Dtptgl->setSpecialValueText(QStringLiteral(" "));
    Ealamat->setTabChangesFocus(true);
    // Three lines of text plus 12 pixels; LimitLength then caps the address at
    // NewStudent::AlamatLength.
    Ealamat->setFixedHeight(Ealamat->fontMetrics().lineSpacing() * 3 + 12);
    LimitLength(Ealamat, NewStudent::AlamatLength);

    AddField(NewStudent::Label::NoInduk, ENoinduk, true);
    AddField(NewStudent::Label::Nama, Enama, true);
    AddField(NewStudent::Label::Nisn, Enisn, false);
    AddField(NewStudent::Label::JenisKelamin, CBJenisKelamin, false);
    AddField(NewStudent::Label::TempatLahir, Etempat, false);
    AddField(NewStudent::Label::TanggalLahir, Dtptgl, false);
    AddField(NewStudent::Label::Agama, CbAgama, false);
    AddField(NewStudent::Label::Alamat, Ealamat, false);
    AddField(NewStudent::Label::Wali, Ewali, false);
    AddField(NewStudent::Label::Telp, ETelp, false);
    BuildPhotoPanel();
    BuildSelectionBar();
    BuildPrintChoice();
    AddCommand(BtnCetak);
    // BtnCetak is in the view-mode set together with Tambah, Ubah and Hapus.
    SetViewButtons({BtnTambah, BtnUbah, BtnHapus, BtnCetak});
    // Enter steps through the fields in this order, the same order in which AddField placed them.
    EnterMovesFocus({ENoinduk, Enama, Enisn, CBJenisKelamin, Etempat, Dtptgl, CbAgama, Ealamat, Ewali, ETelp});

    // FillClassCombo blocks this signal while it fills the combo, so the handler runs only when
    // the user changes the class.
    connect(Cbkelas, &QComboBox::currentIndexChanged, this, [this] { CbkelasChange(); });
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded(this, &TFrmSiswa::SpeedButton1Click));
    connect(BtnCetak, &QPushButton::clicked, this, Guarded(this, &TFrmSiswa::BtnCetakClick));
}

void TFrmSiswa::BuildPhotoPanel()
{
    auto *note = new QLabel(QStringLiteral("ukuran foto max 43kb"));
    note->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Foto, 0, Qt::AlignHCenter);
    layout->addWidget(SpeedButton1);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    AddEntryBeside(panel);
}

// The year and the class above the entry box steer the list in every mode.
void TFrmSiswa::BuildSelectionBar()
{
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Tahun Ajaran")));
    layout->addWidget(etahunajaran, 1);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Kelas")));
    layout->addWidget(Cbkelas, 1);
    SidePanel()->insertWidget(0, bar);
}

void TFrmSiswa::BuildPrintChoice()
{
    auto *choice = Named(new QGroupBox(QStringLiteral("Cetak Kartu")), QStringLiteral("GBCetak"));
    auto *layout = new QHBoxLayout(choice);
    layout->addWidget(RBsatu);
    layout->addWidget(RBSemua);
    layout->addWidget(RBPrint);
    layout->addStretch();
    RBsatu->setChecked(true);
    SidePanel()->addWidget(choice);
}

// The photo's button sits between the address and the guardian in the tab order;
// the entry box orders its fields when it is first shown.
void TFrmSiswa::showEvent(QShowEvent *event)
{
    TFrmMasterData::showEvent(event);
    setTabOrder(Ealamat, SpeedButton1);
    setTabOrder(SpeedButton1, Ewali);
}

void TFrmSiswa::FormShow()
{
    // ready becomes true only when all three steps have finished; if one of them fails, the window
    // closes instead of opening on a missing year or class.
    bool ready = false;
    RunWithFixedText(
        [this, &ready] {
            LoadActiveYear();
            FillClassCombo();
            LookupClassId();
            ready = true;
        },
        NewStudent::NoClassOrYearText);
    if (!ready) {
        // Still being shown: exec() has not started the loop that the closing ends.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // Reached only after a year and a class were found, so the first list is read with valid ids.
    ResetForm();
}

void TFrmSiswa::LoadActiveYear()
{
    const ActiveYearLookup::Year year = NewStudent::ActiveYear();
    etahunajaran->setText(year.tahunAjaran);
    // The id that InsertRecord passes to Admission::Admit as the year of the new placement.
    ActiveYearId = year.id;
}

void TFrmSiswa::FillClassCombo()
{
    // The blocker keeps CbkelasChange from reloading the list halfway through the fill. The
    // leading :: calls the free function, because this member has the same name.
    const QSignalBlocker quiet(Cbkelas);
    ::FillClassCombo(Cbkelas, DM->AKelas);
}

void TFrmSiswa::LookupClassId()
{
    // Kept as a member, because both the list query and the admission of a new student use the
    // class id, not the text.
    SelectedClassId = NewStudent::ClassId(Cbkelas->currentText());
}

void TFrmSiswa::CbkelasChange()
{
    RunGuarded([this] {
        LookupClassId();
        LoadStudents();
    });
}

// The students whose active placement lies in the active year, in either semester,
// and in the chosen class.
void TFrmSiswa::OpenListed(const QString &columns)
{
    // The columns are a parameter so that the card printing can read the same rows with Foto
    // added. The search text both adds the condition that uses :k and supplies that parameter's
    // pattern, so the two always match.
    ReadListInto(DM->ASiswa, [this, &columns](DataSet &q) {
        q.Clear();
        q.Add(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Qmutasi"));
        q.Add(QStringLiteral("WHERE idkelas=:kelas AND flagaktif=:aktif")
              + NameSearch::AndLike(ESearch->text(), QStringLiteral("k")));
        q.Add(QStringLiteral("AND ") + ActiveYearLookup::PlacementCondition(QStringLiteral("idtahunajaran")));
        q.Add(QStringLiteral("ORDER BY Noinduk, Nama"));
        q.ParamByName(QStringLiteral("k"), NameSearch::Pattern(ESearch->text()));
        q.ParamByName(QStringLiteral("kelas"), SelectedClassId);
        q.ParamByName(QStringLiteral("aktif"), true);
    });
}

void TFrmSiswa::LoadStudents()
{
    OpenListed(ViewColumns::Qmutasi());
    // The count is refreshed after each reload, including the one after printing.
    ShowCount();
}

// The year and class of the student shown are those above the list, which holds
// only the active year and the chosen class.
void TFrmSiswa::ShowSelectedStudent()
{
    const DataSet &q = DM->ASiswa;
    const QString noInduk = q.FieldByName(QStringLiteral("Noinduk")).AsString();
    // The photograph comes from its own query, since the list holds no Foto column.
    ShowPhoto(StoredPhoto(noInduk));
    ENoinduk->setText(noInduk);
    Enisn->setText(q.FieldByName(QStringLiteral("NISN")).AsString());
    Enama->setText(q.FieldByName(QStringLiteral("Nama")).AsString());
    CBJenisKelamin->setCurrentText(q.FieldByName(QStringLiteral("JenisKelamin")).AsString());
    ShowBirthDate(q.FieldByName(QStringLiteral("TanggalLahir")).AsDate());
    CbAgama->setCurrentText(q.FieldByName(QStringLiteral("Agama")).AsString());
    Ealamat->setPlainText(q.FieldByName(QStringLiteral("AlamatSiswa")).AsString());
    Etempat->setText(q.FieldByName(QStringLiteral("TempatLahir")).AsString());
    Ewali->setText(q.FieldByName(QStringLiteral("wali")).AsString());
    ETelp->setText(q.FieldByName(QStringLiteral("TELP")).AsString());
    // Set last, after all fields are filled; Ubah, Hapus and the single-card printing read these
    // ids, not the edit boxes.
    SelectedNoInduk = noInduk;
    SelectedMutasiId = q.FieldByName(QStringLiteral("idmutasi")).AsString();
}

void TFrmSiswa::GrDataCellClick()
{
    // Wraps the base click so that a failure while showing the row reports the fixed text "Data
    // Kosong".
    RunWithFixedText([this] { TFrmMasterData::GrDataCellClick(); }, QStringLiteral("Data Kosong"));
}

// Lists never carry photographs: the one shown is read alone.
QByteArray TFrmSiswa::StoredPhoto(const QString &noInduk)
{
    // Reads through DM->Aselect, not DM->ASiswa, so the list and its current row stay where they
    // are.
    DataSet &q = DM->Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT Foto FROM tblsiswa WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.Open();
    return q.FieldByName(QStringLiteral("Foto")).AsBytes();
}

// Bytes that do not decode show no picture but are kept, so that saving the
// other fields does not throw a photograph away.
void TFrmSiswa::ShowPhoto(const QByteArray &jpeg)
{
    photo_ = jpeg;
    Foto->ShowJpeg(jpeg);
}

void TFrmSiswa::SpeedButton1Click()
{
    // A cancelled choice returns no value, and the current photograph stays.
    if (const std::optional<QByteArray> jpeg = Pictures::ChooseFile(QStringLiteral("Cari Foto")))
        ShowPhoto(*jpeg);
}

QDate TFrmSiswa::BirthDate() const
{
    // The inverse of ShowBirthDate: the blank NoDate is read back as a null QDate, so a student
    // saved without a birth date still has none. 1900-01-01 itself cannot be stored.
    return Dtptgl->date() == NoDate ? QDate() : Dtptgl->date();
}

void TFrmSiswa::ShowBirthDate(const QDate &date)
{
    Dtptgl->setDate(date.isValid() ? date : NoDate);
}

// After a reset nothing is shown, and No Induk is closed until Tambah: it is the
// key that placements and bills hang on, so Ubah leaves it as it is.
void TFrmSiswa::ClearFields()
{
    // The birth date is reset to today, not to the blank NoDate, so a new student gets today's
    // date unless it is changed or cleared.
    TFrmMasterData::ClearFields();
    CBJenisKelamin->setCurrentIndex(0);
    CbAgama->setCurrentIndex(0);
    Dtptgl->setDate(Clock::Instance().Today());
    ShowPhoto(QByteArray());
    SelectedNoInduk.clear();
    SelectedMutasiId.clear();
    ENoinduk->setReadOnly(true);
}

void TFrmSiswa::ClearForAdd()
{
    ClearFields();
    ENoinduk->setReadOnly(false);
}

// The student's No Induk and name with a " - " between them, both trimmed.
QString TFrmSiswa::RowName() const
{
    return ENoinduk->text().trimmed() + QStringLiteral(" - ") + Enama->text().trimmed();
}

NewStudent::Student TFrmSiswa::EnteredStudent() const
{
    // No Induk is left out: InsertRecord adds the checked, upper-cased value, and UpdateRecord
    // never changes it. Only the name is trimmed; the other fields are saved as typed.
    NewStudent::Student student;
    student.nisn = Enisn->text();
    student.nama = Enama->text().trimmed();
    student.jenisKelamin = CBJenisKelamin->currentText();
    student.tempatLahir = Etempat->text();
    student.tanggalLahir = BirthDate();
    student.agama = CbAgama->currentText();
    student.alamatSiswa = Ealamat->toPlainText();
    student.telp = ETelp->text();
    student.wali = Ewali->text();
    student.foto = photo_;
    return student;
}

// The card prints No Induk as a Code 39 bar code, so it may hold only what Code 39
// carries; small letters are taken as capitals.
bool TFrmSiswa::NoIndukAccepted(const QString &noInduk)
{
    // The Code 39 check comes first, so text that cannot be printed is refused without looking up
    // duplicates.
    const QString refusal = !NewStudent::Code39Carries(noInduk) ? NotCode39Text
                            : NewStudent::NoIndukInUse(noInduk) ? DuplicateText
                                                                : QString();
    if (refusal.isEmpty())
        return true;
    dialogs().Message(refusal);
    ENoinduk->setFocus();
    return false;
}

// A refused row keeps what was typed, so that only No Induk needs mending.
void TFrmSiswa::InsertRecord()
{
    // Trimmed and made upper case before checking and saving, so " ab12 " is checked and stored as
    // "AB12".
    const QString noInduk = ENoinduk->text().trimmed().toUpper();
    if (!NoIndukAccepted(noInduk))
        return;
    const WriteOutcome outcome = Write([this, &noInduk] {
        NewStudent::Student student = EnteredStudent();
        student.noInduk = noInduk;
        // One call stores the student and the placement in the chosen class and the active year;
        // the lambda returns 1 as the count of rows written.
        Admission::Admit(Desk::Of(*DM), student, SelectedClassId, ActiveYearId);
        return 1;
    });
    if (outcome == WriteOutcome::Refused) {
        // The duplicate check runs again so that a No Induk taken after the first check is
        // reported as a duplicate, and any other refusal as not saved. Returning before
        // FinishWrite keeps the typed fields.
        dialogs().Message(NewStudent::NoIndukInUse(noInduk) ? DuplicateText : NotSavedText);
        ENoinduk->setFocus();
        return;
    }
    FinishWrite(outcome, SavedText, QString(), true);
}

void TFrmSiswa::UpdateRecord()
{
    // No Induk is not in the SET list. The WHERE clause uses SelectedNoInduk from the shown row,
    // and the saved Foto is whatever photo_ holds, even bytes that did not display.
    const auto update = [this] {
        DataSet &q = DM->Aupdate;
        q.Clear();
        q.Add(QStringLiteral("UPDATE tblsiswa SET NISN=:NISN,Nama=:Nama,JenisKelamin=:JenisKelamin,"
                             "TempatLahir=:TempatLahir,TanggalLahir=:TanggalLahir,Agama=:Agama,"));
        q.Add(QStringLiteral("AlamatSiswa=:AlamatSiswa,TELP=:TELP,wali=:wali,Foto=:Foto"));
        q.Add(QStringLiteral("WHERE Noinduk=:Noinduk"));
        Admission::BindFields(q, EnteredStudent());
        q.ParamByName(QStringLiteral("Noinduk"), SelectedNoInduk);
        return q.ExecSQL();
    };
    // The row count from ExecSQL goes into Write and from there decides which of the two messages
    // FinishWrite shows.
    FinishWrite(Write(update, true), ChangedText, NotSavedText);
}

// A student with a bill stays, placements and all: no row is removed, which the
// window tells as a refusal.
int TFrmSiswa::DeleteRecord()
{
    // Any result of DeleteStudent other than Deleted counts as zero rows, which the window treats
    // as the refusal text from the setup.
    return DeleteStudent(Desk::Of(*DM), SelectedNoInduk) == StudentDeletion::Deleted ? 1 : 0;
}

void TFrmSiswa::OpenShownStudentWithPhoto()
{
    // Replaces the list with the one shown placement, chosen by both No Induk and placement id,
    // with the Foto column the card report needs.
    DataSet &q = DM->ASiswa;
    q.Clear();
    q.Add(QStringLiteral("SELECT ") + ViewColumns::Qmutasi() + QStringLiteral(", Foto FROM Qmutasi"));
    q.Add(QStringLiteral("WHERE Noinduk=:n AND idmutasi=:m"));
    q.ParamByName(QStringLiteral("n"), SelectedNoInduk);
    q.ParamByName(QStringLiteral("m"), SelectedMutasiId);
    q.Open();
}

// The cards print what ASiswa holds: for the preview, the students to print with
// their photographs; afterwards the list again, on the student shown. A failed
// reading is told, so that neither a missing preview nor a list of the cards' rows
// passes for the answer.
void TFrmSiswa::ShowCards(const QString &report, const std::function<void()> &openStudents)
{
    // These are two separate guarded runs, so a failed reading or preview still leads to the list
    // being reloaded.
    RunGuarded([&] {
        openStudents();
        DMReport->ShowReport(report);
    });
    RunGuarded([this] {
        LoadStudents();
        // Brings the cursor back to the student who was shown before the cards replaced the rows.
        DM->ASiswa.Locate(QStringLiteral("idmutasi"), SelectedMutasiId);
    });
}

void TFrmSiswa::BtnCetakClick()
{
    // The whole-class card needs no student shown; it prints the current list with photographs,
    // under the same class, year and search text.
    if (RBSemua->isChecked()) {
        ShowCards(QStringLiteral("RSemuaKartu"),
                  [this] { OpenListed(ViewColumns::Qmutasi() + QStringLiteral(", Foto")); });
        return;
    }
    if (SelectedNoInduk.isEmpty()) {
        dialogs().Message(NothingShownText);
        return;
    }
    // RBPrint and RBsatu choose between two reports that use the same single-student reading.
    ShowCards(RBPrint->isChecked() ? QStringLiteral("RPrintKartu") : QStringLiteral("RSatuKartu"),
              [this] { OpenShownStudentWithPhoto(); });
}

// Keluar, the title bar and Escape all end here: no closing while adding or editing.
void TFrmSiswa::reject()
{
    // Any mode other than View keeps the window open until Simpan or Batal ends the edit.
    if (CurrentMode() != EditMode::View) {
        dialogs().Message(CloseGuardText);
        return;
    }
    TFrmMasterData::reject();
}
