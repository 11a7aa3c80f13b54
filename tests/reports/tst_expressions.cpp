/*
 * Runs the report expression language against a fixed scope and checks its text results, its
 * errors and its display formats. FixedScope answers field references, variables and calls with
 * constants, so each row's expected text can be traced by hand. ParseExpression builds a tree,
 * Evaluate walks it and asks the scope for each reference, and AsText renders the result. Each
 * _data function feeds its rows to the test of the same name, column by column. Failure cases
 * expect a ReportError whose message names the cause.
 */
#include "TestReports.h"

#include "DisplayFormat.h"
#include "Expression.h"
#include "ReportError.h"

#include <QLocale>
#include <QtTest>

namespace {

// Fields of one fixed row and a few variables, as the report would give them.
class FixedScope : public ExpressionScope
{
public:
    ReportValue Field(const Expr &reference) override
    {
        // Lowercasing both parts makes the lookup ignore case, so "Besar", "bayar" and "Nama" in
        // the rows all match. For example, DB."Besar" becomes the key "db.besar".
        const QString key = reference.name.toLower() + QLatin1Char('.') + reference.field.toLower();
        if (key == QLatin1String("db.besar"))
            return ReportValue::OfInteger(150000);
        if (key == QLatin1String("db.bayar"))
            return ReportValue::OfInteger(50000);
        if (key == QLatin1String("db.nama"))
            return ReportValue::OfText(QStringLiteral("Adi"));
        // Any other field throws, so a row that names an unknown field fails instead of evaluating
        // to some default.
        throw ReportError(QStringLiteral("no field ") + key);
    }
    ReportValue Variable(const Expr &variable) override
    {
        // Names are compared case-insensitively and as whole names, so "Line#" gives 3, "Line"
        // gives 2, and neither name matches the other.
        if (variable.name.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0)
            return ReportValue::OfInteger(3);
        if (variable.name.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
            return ReportValue::OfInteger(2);
        throw ReportError(QStringLiteral("no variable ") + variable.name);
    }
    ReportValue Call(const Expr &call) override
    {
        // Echoes the call as text with only its first argument evaluated, so
        // countjenis(<DB."nama">) yields "countjenis(Adi)".
        return ReportValue::OfText(call.name + QLatin1Char('(') + Evaluate(*call.args.front(), *this).AsText()
                                   + QLatin1Char(')'));
    }
};

}  // namespace

void TestReports::expressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");
    QTest::newRow("precedence") << "1 + 2 * 3"
                                << "7";
    QTest::newRow("parentheses") << "(1 + 2) * 3"
                                 << "9";
    QTest::newRow("square brackets group too") << "[1 + 2] * 3"
                                               << "9";
    QTest::newRow("unary minus") << "-3 + 1"
                                 << "-2";
    QTest::newRow("division gives a fraction") << "10 / 4"
                                               << "2.5";
    // A quotient with no remainder renders as "1" with no fraction, while 10 / 4 renders as "2.5".
    QTest::newRow("whole division") << "7 / 7"
                                    << "1";
    QTest::newRow("div") << "7 div 2"
                         << "3";
    // The variable can be written in angle brackets or bare. Both rows read Line# as 3, so 3 mod 2
    // is 1 and 3 * 10 is 30.
    QTest::newRow("mod of the running number") << "<Line#> mod 2"
                                               << "1";
    QTest::newRow("bare running number") << "Line# * 10"
                                         << "30";
    // The two field names differ in case from each other and from the keys, and the result is
    // 150000 - 50000 = 100000.
    QTest::newRow("difference of two fields") << "<DB.\"Besar\"> - <DB.\"bayar\">"
                                              << "100000";
    QTest::newRow("field without angle brackets") << "DB.\"nama\""
                                                  << "Adi";
    QTest::newRow("field name without quotes") << "DB.Nama"
                                               << "Adi";
    QTest::newRow("texts join") << "'Rp ' + <DB.\"nama\">"
                                << "Rp Adi";
    QTest::newRow("doubled quote") << "'Jum''at'"
                                   << "Jum'at";
    QTest::newRow("comparison") << "<DB.\"besar\"> > <DB.\"bayar\">"
                                << "True";
    QTest::newRow("less-than is not a reference") << "1 < 2"
                                                  << "True";
    QTest::newRow("not equal") << "2 <> 2"
                               << "False";
    QTest::newRow("and, or, not") << "(1 = 1) and not (2 = 3) or (1 > 5)"
                                  << "True";
    QTest::newRow("function call") << "countjenis(<DB.\"nama\">)"
                                   << "countjenis(Adi)";
    // 1.5 * 2 renders as "3", so a fractional value with nothing after the point is shown without
    // decimals.
    QTest::newRow("decimal literal") << "1.5 * 2"
                                     << "3";
    QTest::newRow("largest whole number") << "9223372036854775806 + 1"
                                          << "9223372036854775807";
    // The smallest value is built as -(2^63 - 1) - 1 because its magnitude, 2^63, is one past the
    // largest whole number.
    QTest::newRow("smallest whole number") << "-9223372036854775807 - 1"
                                           << "-9223372036854775808";
    // This row would fail if div went through a double: 2^63 - 1 does not fit in 53 bits of
    // mantissa and would round to 2^63.
    QTest::newRow("div of large whole numbers stays exact") << "9223372036854775807 div 1"
                                                            << "9223372036854775807";
}

