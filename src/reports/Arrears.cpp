#include "Arrears.h"

#include "DataSet.h"
#include "Owed.h"
#include "ViewColumns.h"

namespace Arrears {

QString Columns()
{
    return ViewColumns::Qbilling() + QStringLiteral(", ") + Bills::OwedSql() + QStringLiteral(" AS Tunggakan");
}

int LogOvercredited(const DataSet &list)
{
    int overcredited = 0;
    for (int row = 0; row < list.RecordCount(); ++row) {
        const Money amount = list.FieldAt(row, QStringLiteral("BesarPembayaran")).AsMoney();
        const Money paid = list.FieldAt(row, QStringLiteral("jumlahBayar")).AsMoney();
        const Money discount = list.FieldAt(row, QStringLiteral("Diskon")).AsMoney();
        if (AddMoney(paid, discount) <= amount)
            continue;
        ++overcredited;
        Bills::Owed(amount, paid, discount, list.FieldAt(row, QStringLiteral("idBilling")).AsString());
    }
    return overcredited;
}

} // namespace Arrears
