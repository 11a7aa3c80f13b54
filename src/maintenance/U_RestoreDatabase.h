#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Restore Database": puts the contents of a backup in place of the database in use,
// after checking the backup and keeping a copy of what it replaces, and connects
// the program to the restored data.
class TFrmRestoreDatabase : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRestoreDatabase(QWidget *parent = nullptr);

    QLabel *LblDatabase;
    QLineEdit *eLokasiDb;
    QPushButton *BtnCari;
    QPushButton *BtnConnect;
    QPushButton *btClose;

    void BtnCariClick();
    void BtnConnectClick();
    void btCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
};
