/*
 * A dialog that records one student of a class as having left the school. On first show it reads
 * the active year, fills the class list, looks up the chosen class's id and loads that class's
 * active students into the grid backed by DM->ASiswa. Clicking a row copies the current record
 * into the read-only detail fields and reads the photo separately. Tambah switches the edit mode
 * to Add only once a student is shown. Simpan checks the remark and open bills, asks for
 * confirmation and hands a LeavingOrder to LeaveSchool. ClassId and ActiveYearId go into that
 * order, so LoadActiveYear and ReadClassId must have run before any save.
 */
#include "USiswaNonAktif.h"

#include "ActiveYear.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "Leaving.h"
#include "Log.h"
#include "UDM.h"
#include "ViewColumns.h"
#include "Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Messages shown to the user; GoneMeanwhileText answers the NoLongerActive result of a leaving,
// and UnpaidText is used both before confirming and when the leaving itself reports an open bill.
const QString NothingChosenText = QStringLiteral("Belum ada data yang dipilih !");
const QString NoRemarkText = QStringLiteral("Data Keterangan Mutasi Kosong");
const QString UnpaidText = QStringLiteral("Siswa Masih Memiliki Tunggakan");
const QString DoneText = QStringLiteral("Mutasi Berhasil");
const QString NoStudentsText = QStringLiteral("Data Siswa Tidak ada");
const QString GoneMeanwhileText =
    QStringLiteral("Siswa ini sudah tidak aktif lagi di kelas ini (mungkin baru saja diproses di komputer lain). "
                   "Daftar siswa dimuat ulang.");

// A named group box; with the default empty title the box shows no caption.
QGroupBox *Box(const QString &name, const QString &title = QString())
{
    return Named(new QGroupBox(title), name);
}

}  // namespace

