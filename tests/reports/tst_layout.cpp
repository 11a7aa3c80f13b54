/*
 * Checks the pages that report templates produce from a seeded test database, compared as plain
 * text. Each test builds a TestWorld and adds students, bills and payments through the fixture
 * helpers. It then loads the data sets the template reads, prepares a named template and matches
 * the text dump, where cells are joined by " | " and a shaded row starts with a colour tag. Tests
 * that change the tables afterwards load the data sets again before preparing. The rest cover page
 * breaks and numbers, repeated heads, per-student letters, receipts, two-column cards, object
 * lookup and template errors.
 */
#include "TestReports.h"

#include "Arrears.h"
#include "ReportError.h"
#include "ReportFixtures.h"
#include "TestSupport.h"
#include "UDMReport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace Fixture;

namespace {

// Fails with the first missing line and the whole text.
#define VERIFY_LINES(text, lines)                                                                \
    do {                                                                                         \
        QString missing;                                                                         \
        const QString dump_ = (text);                                                            \
        const bool found = LinesInOrder(dump_, lines, &missing);                                 \
        QVERIFY2(found, qPrintable(QStringLiteral("missing line: %1\n%2").arg(missing, dump_))); \
    } while (false)

// Colour tag a shaded row carries in the dump. In the expected lines it falls on every other row
// counted across the whole report, not within a group: the payment list's rows run 1, 2 | 1, 2, 3
// | 1, and the tags sit on the first, third and fifth of those six, so the lone row of the last
// day has none.
const QString Stripe = QStringLiteral("{#F0F0F0} | ");

// Three students paying on 10, 11 and 12 December.
void PaymentsOverThreeDays(TestWorld &world)
{
    // Placements come back in the order of the genders given, so index 0 is student 1 with No
    // Induk 26001 and name "Siswa 1", the pattern Row builds.
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("L")});
    auto bill = [&](int student, const QString &month) {
        // Every bill is the same 150000 on the school's one item, named by month with "-SPP"
        // appended, e.g. "JULI-SPP".
        return world.AddBill(school.itemId, school.placements.at(student), month + QStringLiteral("-SPP"), 150000);
    };
    Pay(world, bill(0, QStringLiteral("JULI")), QDate(2026, 12, 10), 150000);
    // Pays 125000 with 25000 as the fifth argument; the dump shows them as Bayar 125.000 and
    // Potongan 25.000.
    Pay(world, bill(1, QStringLiteral("JULI")), QDate(2026, 12, 10), 125000, 25000);
    Pay(world, bill(2, QStringLiteral("JULI")), QDate(2026, 12, 11), 150000);
    Pay(world, bill(0, QStringLiteral("AGUSTUS")), QDate(2026, 12, 11), 150000);
    Pay(world, bill(1, QStringLiteral("AGUSTUS")), QDate(2026, 12, 11), 150000);
    // The last day has a single short payment, 100000 of 150000, through a channel other than the
    // default one, which the dump prints as TUNAI.
    Pay(world, bill(2, QStringLiteral("AGUSTUS")), QDate(2026, 12, 12), 100000, 0, QStringLiteral("BANK BRI"));
    // Loaded after all six payments are made, so the payment data set holds every one of them.
    LoadPayments();
}

// The column heads each date group repeats under its date line.
QString Heads()
{
    return QStringLiteral("No | No Induk | Nama  | Pembayaran | Ket | Bayar | Potongan | Kelas | TH Billing");
}

// One expected payment row. Example: Row(2, 2, "JULI-SPP", "TUNAI", "125.000", "25.000") gives "2
// | 26002 | Siswa 2 | JULI-SPP | TUNAI | 125.000 | 25.000 | VII-A | 2026/2027"; class and school
// year are the fixture's fixed ones.
QString Row(int line, int student, const QString &bill, const QString &via, const QString &paid,
            const QString &discount)
{
    return QStringLiteral("%1 | 2600%2 | Siswa %2 | %3 | %4 | %5 | %6 | VII-A | 2026/2027")
        .arg(line)
        .arg(student)
        .arg(bill, via, paid, discount);
}

int Count(const QString &text, const QString &piece)
{
    // QString::count returns qsizetype; narrowing to int lets QCOMPARE take plain int literals on
    // the other side.
    return int(text.count(piece));
}

}  // namespace

