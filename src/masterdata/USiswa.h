/*
 * Declares the student entry window, its public widgets and the ids that link its steps. The
 * active year and class ids come from FormShow and the class combo, and they steer both the list
 * and each new admission. The selected student's ids are filled when a row is shown and emptied on
 * reset.
 */
#pragma once

#include "NewStudent.h"
#include "UMasterData.h"

#include <QByteArray>

#include <functional>

class PictureBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;

// The students of one class in the active year: entering, looking up, editing and
// removing them, and printing their cards.
class TFrmSiswa : public TFrmMasterData
{
    Q_OBJECT

public:
    explicit TFrmSiswa(QWidget *parent = nullptr);

    QLineEdit *etahunajaran;
    QComboBox *Cbkelas;
    QLineEdit *ENoinduk;
    QLineEdit *Enama;
    QLineEdit *Enisn;
    QComboBox *CBJenisKelamin;
    QLineEdit *Etempat;
    QDateEdit *Dtptgl;
    QComboBox *CbAgama;
    QPlainTextEdit *Ealamat;
    QLineEdit *Ewali;
    QLineEdit *ETelp;
    PictureBox *Foto;
    QPushButton *SpeedButton1;
    QRadioButton *RBsatu;
    QRadioButton *RBSemua;
    QRadioButton *RBPrint;
    QPushButton *BtnCetak;

    // Id of the active year, set once in FormShow; new placements are made in this year.
    QString ActiveYearId;
    // Id of the class chosen in Cbkelas; it filters the list and is the class of each new student.
    QString SelectedClassId;
    // Empty until a row is shown; the key for Ubah and Hapus, and for the single-card printing.
    QString SelectedNoInduk;
    // Placement id of the shown row; it picks the card's row and the row the list returns to after
    // printing.
    QString SelectedMutasiId;

    void LoadActiveYear();
    void FillClassCombo();
    void LookupClassId();
    void LoadStudents();
    void ShowSelectedStudent();

    void CbkelasChange();
    void SpeedButton1Click();
    void BtnCetakClick();
    void GrDataCellClick() override;

public slots:
    void reject() override;

protected:
    void FormShow() override;
    void LoadList() override { LoadStudents(); }
    void ShowSelected() override { ShowSelectedStudent(); }
    void InsertRecord() override;
    void UpdateRecord() override;
    int DeleteRecord() override;
    QString RowName() const override;
    void ClearFields() override;
    void ClearForAdd() override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildSelectionBar();
    void BuildPhotoPanel();
    void BuildPrintChoice();
    void ShowPhoto(const QByteArray &jpeg);
    QByteArray StoredPhoto(const QString &noInduk);
    QDate BirthDate() const;
    void ShowBirthDate(const QDate &date);
    NewStudent::Student EnteredStudent() const;
    bool NoIndukAccepted(const QString &noInduk);
    void OpenListed(const QString &columns);
    void OpenShownStudentWithPhoto();
    void ShowCards(const QString &report, const std::function<void()> &openStudents);

    // The bytes saved as Foto, kept even when they do not decode into a picture.
    QByteArray photo_;
};
