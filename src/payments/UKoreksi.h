#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TApEdit;
class TDM;

// A correction of one placement's payments of one day, as it reaches the database.
// Only the rows the cashier chose go, and only while they are still paid on that
// day. A bill that bill generation would write again is deleted, so that the office
// bills it again; one it would not (its year is no longer the active year, or its
// placement is no longer active) is set back to open instead, so that no debt is
// lost. An installment row is deleted and taken off its installment bill. Every
// row is written to the audit trail before it changes.
class PaymentCorrection
{
public:
    struct Counts
    {
        int rebill = 0;        // bills deleted, to be billed again
        int installments = 0;  // installment rows deleted
        int reopened = 0;      // bills set back to open
        int skipped = 0;       // chosen rows no longer paid on the day

        int Deleted() const { return rebill + installments; }
        int Changed() const { return Deleted() + reopened; }
        bool operator==(const Counts &other) const;
    };

    PaymentCorrection(TDM &dm, const QString &placementId, const QDate &day);

    // What Apply would do with these rows now; writes nothing.
    Counts Plan(const QStringList &rowIds);
    // One transaction: takes the student's row, reads the rows again and corrects those still paid.
    Counts Apply(const QStringList &rowIds);

private:
    enum class Fate { Rebill, Installment, Reopen };
    struct Row
    {
        QString id;
        Fate fate;
    };
    QVector<Row> PaidRows(const QStringList &rowIds);
    static Counts CountOf(const QVector<Row> &rows, int chosen);
    void Delete(const QString &rowId);
    QString Reason() const;

    TDM &dm_;
    QString placementId_;
    QDate day_;
};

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
