#include "UImportSiswa.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "Log.h"
#include "NewStudent.h"
#include "UDM.h"
#include "Widgets.h"
#include "WorkbookReader.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

enum Column {
    Noinduk,
    Nama,
    Nisn,
    JenisKelamin,
    TempatLahir,
    TanggalLahir,
    Agama,
    AlamatSiswa,
    Telp,
    Wali,
    ColumnCount
};

struct ColumnInfo
{
    QString header;
    int length;  // 0: not a free text
    QString example;
};

// The columns of the template, by which a sheet's columns are found.
const std::array<ColumnInfo, ColumnCount> Columns = {{
    {QStringLiteral("Noinduk"), NewStudent::NoIndukLength, QStringLiteral("26001")},
    {QStringLiteral("Nama"), NewStudent::NamaLength, QStringLiteral("Ahmad Fauzi")},
    {QStringLiteral("NISN"), NewStudent::NisnLength, QStringLiteral("0123456789")},
    {QStringLiteral("JenisKelamin"), 0, QStringLiteral("L")},
    {QStringLiteral("TempatLahir"), NewStudent::TempatLahirLength, QStringLiteral("Bandung")},
    {QStringLiteral("TanggalLahir"), 0, QString()},
    {QStringLiteral("Agama"), NewStudent::AgamaLength, QStringLiteral("Islam")},
    {QStringLiteral("AlamatSiswa"), NewStudent::AlamatLength, QStringLiteral("Jl. Merdeka No. 1")},
    {QStringLiteral("TELP"), NewStudent::TelpLength, QStringLiteral("081234567890")},
    {QStringLiteral("wali"), NewStudent::WaliLength, QStringLiteral("Budi Santoso")},
}};
const QDate ExampleBirthDate(2013, 5, 1);

// Where each column of the template lies in a sheet; -1 where the sheet has none.
using ColumnPlaces = std::array<int, ColumnCount>;

// A long address or name does not push the other columns out of sight.
constexpr int MaxColumnWidth = 220;

const QString UnreadableText =
    QStringLiteral("Tidak dapat membuka %1.\nKemungkinan file rusak atau bukan Excel Workbook.");
const QString NoSheetText = QStringLiteral("Pilih sheet yang akan diimport !");
const QString MissingColumnsText = QStringLiteral("Sheet %1 tidak bisa diimport: kolom %2 tidak ada di baris pertama.\n"
                                                  "Kolom Noinduk dan Nama wajib ada; lihat Template Excel.");
const QString DoneText = QStringLiteral("%1 siswa diimport ke kelas %2 tahun ajaran %3.");
const QString SkippedText = QStringLiteral("\n%1 baris dilewati; alasannya ada di daftar Baris yang dilewati.");
const QString RowRefusedText = QStringLiteral("Import gagal: database menolak baris %1 (No Induk %2).\n"
                                              "Tidak ada data siswa yang diimport.");
const QString FailedText = QStringLiteral("Import gagal, tidak ada data siswa yang diimport.\n%1");
const QString TemplateUnopenedText =
    QStringLiteral("Template Excel sudah dibuat di %1, tetapi tidak ada program yang bisa membukanya.");
const QString TemplateFailedText = QStringLiteral("Template Excel tidak bisa dibuat di %1.");
const QString ListSavedText = QStringLiteral("Daftar baris yang dilewati sudah disimpan.");
const QString ListUnsavedText = QStringLiteral("Daftar tidak bisa disimpan ke %1.");

// A cell as the text it stands for: numbers a spreadsheet keeps as numbers lose
// the ".0" that would make "26001" into "26001.0".
QString CellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double value = cell.toDouble();
        if (value == std::floor(value) && std::fabs(value) < 1e15)
            return QString::number(qint64(value));
        return QString::number(value, 'g', 15);
    }
    case QMetaType::QDate:
        return cell.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return cell.toString().trimmed();
    }
}

