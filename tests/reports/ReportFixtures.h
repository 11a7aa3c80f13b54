#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TestWorld;

// Rows the report tests need, on top of the test world's builders.
namespace Fixture {

void AddIdentity(TestWorld &world);

struct Payment
{
    QDate date;
    Money amount;
    Money discount = 0;
    QString via = QStringLiteral("TUNAI");
    QString receipt;
};
// Writes the bill as paid.
void Pay(TestWorld &world, const QString &billId, const Payment &payment);

// One class "VII-A" in the active year "2026/2027"; the placements of the students, in order.
struct School
{
    QString yearId;
    QString classId;
    QString itemId;
    QStringList placements;
};
School SchoolWithStudents(TestWorld &world, const QStringList &sexes);

// Opens the report data sets' queries on everything paid, open or placed.
void LoadPayments(const QString &orderBy = QStringLiteral("tglBayar, Noinduk"));
void LoadArrears();
void LoadStudents();

// Whether the lines appear in the text in this order, each as a whole line.
bool LinesInOrder(const QString &text, const QStringList &lines, QString *missing);

}
