#pragma once

#include "ActiveYear.h"
#include "UMasterData.h"

class QComboBox;
class QDateEdit;

// The academic years, one row per year and semester, and the one active year
// that the rest of the program works in.
class TFrmPeriode : public TFrmMasterData
{
    Q_OBJECT

public:
    explicit TFrmPeriode(QWidget *parent = nullptr);

    QPushButton *BtnSetAktif;
    QLineEdit *EPeriode;
    QComboBox *CBSemester;
    QDateEdit *DTPTahunMulai;
    QDateEdit *DTPTahunAkhir;
    QLabel *lblaktif;

    void LoadYears();
    void ShowActiveYearLabel(const ActiveYearLookup::Year &year);
    void ShowSelectedYear();
    void InsertYear();
    void UpdateYear();
    void BtnSetAktifClick();
    void GrDataCellClick() override;

protected:
    void FormShow() override;
    void LoadList() override { LoadYears(); }
    void ShowSelected() override { ShowSelectedYear(); }
    void InsertRecord() override { InsertYear(); }
    void UpdateRecord() override { UpdateYear(); }
    int DeleteRecord() override;
    QString RowName() const override;
    void AfterDelete(WriteOutcome outcome) override;
    // A reset keeps the last year in the fields: Hapus and SET AKTIF act on it.
    void ClearFields() override { }
    void ClearForAdd() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool SwitchActiveYear();
};