// Builds every widget in the initializer list, then lays them out with the student list on the
// left, and class, reason, details, year and remark on the right, buttons below. The year, classes
// and students are loaded in showEvent.
TFrmMutasiIndividu::TFrmMutasiIndividu(QWidget *parent)
    : QDialog(parent), GroupBox2(Box(QStringLiteral("GroupBox2"), QStringLiteral("Data Siswa"))),
      eSearch(Named(new QLineEdit, QStringLiteral("eSearch"))), grData(Named(new QTableView, QStringLiteral("grData"))),
      lbjml(Named(new QLabel, QStringLiteral("lbjml"))), GroupBox3(Box(QStringLiteral("GroupBox3"))),
      Cbkelas(Named(new QComboBox, QStringLiteral("Cbkelas"))),
      CBJenis(Named(new QComboBox, QStringLiteral("CBJenis"))),
      Gbinfo(Box(QStringLiteral("Gbinfo"), QStringLiteral("Data Siswa"))),
      ENoinduk(ReadOnlyEdit(QStringLiteral("ENoinduk"))), Enisn(ReadOnlyEdit(QStringLiteral("Enisn"))),
      Enama(ReadOnlyEdit(QStringLiteral("Enama"))),
      CBJenisKelamin(Named(new QComboBox, QStringLiteral("CBJenisKelamin"))),
      Etempat(ReadOnlyEdit(QStringLiteral("Etempat"))), Dtptgl(Named(new QDateEdit, QStringLiteral("Dtptgl"))),
      Foto(Named(new QLabel, QStringLiteral("Foto"))), GroupBox1(Box(QStringLiteral("GroupBox1"))),
      etahunajaran(ReadOnlyEdit(QStringLiteral("etahunajaran"))), Esemester(ReadOnlyEdit(QStringLiteral("Esemester"))),
      GroupBox4(Box(QStringLiteral("GroupBox4"), QStringLiteral("Keterangan Mutasi"))),
      Etambahan(Named(new QPlainTextEdit, QStringLiteral("Etambahan"))),
      Btntambah(MakeButton(QStringLiteral("Btntambah"), QStringLiteral("Tambah"), 90)),
      BtnSimpan(MakeButton(QStringLiteral("BtnSimpan"), QStringLiteral("Simpan"), 90)),
      BtnBatal(MakeButton(QStringLiteral("BtnBatal"), QStringLiteral("Batal"), 90)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 90)), mode_(this)
{
    setObjectName(QStringLiteral("FrmMutasiIndividu"));
    setWindowTitle(QStringLiteral("Siswa Non Aktif "));
    // The leaving order stores CBJenis->currentText(), so these captions are the reason values
    // written.
    CBJenis->addItems(
        {QStringLiteral("Pindah Sekolah"), QStringLiteral("Dikeluarkan"), QStringLiteral("Mengundurkan Diri")});
    // ShowStudent picks the gender with findText on the stored JenisKelamin, so these captions
    // must match the stored text exactly; a value not in the list gives index -1 and leaves the
    // combo blank.
    CBJenisKelamin->addItems({QStringLiteral("Perempuan"), QStringLiteral("Laki-Laki")});
    Dtptgl->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtptgl->setCalendarPopup(true);
    Foto->setScaledContents(true);
    Foto->setFixedSize(110, 140);
    Foto->setFrameShape(QFrame::Box);
    Etambahan->setTabChangesFocus(true);

    // The grid shows DM->ASiswa, the same query that LoadStudents refills and that ShowStudent
    // reads its current record from.
    BindGrid(grData, &DM->ASiswa,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("Noinduk"), QStringLiteral("No Induk"), 100},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 190},
              {QStringLiteral("NISN"), QStringLiteral("NISN"), 0}});
    // Rows cannot be edited and are selected whole, so a click only moves to the record whose
    // details are then shown.
    grData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grData->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *search = new QFormLayout;
    search->addRow(QStringLiteral("Masukan Nama Siswa "), eSearch);
    auto *list = new QVBoxLayout(GroupBox2);
    list->addLayout(search);
    list->addWidget(grData, 1);
    list->addWidget(lbjml);

    auto *choice = new QFormLayout(GroupBox3);
    choice->addRow(QStringLiteral("Kelas"), Cbkelas);
    choice->addRow(QStringLiteral("Alasan Non Aktif"), CBJenis);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("No Induk"), ENoinduk);
    fields->addRow(QStringLiteral("NISN"), Enisn);
    fields->addRow(QStringLiteral("Nama"), Enama);
    fields->addRow(QStringLiteral("Jenis Kelamin"), CBJenisKelamin);
    fields->addRow(QStringLiteral("Tempat Lahir"), Etempat);
    fields->addRow(QStringLiteral("Tanggal Lahir"), Dtptgl);
    auto *info = new QHBoxLayout(Gbinfo);
    info->addLayout(fields, 1);
    info->addWidget(Foto, 0, Qt::AlignTop);
    // Nowhere in this dialog is the detail box enabled again: its fields only display the picked
    // student.
    Gbinfo->setEnabled(false);

    auto *year = new QFormLayout(GroupBox1);
    year->addRow(QStringLiteral("Tahun Ajaran"), etahunajaran);
    year->addRow(QStringLiteral("Semester"), Esemester);
    auto *remark = new QVBoxLayout(GroupBox4);
    remark->addWidget(Etambahan);

    auto *side = new QVBoxLayout;
    side->addWidget(GroupBox3);
    side->addWidget(Gbinfo);
    side->addWidget(GroupBox1);
    side->addWidget(GroupBox4, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(GroupBox2, 1);
    body->addLayout(side, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {Btntambah, BtnSimpan, BtnBatal, BtnKeluar})
        buttons->addWidget(button);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(body, 1);
    content->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Siswa Non Aktif "),
                                      QStringLiteral("Menu ini digunakan untuk memasukkan siswa yang Non Aktif ")));
    layout->addLayout(content, 1);
    resize(980, 600);

    // While a student's leaving is being entered, the student in hand stays the one shown.
    mode_.SetEntryControls({BtnSimpan, BtnBatal, Etambahan});
    // Simpan, Batal and the remark form the entry group, while Tambah, search, grid and class list
    // form the viewing group. Set(View) fixes the starting state before the first show.
    mode_.SetViewControls({Btntambah, eSearch, grData, Cbkelas});
    mode_.Set(EditMode::View);

    connect(eSearch, &QLineEdit::textChanged, this, &TFrmMutasiIndividu::SearchChanged);
    // ClassChanged runs on every text change of the class combo; FillClasses blocks these signals
    // while the combo is filled.
    connect(Cbkelas, &QComboBox::currentTextChanged, this, &TFrmMutasiIndividu::ClassChanged);
    // A click on an empty list does nothing: IsEmpty keeps ShowStudent from reading fields when
    // there is no record.
    connect(grData, &QTableView::clicked, this, [this] {
        RunGuarded([this] {
            if (!DM->ASiswa.IsEmpty())
                ShowStudent();
        });
    });
    connect(Btntambah, &QPushButton::clicked, this, &TFrmMutasiIndividu::BtntambahClick);
    // Simpan and Batal are wrapped with Guarded here; the search and grid handlers wrap their work
    // with RunGuarded inside.
    connect(BtnSimpan, &QPushButton::clicked, this, Guarded(this, &TFrmMutasiIndividu::BtnSimpanClick));
    connect(BtnBatal, &QPushButton::clicked, this, Guarded(this, &TFrmMutasiIndividu::ResetForm));
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the first show loads data; a later show keeps what the dialog holds. The order matters:
// ReadClassId needs the combo filled by FillClasses, and ResetForm loads the students of that
// class. An exception from any step, such as the one for no active year, is logged and answered
// with NoStudentsText, and the remaining steps are skipped.
void TFrmMutasiIndividu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    try {
        LoadActiveYear();
        FillClasses();
        ReadClassId();
        CBJenis->setCurrentIndex(0);
        ResetForm();
    } catch (const std::exception &error) {
        Log::Caught(error);
        dialogs().Message(NoStudentsText);
    }
}

