/*
 * Edits the single school identity record in tblIdentitas: fourteen text fields and two logo
 * images. A table of field descriptors drives the whole round trip. It builds the edits, lays them
 * out, reads columns into them and binds them back as statement parameters, so one entry there
 * reaches screen, load and save. Each real opening reloads the record and enters view mode; Ubah
 * opens editing, and Batal reloads. Simpan checks the first five fields, writes by
 * update-then-insert in one transaction and reloads. The logos travel as JPEG bytes held next to
 * their picture boxes.
 */
#include "identitas.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "KeyNavigation.h"
#include "Pictures.h"
#include "Widgets.h"
#include "UDM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fourteen fields in screen order; the first five are required.
struct IdentityField
{
    const char *label;
    const char *name;
    const char *column;
    int maxLength;
    // Pointer to the dialog member that holds this field's edit, so loops over Fields can create,
    // place, read and fill the named members without naming each one.
    QLineEdit *TFrmIdentitas::*edit;
};

// The order here is the grid row order and the Edits() order, and the column names double as
// parameter names in both SQL builders, so a field added here reaches layout, load and save
// through its entry and its matching member.
const IdentityField Fields[] = {
    {"Nama Sekolah", "Enamasekolah", "namasekolah", 100, &TFrmIdentitas::Enamasekolah},
    {"Nama Kepala Sekolah", "Ekapalasekolah", "kepSek", 100, &TFrmIdentitas::Ekapalasekolah},
    {"NIP Kepala Sekolah", "Enipkepsek", "NIPkepSek", 50, &TFrmIdentitas::Enipkepsek},
    {"Bag Keuangan", "EnamaTU", "namaTu", 100, &TFrmIdentitas::EnamaTU},
    {"NIP Keuangan", "EnipTU", "NIPTu", 50, &TFrmIdentitas::EnipTU},
    {"Keterangan Bagian", "Enrs", "Noregistrasisekolah", 50, &TFrmIdentitas::Enrs},
    {"Telpon", "Etelpon", "notelp", 50, &TFrmIdentitas::Etelpon},
    {"Alamat", "Ealamat", "alamat", 200, &TFrmIdentitas::Ealamat},
    {"Kecamatan", "Ekecamatan", "kecamatan", 100, &TFrmIdentitas::Ekecamatan},
    {"Kota", "Ekota", "kota", 100, &TFrmIdentitas::Ekota},
    {"Email Sekolah", "Eemail", "email", 100, &TFrmIdentitas::Eemail},
    {"Website Sekolah", "Ewebsite", "website", 100, &TFrmIdentitas::Ewebsite},
    {"Kode Pos", "Ekodepos", "kodepos", 10, &TFrmIdentitas::Ekodepos},
    {"Catatan", "Efax", "fax", 50, &TFrmIdentitas::Efax},
};
// The first RequiredCount entries get a red marker in BuildLayout and are the ones Simpan refuses
// to leave blank; reordering Fields changes which fields are required.
constexpr int RequiredCount = 5;

const QSize LogoSize(150, 150);

// Column names in Fields order followed by the two logo columns, each prefixed: an empty prefix
// gives "namasekolah,kepSek,...,logo1,logo2" for the INSERT column list and ":" gives
// ":namasekolah,:kepSek,...,:logo1,:logo2" for its VALUES list, so the two lists line up position
// by position.
QString ColumnList(const QString &prefix)
{
    QStringList columns;
    for (const IdentityField &field : Fields)
        columns.append(prefix + QLatin1String(field.column));
    columns << prefix + QStringLiteral("logo1") << prefix + QStringLiteral("logo2");
    return columns.join(QLatin1Char(','));
}

// Builds "namasekolah=:namasekolah,kepSek=:kepSek,...,logo1=:logo1,logo2=:logo2"; parameter names
// equal column names, which lets one bind step serve both the UPDATE and the INSERT.
QString Assignments()
{
    QStringList assignments;
    for (const IdentityField &field : Fields)
        assignments.append(QLatin1String(field.column) + QStringLiteral("=:") + QLatin1String(field.column));
    assignments << QStringLiteral("logo1=:logo1") << QStringLiteral("logo2=:logo2");
    return assignments.join(QLatin1Char(','));
}

}  // namespace

