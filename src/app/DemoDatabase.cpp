/*
 * Fills a connected database with a sample school in one transaction that FillDemoData commits at
 * the end. It adds the school identity with two drawn logos, two semesters of one year with only
 * the first active, six classes, and thirty students with drawn photos and placements in the
 * active semester. It also adds two bank accounts, four payment items, and per student four
 * monthly bills, a uniform bill and a building bill. Keys come from Ids::NewId, and each step
 * needs keys from earlier ones. Some bills are paid through PaymentPosting, each on its own
 * receipt in ReceiptRegister.
 */
#include "DemoDatabase.h"

#include "Artwork.h"
#include "Clock.h"
#include "Desk.h"
#include "Ids.h"
#include "PaymentPosting.h"
#include "Pictures.h"
#include "ReceiptRegister.h"
#include "UDM.h"
#include "Vocabulary.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <stdexcept>

namespace {

// Written to both semester rows and to every bill's BillingTahunAjaran.
const QString Year = QStringLiteral("2026/2027");
const QString CashierName = QStringLiteral("Administrator");
// Used both for a bank row and in the channel text of the sample payments, so bank payments carry
// the same bank name as the stored account.
const QString BankName = QStringLiteral("BANK BRI");

// The fields are UTF-8 C strings, turned into QStrings at insert time. A sex of "P" also picks the
// girl's colours for the photo.
struct Student
{
    const char *name;
    const char *sex;
    const char *place;
    const char *religion;
};

// Thirty students, five to each of the six classes in the order listed.
const Student Students[] = {
    {"Adi Nugroho", "L", "Bandung", "Islam"},      {"Ayu Lestari", "P", "Garut", "Islam"},
    {"Bagas Pratama", "L", "Cimahi", "Islam"},     {"Citra Maharani", "P", "Bandung", "Kristen"},
    {"Dimas Saputra", "L", "Sumedang", "Islam"},   {"Dewi Anggraini", "P", "Bandung", "Islam"},
    {"Eko Prasetyo", "L", "Tasikmalaya", "Islam"}, {"Fitri Handayani", "P", "Cianjur", "Islam"},
    {"Gilang Ramadhan", "L", "Bandung", "Islam"},  {"Hana Pertiwi", "P", "Bogor", "Katolik"},
    {"Indra Kurniawan", "L", "Subang", "Islam"},   {"Intan Permatasari", "P", "Bandung", "Islam"},
    {"Joko Santoso", "L", "Cirebon", "Islam"},     {"Kartika Sari", "P", "Bandung", "Hindu"},
    {"Lukman Hakim", "L", "Purwakarta", "Islam"},  {"Maya Puspita", "P", "Bandung", "Islam"},
    {"Nanda Wijaya", "L", "Bekasi", "Buddha"},     {"Nur Aisyah", "P", "Karawang", "Islam"},
    {"Oki Setiawan", "L", "Bandung", "Islam"},     {"Putri Wulandari", "P", "Majalengka", "Islam"},
    {"Rizky Firmansyah", "L", "Bandung", "Islam"}, {"Rina Marlina", "P", "Kuningan", "Islam"},
    {"Satria Wibowo", "L", "Bandung", "Kristen"},  {"Siti Nurhaliza", "P", "Ciamis", "Islam"},
    {"Taufik Hidayat", "L", "Bandung", "Islam"},   {"Tia Rahmawati", "P", "Sukabumi", "Islam"},
    {"Umar Said", "L", "Bandung", "Islam"},        {"Vina Oktaviani", "P", "Banjar", "Islam"},
    {"Wahyu Hidayat", "L", "Bandung", "Islam"},    {"Yuni Astuti", "P", "Pangandaran", "Islam"},
};

// A passport-style picture: a silhouette on a coloured ground with the student's initials.
QByteArray PhotoJpeg(const QString &name, bool girl)
{
    // Draws a 120 by 150 picture whose ground and figure colours depend on girl. The text is the
    // first letter of each word of the name, with empty parts skipped so extra spaces add nothing,
    // and the result is JPEG bytes from Pictures::ToJpeg.
    QImage image(120, 150, QImage::Format_RGB32);
    image.fill(girl ? QColor(0xf3, 0xd9, 0xe4) : QColor(0xd6, 0xe4, 0xf3));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(girl ? QColor(0xa0, 0x4a, 0x6e) : QColor(0x2f, 0x5d, 0x8a));
    p.drawEllipse(QRectF(35, 22, 50, 56));
    p.drawRoundedRect(QRectF(14, 86, 92, 80), 40, 40);
    QStringList initials;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        initials.append(word.left(1));
    p.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 100, 120, 40), Qt::AlignCenter, initials.join(QString()));
    // The painter is ended before the image is encoded, so all drawing is finished when it reaches
    // the JPEG.
    p.end();
    return Pictures::ToJpeg(image);
}

