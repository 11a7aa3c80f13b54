#pragma once

#include "Dialogs.h"
#include "EditMode.h"
#include "GridBinding.h"

#include <QDialog>

#include <functional>

class DataSet;
class HeaderPanel;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

// What the master-data windows have in common: a searchable list on the left,
// the entry box on the right, the command bar at the bottom, and the view, add
// and edit modes that switch between them. Each window supplies its statements
// and fields and departs from the common wording and rules through its Setup
// and the hooks below.
class TFrmMasterData : public QDialog
{
    Q_OBJECT

public:
    // How Ubah checks that there is something to change.
    enum class UbahRule {
        NoticeEmptyList,     // an empty list is announced, then edit mode all the same
        RequireShownRecord,  // nothing shown: a message, and the window stays in view mode
    };

    struct Setup
    {
        QString objectName;
        QString title;
        QString subtitle;
        QString listCaption;
        QString searchCaption = QStringLiteral("Cari :");
        QString infoCaption;
        DataSet *list = nullptr;
        QList<GridColumn> columns;
        int listWidth = 420;
        QString countLabelName = QStringLiteral("lbjml");
        QString countPrefix = QStringLiteral("Jumlah Data : ");
        QString missingText = QStringLiteral("Silahkan Lengkapi data !");
        QString nothingSelectedText = QStringLiteral("Belum ada data yang dipilih");
        QString deleteQuestion = QStringLiteral("apakah anda akan menghapusa data ?");
        QString deleteRefusedText = QStringLiteral("Data Tidak Bisa Dihapus!");
        QString updateQuestion;  // empty: Simpan in edit mode asks nothing
        UbahRule ubahRule = UbahRule::NoticeEmptyList;
    };

    HeaderPanel *Header;
    QGroupBox *GroupBox1;
    QLineEdit *ESearch;
    QTableView *GrData;
    QLabel *CountLabel;
    QGroupBox *gbinfo;
    QPushButton *BtnSimpan;
    QPushButton *BtnBatal;
    QPushButton *BtnTambah;
    QPushButton *BtnUbah;
    QPushButton *BtnHapus;
    QPushButton *BtnKeluar;

    // The key of the row last shown in the entry fields.
    QString SelectedId;
    // Whether Simpan inserts.
    bool IsAdding() const { return mode_.IsAdding(); }
    EditMode::Mode CurrentMode() const { return mode_.Current(); }

    void ResetForm();
    void BtnTambahClick();
    void BtnUbahClick();
    void BtnSimpanClick();
    void BtnBatalClick();
    void BtnHapusClick();
    void BtnKeluarClick();
    virtual void GrDataCellClick();

protected:
    TFrmMasterData(const Setup &setup, QWidget *parent);

    // Building the window. Fields appear in the entry box in the order they are added;
    // the first required field tells whether a record is shown.
    void AddField(const QString &label, QWidget *field, bool required);
    void AddEntryWidget(QWidget *widget);
    // A panel at the right of the fields (a photograph), as tall as they are.
    void AddEntryBeside(QWidget *panel);
    void AddCommand(QPushButton *button);
    QVBoxLayout *SidePanel() const { return side_; }
    void EnterMovesFocus(const QList<QWidget *> &widgets);
    // A memo takes no more characters than its column holds, as a line edit's maximum does.
    void LimitLength(QPlainTextEdit *memo, int length);

    // Buttons enabled in view mode only (Tambah, Ubah, Hapus unless a window says otherwise).
    void SetViewButtons(const QList<QWidget *> &buttons);
    void SetMode(EditMode::Mode mode);

    QString SearchPattern() const;
    void ShowCount();
    bool HasSelection() const;
    void ShowHighlightedRow();
    // What the delete question calls the row shown (its first required field).
    virtual QString RowName() const;
    static QString FieldText(const QWidget *field);

    // Runs a writing statement beside the list (never on the list's own data set, so
    // the grid and its count stay as they are until the list is read again). A
    // refused row, or an update that finds no row to change, is Refused; a busy
    // database or any other failure is told at once and is Failed.
    WriteOutcome Write(const std::function<int()> &statement, bool mustChangeRow = false);
    // The end of every insert and update: a refusal is told before the reset, a
    // success after it, then the focus goes to Tambah where the window asks for it.
    // After a failure the typed entry stays, so that Simpan can be pressed again.
    void FinishWrite(WriteOutcome outcome, const QString &doneText, const QString &refusedText,
                     bool focusTambah = false);

    virtual void FormShow();
    virtual void LoadList() = 0;
    virtual void ShowSelected() = 0;
    virtual void InsertRecord() = 0;
    virtual void UpdateRecord() = 0;
    virtual int DeleteRecord() = 0;
    virtual void AfterDelete(WriteOutcome outcome);
    virtual void ClearFields();
    virtual void ClearForAdd();

    void showEvent(QShowEvent *event) override;

private:
    void BuildListBox();
    void BuildEntryBox();
    void BuildLayout();
    void ConnectEvents();
    QWidget *FirstMissingField() const;

    Setup setup_;
    DataSet *list_;
    QGridLayout *entry_;
    QVBoxLayout *side_;
    QHBoxLayout *bar_;
    QList<QWidget *> fields_;
    QList<QWidget *> required_;
    EditMode mode_;
    bool sized_ = false;
};