// A birth date from a date cell, a serial number, or a "dd/mm/yyyy" text; an
// invalid date for an empty cell, nothing when it cannot be read.
std::optional<QDate> BirthDate(const QVariant &cell, const Workbook &book)
{
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate();
    if (cell.typeId() == QMetaType::Double) {
        const QDate date = book.DateOfSerial(cell.toDouble());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    const QString text = CellText(cell);
    if (text.isEmpty())
        return QDate();
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QDate date;
    if (const QRegularExpressionMatch m = dayFirst.match(text); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const QRegularExpressionMatch m = isoDate.match(text); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// "L" or "P" (or empty); nothing for any other word.
std::optional<QString> Gender(const QString &text)
{
    const QString word = text.simplified().toUpper();
    if (word.isEmpty())
        return QString();
    if (word == QLatin1String("L") || word == QLatin1String("LAKI-LAKI") || word == QLatin1String("LAKI LAKI"))
        return QStringLiteral("L");
    if (word == QLatin1String("P") || word == QLatin1String("PEREMPUAN"))
        return QStringLiteral("P");
    return std::nullopt;
}

// The header row's names, ignoring letter case and the blanks around them.
ColumnPlaces FindColumns(const WorkbookSheet &sheet)
{
    ColumnPlaces places;
    places.fill(-1);
    const QVector<QVariant> header = sheet.rows.value(0);
    for (int c = 0; c < header.size(); ++c) {
        const QString name = CellText(header.at(c));
        for (int i = 0; i < ColumnCount; ++i) {
            if (places[i] < 0 && name.compare(Columns[i].header, Qt::CaseInsensitive) == 0)
                places[i] = c;
        }
    }
    return places;
}

QStringList MissingColumns(const ColumnPlaces &places)
{
    QStringList missing;
    for (const Column required : {Noinduk, Nama}) {
        if (places[required] < 0)
            missing.append(Columns[required].header);
    }
    return missing;
}

bool EmptyRow(const QVector<QVariant> &row)
{
    return std::all_of(row.cbegin(), row.cend(), [](const QVariant &cell) { return CellText(cell).isEmpty(); });
}

// The rows under the header that hold anything, by their index in the sheet.
QVector<int> DataRows(const WorkbookSheet &sheet)
{
    QVector<int> rows;
    for (int r = 1; r < sheet.rows.size(); ++r) {
        if (!EmptyRow(sheet.rows.at(r)))
            rows.append(r);
    }
    return rows;
}

// The No Induks of the database, in capitals as the import compares them.
QSet<QString> StoredNoInduks()
{
    DataSet &q = DM->Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT Noinduk FROM tblsiswa"));
    q.Open();
    QSet<QString> keys;
    keys.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r)
        keys.insert(q.FieldAt(r, QStringLiteral("Noinduk")).AsString().toUpper());
    q.Close();
    return keys;
}

struct ImportPlan
{
    QList<NewStudent::Student> students;
    QVector<int> rowNumbers;  // each student's row as the spreadsheet numbers it
    QStringList skipped;      // "Baris 6: reason; reason"
};

class RowReader
{
public:
    RowReader(const Workbook &book, const WorkbookSheet &sheet, const ColumnPlaces &places)
        : book_(book), sheet_(sheet), places_(places)
    {
    }

    QVariant Cell(int row, Column column) const
    {
        return places_[column] < 0 ? QVariant() : sheet_.Cell(row, places_[column]);
    }
    QString Text(int row, Column column) const { return CellText(Cell(row, column)); }

    // The student of a row, and why it cannot be imported (nothing when it can).
    NewStudent::Student Read(int row, QStringList &reasons) const
    {
        NewStudent::Student student;
        student.imported = true;
        student.noInduk = Text(row, Noinduk).toUpper();
        student.nama = Text(row, Nama);
        student.nisn = Text(row, Nisn);
        student.tempatLahir = Text(row, TempatLahir);
        student.agama = Text(row, Agama);
        student.alamatSiswa = Text(row, AlamatSiswa);
        student.telp = Text(row, Telp);
        student.wali = Text(row, Wali);
        if (student.noInduk.isEmpty())
            reasons.append(QStringLiteral("No Induk kosong"));
        else if (!NewStudent::Code39Carries(student.noInduk))
            reasons.append(NewStudent::Code39Rule);
        if (student.nama.isEmpty())
            reasons.append(QStringLiteral("Nama kosong"));
        for (int c = 0; c < ColumnCount; ++c) {
            if (Columns[c].length > 0 && Text(row, Column(c)).size() > Columns[c].length)
                reasons.append(
                    QStringLiteral("%1 lebih dari %2 karakter").arg(Columns[c].header).arg(Columns[c].length));
        }
        if (const std::optional<QString> gender = Gender(Text(row, JenisKelamin)))
            student.jenisKelamin = *gender;
        else
            reasons.append(QStringLiteral("JenisKelamin \"%1\" bukan L atau P").arg(Text(row, JenisKelamin)));
        if (const std::optional<QDate> born = BirthDate(Cell(row, TanggalLahir), book_))
            student.tanggalLahir = *born;
        else
            reasons.append(
                QStringLiteral("TanggalLahir \"%1\" tidak bisa dibaca (tulis dd/mm/yyyy)").arg(Text(row, TanggalLahir)));
        return student;
    }

private:
    const Workbook &book_;
    const WorkbookSheet &sheet_;
    const ColumnPlaces &places_;
};

// Which rows become students, and why the others do not. A No Induk counts as
// taken by the first row that carries it, whether that row is imported or not.
ImportPlan PlanImport(const RowReader &reader, const QVector<int> &rows, const QSet<QString> &stored)
{
    ImportPlan plan;
    QHash<QString, int> firstRow;
    for (const int row : rows) {
        QStringList reasons;
        const NewStudent::Student student = reader.Read(row, reasons);
        const QString &noInduk = student.noInduk;
        if (!noInduk.isEmpty()) {
            if (firstRow.contains(noInduk))
                reasons.append(
                    QStringLiteral("No Induk %1 sudah ada di baris %2").arg(noInduk).arg(firstRow.value(noInduk)));
            else if (stored.contains(noInduk))
                reasons.append(QStringLiteral("No Induk %1 sudah ada di database").arg(noInduk));
            firstRow.insert(noInduk, firstRow.value(noInduk, row + 1));
        }
        if (reasons.isEmpty()) {
            plan.students.append(student);
            plan.rowNumbers.append(row + 1);
        } else {
            plan.skipped.append(QStringLiteral("Baris %1: %2").arg(row + 1).arg(reasons.join(QStringLiteral("; "))));
        }
    }
    return plan;
}

void TellImportFailed(const std::exception &error, int rowNumber, const QString &noInduk)
{
    const auto *database = dynamic_cast<const DatabaseError *>(&error);
    if (database && database->IsConstraint() && rowNumber > 0)
        dialogs().Message(RowRefusedText.arg(rowNumber).arg(noInduk));
    else if (database && (database->IsBusy() || database->kind() == DatabaseError::Kind::ReadOnly))
        ShowFailure(error);
    else
        dialogs().Error(FailedText.arg(QString::fromUtf8(error.what())));
}

QString TemplatePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QStringLiteral("Template Import Siswa.xlsx"));
}

}  // namespace

