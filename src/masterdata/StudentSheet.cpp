/*
 * Turns the rows of a student spreadsheet into students to admit, and writes the Excel template
 * for them. FindLayout maps the header cells in row number 1 to fields, and DataRows picks the
 * rows below that hold text. PlanImport reads each of those rows through RowReader and splits them
 * into students to admit, with notes, and skipped rows, with reasons. The readings undo what
 * spreadsheet programs do to typed values: rounding past 15 digits, dropping leading zeros,
 * storing dates as serial numbers. WriteTemplate produces a workbook whose headers are among those
 * FindLayout recognises.
 */
#include "StudentSheet.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cmath>
#include <stdexcept>

namespace StudentSheet {

namespace {

const QString TemplateFailedText = QStringLiteral("Template Excel tidak bisa dibuat di %1.");

// Beyond 15 digits a spreadsheet program has already rounded a number.
constexpr double ExactDigitsLimit = 1e15;
constexpr int NisnDigits = 10;

// A header as a person may write it: letter case, blanks, dots, slashes and
// underscores make no difference ("No. Induk", "TELP/HP").
QString HeaderKey(const QString &header)
{
    QString key;
    for (const QChar c : header) {
        if (!c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('_'))
            key.append(c.toLower());
    }
    return key;
}

QHash<QString, Field> FieldsByHeader()
{
    QHash<QString, Field> fields;
    // Both the template header and the window label of each field are accepted. Where the two keys
    // coincide, as for Nama, the same field is simply inserted twice.
    for (int f = 0; f < FieldCount; ++f) {
        fields.insert(HeaderKey(Fields()[f].header), Field(f));
        fields.insert(HeaderKey(Fields()[f].label), Field(f));
    }
    return fields;
}

int MonthOfName(const QString &name)
{
    static const QHash<QString, int> months = {{"jan", 1},  {"feb", 2}, {"mar", 3},  {"apr", 4},  {"mei", 5},
                                               {"may", 5},  {"jun", 6}, {"jul", 7},  {"agu", 8},  {"agt", 8},
                                               {"aug", 8},  {"sep", 9}, {"okt", 10}, {"oct", 10}, {"nov", 11},
                                               {"des", 12}, {"dec", 12}};
    // Only the first three letters count, so "Agustus" gives 8 and "May" gives 5. An unknown name
    // gives 0, which makes the resulting QDate invalid.
    return months.value(name.left(3).toLower());
}

QDate DateOfText(const QString &text)
{
    // The day-first form is tried first, so "05/01/2013" is 5 January. Numbers out of range, such
    // as 31/02/2013, still match and yield an invalid QDate.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression named(QStringLiteral("^(\\d{1,2})[ -]([A-Za-z]{3,9})[ -](\\d{4})$"));
    if (const QRegularExpressionMatch m = dayFirst.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = isoDate.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const QRegularExpressionMatch m = named.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), MonthOfName(m.captured(2)), m.captured(1).toInt());
    return {};
}

// "L" or "P" (or empty); nothing for any other word.
std::optional<QString> Gender(const QString &text)
{
    const QString word = text.simplified().toUpper();
    // A blank cell returns an empty string rather than nothing, so a missing gender is accepted.
    // "laki   laki" is simplified to "LAKI LAKI" and gives L.
    if (word.isEmpty())
        return QString();
    if (word == QLatin1String("L") || word == QLatin1String("LAKI-LAKI") || word == QLatin1String("LAKI LAKI"))
        return QStringLiteral("L");
    if (word == QLatin1String("P") || word == QLatin1String("PEREMPUAN"))
        return QStringLiteral("P");
    return std::nullopt;
}

// One row read into a student: why it cannot be imported, and where a value was
// read otherwise than the cell shows it.
class RowReader
{
public:
    RowReader(const Workbook &book, const WorkbookSheet &sheet, const Layout &layout)
        : book_(book), sheet_(sheet), layout_(layout)
    {
    }

