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
    for (int row = 0; row < list.RecordCount(); ++row)
        Bills::Owed(list.FieldAt(row, QStringLiteral("BesarPembayaran")).AsMoney(),
                    list.FieldAt(row, QStringLiteral("jumlahBayar")).AsMoney(),
                    list.FieldAt(row, QStringLiteral("Diskon")).AsMoney(),
                    list.FieldAt(row, QStringLiteral("idBilling")).AsString());
}

} // namespace Arrears
