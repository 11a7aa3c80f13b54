/*
 * Edits the school's classes in the shared master-data window. The setup binds the list to
 * DM->AKelas, and the constructor adds the grade, class and note fields. The base window calls
 * LoadClasses on each reset and search, and ShowSelectedClass when a row is shown, which also sets
 * SelectedId. Simpan leads to InsertClass or UpdateClass, which check the grade, run their
 * statement through Write and hand the outcome to FinishWrite; Hapus leads to DeleteRecord.
 */
#include "UKelas.h"

#include "Dialogs.h"
#include "GridBinding.h"

#include "UDM.h"
#include "U_ApEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Only the values that differ from Setup's defaults are set; with NoticeEmptyList, Ubah on an
// empty list announces it and still enters edit mode.
TFrmMasterData::Setup KelasSetup()
{
    TFrmMasterData::Setup setup;
    setup.objectName = QStringLiteral("FrmKelas");
    setup.title = QStringLiteral("Data Kelas");
    setup.subtitle = QStringLiteral("Menu ini digunakan untuk memasukan data Kelas yang ada di sekolah");
    setup.listCaption = QStringLiteral("Data Kelas ");
    setup.infoCaption = QStringLiteral("Input Data Kelas");
    setup.list = &DM->AKelas;
    setup.columns = {
        {QString(), QStringLiteral("No"), 40},
        {QStringLiteral("tingkat"), QStringLiteral("Tingkat"), 60, ColumnKind::Number},
        {QStringLiteral("kelas"), QStringLiteral("Kelas"), 130},
        {QStringLiteral("keteranganKelas"), QStringLiteral("keterangan"), 0},
    };
    setup.listWidth = 420;
    setup.ubahRule = TFrmMasterData::UbahRule::NoticeEmptyList;
    return setup;
}

QLabel *HelpLine(const QString &text)
{
    // The label has no parent here; the entry grid it is added to takes it over.
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    return label;
}

// Shown both for a refused insert and for an update that changes no row.
const QString RefusedText = QStringLiteral("Data Kelas Sudah Ada");

}  // namespace

TFrmKelas::TFrmKelas(QWidget *parent)
    : TFrmMasterData(KelasSetup(), parent), ETingkat(new TApEdit), EKelas(new QLineEdit), EKeterangan(new QLineEdit)
{
    ETingkat->setObjectName(QStringLiteral("ETingkat"));
    ETingkat->SetEditType(TApEdit::tyNumeric);
    ETingkat->SetAllowNuls(false);
    ETingkat->SetTabIfEnter(false);
    ETingkat->SetAlignment(TApEdit::taLeftJustify);
    EKelas->setObjectName(QStringLiteral("EKelas"));
    EKelas->setMaxLength(25);
    EKeterangan->setObjectName(QStringLiteral("EKeterangan"));
    EKeterangan->setMaxLength(50);

    // Tingkat is the first required field, so the base window tests its text to decide whether a
    // row is shown; the order of these calls is also the tab order set on first show.
    AddField(QStringLiteral("Tingkat"), ETingkat, true);
    AddField(QStringLiteral("Kelas"), EKelas, true);
    AddField(QStringLiteral("Keterangan"), EKeterangan, false);
    AddEntryWidget(HelpLine(QStringLiteral("Isi TINGKAT dengan ANGKA, misal nya KELAS VII atau X dengan 7 atau 10")));
    AddEntryWidget(HelpLine(QStringLiteral("KELAS VIII atau XI dengan 8 atau 11, Kelas IX atau XII dengan 9 atau 12")));
    gbinfo->setFixedWidth(330);
    EnterMovesFocus({ETingkat, EKelas, EKeterangan});
}

void TFrmKelas::LoadClasses()
{
    // SearchPattern wraps the search text in %, so typing A lists every class whose name contains
    // A, and an empty search lists every row with a class name; rows come by grade, then name.
    ReadListInto(DM->AKelas, [this](DataSet &q) {
        q.Clear();
        q.Add(QStringLiteral("SELECT * FROM tblkelas"));
        q.Add(QStringLiteral("WHERE kelas like :k"));
        q.Add(QStringLiteral("ORDER BY tingkat,kelas"));
        q.ParamByName(QStringLiteral("k"), SearchPattern());
    });
    ShowCount();
}