// The fixed widgets are built in the initializer list; left_ and right_ pair each picture box with
// empty logo bytes until a load or a choice fills them.
TFrmIdentitas::TFrmIdentitas(QWidget *parent)
    : QDialog(parent), GBinfo(new QGroupBox(QStringLiteral(" Informasi Sekolah "))),
      GroupBox1(new QGroupBox(QStringLiteral("Logo Kiri"))), Image2(new PictureBox(QStringLiteral("Image2"), LogoSize)),
      BtnLogoKiri(MakeButton(QStringLiteral("BtnLogoKiri"), QStringLiteral("Cari Logo"), 84)),
      GBlogo2(new QGroupBox(QStringLiteral("Logo Kanan"))),
      logotambahan(new PictureBox(QStringLiteral("logotambahan"), LogoSize)),
      BtnLogoKanan(MakeButton(QStringLiteral("BtnLogoKanan"), QStringLiteral("Cari Logo"), 84)),
      BtnUbah(MakeButton(QStringLiteral("BtnUbah"), QStringLiteral("Ubah"), 84)),
      BtnSimpan(MakeButton(QStringLiteral("BtnSimpan"), QStringLiteral("Simpan"), 84)),
      BtnBatal(MakeButton(QStringLiteral("BtnBatal"), QStringLiteral("Batal"), 84)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84)), left_{Image2, {}},
      right_{logotambahan, {}}, mode_(this)
{
    setObjectName(QStringLiteral("FrmIdentitas"));
    setWindowTitle(QStringLiteral("Data Identitas Sekolah"));
    GBinfo->setObjectName(QStringLiteral("GBinfo"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GBlogo2->setObjectName(QStringLiteral("GBlogo2"));
    // The edits must exist before BuildLayout, which places them through the same member pointers;
    // each gets its column's maximum length.
    for (const IdentityField &field : Fields) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QLatin1String(field.name));
        edit->setMaxLength(field.maxLength);
        edit->setMinimumWidth(300);
        this->*field.edit = edit;
    }
    // BuildLayout fills markers_, so the entry-only list below can only be built after it.
    BuildLayout();
    mode_.SetEntryControls({GBinfo, GroupBox1, GBlogo2, BtnLogoKiri, BtnLogoKanan});
    mode_.SetViewControls({BtnUbah});
    mode_.SetViewOnlyControls({BtnUbah});
    QList<QWidget *> entryOnly{BtnSimpan, BtnBatal};
    for (QLabel *marker : markers_)
        entryOnly.append(marker);
    mode_.SetEntryOnlyControls(entryOnly);
    // Only the fields in rows two to six get MoveFocusOnEnter.
    for (QLineEdit *edit : {Ekapalasekolah, Enipkepsek, EnamaTU, EnipTU, Enrs})
        MoveFocusOnEnter(edit);

    connect(BtnUbah, &QPushButton::clicked, this, Guarded(this, &TFrmIdentitas::BtnUbahClick));
    connect(BtnSimpan, &QPushButton::clicked, this, Guarded(this, &TFrmIdentitas::BtnSimpanClick));
    connect(BtnBatal, &QPushButton::clicked, this, Guarded(this, &TFrmIdentitas::BtnBatalClick));
    connect(BtnLogoKiri, &QPushButton::clicked, this, Guarded(this, &TFrmIdentitas::BtnLogoKiriClick));
    connect(BtnLogoKanan, &QPushButton::clicked, this, Guarded(this, &TFrmIdentitas::BtnLogoKananClick));
    connect(BtnKeluar, &QPushButton::clicked, this, Guarded(this, &TFrmIdentitas::BtnKeluarClick));
}

