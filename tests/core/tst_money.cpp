/*
 * Data-driven QtTest cases for the money helpers. ParseMoney turns typed rupiah text into an
 * amount and a MoneyProblem. FormatMoney regroups text as it is typed. AddMoney and MultiplyMoney
 * throw MoneyOverflow instead of wrapping, and NumberToWords spells a qint64 in words. Each *_data
 * method fills rows that QtTest feeds one at a time to the test of the same name through QFETCH.
 * The parse and format tests pin the default QLocale to Indonesian first, so the expected dot
 * grouping and decimal comma do not depend on the machine's locale.
 */
#include "TestCore.h"

#include "Money.h"

#include <QLocale>
#include <QtTest>

namespace {
void PinIndonesian()
{
    // QLocale::setDefault affects every QLocale built afterwards in the process, so the pin
    // outlasts the test that calls it.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
}

// The sign "·" in the expected texts stands for one blank.
QString Blanks(const char *text)
{
    // Without this, the leading, trailing and doubled blanks that NumberToWords produces would be
    // invisible in the expected strings below.
    return QString::fromUtf8(text).replace(QStringLiteral("·"), QStringLiteral(" "));
}
}  // namespace

void TestCore::parseMoney_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<int>("problem");
    // Rows that parse expect problem None, and every refused row expects amount 0, so a rejected
    // input never carries a partial amount.
    const int ok = int(MoneyProblem::None);
    QTest::newRow("rupiah with grouping") << "Rp 1.250.000" << qint64(1250000) << ok;
    QTest::newRow("plain digits") << "1500000" << qint64(1500000) << ok;
    // A fraction of zero, whether ",00" or ",0", counts as whole rupiah. The ",50" row below is
    // refused as Fraction.
    QTest::newRow("zero cents are whole rupiah") << "1.500.000,00" << qint64(1500000) << ok;
    QTest::newRow("one zero after the comma") << "2.000,0" << qint64(2000) << ok;
    QTest::newRow("small letters rp") << "rp500" << qint64(500) << ok;
    QTest::newRow("RP in capitals") << "RP 2.000" << qint64(2000) << ok;
    QTest::newRow("blanks around") << "  75.000 " << qint64(75000) << ok;
    QTest::newRow("empty is nothing") << "" << qint64(0) << ok;
    // The largest accepted amount. The row with one more is TooLarge, so the limit is inclusive.
    QTest::newRow("the largest") << "999.999.999.999" << qint64(999999999999LL) << ok;
    QTest::newRow("cents") << "12,5" << qint64(0) << int(MoneyProblem::Fraction);
    QTest::newRow("cents after grouping") << "1.500.000,50" << qint64(0) << int(MoneyProblem::Fraction);
    QTest::newRow("comma alone") << "1.000," << qint64(0) << int(MoneyProblem::Fraction);
    QTest::newRow("letters") << "abc" << qint64(0) << int(MoneyProblem::NotANumber);
    QTest::newRow("letters after digits") << "12a" << qint64(0) << int(MoneyProblem::NotANumber);
    QTest::newRow("percent") << "10%" << qint64(0) << int(MoneyProblem::NotANumber);
    QTest::newRow("two signs") << "--5" << qint64(0) << int(MoneyProblem::NotANumber);
    QTest::newRow("minus alone") << "-" << qint64(0) << int(MoneyProblem::NotANumber);
    QTest::newRow("negative") << "-7.500" << qint64(0) << int(MoneyProblem::Negative);
    QTest::newRow("one above the largest") << "1.000.000.000.000" << qint64(0) << int(MoneyProblem::TooLarge);
    // Past the range of qint64 the parser still reports TooLarge rather than wrapping or calling
    // it NotANumber.
    QTest::newRow("beyond 64 bits") << "1.000.000.000.000.000.000.000" << qint64(0) << int(MoneyProblem::TooLarge);
    // These are Unicode decimal digits, yet they are refused as NotANumber.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << qint64(0)
                                         << int(MoneyProblem::NotANumber);
}

void TestCore::parseMoney()
{
    PinIndonesian();
    QFETCH(QString, text);
    QFETCH(qint64, amount);
    QFETCH(int, problem);
    const MoneyInput input = ParseMoney(text);
    QCOMPARE(int(input.problem), problem);
    QCOMPARE(input.amount, amount);
    // For every row, MoneyProblemText returns an empty text exactly when the input is Ok. "Jumlah"
    // is the field name handed to the message.
    QCOMPARE(MoneyProblemText(input.problem, QStringLiteral("Jumlah")).isEmpty(), input.Ok());
}

