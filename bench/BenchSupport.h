#pragma once

// What the benchmarks share: generated keys and numbers, statements run bare, and
// dialogs that say yes, for runs through a window.

#include "BenchKeys.h"
#include "DatabaseError.h"
#include "Dialogs.h"
#include "UDM.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

inline QSqlQuery Prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    return query;
}

// Runs a prepared statement with positional values.
inline void Exec(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

// Runs a statement once: prepared when it has values, else as it is (ANALYZE cannot be prepared).
inline void Exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    if (!values.isEmpty()) {
        QSqlQuery query = Prepared(db, sql);
        Exec(query, values);
        return;
    }
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(query.lastError().text());
}

// The first column of the first row of a statement, as a number.
inline int Count(TDM &dm, const QString &sql)
{
    QSqlQuery query(dm.Koneksi());
    if (!query.exec(sql) || !query.next())
        throw DatabaseError(query.lastError().text());
    return query.value(0).toInt();
}

// Every question answered Yes, every message let pass; the last one is kept to be printed.
class YesDialogs : public Dialogs
{
public:
    void Message(const QString &text) override { last = text; }
    void Information(const QString &text) override { last = text; }
    void Warning(const QString &text) override { last = text; }
    void Error(const QString &text) override { last = text; }
    bool Confirm(const QString &) override { return true; }
    QString OpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFile(const QString &, const QString &, const QString &) override { return {}; }
    bool OpenDocument(const QString &) override { return false; }
    void ShowReport(const PreparedReport &) override { }

    QString last;
};
