#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StudentNumberTarget;

// Finds a student who still has open bills, by name and class, and hands the
// student's number to the window that opened it.
class TFrmCariBilling : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCariBilling(StudentNumberTarget *target, QWidget *parent = nullptr);

    QGroupBox *GroupBox2;
    QComboBox *CBKelas;
    QGroupBox *GroupBox1;
    QLineEdit *ESearch;
    QTableView *GrData;
    QLabel *lbjml;
    QPushButton *BtnKeluar;

    void FormShow();
    void FillSearchClasses();
    void LoadBillStudents();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void HandOver(int row);

    StudentNumberTarget *target_;
};
