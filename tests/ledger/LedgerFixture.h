#pragma once

// What the payment services' tests share; header only, since each test file of
// this folder is an executable of its own.

#include "Desk.h"
#include "Driver.h"
#include "Money.h"
#include "PaymentPosting.h"
#include "TestSupport.h"
#include "Vocabulary.h"

#include <QString>
#include <QStringList>

// A school year with a class, the three kinds of payment item and student 1001 (Adi)
// placed in it, and the cashier's desk on the world's database and clock.
struct LedgerSchool
{
    explicit LedgerSchool(TestWorld &w)
        : world(w), desk{w.Dm().ConnectionName(), &w.clock, QStringLiteral("kasir"), QStringLiteral("Kasir Satu")},
          yearId(w.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true)),
          classId(w.AddClass(QStringLiteral("VII-A"), 7)),
          placement(Enrol(QStringLiteral("1001"), QStringLiteral("Adi"))),
          monthly(w.AddItem(Bills::Text(Bills::Kind::Monthly), QStringLiteral("SPP"))),
          oneOff(w.AddItem(Bills::Text(Bills::Kind::OneOff), QStringLiteral("Seragam"))),
          installment(w.AddItem(Bills::Text(Bills::Kind::Installment), QStringLiteral("Uang Gedung")))
    {
    }

    QString Enrol(const QString &noInduk, const QString &name) const
    {
        world.AddStudent(noInduk, name);
        return world.AddPlacement(noInduk, classId, yearId);
    }

    QString Bill(const QString &itemId, const QString &name, Money amount, const QString &of = QString()) const
    {
        return world.AddBill(itemId, of.isEmpty() ? placement : of, name, amount);
    }

    QString InstallmentBill(const QString &name, Money amount, int installments) const
    {
        const QString id = Bill(installment, name, amount);
        world.Exec(QStringLiteral("UPDATE tblbilling SET LamaAngsuran = ?, AngsuranKe = 0 WHERE idBilling = ?"),
                   {installments, id});
        return id;
    }

    // Moves a bill into another school year.
    void LastYear(const QString &billId) const
    {
        world.Exec(QStringLiteral("UPDATE tblbilling SET BillingTahunAjaran = '2025/2026' WHERE idBilling = ?"),
                   {billId});
    }

    // Writes what was paid and given on a bill straight into its row, and its status.
    void Write(const QString &billId, Money paid, Money discount, Bills::Status status = Bills::Status::Open,
               const QString &receipt = QString()) const
    {
        world.Exec(QStringLiteral(
                       "UPDATE tblbilling SET jumlahBayar = ?, Diskon = ?, StatusBilling = ?, FakturBayar = ?"
                       " WHERE idBilling = ?"),
                   {paid, discount, Bills::Text(status), receipt, billId});
    }

    // A bill as "status paid discount": what the posting decided; "-" when the row is gone.
    QString State(const QString &billId) const
    {
        const QStringList rows =
            Column(world, QStringLiteral("SELECT StatusBilling || ' ' || jumlahBayar || ' ' || Diskon FROM tblbilling"
                                         " WHERE idBilling = '%1'")
                              .arg(billId));
        return rows.value(0, QStringLiteral("-"));
    }

    // Where, when and by whom it was paid: "receipt date channel by", "-" for what is empty.
    QString Payment(const QString &billId) const
    {
        return Column(world, QStringLiteral("SELECT COALESCE(NULLIF(FakturBayar, ''), '-') || ' ' || "
                                            "COALESCE(CAST(tglBayar AS VARCHAR(10)), '-')"
                                            " || ' ' || COALESCE(NULLIF(PembayaranVia, ''), '-') || ' '"
                                            " || COALESCE(BillingAddBy, '-') FROM tblbilling WHERE idBilling = '%1'")
                                 .arg(billId))
            .value(0);
    }

    // The installment rows as "description paid discount receipt", oldest first.
    QStringList InstallmentRows() const
    {
        return Column(world, QStringLiteral("SELECT KeteranganBilling || ' ' || jumlahBayar || ' ' || Diskon || ' '"
                                            " || FakturBayar FROM tblbilling WHERE FakturBayar <> ''"
                                            " AND AngsuranKe > 0 ORDER BY idBilling"));
    }

    // The audit trail as "action bill paid discount receipt user by", oldest first.
    QStringList AuditTrail() const
    {
        return Column(world, QStringLiteral("SELECT Aksi || ' ' || idBilling || ' ' || jumlahBayar || ' ' || Diskon"
                                            " || ' ' || COALESCE(NULLIF(FakturBayar, ''), '-') || ' ' || AuditUser"
                                            " || ' ' || AuditBy FROM tblaudit ORDER BY idAudit"));
    }

    TestWorld &world;
    Desk desk;
    QString yearId;
    QString classId;
    QString placement;
    QString monthly;
    QString oneOff;
    QString installment;
};

// A result by name, so that a failure reads as words.
inline QString ResultName(PaymentPosting::Result result)
{
    switch (result) {
    case PaymentPosting::Result::Done:
        return QStringLiteral("Done");
    case PaymentPosting::Result::NoLongerOpen:
        return QStringLiteral("NoLongerOpen");
    case PaymentPosting::Result::Changed:
        return QStringLiteral("Changed");
    case PaymentPosting::Result::AboveRemainder:
        return QStringLiteral("AboveRemainder");
    case PaymentPosting::Result::DiscountTooLarge:
        return QStringLiteral("DiscountTooLarge");
    case PaymentPosting::Result::NothingToPay:
        return QStringLiteral("NothingToPay");
    }
    return QString();
}