    NewStudent::Student Read(int row, QStringList &reasons, QStringList &notes) const
    {
        NewStudent::Student student;
        student.imported = true;
        // No Induk is uppercased before the Code 39 check, so "ab-1" is stored and checked as
        // "AB-1".
        student.noInduk = Text(row, Noinduk, reasons, notes).toUpper();
        student.nama = Text(row, Nama, reasons, notes);
        student.nisn = Nisn(row, reasons, notes);
        student.tempatLahir = Text(row, TempatLahir, reasons, notes);
        student.agama = Text(row, Agama, reasons, notes);
        student.alamatSiswa = Text(row, AlamatSiswa, reasons, notes);
        student.telp = Phone(row, reasons, notes);
        student.wali = Text(row, Wali, reasons, notes);
        // An empty No Induk gets one reason. The Code 39 check runs only on a non-empty one, since
        // an empty text would pass it.
        if (student.noInduk.isEmpty())
            reasons.append(QStringLiteral("No Induk kosong"));
        else if (!NewStudent::Code39Carries(student.noInduk))
            reasons.append(NewStudent::Code39Rule);
        if (student.nama.isEmpty())
            reasons.append(QStringLiteral("Nama kosong"));
        // Limits apply to the values as read, after the zeros of NISN and Telp have been restored,
        // so a restored zero counts toward the length.
        CheckLengths(student, reasons);
        const QString gender = Text(row, JenisKelamin, reasons, notes);
        if (const std::optional<QString> word = Gender(gender))
            student.jenisKelamin = *word;
        else
            reasons.append(QStringLiteral("JenisKelamin \"%1\" bukan L atau P").arg(gender));
        // A blank or missing TanggalLahir gives a null date with no reason; only a date that
        // cannot be read blocks the row.
        const QVariant born = Cell(row, TanggalLahir);
        if (const std::optional<QDate> date = BirthDate(born, book_))
            student.tanggalLahir = *date;
        else
            reasons.append(
                QStringLiteral("TanggalLahir \"%1\" tidak bisa dibaca (tulis dd/mm/yyyy)").arg(CellText(born)));
        NoteUnsavedFormula(row, TanggalLahir, notes);
        return student;
    }

    bool IsExample(const NewStudent::Student &student) const
    {
        // A row matching the template's example in No Induk, Nama and, when the sheet has that
        // column, birth date counts as the example, even if its other fields were changed.
        return student.noInduk == Fields()[Noinduk].example && student.nama == Fields()[Nama].example
               && (layout_.places[TanggalLahir] < 0 || student.tanggalLahir == ExampleBirthDate);
    }

private:
    QVariant Cell(int row, Field field) const
    {
        // A field with no column reads as an invalid QVariant, which CellText turns into an empty
        // string.
        return layout_.places[field] < 0 ? QVariant() : sheet_.Cell(row, layout_.places[field]);
    }

    void NoteUnsavedFormula(int row, Field field, QStringList &notes) const
    {
        if (layout_.places[field] >= 0 && sheet_.UnsavedFormula(row, layout_.places[field]))
            notes.append(QStringLiteral("%1 berisi rumus yang disimpan tanpa hasilnya, dibaca kosong")
                             .arg(Fields()[field].header));
    }

    // A free text; a number the spreadsheet has already rounded cannot be one.
    QString Text(int row, Field field, QStringList &reasons, QStringList &notes) const
    {
        const QVariant cell = Cell(row, field);
        NoteUnsavedFormula(row, field, notes);
        // For example, an NISN typed as 1234567890123456 arrives as a rounded double and is
        // refused. Its text is still returned so the remaining checks can run.
        if (cell.typeId() == QMetaType::Double && std::fabs(cell.toDouble()) >= ExactDigitsLimit)
            reasons.append(QStringLiteral("%1 %2 lebih dari 15 angka sehingga sudah dibulatkan oleh program "
                                          "spreadsheet; tulis sebagai teks")
                               .arg(Fields()[field].header, CellText(cell)));
        return CellText(cell);
    }

