#pragma once

#include "engine/PageModel.h"
#include "engine/ReportEngine.h"
#include "engine/ReportTemplate.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

class DataSet;

// A data set as templates name it, wrapping one of the data module's queries: a
// report prints whatever that query holds when the report is prepared.
class ReportDataSet
{
public:
    ReportDataSet(const QString &name, std::function<DataSet *()> source);
    QString Name() const { return name_; }
    DataSet *Source() const;

private:
    QString name_;
    std::function<DataSet *()> source_;
};

// The report data module: the report templates and the data sets they read.
// It exists before the data module, as the program's start-up requires.
//
// Templates are XML files built into the program. A folder "Laporan" beside the
// open database may hold files of the same names (LapSiswa.xml ...), which then
// take their place, so that a school can adjust its letterhead and layouts.
class TDMReport : public QObject
{
    Q_OBJECT

public:
    explicit TDMReport(QObject *parent = nullptr);
    ~TDMReport() override;

    ReportDataSet DBIDentitas;
    ReportDataSet DBSiswa;
    ReportDataSet DBPembayaran;
    ReportDataSet DBTunggakan;

    static QStringList TemplateNames();
    // The folder whose files override the built-in templates: main.ini's [Laporan]
    // Folder when set, else "Laporan" beside the database file, or beside main.ini
    // for a server database.
    static QString OverrideFolder();

    // The template of that name, loaded on first use (and again when its file changed).
    // Texts put into its objects stay until the template is loaded again.
    ReportTemplate &Report(const QString &name);
    // Fills the template from the data sets into fresh pages.
    PreparedReport Prepare(const QString &name);
    // Prepares the template and shows it in the report preview.
    void ShowReport(const QString &name);

private:
    struct Loaded
    {
        QString file;
        QDateTime modified;
        std::unique_ptr<ReportTemplate> report;
    };
    QVector<ReportSource> Sources();
    static QString FileOf(const QString &requested);

    std::map<QString, Loaded> templates_;
};

extern TDMReport *DMReport;

// Finds a named object of a template, ignoring letter case; nullptr when none.
ReportObject *FindReportObject(ReportTemplate &report, const QString &name);
// The same object when it is a text object (a memo), else nullptr.
ReportObject *FindReportMemo(ReportTemplate &report, const QString &name);