// Whole numbers beyond 64 bits are an error, never a wrapped value.
void TestReports::arithmeticBeyond64BitsIsAnError_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("sum") << "9223372036854775807 + 1";
    // Each addend is 8.5e18, so the sum is 1.7e19, well past about 9.22e18.
    QTest::newRow("two large bills") << "8500000000000000000 + 8500000000000000000";
    QTest::newRow("difference") << "-9223372036854775807 - 2";
    // 4611686018427387904 is 2^62, and doubling it gives 2^63, one past the largest value.
    QTest::newRow("product") << "4611686018427387904 * 2";
    QTest::newRow("unary minus") << "-(-9223372036854775807 - 1)";
    // The smallest value divided by -1 would be 2^63, which has no 64-bit form.
    QTest::newRow("div") << "(-9223372036854775807 - 1) div -1";
    QTest::newRow("literal") << "99999999999999999999";
}

void TestReports::arithmeticBeyond64BitsIsAnError()
{
    QFETCH(QString, expression);
    FixedScope scope;
    try {
        // Parsing also happens inside the try, so the literal row may throw while parsing rather
        // than while evaluating. Either way, the error must be a ReportError.
        const ReportValue value = Evaluate(*ParseExpression(expression), scope);
        // Reaching this line means nothing was thrown, and the message shows the value that came
        // out instead.
        QFAIL(qPrintable(QStringLiteral("no error but ") + value.AsText()));
    } catch (const ReportError &e) {
        // Any ReportError is not enough: the message must carry the overflow phrase "terlalu
        // besar".
        QVERIFY2(e.Message().contains(QStringLiteral("terlalu besar")), qPrintable(e.Message()));
    }
}

void TestReports::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, result);
    FixedScope scope;
    // Parses the expression, evaluates it against the constants and compares the rendered text.
    QCOMPARE(Evaluate(*ParseExpression(expression), scope).AsText(), result);
}

void TestReports::badExpressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("cause");
    QTest::newRow("dangling operator") << "1 +"
                                       << "berakhir";
    QTest::newRow("unclosed parenthesis") << "(1 + 2"
                                          << "\")\" hilang";
    QTest::newRow("two values") << "1 2"
                                << "\"2\" tidak diharapkan";
    QTest::newRow("unclosed quote") << "'abc"
                                    << "tidak ditutup";
    QTest::newRow("unknown sign") << "1 @ 2"
                                  << "\"@\" tidak dikenal";
    QTest::newRow("field name missing") << "DB."
                                        << "nama field";
    QTest::newRow("empty") << ""
                           << "berakhir";
}