    // A NISN has ten digits: those the spreadsheet dropped from the front of a number come back.
    QString Nisn(int row, QStringList &reasons, QStringList &notes) const
    {
        const QString text = Text(row, StudentSheet::Nisn, reasons, notes);
        // Only a positive whole number below 1e15 is padded: 123456789 becomes "0123456789". Text
        // cells, and numbers that already have ten or more digits, stay as read.
        if (!FromWholeNumber(row, StudentSheet::Nisn) || text.size() >= NisnDigits)
            return text;
        const QString nisn = text.rightJustified(NisnDigits, QLatin1Char('0'));
        notes.append(ZeroNote(StudentSheet::Nisn, text, nisn));
        return nisn;
    }

    // A mobile number starts with 08; a spreadsheet keeping it as a number dropped the 0.
    QString Phone(int row, QStringList &reasons, QStringList &notes) const
    {
        const QString text = Text(row, Telp, reasons, notes);
        // 81234567890 read as a number becomes "081234567890". A number not starting with 8, or
        // any text cell, is left alone.
        if (!FromWholeNumber(row, Telp) || !text.startsWith(QLatin1Char('8')))
            return text;
        const QString phone = QLatin1Char('0') + text;
        notes.append(ZeroNote(Telp, text, phone));
        return phone;
    }

    bool FromWholeNumber(int row, Field field) const
    {
        const QVariant cell = Cell(row, field);
        if (cell.typeId() != QMetaType::Double)
            return false;
        const double value = cell.toDouble();
        // Zero, negatives, fractions and values from 1e15 up are excluded, so zeros are never
        // restored on a number that was refused or rounded.
        return value > 0 && value == std::floor(value) && value < ExactDigitsLimit;
    }

    static QString ZeroNote(Field field, const QString &cell, const QString &read)
    {
        return QStringLiteral("%1 %2 dibaca %3 (angka 0 di depan yang dihapus program spreadsheet dikembalikan)")
            .arg(Fields()[field].header, cell, read);
    }

    static void CheckLengths(const NewStudent::Student &student, QStringList &reasons)
    {
        for (int f = 0; f < FieldCount; ++f) {
            const FieldInfo &field = Fields()[f];
            // Fields with length 0, JenisKelamin and TanggalLahir, have no limit. Size counts
            // UTF-16 units of the text as read.
            if (field.length > 0 && TextOf(student, Field(f)).size() > field.length)
                reasons.append(QStringLiteral("%1 lebih dari %2 karakter").arg(field.header).arg(field.length));
        }
    }

    static QString TextOf(const NewStudent::Student &student, Field field)
    {
        switch (field) {
        case Noinduk:
            return student.noInduk;
        case Nama:
            return student.nama;
        case StudentSheet::Nisn:
            return student.nisn;
        case TempatLahir:
            return student.tempatLahir;
        case Agama:
            return student.agama;
        case AlamatSiswa:
            return student.alamatSiswa;
        case Telp:
            return student.telp;
        case Wali:
            return student.wali;
        default:
            return QString();
        }
    }

    const Workbook &book_;
    const WorkbookSheet &sheet_;
    const Layout &layout_;
};

bool RowHoldsText(const WorkbookSheet &sheet, int row, const QVector<int> &columns)
{
    return std::any_of(columns.cbegin(), columns.cend(),
                       [&](int column) { return !CellText(sheet.Cell(row, column)).isEmpty(); });
}

}  // namespace

// The example sheet writes this date and IsExample compares against it, so both stay in step.
const QDate ExampleBirthDate(2013, 5, 1);

