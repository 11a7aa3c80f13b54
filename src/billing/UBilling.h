#pragma once

#include "RunProgress.h"

#include "DataSet.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QVector>

#include <functional>

class BillChoices;
class QLabel;
class QProgressBar;
class QPushButton;
class TApEdit;
class TDM;
class TwoListPicker;

// What one run bills: one payment item, in the active year, for a monthly item in one month.
struct BillOrder
{
    QString itemId;
    QString itemName;
    QString kind;
    QString month;  // monthly items only
    Money amount = 0;
    int installments = 0;  // installment items only
    QString year;  // the active year's text

    bool IsMonthly() const;
    bool IsInstallment() const;
    QString BillName() const;
    QString Remark() const;
};

// One run over the picked placements, in one transaction: every bill it writes is
// kept, or none. A student is billed once per item and year (and month, for a
// monthly item), whichever of the student's placements the earlier bill belongs to.
// Each student's row is taken before the check, so that a second desk billing the
// same student waits here and then finds this run's bill.
class BillingRun
{
public:
    struct Placement
    {
        QString idMutasi;
        QString noInduk;
    };
    struct Counts
    {
        int written = 0;
        int existing = 0;
        int moved = 0;  // placements no longer active, left without a bill
    };

    BillingRun(TDM &dm, BillOrder order);
    // progress is told the number of students done after each one.
    Counts Run(QVector<Placement> placements, const std::function<void(int)> &progress);

private:
    enum class Check { Due, Exists, Moved };
    Counts RunInTransaction(const QVector<Placement> &placements, const std::function<void(int)> &progress);
    void LockStudent(const QString &noInduk);
    Check FindExistingBill(const Placement &placement);
    void InsertBill(const QString &idMutasi);

    TDM &dm_;
    BillOrder order_;
};

// Writes the bills of one payment item for the picked students of a class.
class TFrmBilling : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBilling(QWidget *parent = nullptr);

    BillChoices *Choices;
    TApEdit *EBesarPembayaran;
    QLabel *LLamaAngsuran;
    TApEdit *ELamaAngsuran;
    TwoListPicker *Picker;
    QProgressBar *pbProses;
    QPushButton *BitBtn1;
    QPushButton *BtnProses;
    QPushButton *BtnKeluar;

    void LoadUnselectedList();
    void LoadSelectedList();

    void FormShow();
    void BtnProsesClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing, by Keluar or otherwise, unpicks every pick of the class.
    void done(int result) override;

private:
    QLayout *BuildCommands();
    void ConnectEvents();
    void ShowInstallmentField();
    void CbkelasChange();
    void HoldPlacementsOfClass();
    void LockClassWhilePicked();
    bool ReadOrder(BillOrder &order);
    QVector<BillingRun::Placement> PickedPlacements() const;
    void RunBilling();
    void BeginRun(int students);
    void StepRun(int done);
    void EndRun();
    void EnableCommands(bool enabled);

    bool running_ = false;
    RunProgress progress_;
};