// The workbook read, and the rows of its chosen sheet under the header,
// numbered as the spreadsheet numbers them.
class SheetModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Load(Workbook book)
    {
        ShowSheet(-1);
        book_ = std::move(book);
    }

    // -1: none.
    void ShowSheet(int index)
    {
        beginResetModel();
        sheet_ = index < 0 ? nullptr : &book_->sheets.at(index);
        const WorkbookSheet *sheet = sheet_;
        rows_ = sheet ? DataRows(*sheet) : QVector<int>();
        places_ = sheet ? FindColumns(*sheet) : ColumnPlaces();
        columns_ = 0;
        if (sheet) {
            columns_ = sheet->rows.value(0).size();
            for (const int r : rows_)
                columns_ = qMax(columns_, int(sheet->rows.at(r).size()));
        }
        endResetModel();
    }

    const Workbook *Book() const { return book_ ? &*book_ : nullptr; }
    const WorkbookSheet *Sheet() const { return sheet_; }
    const QVector<int> &Rows() const { return rows_; }
    const ColumnPlaces &Places() const { return places_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows_.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : columns_;
    }

    // A birth date shows as the date it will be stored as.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !sheet_)
            return {};
        const QVariant cell = sheet_->Cell(rows_.at(index.row()), index.column());
        if (index.column() == places_[TanggalLahir] && cell.typeId() == QMetaType::Double) {
            const QDate date = book_->DateOfSerial(cell.toDouble());
            if (date.isValid())
                return date.toString(QStringLiteral("dd/MM/yyyy"));
        }
        return CellText(cell);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !sheet_)
            return {};
        if (orientation == Qt::Vertical)
            return rows_.at(section) + 1;
        return CellText(sheet_->Cell(0, section));
    }

