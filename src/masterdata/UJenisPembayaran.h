#pragma once

#include "UMasterData.h"

class QComboBox;
class QPlainTextEdit;

// The payment items that the school bills, each of one kind: monthly, one-off or
// by installments.
class TFrmJenisPembayaran : public TFrmMasterData
{
    Q_OBJECT

public:
    explicit TFrmJenisPembayaran(QWidget *parent = nullptr);

    QGroupBox *GroupBox2;
    QComboBox *CBJenis;
    QPlainTextEdit *EKeterangan;

    void LoadPaymentTypes();
    void ShowSelectedPaymentType();
    void InsertPaymentType();
    void UpdatePaymentType();

protected:
    void FormShow() override;
    void LoadList() override { LoadPaymentTypes(); }
    void ShowSelected() override { ShowSelectedPaymentType(); }
    void InsertRecord() override { InsertPaymentType(); }
    void UpdateRecord() override { UpdatePaymentType(); }
    int DeleteRecord() override;

private:
    void BindItem(DataSet &query) const;
};
