#pragma once

#include <QDialog>
#include <QStringList>

class BillChoices;
class DataSet;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The bills of one class and one payment item (and month) of the active year that
// nothing has been paid on, and their deletion: the way to take back a run.
class TFrmLihatBilling : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLihatBilling(QWidget *parent = nullptr);

    BillChoices *Choices;
    QGroupBox *GroupBox2;
    QLineEdit *ECari;
    QTableView *grData;
    QLabel *lblLeft;
    QPushButton *BitBtn1;
    QPushButton *BtnKeluar;

    void FormShow();
    void LoadBills();
    void DeleteListedBills();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *BuildList();
    QStringList ListedBills() const;
    void PrepareBills(DataSet &query) const;
};
