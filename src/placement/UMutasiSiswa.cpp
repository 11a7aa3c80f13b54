/*
 * Moves the picked students of one source class into the active academic year's GANJIL semester,
 * as a promotion to a class one level up, a kept-back placement or a graduation. Opening the
 * window reads the active year, fills the source class combo, reads that class's level and offers
 * the classes one level higher as targets, then loads the picker's two lists. The shared DM data
 * sets carry state between steps: AKelas is left on the source class row and AKelasRight on the
 * target class row, and ClassIdFor reads idKelas from one of them. Proses confirms the outcome,
 * moves each picked student through a PlacementMove while the progress bar advances, and reloads
 * both lists when the run ends.
 */
#include "UMutasiSiswa.h"

#include "ActiveYear.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "TwoListPicker.h"
#include "UDM.h"
#include "Widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString NoTargetText = QStringLiteral("KELAS TUJUAN KOSONG");
const QString NoPicksText = QStringLiteral("Anda Belum Memilih siswa");
const QString SecondMoveText =
    QStringLiteral("Dalam Satu Tahun Ajaran Tidak Bisa Naik Kelas 2 Kali, Aktifkan Tahun Ajaran Selanjutnya !");
const QString MovedElsewhereText =
    QStringLiteral("Siswa ini sudah dipindahkan dari komputer lain, sehingga tidak diproses lagi.");
const QString NoActiveYearText = QStringLiteral(
    "Belum ada Tahun Ajaran yang aktif. Aktifkan Tahun Ajaran di menu Data Siswa > Tahun Ajaran, lalu ulangi.");
const QString NoFirstSemesterText =
    QStringLiteral("Tahun Ajaran %1 belum memiliki semester GANJIL. Siswa selalu ditempatkan pada semester GANJIL;"
                   " tambahkan semester itu di menu Data Siswa > Tahun Ajaran, lalu ulangi.");

// For each outcome: the confirmation question, the message shown after the run, and whether an
// empty pick list is reported; a graduation with nothing picked returns without a word.
struct Outcome
{
    QString question;
    QString doneText;
    bool tellsEmptyList;
};

// In the order of PlacementMove::Kind.
const Outcome Outcomes[] = {
    {QStringLiteral("Apakah Kelas Tujuan dan Tahun Ajaran Sudah Benar ?"), QStringLiteral("Proses Naik Kelas Selesai"),
     true},
    {QStringLiteral("Tahun Ajaran Sudah Benar ?"), QStringLiteral("Proses TIDAK Naik Berhasil"), true},
    {QStringLiteral("Apakah Tahun Ajaran Sudah Benar untuk PROSES ALUMNI ?"), QStringLiteral("Proses Alumni Berhasil"),
     false},
};

// One picked row, copied out of the picker's right list before anyone is moved, so the loop walks
// a fixed list whose size matches the count given to BeginRun.
struct PickedStudent
{
    QString idMutasi;
    QString noInduk;
    QString nama;
};

// Runs its action when the scope ends, also when an exception leaves it.
class AtScopeEnd
{
public:
    explicit AtScopeEnd(std::function<void()> action) : action_(std::move(action)) { }
    // An exception leaving the action would end the program, since destructors are noexcept by
    // default.
    ~AtScopeEnd() { action_(); }
    AtScopeEnd(const AtScopeEnd &) = delete;
    AtScopeEnd &operator=(const AtScopeEnd &) = delete;

private:
    std::function<void()> action_;
};

}  // namespace

