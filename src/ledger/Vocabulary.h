#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The words bills are stored with. Code names them by these enums; the stored texts
// below are the only place the words are written, and statements bind them as values.
namespace Bills {

// StatusBilling.
enum class Status { Open, Paid };
// JenisPembayaran of a payment item: paid per month, once, or in installments.
enum class Kind { Monthly, OneOff, Installment };
// PembayaranVia holds "TUNAI" for cash, otherwise the bank's name.
enum class Channel { Cash, Bank };
// NamaBilling of a monthly bill.
enum class Month {
    January = 1,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December
};

QString Text(Status status);
QString Text(Kind kind);
QString Text(Month month);
// The channel's stored text: "TUNAI", or the bank's name.
QString Text(Channel channel, const QString &bank = QString());

// The stored text read back; empty when it is none of the words (compared without case).
std::optional<Status> StatusOf(const QString &text);
std::optional<Kind> KindOf(const QString &text);
std::optional<Month> MonthOf(const QString &text);
Channel ChannelOf(const QString &via);

// The kinds in the order the windows list them (monthly, one-off, installment).
QStringList KindTexts();
// "JANUARI" ... "DESEMBER".
QStringList MonthTexts();

// What the audit trail says was done to a bill row.
enum class AuditAction {
    Cancelled,
    InstallmentDeleted,
    InstallmentRecomputed,
    CorrectionDeleted,
    CorrectionReopened,
    EmptyReceiptClosed,
};
QString Text(AuditAction action);

}  // namespace Bills
