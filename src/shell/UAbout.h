#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Tentang Kami": one picture, where the log is, and a button that closes it.
class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    QPushButton *BtnTutup;
    // Where the program writes its log, for whoever looks into a fault.
    QLabel *LblLog;
};
