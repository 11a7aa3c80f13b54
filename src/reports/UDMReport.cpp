/*
 * Holds the report templates and the four data sets they print from. Report resolves a name to a
 * file, either an override in the Laporan folder or the built-in resource. It caches the parsed
 * template by lower-cased name until the file path or its modification time changes. Prepare fills
 * the template from Sources, and ShowReport hands the result to the dialogs. DMReport points to
 * the live instance.
 */
#include "UDMReport.h"

#include "DatabaseLocation.h"

#include "Dialogs.h"
#include "UDM.h"
#include "engine/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TDMReport *DMReport = nullptr;

ReportDataSet::ReportDataSet(const QString &name, std::function<DataSet *()> source)
    : name_(name), source_(std::move(source))
{
}

DataSet *ReportDataSet::Source() const
{
    // Before the data module exists this gives nullptr, because every source lambda dereferences
    // DM.
    return DM ? source_() : nullptr;
}

TDMReport::TDMReport(QObject *parent)
    : QObject(parent), DBIDentitas(QStringLiteral("DBIDentitas"), [] { return &DM->ADOQIDENTITAS; }),
      DBSiswa(QStringLiteral("DBSiswa"), [] { return &DM->ASiswa; }),
      DBPembayaran(QStringLiteral("DBPembayaran"), [] { return &DM->APembayaran; }),
      DBTunggakan(QStringLiteral("DBTunggakan"), [] { return &DM->ATunggakan; })
{
    setObjectName(QStringLiteral("DMReport"));
    DMReport = this;
}

TDMReport::~TDMReport()
{
    // Clears the global only while it still points here, so it never erases a pointer to a
    // different instance.
    if (DMReport == this)
        DMReport = nullptr;
}

QStringList TDMReport::TemplateNames()
{
    return {QStringLiteral("LapSiswa"),     QStringLiteral("RSatuKartu"),       QStringLiteral("RSemuaKartu"),
            QStringLiteral("RPrintKartu"),  QStringLiteral("LapPembayaran"),    QStringLiteral("LapPembPerkelas"),
            QStringLiteral("LapPembTunai"), QStringLiteral("LapPembPerbank"),   QStringLiteral("LapPembJenis"),
            QStringLiteral("STRUK"),        QStringLiteral("LapTunggakan"),     QStringLiteral("LapTunggakanSemua"),
            QStringLiteral("SuratTagihan"), QStringLiteral("RTagihanPersiswa"), QStringLiteral("TesPrint")};
}

QString TDMReport::OverrideFolder()
{
    const QString configured = ConfiguredReportFolder();
    if (!configured.isEmpty())
        return configured;
    // With neither a configured folder nor an open database, there is no override folder and only
    // the built-in templates are used.
    if (CurrentDatabasePath.isEmpty())
        return {};
    // A server database path has no local folder, so the folder beside main.ini is used.
    if (DatabaseLocation::IsServer(CurrentDatabasePath))
        return QFileInfo(ConfigFilePath()).dir().filePath(QStringLiteral("Laporan"));
    return QFileInfo(CurrentDatabasePath).dir().filePath(QStringLiteral("Laporan"));
}

QString TDMReport::FileOf(const QString &requested)
{
    // Windows may name a template in any letter case; files carry the names as listed.
    QString name = requested;
    // Any case-insensitive match takes the listed spelling, so "struk" resolves to STRUK.xml; a
    // name not listed is used as given.
    for (const QString &known : TemplateNames()) {
        if (known.compare(requested, Qt::CaseInsensitive) == 0)
            name = known;
    }
    const QString folder = OverrideFolder();
    if (!folder.isEmpty()) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".xml"));
        if (QFileInfo::exists(file))
            return file;
    }
    // The resource built into the program, used when no override file exists.
    return QStringLiteral(":/reports/%1.xml").arg(name);
}

ReportTemplate &TDMReport::Report(const QString &name)
{
    const QString file = FileOf(name);
    const QDateTime modified = QFileInfo(file).lastModified();
    // Keyed by lower-cased name, so "struk" and "STRUK" share one entry and the texts set into it.
    Loaded &loaded = templates_[name.toLower()];
    // A change of the resolved file, such as an override file added or edited, forces a reload,
    // which drops texts set earlier.
    if (loaded.report && loaded.file == file && loaded.modified == modified)
        return *loaded.report;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Template laporan %1 tidak ditemukan.").arg(name));
    // If ReadTemplate throws, the entry keeps its previous template, file and time.
    loaded.report = std::make_unique<ReportTemplate>(ReadTemplate(input.readAll(), name));
    loaded.file = file;
    loaded.modified = modified;
    return *loaded.report;
}

QVector<ReportSource> TDMReport::Sources()
{
    // The identity is the same for every report; open it when no window has yet.
    DataSet *identity = DBIDentitas.Source();
    // Only the identity is opened here; the other three print whatever their windows last read.
    if (identity && !identity->Active())
        identity->Open();
    QVector<ReportSource> sources;
    for (const ReportDataSet *set : {&DBIDentitas, &DBSiswa, &DBPembayaran, &DBTunggakan})
        sources.append({set->Name(), set->Source()});
    return sources;
}

PreparedReport TDMReport::Prepare(const QString &name)
{
    ReportTemplate &report = Report(name);
    return PrepareReport(report, Sources());
}

void TDMReport::ShowReport(const QString &name)
{
    dialogs().ShowReport(Prepare(name));
}

ReportObject *FindReportObject(ReportTemplate &report, const QString &name)
{
    return report.FindObject(name);
}

ReportObject *FindReportMemo(ReportTemplate &report, const QString &name)
{
    ReportObject *object = report.FindObject(name);
    // A name that exists but belongs to another kind of object gives nullptr, the same as a
    // missing name.
    return object && object->kind == ObjectKind::Text ? object : nullptr;
}
