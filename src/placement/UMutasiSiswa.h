#pragma once

#include "RunProgress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TDM;
class TwoListPicker;

// One student's move into the active year, as every placement run makes it: the
// new placement and the retirement of the earlier ones in one transaction. The
// transaction first takes the student's row, so that two desks moving the same
// student take turns, and then checks again that the move is still due.
class PlacementMove
{
public:
    enum class Kind { Promotion, KeptBack, Graduation };
    enum class Result {
        Moved,
        SecondMoveInYear,  // the student already has a placement in the active year
        MovedElsewhere,    // the picked placement is no longer the student's active one
    };

    // The new placements go into the class given, on the year row given (the
    // active year's GANJIL row).
    PlacementMove(TDM &dm, Kind kind, const QString &classId, const QString &yearId);

    Result Move(const QString &idMutasi, const QString &noInduk);
    QString Remark() const;

private:
    void LockStudent(const QString &noInduk);
    bool StillActive(const QString &idMutasi);
    bool FindPlacementInYear(const QString &noInduk);
    void InsertPlacement(const QString &noInduk);
    void DeactivateAllPlacements(const QString &noInduk);
    void UnselectStudent(const QString &idMutasi);

    TDM &dm_;
    Kind kind_;
    QString classId_;
    QString yearId_;
};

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
