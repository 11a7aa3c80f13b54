#include "Arrears.h"

#include "DataSet.h"
#include "Owed.h"
#include "ViewColumns.h"

namespace Arrears {

QString Columns()
{
    return ViewColumns::Qbilling() + QStringLiteral(", ") + Bills::OwedSql() + QStringLiteral(" AS Tunggakan");
}

// Bills::Owed writes such a bill to the log; what it returns is in the list already.
void LogOvercredited(const DataSet &list)
{
    const auto column = [&list](const char *name) { return list.FieldIndex(QLatin1String(name)); };
    const int amount = column("BesarPembayaran"), paid = column("jumlahBayar"), discount = column("Diskon"),
              id = column("idBilling");
    const auto money = [&list](int row, int col) { return Field(list.Value(row, col)).AsMoney(); };
    for (int row = 0; row < list.RecordCount(); ++row)
        Bills::Owed(money(row, amount), money(row, paid), money(row, discount), list.Value(row, id).toString());
}

}  // namespace Arrears
