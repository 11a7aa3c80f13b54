#include "NewStudent.h"

#include "Clock.h"
#include "DataSet.h"
#include "UDM.h"


#include <stdexcept>

namespace NewStudent {

bool Code39Carries(const QString &noInduk)
{
    static const QString signs = QStringLiteral(" -.$/+%");
    for (const QChar c : noInduk) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool capital = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        if (!digit && !capital && !signs.contains(c))
            return false;
    }
    return true;
}

bool NoIndukInUse(const QString &noInduk)
{
    DataSet &q = DM->Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT COUNT(*) AS jumlah FROM tblsiswa WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.Open();
    return q.FieldByName(QStringLiteral("jumlah")).AsInteger() > 0;
}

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
    query.ParamByName(QStringLiteral("Foto"), student.foto.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                                                     : QVariant(student.foto));
}

void Save(const Student &student, const QString &classId, const QString &yearId)
{
    TransactionGuard transaction(DM->Koneksi());
    DataSet &q = DM->Ainsert;
    q.Clear();
    q.Add(QStringLiteral("INSERT INTO tblsiswa (Noinduk,NISN,Nama,JenisKelamin,TempatLahir,TanggalLahir,Agama,"
                         "AlamatSiswa,TELP,wali,Foto,flagImport,FlagNonAktif)"));
    q.Add(QStringLiteral("VALUES (:Noinduk,:NISN,:Nama,:JenisKelamin,:TempatLahir,:TanggalLahir,:Agama,"
                         ":AlamatSiswa,:TELP,:wali,:Foto,:flagImport,:FlagNonAktif)"));
    BindFields(q, student);
    q.ParamByName(QStringLiteral("Noinduk"), student.noInduk);
    q.ParamByName(QStringLiteral("flagImport"), student.imported);
    q.ParamByName(QStringLiteral("FlagNonAktif"), false);
    q.ExecSQL();

    q.Clear();
    q.Add(QStringLiteral("INSERT INTO tblmutasi (idmutasi,Noinduk,idkelas,idtahunajaran,tglmutasiKelas,"
                         "KeteranganMutasi,flagaktif)"));
    q.Add(QStringLiteral("VALUES (:idmutasi,:Noinduk,:idkelas,:idtahunajaran,:tglmutasiKelas,"
                         ":KeteranganMutasi,:flagaktif)"));
    q.ParamByName(QStringLiteral("Noinduk"), student.noInduk);
    q.ParamByName(QStringLiteral("idkelas"), classId);
    q.ParamByName(QStringLiteral("idtahunajaran"), yearId);
    q.ParamByName(QStringLiteral("tglmutasiKelas"), Clock::Instance().Today());
    q.ParamByName(QStringLiteral("KeteranganMutasi"), QStringLiteral("Siswa Baru"));
    q.ParamByName(QStringLiteral("flagaktif"), true);
    ExecInsertWithNewKey(q, QStringLiteral("idmutasi"), QStringLiteral("tblmutasi"), QStringLiteral("idmutasi"));
    transaction.Commit();
}

QString ClassId(const QString &kelas)
{
    DataSet &q = DM->AKelas;
    q.Clear();
    q.Add(QStringLiteral("SELECT idKelas FROM tblkelas"));
    q.Add(QStringLiteral("WHERE kelas=:k"));
    q.ParamByName(QStringLiteral("k"), kelas);
    q.Open();
    if (q.IsEmpty())
        throw std::runtime_error("Kelas tidak ditemukan.");
    return q.FieldByName(QStringLiteral("idKelas")).AsString();
}

ActiveYearLookup::Year ActiveYear()
{
    const ActiveYearLookup::Year year = DM->ActiveYear.Read();
    if (!year.IsValid())
        throw std::runtime_error("Tidak ada tahun ajaran yang aktif.");
    return year;
}

} // namespace NewStudent
