/*
 * Maps the bill enums to their stored Indonesian words and back; every reverse lookup except
 * ChannelOf goes through Find, which tries each value's Text against the input.
 */
#include "Vocabulary.h"

#include <array>

namespace Bills {

namespace {

// Indexed by month number minus one, matching Month's values, which start at January = 1.
const std::array<const char *, 12> MonthWords = {"JANUARI", "FEBRUARI", "MARET",     "APRIL",   "MEI",      "JUNI",
                                                 "JULI",    "AGUSTUS",  "SEPTEMBER", "OKTOBER", "NOPEMBER", "DESEMBER"};
// The order here is the order in which KindTexts lists the kinds.
const std::array<Kind, 3> Kinds = {Kind::Monthly, Kind::OneOff, Kind::Installment};

template <typename Enum, typename List> std::optional<Enum> Find(const QString &text, const List &values)
{
    for (const Enum value : values) {
        // The input is trimmed and compared without case, so " bulanan " finds Kind::Monthly; no
        // match returns nullopt.
        if (Text(value).compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

}  // namespace

QString Text(Status status)
{
    // Every status other than Open gives "LUNAS".
    return status == Status::Open ? QStringLiteral("BELUM LUNAS") : QStringLiteral("LUNAS");
}

QString Text(Kind kind)
{
    switch (kind) {
    case Kind::Monthly:
        return QStringLiteral("BULANAN");
    case Kind::OneOff:
        return QStringLiteral("INSIDENTIL");
    case Kind::Installment:
        return QStringLiteral("ANGSURAN");
    }
    // Reached only for a value outside the enum's members.
    return QString();
}

QString Text(Month month)
{
    // Month 3 reads MonthWords[2], "MARET".
    return QLatin1String(MonthWords[static_cast<int>(month) - 1]);
}

QString Text(Channel channel, const QString &bank)
{
    // For Bank the bank text is returned as given, empty by default.
    return channel == Channel::Cash ? QStringLiteral("TUNAI") : bank;
}

QString Text(AuditAction action)
{
    switch (action) {
    case AuditAction::Cancelled:
        return QStringLiteral("BATAL BAYAR");
    case AuditAction::InstallmentDeleted:
        return QStringLiteral("HAPUS ANGSURAN");
    case AuditAction::InstallmentRecomputed:
        return QStringLiteral("HITUNG ULANG ANGSURAN");
    case AuditAction::CorrectionDeleted:
        return QStringLiteral("KOREKSI HAPUS");
    case AuditAction::CorrectionReopened:
        return QStringLiteral("KOREKSI BUKA");
    case AuditAction::EmptyReceiptClosed:
        return QStringLiteral("FAKTUR KOSONG DITUTUP");
    }
    return QString();
}

std::optional<Status> StatusOf(const QString &text)
{
    return Find<Status>(text, std::array<Status, 2>{Status::Open, Status::Paid});
}

std::optional<Kind> KindOf(const QString &text)
{
    return Find<Kind>(text, Kinds);
}

std::optional<Month> MonthOf(const QString &text)
{
    // Months 1 to 12 are built here, in calendar order.
    std::array<Month, 12> months{};
    for (int i = 0; i < 12; ++i)
        months[i] = static_cast<Month>(i + 1);
    return Find<Month>(text, months);
}

Channel ChannelOf(const QString &via)
{
    // Any text other than "TUNAI", empty included, reads as Bank.
    return via.trimmed().compare(Text(Channel::Cash), Qt::CaseInsensitive) == 0 ? Channel::Cash : Channel::Bank;
}

QStringList KindTexts()
{
    QStringList texts;
    for (const Kind kind : Kinds)
        texts.append(Text(kind));
    return texts;
}

QStringList MonthTexts()
{
    QStringList texts;
    for (const char *word : MonthWords)
        texts.append(QLatin1String(word));
    return texts;
}

}  // namespace Bills