// progress_ is built from pbProses; this works only because the header declares progress_ after
// pbProses, and members are initialised in declaration order.
TFrmMutasiSiswa::TFrmMutasiSiswa(QWidget *parent)
    : QDialog(parent), GroupBox3(Named(new QGroupBox(QStringLiteral("Pilihan Mutasi")), QStringLiteral("GroupBox3"))),
      etahunajaran(Named(new QLineEdit, QStringLiteral("etahunajaran"))),
      RBNaik(Named(new QRadioButton(QStringLiteral("Kenaikan Kelas")), QStringLiteral("RBNaik"))),
      RBAlumni(Named(new QRadioButton(QStringLiteral("Jadi ALUMNI")), QStringLiteral("RBAlumni"))),
      RBTidak(Named(new QRadioButton(QStringLiteral("TIDAK NAIK Kelas")), QStringLiteral("RBTidak"))),
      GroupBox5(Named(new QGroupBox(QStringLiteral("Pilihan Mutasi Siswa")), QStringLiteral("GroupBox5"))),
      Cbkelas(Named(new QComboBox, QStringLiteral("Cbkelas"))),
      CbKelasRight(Named(new QComboBox, QStringLiteral("CbKelasRight"))),
      Picker(new TwoListPicker(Desk::Of(*DM), {&DM->AselectLeft, &DM->ASelectRight, &DM->Aselect},
                               QStringLiteral("idmutasi, Noinduk, NISN, Nama, JenisKelamin"),
                               {{QString(), QStringLiteral("No"), 40},
                                {QStringLiteral("Nama"), QStringLiteral("Nama"), 170},
                                {QStringLiteral("JenisKelamin"), QStringLiteral("Jns Klmn"), 70},
                                {QStringLiteral("Noinduk"), QStringLiteral("No Induk"), 80},
                                {QStringLiteral("NISN"), QStringLiteral("NISN"), 0}})),
      pbProses(Named(new QProgressBar, QStringLiteral("pbProses"))),
      BtnProses(MakeButton(QStringLiteral("BtnProses"), QStringLiteral("Proses Mutasi"), 110)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84)), progress_(pbProses)
{
    setObjectName(QStringLiteral("FrmMutasiSiswa"));
    setWindowTitle(QStringLiteral("Mutasi Siswa"));
    etahunajaran->setReadOnly(true);
    etahunajaran->setMaximumWidth(200);
    RBNaik->setChecked(true);
    pbProses->hide();

    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(BuildOptions());
    content->addWidget(Picker, 1);
    content->addLayout(BuildCommands());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Mutasi Siswa"),
                                      QStringLiteral("Menu ini digunakan untuk mutasi siswa per kelas")));
    layout->addLayout(content, 1);
    resize(1120, 640);
    ConnectEvents();
}

QLayout *TFrmMutasiSiswa::BuildOptions()
{
    auto *year = new QFormLayout;
    year->addRow(QStringLiteral("Tahun Ajaran"), etahunajaran);
    auto *options = new QHBoxLayout;
    for (QRadioButton *option : {RBNaik, RBAlumni, RBTidak})
        options->addWidget(option);
    options->addStretch();
    auto *yearBox = new QVBoxLayout(GroupBox3);
    yearBox->addLayout(year);
    yearBox->addLayout(options);

    auto *classes = new QFormLayout(GroupBox5);
    classes->addRow(QStringLiteral("Kelas Asal"), Cbkelas);
    classes->addRow(QStringLiteral("Kelas Tujuan"), CbKelasRight);
    for (QComboBox *combo : {Cbkelas, CbKelasRight})
        combo->setMinimumWidth(180);

    auto *row = new QHBoxLayout;
    row->addWidget(GroupBox3, 1);
    row->addWidget(GroupBox5, 1);
    return row;
}

QLayout *TFrmMutasiSiswa::BuildCommands()
{
    auto *bar = new QHBoxLayout;
    bar->addWidget(pbProses, 1);
    bar->addStretch();
    bar->addWidget(BtnProses);
    bar->addWidget(BtnKeluar);
    return bar;
}