// Throws when no valid active year exists, which showEvent catches. ActiveYearId is kept for the
// leaving order.
void TFrmMutasiIndividu::LoadActiveYear()
{
    const ActiveYearLookup::Year year = DM->ActiveYear.Read();
    if (!year.IsValid())
        throw std::runtime_error("Tidak ada tahun ajaran yang aktif.");
    etahunajaran->setText(year.tahunAjaran);
    Esemester->setText(year.semester);
    ActiveYearId = year.id;
}

void TFrmMutasiIndividu::FillClasses()
{
    // With signals blocked, filling does not call ClassChanged once per added item; showEvent
    // calls ReadClassId and ResetForm itself afterwards.
    const QSignalBlocker quiet(Cbkelas);
    FillClassCombo(Cbkelas, DM->AKelas);
}

// Reuses DM->AKelas and replaces the statement FillClassCombo opened on it, so it runs after
// FillClasses.
void TFrmMutasiIndividu::ReadClassId()
{
    DataSet &q = DM->AKelas;
    q.Clear();
    q.Add(QStringLiteral("SELECT idkelas FROM tblkelas"));
    q.Add(QStringLiteral("WHERE kelas=:k"));
    q.ParamByName(QStringLiteral("k"), Cbkelas->currentText());
    q.Open();
    // ClassId is kept as text and goes unchanged into the leaving order.
    ClassId = q.FieldByName(QStringLiteral("idkelas")).AsString();
}

// The students of the class whose active placement lies in the active year, either semester.
void TFrmMutasiIndividu::LoadStudents()
{
    DataSet &q = DM->ASiswa;
    q.Clear();
    // The columns come from ViewColumns::Qmutasi; ShowStudent relies on them including Noinduk,
    // NISN, Nama, JenisKelamin, TanggalLahir and TempatLahir.
    q.Add(QStringLiteral("SELECT ") + ViewColumns::Qmutasi() + QStringLiteral(" FROM Qmutasi"));
    // flagaktif=true leaves out students whose placements were made inactive, so a student who has
    // left is gone after the reload.
    q.Add(QStringLiteral("WHERE nama like :k AND kelas=:s AND flagaktif=true"));
    q.Add(QStringLiteral("AND ") + ActiveYearLookup::PlacementCondition(QStringLiteral("idtahunajaran")));
    q.Add(QStringLiteral("ORDER BY nama"));
    // The search text is wrapped in % on both sides, so "ani" becomes "%ani%" and matches anywhere
    // in the name; an empty search becomes "%%" and lists the whole class.
    q.ParamByName(QStringLiteral("k"), QStringLiteral("%") + eSearch->text() + QStringLiteral("%"));
    q.ParamByName(QStringLiteral("s"), Cbkelas->currentText());
    q.Open();
    lbjml->setText(QStringLiteral("Jumlah Data : %1").arg(q.RecordCount()));
}

// Copies the current record of DM->ASiswa into the detail fields; callers check that the set is
// not empty first. The photo is read first, by the same Noinduk.
void TFrmMutasiIndividu::ShowStudent()
{
    const DataSet &q = DM->ASiswa;
    const QString noInduk = q.FieldByName(QStringLiteral("Noinduk")).AsString();
    ShowPhoto(noInduk);
    ENoinduk->setText(noInduk);
    Enisn->setText(q.FieldByName(QStringLiteral("NISN")).AsString());
    Enama->setText(q.FieldByName(QStringLiteral("Nama")).AsString());
    CBJenisKelamin->setCurrentIndex(CBJenisKelamin->findText(q.FieldByName(QStringLiteral("JenisKelamin")).AsString()));
    Dtptgl->setDate(q.FieldByName(QStringLiteral("TanggalLahir")).AsDate());
    Etempat->setText(q.FieldByName(QStringLiteral("TempatLahir")).AsString());
}

