/*
 * Of builds a desk from the data module's connection and login; Database fetches the named
 * connection without opening it, and a desk with no clock reads the installed one.
 */
#include "Desk.h"

#include "Clock.h"
#include "UDM.h"

Desk Desk::Of(const TDM &dm)
{
    return {dm.ConnectionName(), &Clock::Instance(), dm.LoginUser, dm.LoginFullName};
}

QSqlDatabase Desk::Database() const
{
    return QSqlDatabase::database(connection, false);
}

QDateTime Desk::Now() const
{
    return (clock ? *clock : Clock::Instance()).Now();
}

QDate Desk::Today() const
{
    return Now().date();
}

LedgerQuery::LedgerQuery(const Desk &desk, const QString &name) : DataSet(name)
{
    SetConnectionName(desk.connection);
}
