/*
 * Admits a new student. BindFields fills the student parameters by column name and is also usable
 * by other callers. Admit adds No Induk and the flags, inserts the tblsiswa row, then writes the
 * first placement through InsertPlacement. It commits only after both writes have run.
 */
#include "Admission.h"

#include "Placements.h"

namespace Admission {

void BindFields(DataSet &query, const Student &student)
{
    query.ParamByName(QStringLiteral("NISN"), student.nisn);
    query.ParamByName(QStringLiteral("Nama"), student.nama);
    query.ParamByName(QStringLiteral("JenisKelamin"), student.jenisKelamin);
    query.ParamByName(QStringLiteral("TempatLahir"), student.tempatLahir);
    query.ParamByName(QStringLiteral("TanggalLahir"), student.tanggalLahir);
    query.ParamByName(QStringLiteral("Agama"), student.agama);
    query.ParamByName(QStringLiteral("AlamatSiswa"), student.alamatSiswa);
    query.ParamByName(QStringLiteral("TELP"), student.telp);
    query.ParamByName(QStringLiteral("wali"), student.wali);
    // An empty photo is bound as a null of byte-array type, not as an empty value, so Foto is
    // stored as NULL with a blob type.
    query.ParamByName(QStringLiteral("Foto"),
                      student.foto.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(student.foto));
}

QString Admit(const Desk &desk, const Student &student, const QString &classId, const QString &yearId)
{
    // The commit is reached only after both the student insert and the placement insert have run,
    // so the two land together.
    TransactionGuard transaction(desk.Database());
    LedgerQuery q(desk, QStringLiteral("TulisSiswaBaru"));
    q.Add(QStringLiteral("INSERT INTO tblsiswa (Noinduk,NISN,Nama,JenisKelamin,TempatLahir,TanggalLahir,Agama,"
                         "AlamatSiswa,TELP,wali,Foto,flagImport,FlagNonAktif)"));
    q.Add(QStringLiteral("VALUES (:Noinduk,:NISN,:Nama,:JenisKelamin,:TempatLahir,:TanggalLahir,:Agama,"
                         ":AlamatSiswa,:TELP,:wali,:Foto,:flagImport,:FlagNonAktif)"));
    BindFields(q, student);
    q.ParamByName(QStringLiteral("Noinduk"), student.noInduk);
    q.ParamByName(QStringLiteral("flagImport"), student.imported);
    // A newly admitted student always starts active.
    q.ParamByName(QStringLiteral("FlagNonAktif"), false);
    q.ExecSQL();

    const QString placementId =
        InsertPlacement(desk, {student.noInduk, classId, yearId, QStringLiteral("Siswa Baru"), std::nullopt});
    transaction.Commit();
    return placementId;
}

}  // namespace Admission
