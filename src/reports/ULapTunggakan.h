#pragma once

#include <QDialog>

class DataSet;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "Lap. Tunggakan Siswa": the open bills of the students, filtered by class, item or
// month, school year and name; printed as an arrears list or as reminder letters to
// the guardians, for one student or for each student of the list.
class TFrmLapTunggakan : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLapTunggakan(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QRadioButton *RBSemua;
    QRadioButton *RBPerkelas;
    QRadioButton *RBPeritem;
    QRadioButton *RBPerTahun;
    QGroupBox *GroupBox4;
    QComboBox *CBTahun;
    QComboBox *CBKelas;
    QComboBox *CBJenis;
    QComboBox *CBItem;
    QPushButton *BtnRefresh;
    QGroupBox *GroupBox5;
    QLineEdit *eSearch;
    QGroupBox *GroupBox2;
    QTableView *GridPembayaran;
    QLabel *lbjml;
    QGroupBox *GroupBox3;
    QPushButton *BtnSurat;
    QPushButton *BitBtn1;
    QPushButton *BtnKeluar;

    // The student chosen in the grid for a letter; empty when none is.
    QString LetterStudentNo;

    void FillArrearsClasses();
    void FillArrearsYears();
    void FillArrearsItems();
    void LoadArrearsList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Choice { Semua, Perkelas, PerItem, PerTahun };
    // Which of the choice's open bills are read: those of students whose name holds
    // name, of one student when given, and for the letters every item and year.
    struct ArrearsFilter
    {
        QString name;
        QString student;
        bool forLetters = false;
    };
    Choice Chosen() const;
    bool MonthlyChosen() const;
    void EnableChoices();
    void WriteArrearsStatement(DataSet &q, const ArrearsFilter &filter) const;
    void OpenArrears(const ArrearsFilter &filter);
    void ShowArrears(const ArrearsFilter &filter);
    void RefreshArrears();
    void BtnRefreshClick();
    void eSearchChange();
    void GridPembayaranCellClick();
    void BitBtn1Click();
    void BtnSuratClick();

    bool shown_ = false;
};
