#pragma once

#include "UMasterData.h"

// The banks through which parents may pay: name, the school's account and a note.
class TFrmBank : public TFrmMasterData
{
    Q_OBJECT

public:
    explicit TFrmBank(QWidget *parent = nullptr);

    QLineEdit *Ebank;
    QLineEdit *ERekening;
    QLineEdit *Eketerangan;

    void LoadBanks();
    void ShowSelectedBank();
    void InsertBank();
    void UpdateBank();

protected:
    void LoadList() override { LoadBanks(); }
    void ShowSelected() override { ShowSelectedBank(); }
    void InsertRecord() override { InsertBank(); }
    void UpdateRecord() override { UpdateBank(); }
    int DeleteRecord() override;

private:
    bool NamedByPayments() const;
    // The name the bank had when it was shown.
    QString ShownName;
};
