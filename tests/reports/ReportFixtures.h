#pragma once

#include "Money.h"
#include "Vocabulary.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TestWorld;

// Rows the report tests need, on top of the test world's builders.
namespace Fixture {

void AddIdentity(TestWorld &world);

// Pays the bill whole at the cashier's desk on the day given, through the posting
// the payment window uses (its month for a monthly bill, the bill alone otherwise),
// on the receipt named (reserved in the register the first time) or on one the
// register draws. A bill that amount and discount do not settle is first written
// down (or up) to owe exactly that. Throws when the posting refuses.
void Pay(TestWorld &world, const QString &billId, const QDate &date, Money amount, Money discount = 0,
         const QString &via = Bills::Text(Bills::Channel::Cash), const QString &receipt = QString());

// One class "VII-A" in the active year "2026/2027"; the placements of the students, in order.
struct School
{
    QString yearId;
    QString classId;
    QString itemId;
    QStringList placements;
};
School SchoolWithStudents(TestWorld &world, const QStringList &sexes);

// Three students, the first of whom paid two bills on one receipt; the payments and the
// placements loaded for the reports.
void ReceiptAndStudents(TestWorld &world);

// Opens the report data sets' queries on everything paid, open or placed.
void LoadPayments(const QString &orderBy = QStringLiteral("tglBayar, Noinduk"));
void LoadArrears();
void LoadStudents();

// Whether the lines appear in the text in this order, each as a whole line.
bool LinesInOrder(const QString &text, const QStringList &lines, QString *missing);

}  // namespace Fixture
