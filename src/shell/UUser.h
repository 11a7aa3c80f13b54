/*
 * Declares the dialog that keeps the user table. It has public widgets and click handlers for its
 * buttons, private helpers for writing, deleting and checking records, and an EditMode that
 * switches its controls between view, add and edit.
 */
#pragma once

#include "EditMode.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Form User": the users who may log in, with their full names and groups.
class TFrmUser : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmUser(QWidget *parent = nullptr);

    QLabel *LblJumlah;
    QLineEdit *Ecari;
    QTableView *grDataR;
    QGroupBox *gbinfo;
    QComboBox *CbGroup;
    QLineEdit *ENama;
    QLineEdit *Euser;
    QLineEdit *Epassword;
    QLineEdit *Eulang;
    QPushButton *BtnSimpan;
    QPushButton *BtnBatal;
    QPushButton *BtnTambah;
    QPushButton *BtnUbah;
    QPushButton *BtnHapus;
    QPushButton *BtnKeluar;

    void FillGroupCombo();
    void LoadUsers();
    void ShowSelectedUser();
    void BtnTambahClick();
    void BtnUbahClick();
    void BtnSimpanClick();
    void BtnHapusClick();
    void BtnBatalClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void InsertUser();
    void UpdateUser();
    void WriteUserChange();
    bool KeepsAUserManager(const std::function<void()> &change);
    void ShowHighlightedUser();
    void DeleteUser();
    bool UserNameTaken();
    void SetMode(EditMode::Mode mode);
    void AfterUserWritten();
    void ClearFields();

    // The id of the user shown in the entry fields, held as text.
    QString SelectedId;
    // Bound to this dialog. Its current mode decides which controls are enabled and which are
    // visible.
    EditMode mode_;
};
