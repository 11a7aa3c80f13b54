#pragma once

#include <QByteArray>
#include "EditMode.h"

#include <QDialog>

class PictureBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The school's own data: name, officers, address, contacts and the two logos that
// every report prints. One record, shown and switched between view and edit.
class TFrmIdentitas : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmIdentitas(QWidget *parent = nullptr);

    QGroupBox *GBinfo;
    QLineEdit *Enamasekolah;
    QLineEdit *Ekapalasekolah;
    QLineEdit *Enipkepsek;
    QLineEdit *EnamaTU;
    QLineEdit *EnipTU;
    QLineEdit *Enrs;
    QLineEdit *Etelpon;
    QLineEdit *Ealamat;
    QLineEdit *Ekecamatan;
    QLineEdit *Ekota;
    QLineEdit *Eemail;
    QLineEdit *Ewebsite;
    QLineEdit *Ekodepos;
    QLineEdit *Efax;
    QGroupBox *GroupBox1;
    PictureBox *Image2;
    QPushButton *BtnLogoKiri;
    QGroupBox *GBlogo2;
    PictureBox *logotambahan;
    QPushButton *BtnLogoKanan;
    QPushButton *BtnUbah;
    QPushButton *BtnSimpan;
    QPushButton *BtnBatal;
    QPushButton *BtnKeluar;

    void SetViewMode();
    void SetEditMode();
    void LoadIdentity();

    void BtnUbahClick();
    void BtnSimpanClick();
    void BtnBatalClick();
    void BtnLogoKiriClick();
    void BtnLogoKananClick();
    void BtnKeluarClick();

    // The JPEG bytes that Simpan stores for each logo (empty: no logo).
    QByteArray LeftLogo() const { return left_.jpeg; }
    QByteArray RightLogo() const { return right_.jpeg; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Logo
    {
        PictureBox *image;
        QByteArray jpeg;
    };

    void BuildLayout();
    void ClearIdentity();
    void ShowStoredLogo(Logo &logo, const QByteArray &jpeg);
    void ChooseLogo(Logo &logo);
    void SaveIdentity();
    QList<QLineEdit *> Edits() const;
    QList<QLineEdit *> RequiredEdits() const;

    Logo left_;
    Logo right_;
    QList<QLabel *> markers_;
    EditMode mode_;
    // The school name of the row shown, which Simpan updates.
    QString shownName_;
};
