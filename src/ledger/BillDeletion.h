#pragma once

#include "Desk.h"

#include <QStringList>

// Taking back a billing run: the bills given go in one transaction, each only while
// it is open and nothing is recorded on it, so that one paid at another desk since
// the list was read stays.
struct BillDeletion
{
    int deleted = 0;
    int kept = 0;  // paid or discounted meanwhile, or already gone
};

BillDeletion DeleteOpenBills(const Desk &desk, const QStringList &billIds);

// The condition a bill row must meet to be deleted, with the open status bound as :s.
QString DeletableBillSql();
