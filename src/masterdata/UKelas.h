#pragma once

#include "UMasterData.h"

class TApEdit;

// The school's classes: grade, name and a note.
class TFrmKelas : public TFrmMasterData
{
    Q_OBJECT

public:
    explicit TFrmKelas(QWidget *parent = nullptr);

    TApEdit *ETingkat;
    QLineEdit *EKelas;
    QLineEdit *EKeterangan;

    void LoadClasses();
    void ShowSelectedClass();
    void InsertClass();
    void UpdateClass();

protected:
    void LoadList() override { LoadClasses(); }
    void ShowSelected() override { ShowSelectedClass(); }
    void InsertRecord() override { InsertClass(); }
    void UpdateRecord() override { UpdateClass(); }
    int DeleteRecord() override;
    QString RowName() const override;
    // Tambah keeps the fields, so a row clicked just before can be the start of a new one.
    void ClearForAdd() override { }

private:
    QVariant Grade() const;
    bool GradeIsWhole() const;
};
