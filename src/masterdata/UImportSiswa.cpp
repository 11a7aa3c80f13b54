/*
 * Imports new students from a workbook sheet into one class of the active year. A file is read
 * with OpenWorkbook, which lists its sheets; choosing a sheet loads it into SheetModel, which
 * works out the data rows, the used columns, the field layout and the header row that the grid
 * shows. Import is enabled only after the required columns and at least one data row are found.
 * The import plans the rows against the No Induks already stored, admits every accepted student
 * inside one transaction while the progress bar advances, and then shows the skipped rows and
 * notes, which can be saved to a text file. showEvent loads the year and class once, and reject
 * refuses to close while an import runs.
 */
#include "UImportSiswa.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "Log.h"
#include "NewStudent.h"
#include "UDM.h"
#include "Widgets.h"
#include "StudentSheet.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

using StudentSheet::CellText;

// A long address or name does not push the other columns out of sight.
constexpr int MaxColumnWidth = 220;

const QString UnreadableText =
    QStringLiteral("Tidak dapat membuka %1.\nKemungkinan file rusak atau bukan Excel Workbook.");
const QString NoSheetText = QStringLiteral("Pilih sheet yang akan diimport !");
// %1 is the sheet name and %2 the missing headers joined with commas.
const QString MissingColumnsText = QStringLiteral("Sheet %1 tidak bisa diimport: kolom %2 tidak ada di baris pertama.\n"
                                                  "Kolom Noinduk dan Nama wajib ada; lihat Template Excel.");
const QString NoRowsText = QStringLiteral("Sheet %1 belum berisi data siswa di bawah baris judul.");
const QString UnreadColumnsText = QStringLiteral("Kolom tidak dibaca: %1.\n"
                                                 "Isi kolom itu tidak ikut diimport. Lanjutkan import?");
// %1 is the count of students imported, %2 the class text and %3 the year text.
const QString DoneText = QStringLiteral("%1 siswa diimport ke kelas %2 tahun ajaran %3.");
const QString SkippedText =
    QStringLiteral("\n%1 baris dilewati; alasannya ada di daftar Baris yang dilewati dan catatan.");
const QString NotesText =
    QStringLiteral("\n%1 nilai dibaca lain dari yang tertulis di sel; catatannya ada di daftar yang sama.");
// %1 is the spreadsheet row number and %2 that row's No Induk.
const QString RowRefusedText = QStringLiteral("Import gagal: database menolak baris %1 (No Induk %2).\n"
                                              "Tidak ada data siswa yang diimport.");
const QString FailedText = QStringLiteral("Import gagal, tidak ada data siswa yang diimport.\n%1");
const QString TemplateUnopenedText =
    QStringLiteral("Template Excel sudah dibuat di %1, tetapi tidak ada program yang bisa membukanya.");
const QString ListSavedText = QStringLiteral("Daftar baris yang dilewati sudah disimpan.");
const QString ListUnsavedText = QStringLiteral("Daftar tidak bisa disimpan ke %1.");

// The No Induks of the database, in capitals as the import compares them.
QSet<QString> StoredNoInduks()
{
    // Every stored No Induk is read through the shared Aselect dataset and upper-cased, so
    // PlanImport can match them regardless of case; the set is reserved to the record count up
    // front.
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

// Picks the message for a failed import. A constraint error with a known row names that row, e.g.
// "database menolak baris 7 (No Induk A12)"; busy or read-only errors go to ShowFailure; anything
// else shows the generic text with what(). rowNumber stays 0 when the failure comes before the
// first student, for instance while planning.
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
    // The template always goes to one fixed name in the temp folder, so each click overwrites the
    // previous copy.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QStringLiteral("Template Import Siswa.xlsx"));
}

}  // namespace