const std::array<FieldInfo, FieldCount> &Fields()
{
    // Entries follow the order of Field, since Fields() is indexed by Field values. The first
    // string is the template header; the last is the example written into the Contoh sheet.
    static const std::array<FieldInfo, FieldCount> fields = {{
        {QStringLiteral("Noinduk"), NewStudent::Label::NoInduk, NewStudent::NoIndukLength, QStringLiteral("26001")},
        {QStringLiteral("Nama"), NewStudent::Label::Nama, NewStudent::NamaLength, QStringLiteral("Ahmad Fauzi")},
        {QStringLiteral("NISN"), NewStudent::Label::Nisn, NewStudent::NisnLength, QStringLiteral("0123456789")},
        {QStringLiteral("JenisKelamin"), NewStudent::Label::JenisKelamin, 0, QStringLiteral("L")},
        {QStringLiteral("TempatLahir"), NewStudent::Label::TempatLahir, NewStudent::TempatLahirLength,
         QStringLiteral("Bandung")},
        {QStringLiteral("TanggalLahir"), NewStudent::Label::TanggalLahir, 0, QString()},
        {QStringLiteral("Agama"), NewStudent::Label::Agama, NewStudent::AgamaLength, QStringLiteral("Islam")},
        {QStringLiteral("AlamatSiswa"), NewStudent::Label::Alamat, NewStudent::AlamatLength,
         QStringLiteral("Jl. Merdeka No. 1")},
        {QStringLiteral("TELP"), NewStudent::Label::Telp, NewStudent::TelpLength, QStringLiteral("081234567890")},
        {QStringLiteral("wali"), NewStudent::Label::Wali, NewStudent::WaliLength, QStringLiteral("Budi Santoso")},
    }};
    return fields;
}

QString CellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double: {
        const double value = cell.toDouble();
        if (!std::isfinite(value))
            return QString();
        // Whole numbers print with no decimals, so 26001.0 gives "26001" and a long NISN keeps all
        // its digits instead of showing an exponent.
        if (value == std::floor(value))
            return QString::number(value, 'f', 0);
        // Fifteen significant digits, as the spreadsheet shows them, written out without an exponent.
        const int whole = std::fabs(value) < 1 ? 1 : int(std::floor(std::log10(std::fabs(value)))) + 1;
        QString text = QString::number(value, 'f', qBound(0, 15 - whole, 15));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    case QMetaType::QDate:
        // Prints day first, the same form DateOfText reads back.
        return cell.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return cell.toString().trimmed();
    }
}