void TestReports::paymentListGroupsByDateWithHeadsAndSums()
{
    TestWorld world;
    TDMReport reports;
    PaymentsOverThreeDays(world);
    // Text put into the template's "Lap" object before preparing is what prints as the second line
    // of the page.
    FindReportMemo(reports.Report(QStringLiteral("LapPembayaran")), QStringLiteral("Lap"))
        ->SetText(QStringLiteral("Laporan Uji"));
    const PreparedReport report = reports.Prepare(QStringLiteral("LapPembayaran"));
    // The footer "Halaman  2 dari 2" at the end of the expected lines agrees with this count.
    QCOMPARE(report.PageCount(), 2);
    const QString tunai = QStringLiteral("TUNAI");
    // Worked sums: the first day pays 150.000 + 125.000 = 275.000 with 25.000 discount, the second
    // 3 × 150.000 = 450.000, the third 100.000, and the grand total is 825.000. Within the second
    // day both AGUSTUS bills come before the JULI one, although the JULI payment was made first.
    VERIFY_LINES(
        report.TextDump(),
        (QStringList{
            QStringLiteral("SMP Contoh"),
            QStringLiteral("Laporan Uji"),
            QStringLiteral("10 Des 2026"),
            Heads(),
            Stripe + Row(1, 1, QStringLiteral("JULI-SPP"), tunai, QStringLiteral("150.000"), QStringLiteral("0")),
            Row(2, 2, QStringLiteral("JULI-SPP"), tunai, QStringLiteral("125.000"), QStringLiteral("25.000")),
            QStringLiteral("275.000 | 25.000"),
            QStringLiteral("11 Des 2026"),
            Heads(),
            Stripe + Row(1, 1, QStringLiteral("AGUSTUS-SPP"), tunai, QStringLiteral("150.000"), QStringLiteral("0")),
            Row(2, 2, QStringLiteral("AGUSTUS-SPP"), tunai, QStringLiteral("150.000"), QStringLiteral("0")),
            Stripe + Row(3, 3, QStringLiteral("JULI-SPP"), tunai, QStringLiteral("150.000"), QStringLiteral("0")),
            QStringLiteral("450.000 | 0"),
            QStringLiteral("12 Des 2026"),
            Heads(),
            Row(1, 3, QStringLiteral("AGUSTUS-SPP"), QStringLiteral("BANK BRI"), QStringLiteral("100.000"),
                QStringLiteral("0")),
            QStringLiteral("100.000 | 0"),
            QStringLiteral(
                "{#CCCCCC} | Total Pembayaran :      825.000                            Total Potongan :     25.000"),
            QStringLiteral("Bandung ,  12 Desember 2026"),
            QStringLiteral("REG-01"),
            QStringLiteral("Bu Tata Usaha"),
            QStringLiteral("Halaman  2 dari 2")}));
}

void TestReports::stripesFollowTheRunningNumber()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("L")});
    // A second class with one student placed in the same school year, so that student's unpaid
    // bills join the arrears list as a second group.
    const QString other = world.AddClass(QStringLiteral("VIII-A"), 8);
    world.AddStudent(QStringLiteral("26100"), QStringLiteral("Siswa Delapan"));
    const QString placement = world.AddPlacement(QStringLiteral("26100"), other, school.yearId);
    // Each VII-A student owes one JULI bill; the VIII-A student owes both JULI and AGUSTUS.
    for (const QString &p : school.placements)
        world.AddBill(school.itemId, p, QStringLiteral("JULI-SPP"), 150000);
    for (const QString &month : {QStringLiteral("JULI-SPP"), QStringLiteral("AGUSTUS-SPP")})
        world.AddBill(school.itemId, placement, month, 150000);
    // Opens the arrears data set with its own query instead of LoadArrears: the columns from
    // Arrears::Columns, only unpaid bills, sorted by class, student number and bill name, so
    // AGUSTUS comes before JULI for the VIII-A student as the expected lines need.
    DM->ATunggakan.SetSQL(
        QStringLiteral("SELECT ") + Arrears::Columns()
        + QStringLiteral(" FROM Qbilling WHERE StatusBilling = 'BELUM LUNAS' ORDER BY kelas, Noinduk, NamaBilling"));
    DM->ATunggakan.Open();

    const QString dump = reports.Prepare(QStringLiteral("LapTunggakan")).TextDump();
    // Tail of each JULI row: bill 150.000, nothing paid, 150.000 owed.
    const QString rest = QStringLiteral(" | JULI-SPP | 150.000 | 0 | 150.000 | 2026/2027");
    // Group sums: 3 × 150.000 = 450.000 for VII-A and 2 × 150.000 = 300.000 for VIII-A, 750.000 in
    // all. The running number restarts at 1 in VIII-A while the tags go on from VII-A's three
    // rows: its row 1 is the report's fourth row and has none, its row 2 the fifth and has one.
    VERIFY_LINES(
        dump,
        (QStringList{QStringLiteral("Kelas :  VII-A "), Stripe + QStringLiteral("1 | 26001 | Siswa 1") + rest,
                     QStringLiteral("2 | 26002 | Siswa 2") + rest,
                     Stripe + QStringLiteral("3 | 26003 | Siswa 3") + rest, QStringLiteral("450.000 | 0 | 450.000"),
                     QStringLiteral("Kelas :  VIII-A "),
                     QStringLiteral("1 | 26100 | Siswa Delapan | AGUSTUS-SPP | 150.000 | 0 | 150.000 | 2026/2027"),
                     Stripe + QStringLiteral("2 | 26100 | Siswa Delapan") + rest,
                     QStringLiteral("300.000 | 0 | 300.000"),
                     QStringLiteral(
                         "{#CCCCCC} | Total Tagihan :      750.000                Total Terbayar / Diskon :      0"
                         "                Total Tunggakan :      750.000")}));
}

