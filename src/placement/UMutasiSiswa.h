#pragma once

#include "PlacementMove.h"
#include "RunProgress.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TwoListPicker;

// Moves the students of one class, as a group, into the active academic year:
// promoted to a class one level up, kept back in their class, or graduated.
class TFrmMutasiSiswa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmMutasiSiswa(QWidget *parent = nullptr);

    QGroupBox *GroupBox3;
    QLineEdit *etahunajaran;
    QRadioButton *RBNaik;
    QRadioButton *RBAlumni;
    QRadioButton *RBTidak;
    QGroupBox *GroupBox5;
    QComboBox *Cbkelas;
    QComboBox *CbKelasRight;
    TwoListPicker *Picker;
    QProgressBar *pbProses;
    QPushButton *BtnProses;
    QPushButton *BtnKeluar;

    // The active year's GANJIL row, on which every new placement of this window lies.
    QString FirstSemesterId;
    int SourceLevel = 0;

    void LoadActiveYear();
    void FillSourceClasses();
    void ReadSourceClassLevel();
    void FillTargetClasses();
    void LocateTargetClass();
    void LoadUnselectedList();
    void LoadSelectedList();

    void FormShow();
    void CbkelasChange();
    void BtnProsesClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing, by Keluar or otherwise, unpicks every pick of the source class.
    void done(int result) override;

private:
    QLayout *BuildOptions();
    QLayout *BuildCommands();
    void ConnectEvents();
    PlacementMove::Kind ChosenKind() const;
    void RunChosenOutcome();
    bool ActiveYearReady();
    QString ClassIdFor(PlacementMove::Kind kind) const;
    void MovePicked(PlacementMove &move);
    void BeginRun(int students);
    void StepRun(int done);
    void EndRun();
    void EnableCommands(bool enabled);
    void LockSourceClassWhilePicked();

    bool running_ = false;
    RunProgress progress_;
};
