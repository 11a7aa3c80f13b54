#pragma once

#include "PaymentCorrection.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TApEdit;

// Payment correction: lists the payments of a day; a clicked student's payments
// of that day are taken back (Hapus).
class TFrmKoreksi : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmKoreksi(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QLineEdit *ESearch;
    QDateEdit *DTBayar;
    QPushButton *BitBtn1;
    QTableView *GrData;
    QLabel *lbjml;
    QGroupBox *GBCari;
    QLineEdit *ENoInduk;
    QLineEdit *ENama;
    QLineEdit *EKelas;
    QGroupBox *GBData;
    QLineEdit *EJenis;
    QLineEdit *ENamaBilling;
    QLineEdit *Etahun;
    TApEdit *EBesar;
    QLineEdit *EMutasi;
    QPushButton *BtnTambah;
    QPushButton *BtnHapus;
    QPushButton *BtnKeluar;

    void LoadPaymentsOfDay();
    void ShowSelectedPayment();
    void ResetCorrection();

    void FormShow();
    void GrDataCellClick();
    void BtnTambahClick();
    void BtnHapusClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *BuildList();
    QWidget *BuildStudentBox();
    QWidget *BuildPaymentBox();
    QLayout *BuildCommands();
    void ConnectEvents();
    bool Confirmed(const PaymentCorrection::Counts &plan);
    void Correct(PaymentCorrection &correction, const PaymentCorrection::Counts &plan);
    void AfterCorrection();
    void ClearChoice();

    // The clicked student's rows of the list and their payment date.
    QStringList chosenRows_;
    QDate chosenDay_;
};