private:
    std::optional<Workbook> book_;
    const WorkbookSheet *sheet_ = nullptr;
    QVector<int> rows_;
    ColumnPlaces places_{};
    int columns_ = 0;
};

TFrmImportSiswa::TFrmImportSiswa(QWidget *parent)
    : QDialog(parent), ECariExcel(Named(new QLineEdit, QStringLiteral("ECariExcel"))),
      BtnCariExcel(MakeButton(QStringLiteral("BtnCariExcel"), QStringLiteral("Cari File"), 90)),
      CBSheet(Named(new QComboBox, QStringLiteral("CBSheet"))),
      BtnPilih(MakeButton(QStringLiteral("BtnPilih"), QStringLiteral("Pilih"), 90)),
      etahunajaran(Named(new QLineEdit, QStringLiteral("etahunajaran"))),
      Cbkelas(Named(new QComboBox, QStringLiteral("Cbkelas"))),
      Label3(Named(new QLabel(QStringLiteral("Jumlah Data :")), QStringLiteral("Label3"))),
      DBGExcelSiswa(Named(new QTableView, QStringLiteral("DBGExcelSiswa"))),
      ProgressImport(Named(new QProgressBar, QStringLiteral("ProgressImport"))),
      GBLewati(Named(new QGroupBox(QStringLiteral("Baris yang dilewati")), QStringLiteral("GBLewati"))),
      MemoLewati(Named(new QPlainTextEdit, QStringLiteral("MemoLewati"))),
      BtnSimpanDaftar(MakeButton(QStringLiteral("BtnSimpanDaftar"), QStringLiteral("Simpan Daftar"), 90)),
      BtnImport(MakeButton(QStringLiteral("BtnImport"), QStringLiteral("Import"), 90)),
      BtnExcel(MakeButton(QStringLiteral("BtnExcel"), QStringLiteral("Lihat Template Excel"))),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 90)), model_(new SheetModel(this))
{
    setObjectName(QStringLiteral("FrmImportSiswa"));
    setWindowTitle(QStringLiteral("Import Data Siswa "));
    ECariExcel->setReadOnly(true);
    etahunajaran->setReadOnly(true);
    CBSheet->setEnabled(false);
    BtnPilih->setEnabled(false);
    BtnImport->setEnabled(false);
    ProgressImport->setValue(0);
    MemoLewati->setReadOnly(true);
    GBLewati->setVisible(false);

    DBGExcelSiswa->setModel(model_);
    DBGExcelSiswa->setItemDelegate(new GridDelegate(DBGExcelSiswa));
    DBGExcelSiswa->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGExcelSiswa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGExcelSiswa->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGExcelSiswa->verticalHeader()->setDefaultSectionSize(DBGExcelSiswa->fontMetrics().height() + 6);
    BuildLayout();

    connect(Cbkelas, &QComboBox::currentIndexChanged, this, Guarded(this, &TFrmImportSiswa::LookupClassId));
    connect(ECariExcel, &QLineEdit::textChanged, this,
            [this](const QString &path) { BtnExcel->setEnabled(path.isEmpty()); });
    connect(BtnCariExcel, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnCariExcelClick));
    connect(BtnPilih, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnPilihClick));
    connect(BtnImport, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnImportClick));
    connect(BtnExcel, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnExcelClick));
    connect(BtnSimpanDaftar, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnSimpanDaftarClick));
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmImportSiswa::BuildLayout()
{
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("File Excel :")), 0, 0);
    form->addWidget(ECariExcel, 0, 1, 1, 3);
    form->addWidget(BtnCariExcel, 0, 4);
    form->addWidget(new QLabel(QStringLiteral("Sheet :")), 1, 0);
    form->addWidget(CBSheet, 1, 1, 1, 3);
    form->addWidget(BtnPilih, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("Tahun Ajaran :")), 2, 0);
    form->addWidget(etahunajaran, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Kelas :")), 2, 2);
    form->addWidget(Cbkelas, 2, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    auto *skipped = new QVBoxLayout(GBLewati);
    skipped->addWidget(MemoLewati);
    skipped->addWidget(BtnSimpanDaftar, 0, Qt::AlignRight);
    MemoLewati->setFixedHeight(MemoLewati->fontMetrics().lineSpacing() * 5 + 12);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnExcel);
    buttons->addStretch();
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnKeluar);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addLayout(form);
    content->addWidget(Label3);
    content->addWidget(DBGExcelSiswa, 1);
    content->addWidget(ProgressImport);
    content->addWidget(GBLewati);
    content->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Import Data Siswa "),
                                      QStringLiteral("Menu ini digunakan untuk import data siswa dari file Excel")));
    layout->addLayout(content, 1);
    resize(900, 580);
}