std::optional<QDate> BirthDate(const QVariant &cell, const Workbook &book)
{
    if (cell.typeId() == QMetaType::QDate)
        return cell.toDate();
    if (cell.typeId() == QMetaType::Double) {
        // A number is taken as a date serial and converted by the workbook; an invalid result
        // means the value cannot be a date.
        const QDate date = book.DateOfSerial(cell.toDouble());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    const QString text = CellText(cell);
    // A blank cell is not an error: the result holds a null date instead of being empty.
    if (text.isEmpty())
        return QDate();
    const QDate date = DateOfText(text);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QStringList Layout::MissingRequired() const
{
    QStringList missing;
    // Only No Induk and Nama are required; every other field may be absent and then reads as
    // empty.
    for (const Field required : {Noinduk, Nama}) {
        if (places[required] < 0)
            missing.append(Fields()[required].header);
    }
    return missing;
}

// A column the school headed twice is read once, from the first.
Layout FindLayout(const WorkbookSheet &sheet)
{
    static const QHash<QString, Field> fieldsByHeader = FieldsByHeader();
    Layout layout;
    layout.places.fill(-1);
    // When there is no header row, every column is listed in unread as untitled.
    const int header = sheet.FindRow(1);
    for (const int column : sheet.Columns()) {
        const QString name = header < 0 ? QString() : CellText(sheet.Cell(header, column));
        const auto field = fieldsByHeader.constFind(HeaderKey(name));
        // A second column with an already placed header fails the last test and goes to unread, so
        // the first column keeps its place.
        if (!name.isEmpty() && field != fieldsByHeader.cend() && layout.places[*field] < 0) {
            layout.places[*field] = column;
            continue;
        }
        layout.unread.append(name.isEmpty()
                                 ? QStringLiteral("kolom %1 (tanpa judul)").arg(WorkbookSheet::ColumnName(column))
                                 : QStringLiteral("%1 (kolom %2)").arg(name, WorkbookSheet::ColumnName(column)));
    }
    return layout;
}

QVector<int> DataRows(const WorkbookSheet &sheet)
{
    const QVector<int> columns = sheet.Columns();
    QVector<int> rows;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        // Row number 1 is the header. A row below it is kept only when some cell shows text after
        // trimming, so rows of blanks are ignored.
        if (sheet.RowNumber(r) > 1 && RowHoldsText(sheet, r, columns))
            rows.append(r);
    }
    return rows;
}

Plan PlanImport(const Workbook &book, const WorkbookSheet &sheet, const Layout &layout, const QVector<int> &rows,
                const QSet<QString> &stored)
{
    const RowReader reader(book, sheet, layout);
    Plan plan;
    QHash<QString, int> firstRow;
    for (const int row : rows) {
        const int number = sheet.RowNumber(row);
        QStringList reasons;
        QStringList notes;
        const NewStudent::Student student = reader.Read(row, reasons, notes);
        const QString &noInduk = student.noInduk;
        // The example row is dropped before the duplicate check, so its No Induk neither blocks
        // another row nor is blocked by one.
        if (reader.IsExample(student)) {
            plan.skipped.append(QStringLiteral("Baris %1: baris contoh dari Template Excel").arg(number));
            continue;
        }
        if (!noInduk.isEmpty()) {
            if (firstRow.contains(noInduk))
                reasons.append(
                    QStringLiteral("No Induk %1 sudah ada di baris %2").arg(noInduk).arg(firstRow.value(noInduk)));
            else if (stored.contains(noInduk))
                reasons.append(QStringLiteral("No Induk %1 sudah ada di database").arg(noInduk));
            // value(noInduk, number) keeps an existing entry, so if a No Induk appears in rows 3,
            // 5 and 8, rows 5 and 8 both point back to row 3. A row refused for other reasons
            // still claims its No Induk.
            firstRow.insert(noInduk, firstRow.value(noInduk, number));
        }
        if (reasons.isEmpty()) {
            // students and rowNumbers grow together, so the same index gives a student and its
            // sheet row.
            plan.students.append(student);
            plan.rowNumbers.append(number);
            for (const QString &note : notes)
                plan.notes.append(QStringLiteral("Baris %1, catatan: %2").arg(number).arg(note));
        } else {
            plan.skipped.append(
                QStringLiteral("Baris %1: %2").arg(number).arg((reasons + notes).join(QStringLiteral("; "))));
        }
    }
    return plan;
}

// The text columns are formatted as text, so that numbers typed into them keep
// their leading zeros.
void WriteTemplate(const QString &path)
{
    // The path is passed in the file system's encoding; a null result means the workbook could not
    // be started.
    lxw_workbook *workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook)
        throw std::runtime_error(TemplateFailedText.arg(path).toStdString());
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *text = workbook_add_format(workbook);
    // "@" is the text number format. Every column gets it except TanggalLahir, which gets the date
    // format.
    format_set_num_format(text, "@");
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    for (const char *name : {"Data Siswa", "Contoh"}) {
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, name);
        // Both sheets get the same columns and header; only Contoh gets the example values in the
        // row below the header.
        const bool example = name == std::string("Contoh");
        for (int f = 0; f < FieldCount; ++f) {
            const FieldInfo &field = Fields()[f];
            const lxw_col_t c = lxw_col_t(f);
            worksheet_set_column(sheet, c, c, f == AlamatSiswa ? 30 : 16, f == TanggalLahir ? date : text);
            worksheet_write_string(sheet, 0, c, field.header.toUtf8().constData(), bold);
            if (!example)
                continue;
            if (f == TanggalLahir) {
                lxw_datetime born =
                    {ExampleBirthDate.year(), ExampleBirthDate.month(), ExampleBirthDate.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, 1, c, &born, date);
            } else {
                worksheet_write_string(sheet, 1, c, field.example.toUtf8().constData(), text);
            }
        }
        worksheet_freeze_panes(sheet, 1, 0);
    }
    // libxlsxwriter writes the file when the workbook is closed, so a failure to write, such as a
    // path that cannot be written to, shows up here.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw std::runtime_error(TemplateFailedText.arg(path).toStdString());
}

}  // namespace StudentSheet