void TestReports::longListNumbersItsPagesAndRepeatsHeads()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L")});
    // Sixty payments of 1000 on one day for one student, named BULAN-1 to BULAN-60, enough to run
    // over three pages.
    for (int i = 0; i < 60; ++i)
        Pay(world, world.AddBill(school.itemId, school.placements.first(), QStringLiteral("BULAN-%1").arg(i + 1), 1000),
            QDate(2026, 12, 12), 1000);
    // Sorted by date and then idBilling; the check for BULAN-60 as row 60 below depends on that
    // order.
    LoadPayments(QStringLiteral("tglBayar, idBilling"));

    const PreparedReport report = reports.Prepare(QStringLiteral("LapPembayaran"));
    QCOMPARE(report.PageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        // The footer must be the last line of each page's text for last() to find it.
        const QStringList lines = report.PageText(page).split(QLatin1Char('\n'));
        // Both the printed footer and the page's own number field count from 1.
        QCOMPARE(lines.last(), QStringLiteral("Halaman  %1 dari 3").arg(page + 1));
        QCOMPARE(report.pages.at(page).number, page + 1);
        if (page > 0)
            QCOMPARE(lines.mid(0, 2), (QStringList{QStringLiteral("12 Des 2026"), Heads()}));
    }
    const QString all = report.TextDump();
    QVERIFY(all.contains(QStringLiteral("60 | 26001 | Siswa 1 | BULAN-60")));
    // 60 × 1000 = 60.000, printed once in the whole report; the trailing space keeps a longer
    // number beginning the same way from matching.
    QCOMPARE(Count(all, QStringLiteral("Total Pembayaran :      60.000 ")), 1);
    // The grand total stands on the last page.
    QVERIFY(report.PageText(2).contains(QStringLiteral("Total Pembayaran")));
}

void TestReports::studentListCountsBoysAndGirls()
{
    TestWorld world;
    TDMReport reports;
    // Genders L P L L P L P L P L L P give 7 boys and 5 girls, the counts the footer prints as "L
    // : 7" and "P : 5".
    SchoolWithStudents(world, QStringLiteral("L P L L P L P L P L L P").split(QLatin1Char(' ')));
    LoadStudents();
    // A line break in the object's text prints as two lines of the title.
    FindReportMemo(reports.Report(QStringLiteral("LapSiswa")), QStringLiteral("Lap"))
        ->SetText(QStringLiteral("LAPORAN SISWA KELAS VII-A\nTAHUN AJARAN 2026/2027"));

    const QString dump = reports.Prepare(QStringLiteral("LapSiswa")).TextDump();
    VERIFY_LINES(dump,
                 (QStringList{QStringLiteral("LAPORAN SISWA KELAS VII-A"), QStringLiteral("TAHUN AJARAN 2026/2027"),
                              QStringLiteral("No | No Induk | Nama  | J/K | Alamat"),
                              Stripe + QStringLiteral("1 | 26001 | Siswa 1 | L "),
                              QStringLiteral("2 | 26002 | Siswa 2 | P "), QStringLiteral("12 | 26012 | Siswa 12 | P "),
                              QStringLiteral("L : 7 | Bandung, 12 Desember 2026"),
                              QStringLiteral("P : 5 | Kepala Sekolah"), QStringLiteral("Drs. Kepala"),
                              QStringLiteral("NIP 1970")}));
}