// A 160 pixel white square with a ring in ink and a 100 pixel emblem drawn at (30, 26) inside it.
QByteArray LogoJpeg(const QColor &ink)
{
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 6));
    p.drawEllipse(QRectF(8, 8, 144, 144));
    p.drawPixmap(30, 26, Artwork::Emblem(100, ink));
    p.end();
    return Pictures::ToJpeg(image);
}

// Sets the statement, then binds each map entry by parameter name, so every key must match a :name
// in sql. The same DataSet is reused for every insert.
void Exec(DataSet &query, const QString &sql, const QVariantMap &values)
{
    query.SetSQL(sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        query.ParamByName(it.key(), it.value());
    query.ExecSQL();
}

void AddIdentity(TDM &dm)
{
    // The two logos differ only in ink colour.
    Exec(dm.Ainsert,
         QStringLiteral("INSERT INTO tblidentitas (namasekolah, kepSek, NIPkepSek, namaTu, NIPTu, Noregistrasisekolah,"
                        " notelp, alamat, kecamatan, kota, fax, email, website, kodepos, logo1, logo2)"
                        " VALUES (:nama, :kepsek, :nipkepsek, :tu, :niptu, :noreg, :telp, :alamat, :kec, :kota, :fax,"
                        " :email, :web, :pos, :logo1, :logo2)"),
         {{"nama", "SMP Dorvana Nusantara"},
          {"kepsek", "Drs. H. Sutrisno, M.Pd."},
          {"nipkepsek", "196805121994031007"},
          {"tu", "Euis Rohayati, S.E."},
          {"niptu", "197603152005012004"},
          {"noreg", "20219876"},
          {"telp", "(022) 7654321"},
          {"alamat", "Jl. Pendidikan No. 17"},
          {"kec", "Coblong"},
          {"kota", "Bandung"},
          {"fax", "(022) 7654322"},
          {"email", "tatausaha@smpdorvana.sch.id"},
          {"web", "www.smpdorvana.sch.id"},
          {"pos", "40132"},
          {"logo1", LogoJpeg(QColor(0x1f, 0x4e, 0x79))},
          {"logo2", LogoJpeg(QColor(0x9c, 0x6b, 0x00))}});
}

// Returns the new key so the caller can place students in that semester. DateAdd is a fixed date
// rather than one taken from a clock.
QString AddYear(TDM &dm, const QString &semester, const QDate &start, const QDate &end, bool active)
{
    const QString id = Ids::NewId();
    Exec(dm.Ainsert,
         QStringLiteral(
             "INSERT INTO tblTahunAjaran (idTahunAjaran, TahunAjaran, semester, Mulai, Akhir, DateAdd, Aktif)"
             " VALUES (:id, :tahun, :semester, :mulai, :akhir, :tgl, :aktif)"),
         {{"id", id},
          {"tahun", Year},
          {"semester", semester},
          {"mulai", start},
          {"akhir", end},
          {"tgl", QDate(2026, 6, 20)},
          {"aktif", active}});
    return id;
}

// Returns the class keys in the order of the table below, so index 0 is VII-A and index 5 is IX-B,
// which AddStudents relies on.
QStringList AddClasses(TDM &dm)
{
    QStringList ids;
    const struct
    {
        int level;
        const char *name;
        const char *remark;
    } classes[] = {{7, "VII-A", "Kelas 7 A"},  {7, "VII-B", "Kelas 7 B"}, {8, "VIII-A", "Kelas 8 A"},
                   {8, "VIII-B", "Kelas 8 B"}, {9, "IX-A", "Kelas 9 A"},  {9, "IX-B", "Kelas 9 B"}};
    for (const auto &c : classes) {
        const QString id = Ids::NewId();
        Exec(dm.Ainsert,
             QStringLiteral("INSERT INTO tblkelas (idKelas, tingkat, kelas, keteranganKelas)"
                            " VALUES (:id, :tingkat, :kelas, :ket)"),
             {{"id", id}, {"tingkat", c.level}, {"kelas", c.name}, {"ket", c.remark}});
        ids.append(id);
    }
    return ids;
}

// Each student with a placement in one of the classes of the year; the placements' ids.
QStringList AddStudents(TDM &dm, const QStringList &classIds, const QString &yearId)
{
    QStringList placements;
    int number = 0;
    for (const Student &s : Students) {
        // number is raised before formatting, so the first student is "26001" and the thirtieth
        // "26030".
        const QString noInduk = QStringLiteral("26%1").arg(++number, 3, 10, QLatin1Char('0'));
        // Five students go to each class: numbers 1 to 5 get index 0, 6 to 10 get index 1, and 26
        // to 30 get index 5. Students may therefore hold at most five times as many entries as
        // classIds.
        const int classIndex = (number - 1) / 5;
        // Two classes per grade give levels 7, 7, 8, 8, 9, 9.
        const int level = 7 + classIndex / 2;
        // Birth years fall one per grade below 2014, and days stay at 28 or less so every month is
        // valid. For example, student 5 at level 7 is born 2014-06-08.
        Exec(dm.Ainsert,
             QStringLiteral("INSERT INTO tblsiswa (Noinduk, NISN, Nama, JenisKelamin, TempatLahir, TanggalLahir, Agama,"
                            " AlamatSiswa, TELP, wali, Foto) VALUES (:no, :nisn, :nama, :jk, :tempat, :tgl, :agama,"
                            " :alamat, :telp, :wali, :foto)"),
             {{"no", noInduk},
              {"nisn", QStringLiteral("00%1").arg(12345600 + number * 37)},
              {"nama", QString::fromUtf8(s.name)},
              {"jk", QString::fromUtf8(s.sex)},
              {"tempat", QString::fromUtf8(s.place)},
              {"tgl", QDate(2014 - (level - 7), 1 + number % 12, 1 + (number * 7) % 28)},
              {"agama", QString::fromUtf8(s.religion)},
              {"alamat", QStringLiteral("Jl. Melati No. %1, Bandung").arg(number * 3)},
              {"telp", QStringLiteral("0812-20%1-%2").arg(number, 2, 10, QLatin1Char('0')).arg(4000 + number * 11)},
              {"wali", QStringLiteral("Orang tua %1").arg(QString::fromUtf8(s.name).section(QLatin1Char(' '), 0, 0))},
              {"foto", PhotoJpeg(QString::fromUtf8(s.name), qstrcmp(s.sex, "P") == 0)}});
        // Each placement gets its own key, and the keys are collected in student order for
        // AddBills.
        const QString placementId = Ids::NewId();
        Exec(dm.Ainsert,
             QStringLiteral("INSERT INTO tblmutasi (idmutasi, Noinduk, idkelas, idtahunajaran, tglmutasiKelas,"
                            " KeteranganMutasi) VALUES (:id, :no, :kelas, :tahun, :tgl, :ket)"),
             {{"id", placementId},
              {"no", noInduk},
              {"kelas", classIds.at(classIndex)},
              {"tahun", yearId},
              {"tgl", QDate(2026, 7, 13)},
              {"ket", QStringLiteral("Siswa Baru")}});
        placements.append(placementId);
    }
    return placements;
}

// Returns the item's key. AddBills does not keep the last item's key, so that item gets no bills.
QString AddItem(TDM &dm, const QString &kind, const QString &name)
{
    const QString id = Ids::NewId();
    Exec(dm.Ainsert,
         QStringLiteral("INSERT INTO tblJenisPembayaran (idJenisPembayaran, JenisPembayaran, itemPembayaran)"
                        " VALUES (:id, :jenis, :item)"),
         {{"id", id}, {"jenis", kind}, {"item", name}});
    return id;
}

void AddBank(TDM &dm, const QString &name, const QString &account, const QString &remark)
{
    Exec(dm.Ainsert,
         QStringLiteral("INSERT INTO tblBank (idBank, NamaBank, NoRekening, KeteranganBank)"
                        " VALUES (:id, :nama, :rek, :ket)"),
         {{"id", Ids::NewId()}, {"nama", name}, {"rek", account}, {"ket", remark}});
}

// One bill to insert. An installments value of 0 or less stores no LamaAngsuran.
struct Bill
{
    QString itemId;
    QString placementId;
    QString name;
    QString description;
    Money amount;
    int installments;
};

QString AddBill(TDM &dm, const Bill &bill)
{
    const QString id = Ids::NewId();
    Exec(dm.Ainsert,
         QStringLiteral(
             "INSERT INTO tblBilling (idBilling, idJenisPembayaran, idMutasi, NamaBilling, KeteranganBilling,"
             " LamaAngsuran, BesarPembayaran, StatusBilling, tglBilling, BillingTahunAjaran)"
             " VALUES (:id, :item, :mutasi, :nama, :ket, :lama, :besar, :status, :tgl, :tahun)"),
         {{"id", id},
          {"item", bill.itemId},
          {"mutasi", bill.placementId},
          {"nama", bill.name},
          {"status", Bills::Text(Bills::Status::Open)},
          {"ket", bill.description},
          {"lama", bill.installments > 0 ? QVariant(bill.installments) : QVariant()},
          {"besar", bill.amount},
          {"tgl", QDate(2026, 7, 13)},
          {"tahun", Year}});
    return id;
}

// A sample payment: its day and channel.
struct Payment
{
    QDate date;
    Bills::Channel channel;
};

// Takes a sample payment at the cashier's desk on its day, on a receipt of its own
// opened and closed in the register, as the payment window does.
void TakePayment(TDM &dm, const Payment &payment, const std::function<PaymentPosting::Result(PaymentPosting &)> &post)
{
    FixedClock day(QDateTime(payment.date, QTime(10, 0)));
    const Desk desk{dm.ConnectionName(), &day, QStringLiteral("admin"), CashierName};
    const QString receipt = ReceiptRegister::Open(desk);
    PaymentPosting posting(desk, receipt, Bills::Text(payment.channel, BankName));
    if (post(posting) != PaymentPosting::Result::Done)
        throw std::logic_error("A sample payment of the demo school was refused.");
    ReceiptRegister::Close(desk, receipt);
}

void AddBills(TDM &dm, const QStringList &placements)
{
    using Bills::Text;
    // The keys of the first three items are kept for the bills below.
    const QString spp = AddItem(dm, Text(Bills::Kind::Monthly), QStringLiteral("SPP"));
    const QString building = AddItem(dm, Text(Bills::Kind::Installment), QStringLiteral("UANG GEDUNG"));
    const QString uniform = AddItem(dm, Text(Bills::Kind::OneOff), QStringLiteral("SERAGAM"));
    AddItem(dm, Text(Bills::Kind::OneOff), QStringLiteral("STUDY TOUR"));
    const QList<Bills::Month> months = {Bills::Month::July, Bills::Month::August, Bills::Month::September,
                                        Bills::Month::October};
    // The channel is picked by index, so two of every three payments are cash and one is bank.
    const QList<Bills::Channel> channels = {Bills::Channel::Cash, Bills::Channel::Cash, Bills::Channel::Bank};
    for (int s = 0; s < placements.size(); ++s) {
        const QString &placement = placements.at(s);
        // Students further down the list have paid less: a spread of arrears for the reports.
        const int monthsPaid = 3 - s % 4;
        for (int m = 0; m < months.size(); ++m) {
            const QString month = Text(months.at(m));
            // A 150,000 SPP bill for the month, with no installments.
            const Bill bill{spp, placement, month, month + QStringLiteral("-SPP"), 150000, 0};
            const QString id = AddBill(dm, bill);
            if (m < monthsPaid) {
                // Every seventh student (s = 0, 7, 14, ...) gets 25,000 off each paid month.
                const Money discount = s % 7 == 0 ? 25000 : 0;
                // Month m is paid in month 7 + m on a day from 6 to 15. The channel index (s + m)
                // % 3 moves the bank payment along the months.
                TakePayment(dm, {QDate(2026, 7 + m, 6 + s % 10), channels.at((s + m) % 3)},
                            [&](PaymentPosting &posting) { return posting.PayMonth(id, discount, 1, bill.amount); });
            }
        }
        const Bill seragam{uniform, placement, QStringLiteral("SERAGAM"), QStringLiteral("SERAGAM"), 350000, 0};
        const QString seragamId = AddBill(dm, seragam);
        // The uniform is left unpaid for s = 2, 5, 8 and so on. Otherwise it is paid in July on a
        // day from 15 to 19.
        if (s % 3 != 2)
            TakePayment(dm, {QDate(2026, 7, 15 + s % 5), channels.at(s % 3)},
                        [&](PaymentPosting &posting) { return posting.PayOneOff(seragamId, 0); });
        // 2,400,000 over 12 installments is 200,000 each. Even students pay one such installment
        // in August on a day from 3 to 11.
        const Bill gedung{building, placement, QStringLiteral("UANG GEDUNG"), QStringLiteral("UANG GEDUNG"),
                          2400000,  12};
        const QString gedungId = AddBill(dm, gedung);
        if (s % 2 == 0)
            TakePayment(dm, {QDate(2026, 8, 3 + s % 9), channels.at(s % 3)},
                        [&](PaymentPosting &posting) { return posting.PayInstallment(gedungId, 200000, 0, 1); });
    }
}

}  // namespace

// Any exception thrown by a step, such as a refused sample payment, leaves this function before
// Commit.
void FillDemoData(TDM &dm)
{
    TransactionGuard transaction(dm.Koneksi());
    AddIdentity(dm);
    // Only this GANJIL semester is active, and students are placed in it. The GENAP semester's key
    // is not used.
    const QString ganjil = AddYear(dm, QStringLiteral("GANJIL"), QDate(2026, 7, 13), QDate(2026, 12, 19), true);
    AddYear(dm, QStringLiteral("GENAP"), QDate(2027, 1, 4), QDate(2027, 6, 26), false);
    const QStringList classes = AddClasses(dm);
    const QStringList placements = AddStudents(dm, classes, ganjil);
    AddBank(dm, BankName, QStringLiteral("0123-01-004567-50-9"), QStringLiteral("Rekening sekolah"));
    AddBank(dm, QStringLiteral("BANK MANDIRI"), QStringLiteral("130-00-1234567-8"), QStringLiteral("Rekening komite"));
    AddBills(dm, placements);
    transaction.Commit();
}