// The workbook opened, and the rows of its chosen sheet under the header,
// numbered as the spreadsheet numbers them, in the columns that hold anything.
class SheetModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The shown sheet is dropped before the book is replaced, so the view never pairs an old sheet
    // with a new book that data() reads birth dates through.
    void Open(Workbook book)
    {
        Show(std::nullopt);
        book_ = std::move(book);
    }

    // Nothing: no sheet shown.
    void Show(std::optional<WorkbookSheet> sheet)
    {
        // Every derived member is recomputed inside one model reset, so the view rereads its row
        // and column counts; with no sheet they all go empty and header_ goes to -1.
        beginResetModel();
        sheet_ = std::move(sheet);
        rows_ = sheet_ ? StudentSheet::DataRows(*sheet_) : QVector<int>();
        columns_ = sheet_ ? sheet_->Columns() : QVector<int>();
        layout_ = sheet_ ? StudentSheet::FindLayout(*sheet_) : StudentSheet::Layout();
        // Index of spreadsheet row 1 among the sheet's rows; a negative value is treated by
        // headerData as no header row at all.
        header_ = sheet_ ? sheet_->FindRow(1) : -1;
        endResetModel();
    }

    const Workbook *Book() const { return book_ ? &*book_ : nullptr; }
    const WorkbookSheet *Sheet() const { return sheet_ ? &*sheet_ : nullptr; }
    const QVector<int> &Rows() const { return rows_; }
    const StudentSheet::Layout &Layout() const { return layout_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table: no index has children.
        return parent.isValid() ? 0 : rows_.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : columns_.size();
    }

    // A birth date shows as the date it will be stored as.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !sheet_)
            return {};
        // View columns map to sheet columns through columns_, and view rows to sheet row indices
        // through rows_.
        const int column = columns_.at(index.column());
        const QVariant cell = sheet_->Cell(rows_.at(index.row()), column);
        // In the birth-date column a cell that BirthDate can read shows as dd/MM/yyyy, e.g. a date
        // serial number shows as the date rather than the number; an empty cell gives an invalid
        // date and an unreadable one gives nothing, and both fall back to CellText.
        if (column == layout_.places[StudentSheet::TanggalLahir]) {
            const std::optional<QDate> date = StudentSheet::BirthDate(cell, *book_);
            if (date && date->isValid())
                return date->toString(QStringLiteral("dd/MM/yyyy"));
        }
        return CellText(cell);
    }

    // A column without a header shows the spreadsheet's letter for it.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !sheet_)
            return {};
        if (orientation == Qt::Vertical)
            return sheet_->RowNumber(rows_.at(section));
        const int column = columns_.at(section);
        const QString header = header_ < 0 ? QString() : CellText(sheet_->Cell(header_, column));
        // A column whose header cell is empty, say the third, is headed with its letter in
        // brackets, e.g. "(C)".
        return header.isEmpty() ? QStringLiteral("(%1)").arg(WorkbookSheet::ColumnName(column)) : header;
    }

