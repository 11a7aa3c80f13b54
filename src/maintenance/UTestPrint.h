#pragma once

#include <QDialog>

class QGroupBox;
class QTextEdit;
class QPushButton;

// "Test Printer": shows the sample receipt page in the report preview, so that the
// office can check the printer and the paper before printing real receipts.
class TFrmTestPrint : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmTestPrint(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QTextEdit *Memo1;
    QPushButton *BtnSimpan;
    QPushButton *Button1;

    void BtnSimpanClick();
    void Button1Click();
};
