/*
 * Grows a school history for benchmarks: a bank, school years, classes, payment items, students
 * with one placement per school year, and their bills and receipts. Grower builds each row in
 * memory and hands it to a RowBatch for its table, which sends multi-row prepared INSERTs of up to
 * 100 rows and must be flushed to write the rest. Run fixes the order: per-year texts and billing
 * days first, then bank, years, classes, items and students, then each placement's bills, then the
 * last pending bills and receipts. Every random choice comes from one generator seeded by the
 * caller and keys come from running counters, so the same arguments give the same rows. Grow wraps
 * the run in one transaction and, on PostgreSQL, runs ANALYZE after the commit.
 */
#include "BigSchool.h"

#include "BenchKeys.h"
#include "DataSet.h"
#include "DatabaseError.h"
#include "Money.h"
#include "Vocabulary.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace {

using Bills::Kind;
using Bills::Status;

// Rows written by one statement: few round trips to a server, well below either
// engine's limit on bound values.
constexpr int RowsPerStatement = 100;
// Three grades of five classes give fifteen classes, VII-A to IX-E.
constexpr int Grades = 3;
constexpr int ClassesPerGrade = 5;
constexpr int MonthsPerYear = 12;
// School months (July first) after which nothing is paid yet in the active year: it is December.
constexpr int MonthsPaidInActiveYear = 6;
// UANG GEDUNG is paid in this many equal shares, one a month from August.
constexpr int Installments = 3;
// Chance, in percent, that a family pays a month's bills (about 70% of all bills end up paid).
constexpr int PayPercent = 74;
// Chance, in percent, that a newly opened receipt is paid through the bank rather than in cash.
constexpr int BankPercent = 15;
// Chance, in percent, that a paid monthly bill is paid with Discount taken off.
constexpr int DiscountPercent = 5;
constexpr Money Discount = 25000;
// Start year of the last, active school year; earlier years count back from it.
constexpr int LastStartYear = 2026;

// Cashier is written as each receipt's FakturUser, CashierName as its FakturAddBy and as
// BillingAddBy of paid bills.
const QString Cashier = QStringLiteral("admin");
const QString CashierName = QStringLiteral("Bendahara Sekolah");
const QString BankName = QStringLiteral("BANK BJB");

const char *const GradeNames[Grades] = {"VII", "VIII", "IX"};
const char *const FirstNames[] = {"Adi",   "Budi", "Citra", "Dewi", "Eka",  "Fajar", "Gita", "Hadi",
                                  "Indah", "Joko", "Kiki",  "Lina", "Made", "Nina",  "Oki",  "Putri",
                                  "Rina",  "Sari", "Tono",  "Umar", "Vina", "Wawan", "Yuni", "Zaki"};
const char *const LastNames[] = {"Pratama", "Saputra",   "Lestari",  "Wijaya",  "Hidayat", "Kusuma",
                                 "Nugroho", "Rahmawati", "Setiawan", "Permana", "Suryani", "Gunawan"};
const char *const Places[] = {"Bandung", "Cimahi", "Garut", "Sumedang", "Tasikmalaya", "Bogor"};

struct Item
{
    QString id;
    Kind kind;
    QString name;
    Money amount;
    int grade;                          // the only grade billed, or -1 for every grade
    QVector<QVariant> monthNames = {};  // of a monthly item's bills, July first
    QVector<QVariant> monthRemarks = {};
};

// Inserts rows into one table, RowsPerStatement at a time, with prepared statements.
class RowBatch
{
public:
    RowBatch(const QSqlDatabase &db, const QString &table, const QStringList &columns)
        : db_(db), table_(table), columns_(columns)
    {
    }

    // Values are appended flat, row after row, and the hundredth row sends the batch; a row of the
    // wrong length only trips the assertion in debug builds.
    void Add(const QVariantList &row)
    {
        Q_ASSERT(row.size() == columns_.size());
        pending_ += row;
        if (++rows_ == RowsPerStatement)
            Flush();
    }