void TestReports::reminderLettersStartEachOnANewPage()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("L")});
    // Each of the three students owes two bills of 150000, 300.000 in all with nothing paid.
    for (const QString &placement : school.placements) {
        world.AddBill(school.itemId, placement, QStringLiteral("JULI-SPP"), 150000);
        world.AddBill(school.itemId, placement, QStringLiteral("AGUSTUS-SPP"), 150000);
    }
    LoadArrears();

    const PreparedReport letters = reports.Prepare(QStringLiteral("RTagihanPersiswa"));
    // RTagihanPersiswa makes one letter per student, one page each here.
    QCOMPARE(letters.PageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString page = letters.PageText(i);
        VERIFY_LINES(page,
                     (QStringList{QStringLiteral("SMP Contoh"),
                                  QStringLiteral("Kepada Yth : Bpk/Ibu/Sdr Wali dari :  | Siswa %1   No Induk : 2600%1")
                                      .arg(i + 1),
                                  QStringLiteral("Hal | : | Surat Tagihan"),
                                  QStringLiteral("Total : 300.000 | 0 | 300.000"),
                                  QStringLiteral("Halaman  1 dari 1")}));
        // With the footer "Halaman  1 dari 1" on every page, numbering restarts with each letter,
        // and each page holds exactly one salutation.
        QCOMPARE(Count(page, QStringLiteral("Kepada Yth")), 1);
    }

    // SuratTagihan puts all three students on one page: one salutation, but a total line for each
    // student.
    const PreparedReport one = reports.Prepare(QStringLiteral("SuratTagihan"));
    QCOMPARE(one.PageCount(), 1);
    QCOMPARE(Count(one.TextDump(), QStringLiteral("Kepada Yth")), 1);
    QCOMPARE(Count(one.TextDump(), QStringLiteral("Total : 300.000 | 0 | 300.000")), 3);
}

void TestReports::lettersNumberTheirPagesEachOnTheirOwn()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P")});
    // Forty bills of 1000 push the first student's letter onto a second page; the names are padded
    // to two digits, e.g. TAGIHAN-01, so their text order matches their numbers.
    for (int i = 0; i < 40; ++i)
        world.AddBill(school.itemId, school.placements.at(0),
                      QStringLiteral("TAGIHAN-%1").arg(i + 1, 2, 10, QLatin1Char('0')), 1000);
    // The second student's single bill makes a one-page letter after the long one.
    world.AddBill(school.itemId, school.placements.at(1), QStringLiteral("JULI-SPP"), 150000);
    LoadArrears();

    const PreparedReport letters = reports.Prepare(QStringLiteral("RTagihanPersiswa"));
    QStringList footers;
    for (int page = 0; page < letters.PageCount(); ++page)
        footers.append(letters.PageText(page).split(QLatin1Char('\n')).last());
    // The first letter's pages count 1 and 2 of 2; the second letter starts again at 1 of 1.
    QCOMPARE(footers, (QStringList{QStringLiteral("Halaman  1 dari 2"), QStringLiteral("Halaman  2 dari 2"),
                                   QStringLiteral("Halaman  1 dari 1")}));
    // Row 40 stands on the second page: running numbers go on across the break.
    QVERIFY(letters.PageText(1).contains(QStringLiteral("40 | TAGIHAN-40")));
    QVERIFY(letters.PageText(2).contains(QStringLiteral("Siswa 2   No Induk : 26002")));
}

