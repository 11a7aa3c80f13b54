#pragma once

#include "ActiveYear.h"
#include "Admission.h"

#include <QString>

// What the student window and the student import share: the class and year a new
// student goes into and the rule for No Induk (the writing is Admission::Admit).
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

// The fields' labels in the student window; the import also knows a sheet's columns by them.
namespace Label {
inline const QString NoInduk = QStringLiteral("No Induk");
inline const QString Nama = QStringLiteral("Nama");
inline const QString Nisn = QStringLiteral("NISN");
inline const QString JenisKelamin = QStringLiteral("Jenis Kelamin");
inline const QString TempatLahir = QStringLiteral("Tempat Lahir");
inline const QString TanggalLahir = QStringLiteral("Tanggal Lahir");
inline const QString Agama = QStringLiteral("Agama");
inline const QString Alamat = QStringLiteral("Alamat");
inline const QString Wali = QStringLiteral("Nama Wali");
inline const QString Telp = QStringLiteral("Telp / HP");
}  // namespace Label

// The student as the windows enter and import it.
using Student = Admission::Student;

// Told when a window that places new students opens without a class or an active year.
inline const QString NoClassOrYearText =
    QStringLiteral("Data Kelas atau Tahun ajaran kosong atau tahun ajaran belum diaktifkan !");

// The card prints No Induk as a Code 39 bar code, which carries only these characters.
inline const QString Code39Rule =
    QStringLiteral("No Induk hanya boleh berisi angka, huruf A-Z, spasi dan tanda - . $ / + %");
bool Code39Carries(const QString &noInduk);
bool NoIndukInUse(const QString &noInduk);

// idKelas of the class so named; throws when there is none.
QString ClassId(const QString &kelas);
// The active year; throws when no year is active.
ActiveYearLookup::Year ActiveYear();

}  // namespace NewStudent
