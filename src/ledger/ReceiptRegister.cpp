/*
 * Keeps the tblfaktur rows for receipts. Open inserts a row for the desk's user with the opening
 * time. Close stamps tglTutup. CloseAbandoned finds the user's receipts that are still open and
 * that no tblbilling row points at, then closes each one and writes an audit row for it, all in
 * one transaction.
 */
#include "ReceiptRegister.h"

#include "Desk.h"
#include "Vocabulary.h"

#include "DataSet.h"

namespace ReceiptRegister {

QString Open(const Desk &desk)
{
    LedgerQuery q(desk, QStringLiteral("Faktur"));
    q.Add(QStringLiteral("INSERT INTO tblfaktur (FakturBayar, FakturUser, FakturAddBy, tglBuka)"));
    q.Add(QStringLiteral("VALUES (:faktur, :user, :oleh, :waktu)"));
    q.ParamByName(QStringLiteral("user"), desk.user);
    q.ParamByName(QStringLiteral("oleh"), desk.userName);
    q.ParamByName(QStringLiteral("waktu"), desk.Now());
    // The new number is drawn for the faktur parameter and read back from it as the receipt's id.
    ExecInsertWithNewKey(q, QStringLiteral("faktur"), QStringLiteral("tblfaktur"), QStringLiteral("FakturBayar"));
    return q.Param(QStringLiteral("faktur")).toString();
}

void Close(const Desk &desk, const QString &receipt)
{
    LedgerQuery q(desk, QStringLiteral("Faktur"));
    // Only the closing time is written; a receipt number with no row updates nothing.
    q.Add(QStringLiteral("UPDATE tblfaktur SET tglTutup=:waktu WHERE FakturBayar=:faktur"));
    q.ParamByName(QStringLiteral("waktu"), desk.Now());
    q.ParamByName(QStringLiteral("faktur"), receipt);
    q.ExecSQL();
}

namespace {

void AuditClosedEmpty(const Desk &desk, const QString &receipt, const QString &opened)
{
    LedgerQuery q(desk, QStringLiteral("Audit"));
    q.Add(QStringLiteral("INSERT INTO tblaudit (idAudit, Aksi, Alasan, AuditUser, AuditBy, tglAudit, FakturBayar)"));
    q.Add(QStringLiteral("VALUES (:idAudit, :aksi, :alasan, :user, :oleh, :waktu, :faktur)"));
    q.ParamByName(QStringLiteral("aksi"), Bills::Text(Bills::AuditAction::EmptyReceiptClosed));
    q.ParamByName(QStringLiteral("alasan"),
                  QStringLiteral("Faktur dibuka %1 tanpa satu pembayaran pun; ditutup saat jendela pembayaran dibuka"
                                 " lagi.")
                      .arg(opened));
    q.ParamByName(QStringLiteral("user"), desk.user);
    q.ParamByName(QStringLiteral("oleh"), desk.userName);
    q.ParamByName(QStringLiteral("waktu"), desk.Now());
    q.ParamByName(QStringLiteral("faktur"), receipt);
    ExecInsertWithNewKey(q, QStringLiteral("idAudit"), QStringLiteral("tblaudit"), QStringLiteral("idAudit"));
}

}  // namespace

int CloseAbandoned(const Desk &desk)
{
    TransactionGuard transaction(desk.Database());
    LedgerQuery open(desk, QStringLiteral("Faktur"));
    // Only this user's receipts with no closing time and no billing line qualify; a receipt with
    // even one line is never closed here.
    open.Add(QStringLiteral("SELECT FakturBayar, tglBuka FROM tblfaktur f WHERE FakturUser=:user AND tglTutup IS NULL"));
    open.Add(QStringLiteral("AND NOT EXISTS (SELECT 1 FROM tblbilling b WHERE b.FakturBayar = f.FakturBayar)"));
    open.Add(QStringLiteral("ORDER BY FakturBayar"));
    open.ParamByName(QStringLiteral("user"), desk.user);
    open.Open();
    for (open.First(); !open.Eof(); open.Next()) {
        const QString receipt = open.FieldByName(QStringLiteral("FakturBayar")).AsString();
        // The close and the audit run inside the transaction begun above and are committed
        // together at the end.
        Close(desk, receipt);
        AuditClosedEmpty(desk, receipt, open.FieldByName(QStringLiteral("tglBuka")).AsString());
    }
    transaction.Commit();
    // The count is the number of rows the select returned, which is the number closed; it is zero
    // when none were abandoned.
    return open.RecordCount();
}

}  // namespace ReceiptRegister