void TestReports::aStudentsBillsStayTogetherInTheLetter()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P")});
    for (const QString &placement : school.placements) {
        // Twenty bills of 1000 for each student, 20.000 per student.
        for (int i = 0; i < 20; ++i)
            world.AddBill(school.itemId, placement, QStringLiteral("TAGIHAN-%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                          1000);
    }
    LoadArrears();

    // The second student's bills do not fit under the first's: they all go to the next page.
    const PreparedReport letter = reports.Prepare(QStringLiteral("SuratTagihan"));
    QCOMPARE(letter.PageCount(), 2);
    // Only the first student's total is on page 1.
    QCOMPARE(Count(letter.PageText(0), QStringLiteral("Total : 20.000 | 0 | 20.000")), 1);
    const QStringList second = letter.PageText(1).split(QLatin1Char('\n'));
    // The second page opens with the table's column heads, not with a continued letter.
    QCOMPARE(second.first(),
             QStringLiteral("No | Pembayaran | Besar Pembayaran | Terbayar / Diskon | Tunggakan | TH Billing"));
    // The leading " | " limits the count to bill rows: all 20 of the second student's.
    QCOMPARE(Count(letter.PageText(1), QStringLiteral(" | TAGIHAN-")), 20);
    QVERIFY(letter.PageText(1).contains(QStringLiteral("Total : 20.000 | 0 | 20.000")));
}

void TestReports::lettersRepeatTheirColumnHeadsOnAContinuedPage_data()
{
    // The same checks run once per template name.
    QTest::addColumn<QString>("name");
    QTest::newRow("one letter for all") << QStringLiteral("SuratTagihan");
    QTest::newRow("a letter per student") << QStringLiteral("RTagihanPersiswa");
}

// One student owes more bills than a page holds: the next page starts with the column
// heads, then the rows go on where the first page stopped, under the same student's letter.
void TestReports::lettersRepeatTheirColumnHeadsOnAContinuedPage()
{
    QFETCH(QString, name);
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L")});
    // Seventy bills of 1000 for one student, 70.000 in total, more than one page holds.
    for (int i = 0; i < 70; ++i)
        world.AddBill(school.itemId, school.placements.first(),
                      QStringLiteral("TAGIHAN-%1").arg(i + 1, 2, 10, QLatin1Char('0')), 1000);
    LoadArrears();

    const PreparedReport letter = reports.Prepare(name);
    QCOMPARE(letter.PageCount(), 2);
    // Matches a bill row with or without a shading tag and captures its running number and bill
    // number, e.g. "{#F0F0F0} | 12 | TAGIHAN-12 | ..." gives 12 and 12.
    const QRegularExpression billRow(QStringLiteral("^(?:\\{#[0-9A-F]+\\} \\| )?(\\d+) \\| TAGIHAN-(\\d+) \\|"));
    // The running numbers of the bill rows on a page, and which bills they are.
    QList<int> billsSeen;
    // Returns the page's running numbers and appends the bill numbers to billsSeen, which gathers
    // both pages, so both pages are read before billsSeen is checked.
    auto rowNumbersOn = [&](int page) {
        QList<int> numbers;
        for (const QString &line : letter.PageText(page).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch row = billRow.match(line);
            if (row.hasMatch()) {
                numbers.append(row.captured(1).toInt());
                billsSeen.append(row.captured(2).toInt());
            }
        }
        return numbers;
    };
    const QList<int> first = rowNumbersOn(0);
    const QList<int> second = rowNumbersOn(1);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // The second page's first number follows the first page's last, and the last row is number 70.
    QCOMPARE(second.first(), first.last() + 1);
    QCOMPARE(second.last(), 70);
    // Every bill once, none lost or doubled at the break.
    std::sort(billsSeen.begin(), billsSeen.end());
    // Seventy zeros, which iota overwrites with 1 to 70.
    QList<int> everyBill(70);
    std::iota(everyBill.begin(), everyBill.end(), 1);
    QCOMPARE(billsSeen, everyBill);

    const QStringList page = letter.PageText(1).split(QLatin1Char('\n'));
    const QString heads =
        QStringLiteral("No | Pembayaran | Besar Pembayaran | Terbayar / Diskon | Tunggakan | TH Billing");
    QCOMPARE(page.count(heads), 1);
    // Index of the first bill row on page 2; the heads must stand directly above it.
    const int firstRow =
        int(std::find_if(page.begin(), page.end(), [&](const QString &line) { return billRow.match(line).hasMatch(); })
            - page.begin());
    QCOMPARE(page.indexOf(heads), firstRow - 1);
    // The letter itself is not repeated, only its table's heads.
    QCOMPARE(Count(letter.PageText(1), QStringLiteral("Kepada Yth")), 0);
    // The total 70 × 1000 = 70.000 closes the letter on its second page.
    QVERIFY(letter.PageText(1).contains(QStringLiteral("Total : 70.000 | 0 | 70.000")));
}

void TestReports::receiptListsEachBillWithTotals()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L")});
    const QString placement = school.placements.first();
    // The receipt number shared by all three payments; the receipt prints it after "No :".
    const QString receipt = QStringLiteral("20261212093000001");
    Pay(world, world.AddBill(school.itemId, placement, QStringLiteral("JULI-SPP"), 150000), QDate(2026, 12, 12), 150000,
        0, QStringLiteral("TUNAI"), receipt);
    Pay(world, world.AddBill(school.itemId, placement, QStringLiteral("AGUSTUS-SPP"), 150000), QDate(2026, 12, 12),
        125000, 25000, QStringLiteral("TUNAI"), receipt);
    Pay(world, world.AddBill(school.itemId, placement, QStringLiteral("SEPTEMBER-SPP"), 150000), QDate(2026, 12, 12),
        150000, 0, QStringLiteral("TUNAI"), receipt);
    // Sorted by bill name descending: SEPTEMBER, JULI, AGUSTUS, the row order expected below.
    LoadPayments(QStringLiteral("NamaBilling DESC"));
    ReportTemplate &struk = reports.Report(QStringLiteral("STRUK"));
    // The test fills the amount and its words in by hand; the dump must show them exactly as
    // given.
    FindReportMemo(struk, QStringLiteral("jumlah"))->SetText(QStringLiteral("Rp 425.000"));
    FindReportMemo(struk, QStringLiteral("Mterbilang"))
        ->SetText(QStringLiteral(" empat ratus dua puluh lima ribu rupiah"));

    const PreparedReport report = reports.Prepare(QStringLiteral("STRUK"));
    QCOMPARE(report.PageCount(), 1);
    // JUMLAH sums the three rows: billed 3 × 150.000 = 450.000, paid 150.000 + 125.000 + 150.000 =
    // 425.000, discount 25.000.
    VERIFY_LINES(report.TextDump(),
                 (QStringList{QStringLiteral("SMP Contoh"), QStringLiteral("Jl. Sekolah 1"),
                              QStringLiteral("Coblong Bandung  022-1  "),
                              QStringLiteral("Sudah terima dari  | : | Siswa 1 / 26001 / VII-A"),
                              QStringLiteral("Banyaknya Uang  | : | Rp 425.000"),
                              QStringLiteral("Terbilang | : |  empat ratus dua puluh lima ribu rupiah"),
                              QStringLiteral("Untuk Pembayaran | :"),
                              QStringLiteral("No : 20261212093000001 | Billing | Bayar | Bantuan"),
                              QStringLiteral("SEPTEMBER-SPP | 150.000 | 150.000 | 0"),
                              QStringLiteral("JULI-SPP | 150.000 | 150.000 | 0"),
                              QStringLiteral("AGUSTUS-SPP | 150.000 | 125.000 | 25.000"),
                              QStringLiteral("JUMLAH | : | 450.000 | 425.000 | 25.000"),
                              QStringLiteral("Catatan  | Catatan kwitansi | Bandung, 12/12/2026"),
                              QStringLiteral("Tunai / Bank | : | TUNAI"), QStringLiteral("Kasir Satu")}));
}