// Without a class or an active year there is nowhere to place the students.
void TFrmImportSiswa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    bool ready = false;
    RunWithFixedText(
        [this, &ready] {
            LoadActiveYear();
            FillClassCombo();
            LookupClassId();
            ready = true;
        },
        NewStudent::NoClassOrYearText);
    if (!ready)
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

void TFrmImportSiswa::LoadActiveYear()
{
    const ActiveYearLookup::Year year = NewStudent::ActiveYear();
    etahunajaran->setText(year.tahunAjaran);
    ActiveYearId = year.id;
}

void TFrmImportSiswa::FillClassCombo()
{
    const QSignalBlocker quiet(Cbkelas);
    ::FillClassCombo(Cbkelas, DM->AKelas);
}

void TFrmImportSiswa::LookupClassId()
{
    SelectedClassId = NewStudent::ClassId(Cbkelas->currentText());
}

void TFrmImportSiswa::BtnCariExcelClick()
{
    const QString path = dialogs().OpenFile(
        QStringLiteral("Cari File"), QFileInfo(ECariExcel->text()).path(),
        QStringLiteral("Workbook (*.xls *.xlsx *.ods);;Excel 97-2003 (*.xls);;Excel (*.xlsx);;OpenDocument (*.ods)"));
    if (path.isEmpty() || !OpenWorkbook(path))
        return;
    CBSheet->setEnabled(true);
    BtnPilih->setEnabled(true);
    CBSheet->setFocus();
}

// The path shown is always that of the workbook whose sheets are listed, so a
// file that cannot be read changes nothing.
bool TFrmImportSiswa::OpenWorkbook(const QString &path)
{
    Workbook book;
    try {
        book = ReadWorkbook(path);
    } catch (const WorkbookError &error) {
        Log::Caught(error);
        dialogs().Message(UnreadableText.arg(path));
        return false;
    }
    ShowSheet(-1);
    model_->Load(std::move(book));
    ECariExcel->setText(path);
    CBSheet->clear();
    for (const WorkbookSheet &sheet : model_->Book()->sheets)
        CBSheet->addItem(sheet.name);
    CBSheet->setCurrentIndex(-1);
    return true;
}

void TFrmImportSiswa::ShowSheet(int index)
{
    model_->ShowSheet(index);
    DBGExcelSiswa->resizeColumnsToContents();
    for (int c = 0; c < model_->columnCount(); ++c)
        DBGExcelSiswa->setColumnWidth(c, qMin(DBGExcelSiswa->columnWidth(c), MaxColumnWidth));
    Label3->setText(index >= 0 ? QStringLiteral("Jumlah Data : %1").arg(model_->rowCount())
                               : QStringLiteral("Jumlah Data :"));
    ProgressImport->setValue(0);
    ShowSkipped({});
    BtnImport->setEnabled(false);
}

// A sheet without the two required columns is shown, so that the user sees what
// it holds, but cannot be imported.
void TFrmImportSiswa::BtnPilihClick()
{
    const int index = CBSheet->currentIndex();
    if (index < 0) {
        dialogs().Message(NoSheetText);
        return;
    }
    ShowSheet(index);
    const QStringList missing = MissingColumns(model_->Places());
    if (!missing.isEmpty()) {
        dialogs().Message(MissingColumnsText.arg(model_->Sheet()->name, missing.join(QStringLiteral(", "))));
        return;
    }
    BtnImport->setEnabled(true);
}

