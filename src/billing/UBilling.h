/*
 * Declares the dialog that writes one payment item's bills for the picked students of a class. Its
 * choice, amount, installment, picker, progress and button widgets are public members, next to the
 * handlers for showing and for the two command buttons. Private steps read the order and item into
 * a BillOrder, gather the picked placements as BillingRun::Placement values and begin, step and
 * end a run. Overriding done sends every way of closing through one place.
 */
#pragma once

#include "BillingRun.h"
#include "RunProgress.h"

#include <QDialog>
#include <QString>
#include <QVector>

class BillChoices;
class QLabel;
class QProgressBar;
class QPushButton;
class TApEdit;
class TwoListPicker;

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
    bool ReadItem(BillOrder &order);
    QVector<BillingRun::Placement> PickedPlacements() const;
    void RunBilling();
    void BeginRun(int students);
    void StepRun(int done);
    void EndRun();
    void EnableCommands(bool enabled);

    bool running_ = false;
    RunProgress progress_;
};