    // Callers must call Flush after their last Add, or up to 99 rows are never written.
    void Flush()
    {
        if (rows_ == 0)
            return;
        std::optional<QSqlQuery> partial;
        QSqlQuery *query = nullptr;
        // Full batches reuse one statement prepared on first use; a shorter final batch gets its
        // own statement with exactly rows_ tuples.
        if (rows_ == RowsPerStatement) {
            if (!full_)
                full_ = Prepare(RowsPerStatement);
            query = &*full_;
        } else {
            partial = Prepare(rows_);
            query = &*partial;
        }
        // Value i belongs to row i / columns and column i % columns, the same order as the tuples
        // in the statement.
        for (int i = 0; i < pending_.size(); ++i)
            query->bindValue(i, pending_.at(i));
        if (!query->exec())
            throw DatabaseError(query->lastError().text());
        pending_.clear();
        rows_ = 0;
    }

private:
    // With columns a and b and three rows this builds INSERT INTO t (a,b) VALUES
    // (?,?),(?,?),(?,?).
    QSqlQuery Prepare(int rows) const
    {
        const QString one = QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(','))
                            + QLatin1Char(')');
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table_, columns_.join(QLatin1Char(',')), QStringList(rows, one).join(QLatin1Char(',')));
        QSqlQuery query(db_);
        if (!query.prepare(sql))
            throw DatabaseError(query.lastError().text());
        return query;
    }

    QSqlDatabase db_;
    QString table_;
    QStringList columns_;
    QVariantList pending_;
    int rows_ = 0;
    // The 100-row statement, kept across Flush calls once prepared.
    std::optional<QSqlQuery> full_;
};

// One student's class for one school year: year is an index from 0, the oldest, to years - 1, the
// active one; grade is 0 for VII to 2 for IX.
struct Placement
{
    QString id;
    int year;
    int grade;
};

// One payment at the desk: a receipt opened and closed in the register.
struct Receipt
{
    QString number;
    QDate day;
    QString via;
};

// All random draws come from random_ in a fixed order, so a given seed gives the same rows.
class Grower
{
public:
    Grower(const QSqlDatabase &db, int students, int years, quint32 seed)
        : db_(db), students_(students), years_(years), random_(seed),
          bills_(db, QStringLiteral("tblbilling"),
                 {QStringLiteral("idBilling"), QStringLiteral("idJenisPembayaran"), QStringLiteral("idMutasi"),
                  QStringLiteral("NamaBilling"), QStringLiteral("KeteranganBilling"), QStringLiteral("BesarPembayaran"),
                  QStringLiteral("LamaAngsuran"), QStringLiteral("AngsuranKe"), QStringLiteral("tglBilling"),
                  QStringLiteral("tglBayar"), QStringLiteral("jumlahBayar"), QStringLiteral("BillingTahunAjaran"),
                  QStringLiteral("Diskon"), QStringLiteral("StatusBilling"), QStringLiteral("BillingAddBy"),
                  QStringLiteral("BillingDateAdd"), QStringLiteral("PembayaranVia"), QStringLiteral("FakturBayar")}),
          receipts_(db, QStringLiteral("tblfaktur"),
                    {QStringLiteral("FakturBayar"), QStringLiteral("FakturUser"), QStringLiteral("FakturAddBy"),
                     QStringLiteral("tglBuka"), QStringLiteral("tglTutup")})
    {
    }

    void Run()
    {
        // Year texts and billing days are computed once per year index, for OpenBill to read by
        // placement.year.
        for (int y = 0; y < years_; ++y) {
            yearTexts_.append(YearText(y));
            billDays_.append(QDate(StartYear(y), 7, 15));
        }
        // Items must be in items_ before any bills are made, as AddBillsOfYear walks them for
        // every placement.
        AddBank();
        AddYears();
        AddClasses();
        AddItems();
        const QVector<Placement> placements = AddStudents();
        for (const Placement &placement : placements)
            AddBillsOfYear(placement);
        // Both batches may still hold fewer than 100 rows; without these flushes the last bills
        // and receipts would be lost.
        bills_.Flush();
        receipts_.Flush();
    }

private:
    // With 5 years, year 0 starts in 2022 and year 4 in 2026.
    static int StartYear(int year, int years) { return LastStartYear - (years - 1) + year; }
    int StartYear(int year) const { return StartYear(year, years_); }
    QString YearText(int year) const { return QStringLiteral("%1/%2").arg(StartYear(year)).arg(StartYear(year) + 1); }
    // Two ids per year: year 3's odd semester is Key(1, 6), its even one Key(1, 7).
    static QString YearId(int year, int semester) { return Key(1, 2 * year + semester); }
    // Grade 1 (VIII) with letter 2 (C) gives Key(2, 7).
    static QString ClassId(int grade, int letter) { return Key(2, grade * ClassesPerGrade + letter); }
    // School month 0 is July of the start year and 5 is December; 6 to 11 are January to June of
    // the next year, so month 7 of a year starting 2026 is February 2027.
    QDate DayOfMonth(int year, int schoolMonth, int day) const
    {
        return QDate(StartYear(year) + (schoolMonth >= 6 ? 1 : 0), (schoolMonth + 6) % 12 + 1, day);
    }
    // bounded(100) yields 0 to 99, so Chance(74) is true for 74 of the 100 values.
    bool Chance(int percent) { return int(random_.bounded(100)) < percent; }
    template <typename T, int N> const char *Pick(const T (&list)[N]) { return list[random_.bounded(N)]; }