void TestReports::cardsFillTwoColumnsPerPage()
{
    TestWorld world;
    TDMReport reports;
    // Twelve students make twelve cards, more than one page holds.
    SchoolWithStudents(world, QStringLiteral("L P L L P L P L P L L P").split(QLatin1Char(' ')));
    // Encodes a 30 × 40 dark blue picture as PNG in memory; the same bytes go into both logos and
    // the photo of student 26003.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(30, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    picture.save(&buffer, "PNG");
    world.Exec(QStringLiteral("UPDATE tblidentitas SET logo1 = ?, logo2 = ?"), {png, png});
    world.Exec(QStringLiteral("UPDATE tblsiswa SET Foto = ? WHERE Noinduk = '26003'"), {png});
    LoadStudents();

    const PreparedReport cards = reports.Prepare(QStringLiteral("RSemuaKartu"));
    QCOMPARE(cards.PageCount(), 2);
    // Ten cards on the first page, five down each of two columns: the expected lines pair Siswa 1
    // with Siswa 6 and Siswa 5 with Siswa 10.
    QCOMPARE(Count(cards.PageText(0), QStringLiteral("{barcode ")), 10);
    QCOMPARE(Count(cards.PageText(1), QStringLiteral("{barcode 26012}")), 1);
    // The second column starts at the top of the page again, beside the first card.
    VERIFY_LINES(cards.PageText(0),
                 (QStringList{QStringLiteral("Siswa 1 | Siswa 6"), QStringLiteral("Siswa 5 | Siswa 10")}));

    // Both logos on every card; a photo only for the student who has one.
    QCOMPARE(Count(cards.PageText(0), QStringLiteral("{gambar}")), 2 * 10 + 1);

    // Moves the student data set to its third record, student 26003 with the photo, which
    // RSatuKartu prints alone.
    DM->ASiswa.SetRecNo(3);
    const PreparedReport card = reports.Prepare(QStringLiteral("RSatuKartu"));
    const QString one = card.TextDump();
    QVERIFY2(one.contains(QStringLiteral("{barcode 26003}")) && one.contains(QStringLiteral("Kelas :VII-A")),
             qPrintable(one));
    QCOMPARE(Count(one, QStringLiteral("{barcode")), 1);
    // Two logos and the one photo.
    QCOMPARE(Count(one, QStringLiteral("{gambar}")), 3);
    for (const PageItem &item : card.pages.first().items) {
        if (item.kind != PageItem::Kind::Barcode)
            continue;
        // Code 39 of five characters: start, five symbols and stop, five bars each.
        QCOMPARE(item.bars.size(), 7 * 5);
        // Bars are compared with the item's width rather than its right edge, so they are measured
        // from the item's left; 0.01 allows for rounding.
        QVERIFY(item.bars.last().right() <= item.rect.width() + 0.01);
    }
}

void TestReports::preparingTwiceGivesTheSamePages()
{
    TestWorld world;
    TDMReport reports;
    SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("L")});
    LoadStudents();
    const QString first = reports.Prepare(QStringLiteral("LapSiswa")).TextDump();
    QVERIFY(first.contains(QStringLiteral("L : 2")));
    // With students L, P, L the boys' count is 2; a count carried over from the first preparation
    // would show 4 the second time.
    QCOMPARE(reports.Prepare(QStringLiteral("LapSiswa")).TextDump(), first);
}

