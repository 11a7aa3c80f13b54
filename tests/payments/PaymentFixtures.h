#pragma once

#include "Driver.h"
#include "Money.h"
#include "PaymentPosting.h"
#include "UPembayaranSiswa.h"

#include <QString>

class TestWorld;

// One school year with a class and the three kinds of payment item.
struct School
{
    QString yearId;
    QString classId;
    QString monthly;
    QString oneOff;
    QString installment;
};
School MakeSchool(TestWorld &world);
// A student of the class in the year; the placement's key.
QString Enrol(TestWorld &world, const School &school, const QString &noInduk, const QString &name);
QString AddInstallmentBill(TestWorld &world, const School &school, const QString &placement, const QString &name,
                           Money amount, int installments);

// A bill as "status paid discount installments receipt date channel", "-" for what is empty.
QString BillState(TestWorld &world, const QString &billId);
// The installment rows of a receipt as "KeteranganBilling paid discount", oldest first.
QStringList InstallmentRows(TestWorld &world);
int Count(TestWorld &world, const QString &sql, const QVariantList &values = {});

// Payments on one receipt opened in the register, at the world's clock, posted as
// the payment window posts them; each step must go through.
class Till
{
public:
    explicit Till(TestWorld &world);
    void Pay(const QString &bill, Money discount = 0);
    void PayInstallment(const QString &bill, Money amount, Money discount, int number);
    void Cancel(const QString &bill);

    const QString receipt;
    PaymentPosting posting;
};

// The payment window on screen, worked as the cashier does.
class CashierDesk
{
public:
    explicit CashierDesk(TestWorld &world);
    // Baru, then the student's number and Enter.
    void Open(const QString &noInduk);
    // Clicks the bill or line whose description is shown.
    void PickBill(const QString &description);
    void PickLine(const QString &description);
    void Pay(const QString &discount = QString(), const QString &amount = QString());
    QString Shown(const QString &edit) const;

    TFrmPembayaranSiswa window;
    Driver ui;
    Driver bills;
    Driver lines;
};
