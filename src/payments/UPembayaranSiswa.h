#pragma once

#include "Money.h"
#include "StudentNumberTarget.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TApEdit;
class TDM;

// The payments of one receipt as they reach the database: each payment and each
// cancellation is one transaction that first takes the student's row, reads the
// bill again and writes only while it is as the cashier saw it.
class PaymentPosting
{
public:
    enum class Result {
        Done,
        NoLongerOpen,      // paid, or for a line cancelled, at another desk meanwhile
        Changed,           // the bill or the month changed at another desk since it was chosen
        AboveRemainder,    // the installment and its discount exceed what is still owed
        DiscountTooLarge,  // the discount exceeds the amount it is taken from
        NothingToPay,      // an installment of 0 without a discount
    };

    // Payments go on the receipt given, through the channel given ("TUNAI" or a bank's name).
    PaymentPosting(TDM &dm, const QString &receipt, const QString &via);

    Result PayOneOff(const QString &billId, Money discount);
    // The month of the bill: the student's open monthly bills of its name and year,
    // which must still be those the cashier saw (their count and total).
    Result PayMonth(const QString &billId, Money discount, int shownBills, Money shownTotal);
    // The installment numbered shown, which must still be the next one.
    Result PayInstallment(const QString &billId, Money amount, Money discount, int shownNumber);
    // Cancels a line of the receipt: the line's bill, the month's bills on this
    // receipt, or the installment row with its bill recomputed.
    Result CancelLine(const QString &lineId);

    // The month of a bill (its student, name and year), open or paid on a receipt;
    // largest first. Ids and what is still owed on each.
    struct MonthBill
    {
        QString id;
        Money amount = 0;
        Money paid = 0;
        Money discount = 0;
        Money owed = 0;
    };
    static QVector<MonthBill> MonthOf(TDM &dm, const QString &billId, const QString &status, const QString &receipt);

private:
    void MarkPaid(const QString &billId, Money paid, Money discount);
    void InsertInstallment(const QString &billId, int number, Money amount, Money discount);
    void DeleteLine(const QString &lineId);
    QString Reason() const;

    TDM &dm_;
    QString receipt_;
    QString via_;
};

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
    // What the discount is taken from: the one-off bill's amount, the month's total
    // (of MonthBills bills), or the installment bill's remainder.
    int MonthBills = 0;
    Money MonthTotal = 0;
    // True while the fields show a line of the receipt grid.
    bool FromPaymentsGrid = false;

    void TakeStudentNumber(const QString &noInduk) override;

    void LoadArrears();
    void LoadReceiptLines();
    void EndSession();

    void FormShow();
    void BtnBaruClick();
    void BtnSelesaiClick();
    void ENoIndukChange();
    void LockStudent();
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
    bool ReadAmounts(Money &amount, Money &discount);
    bool ChannelChosen(QString &via);
    void Pay();
    PaymentPosting::Result Post(PaymentPosting &posting, Money amount, Money discount);
    void Tell(PaymentPosting::Result result);
    void Cancel();
    void AfterWrite();

    QString kind_;
    QString noInduk_;
};