    void AddBank()
    {
        RowBatch banks(db_, QStringLiteral("tblBank"),
                       {QStringLiteral("idBank"), QStringLiteral("NamaBank"), QStringLiteral("NoRekening"),
                        QStringLiteral("KeteranganBank")});
        banks.Add({Key(7, 0), BankName, QStringLiteral("0123-01-004567-50-9"), QStringLiteral("Rekening sekolah")});
        banks.Flush();
    }

    void AddYears()
    {
        RowBatch rows(db_, QStringLiteral("tbltahunajaran"),
                      {QStringLiteral("idTahunAjaran"), QStringLiteral("TahunAjaran"), QStringLiteral("semester"),
                       QStringLiteral("Mulai"), QStringLiteral("Akhir"), QStringLiteral("DateAdd"),
                       QStringLiteral("Addby"), QStringLiteral("Aktif")});
        for (int y = 0; y < years_; ++y) {
            const int start = StartYear(y);
            // Only the last year's odd semester is active; semesters run July 15 to December 20
            // and January 5 to June 25.
            rows.Add({YearId(y, 0), YearText(y), QStringLiteral("GANJIL"), QDate(start, 7, 15), QDate(start, 12, 20),
                      QDate(start, 6, 20), Cashier, y == years_ - 1});
            rows.Add({YearId(y, 1), YearText(y), QStringLiteral("GENAP"), QDate(start + 1, 1, 5),
                      QDate(start + 1, 6, 25), QDate(start, 6, 20), Cashier, false});
        }
        rows.Flush();
    }

    void AddClasses()
    {
        RowBatch rows(db_, QStringLiteral("tblkelas"),
                      {QStringLiteral("idKelas"), QStringLiteral("tingkat"), QStringLiteral("kelas"),
                       QStringLiteral("keteranganKelas")});
        for (int g = 0; g < Grades; ++g)
            for (int c = 0; c < ClassesPerGrade; ++c) {
                // Letters A to E; tingkat is 7 + g and kelas reads like VIII-C.
                const QChar letter(QLatin1Char(char('A' + c)));
                rows.Add({ClassId(g, c), 7 + g, QLatin1String(GradeNames[g]) + QLatin1Char('-') + letter,
                          QStringLiteral("Kelas %1 %2").arg(7 + g).arg(letter)});
            }
        rows.Flush();
    }