void TFrmKelas::ShowSelectedClass()
{
    // Reads the current row of the list; the base click only calls this when the list has rows,
    // and SelectedId keys the later update and delete.
    const DataSet &q = DM->AKelas;
    ETingkat->setText(q.FieldByName(QStringLiteral("tingkat")).AsString());
    EKelas->setText(q.FieldByName(QStringLiteral("kelas")).AsString());
    EKeterangan->setText(q.FieldByName(QStringLiteral("keteranganKelas")).AsString());
    SelectedId = q.FieldByName(QStringLiteral("idKelas")).AsString();
}

// The grade column holds whole numbers; a typed grade that is none (the edit lets
// separators through) is refused like any other value the database turns down.
QVariant TFrmKelas::Grade() const
{
    // For example '10' gives 10, while '7.5' fails the conversion and gives an invalid QVariant.
    bool whole = false;
    const int grade = ETingkat->text().toInt(&whole);
    return whole ? QVariant(grade) : QVariant();
}

QString TFrmKelas::RowName() const
{
    return EKelas->text().trimmed();
}

// A grade that is no whole number is told as such, and what was typed stays.
bool TFrmKelas::GradeIsWhole() const
{
    // Runs after the base window's required-field check, so the text here is never blank.
    if (Grade().isValid())
        return true;
    dialogs().Message(QStringLiteral("Tingkat harus diisi dengan angka bulat, misalnya 7."));
    ETingkat->setFocus();
    return false;
}

void TFrmKelas::InsertClass()
{
    if (!GradeIsWhole())
        return;
    // The grade is read again and captured by value, so the statement binds the same number that
    // was checked.
    const QVariant grade = Grade();
    const auto insert = [this, grade] {
        DataSet &q = DM->Ainsert;
        q.Clear();
        q.Add(QStringLiteral("INSERT INTO tblkelas"));
        q.Add(QStringLiteral("(idKelas,tingkat,kelas,keteranganKelas)"));
        q.Add(QStringLiteral("VALUES (:idKelas,:tingkat,:kelas,:keteranganKelas)"));
        q.ParamByName(QStringLiteral("tingkat"), grade);
        q.ParamByName(QStringLiteral("kelas"), EKelas->text().trimmed());
        q.ParamByName(QStringLiteral("keteranganKelas"), EKeterangan->text());
        // idKelas is not bound here; it is left to ExecInsertWithNewKey, with the table and key
        // column named.
        return ExecInsertWithNewKey(q, QStringLiteral("idKelas"), QStringLiteral("tblkelas"),
                                    QStringLiteral("idKelas"));
    };
    // The insert is not asked to change a row; no success message is shown, and after the reset
    // the focus goes to Tambah.
    FinishWrite(Write(insert), QString(), RefusedText, true);
}

void TFrmKelas::UpdateClass()
{
    if (!GradeIsWhole())
        return;
    const QVariant grade = Grade();
    const auto update = [this, grade] {
        DataSet &q = DM->Aupdate;
        q.Clear();
        q.Add(QStringLiteral("UPDATE tblkelas "));
        q.Add(QStringLiteral("SET tingkat=:tingkat,"));
        q.Add(QStringLiteral("kelas=:kelas,"));
        q.Add(QStringLiteral("keteranganKelas=:keteranganKelas"));
        q.Add(QStringLiteral("WHERE idkelas=:idkelas"));
        q.ParamByName(QStringLiteral("tingkat"), grade);
        q.ParamByName(QStringLiteral("kelas"), EKelas->text().trimmed());
        q.ParamByName(QStringLiteral("keteranganKelas"), EKeterangan->text());
        q.ParamByName(QStringLiteral("idkelas"), SelectedId);
        return q.ExecSQL();
    };
    // An update that changes no row, such as when the class was deleted meanwhile, is Refused and
    // reported with RefusedText; the focus is not moved.
    FinishWrite(Write(update, true), QString(), RefusedText);
}

int TFrmKelas::DeleteRecord()
{
    DataSet &q = DM->Adelete;
    q.Clear();
    q.Add(QStringLiteral("DELETE FROM tblkelas"));
    q.Add(QStringLiteral("WHERE idkelas=:idkelas"));
    q.ParamByName(QStringLiteral("idkelas"), SelectedId);
    // The affected-row count goes back to the base Hapus, whose Write treats zero as Refused.
    return q.ExecSQL();
}