private:
    // Stays empty until Open, in which case Book() returns nullptr.
    std::optional<Workbook> book_;
    std::optional<WorkbookSheet> sheet_;
    QVector<int> rows_;
    QVector<int> columns_;
    StudentSheet::Layout layout_{};
    int header_ = -1;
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
      GBLewati(Named(new QGroupBox(QStringLiteral("Baris yang dilewati dan catatan")), QStringLiteral("GBLewati"))),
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
    // Sheet choice and import stay disabled until a workbook is opened and a sheet is chosen; the
    // report box stays hidden until it has lines.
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
    // The template button is enabled only while no workbook path is shown.
    connect(ECariExcel, &QLineEdit::textChanged, this,
            [this](const QString &path) { BtnExcel->setEnabled(path.isEmpty()); });
    connect(BtnCariExcel, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnCariExcelClick));
    connect(BtnPilih, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnPilihClick));
    connect(BtnImport, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnImportClick));
    connect(BtnExcel, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnExcelClick));
    connect(BtnSimpanDaftar, &QPushButton::clicked, this, Guarded(this, &TFrmImportSiswa::BtnSimpanDaftarClick));
    // Keluar goes through the reject override, so it is ignored during an import.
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
    // Room for five lines of text plus 12 pixels.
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
    // showEvent runs on every show; started_ limits the setup to the first one.
    if (started_)
        return;
    started_ = true;
    bool ready = false;
    RunWithFixedText(
        [this, &ready] {
            LoadActiveYear();
            FillClassCombo();
            LookupClassId();
            // ready turns true only when all three steps finish; otherwise close is queued, so it
            // runs after the show event rather than from inside it.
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
    // Blocking signals keeps the fill from firing LookupClassId for every item; showEvent calls it
    // once afterwards.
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
    // A cancelled dialog gives an empty path, and a failed read leaves the earlier file, sheets
    // and grid as they were.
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
    std::optional<Workbook> book;
    try {
        // Only WorkbookError is caught here; any other exception propagates to the Guarded wrapper
        // of the click.
        book.emplace(path);
    } catch (const WorkbookError &error) {
        TellUnreadable(error, path);
        return false;
    }
    // ShowSheet also resets the count label, progress, report and import button, not just the
    // model.
    ShowSheet(std::nullopt);
    model_->Open(std::move(*book));
    ECariExcel->setText(path);
    CBSheet->clear();
    CBSheet->addItems(model_->Book()->SheetNames());
    // No sheet is preselected, so Pilih first has to be given one.
    CBSheet->setCurrentIndex(-1);
    return true;
}

void TFrmImportSiswa::TellUnreadable(const WorkbookError &error, const QString &path)
{
    Log::Caught(error);
    // A TooLarge error carries its own text for the user; every other kind gets the generic
    // message with the path.
    dialogs().Message(error.kind() == WorkbookError::Kind::TooLarge ? error.UserText() : UnreadableText.arg(path));
}

void TFrmImportSiswa::ShowSheet(std::optional<WorkbookSheet> sheet)
{
    const bool shown = sheet.has_value();
    model_->Show(std::move(sheet));
    DBGExcelSiswa->resizeColumnsToContents();
    for (int c = 0; c < model_->columnCount(); ++c)
        DBGExcelSiswa->setColumnWidth(c, qMin(DBGExcelSiswa->columnWidth(c), MaxColumnWidth));
    Label3->setText(shown ? QStringLiteral("Jumlah Data : %1").arg(model_->rowCount())
                          : QStringLiteral("Jumlah Data :"));
    ProgressImport->setValue(0);
    ShowReport({});
    BtnImport->setEnabled(false);
}

// A sheet without the two required columns, or without rows under its header,
// is shown, so that the user sees what it holds, but cannot be imported.
void TFrmImportSiswa::BtnPilihClick()
{
    const int index = CBSheet->currentIndex();
    if (index < 0) {
        dialogs().Message(NoSheetText);
        return;
    }
    try {
        // ShowSheet has already disabled Import, so every early return below leaves it disabled.
        ShowSheet(model_->Book()->ReadSheet(index));
    } catch (const WorkbookError &error) {
        ShowSheet(std::nullopt);
        TellUnreadable(error, ECariExcel->text());
        return;
    }
    const QString &name = model_->Sheet()->Name();
    const QStringList missing = model_->Layout().MissingRequired();
    if (!missing.isEmpty()) {
        dialogs().Message(MissingColumnsText.arg(name, missing.join(QStringLiteral(", "))));
        return;
    }
    if (model_->Rows().isEmpty()) {
        dialogs().Message(NoRowsText.arg(name));
        return;
    }
    BtnImport->setEnabled(true);
}

// Every accepted row is written in one transaction: a failure on any row leaves
// none of them in the database.
void TFrmImportSiswa::BtnImportClick()
{
    const QStringList &unread = model_->Layout().unread;
    // Declining the confirmation stops before anything is planned or written.
    if (!unread.isEmpty() && !dialogs().Confirm(UnreadColumnsText.arg(unread.join(QStringLiteral(", ")))))
        return;
    StudentSheet::Plan plan;
    int rowNumber = 0;
    QString noInduk;
    // importing_ makes reject ignore closing while processEvents runs below.
    importing_ = true;
    try {
        // When anything below throws, the guard is left uncommitted, which the all-or-nothing rule
        // above depends on.
        TransactionGuard transaction(DM->Koneksi());
        // Planning runs inside the try, so a failure there gets the same message with rowNumber
        // still 0.
        plan = StudentSheet::PlanImport(*model_->Book(), *model_->Sheet(), model_->Layout(), model_->Rows(),
                                        StoredNoInduks());
        const int count = plan.students.size();
        // The bar is updated about a hundred times at most: 250 students give a step of 2, 50 give
        // 1. The range uses at least 1 so that an empty plan does not produce a 0..0 range.
        const int step = qMax(1, count / 100);
        ProgressImport->setRange(0, qMax(1, count));
        for (int i = 0; i < count; ++i) {
            // The row and No Induk are recorded before Admit, so the catch can name the row that
            // failed.
            rowNumber = plan.rowNumbers.at(i);
            noInduk = plan.students.at(i).noInduk;
            Admission::Admit(Desk::Of(*DM), plan.students.at(i), SelectedClassId, ActiveYearId);
            if ((i + 1) % step == 0 || i + 1 == count) {
                ProgressImport->setValue(i + 1);
                // Repaints the bar while leaving clicks and keys unprocessed in the middle of the
                // transaction.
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
    // Import is disabled after success, so the same sheet is not admitted twice unless it is
    // chosen again with Pilih.
    BtnImport->setEnabled(false);
    // Skipped rows first, then notes; an empty list hides the box.
    ShowReport(plan.skipped + plan.notes);
    QString done = DoneText.arg(plan.students.size()).arg(Cbkelas->currentText(), etahunajaran->text());
    if (!plan.skipped.isEmpty())
        done += SkippedText.arg(plan.skipped.size());
    if (!plan.notes.isEmpty())
        done += NotesText.arg(plan.notes.size());
    dialogs().Message(done);
}

void TFrmImportSiswa::ShowReport(const QStringList &lines)
{
    MemoLewati->setPlainText(lines.join(QLatin1Char('\n')));
    GBLewati->setVisible(!lines.isEmpty());
}

void TFrmImportSiswa::BtnSimpanDaftarClick()
{
    // The default file sits next to the workbook: /data/kelas7.xlsx suggests /data/kelas7 - baris
    // dilewati.txt.
    const QFileInfo workbook(ECariExcel->text());
    const QString path = dialogs().SaveFile(QStringLiteral("Simpan Daftar"),
                                            workbook.dir().filePath(workbook.completeBaseName()
                                                                    + QStringLiteral(" - baris dilewati.txt")),
                                            QStringLiteral("File Teks (*.txt)"));
    if (path.isEmpty())
        return;
    const QString text = QStringLiteral("Import Data Siswa dari %1, sheet %2\nKelas %3, tahun ajaran %4\n\n%5\n")
                             .arg(ECariExcel->text(), model_->Sheet()->Name(), Cbkelas->currentText(),
                                  etahunajaran->text(), MemoLewati->toPlainText());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any step leaves an existing file untouched and shows the unsaved message.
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
    // WriteTemplate throws std::runtime_error on failure, which propagates out to the Guarded
    // wrapper.
    StudentSheet::WriteTemplate(path);
    if (!dialogs().OpenDocument(path))
        dialogs().Message(TemplateUnopenedText.arg(QDir::toNativeSeparators(path)));
}

// Closing waits for an import under way, which holds the transaction.
void TFrmImportSiswa::reject()
{
    // While an import runs, both Escape and Keluar do nothing.
    if (!importing_)
        QDialog::reject();
}
