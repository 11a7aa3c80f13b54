#pragma once

#include <QDialog>

class DataSet;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

// "Lap. Siswa": the students of one class in one school year, the active ones or
// those who have left that class, listed and printed with the LapSiswa template.
class TFrmLapSiswa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLapSiswa(QWidget *parent = nullptr);

    QGroupBox *GroupBox2;
    QTableView *grData;
    QLabel *lbjml;
    QComboBox *CBTahun;
    QComboBox *Cbkelas;
    QGroupBox *GroupBox1;
    QComboBox *CBAktif;
    QPushButton *BtnRefresh;
    QPushButton *BitBtn1;
    QPushButton *BtnKeluar;

    void FillYearCombo();
    void FillClassCombo();
    void LoadStudents();

    // The two heading lines of the printout for the choices now shown.
    QString ReportHeading() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void WriteStudentsStatement(DataSet &q) const;
    void BtnRefreshClick();
    void BitBtn1Click();

    bool shown_ = false;
};