// Every accepted row is written in one transaction: a failure on any row leaves
// none of them in the database.
void TFrmImportSiswa::BtnImportClick()
{
    const RowReader reader(*model_->Book(), *model_->Sheet(), model_->Places());
    ImportPlan plan;
    int rowNumber = 0;
    QString noInduk;
    importing_ = true;
    try {
        TransactionGuard transaction(DM->Koneksi());
        plan = PlanImport(reader, model_->Rows(), StoredNoInduks());
        const int count = plan.students.size();
        const int step = qMax(1, count / 100);
        ProgressImport->setRange(0, qMax(1, count));
        for (int i = 0; i < count; ++i) {
            rowNumber = plan.rowNumbers.at(i);
            noInduk = plan.students.at(i).noInduk;
            Admission::Admit(Desk::Of(*DM), plan.students.at(i), SelectedClassId, ActiveYearId);
            if ((i + 1) % step == 0 || i + 1 == count) {
                ProgressImport->setValue(i + 1);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        transaction.Commit();
    } catch (const std::exception &error) {
        importing_ = false;
        Log::Caught(error);
        ProgressImport->setValue(0);
        TellImportFailed(error, rowNumber, noInduk);
        return;
    }
    importing_ = false;
    ProgressImport->setValue(ProgressImport->maximum());
    BtnImport->setEnabled(false);
    ShowSkipped(plan.skipped);
    QString done = DoneText.arg(plan.students.size()).arg(Cbkelas->currentText(), etahunajaran->text());
    if (!plan.skipped.isEmpty())
        done += SkippedText.arg(plan.skipped.size());
    dialogs().Message(done);
}

void TFrmImportSiswa::ShowSkipped(const QStringList &lines)
{
    MemoLewati->setPlainText(lines.join(QLatin1Char('\n')));
    GBLewati->setVisible(!lines.isEmpty());
}

void TFrmImportSiswa::BtnSimpanDaftarClick()
{
    const QFileInfo workbook(ECariExcel->text());
    const QString path = dialogs().SaveFile(QStringLiteral("Simpan Daftar"),
                                            workbook.dir().filePath(workbook.completeBaseName()
                                                                    + QStringLiteral(" - baris dilewati.txt")),
                                            QStringLiteral("File Teks (*.txt)"));
    if (path.isEmpty())
        return;
    const QString text = QStringLiteral("Import Data Siswa dari %1, sheet %2\nKelas %3, tahun ajaran %4\n\n%5\n")
                             .arg(ECariExcel->text(), model_->Sheet()->name, Cbkelas->currentText(),
                                  etahunajaran->text(), MemoLewati->toPlainText());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        dialogs().Message(ListUnsavedText.arg(path));
        return;
    }
    dialogs().Message(ListSavedText);
}

void TFrmImportSiswa::BtnExcelClick()
{
    const QString path = TemplatePath();
    WriteImportTemplate(path);
    if (!dialogs().OpenDocument(path))
        dialogs().Message(TemplateUnopenedText.arg(QDir::toNativeSeparators(path)));
}

// Closing waits for an import under way, which holds the transaction.
void TFrmImportSiswa::reject()
{
    if (!importing_)
        QDialog::reject();
}

// The text columns are formatted as text, so that numbers typed into them keep
// their leading zeros.
void WriteImportTemplate(const QString &path)
{
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        throw std::runtime_error(TemplateFailedText.arg(path).toStdString());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Data Siswa");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    for (int c = 0; c < ColumnCount; ++c) {
        const ColumnInfo &column = Columns[c];
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), c == AlamatSiswa ? 30 : 16,
                             c == TanggalLahir ? date : text);
        worksheet_write_string(sheet, 0, lxw_col_t(c), column.header.toUtf8().constData(), bold);
        if (c == TanggalLahir) {
            lxw_datetime born = {ExampleBirthDate.year(), ExampleBirthDate.month(), ExampleBirthDate.day(), 0, 0, 0};
            worksheet_write_datetime(sheet, 1, lxw_col_t(c), &born, date);
        } else {
            worksheet_write_string(sheet, 1, lxw_col_t(c), column.example.toUtf8().constData(), text);
        }
    }
    worksheet_freeze_panes(sheet, 1, 0);
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw std::runtime_error(TemplateFailedText.arg(path).toStdString());
}
