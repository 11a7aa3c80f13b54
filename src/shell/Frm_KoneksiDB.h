#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Points the running program at another database: a file on this computer, or a
// PostgreSQL server shared by several cashier desks. The connection is tried
// before anything is saved; only a database that opened goes into main.ini.
class TFrmKoneksiDB : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmKoneksiDB(QWidget *parent = nullptr);

    QRadioButton *RBFile;
    QRadioButton *RBServer;
    QGroupBox *GBFile;
    QLineEdit *ELokasi;
    QPushButton *BtnCariLokasi;
    QGroupBox *GBServer;
    QLineEdit *EHost;
    QLineEdit *EPort;
    QLineEdit *ENamaDatabase;
    QLineEdit *EUser;
    QPushButton *BtnConnect;
    QPushButton *BtnClose;

    // The database the fields name: the file's path or the server's address.
    QString Location() const;

    void BtnCariLokasiClick();
    void BtnConnectClick();
    void BtnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowChosenKind();
};