    void AddItems()
    {
        // Grade 0 bills only VII, 2 only IX, -1 every grade: UANG GEDUNG and SERAGAM fall on VII,
        // UJIAN AKHIR on IX.
        items_ = {
            {Key(3, 0), Kind::Monthly, QStringLiteral("SPP"), 150000, -1},
            {Key(3, 1), Kind::Monthly, QStringLiteral("UANG KOMITE"), 50000, -1},
            {Key(3, 2), Kind::Monthly, QStringLiteral("UANG MAKAN"), 200000, -1},
            {Key(3, 3), Kind::Monthly, QStringLiteral("EKSTRAKURIKULER"), 25000, -1},
            {Key(3, 4), Kind::Installment, QStringLiteral("UANG GEDUNG"), 2400000, 0},
            {Key(3, 5), Kind::OneOff, QStringLiteral("SERAGAM"), 350000, 0},
            {Key(3, 6), Kind::OneOff, QStringLiteral("BUKU PAKET"), 300000, -1},
            {Key(3, 7), Kind::OneOff, QStringLiteral("UJIAN AKHIR"), 400000, 2},
        };
        RowBatch rows(db_, QStringLiteral("tblJenisPembayaran"),
                      {QStringLiteral("idJenisPembayaran"), QStringLiteral("JenisPembayaran"),
                       QStringLiteral("itemPembayaran")});
        // Taken by reference so the month texts are stored on the items in items_.
        for (Item &item : items_) {
            rows.Add({item.id, Bills::Text(item.kind), item.name});
            if (item.kind != Kind::Monthly)
                continue;
            for (int m = 0; m < MonthsPerYear; ++m) {
                // m = 0 maps to month 7, m = 5 to 12 and m = 6 to 1, so the texts run July to June
                // like DayOfMonth.
                const QString month = Bills::Text(Bills::Month((m + 6) % 12 + 1));
                item.monthNames.append(month);
                item.monthRemarks.append(month + QLatin1Char('-') + item.name);
            }
        }
        rows.Flush();
    }

    // Cohort c enters grade VII in year c - 2, so that the first year starts with a full school.
    QVector<Placement> AddStudents()
    {
        RowBatch students(db_, QStringLiteral("tblsiswa"),
                          {QStringLiteral("Noinduk"), QStringLiteral("NISN"), QStringLiteral("Nama"),
                           QStringLiteral("JenisKelamin"), QStringLiteral("TempatLahir"),
                           QStringLiteral("TanggalLahir"), QStringLiteral("Agama"), QStringLiteral("AlamatSiswa"),
                           QStringLiteral("TELP"), QStringLiteral("wali"), QStringLiteral("FlagNonAktif")});
        RowBatch rows(db_, QStringLiteral("tblmutasi"),
                      {QStringLiteral("idmutasi"), QStringLiteral("Noinduk"), QStringLiteral("idkelas"),
                       QStringLiteral("idtahunajaran"), QStringLiteral("tglmutasiKelas"),
                       QStringLiteral("KeteranganMutasi"), QStringLiteral("flagaktif")});
        QVector<Placement> placements;
        QVector<QVariantList> placementRows;  // written once their students are
        // Besides one cohort entering each year, two more are already in VIII and IX in year 0,
        // hence years + 2 cohorts.
        const int cohorts = years_ + Grades - 1;
        int number = 0;
        for (int c = 0; c < cohorts; ++c) {
            // Students are spread evenly, the first cohorts taking the remainder: 1,000 students
            // over 7 cohorts give six of 143 and one of 142.
            const int size = students_ / cohorts + (c < students_ % cohorts ? 1 : 0);
            // Cohort c is in IX in year c, so cohorts before years - 1 left before the active year
            // and their students are flagged non-active.
            const bool graduated = c < years_ - 1;
            for (int i = 0; i < size; ++i, ++number) {
                const QString noInduk = StudentNo(number);
                const QString first = QLatin1String(Pick(FirstNames));
                // The birth year is 13 before the cohort's year of entry; the day stays at most 28
                // so it is valid in every month.
                students.Add({noInduk, QStringLiteral("00%1").arg(10000000 + number * 37),
                              first + QLatin1Char(' ') + QLatin1String(Pick(LastNames)),
                              QLatin1String(number % 2 ? "P" : "L"), QLatin1String(Pick(Places)),
                              QDate(StartYear(c - 2) - 13, 1 + number % 12, 1 + number % 28), QStringLiteral("Islam"),
                              QStringLiteral("Jl. Melati No. %1, Bandung").arg(number % 300 + 1),
                              QStringLiteral("0812-%1").arg(20000000 + number), QStringLiteral("Orang tua ") + first,
                              graduated});
                for (int g = 0; g < Grades; ++g) {
                    // Grade g falls in year c - 2 + g; years outside 0 to years - 1 are skipped,
                    // so the earliest and latest cohorts have fewer than three placements.
                    const int year = c - 2 + g;
                    if (year < 0 || year >= years_)
                        continue;
                    // Only the active-year placement of a student still in school is flagged
                    // active.
                    const bool active = !graduated && year == years_ - 1;
                    placements.append({Key(4, placements.size()), year, g});
                    // Letter i % 5 is the same in every year, so a student keeps one class letter;
                    // placement ids count across all students.
                    placementRows.append({placements.last().id, noInduk, ClassId(g, i % ClassesPerGrade),
                                          YearId(year, 0), QDate(StartYear(year), 7, 15),
                                          QLatin1String(g == 0 ? "Siswa Baru" : "Naik Kelas"), active});
                }
            }
        }
        // Placements wait until every student row is flushed, so each placement is written after
        // its student.
        students.Flush();
        for (const QVariantList &row : placementRows)
            rows.Add(row);
        rows.Flush();
        return placements;
    }

