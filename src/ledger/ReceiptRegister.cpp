#include "ReceiptRegister.h"

#include "Desk.h"

namespace ReceiptRegister {

QString Open(const Desk &desk)
{
    LedgerQuery q(desk, QStringLiteral("Faktur"));
    q.Add(QStringLiteral("INSERT INTO tblfaktur (FakturBayar, FakturUser, FakturAddBy, tglBuka)"));
    q.Add(QStringLiteral("VALUES (:faktur, :user, :oleh, :waktu)"));
    q.ParamByName(QStringLiteral("user"), desk.user);
    q.ParamByName(QStringLiteral("oleh"), desk.userName);
    q.ParamByName(QStringLiteral("waktu"), desk.Now());
    ExecInsertWithNewKey(q, QStringLiteral("faktur"), QStringLiteral("tblfaktur"), QStringLiteral("FakturBayar"));
    return q.Param(QStringLiteral("faktur")).toString();
}

void Close(const Desk &desk, const QString &receipt)
{
    LedgerQuery q(desk, QStringLiteral("Faktur"));
    q.Add(QStringLiteral("UPDATE tblfaktur SET tglTutup=:waktu WHERE FakturBayar=:faktur"));
    q.ParamByName(QStringLiteral("waktu"), desk.Now());
    q.ParamByName(QStringLiteral("faktur"), receipt);
    q.ExecSQL();
}

}  // namespace ReceiptRegister
