#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the user name and password.
class TFrmLogin : public QDialog
{
    Q_OBJECT

public:
    // The result when the user chose "Batal": the program ends.
    enum { EndProgram = 2 };

    explicit TFrmLogin(QWidget *parent = nullptr);

    QLineEdit *ELogin;
    QLineEdit *EPassword;
    QPushButton *BtnLogin;
    QPushButton *BtnBatal;

    void BtnLoginClick();
    void BtnBatalClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Makes a password field show "#" for each character.
void UseHashMask(QLineEdit *edit);