    bool Billed(const Item &item, int grade) const { return item.grade < 0 || item.grade == grade; }

    // The receipt of a school month, opened at the first payment of that month.
    const Receipt &ReceiptOf(QVector<std::optional<Receipt>> &receipts, const Placement &placement, int month)
    {
        // One optional receipt per school month of this placement: the month's first paid bill
        // opens it and later ones reuse it.
        std::optional<Receipt> &receipt = receipts[month];
        if (!receipt) {
            // A day from 1 to 25 of that month, opened between 07:00 and 14:59 and closed two
            // minutes later.
            const QDate day = DayOfMonth(placement.year, month, 1 + int(random_.bounded(25)));
            const QDateTime opened(day, QTime(7 + int(random_.bounded(8)), int(random_.bounded(60))));
            receipt = Receipt{Key(6, receiptNo_++), day,
                              Chance(BankPercent) ? Bills::Text(Bills::Channel::Bank, BankName)
                                                  : Bills::Text(Bills::Channel::Cash)};
            receipts_.Add({receipt->number, Cashier, CashierName, opened, opened.addSecs(120)});
        }
        // The reference points into a vector sized once to twelve, so it stays valid while the
        // caller uses it.
        return *receipt;
    }

    void AddBillsOfYear(const Placement &placement)
    {
        const bool current = placement.year == years_ - 1;
        // One draw per month, shared by every item, so a family pays all of a month's bills or
        // none; in the active year months after December are never drawn and stay unpaid.
        QVector<bool> paidMonths(MonthsPerYear);
        for (int m = 0; m < MonthsPerYear; ++m)
            paidMonths[m] = (!current || m < MonthsPaidInActiveYear) && Chance(PayPercent);
        QVector<std::optional<Receipt>> receipts(MonthsPerYear);
        for (const Item &item : items_) {
            if (!Billed(item, placement.grade))
                continue;
            switch (item.kind) {
            case Kind::Monthly:
                for (int m = 0; m < MonthsPerYear; ++m)
                    AddBill(placement, item, item.monthNames.at(m), item.monthRemarks.at(m),
                            paidMonths[m] ? &ReceiptOf(receipts, placement, m) : nullptr);
                break;
            // One-off bills are paid on July's receipt when July is paid.
            case Kind::OneOff:
                AddBill(placement, item, QVariant(item.name), QVariant(item.name),
                        paidMonths[0] ? &ReceiptOf(receipts, placement, 0) : nullptr);
                break;
            case Kind::Installment:
                AddInstallments(placement, item, paidMonths, receipts);
                break;
            }
        }
    }

    QVariantList OpenBill(const Placement &placement, const Item &item, const QVariant &name, const QVariant &remark)
    {
        // Fields follow the column order given to bills_: an open bill dated July 15 of its start
        // year, nothing paid.
        return {Key(5, billNo_++),
                item.id,
                placement.id,
                name,
                remark,
                item.amount,
                QVariant(),
                QVariant(),
                billDays_.at(placement.year),
                QVariant(),
                zero_,
                yearTexts_.at(placement.year),
                zero_,
                open_,
                QVariant(),
                QVariant(),
                QVariant(),
                QVariant()};
    }

    // Positions in a bill row; they must match the bills_ column list, where LamaAngsuran is the
    // seventh column.
    enum Column {
        LamaAngsuran = 6,
        AngsuranKe,
        TglBilling,
        TglBayar,
        JumlahBayar,
        Tahun,
        Diskon,
        StatusBilling,
        AddBy,
        DateAdd,
        Via,
        Faktur
    };

