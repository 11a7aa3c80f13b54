#pragma once

#include "EditMode.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QPlainTextEdit;

// "Siswa Non Aktif": a student leaves the school (moved, expelled, withdrawn). The
// step writes a last placement with the reason and a remark, and makes every
// placement of the student inactive; a student with an unpaid bill cannot leave.
class TFrmMutasiIndividu : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmMutasiIndividu(QWidget *parent = nullptr);

    QGroupBox *GroupBox2;
    QLineEdit *eSearch;
    QTableView *grData;
    QLabel *lbjml;
    QGroupBox *GroupBox3;
    QComboBox *Cbkelas;
    QComboBox *CBJenis;
    QGroupBox *Gbinfo;
    QLineEdit *ENoinduk;
    QLineEdit *Enisn;
    QLineEdit *Enama;
    QComboBox *CBJenisKelamin;
    QLineEdit *Etempat;
    QDateEdit *Dtptgl;
    QLabel *Foto;
    QGroupBox *GroupBox1;
    QLineEdit *etahunajaran;
    QLineEdit *Esemester;
    QGroupBox *GroupBox4;
    QPlainTextEdit *Etambahan;
    QPushButton *Btntambah;
    QPushButton *BtnSimpan;
    QPushButton *BtnBatal;
    QPushButton *BtnKeluar;

    QString ActiveYearId;
    QString ClassId;

    void LoadActiveYear();
    void FillClasses();
    void ReadClassId();
    void LoadStudents();
    void ShowStudent();
    void ResetForm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BtntambahClick();
    void BtnSimpanClick();
    void SearchChanged();
    void ClassChanged();
    void LeaveSchool();
    QString LeaveQuestion() const;
    void ShowPhoto(const QString &noInduk);

    EditMode mode_;
    bool shown_ = false;
};
