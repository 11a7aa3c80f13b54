/*
 * Declares the dialog for access groups: a grid of groups with an entry box for a group's name and
 * description, and a second box where a group is picked in CbGroup and its menu rights are listed
 * in CLBMenu. Saving is split into InsertGroup and RenameGroup, which both report a WriteOutcome,
 * followed by AfterGroupWritten. mode_ switches the controls between viewing and entering.
 */
#pragma once

#include "Dialogs.h"
#include "EditMode.h"

#include <QDialog>

class DataSet;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

// "Form Group Akses": the access groups and the menu rights of each.
class TFrmGroup : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmGroup(QWidget *parent = nullptr);

    QGroupBox *gbinfo;
    QLineEdit *Egroup;
    QLineEdit *Eketerangan;
    QLabel *LblJumlah;
    QPushButton *BtnSimpan;
    QPushButton *BtnBatal;
    QTableView *grDataR;
    QPushButton *BtnTambah;
    QPushButton *BtnUbah;
    QGroupBox *GbHak;
    QComboBox *CbGroup;
    QLabel *lblMenu;
    QListWidget *CLBMenu;
    QPushButton *BtnMenu;
    QPushButton *BtnHak;
    QPushButton *BtnKeluar;

    void LoadGroups();
    void FillGroupCombo();
    void LoadMenuRows();
    void grDataRClick();
    void BtnTambahClick();
    void BtnUbahClick();
    void BtnSimpanClick();
    void BtnBatalClick();
    void BtnMenuClick();
    void BtnHakClick();
    void CbGroupChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowSteps();
    WriteOutcome InsertGroup();
    WriteOutcome RenameGroup();
    void AfterGroupWritten();
    void GenerateMenuRows(const QString &group);
    void SaveMenuRight(const QString &caption, bool allowed);
    void EnterEditState(EditMode::Mode mode);
    void ShowRights();
    void AddRight(const DataSet &menu);

    QString SelectedGroup;
    // The group whose rights the list shows (empty while it shows none).
    QString rightsGroup_;
    EditMode mode_;
};
