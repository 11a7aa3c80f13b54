#pragma once

#include "ActiveYear.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class DataSet;

// What the student window and the student import share: the class and year a new
// student goes into, the rule for No Induk, and the writing of a new student.
namespace NewStudent {

// How many characters each column of tblsiswa holds.
constexpr int NoIndukLength = 30;
constexpr int NamaLength = 50;
constexpr int NisnLength = 30;
constexpr int TempatLahirLength = 30;
constexpr int AgamaLength = 30;
constexpr int AlamatLength = 230;
constexpr int TelpLength = 200;
constexpr int WaliLength = 50;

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

// Told when a window that places new students opens without a class or an active year.
inline const QString NoClassOrYearText =
    QStringLiteral("Data Kelas atau Tahun ajaran kosong atau tahun ajaran belum diaktifkan !");

// The card prints No Induk as a Code 39 bar code, which carries only these characters.
inline const QString Code39Rule =
    QStringLiteral("No Induk hanya boleh berisi angka, huruf A-Z, spasi dan tanda - . $ / + %");
bool Code39Carries(const QString &noInduk);
bool NoIndukInUse(const QString &noInduk);

// Binds every column of the student but No Induk and the flags, by their column names.
void BindFields(DataSet &query, const Student &student);

// Writes the student and its first placement, "Siswa Baru" today in the class and
// year, together or not at all (inside the caller's transaction when there is one).
void Save(const Student &student, const QString &classId, const QString &yearId);

// idKelas of the class so named; throws when there is none.
QString ClassId(const QString &kelas);
// The active year; throws when no year is active.
ActiveYearLookup::Year ActiveYear();

} // namespace NewStudent
