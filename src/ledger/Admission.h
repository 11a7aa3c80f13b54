#pragma once

#include "Desk.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class DataSet;

// A new student entering the school, by the student window or by an import.
namespace Admission {

struct Student
{
    QString noInduk;
    QString nisn;
    QString nama;
    QString jenisKelamin;
    QString tempatLahir;
    QDate tanggalLahir;  // invalid: none
    QString agama;
    QString alamatSiswa;
    QString telp;
    QString wali;
    QByteArray foto;  // empty: none
    bool imported = false;
};

// Binds every column of the student but No Induk and the flags, by their column names.
void BindFields(DataSet &query, const Student &student);

// Writes the student and its first placement, "Siswa Baru" today in the class and
// year row given, together or not at all (inside the caller's transaction when
// there is one). A No Induk already in use is refused by the database (a
// DatabaseError of kind Constraint). The new placement's id.
QString Admit(const Desk &desk, const Student &student, const QString &classId, const QString &yearId);

}  // namespace Admission
