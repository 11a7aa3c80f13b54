#pragma once

#include "WorkbookReader.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class SheetModel;

// Brings a list of new students in from a workbook (.xls, .xlsx or .ods) and
// places them in one class of the active year.
class TFrmImportSiswa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmImportSiswa(QWidget *parent = nullptr);

    QLineEdit *ECariExcel;
    QPushButton *BtnCariExcel;
    QComboBox *CBSheet;
    QPushButton *BtnPilih;
    QLineEdit *etahunajaran;
    QComboBox *Cbkelas;
    QLabel *Label3;
    QTableView *DBGExcelSiswa;
    QProgressBar *ProgressImport;
    QGroupBox *GBLewati;
    QPlainTextEdit *MemoLewati;
    QPushButton *BtnSimpanDaftar;
    QPushButton *BtnImport;
    QPushButton *BtnExcel;
    QPushButton *BtnKeluar;

    QString ActiveYearId;
    QString SelectedClassId;

    void FillClassCombo();
    void LookupClassId();
    void LoadActiveYear();
    // Reads the workbook and lists its sheets; false, with the message said, when it cannot.
    bool OpenWorkbook(const QString &path);

    void BtnCariExcelClick();
    void BtnPilihClick();
    void BtnImportClick();
    void BtnExcelClick();
    void BtnSimpanDaftarClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();
    void ShowSheet(std::optional<WorkbookSheet> sheet);
    // The rows skipped, then the notes on rows imported.
    void ShowReport(const QStringList &lines);
    void TellUnreadable(const WorkbookError &error, const QString &path);

    SheetModel *model_;
    QString shownSheet_;
    bool started_ = false;
    bool importing_ = false;
};
