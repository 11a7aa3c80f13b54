/*
 * Reads the active academic year row and builds SQL conditions that tie placements and bills to
 * that year by its text rather than its id. Read opens and closes its own query on each call, and
 * Refresh also emits Changed.
 */
#include "ActiveYear.h"

namespace {
// Yields every TahunAjaran text of a row marked aktif; nesting it matches both semester rows of
// the active year.
const QString ActiveYearTexts = QStringLiteral("SELECT a.TahunAjaran FROM tblTahunAjaran a WHERE a.aktif=true");
}

ActiveYearLookup::ActiveYearLookup(QObject *parent) : QObject(parent), query_(QStringLiteral("ActiveYear"))
{
    // When several rows are active, the latest Mulai wins, then the highest id.
    query_.SetSQL(QStringLiteral("SELECT idTahunAjaran, TahunAjaran, semester FROM tblTahunAjaran"
                                 " WHERE aktif=true ORDER BY Mulai DESC, idTahunAjaran DESC"));
}

void ActiveYearLookup::SetConnectionName(const QString &connectionName)
{
    query_.SetConnectionName(connectionName);
}

ActiveYearLookup::Year ActiveYearLookup::Read()
{
    query_.Open();
    Year year;
    // With no active row, year.id stays empty and IsValid reports false.
    if (!query_.IsEmpty()) {
        year.id = query_.FieldByName(QStringLiteral("idTahunAjaran")).AsString();
        year.tahunAjaran = query_.FieldByName(QStringLiteral("TahunAjaran")).AsString();
        year.semester = query_.FieldByName(QStringLiteral("semester")).AsString();
    }
    query_.Close();
    return year;
}

ActiveYearLookup::Year ActiveYearLookup::Refresh()
{
    const Year year = Read();
    emit Changed(year);
    return year;
}

QString ActiveYearLookup::PlacementCondition(const QString &yearIdColumn)
{
    return yearIdColumn + QStringLiteral(" IN (SELECT y.idTahunAjaran FROM tblTahunAjaran y WHERE y.TahunAjaran IN (")
           + ActiveYearTexts + QStringLiteral("))");
}

QString ActiveYearLookup::SchoolYearsActiveFirst()
{
    // MAX over one text's rows marks a year active when any of its semester rows is; sorting on
    // that column first puts it on top.
    return QStringLiteral("SELECT TahunAjaran, MAX(CASE WHEN Aktif THEN 1 ELSE 0 END) AS aktif FROM tbltahunajaran"
                          " GROUP BY TahunAjaran ORDER BY 2 DESC, TahunAjaran DESC");
}

QString ActiveYearLookup::BillCondition(const QString &billYearColumn)
{
    return billYearColumn + QStringLiteral(" IN (") + ActiveYearTexts + QStringLiteral(")");
}
