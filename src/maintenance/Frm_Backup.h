#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Backup Database": writes a consistent snapshot of the database in use to a file
// the user chooses, while the program (and other desks) go on working.
class TFrmBackup : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmBackup(QWidget *parent = nullptr);

    QLabel *LblDatabase;
    QLineEdit *ELokasiDb;
    QPushButton *BtnCariLokasi;
    QPushButton *BtnBackup;
    QPushButton *BtnClose;

    void BtnCariLokasiClick();
    void BtnBackupClick();
    void BtnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
};