    void MarkPaid(QVariantList &bill, const Receipt &receipt, Money paid, Money discount) const
    {
        bill[TglBayar] = receipt.day;
        bill[JumlahBayar] = paid;
        bill[Diskon] = discount;
        bill[StatusBilling] = paid_;
        bill[AddBy] = CashierName;
        bill[Via] = receipt.via;
        bill[Faktur] = receipt.number;
    }

    void AddBill(const Placement &placement, const Item &item, const QVariant &name, const QVariant &remark,
                 const Receipt *receipt)
    {
        QVariantList bill = OpenBill(placement, item, name, remark);
        if (receipt) {
            // Only monthly bills can be discounted: SPP at 150,000 with the discount is paid
            // 125,000 with Diskon 25,000.
            const Money discount = item.kind == Kind::Monthly && Chance(DiscountPercent) ? Discount : 0;
            MarkPaid(bill, *receipt, item.amount - discount, discount);
        }
        bills_.Add(bill);
    }

    // The bill itself, and a paid row for each installment on the receipts of August onwards,
    // up to the first month the family did not pay.
    void AddInstallments(const Placement &placement, const Item &item, const QVector<bool> &paidMonths,
                         QVector<std::optional<Receipt>> &receipts)
    {
        // The header bill carries the totals; each paid installment is a separate row.
        QVariantList bill = OpenBill(placement, item, item.name, item.name);
        bill[LamaAngsuran] = Installments;
        // 2,400,000 / 3 gives 800,000 per installment.
        const Money share = item.amount / Installments;
        int rows = 0;
        // Months 1 to 3 are August to October; the loop stops at the first unpaid one, so paid
        // August, unpaid September and paid October give one row.
        for (int m = 1; m <= Installments && paidMonths[m]; ++m, ++rows) {
            const Receipt &receipt = ReceiptOf(receipts, placement, m);
            QVariantList row = OpenBill(placement, item, item.name,
                                        item.name + QLatin1Char(' ') + Bills::Text(Kind::Installment)
                                            + QStringLiteral(" KE  ") + QString::number(m));
            MarkPaid(row, receipt, share, 0);
            row[LamaAngsuran] = Installments;
            row[AngsuranKe] = m;
            // An installment row is billed and added on its receipt day, not on July 15.
            row[TglBilling] = receipt.day;
            row[DateAdd] = receipt.day;
            bills_.Add(row);
        }
        // With two rows the header shows AngsuranKe 2 and 1,600,000 paid and stays open; only all
        // three mark it paid.
        if (rows > 0) {
            bill[AngsuranKe] = rows;
            bill[JumlahBayar] = MultiplyMoney(share, rows);
            bill[AddBy] = CashierName;
            if (rows == Installments)
                bill[StatusBilling] = paid_;
        }
        // The header is added after its installment rows.
        bills_.Add(bill);
    }

    QSqlDatabase db_;
    int students_;
    int years_;
    QRandomGenerator random_;
    QVector<Item> items_;
    QVector<QVariant> yearTexts_;
    QVector<QVariant> billDays_;
    // Shared values written into every open bill.
    const QVariant zero_ = Money(0);
    const QVariant open_ = Bills::Text(Status::Open);
    const QVariant paid_ = Bills::Text(Status::Paid);
    RowBatch bills_;
    RowBatch receipts_;
    // Running counters keep bill and receipt keys sequential across the whole school.
    qint64 billNo_ = 0;
    qint64 receiptNo_ = 0;
};

}  // namespace

namespace BigSchool {

void Grow(const QSqlDatabase &db, int students, int years, quint32 seed)
{
    {
        // The inner scope ends the transaction before ANALYZE, so the statistics see committed
        // rows; if Run throws, Commit is never reached.
        TransactionGuard transaction(db);
        Grower(db, students, years, seed).Run();
        transaction.Commit();
    }
    // A server gathers its planner's statistics after a bulk load, as after a copy.
    if (db.driverName() == QLatin1String("QPSQL")) {
        QSqlQuery analyze(db);
        if (!analyze.exec(QStringLiteral("ANALYZE")))
            throw DatabaseError(analyze.lastError().text());
    }
}

}