void TFrmIdentitas::BuildLayout()
{
    // Column 0 holds the labels, column 1 the stretching edits and column 2 the required markers.
    auto *grid = new QGridLayout(GBinfo);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    for (int row = 0; row < int(std::size(Fields)); ++row) {
        grid->addWidget(new QLabel(QLatin1String(Fields[row].label)), row, 0);
        grid->addWidget(this->*Fields[row].edit, row, 1);
        if (row < RequiredCount) {
            auto *marker = new QLabel(QStringLiteral("*"));
            // Markers are named lblbt1 to lblbt5 after their one-based row.
            marker->setObjectName(QStringLiteral("lblbt%1").arg(row + 1));
            marker->setStyleSheet(QStringLiteral("color: #c00000;"));
            grid->addWidget(marker, row, 2);
            markers_.append(marker);
        }
    }
    // Keeps the marker column's width when the markers are hidden in view mode, so the edits do
    // not change width between modes.
    grid->setColumnMinimumWidth(2, 10);

    // Stacks a picture above its Cari Logo button, both centred, inside the given group box.
    const auto logoArea = [](QGroupBox *box, QLabel *picture, QPushButton *button) {
        auto *area = new QVBoxLayout(box);
        area->addWidget(picture, 0, Qt::AlignHCenter);
        area->addWidget(button, 0, Qt::AlignHCenter);
    };
    logoArea(GroupBox1, Image2, BtnLogoKiri);
    logoArea(GBlogo2, logotambahan, BtnLogoKanan);
    auto *logos = new QVBoxLayout;
    logos->addWidget(GroupBox1);
    logos->addWidget(GBlogo2);
    // The stretch keeps both logo boxes at the top when the info box is taller.
    logos->addStretch();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addWidget(GBinfo, 1);
    body->addLayout(logos);

    // Simpan sits where Ubah is and covers it in edit mode.
    auto *bar = new QGridLayout;
    bar->setContentsMargins(10, 0, 10, 0);
    bar->addWidget(BtnUbah, 0, 0);
    bar->addWidget(BtnSimpan, 0, 0);
    bar->addWidget(BtnBatal, 0, 1);
    // The stretch in column 2 pushes Keluar to the right edge, away from the Ubah/Simpan and Batal
    // buttons.
    bar->setColumnStretch(2, 1);
    bar->addWidget(BtnKeluar, 0, 3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(8);
    layout->addWidget(new HeaderPanel(QStringLiteral("Data Identitas Sekolah"),
                                      QStringLiteral("Menu ini digunakan untuk memasukkan data sekolah")));
    layout->addLayout(body, 1);
    layout->addLayout(bar);
}

// Edits in Fields order, so index i matches Fields[i].
QList<QLineEdit *> TFrmIdentitas::Edits() const
{
    QList<QLineEdit *> edits;
    for (const IdentityField &field : Fields)
        edits.append(this->*field.edit);
    return edits;
}

QList<QLineEdit *> TFrmIdentitas::RequiredEdits() const
{
    // In screen order, so Simpan's check stops at the topmost empty required field.
    return Edits().mid(0, RequiredCount);
}

// A window restored from the task bar keeps its edits; only a real opening reloads.
void TFrmIdentitas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Each real opening fixes the dialog at the size its layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());
    SetViewMode();
}

void TFrmIdentitas::SetViewMode()
{
    // Reloading comes before the switch, so view mode shows the stored record rather than what was
    // typed.
    RunGuarded([this] { LoadIdentity(); });
    mode_.Set(EditMode::View);
}

// Edit mode shows Simpan over Ubah, Batal and the required markers, and opens the
// fields and logo areas; view mode is the opposite.
void TFrmIdentitas::SetEditMode()
{
    mode_.Set(EditMode::Edit);
    // Focus goes to the school name, the first field and the first required one.
    Enamasekolah->setFocus();
}

void TFrmIdentitas::ClearIdentity()
{
    for (QLineEdit *edit : Edits())
        edit->clear();
    // Logos lose their bytes and not only their picture, since SaveIdentity binds the held bytes.
    ShowStoredLogo(left_, {});
    ShowStoredLogo(right_, {});
    shownName_.clear();
}