void TestReports::faultsInATemplateAreReported_data()
{
    // Each row is one object put into a one-band template and a part of the message its fault must
    // raise; "&lt;" is the XML escape for the "<" the expression syntax uses.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing field")
        << R"(<text name="MSalah">[DBPembayaran."jumlahBayarx"]</text>)"
        << "Laporan Uji, objek MSalah: field \"jumlahBayarx\" tidak ada pada data set DBPembayaran";
    QTest::newRow("bad expression") << R"(<text name="MSalah">[DBPembayaran."jumlahBayar" +]</text>)"
                                    << "Laporan Uji, objek MSalah: Ekspresi [DBPembayaran.\"jumlahBayar\" +] salah";
    QTest::newRow("unknown data set") << R"(<text name="MSalah">[DBSalah."nama"]</text>)"
                                      << "data set \"DBSalah\" tidak dikenal";
    QTest::newRow("unknown function") << R"(<text name="MSalah">[TOTAL(&lt;DBPembayaran."Diskon">)]</text>)"
                                      << "fungsi \"TOTAL\" tidak dikenal";
    QTest::newRow("unknown variable") << R"(<text name="MSalah">[Halaman]</text>)"
                                      << "variabel \"Halaman\" tidak dikenal";
    QTest::newRow("unclosed bracket") << R"(<text name="MSalah">Total [SUM(</text>)"
                                      << "tidak ditutup";
    // DBTunggakan is passed to PrepareReport, but this test never loads arrears.
    QTest::newRow("data set not opened") << R"(<text name="MSalah">[DBTunggakan."Nama"]</text>)"
                                         << "data set DBTunggakan belum dibuka";
    QTest::newRow("text used as a number") << R"(<text name="MSalah">[&lt;DBPembayaran."Nama"> * 2]</text>)"
                                           << "objek MSalah: Nilai \"Siswa 1\" bukan angka";
    QTest::newRow("bad condition") << R"(<rect name="MSalah" highlight="Line# mod"/>)"
                                   << "objek MSalah: Ekspresi";
    QTest::newRow("unknown object") << R"(<circle name="MSalah"/>)"
                                    << "objek <circle> tidak dikenal";
    // The closing tag does not match, so reading the template itself fails.
    QTest::newRow("broken XML") << R"(<text name="MSalah">x</txt>)"
                                << "Template laporan Uji salah di baris";
}

void TestReports::faultsInATemplateAreReported()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    TestWorld world;
    const School school = SchoolWithStudents(world, {QStringLiteral("L")});
    Pay(world, world.AddBill(school.itemId, school.placements.first(), QStringLiteral("JULI-SPP"), 150000),
        QDate(2026, 12, 12), 150000);
    LoadPayments();
    // A one-band template: a data band 5 high running over DBPembayaran, with the row's object
    // inside.
    const QString xml =
        QStringLiteral("<report><band kind=\"data\" height=\"5\" dataSet=\"DBPembayaran\">%1</band></report>").arg(body);
    // Reading and preparing both sit in the try, so a fault raised by either is caught; reaching
    // QFAIL means none was raised.
    try {
        const ReportTemplate report = ReadTemplate(xml.toUtf8(), QStringLiteral("Uji"));
        PrepareReport(report, {{QStringLiteral("DBPembayaran"), &DM->APembayaran},
                               {QStringLiteral("DBTunggakan"), &DM->ATunggakan}});
        QFAIL("no error");
    } catch (const ReportError &e) {
        // Only a part of the message is compared, so it may carry more text around it.
        QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
    }
}

void TestReports::reportObjectsAreFoundIgnoringCase()
{
    TDMReport reports;
    ReportTemplate &struk = reports.Report(QStringLiteral("STRUK"));
    // Lookup ignores case, but the object keeps its name as the template spells it.
    ReportObject *jumlah = FindReportMemo(struk, QStringLiteral("jumlah"));
    QVERIFY(jumlah);
    QCOMPARE(jumlah->name, QStringLiteral("Jumlah"));
    QCOMPARE(FindReportMemo(struk, QStringLiteral("MTERBILANG"))->name, QStringLiteral("Mterbilang"));
    // For a text object both finders return the same pointer.
    QCOMPARE(FindReportMemo(struk, QStringLiteral("mterbilang")),
             FindReportObject(struk, QStringLiteral("Mterbilang")));
    QVERIFY(!FindReportMemo(struk, QStringLiteral("tidak ada")));
    QCOMPARE(&reports.Report(QStringLiteral("struk")), &struk);
    ReportTemplate &card = reports.Report(QStringLiteral("RSatuKartu"));
    // "foto" is an object but not a text one, so only FindReportObject finds it.
    QVERIFY(FindReportObject(card, QStringLiteral("foto")));
    QVERIFY(!FindReportMemo(card, QStringLiteral("foto")));
    // A text put into an object stays until the template is loaded again.
    jumlah->SetText(QStringLiteral("Rp 1"));
    QCOMPARE(FindReportMemo(reports.Report(QStringLiteral("STRUK")), QStringLiteral("Jumlah"))->Text(),
             QStringLiteral("Rp 1"));
}