void TFrmMutasiSiswa::ConnectEvents()
{
    connect(Cbkelas, &QComboBox::currentIndexChanged, this, [this] { CbkelasChange(); });
    // The run locates the target class again before it moves anybody.
    connect(CbKelasRight, &QComboBox::currentIndexChanged, this,
            [this] { RunSwallowed([this] { LocateTargetClass(); }); });
    // The class combo's state only; the next pick sets it again.
    connect(Picker, &TwoListPicker::PicksChanged, this,
            [this] { RunSwallowed([this] { LockSourceClassWhilePicked(); }); });
    connect(BtnProses, &QPushButton::clicked, this, &TFrmMutasiSiswa::BtnProsesClick);
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

// A window restored from the task bar keeps what is on it; only a real opening reads it all.
void TFrmMutasiSiswa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFrmMutasiSiswa::FormShow()
{
    // The order matters: ReadSourceClassLevel needs the filled Cbkelas and sets SourceLevel and
    // AKelas for FillTargetClasses; picks are dropped before the lists load; LocateTargetClass
    // comes last because FillTargetClasses leaves AKelasRight holding the whole next level.
    RunGuarded([this] {
        LoadActiveYear();
        FillSourceClasses();
        ReadSourceClassLevel();
        Picker->UnpickEverything();
        FillTargetClasses();
        LoadUnselectedList();
        LoadSelectedList();
        LocateTargetClass();
    });
}

void TFrmMutasiSiswa::done(int result)
{
    // Close requests are ignored between BeginRun and EndRun, so the window cannot go away in the
    // middle of a run.
    if (running_)
        return;
    // Picks that fail to go now are undone the next time the window opens.
    RunSwallowed([this] { Picker->UnpickEverything(); });
    QDialog::done(result);
}

void TFrmMutasiSiswa::LoadActiveYear()
{
    // Cleared first, so an invalid year leaves it empty; ActiveYearReady then reports the missing
    // GANJIL row.
    FirstSemesterId.clear();
    const ActiveYearLookup::Year year = DM->ActiveYear.Read();
    etahunajaran->setText(year.tahunAjaran);
    if (!year.IsValid())
        return;
    DataSet &q = DM->APeriode;
    q.Clear();
    q.Add(QStringLiteral("SELECT idTahunAjaran FROM tbltahunajaran"));
    q.Add(QStringLiteral("WHERE TahunAjaran=:t AND semester=:s"));
    q.ParamByName(QStringLiteral("t"), year.tahunAjaran);
    q.ParamByName(QStringLiteral("s"), QStringLiteral("GANJIL"));
    q.Open();
    FirstSemesterId = q.FieldByName(QStringLiteral("idTahunAjaran")).AsString();
    q.Close();
}

void TFrmMutasiSiswa::FillSourceClasses()
{
    // Blocked so that filling does not fire CbkelasChange; FormShow runs the following steps
    // itself.
    const QSignalBlocker quiet(Cbkelas);
    FillClassCombo(Cbkelas, DM->AKelas);
}

void TFrmMutasiSiswa::ReadSourceClassLevel()
{
    // Points the picker at the active placements of the class shown in Cbkelas.
    Picker->SetPlacements(QStringLiteral("Kelas=:s AND flagaktif=:aktif"),
                          {{QStringLiteral("s"), Cbkelas->currentText()}, {QStringLiteral("aktif"), true}});
    DataSet &q = DM->AKelas;
    q.Clear();
    q.Add(QStringLiteral("SELECT * FROM tblkelas"));
    q.Add(QStringLiteral("WHERE kelas=:k"));
    q.ParamByName(QStringLiteral("k"), Cbkelas->currentText());
    q.Open();
    // AKelas stays open on the source class row: FillTargetClasses tests it for emptiness, and
    // ClassIdFor reads it for kept-back and graduation runs.
    SourceLevel = q.FieldByName(QStringLiteral("tingkat")).AsInteger();
}

// Without a source class there is no next level to offer. The classes are read
// before the combo is emptied, so that a failed reading leaves it as it was.
void TFrmMutasiSiswa::FillTargetClasses()
{
    // Blocked so that refilling does not locate a target on every insert; each caller calls
    // LocateTargetClass afterwards.
    const QSignalBlocker quiet(CbKelasRight);
    // AKelas is empty when Cbkelas's text matched no class, and then no targets are offered.
    if (DM->AKelas.IsEmpty()) {
        CbKelasRight->clear();
        return;
    }
    DataSet &q = DM->AKelasRight;
    q.Clear();
    q.Add(QStringLiteral("SELECT * FROM tblkelas"));
    q.Add(QStringLiteral("WHERE tingkat=:t"));
    q.Add(QStringLiteral("ORDER BY tingkat,kelas"));
    // A source class at level 7 offers every class at level 8, sorted by name.
    q.ParamByName(QStringLiteral("t"), SourceLevel + 1);
    q.Open();
    FillCombo(CbKelasRight, q, QStringLiteral("kelas"));
}

// Reopens AKelasRight on just the class named in the combo, so its current row holds the idKelas
// that ClassIdFor uses for a promotion.
void TFrmMutasiSiswa::LocateTargetClass()
{
    DataSet &q = DM->AKelasRight;
    q.Clear();
    q.Add(QStringLiteral("SELECT * FROM tblkelas"));
    q.Add(QStringLiteral("WHERE kelas=:k"));
    q.ParamByName(QStringLiteral("k"), CbKelasRight->currentText());
    q.Open();
}

void TFrmMutasiSiswa::LoadUnselectedList()
{
    Picker->LoadUnselectedList();
}

void TFrmMutasiSiswa::LoadSelectedList()
{
    Picker->LoadSelectedList();
}

void TFrmMutasiSiswa::CbkelasChange()
{
    RunGuarded([this] {
        ReadSourceClassLevel();
        FillTargetClasses();
        LocateTargetClass();
        LoadUnselectedList();
        LoadSelectedList();
    });
    // Runs even when the reload failed: with no next-level class, for example at the top level,
    // graduation becomes the default; otherwise promotion does.
    if (CbKelasRight->count() > 0)
        RBNaik->setChecked(true);
    else
        RBAlumni->setChecked(true);
}

// The source class stays while any of its students is picked, also one that a search text hides.
void TFrmMutasiSiswa::LockSourceClassWhilePicked()
{
    Cbkelas->setEnabled(Picker->PickedCount() == 0);
}

PlacementMove::Kind TFrmMutasiSiswa::ChosenKind() const
{
    // Graduation is checked first, then kept back; promotion is the fallback when neither is
    // checked.
    if (RBAlumni->isChecked())
        return PlacementMove::Kind::Graduation;
    if (RBTidak->isChecked())
        return PlacementMove::Kind::KeptBack;
    return PlacementMove::Kind::Promotion;
}

// Only a promotion needs the target class; the other outcomes keep the students' class.
void TFrmMutasiSiswa::BtnProsesClick()
{
    if (ChosenKind() == PlacementMove::Kind::Promotion && CbKelasRight->currentText().isEmpty()) {
        dialogs().Message(NoTargetText);
        return;
    }
    RunGuarded([this] { RunChosenOutcome(); });
    // The class combo's state only; the next pick sets it again.
    RunSwallowed([this] { LockSourceClassWhilePicked(); });
}

void TFrmMutasiSiswa::RunChosenOutcome()
{
    const PlacementMove::Kind kind = ChosenKind();
    // Outcomes is indexed by the kind's integer value, so its entries must stay in the enum's
    // order.
    const Outcome &outcome = Outcomes[static_cast<int>(kind)];
    // Promotion and kept-back report an empty pick list; graduation returns silently, as its
    // Outcomes entry says.
    if (Picker->Right().IsEmpty()) {
        if (outcome.tellsEmptyList)
            dialogs().Message(NoPicksText);
        return;
    }
    // The year check comes before the question, so the user is never asked to confirm a run that
    // cannot place anyone.
    if (!ActiveYearReady() || !dialogs().Confirm(outcome.question))
        return;
    // The target row is read again here so that ClassIdFor matches the combo's current text, even
    // if AKelasRight has been reopened since.
    LocateTargetClass();
    // The class id is the target class for a promotion and the source class otherwise; every
    // placement goes to the GANJIL row.
    PlacementMove move(Desk::Of(*DM), kind, ClassIdFor(kind), FirstSemesterId);
    MovePicked(move);
    // Shown after the loop, even when some students were reported; an exception from MovePicked
    // propagates and skips this message.
    dialogs().Message(outcome.doneText);
}

// The year is read again, since another desk may have changed it since the window opened.
bool TFrmMutasiSiswa::ActiveYearReady()
{
    LoadActiveYear();
    if (etahunajaran->text().isEmpty()) {
        dialogs().Message(NoActiveYearText);
        return false;
    }
    if (FirstSemesterId.isEmpty()) {
        dialogs().Message(NoFirstSemesterText.arg(etahunajaran->text()));
        return false;
    }
    return true;
}

QString TFrmMutasiSiswa::ClassIdFor(PlacementMove::Kind kind) const
{
    // Kept back and graduation use the source class row that ReadSourceClassLevel left in AKelas.
    const DataSet &classes = kind == PlacementMove::Kind::Promotion ? DM->AKelasRight : DM->AKelas;
    return classes.FieldByName(QStringLiteral("idKelas")).AsString();
}

// Each student is moved in a transaction of its own: a failure stops the run at
// that student, with those before it moved and the rest still picked.
void TFrmMutasiSiswa::MovePicked(PlacementMove &move)
{
    const DataSet &right = Picker->Right();
    QVector<PickedStudent> picked;
    picked.reserve(right.RecordCount());
    for (int row = 0; row < right.RecordCount(); ++row)
        picked.append({right.FieldAt(row, QStringLiteral("idmutasi")).AsString(),
                       right.FieldAt(row, QStringLiteral("Noinduk")).AsString(),
                       right.FieldAt(row, QStringLiteral("Nama")).AsString()});
    BeginRun(picked.size());
    // EndRun also runs when Move throws, so the commands come back, running_ is cleared and the
    // lists are reloaded.
    const AtScopeEnd end([this] { EndRun(); });
    for (int i = 0; i < picked.size(); ++i) {
        const PickedStudent &student = picked.at(i);
        // Appends the student's name and student number after a blank line to each message about
        // that student.
        const QString who = QStringLiteral("\n\n%1 (%2)").arg(student.nama, student.noInduk);
        // A second move in the year, or a move already made at another desk, is only reported, and
        // the loop goes on to the next student; only an exception stops the run.
        switch (move.Move(student.idMutasi, student.noInduk)) {
        case PlacementMove::Result::Moved:
            break;
        case PlacementMove::Result::SecondMoveInYear:
            dialogs().Message(SecondMoveText + who);
            break;
        case PlacementMove::Result::MovedElsewhere:
            dialogs().Message(MovedElsewhereText + who);
            break;
        }
        // Counts students handled, not students moved: after the third of five students the bar
        // stands at 3 of 5.
        StepRun(i + 1);
    }
}

// While a run goes on, the window shows its progress and takes no other command.
void TFrmMutasiSiswa::BeginRun(int students)
{
    // Set before anything else, so that done refuses to close for the whole run.
    running_ = true;
    EnableCommands(false);
    progress_.Begin(students);
}

void TFrmMutasiSiswa::StepRun(int done)
{
    progress_.Step(done);
}

void TFrmMutasiSiswa::EndRun()
{
    // Undoes BeginRun in reverse order; running_ is cleared before the lists are reloaded.
    progress_.End();
    EnableCommands(true);
    running_ = false;
    // Reloads both lists so that they show the placements just written; a failure here is handled
    // by RunGuarded and does not escape.
    RunGuarded([this] {
        LoadSelectedList();
        LoadUnselectedList();
    });
}

void TFrmMutasiSiswa::EnableCommands(bool enabled)
{
    // Disabling a group box also disables the radio buttons and combos inside it.
    for (QWidget *control : std::initializer_list<QWidget *>{GroupBox3, GroupBox5, Picker, BtnProses, BtnKeluar})
        control->setEnabled(enabled);
}
