#pragma once

#include "NewStudent.h"
#include "WorkbookReader.h"

#include <QSet>

#include <array>
#include <optional>

// How a sheet of a workbook becomes new students: which column holds which
// field, how each row reads, and which rows are skipped or read with a change.
namespace StudentSheet {

enum Field { Noinduk, Nama, Nisn, JenisKelamin, TempatLahir, TanggalLahir, Agama, AlamatSiswa, Telp, Wali, FieldCount };

struct FieldInfo
{
    QString header;   // the template's column name
    QString label;    // the student window's label, which a school may head its column with
    int length;       // 0: not a free text
    QString example;  // the template's example row
};
const std::array<FieldInfo, FieldCount> &Fields();
extern const QDate ExampleBirthDate;

// A cell as the text it stands for: a number without ".0" or an exponent, a date as dd/MM/yyyy.
QString CellText(const QVariant &cell);
// A birth date from a date cell, a serial number, or a text ("15/03/2013", "2013-03-15",
// "15 Maret 2013"); an invalid date for an empty cell, nothing when it cannot be read.
std::optional<QDate> BirthDate(const QVariant &cell, const Workbook &book);

// Where each field lies in a sheet, found by the headers in the sheet's first row.
struct Layout
{
    std::array<int, FieldCount> places;  // the sheet's column, -1 where it has none
    QStringList unread;                  // the columns holding something that no field reads
    QStringList MissingRequired() const;
};
Layout FindLayout(const WorkbookSheet &sheet);

// The rows under the header that hold any text, as indices into the sheet's rows.
QVector<int> DataRows(const WorkbookSheet &sheet);

struct Plan
{
    QList<NewStudent::Student> students;
    QVector<int> rowNumbers;  // each student's row as the spreadsheet numbers it
    QStringList skipped;      // "Baris 6: reason; reason"
    QStringList notes;        // "Baris 2, catatan: what was read otherwise than the cell shows"
};
// Which rows become students, and why the others do not. A No Induk counts as
// taken by the first row that carries it, whether that row is imported or not;
// `stored` holds the database's No Induks in capitals.
Plan PlanImport(const Workbook &book, const WorkbookSheet &sheet, const Layout &layout, const QVector<int> &rows,
                const QSet<QString> &stored);

// The template: a sheet "Data Siswa" with the headers only, to be filled in, and
// a sheet "Contoh" with the headers and one example row. Throws std::runtime_error.
void WriteTemplate(const QString &path);

}  // namespace StudentSheet
