#pragma once

#include <QDialog>

class QPushButton;

// "Tentang Kami": one picture and a button that closes it.
class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    QPushButton *BtnTutup;
};
