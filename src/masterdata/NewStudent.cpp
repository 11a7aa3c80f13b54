/*
 * Holds the database lookups that the student window and the student import share before a student
 * is admitted. Code39Carries checks No Induk without touching the database. NoIndukInUse counts
 * matching rows in tblsiswa, and ClassId turns a class name into its idKelas. ActiveYear and
 * ClassId throw std::runtime_error when nothing is found instead of returning an empty value.
 */
#include "NewStudent.h"

#include "DataSet.h"
#include "UDM.h"

#include <stdexcept>

namespace NewStudent {

bool Code39Carries(const QString &noInduk)
{
    static const QString signs = QStringLiteral(" -.$/+%");
    // An empty text passes because the loop never runs, so callers must check for emptiness
    // themselves.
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
    // The shared DM->Aselect dataset is cleared and given new SQL, so whatever it held before is
    // replaced.
    q.Clear();
    q.Add(QStringLiteral("SELECT COUNT(*) AS jumlah FROM tblsiswa WHERE Noinduk=:n"));
    q.ParamByName(QStringLiteral("n"), noInduk);
    q.Open();
    return q.FieldByName(QStringLiteral("jumlah")).AsInteger() > 0;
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

}  // namespace NewStudent
