/*
 * Inserts one active placement dated today and hands back the key it was written with.
 */
#include "Placements.h"

#include "Desk.h"

QString InsertPlacement(const Desk &desk, const NewPlacement &placement)
{
    LedgerQuery q(desk, QStringLiteral("TulisMutasi"));
    q.Add(QStringLiteral("INSERT INTO tblmutasi"));
    q.Add(QStringLiteral("(idmutasi,Noinduk,idkelas,idtahunajaran,tglmutasiKelas,KeteranganMutasi,flagaktif"));
    // The column list and the value list both test placement.remark, so keterangantambahan appears
    // in both or in neither and the parameters stay matched.
    q.Add(placement.remark ? QStringLiteral(",keterangantambahan)") : QStringLiteral(")"));
    q.Add(QStringLiteral(
        "VALUES (:idmutasi,:Noinduk,:idkelas,:idtahunajaran,:tglmutasiKelas,:KeteranganMutasi,:flagaktif"));
    q.Add(placement.remark ? QStringLiteral(",:keterangantambahan)") : QStringLiteral(")"));
    q.ParamByName(QStringLiteral("Noinduk"), placement.noInduk);
    q.ParamByName(QStringLiteral("idkelas"), placement.classId);
    q.ParamByName(QStringLiteral("idtahunajaran"), placement.yearId);
    q.ParamByName(QStringLiteral("tglmutasiKelas"), desk.Today());
    q.ParamByName(QStringLiteral("KeteranganMutasi"), placement.reason);
    q.ParamByName(QStringLiteral("flagaktif"), true);
    if (placement.remark)
        q.ParamByName(QStringLiteral("keterangantambahan"), *placement.remark);
    // idmutasi is named as the key parameter here, and its value is read back from that parameter
    // after the insert.
    ExecInsertWithNewKey(q, QStringLiteral("idmutasi"), QStringLiteral("tblmutasi"), QStringLiteral("idmutasi"));
    return q.Param(QStringLiteral("idmutasi")).toString();
}
