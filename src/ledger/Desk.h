#pragma once

#include "DataSet.h"

#include <QString>

class Clock;
class TDM;

// What every service of the school's rules is given: the database to work on, the
// clock, and who is working. A service decides, writes in one transaction on this
// connection, and returns what became of it.
struct Desk
{
    QString connection;  // the name of the QSqlDatabase connection
    Clock *clock = nullptr;
    QString user;      // login name
    QString userName;  // full name, written into BillingAddBy and the registers

    // The running program's desk: the data module's connection and login, the installed clock.
    static Desk Of(const TDM &dm);

    QSqlDatabase Database() const;
    QDateTime Now() const;
    QDate Today() const;
};

// A statement of the rules library's own on the desk's connection, so that the
// data module's shared queries (which the windows' grids show) stay as they are.
class LedgerQuery : public DataSet
{
public:
    explicit LedgerQuery(const Desk &desk, const QString &name = QStringLiteral("Pembukuan"));
};
