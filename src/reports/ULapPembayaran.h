#pragma once

#include <QDialog>

class DataSet;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "Lap. Pembayaran Siswa": the payments of a date range, by channel, class or item
// and by name; printed as one of five lists, and any payment's receipt printed again.
class TFrmLapPembayaran : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLapPembayaran(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QRadioButton *RBSemua;
    QRadioButton *RBTunai;
    QRadioButton *RBPerkelas;
    QRadioButton *RBBank;
    QRadioButton *RBJenis;
    QGroupBox *GroupBox4;
    QDateEdit *DTMulai;
    QDateEdit *DTAkhir;
    QPushButton *BtnRefresh;
    QGroupBox *GroupBox3;
    QComboBox *Cbkelas;
    QComboBox *CBBank;
    QGroupBox *GroupBox6;
    QComboBox *CBJenis;
    QGroupBox *GroupBox5;
    QLineEdit *eSearch;
    QGroupBox *GroupBox2;
    QTableView *GridPembayaran;
    QLabel *lbjml;
    QPushButton *BtnStruk;
    QPushButton *BitBtn1;
    QPushButton *BtnKeluar;

    // The receipt chosen in the grid for printing again.
    QString ReprintReceiptNo;

    void FillClassFilter();
    void FillBankFilter();
    void FillItemFilter();
    void LoadPayments();
    // The template and the title line of the printout for the choices now shown.
    QString ReportName() const;
    QString ReportTitle() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Choice { Semua, Tunai, Perkelas, Bank, Jenis };
    Choice Chosen() const;
    void EnableChoices();
    void WritePaymentsStatement(DataSet &q) const;
    void BitBtn1Click();
    void GridPembayaranCellClick();
    void BtnStrukClick();

    bool shown_ = false;
};