void TestCore::moneyArithmeticRefusesToWrap()
{
    // MaxMoney leaves headroom in Money. Twice it (about 2e12) and a thousand times it (about
    // 1e15) still fit without a throw.
    QCOMPARE(AddMoney(MaxMoney, MaxMoney), 2 * MaxMoney);
    QCOMPARE(MultiplyMoney(MaxMoney, 1000), MaxMoney * 1000);
    const Money top = std::numeric_limits<Money>::max();
    // At the type's own limits each operation throws. -top is min+1, so -top-2 lies one below the
    // minimum, and (top/2)*3 exceeds top.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, AddMoney(top, 1));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, AddMoney(-top, -2));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, MultiplyMoney(top / 2, 3));
}

void TestCore::formatMoney_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero stays") << "0"
                                << "0";
    QTest::newRow("empty") << ""
                           << "";
    // A single "0" is kept, but "00" becomes empty, like text with no digits.
    QTest::newRow("double zero") << "00"
                                 << "";
    QTest::newRow("no digits") << "abc"
                               << "";
    QTest::newRow("million and a half") << "1500000"
                                        << "1.500.000";
    QTest::newRow("already grouped") << "1.500.000"
                                     << "1.500.000";
    // A dot left mid-number while typing is dropped and the digits are regrouped. "1.50000" gives
    // the digits 150000, shown as "150.000".
    QTest::newRow("grouped while typing") << "1.50000"
                                          << "150.000";
    // Cents pass through untouched so that ParseMoney can still refuse them as Fraction.
    QTest::newRow("cents kept for the reader to refuse") << "12,5"
                                                         << "12,5";
    QTest::newRow("zero cents kept") << "1500000,00"
                                     << "1.500.000,00";
    QTest::newRow("too large still grouped") << "1000000000000"
                                             << "1.000.000.000.000";
    QTest::newRow("below a thousand") << "999"
                                      << "999";
    QTest::newRow("negative") << "-25000"
                              << "-25.000";
}

void TestCore::formatMoney()
{
    PinIndonesian();
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(FormatMoney(text), shown);
}

void TestCore::numberToWords_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("words");
    // Zero yields one lone blank. Every result starts with a blank, and round values such as 20,
    // 100 and 1000 also end with one.
    QTest::newRow("0") << qint64(0) << Blanks("·");
    QTest::newRow("7") << qint64(7) << Blanks("·tujuh");
    QTest::newRow("11") << qint64(11) << Blanks("·sebelas");
    QTest::newRow("12") << qint64(12) << Blanks("·dua·belas");
    QTest::newRow("15") << qint64(15) << Blanks("·lima·belas");
    QTest::newRow("19") << qint64(19) << Blanks("·sembilan·belas");
    QTest::newRow("20") << qint64(20) << Blanks("·dua·puluh·");
    QTest::newRow("25") << qint64(25) << Blanks("·dua·puluh·lima");
    QTest::newRow("100") << qint64(100) << Blanks("·seratus·");
    QTest::newRow("110") << qint64(110) << Blanks("·seratus·sepuluh");
    QTest::newRow("1000") << qint64(1000) << Blanks("·seribu·");
    QTest::newRow("1999") << qint64(1999) << Blanks("·seribu·sembilan·ratus·sembilan·puluh·sembilan");
    QTest::newRow("2500") << qint64(2500) << Blanks("·dua·ribu·lima·ratus·");
    // The two blanks before "ribu" are expected: the rows lock in the spacing exactly, doubled
    // blanks included.
    QTest::newRow("250000") << qint64(250000) << Blanks("·dua·ratus·lima·puluh··ribu·");
    QTest::newRow("1000000") << qint64(1000000) << Blanks("·satu·juta·");
    QTest::newRow("999999999")
        << qint64(999999999)
        << Blanks("·sembilan·ratus·sembilan·puluh·sembilan·juta·sembilan·ratus·sembilan·puluh·sembilan·ribu"
                  "·sembilan·ratus·sembilan·puluh·sembilan");
    QTest::newRow("one milyar") << qint64(1000000000) << Blanks("·satu·milyar·");
    QTest::newRow("2.5 milyar") << qint64(2500000000LL) << Blanks("·dua·milyar·lima·ratus··juta·");
    QTest::newRow("one triliun") << qint64(1000000000000LL) << Blanks("·satu·triliun·");
    QTest::newRow("negative") << qint64(-2500) << Blanks("·minus·dua·ribu·lima·ratus·");
    // The minimum qint64 has no positive counterpart in 64 bits. The expected words still spell
    // its full magnitude, 9,223,372,036,854,775,808, after "minus".
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                              << Blanks("·minus·sembilan·juta·dua·ratus·dua·puluh·tiga·ribu·tiga·ratus·tujuh·puluh"
                                        "·dua·triliun·tiga·puluh·enam·milyar·delapan·ratus·lima·puluh·empat·juta"
                                        "·tujuh·ratus·tujuh·puluh·lima·ribu·delapan·ratus·delapan");
}

void TestCore::numberToWords()
{
    QFETCH(qint64, n);
    QFETCH(QString, words);
    QCOMPARE(NumberToWords(n), words);
}
