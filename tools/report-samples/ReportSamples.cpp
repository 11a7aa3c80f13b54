// Writes every report template as a PDF into a folder, filled from a database the
// way the program's windows fill them, so that the printouts can be looked at.

#include "DataSet.h"
#include "Arrears.h"
#include "ProgramLook.h"
#include "Receipt.h"
#include "ReportExport.h"
#include "UDM.h"
#include "UDMReport.h"
#include "ViewColumns.h"
#include "Vocabulary.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

namespace {

// Sets the SQL first and only then binds each entry of params by its key before opening the data
// set. With the default empty map, the query opens with nothing bound.
void Load(DataSet &query, const QString &sql, const QVariantMap &params = {})
{
    query.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.ParamByName(it.key(), it.value());
    query.Open();
}

// Runs sql on the shared DM->Aselect data set and returns the first column of the first row. It
// returns a null QVariant when no row comes back, so a caller's toString() gives an empty string.
// Each call replaces whatever Aselect held before.
QVariant First(const QString &sql)
{
    Load(DM->Aselect, sql);
    return DM->Aselect.IsEmpty() ? QVariant() : DM->Aselect.Value(0, 0);
}

// Replaces the text of one memo in one template. A template without that memo is left unchanged
// and no error is raised.
void SetMemo(const QString &report, const QString &memo, const QString &text)
{
    if (ReportObject *object = FindReportMemo(DMReport->Report(report), memo))
        object->SetText(text);
}

// Builds the date-range line for the payment reports from the earliest and latest tglBayar in
// tblbilling, read as ISO dates. They are printed with the current default locale as day, short
// month and year, so a value that does not parse prints as an empty string.
QString Period()
{
    const QDate from =
        QDate::fromString(First(QStringLiteral("SELECT MIN(tglBayar) FROM tblbilling")).toString(), Qt::ISODate);
    const QDate to =
        QDate::fromString(First(QStringLiteral("SELECT MAX(tglBayar) FROM tblbilling")).toString(), Qt::ISODate);
    const QLocale locale;
    return QStringLiteral("Mulai Tanggal   %1   Sampai   %2")
        .arg(locale.toString(from, QStringLiteral("dd MMM yyyy")), locale.toString(to, QStringLiteral("dd MMM yyyy")));
}

// Lists name their columns and leave the photographs behind; only the cards read Foto.
const QString Bills = QStringLiteral("SELECT ") + ViewColumns::Qbilling() + QStringLiteral(" FROM Qbilling ");
const QString Students = QStringLiteral("SELECT ") + ViewColumns::Qmutasi() + QStringLiteral(" FROM Qmutasi ");
const QString Cards = QStringLiteral("SELECT ") + ViewColumns::Qmutasi() + QStringLiteral(", Foto FROM Qmutasi ");
// Paid bills carry a receipt number and a payment date. The text ends in a space so that an
// appended AND clause or ORDER BY joins onto it directly.
const QString Paid = Bills + QStringLiteral("WHERE FakturBayar <> '' AND tglBayar IS NOT NULL ");
// The open bills with what is owed on each, as the arrears window selects them (:open binds the status).
const QString Open =
    QStringLiteral("SELECT ") + Arrears::Columns() + QStringLiteral(" FROM Qbilling WHERE StatusBilling = :open ");
// These texts are bound as the :open and :cash parameters rather than being spliced into the SQL.
const QString OpenStatus = Bills::Text(Bills::Status::Open);
const QString Cash = Bills::Text(Bills::Channel::Cash);

// Fills the data sets and titles for one template, as its window would.
void Fill(const QString &name, const QString &year, const QString &kelas)
{
    // Each branch matches a template name exactly. A template with no branch here is prepared with
    // whatever its data sets still hold from earlier templates.
    if (name == QLatin1String("LapSiswa")) {
        Load(DM->ASiswa,
             Students
                 + QStringLiteral("WHERE TahunAjaran = :thn AND flagaktif = true AND kelas = :kelas"
                                  " ORDER BY Noinduk, Nama"),
             {{"thn", year}, {"kelas", kelas}});
        SetMemo(name, QStringLiteral("Lap"),
                QStringLiteral("LAPORAN SISWA KELAS %1\nTAHUN AJARAN %2").arg(kelas, year));
    } else if (name == QLatin1String("RSatuKartu") || name == QLatin1String("RPrintKartu")) {
        // Both card templates read the same active students of the chosen class, ordered by
        // Noinduk.
        Load(DM->ASiswa, Cards + QStringLiteral("WHERE kelas = :kelas AND flagaktif = true ORDER BY Noinduk"),
             {{"kelas", kelas}});
    } else if (name == QLatin1String("RSemuaKartu")) {
        Load(DM->ASiswa, Cards + QStringLiteral("WHERE flagaktif = true ORDER BY Noinduk"));
    } else if (name == QLatin1String("LapPembayaran")) {
        Load(DM->APembayaran, Paid + QStringLiteral("ORDER BY tglBayar, Nama"));
        SetMemo(name, QStringLiteral("Lap"), QStringLiteral("Laporan Pembayaran ") + Period());
    } else if (name == QLatin1String("LapPembPerkelas")) {
        Load(DM->APembayaran, Paid + QStringLiteral("ORDER BY kelas, tglBayar"));
        SetMemo(name, QStringLiteral("Lap"), QStringLiteral("Laporan Pembayaran Per Kelas ") + Period());
    } else if (name == QLatin1String("LapPembTunai")) {
        Load(DM->APembayaran, Paid + QStringLiteral("AND PembayaranVia = :cash ORDER BY tglBayar, Nama"),
             {{"cash", Cash}});
        SetMemo(name, QStringLiteral("Lap"), QStringLiteral("Laporan Pembayaran Tunai ") + Period());
    } else if (name == QLatin1String("LapPembPerbank")) {
        Load(DM->APembayaran, Paid + QStringLiteral("AND PembayaranVia <> :cash ORDER BY PembayaranVia, tglBayar"),
             {{"cash", Cash}});
        SetMemo(name, QStringLiteral("Lap"), QStringLiteral("Laporan Pembayaran Melalui Bank ") + Period());
    } else if (name == QLatin1String("LapPembJenis")) {
        Load(DM->APembayaran, Paid + QStringLiteral("ORDER BY itemPembayaran, tglBayar"));
        SetMemo(name, QStringLiteral("Lap"), QStringLiteral("Laporan per Jenis Pembayaran : SEMUA ") + Period());
    } else if (name == QLatin1String("STRUK")) {
        // Picks the receipt with the most billing lines, and on a tie the lowest receipt number.
        // For example, if receipts A and B both have three lines, A is chosen. With no paid bills,
        // the receipt is an empty string.
        const QString receipt =
            First(QStringLiteral("SELECT FakturBayar FROM tblbilling WHERE FakturBayar <> ''"
                                 " GROUP BY FakturBayar ORDER BY COUNT(*) DESC, FakturBayar LIMIT 1"))
                .toString();
        Receipt::LoadLines(receipt);
        Receipt::FillTotal();
    } else if (name == QLatin1String("LapTunggakan")) {
        // RTagihanPersiswa below runs this same query with the same bindings.
        Load(DM->ATunggakan, Open + QStringLiteral("AND kelas = :kelas AND aktif = true ORDER BY NoInduk"),
             {{"kelas", kelas}, {"open", OpenStatus}});
        SetMemo(name, QStringLiteral("Lap"), QStringLiteral("Laporan Tunggakan Kelas: ") + kelas);
    } else if (name == QLatin1String("LapTunggakanSemua")) {
        Load(DM->ATunggakan, Open + QStringLiteral("ORDER BY BillingTahunAjaran, Kelas"), {{"open", OpenStatus}});
        SetMemo(name, QStringLiteral("Lap"), QStringLiteral("Laporan Tunggakan "));
    } else if (name == QLatin1String("SuratTagihan")) {
        // The letter shows one student: the lowest Noinduk that has an open bill. If there is
        // none, :no is bound to an empty string.
        Load(DM->Aselect,
             QStringLiteral("SELECT Noinduk FROM Qbilling WHERE StatusBilling = :open ORDER BY Noinduk LIMIT 1"),
             {{"open", OpenStatus}});
        const QString student = DM->Aselect.IsEmpty() ? QString() : DM->Aselect.Value(0, 0).toString();
        Load(DM->ATunggakan, Open + QStringLiteral("AND NoInduk = :no ORDER BY NoInduk"),
             {{"no", student}, {"open", OpenStatus}});
    } else if (name == QLatin1String("RTagihanPersiswa")) {
        Load(DM->ATunggakan, Open + QStringLiteral("AND kelas = :kelas AND aktif = true ORDER BY NoInduk"),
             {{"kelas", kelas}, {"open", OpenStatus}});
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so that no display is needed, but a QT_QPA_PLATFORM
    // already set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Runs before any template is filled, so the QLocale built in Period is constructed after
    // these settings are applied.
    ProgramLook::ApplyRegionalSettings();
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // Exit code 2 means wrong usage; exit code 1 means the connection, the folder or at least one
    // template failed.
    if (args.size() < 2 || args.size() > 3) {
        err << "Pemakaian: report-samples FOLDER_HASIL [DATABASE]\n";
        return 2;
    }
    const QString database = args.size() == 3 ? args.at(2) : StartupDatabasePath();
    TDMReport reports;
    TDM dataModule;
    // DM must point at this data module before First or Fill run, because both reach their data
    // sets through it.
    DM = &dataModule;
    if (!dataModule.ConnectDatabase(database)) {
        err << dataModule.ConnectionFailureMessage(database) << "\n";
        return 1;
    }
    QDir out(args.at(1));
    // mkpath creates the folder along with any missing parents, and succeeds when the folder
    // already exists.
    if (!out.mkpath(QStringLiteral("."))) {
        err << "Folder tidak dapat dibuat: " << args.at(1) << "\n";
        return 1;
    }
    // The year sorted by Aktif descending comes first, and the class with the lowest tingkat, then
    // the lowest name. Either one is empty when its table has no rows.
    const QString year = First(QStringLiteral("SELECT TahunAjaran FROM tbltahunajaran ORDER BY Aktif DESC")).toString();
    const QString kelas = First(QStringLiteral("SELECT kelas FROM tblkelas ORDER BY tingkat, kelas")).toString();
    int failures = 0;
    // A template that throws a std::exception is reported and counted, and the loop goes on with
    // the next template.
    for (const QString &name : TDMReport::TemplateNames()) {
        try {
            Fill(name, year, kelas);
            const PreparedReport report = reports.Prepare(name);
            const QString file = out.filePath(name + QStringLiteral(".pdf"));
            ExportPdf(report, file);
            // Each written file is echoed to stdout with its page count.
            QTextStream(stdout) << file << " (" << report.PageCount() << " halaman)\n";
        } catch (const std::exception &e) {
            err << name << ": " << e.what() << "\n";
            ++failures;
        }
    }
    // Returns 1 if any single template failed, even when the others were written.
    return failures == 0 ? 0 : 1;
}
