#pragma once

#include "Money.h"
#include "PaymentPosting.h"
#include "StudentNumberTarget.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <optional>

class DataSet;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TApEdit;

// Payment entry: the cashier opens a receipt, takes the student's payments
// against the open bills, prints the receipt and can cancel its lines.
class TFrmPembayaranSiswa : public QDialog, public StudentNumberTarget
{
    Q_OBJECT

public:
    explicit TFrmPembayaranSiswa(QWidget *parent = nullptr);

    QGroupBox *GB;
    QLabel *LTunggakan;
    QGroupBox *GBBank;
    QRadioButton *RBTunai;
    QRadioButton *RBBank;
    QComboBox *CBBank;
    QGroupBox *GBCari;
    QLineEdit *ENoInduk;
    QLineEdit *ENama;
    QLineEdit *EKelas;
    QPushButton *BtnCari;
    QGroupBox *GBBilling;
    QTableView *GridTunggakan;
    QLabel *LJml;
    QGroupBox *GBData;
    QLineEdit *EJenis;
    QLineEdit *ENamaBilling;
    QLineEdit *Etahun;
    TApEdit *EBesar;
    TApEdit *EJumlah;
    QLabel *LAngsuran;
    TApEdit *EAngsuran;
    QLabel *LSisa;
    TApEdit *ESisa;
    TApEdit *EDiskon;
    QPushButton *BtnSelesai;
    QPushButton *BtnBayar;
    QPushButton *BtnCetak;
    QGroupBox *GBBayar;
    QTableView *GridPembayaran;
    QLabel *lblLeft;
    QPushButton *BtnBaru;
    QPushButton *BtnHapus;
    QPushButton *BtnKeluar;

    // The open receipt; empty while none is open.
    QString ReceiptNo;
    // The bill chosen in the arrears grid, or the line chosen in the receipt grid.
    QString SelectedBillId;
    // The installment that one payment suggests for the chosen installment bill.
    Money InstallmentUnit = 0;
    // What is still owed on the chosen bill, and what its discount is taken from: the
    // one-off bill's remainder, the month's total (of MonthBills bills), or the
    // installment bill's remainder.
    int MonthBills = 0;
    Money ChosenOwed = 0;
    // True while the fields show a line of the receipt grid.
    bool FromPaymentsGrid = false;

    void TakeStudentNumber(const QString &noInduk) override;

    void LoadArrears();
    void LoadReceiptLines();
    void ClearReceiptLines();
    void EndSession();

    void FormShow();
    void ReloadAfterReconnect();
    void BtnBaruClick();
    void BtnSelesaiClick();
    void ENoIndukChange();
    // Fixes the typed student in the field once their open bills are read.
    void FixStudent();
    void GridTunggakanCellClick();
    void EDiskonChange();
    void BtnBayarClick();
    void RBBankClick();
    void RBTunaiClick();
    void GridPembayaranCellClick();
    void BtnHapusClick();
    void BtnCetakClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing, by Keluar or otherwise, is refused while a receipt is open.
    void done(int result) override;

private slots:
    void OpenBillSearch();

private:
    QWidget *BuildStudentBox();
    QWidget *BuildChannelBox();
    QWidget *BuildArrearsBox();
    QWidget *BuildPaymentBox();
    QWidget *BuildReceiptBox();
    QLayout *BuildCommands();
    void ConnectEvents();
    void ShowInstallmentFields(bool shown);
    void ShowBill();
    void ShowInstallment(const QString &billId, Money amount, int count);
    void ShowMonth();
    void ShowLine();
    void ClearPaymentFields();
    void SetQuietly(QLineEdit *edit, const QString &text);
    void SelectArrears(DataSet &rows) const;
    void SelectReceiptLines(DataSet &rows) const;
    bool ReadAmount(TApEdit *edit, const QString &label, Money &amount);
    bool ReadAmounts(Money &amount, Money &discount);
    bool ChannelChosen(QString &via);
    void Pay();
    PaymentPosting::Result Post(PaymentPosting &posting, Money amount, Money discount);
    void Tell(PaymentPosting::Result result);
    void Cancel();
    void AfterWrite();

    std::optional<Bills::Kind> kind_;
    QString noInduk_;
};