void TestReports::badExpressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, cause);
    try {
        // Only parsing is exercised, so no scope is needed; each of these errors must come from
        // the parser.
        ParseExpression(expression);
        QFAIL("no error");
    } catch (const ReportError &e) {
        QVERIFY2(e.Message().contains(cause), qPrintable(e.Message()));
        // The message must also quote the whole expression in square brackets, for example "[1
        // +]", or "[]" for the empty row.
        QVERIFY2(e.Message().contains(QStringLiteral("[%1]").arg(expression)), qPrintable(e.Message()));
    }
}

void TestReports::textTemplates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("plain") << "Kepala Sekolah" << QStringList{"Kepala Sekolah"};
    QTest::newRow("page footer") << "Halaman  [Page] dari [TotalPages]"
                                 << QStringList{"Halaman  ", "[Page]", " dari ", "[TotalPages]"};
    QTest::newRow("quoted field") << "[DBSiswa.\"Nama\"]" << QStringList{"[DBSiswa.\"Nama\"]"};
    // A ']' inside a quoted text does not close the expression, so the whole input stays one part.
    QTest::newRow("bracket inside a quote") << "[' ] ' + 'x']" << QStringList{"[' ] ' + 'x']"};
    // The inner [Line] does not end the outer bracket, so the text splits into three parts.
    QTest::newRow("nested brackets") << "No [[Line] + 1]." << QStringList{"No ", "[[Line] + 1]", "."};
}

void TestReports::textTemplates()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QStringList found;
    for (const TextPart &part : ParseTextTemplate(text))
        found.append(part.expression ? QLatin1Char('[') + part.source + QLatin1Char(']') : part.literal);
    QCOMPARE(found, parts);
    // A bracket that is never closed must throw rather than be printed as literal text.
    QVERIFY_THROWS_EXCEPTION(ReportError, ParseTextTemplate(QStringLiteral("Total [SUM(<DB.\"a\">)")));
}

void TestReports::displayFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("money") << QVariant(qint64(1500000)) << "%2.0n"
                           << "1.500.000";
    QTest::newRow("negative money") << QVariant(qint64(-2500)) << "%2.0n"
                                    << "-2.500";
    QTest::newRow("zero money") << QVariant(qint64(0)) << "%2.0n"
                                << "0";
    // 1234.5 at zero decimals rounds up to 1235, shown as "1.235".
    QTest::newRow("fraction rounds") << QVariant(1234.5) << "%2.0n"
                                     << "1.235";
    QTest::newRow("two decimals") << QVariant(1234.5) << "%2.2n"
                                  << "1.234,50";
    QTest::newRow("text under a number format") << QVariant(QStringLiteral("TUNAI")) << "%2.0n"
                                                << "TUNAI";
    // A text in ISO form is read as a date: "mmm" gives the short month name and "mmmm" the full
    // one.
    QTest::newRow("short month") << QVariant(QStringLiteral("2026-12-12")) << "dd mmm yyyy"
                                 << "12 Des 2026";
    QTest::newRow("long month") << QVariant(QStringLiteral("2026-12-12")) << "dd mmmm yyyy"
                                << "12 Desember 2026";
    // Here mm is the month, not minutes.
    QTest::newRow("numeric date") << QVariant(QStringLiteral("2026-07-06")) << "dd/mm/yyyy"
                                  << "06/07/2026";
    QTest::newRow("date value") << QVariant(QDate(2026, 3, 1)) << "d mmmm yy"
                                << "1 Maret 26";
    QTest::newRow("day name") << QVariant(QDate(2026, 12, 12)) << "dddd, dd mmmm yyyy"
                              << "Sabtu, 12 Desember 2026";
    // A text that is not a date passes through unchanged, as with the number format above.
    QTest::newRow("text under a date format") << QVariant(QStringLiteral("Bandung")) << "dd mmmm yyyy"
                                              << "Bandung";
    QTest::newRow("no format") << QVariant(qint64(7)) << ""
                               << "7";
}

void TestReports::displayFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    // The rows expect Indonesian separators and names, so the default locale is set to match
    // before formatting. setDefault applies to the whole process and stays in force for tests run
    // afterwards.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    QCOMPARE(FormatValue(ReportValue::FromVariant(value), format), shown);
}