// Shows the first row by school name. Nothing stored shows empty fields, so Batal
// never leaves unsaved typing on screen; a failed read changes no field.
void TFrmIdentitas::LoadIdentity()
{
    DataSet &q = DM->ADOQIDENTITAS;
    // The statement is written into the shared ADOQIDENTITAS set; the fields are cleared only
    // after the read has returned.
    ReadListInto(q, [](DataSet &statement) {
        statement.Clear();
        statement.Add(QStringLiteral("select * from tblIdentitas"));
        statement.Add(QStringLiteral("order by namasekolah ASC"));
    });
    ClearIdentity();
    if (q.IsEmpty())
        return;
    ShowStoredLogo(left_, q.FieldByName(QStringLiteral("logo1")).AsBytes());
    ShowStoredLogo(right_, q.FieldByName(QStringLiteral("logo2")).AsBytes());
    for (const IdentityField &field : Fields)
        (this->*field.edit)->setText(q.FieldByName(QLatin1String(field.column)).AsString());
    // The name as loaded, not as later typed, is what SaveIdentity matches on, so renaming the
    // school updates the same row instead of adding one.
    shownName_ = Enamasekolah->text();
}

// Stored bytes that do not decode show no picture but are kept as they are, so a
// save of the texts does not throw a logo away.
void TFrmIdentitas::ShowStoredLogo(Logo &logo, const QByteArray &jpeg)
{
    logo.jpeg = jpeg;
    logo.image->ShowJpeg(jpeg);
}

void TFrmIdentitas::ChooseLogo(Logo &logo)
{
    // A cancelled choice gives no value and leaves the current logo and its bytes in place.
    if (const std::optional<QByteArray> jpeg = Pictures::ChooseFile(QStringLiteral("Cari Logo")))
        ShowStoredLogo(logo, *jpeg);
}

void TFrmIdentitas::SaveIdentity()
{
    // One bind for both statements: each column parameter gets its edit's text and the logo
    // parameters get the held bytes, whether chosen now or as loaded.
    const auto bind = [this](DataSet &q) {
        for (const IdentityField &field : Fields)
            q.ParamByName(QLatin1String(field.column), (this->*field.edit)->text());
        q.ParamByName(QStringLiteral("logo1"), left_.jpeg);
        q.ParamByName(QStringLiteral("logo2"), right_.jpeg);
    };
    // The update and a possible insert run in one transaction; Commit is the last step, so an
    // exception from either statement never reaches it.
    TransactionGuard transaction(DM->Koneksi());
    DataSet &update = DM->Aupdate;
    update.Clear();
    update.Add(QStringLiteral("UPDATE tblIdentitas SET ") + Assignments());
    // Matches the row by the name shown at load time; COALESCE turns a NULL stored name into an
    // empty string before the comparison.
    update.Add(QStringLiteral("WHERE COALESCE(namasekolah,'')=:shown"));
    bind(update);
    update.ParamByName(QStringLiteral("shown"), shownName_);
    // A result of 0, for example on a table with no identity row yet, falls through to inserting
    // the record with the same bound values.
    if (update.ExecSQL() == 0) {
        DataSet &insert = DM->Ainsert;
        insert.Clear();
        insert.Add(QStringLiteral("INSERT INTO tblIdentitas (") + ColumnList(QString()) + QStringLiteral(")"));
        insert.Add(QStringLiteral("VALUES (") + ColumnList(QStringLiteral(":")) + QStringLiteral(")"));
        bind(insert);
        insert.ExecSQL();
    }
    transaction.Commit();
}

void TFrmIdentitas::BtnUbahClick()
{
    SetEditMode();
}

void TFrmIdentitas::BtnSimpanClick()
{
    // Text is trimmed first, so a field of spaces counts as empty; the first empty one in screen
    // order gets the focus and nothing is saved.
    for (QLineEdit *edit : RequiredEdits()) {
        if (edit->text().trimmed().isEmpty()) {
            dialogs().Message(QStringLiteral("Silahkan Lengkapi Data !"));
            edit->setFocus();
            return;
        }
    }
    SaveIdentity();
    // Reloading after the save shows what the database now holds and returns to view mode before
    // the confirmation appears.
    SetViewMode();
    dialogs().Message(QStringLiteral("Data Sudah Disimpan!"));
}

void TFrmIdentitas::BtnBatalClick()
{
    // Reloads the record, dropping typed text and any logo chosen since the last save.
    SetViewMode();
}

void TFrmIdentitas::BtnLogoKiriClick()
{
    ChooseLogo(left_);
}

void TFrmIdentitas::BtnLogoKananClick()
{
    ChooseLogo(right_);
}

void TFrmIdentitas::BtnKeluarClick()
{
    close();
}