// The list carries no photographs: the one shown is read by itself.
void TFrmMutasiIndividu::ShowPhoto(const QString &noInduk)
{
    // Uses the shared DM->Aselect and closes it once the photo is read.
    DataSet &q = DM->Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT Foto FROM tblsiswa WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.Open();
    QPixmap photo;
    // With no matching row, or data that is not a readable JPEG, photo stays null, which clears
    // the label instead of keeping the previous student's picture.
    if (!q.IsEmpty())
        photo.loadFromData(q.FieldByName(QStringLiteral("Foto")).AsBytes(), "JPEG");
    q.Close();
    Foto->setPixmap(photo);
}

// Returns to View mode, reloads the list with the current search and class, and clears the text
// fields, so Tambah refuses until another row is clicked. Batal, a finished or stale leaving, and
// the first show all come through here.
void TFrmMutasiIndividu::ResetForm()
{
    mode_.Set(EditMode::View);
    LoadStudents();
    for (QLineEdit *edit : {ENoinduk, Enisn, Enama, Etempat})
        edit->clear();
    Etambahan->clear();
}

void TFrmMutasiIndividu::BtntambahClick()
{
    // An empty No Induk means no student was picked since the last reset or class change.
    if (ENoinduk->text().isEmpty()) {
        dialogs().Message(NothingChosenText);
        return;
    }
    mode_.Set(EditMode::Add);
    Etambahan->clear();
    Etambahan->setFocus();
}

// Every keystroke reloads the list, and the details follow whatever record the reloaded set stands
// on, so they can change while typing.
void TFrmMutasiIndividu::SearchChanged()
{
    RunGuarded([this] {
        LoadStudents();
        if (!DM->ASiswa.IsEmpty())
            ShowStudent();
    });
}

// The student shown belonged to the class left behind: he is no longer the one a leaving would name.
void TFrmMutasiIndividu::ClassChanged()
{
    // The fields are cleared first so Tambah cannot pick up a student of the old class.
    // ReadClassId follows the reload so that ClassId matches the new class before any leaving is
    // saved.
    RunGuarded([this] {
        for (QLineEdit *edit : {ENoinduk, Enisn, Enama, Etempat})
            edit->clear();
        LoadStudents();
        ReadClassId();
    });
}

// Builds the confirmation text from what is on screen: No Induk, name and chosen reason, then the
// warning that the step cannot be changed or undone.
QString TFrmMutasiIndividu::LeaveQuestion() const
{
    return QStringLiteral("No Induk : %1\nNama : %2\nAlasan : %3\n\n")
               .arg(ENoinduk->text(), Enama->text(), CBJenis->currentText())
           + QStringLiteral("Apakah pilihan Mutasi SUDAH BENAR ?") + QStringLiteral(" \n ")
           + QStringLiteral("proses mutasi TIDAK bisa diubah/dibatalkan");
}

void TFrmMutasiIndividu::BtnSimpanClick()
{
    // Both a student and a remark are required; whitespace alone counts as empty, and one message
    // answers both cases.
    if (ENoinduk->text().trimmed().isEmpty() || Etambahan->toPlainText().trimmed().isEmpty()) {
        dialogs().Message(NoRemarkText);
        return;
    }
    // The open-bill check comes before the confirmation, so the user is not asked to confirm a
    // leaving that would be refused; LeaveSchool still answers OpenBill on its own.
    if (HasOpenBill(Desk::Of(*DM), ENoinduk->text())) {
        dialogs().Message(UnpaidText);
        return;
    }
    // Declining the confirmation keeps the form in Add mode with the remark intact.
    if (!dialogs().Confirm(LeaveQuestion()))
        return;
    LeaveSchool();
}

void TFrmMutasiIndividu::LeaveSchool()
{
    // The remark is stored trimmed; student, class and year are the values read earlier into the
    // fields and members.
    const LeavingOrder order{ENoinduk->text(), ClassId, ActiveYearId, CBJenis->currentText(),
                             Etambahan->toPlainText().trimmed()};
    // The :: prefix calls the free function LeaveSchool, not this member of the same name.
    switch (::LeaveSchool(Desk::Of(*DM), order).result) {
    case Leaving::Result::Left:
        dialogs().Message(DoneText);
        ResetForm();
        break;
    // The student was no longer active in this class when the leaving was written; the reload
    // drops him from the list.
    case Leaving::Result::NoLongerActive:
        dialogs().Message(GoneMeanwhileText);
        ResetForm();
        break;
    // No ResetForm here: the form stays in Add mode with the remark kept, so the user can cancel
    // or try again.
    case Leaving::Result::OpenBill:
        dialogs().Message(UnpaidText);
        break;
    }
}