void TestReports::templateBesideTheDatabaseOverridesTheBuiltIn()
{
    TestWorld world;
    TDMReport reports;
    // Without a file of its own the built-in TesPrint is used.
    QVERIFY(reports.Prepare(QStringLiteral("TesPrint")).TextDump().contains(QStringLiteral("SMP CONTOH NUSANTARA")));
    // A file named after the template in the world's template folder takes its place.
    QFile file(QDir(world.TemplateFolder()).filePath(QStringLiteral("TesPrint.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<report><page width="100" height="50"/><band kind="reportTitle" height="10">)"
               R"(<text x="0" y="0" w="80" h="6">SEKOLAH KAMI [Date]</text></band></report>)");
    file.close();
    const PreparedReport own = reports.Prepare(QStringLiteral("TesPrint"));
    // The whole dump: a page marker, then the title with [Date] replaced by the day's date; the
    // page takes the 100 × 50 size from its page element.
    QCOMPARE(own.TextDump(), QStringLiteral("[Halaman 1]\nSEKOLAH KAMI 12/12/2026\n"));
    QCOMPARE(own.pages.first().size, QSizeF(100, 50));
    QVERIFY(file.remove());
    // Once the file is removed the built-in is used again, so the folder is looked at on each
    // Prepare.
    QVERIFY(reports.Prepare(QStringLiteral("TesPrint")).TextDump().contains(QStringLiteral("SMP CONTOH NUSANTARA")));
}

void TestReports::everyBuiltInTemplateReadsAndPrepares()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L"), QStringLiteral("P")});
    Pay(world, world.AddBill(school.itemId, school.placements.at(0), QStringLiteral("JULI-SPP"), 150000),
        QDate(2026, 12, 12), 150000);
    world.AddBill(school.itemId, school.placements.at(1), QStringLiteral("JULI-SPP"), 150000);
    // Payments, arrears and students are all loaded so that every template has data to read.
    LoadPayments();
    LoadArrears();
    LoadStudents();
    // Every expression was replaced by its value: no bracket is left on any page.
    const QRegularExpression leftOver(QStringLiteral("[\\[\\]<>]"));
    for (const QString &name : TDMReport::TemplateNames()) {
        const PreparedReport report = reports.Prepare(name);
        QVERIFY2(report.PageCount() >= 1, qPrintable(name));
        for (int page = 0; page < report.PageCount(); ++page)
            QVERIFY2(!report.PageText(page).contains(leftOver),
                     qPrintable(name + QLatin1Char('\n') + report.PageText(page)));
    }
}

// Arrears totals of bills written straight into the table (the typing reader refuses
// such amounts): the largest sum that fits is printed whole, one beyond it stops the
// report with the report's and the object's name instead of printing a wrapped total.
void TestReports::sumsBeyond64BitsAreReported()
{
    TestWorld world;
    TDMReport reports;
    const School school = SchoolWithStudents(world, {QStringLiteral("L")});
    // 4.5e18 twice makes 9.000.000.000.000.000.000, still below the qint64 limit of about 9.22e18.
    world.AddBill(school.itemId, school.placements.first(), QStringLiteral("JULI-SPP"), 4'500'000'000'000'000'000);
    world.AddBill(school.itemId, school.placements.first(), QStringLiteral("AGUSTUS-SPP"), 4'500'000'000'000'000'000);
    LoadArrears();
    QVERIFY(reports.Prepare(QStringLiteral("LapTunggakan"))
                .TextDump()
                .contains(QStringLiteral("Total Tunggakan :      9.000.000.000.000.000.000")));

    // Every bill becomes 8.5e18; two of them sum to 1.7e19, beyond qint64, so preparing must
    // throw.
    world.Exec(QStringLiteral("UPDATE tblbilling SET BesarPembayaran = ?"), {qint64(8'500'000'000'000'000'000)});
    LoadArrears();
    try {
        const PreparedReport report = reports.Prepare(QStringLiteral("LapTunggakan"));
        QFAIL(qPrintable(QStringLiteral("no error:\n") + report.TextDump()));
    } catch (const ReportError &e) {
        // The message starts with the report's name and goes on with the object's.
        QVERIFY2(e.Message().startsWith(QStringLiteral("Laporan LapTunggakan, objek "))
                     && e.Message().contains(QStringLiteral("jumlah SUM terlalu besar")),
                 qPrintable(e.Message()));
    }
}
