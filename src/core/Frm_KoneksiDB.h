/*
 * Declares the connection dialog, whose widgets and click handlers are public and wired in the
 * constructor; showEvent empties the location field on each showing.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Points the running program at another database file.
class TFrmKoneksiDB : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmKoneksiDB(QWidget *parent = nullptr);

    QLineEdit *ELokasi;
    QPushButton *BtnCariLokasi;
    QPushButton *BtnConnect;
    QPushButton *BtnClose;

    void BtnCariLokasiClick();
    void BtnConnectClick();
    void BtnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
};
