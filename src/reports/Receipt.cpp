/*
 * Fills and prints the receipt template STRUK from the bill lines in DM->APembayaran. LoadLines
 * reads one receipt number's lines. FillTotal sums their paid amounts and writes the figure and
 * the words into two text objects. Print fills and shows the template; PrintAgain runs these steps
 * in turn and refuses an empty receipt.
 */
#include "Receipt.h"

#include "ReportError.h"
#include "UDM.h"
#include "UDMReport.h"
#include "ViewColumns.h"

QString Receipt::Amount(Money total)
{
    return QStringLiteral("Rp ") + FormatMoney(total);
}

// The words of NumberToWords can hold double blanks and may lack the last one.
QString Receipt::Words(Money total)
{
    // Zero is answered directly instead of through NumberToWords.
    if (total == 0)
        return QStringLiteral(" nol rupiah");
    // simplified() collapses inner double blanks and trims both ends; the leading blank is put
    // back, so both branches start with one space.
    return QLatin1Char(' ') + NumberToWords(total).simplified() + QStringLiteral(" rupiah");
}

void Receipt::FillTotal()
{
    const QString name = QStringLiteral("STRUK");
    const DataSet &lines = DM->APembayaran;
    Money total = 0;
    // AddMoney instead of + lets an overflowing total throw instead of wrapping.
    for (int row = 0; row < lines.RecordCount(); ++row)
        total = AddMoney(total, lines.FieldAt(row, QStringLiteral("jumlahBayar")).AsMoney());
    ReportTemplate &receipt = DMReport->Report(name);
    for (const auto &[object, text] :
         {std::pair{QStringLiteral("jumlah"), Amount(total)}, std::pair{QStringLiteral("Mterbilang"), Words(total)}}) {
        ReportObject *memo = FindReportMemo(receipt, object);
        // A missing text object stops the print with ReportError, since the receipt would
        // otherwise show a stale total left from an earlier print.
        if (!memo)
            throw ReportError(QStringLiteral("Template %1 tidak memiliki teks %2.").arg(name, object));
        memo->SetText(text);
    }
}

void Receipt::Print()
{
    FillTotal();
    DMReport->ShowReport(QStringLiteral("STRUK"));
}

void Receipt::LoadLines(const QString &receiptNo)
{
    DataSet &lines = DM->APembayaran;
    lines.Clear();
    lines.Add(QStringLiteral("SELECT ") + ViewColumns::Qbilling() + QStringLiteral(" FROM Qbilling"));
    lines.Add(QStringLiteral("WHERE FakturBayar = :f"));
    lines.Add(QStringLiteral("ORDER BY idBilling"));
    lines.ParamByName(QStringLiteral("f"), receiptNo);
    lines.Open();
}

bool Receipt::PrintAgain(const QString &receiptNo)
{
    LoadLines(receiptNo);
    if (DM->APembayaran.IsEmpty())
        return false;
    Print();
    return true;
}
